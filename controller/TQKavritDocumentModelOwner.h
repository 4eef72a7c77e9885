/*
 * Separates the document model from its host by means of an abstract callback interface, and
 * supplies a windowless implementation of it. Through the callbacks the model reports what
 * changed, asks for things it does not hold itself, such as pages, dates, author defaults and
 * colours, and has the host open editors and alerts. Calls go from the model to the owner, and the
 * model reference they carry lets the owner read or call the model in turn. Text flow is bracketed
 * by a will/did pair, so state an owner sets up in the first call belongs undone in the second.
 */
#pragma once
// What the document model tells and asks its document (the window's document object, or a tool
// standing for it), in declaration order, and the kinds of change it reports. Every callback but
// containerProviderForDocumentTextRange passes the model last, and every one is pure: the window's
// document answers each itself, so a new callback is answered there before it builds. A model
// without an owner sends nothing and takes empty answers (null, false, zero, black).
//
// Main thread only.

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace kavrit {

// Forward declarations are enough here because these types appear as pointers, references or Ref
// arguments in declarations. A source that implements or calls a callback includes the full
// headers of the types it touches.
class TQAnnotationBubbleContainer;
class TQAuthorColor;
class TQDocumentTextRange;
class TQExternalCitation;
class TQHyperlink;
class TQKavritDocumentModel;
class TQOperationProgressNotifier;
class TQPrintInfo;
class TQReference;
class TQRenderedPage;
class TQRenderedPageContainer;
class TQSpellChecker;
class TQStrikeContainerProvider;
class TQStyle;
class TQStyleSet;
class UndoManager;

// What changed, the first argument of changeMade.
enum TQDocumentModelChange : std::int32_t {
    // The enum is unscoped, so the names land in namespace kavrit and need their long prefix, and
    // a value converts to an integer without a cast.
    TQDocumentModelChangeNoteStreams = 0,
    TQDocumentModelChangeEditorStatus = 1,
    // Sent once the new mode is stored but before the text is rewritten for it: an owner that
    // reads the text inside this call can still find the old string under the new mode.
    TQDocumentModelChangeTrackChangesDisplayMode = 2,
    // Sent after the mode is stored and after the annotations pane has been hidden where that
    // applies. Setting the mode it already has sends nothing.
    TQDocumentModelChangeTrackChangesMode = 3,
    TQDocumentModelChangePageCount = 4,
    TQDocumentModelChangeAnnotationsPane = 5,
    // Can arrive in answer to a mere read: the model creates its current author the first time it
    // is asked for one, and reports it then.
    TQDocumentModelChangeChangeAuthorAdded = 6,
    TQDocumentModelChangeStyleSet = 7,
    TQDocumentModelChangeWindowViewOptions = 8,
    TQDocumentModelChangeSpreadMode = 9,
    TQDocumentModelChangeZoom = 10,
    TQDocumentModelChangeDocumentInfo = 11,
    TQDocumentModelChangeDocumentSetup = 12,
    // Covers authors already in the list, when a visibility filter is set or a new default colour
    // is adopted. A newly created author is reported by its own value above.
    TQDocumentModelChangeChangeAuthors = 13,
    TQDocumentModelChangeCompactView = 14,
    TQDocumentModelChangeDocumentViewOptions = 15,
    TQDocumentModelChangeCurrentEditor = 16,
    TQDocumentModelChangeNumberingScheme = 17,
    TQDocumentModelChangeDocumentIndexes = 18,
    TQDocumentModelChangeStoryPoints = 19,
    TQDocumentModelChangeSelection = 20,
};

// Passing the model with the call lets one owner serve several models without keeping a back
// pointer.
class TQKavritDocumentModelOwner {
public:
    virtual ~TQKavritDocumentModelOwner() = default;

    // The model reference is not const, so an owner may call back into the model from here.
    // Setters such as setTrackChangesMode store the new value before reporting, which means a read
    // from this call returns the new state.
    virtual void changeMadeForDocumentModel(TQDocumentModelChange change, TQKavritDocumentModel& model) = 0;
    virtual void refreshAnnotationsForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual void makeDocumentViewFirstResponderForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual void didLoadDocumentDictionaryForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual void triggerLiveBibliographyRescanForDocumentModel(TQKavritDocumentModel& model) = 0;
    // Null: no progress is shown.
    virtual TQOperationProgressNotifier* textFlowProgressNotifierForDocumentModel(TQKavritDocumentModel& model) = 0;
    // Around every flow, the cycle's later flows included.
    virtual void documentModelWillFlowText(TQKavritDocumentModel& model) = 0;
    virtual void documentModelDidFlowText(TQKavritDocumentModel& model) = 0;
    // Returns a Ref, so the caller shares in keeping the page alive. The raw pointers returned by
    // the callbacks below give no such hold.
    virtual Ref<TQRenderedPage> pageRenderingForPageIndexForDocumentModel(std::uint64_t pageIndex,
                                                                          TQKavritDocumentModel& model) = 0;
    // The pointer is raw: the container has to be kept alive by something other than this return
    // value.
    virtual TQRenderedPageContainer* renderedPageContainerForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual TQAnnotationBubbleContainer* bubbleContainerForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual void scrollToPageIndexForDocumentModel(std::uint64_t pageIndex, TQKavritDocumentModel& model) = 0;
    // Before every undoable change, after the multipart editor registered its snapshot.
    virtual void snapshotEditingStateForDocumentModel(UndoManager* undoManager, TQKavritDocumentModel& model) = 0;
    virtual TQSpellChecker* spellCheckerForDocumentModel(TQKavritDocumentModel& model) = 0;
    // An owner without a date can return a default-constructed QDateTime, for which isValid() is
    // false.
    virtual QDateTime documentCreationDateForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual QDateTime documentOpeningDateForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual void selectionChangedForDocumentModel(TQKavritDocumentModel& model) = 0;
    // An undo or redo of the model's undo manager starts.
    virtual void resetMarkedTextForDocumentModel(TQKavritDocumentModel& model) = 0;
    // After every disableTriggers and enableTriggers.
    virtual void triggerNestingChangedForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual bool shouldFocusEditorAfterSwitchForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual void insertImageForDocumentModel(TQKavritDocumentModel& model) = 0;
    // The reference is passed as const, so an edit cannot be written through it and the outcome
    // travels in the returned object. The citation and hyperlink callbacks below have the same
    // shape.
    virtual ObjectRef editReferenceForDocumentModel(const TQReference& reference, TQKavritDocumentModel& model) = 0;
    virtual ObjectRef editCitationForDocumentModel(const TQExternalCitation& citation,
                                                   TQKavritDocumentModel& model) = 0;
    virtual ObjectRef editHyperlinkForDocumentModel(const TQHyperlink& hyperlink, TQKavritDocumentModel& model) = 0;
    // Unlike the three edit callbacks above, this one receives non-const objects that can be
    // changed in place, and answers with a bool instead of an object.
    virtual bool editStyleInStyleSetForDocumentModel(TQStyle& style, TQStyleSet& styleSet,
                                                     TQKavritDocumentModel& model) = 0;
    virtual void noteInsertedCitationForDocumentModel(const TQExternalCitation& citation,
                                                      TQKavritDocumentModel& model) = 0;
    // A model without an owner takes false here, while the quiet owner below answers true. A tool
    // that wants to edit therefore has to install an owner.
    virtual bool editingEnabledForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual void showLockedStyleSetAlertForDocumentModel(TQKavritDocumentModel& model) = 0;
    // A modal warning alert with one button (a jump to a target that is not in the text).
    virtual void showWarningAlertForDocumentModel(const QString& message, const QString& informativeText,
                                                  const QString& button, TQKavritDocumentModel& model) = 0;
    virtual void lookupWordInDictionaryForDocumentModel(const QString& word, TQKavritDocumentModel& model) = 0;
    // The name is what currentChangeAuthor uses to find the user among the authors already in the
    // document. An exact match continues that author, and any difference in spelling creates a
    // second one.
    virtual QString defaultAuthorNameForDocumentModel(TQKavritDocumentModel& model) = 0;
    // Null lets the model take the first of TQAuthorColor::allInstances(). Colours are compared by
    // pointer, so return one of those shared instances and not a copy. For a new author the answer
    // is a preference: if another author has that colour, the model looks for a free one.
    virtual const TQAuthorColor* defaultAuthorColorForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual TQRGBColor hyperlinkColorForDocumentModel(TQKavritDocumentModel& model) = 0;
    // Saving: the outline pane's state (null: an empty one) and the window frame (empty: none).
    virtual Ref<const Dictionary> outlineViewStateDictionaryForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual QString windowFrameStringForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual Ref<const TQPrintInfo> printInfoForDocumentModel(TQKavritDocumentModel& model) = 0;
    // The model is not passed, so an owner serving several models cannot tell from the arguments
    // which of them is asking.
    virtual const TQStrikeContainerProvider*
    containerProviderForDocumentTextRange(const TQDocumentTextRange& range) = 0;
    virtual void editGraphicElementAtLocationForDocumentModel(const TQDocumentTextRange& location,
                                                              TQKavritDocumentModel& model) = 0;
    // First step of archiving the document.
    virtual void documentModelWillArchiveFileWrapper(TQKavritDocumentModel& model) = 0;
    // No bookmark is passed, so an implementation has to find the selected one through the model.
    // The same goes for the story point and autotitle callbacks below.
    virtual void editSelectedBookmarkForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual void editSelectedStoryPointForDocumentModel(TQKavritDocumentModel& model) = 0;
    virtual void editSelectedAutotitleForDocumentModel(TQKavritDocumentModel& model) = 0;
};

// An owner with no window, for tools and tests: it tells nothing, shows no alert and answers
// nulls and empty values, editing enabled, the editor focused after a switch, links blue.
// Derived owners override what they keep or draw; the window's document does not derive from it.
class TQQuietDocumentModelOwner : public TQKavritDocumentModelOwner {
public:
    // Each pure callback of the interface is overridden in this class, which is what makes it
    // possible to instantiate. A callback added to the interface needs an override here too.
    void changeMadeForDocumentModel(TQDocumentModelChange change, TQKavritDocumentModel& model) override;
    void refreshAnnotationsForDocumentModel(TQKavritDocumentModel& model) override;
    void makeDocumentViewFirstResponderForDocumentModel(TQKavritDocumentModel& model) override;
    void didLoadDocumentDictionaryForDocumentModel(TQKavritDocumentModel& model) override;
    void triggerLiveBibliographyRescanForDocumentModel(TQKavritDocumentModel& model) override;
    TQOperationProgressNotifier* textFlowProgressNotifierForDocumentModel(TQKavritDocumentModel& model) override;
    void documentModelWillFlowText(TQKavritDocumentModel& model) override;
    void documentModelDidFlowText(TQKavritDocumentModel& model) override;
    // Callers have to cope with a null page, since this owner draws none.
    Ref<TQRenderedPage> pageRenderingForPageIndexForDocumentModel(std::uint64_t pageIndex,
                                                                  TQKavritDocumentModel& model) override;
    TQRenderedPageContainer* renderedPageContainerForDocumentModel(TQKavritDocumentModel& model) override;
    TQAnnotationBubbleContainer* bubbleContainerForDocumentModel(TQKavritDocumentModel& model) override;
    void scrollToPageIndexForDocumentModel(std::uint64_t pageIndex, TQKavritDocumentModel& model) override;
    void snapshotEditingStateForDocumentModel(UndoManager* undoManager, TQKavritDocumentModel& model) override;
    TQSpellChecker* spellCheckerForDocumentModel(TQKavritDocumentModel& model) override;
    QDateTime documentCreationDateForDocumentModel(TQKavritDocumentModel& model) override;
    QDateTime documentOpeningDateForDocumentModel(TQKavritDocumentModel& model) override;
    void selectionChangedForDocumentModel(TQKavritDocumentModel& model) override;
    void resetMarkedTextForDocumentModel(TQKavritDocumentModel& model) override;
    void triggerNestingChangedForDocumentModel(TQKavritDocumentModel& model) override;
    bool shouldFocusEditorAfterSwitchForDocumentModel(TQKavritDocumentModel& model) override;
    void insertImageForDocumentModel(TQKavritDocumentModel& model) override;
    // Null here means a request to edit a reference ends without a new object, as no dialog can be
    // shown.
    ObjectRef editReferenceForDocumentModel(const TQReference& reference, TQKavritDocumentModel& model) override;
    ObjectRef editCitationForDocumentModel(const TQExternalCitation& citation, TQKavritDocumentModel& model) override;
    ObjectRef editHyperlinkForDocumentModel(const TQHyperlink& hyperlink, TQKavritDocumentModel& model) override;
    bool editStyleInStyleSetForDocumentModel(TQStyle& style, TQStyleSet& styleSet,
                                             TQKavritDocumentModel& model) override;
    void noteInsertedCitationForDocumentModel(const TQExternalCitation& citation,
                                              TQKavritDocumentModel& model) override;
    bool editingEnabledForDocumentModel(TQKavritDocumentModel& model) override;
    void showLockedStyleSetAlertForDocumentModel(TQKavritDocumentModel& model) override;
    // The message is dropped, so a tool that must know about a failed jump overrides this and
    // records the text.
    void showWarningAlertForDocumentModel(const QString& message, const QString& informativeText, const QString& button,
                                          TQKavritDocumentModel& model) override;
    void lookupWordInDictionaryForDocumentModel(const QString& word, TQKavritDocumentModel& model) override;
    // With an empty name, currentChangeAuthor looks for an author whose name is empty and creates
    // one if there is none. A tool that writes tracked changes under a real name overrides this.
    QString defaultAuthorNameForDocumentModel(TQKavritDocumentModel& model) override;
    // Null sends the model to its own colour list: the first entry if free, otherwise the first
    // one no author uses.
    const TQAuthorColor* defaultAuthorColorForDocumentModel(TQKavritDocumentModel& model) override;
    TQRGBColor hyperlinkColorForDocumentModel(TQKavritDocumentModel& model) override;
    Ref<const Dictionary> outlineViewStateDictionaryForDocumentModel(TQKavritDocumentModel& model) override;
    QString windowFrameStringForDocumentModel(TQKavritDocumentModel& model) override;
    Ref<const TQPrintInfo> printInfoForDocumentModel(TQKavritDocumentModel& model) override;
    const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange& range) override;
    void editGraphicElementAtLocationForDocumentModel(const TQDocumentTextRange& location,
                                                      TQKavritDocumentModel& model) override;
    void documentModelWillArchiveFileWrapper(TQKavritDocumentModel& model) override;
    void editSelectedBookmarkForDocumentModel(TQKavritDocumentModel& model) override;
    void editSelectedStoryPointForDocumentModel(TQKavritDocumentModel& model) override;
    void editSelectedAutotitleForDocumentModel(TQKavritDocumentModel& model) override;
};

}  // namespace kavrit
