#pragma once
// The document's content while the document is open: the text model made editable. Every edit of
// the main text passes through one string model (textWrapper) that edits the model text in place;
// the model gathers the damage of every change and, whenever its own modification nesting returns
// to zero, asks its controller (the document model) for a text flow, which takes the damage with
// getDemageAndClear. Beside the text it keeps the document's style environment and performs the
// document-wide changes: switching the style set, replacing the autotitle setup, the note
// streams, the bibliography setup and the document indexes, floating elements of page ranges and
// spelling over the whole document, each undoable through the document's undo manager.
//
// Main thread only.

#include "document/TQAutotitleSetupChange.h"
#include "document/TQStreamChangeSession.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQSpellCheckerService.h"
#include "model/strings/TQString.h"
#include "model/strings/TQTextDemage.h"
#include "model/strings/TQTextModelController.h"

#include "model/content/TQTextModel.h"

#include "model/styles/TQDocumentStyleEnvironment.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

class TQPageMarginsAndOrientation;

// A length-change client that can also hand out and take back the range it follows (the
// selection of the document model).
class TQModularElementLengthChangeNotificationClient : public TQElementLengthChangeNotificationClient {
public:
    virtual Ref<TQDocumentTextRange> getLengthChangeReferencePointRange() = 0;
    virtual void setLengthChangeReferencePointRange(Ref<TQDocumentTextRange> range) = 0;
};

class TQEditableTextModel final : public TQTextModel, public TQStringClient, public TQNoteStreamContainerOwner {
public:
    // The default note streams: one stream "Footnote" (localized) of the style set with shortcut
    // "N", height limit 100, no marking, no owner.
    static Ref<TQNoteStreamContainer> defaultStreamContainer(TQUndoManager* undoManager, TQStyleSet* styleSet);

    // Missing parts get defaults: the edit delegate's style set and autotitle setup, the style
    // set's bibliography setup, the default note streams. The whole text starts damaged.
    TQEditableTextModel(const AttributedString& text, Ref<TQNoteStreamContainer> noteStreamContainer,
                        Ref<TQAutotitleSetup> autotitleSetup, Ref<TQDocumentStyleEnvironment> styleEnvironment,
                        Ref<const TQBibliographySetup> bibliographySetup, Ref<TQSoup> soup, TQIndexList documentIndexes,
                        Ref<const TQStory> story, std::uint64_t encodedVersion);
    // A read text model's parts, and its page models still to convert.
    static Ref<TQEditableTextModel> withTextModel(const TQTextModel& model);
    ~TQEditableTextModel() override;
    TQEditableTextModel(const TQEditableTextModel&) = delete;
    // How many were made in the process, on any thread (what an open of a document costs).
    static std::uint64_t madeCount();
    TQEditableTextModel& operator=(const TQEditableTextModel&) = delete;

    // Neither is retained; the undo manager goes on to the text wrapper, the note streams and
    // the soup.
    void setControllerUndoManager(TQTextModelController* controller, TQUndoManager* undoManager);
    TQTextModelController* controller() const { return controller_; }
    TQUndoManager* undoManager() const { return undoManager_; }
    TQString& textWrapper() const { return *textWrapper_; }
    const Ref<TQDocumentStyleEnvironment>& styleEnvironment() const { return styleEnvironment_; }
    // Without undo.
    void setStyleEnvironment(Ref<TQDocumentStyleEnvironment> environment);
    Ref<TQStyleSet> styleSet() const;

    // ---- Modification and damage
    void startModification();
    // Back at level 0 the controller is asked for a flow, damage or not. An end without a start
    // logs "Ilegal modification nesting" and leaves the level at 0.
    void endModification();
    std::int64_t modificationNestingLevel() const { return modificationNestingLevel_; }
    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;
    void tqStringClientflushChangesWithoutUndo(TQString&) override {}
    void refreshRenderingInRange(TQTextModelDemage demage);
    // Restyled paragraphs still untaken (takeRestyledParagraphs) count as a change over the whole text.
    TQTextModelDemage getDemageAndClear();
    bool hasDemage() const { return !textDemage_.isClear() || restyledParagraphs_.has_value(); }
    // The paragraphs the last style-set switch lays out differently (ascending, disjoint), when it
    // changed no characters, nothing else is damaged and the set's styles resolve as before
    // everywhere else; taken once. Null otherwise: the damage stands for the switch.
    std::optional<std::vector<Range>> takeRestyledParagraphs();
    // A change of no characters at 0.
    void reflowAllText();
    // Styles or a text language changed how text is drawn: the style environment forgets its
    // related styles and the text its redundant overrides and rendering caches, in one
    // modification.
    void stylesChangedRendering();
    // clearCaches: the tables' caches go and the string damages itself; else a change over the
    // whole text.
    void flowAllText(bool clearCaches);
    void clearNotesCache();

    // ---- Style set
    // Nothing but the end-of-text character, and no storage in the soup but the text model's own
    // story, naming no characters or locations.
    bool canForceStyleSet() const;
    // 3: force the set on an empty document (nothing when it is the current one); 0, 1, 2: the
    // whole content written with the model archiver and read back against the new set with the
    // matching method the choice gives. A failed round trip logs and changes nothing. Without
    // damage pending, a read-back text of the same characters is compared with the text before it:
    // the paragraphs whose runs differ beyond style identifiers (compared deeply), or that hold
    // inline elements, breaks or fields (whose objects the lines keep), are the restyled
    // paragraphs, each taken from one unit before its start (a page range starting there is made
    // anew); the rest lays out as before.
    void setStyleSetMatchingMethod(Ref<TQStyleSet> styleSet, int matchingMethod);

    // ---- Autotitles, notes, bibliography, indexes
    // Without a change the whole text flows again; with one, the text follows it (its autotitles
    // rebuilt, renumbered or removed) with undo, and the references to changed targets get their
    // lengths. Then the setup is replaced with undo.
    void setAutotitleSetupChangesLengthChangeClient(Ref<TQAutotitleSetup> setup, const TQAutotitleSetupChange* changes,
                                                    TQModularElementLengthChangeNotificationClient* client);
    void setAutotitleSetupWithUndo(Ref<TQAutotitleSetup> setup);
    void setNoteStreamContainerWithUndo(Ref<TQNoteStreamContainer> container);
    void setBibliographySetup(Ref<const TQBibliographySetup> setup);
    void setDocumentIndexesWithUndo(TQIndexList indexes);
    void applyStreamChangesFromSession(const TQStreamChangeSession& session);
    // Some note of the text belongs to one of the streams (identity).
    bool hasNotesOfStreams(const std::vector<const TQNoteStream*>& streams) const;
    void addDocumentIndex(Ref<const TQIndex> index);
    void deleteDocumentIndexAtIndex(std::uint64_t index);
    // An index the list does not hold logs "can't find document index ... in text model".
    void deleteDocumentIndex(const TQIndex* index);
    bool hasAnnotations() const;

    // ---- Floating elements of the page range starting at an offset
    Ref<const TQFloatingElementsContainer> getfloatingElementContainerForPageRangeStart(std::uint64_t start) const;
    // Over the whole page range, undoably; null removes the attribute.
    void setFloatingElementContainerPageRangeStart(Ref<const TQFloatingElementsContainer> container,
                                                   std::uint64_t start);
    void addFloatingElement(Ref<const TQFloatingElement> element, std::uint64_t start,
                            TQElementLengthChangeNotificationClient* client);
    void replaceFloatingElement(const TQFloatingElement& element, std::uint64_t start,
                                Ref<const TQFloatingElement> newElement,
                                TQElementLengthChangeNotificationClient* client);
    // The last element of a range takes the page attribute with it.
    void deleteFloatingElement(const TQFloatingElement& element, std::uint64_t start);
    Ref<const TQFloatingElement> floatingElementWithIDPageRangeStart(const QString& identification,
                                                                     std::uint64_t start) const;
    void setFloatingElementOverride(Ref<const TQFloatingElement> element, std::uint64_t start);
    const Ref<const TQFloatingElement>& getFloatingElementOverride() const { return floatingElementOverride_; }
    Ref<const TQFloatingElement> getOverridingFloatingElementOverridenIndexInPageRangeOverridenPageRangeStart(
        std::uint64_t* overridenIndexInPageRange, std::uint64_t* overridenPageRangeStart) const override;
    std::uint64_t pageIndexForOverrideFloatingElement() const;

    // ---- Spelling and conversion
    // Everything but the end-of-text character, notes, floating text boxes, tables and inlines.
    void checkSpellingInEntireDocument(TQSpellCheckerService* spellChecker);
    void removeSpellingMarks();
    // The margins and orientation of an old page model over the whole text, without undo or
    // damage; orientation 1 is landscape.
    void convertTo29PageModelMarginsPrintingOrientation(const TQPageMarginsAndOrientation& margins,
                                                        std::int32_t printingOrientation);
    template <class OldPageModel>
    void convertTo29PageModel(const OldPageModel& pageModel, std::int32_t printingOrientation) {
        if (const auto margins = pageModel.producePost29MarginsAndOrientation())
            convertTo29PageModelMarginsPrintingOrientation(*margins, printingOrientation);
    }

    // ---- Note-stream container owner
    void noteStreamContainerChanged(TQNoteStreamContainer& container) override;
    void noteStreamContainerStreamChanged(TQNoteStreamContainer& container, TQNoteStream& stream) override;
    void noteStreamContainerNoteChanged(TQNoteStreamContainer& container, const TQNote& note) override;

private:
    // Registers the inverse on the undo manager, when there is one.
    template <class Action>
    void registerUndo(Action action);
    void setStyleEnvironmentWithUndo(Ref<TQDocumentStyleEnvironment> environment);
    void setStyleSetWithUndo(Ref<TQStyleSet> styleSet);

    Ref<TQDocumentStyleEnvironment> styleEnvironment_;
    Ref<TQString> textWrapper_;
    TQTextModelController* controller_ = nullptr;  // not retained
    TQUndoManager* undoManager_ = nullptr;         // not retained
    TQTextDemage textDemage_;
    std::optional<std::vector<Range>> restyledParagraphs_;
    Ref<const TQFloatingElement> floatingElementOverride_;
    std::uint64_t floatingElementOriginalPageRangeStart_ = 0;
    std::uint64_t floatingElementOriginalIndexInPageRange_ = 0;
    std::int64_t modificationNestingLevel_ = 0;
    // What the undo actions hold: expires with the model.
    std::shared_ptr<TQEditableTextModel*> life_;
};

}  // namespace kavrit
