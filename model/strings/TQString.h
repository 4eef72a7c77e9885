#pragma once
// The editable string model: the one object every change of a model text passes through. For
// every change it records the inverse on the document's undo manager, keeps the paragraph,
// section and page ranging attributes uniform, keeps the text ending in one end-of-text character
// whose attributes follow the last paragraph, and accumulates the damage, which it hands to every
// client when the outermost modification ends.
//
// Undo: every primitive asks the undo manager's willChange and registers its exact inverse before
// it changes the text; undoing replays the inverses (each registering its own inverse: the redo).
// Grouping is the undo manager's, not the brackets'. The inverses hold the string weakly: once the
// string is gone they do nothing.
//
// One string and its text belong to one thread (the main thread for a document's strings); a
// background job works on its own copy of the text. The character database must be initialised
// (TQUDB_Initialize).

#include "model/strings/TQSAStatistics.h"
#include "model/strings/TQTextDemage.h"
#include "model/strings/TQXRefMap.h"

#include "model/content/TQChangeAuthor.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

class TQString;
class TQUndoManager;
class TQAnnotation;
class TQAutotitleSetup;
class TQChangeAuthor;
class TQListLevel;
class TQListLevelAttributes;
class TQListLevelAttributesOverride;
class TQListStyle;
class TQEffectiveSectionAttributes;
class TQEffectivePageAttributes;
class TQElementLengthChangeNotificationClient;
class TQDocumentTextRange;
class TQStyleSet;
class TQAttributeReplaceItemArray;
class TQDocumentPart;
class TQOperationProgressNotifier;
class TQSpellCheckerService;
struct TQDigOptions;
struct TQBibliographyScanResults;
struct TQBibliographyScanOptions;

// Told when a string model's outermost modification ends with damage, and after changes that
// bypass undo and damage (spelling marks). Clients are not retained: a client unregisters before
// it goes, and may do so (or unregister others) while it is being told.
class TQStringClient {
public:
    virtual ~TQStringClient() = default;
    virtual void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) = 0;
    virtual void tqStringClientflushChangesWithoutUndo(TQString& string) { (void)string; }
};

class TQStringModelProvider {
public:
    virtual ~TQStringModelProvider() = default;
    virtual TQString* provideStringModelForObject(const Object* object) = 0;
};

// The plain access that the style preview and the expression editor also offer.
class TQPlainStringModel {
public:
    virtual ~TQPlainStringModel() = default;
    virtual QString getString() const = 0;
    virtual std::uint64_t length() const = 0;
    virtual char16_t getCharacterAtIndex(std::uint64_t index) const = 0;
    virtual Range getWordRangeAtOffset(std::uint64_t offset) const = 0;
    virtual Range getParagraphRangeAtOffset(std::uint64_t offset) const = 0;
    virtual Range extendRangeToParagraphBounderies(Range range) const = 0;
    virtual TQCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(TQCharacterEdge edge,
                                                                       bool dontTrailParagraphEnd) const = 0;
    virtual Range getQuantizedRangeForOffsetForward(std::uint64_t offset, bool forward) const = 0;
    virtual Range quantizeCharacterOffsetToRange(std::uint64_t offset) const = 0;
    virtual QString substringWithRange(Range range) const = 0;
};

// How inserted text takes part in the ranging attributes around it.
struct TQInsertionOptions {
    // Inserted paragraphs, sections and page ranges that the text itself starts keep their own
    // ranging attributes (when the text holds breaks or virtualBreakSpec names some).
    bool respectRangingAttributes = false;
    // Break bits (kTQBreakParagraph, kTQBreakSection, kTQBreakPageStyle) that count as present in
    // the text even when it holds no such character.
    std::uint16_t virtualBreakSpec = 0;
    // With an author the text is a tracked insertion (its own tracked changes dropped); records of
    // one author next to each other merge into one.
    Ref<const TQChangeAuthor> changeAuthor = nullptr;
    // The insertion replaces a deletion of the same edit (typing over a selection).
    bool isReplace = false;
    // Handed to the deep removal of the text's tracked changes.
    const TQAutotitleSetup* autotitleSetup = nullptr;
};

// How removed text goes.
struct TQRemovalOptions {
    // With an author the text stays, marked deleted (the author's own tracked insertions go for
    // real).
    Ref<const TQChangeAuthor> changeAuthor = nullptr;
    // Each deleted stretch is packed into one placeholder character, merged with a packed
    // neighbour of the same author.
    bool hideDeletions = false;
    // The deletion is the first half of a replace; it never merges.
    bool isReplace = false;
};

class TQString final : public Object, public TQPlainStringModel, public TQStringModelProvider {
public:
    // Keeps the text as it is, without copying or checking it; the undo manager (may be null:
    // nothing is recorded) is not retained.
    TQString(Ref<AttributedString> text, TQUndoManager* undoManager, bool hasPageAndSection, bool insideTable);
    ~TQString() override;
    TQString(const TQString&) = delete;
    TQString& operator=(const TQString&) = delete;

    // Over a copy of the text.
    static Ref<TQString> withTextString(const AttributedString& text, TQUndoManager* undoManager,
                                        bool hasPageAndSection, bool insideTable);
    // An empty text without an end-of-text character.
    static Ref<TQString> withInsideTable(bool insideTable);
    // Keeps the text; appends the end-of-text character (with the attributes of the character
    // before it) when the text does not end with one, and removes it again when detached.
    static Ref<TQString> byWrappingMutableAttributedString(Ref<AttributedString> text, bool insideTable);
    // Keeps the text unchanged.
    static Ref<TQString> byAttachingMutableAttributedString(Ref<AttributedString> text, bool insideTable);
    // Another text in place of this one: no damage, no undo, no notice.
    void attachMutableAttributedString(Ref<AttributedString> text);
    // Gives the text up (without the end-of-text character the wrapping added); the string then
    // has no text until one is attached.
    Ref<AttributedString> detachMutableAttributedString();

    TQUndoManager* undoManager() const { return undoManager_; }
    void setUndoManager(TQUndoManager* undoManager) { undoManager_ = undoManager; }
    bool hasPageAndSection() const { return hasPageAndSection_; }
    bool insideTable() const { return insideTable_; }

    // Objects other parts keep with the string, by key (null removes).
    void setCookieForKey(ObjectRef cookie, const QString& key);
    ObjectRef cookieForKey(const QString& key) const;

    TQString* provideStringModelForObject(const Object*) override { return this; }

    // ---- Modification bracket and clients

    // At level 0 clears the damage; then one level deeper.
    void startModification();
    // One level up; at level 0 the damage, when there is any, goes to every client in order. An
    // end without a start logs "Ilegal modification nesting" and leaves the level at 0.
    void endModification();
    std::int64_t modificationNestingLevel() const { return modificationNestingLevel_; }
    // The damage of the current (or last) outermost modification.
    const TQTextDemage& demage() const { return demage_; }

    // A client registered twice is told twice.
    void registerClient(TQStringClient* client);
    // Removes the first registration of the client; nothing when it has none.
    void unregisterClient(TQStringClient* client);
    void flushChangesWithoutUndo();

    // A change over the whole paragraphs the range touches (the end-of-text character left out);
    // an empty range a change of length 0 at offset 0.
    void demageRenderingAtRange(Range range);
    // A note in the text changed: a change of the character whose line lays out its reference (the
    // note's own, or the table character of the row whose cell holds it) for a footnote or bottom
    // note, of the end-of-text character for an endnote; of length 0 at offset 0 (every line is
    // looked at again) for a note the text does not hold. Either way every client is told.
    void noteChanged(const Object* note);
    // A change over the range, also recorded for undo.
    void demageRange(Range range);

    // ---- Edits

    // Replaces the range by the characters, with damage and without ranging repair, tracking or
    // end-of-text synchronisation (an inline element's run by its new model string).
    void rawInsertAttributedCharactersRange(const AttributedString& characters, Range range);
    // The text about to be typed into at the offset, made ready as its first edits would make it
    // (AttributedStringText::prepareForEdits); it reads and reports the same.
    void prepareForEditsAtOffset(std::uint64_t offset) { text_->prepareForEdits(offset); }
    // Plain characters with the character attributes at the offset.
    void insertCharactersAtOffset(const QString& characters, std::uint64_t offset);
    // Inserts a copy of the characters: without respect, they take the paragraph, section and page
    // ranging attributes of the insertion point; the paragraph after them takes those of their
    // last paragraph; the end-of-text character follows the last paragraph.
    void insertAttributedCharactersOffset(const AttributedString& characters, std::uint64_t offset,
                                          const TQInsertionOptions& options = {});
    // Removes the range; the joined paragraph (section, page range) takes the attributes of the
    // text before the junction. Answers the empty range at the range's start; with a change author,
    // the range the deleted text then occupies.
    Range removeCharactersInRange(Range range, const TQRemovalOptions& options = {});
    // The same with the options one by one.
    Range removeCharactersInRange(Range range, const Ref<const TQChangeAuthor>& changeAuthor,
                                  bool hideDeletions = false, bool isReplace = false);

    // The attribute edit path: a copy of the range (of the end-of-text character for an empty range
    // on it; another empty range logs and copies it too), changed by the caller and put back.
    Ref<AttributedString> copyEffectedRangeForRange(Range range) const;
    void applyEffectedRangeForRangeForceEOTDemage(const AttributedString& changed, Range range, bool forceEOTDemage);
    // One attribute over the range without digging (null removes it), with damage and undo.
    void applyAttributeShallowValueRange(const QString& key, const ObjectRef& value, Range range);

    // ---- Attribute application (through the edit path, deeply, into table cells unless the string
    // is inside a table; with an author the changes are tracked). autotitleFlow null leaves
    // autotitle titles alone.

    // As a paragraph attribute when the key is one.
    void removeAttribute(const QString& key, Range range, const TQAutotitleSetup* autotitleFlow,
                         const Ref<const TQChangeAuthor>& changeAuthor);
    // The character style (smart: runs keep their look), its variation or any other character
    // attribute; a line type of 0 also drops the line's stroke type, colour and weight.
    void applyCharacterAttribute(const QString& key, const ObjectRef& value, Range range,
                                 const TQAutotitleSetup* autotitleFlow, bool smartCharacterStyleApplication,
                                 const Ref<const TQChangeAuthor>& changeAuthor);
    // A paragraph style also drops the paragraph overrides and, when asked, applies its associated
    // character style.
    void applyParagraphAttribute(const QString& key, const ObjectRef& value, Range range,
                                 const TQAutotitleSetup* autotitleFlow, bool applyAssociatedCharacterStyle,
                                 bool smartCharacterStyleApplication, const Ref<const TQChangeAuthor>& changeAuthor);
    // Not deep, not tracked.
    void applyInlineAttribute(const QString& key, const ObjectRef& value, Range range);
    // The group's first key decides between paragraph, character and other (plain) attributes.
    void replaceAttributesOfGroupClass(const std::vector<QString>& group, const Dictionary& attributes, Range range,
                                       const TQAutotitleSetup* autotitleFlow,
                                       const Ref<const TQChangeAuthor>& changeAuthor);
    void replaceCharacterAttributes(const Dictionary& attributes, Range range, const TQAutotitleSetup* autotitleFlow,
                                    const Ref<const TQChangeAuthor>& changeAuthor);
    void replaceParagraphAttributes(const Dictionary& attributes, Range range, const TQAutotitleSetup* autotitleFlow,
                                    bool applyAssociatedCharacterStyle, bool smartCharacterStyleApplication,
                                    const Ref<const TQChangeAuthor>& changeAuthor);
    void applyMainFontFamily(const QString& family, Range range, bool applyByResolving,
                             const TQAutotitleSetup* autotitleFlow, const Ref<const TQChangeAuthor>& changeAuthor);
    void applySecondaryFontFamily(const QString& family, Range range, bool applyByResolving,
                                  const TQAutotitleSetup* autotitleFlow, const Ref<const TQChangeAuthor>& changeAuthor);
    void convertFontFaceToBold(bool bold, Range range, bool applyByResolving, const TQAutotitleSetup* autotitleFlow,
                               const Ref<const TQChangeAuthor>& changeAuthor);
    void convertFontFaceToItalic(bool italic, Range range, bool applyByResolving, const TQAutotitleSetup* autotitleFlow,
                                 const Ref<const TQChangeAuthor>& changeAuthor);
    void applyOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask, Range range,
                                  const TQAutotitleSetup* autotitleFlow, const Ref<const TQChangeAuthor>& changeAuthor);
    // Section by section (page range by page range) from the one holding the range's start; the
    // null value (Null::null()) removes. A new style drops the overrides. With an author a unit that
    // is deleted text in full is left alone. Cosmetic keys publish cosmetic damage.
    void applySectionAttribute(const QString& key, const ObjectRef& value, Range range,
                               const Ref<const TQChangeAuthor>& changeAuthor);
    void applyPageAttribute(const QString& key, const ObjectRef& value, Range range,
                            const Ref<const TQChangeAuthor>& changeAuthor);
    void removePageAttribute(const QString& key, Range range);
    // Every page range not yet in the orientation gets a margins override in it.
    void applyPageOrientation(bool landscape, const Ref<const TQChangeAuthor>& changeAuthor);
    // The typing attributes of an empty paragraph (or of the end of the text); a paragraph that is
    // not empty logs "... paragraph not empty" and changes nothing.
    void applyCharacterAttributesOnEmptyParagraphAtOffset(const Dictionary& attributes, std::uint64_t offset);

    // ---- Lists and comments

    // Raises (positive step) or lowers the list level of the paragraphs; a paragraph joining a list
    // takes the list attributes of its neighbours, else the default style.
    void changeListLevelInRange(Range range, std::int64_t step, const Ref<const TQListStyle>& defaultListStyle,
                                const Ref<const TQChangeAuthor>& changeAuthor);
    // A range reaching the end changes the text before the end-of-text character, which then
    // follows the last paragraph.
    void setListOverride(const Ref<const TQListLevelAttributesOverride>& override, const QString& overrideKey,
                         Range range, const Ref<const TQChangeAuthor>& changeAuthor);
    void setListAttribute(const ObjectRef& value, const QString& key, Range range,
                          const Ref<const TQChangeAuthor>& changeAuthor);
    void replaceListAttributes(const Dictionary& attributes, Range range,
                               const Ref<const TQChangeAuthor>& changeAuthor);
    void setListStyle(const Ref<const TQListStyle>& listStyle, Range range,
                      const Ref<const TQChangeAuthor>& changeAuthor);
    // Undoable; a change over the paragraphs of the range. Undoing a removal or an update puts
    // back, run by run, the version each run held.
    void addAnnotationToRange(const Ref<const TQAnnotation>& annotation, Range range);
    void removeAnnotationFromRange(const Ref<const TQAnnotation>& annotation, Range range);
    void applyAnnotationToRange(const Ref<const TQAnnotation>& annotation, Range range);

    // ---- Cross-reference and autotitle upkeep, over the main text and its notes
    // (TQStringXRefMaintenance.cpp). The client, when given, hears each length change as the old
    // extent in its part and the new length minus the old.

    // Every reference to a listed target gets the model length the installed cross-reference
    // services give it (at least 1); all in one modification of this string. Without services
    // nothing changes (logged once).
    void updateXRefLengthsForTargets(const TQXRefTargetInfos& targets, const TQAutotitleSetup* autotitleSetup,
                                     TQElementLengthChangeNotificationClient* lengthChangeClient);
    // Every reference to the old target points to the new one; an empty new identifier changes
    // nothing.
    void changeXRefTargetIDsFrom(const QString& oldID, const QString& newID);
    // Every structure autotitle in the range moves one level up (promote) or down, within 0 to 9,
    // takes the main format of its new level's structure flow and the paragraph attributes that
    // format sets, and the references to the moved autotitles get their new lengths. A level the
    // setup has no flow for leaves the autotitle as it is. Opens no modification of its own.
    void promoteOrDemodeAutonumbersInRange(Range range, const TQAutotitleSetup* autotitleSetup,
                                           TQElementLengthChangeNotificationClient* lengthChangeClient, bool promote);
    // ---- Accepting and rejecting one revision (TQStringRevisions.cpp)

    // The revision of the kind (a TQRevisionType) at the range, made final or taken back in the
    // text that holds it (this text, a note's, a cell's, an inline element's) and written back;
    // insertions, deletions and replacements tell the client the change of length. A null range
    // is offset 0 of this text. Ranges in headers, footers and floating elements log and change
    void acceptOrRejectRevisionAtDocumentTextRange(const TQDocumentTextRange* range, std::int32_t revisionType,
                                                   bool accept, const TQAutotitleSetup* autotitleSetup,
                                                   TQElementLengthChangeNotificationClient* lengthChangeClient,
                                                   const TQStyleSet* styleSet);
    // A tracked insertion (else deletion) over the range of this text: removed for real when
    // rejected (accepted), else its record dropped (a packed one unpacked first). Answers the change
    // of length.
    std::int64_t flatAcceptOrRejectAtRange(Range range, bool accept, bool insertion);
    // The attribute change at the range's start: accepting drops its record, rejecting puts back
    // the attributes it kept (a paragraph gaining or losing a list level gains the list attributes
    // around it or loses its own). Section and page changes work on whole sections (page ranges).
    // Nothing where the range's start has no record of the kind.
    void flatAcceptOrRejectCharacterAttributesChangeAtRange(Range range, bool accept);
    void flatAcceptOrRejectParagraphAttributesChangeAtRange(Range range, bool accept, const TQStyleSet* styleSet);
    void flatAcceptOrRejectListAttributesChangeAtRange(Range range, bool accept, const TQStyleSet* styleSet);
    void flatAcceptOrRejectSectionAttributesChangeAtRange(Range range, bool accept, const TQStyleSet* styleSet);
    void flatAcceptOrRejectPageAttributesChangeAtRange(Range range, bool accept, const TQStyleSet* styleSet);

    // The whole text replaced, undoably.
    void setStringWithUndo(const AttributedString& text);
    // Raw: without undo, damage or notice; callers restore the end-of-text character.
    void setString(const AttributedString& text);
    // Raw: all but the last character deleted (when there are at least two).
    void clearString();
    // The live text: changes made to it bypass undo, damage and clients.
    AttributedString& skankyGetMutableAttributedString() { return *text_; }
    const AttributedString& attributedString() const { return *text_; }
    const Ref<AttributedString>& text() const { return text_; }

    // ---- Queries

    QString getString() const override { return text_->string(); }
    std::uint64_t length() const override { return text_->length(); }
    char16_t getCharacterAtIndex(std::uint64_t index) const override;
    QString substringWithRange(Range range) const override;
    Ref<AttributedString> attributedSubstringFromRange(Range range) const;
    AttributedString::Attributes attributesAtIndex(std::uint64_t index) const;
    // The end-of-text character left out.
    Range getWordRangeAtOffset(std::uint64_t offset) const override;
    Range getParagraphRangeAtOffset(std::uint64_t offset) const override;
    Range extendRangeToParagraphBounderies(Range range) const override;
    Range extendRangeToPageStyleRangeBounderies(Range range) const;
    Range extendRangeToSectionBounderies(Range range) const;
    Range getTableRangeAtOffset(std::uint64_t offset) const;
    Range getAutotitleRangeAtOffset(std::uint64_t offset) const;
    Range getQuantizedRangeForOffsetForward(std::uint64_t offset, bool forward) const override;
    Range quantizeCharacterOffsetToRange(std::uint64_t offset) const override;
    TQCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(TQCharacterEdge edge,
                                                               bool dontTrailParagraphEnd) const override;
    Ref<const TQEffectiveSectionAttributes> effectiveSectionAttributesAt(std::uint64_t offset) const;
    Ref<const TQEffectivePageAttributes> effectivePageAttributesAt(std::uint64_t offset) const;
    // Lists.
    Ref<const TQListLevelAttributes> listLevelAttributesAt(std::uint64_t offset, bool* isRTL,
                                                           std::int64_t* startAtIndex) const;
    const TQListLevel* listLevelAt(std::uint64_t offset) const;
    Range extendRangeToListBounds(Range range) const;
    std::vector<Ref<const TQListLevelAttributes>> resolvedListAttributesAt(std::uint64_t offset) const;
    // Styles and markers in use, table cells included unless the string is inside a table.
    std::vector<ObjectRef> collectParagraphStylesInRange(Range range, std::vector<ObjectRef>& overridenStyles) const;
    std::vector<ObjectRef> collectCharacterStylesInRange(Range range, std::vector<ObjectRef>& overridenStyles,
                                                         std::vector<ObjectRef>& variations,
                                                         bool partialAttributes) const;
    std::vector<ObjectRef> markersInRange(Range range) const;

    // ---- Spelling marks, statistics, caches, style use and the bibliography scan
    // (TQStringServices.cpp, TQBibliographyScan.cpp)

    // Marks without undo or damage; passOn (and a removal that removed something) tells the
    // clients through flushChangesWithoutUndo.
    void setMisspelledRangePassOn(Range range, bool passOn);
    bool removeSpellingMarksInRange(Range range);
    void checkSpellingInRange(Range range, TQSpellCheckerService* spellChecker, const TQDigOptions& options);
    bool removeSpellingAttributes(const TQDigOptions& options);
    // The whole text's counts, kept until the text changes or other options are asked for.
    void collectGeneralStatisticsAutotitleSetupOptions(TQGeneralStatistics* statistics,
                                                       const TQAutotitleSetup* autotitleSetup, std::uint64_t options);
    void invalidateStatisticsCache() { statisticsCacheValid_ = false; }
    // In place without undo, then a change over the whole text.
    void removeRedundantOverridesAndClearRenderingCaches();
    void cleanupRenderingCachesAndRefresh();
    // The mean of ascent + descent + leading over the attribute runs the range touches (12.0 and
    // a log line for an empty range). The metrics come from TQTextMetricsServices.
    double avarageTextHeightInRange(Range range) const;
    // The styles of the runs in the range, first occurrence order; those a run overrides also in
    // overridenStyles. List styles count only on runs with a list level.
    std::vector<ObjectRef> collectPageStylesInRange(Range range, std::vector<ObjectRef>& overridenStyles) const;
    std::vector<ObjectRef> collectSectionStylesInRange(Range range, std::vector<ObjectRef>& overridenStyles) const;
    std::vector<ObjectRef> collectListStylesInRange(Range range, std::vector<ObjectRef>& overridenStyles) const;
    // Every combination in the text, floating text boxes included.
    Ref<TQAttributeReplaceItemArray>
    collectCharacterAttributesCombinationsStyleSet(TQOperationProgressNotifier* progress,
                                                   const Ref<const TQStyleSet>& styleSet) const;
    Ref<TQAttributeReplaceItemArray>
    collectParagraphAttributesCombinationsStyleSet(TQOperationProgressNotifier* progress,
                                                   const Ref<const TQStyleSet>& styleSet) const;
    // One undoable step over the whole text (either list may be null or empty).
    void replaceCharacterStylesParagraphStylesProgressIndicatorChangeAuthor(
        const TQAttributeReplaceItemArray* characterItems, const TQAttributeReplaceItemArray* paragraphItems,
        TQOperationProgressNotifier* progress, const Ref<const TQChangeAuthor>& changeAuthor);
    // Writes the reference manager's results into the citations (and, when given, the
    // bibliography section); see TQBibliographyScan.h.
    bool applyBibliographyScan(const TQBibliographyScanResults& results, const TQBibliographyScanOptions& options,
                               std::uint64_t* currentCitationIndex);

private:
    // The undoable primitives; each brackets itself and registers its inverse.
    void insertAttributedCharactersInLocationDoDemageExtendOverParagraph(const AttributedString& characters,
                                                                         std::uint64_t offset, bool doDemage,
                                                                         bool extendOverParagraph);
    void removeCharactersInRangeDoDemageExtendOverParagraph(Range range, bool doDemage, bool extendOverParagraph);
    void replaceEOTStringDoDemage(const AttributedString& eot, bool doDemage);
    void setStringWithUndoPrimitive(const AttributedString& text);

    // After an insertion or removal at the junction: the paragraph, section and page range that
    // continue past it take the values of the text before it.
    void patchRangingAttributesStartingFromRemoveTrailingFloaters(std::uint64_t offset, bool removeTrailingFloaters);
    // The end-of-text character takes the attributes of the last paragraph (or keeps its own when
    // that paragraph is empty); dropSectionTag removes its section tag. Nothing when the text does
    // not end with one.
    void synchronizeEOTForceDemage(bool dropSectionTag, bool forceDemage);
    // Replaces the range by the copy (remove and insert, both damaged, not widened).
    void putBack(const AttributedString& copy, Range range);
    // Merges the new insertion (deletion) record over the range with its neighbours of the same
    // author; answers the range the new record then covers.
    Range patchCharacterInsertionDeletionAroundRangeChangeKey(Range range, const QString& key);
    Range removeTrackedCharactersInRange(Range range, const TQRemovalOptions& options, bool dropSectionTag);
    // One section (page) attribute over the range, undoably; nothing when the value is already the
    // very object there (absent and the null value count as the same).
    void applySectionAttributePrimitive(const QString& key, const ObjectRef& value, Range range);
    void applyPageAttributePrimitive(const QString& key, const ObjectRef& value, Range range);
    void applyRangingUnitAttribute(bool section, const QString& key, const ObjectRef& value, Range range,
                                   const Ref<const TQChangeAuthor>& changeAuthor);
    void annotationBottleneck(const Ref<const TQAnnotation>& annotation, int operation, Range range);
    // The list setters' common path.
    template <class Change>
    void changeListAttributes(Range range, Change change);
    // The attribute edit path with a change of the copy.
    template <class Change>
    void editCopy(Range range, Change change);

    // Registers the inverse on the undo manager, when there is one.
    template <class Action>
    void registerUndo(Action action);

    Ref<AttributedString> text_;
    bool hasPageAndSection_;
    bool insideTable_;
    bool shouldRemoveEOTWhenDetaching_ = false;
    TQTextDemage demage_;
    TQUndoManager* undoManager_;  // not retained
    std::int64_t modificationNestingLevel_ = 0;
    // Null entries are clients unregistered while the clients were being told.
    std::vector<TQStringClient*> clients_;
    int notifying_ = 0;
    Ref<Dictionary> cookies_;
    // What the undo actions hold: expires with the string.
    std::shared_ptr<TQString*> life_;
    TQGeneralStatistics statisticsCache_;
    std::uint64_t statisticsCacheOptions_ = 0;
    bool statisticsCacheValid_ = false;
};

}  // namespace kavrit
