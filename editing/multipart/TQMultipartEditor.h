#pragma once
// The one editor of a document. A document's text is made of parts (the main column, headers and
// footers, notes, floating elements, and the texts and objects embedded in them: table cells,
// tables, autotitle titles, citations, hyperlinks, text boxes, comments, inline graphic
// elements); the multipart editor keeps one part editor for each kind, made with it, and at any
// moment one of them (or none) is current. Every editing position is a TQDocumentTextRange:
// selectDocumentTextRange makes the part editor of a range current (setting up the adaptor and
// container provider its part needs, writing back the header, footer or comment being left),
// currentDocumentTextRange names the current position.
//
// The part editors are owned by the multipart editor and ask everything of it: it answers from
// its own state or through its owner (TQMultipartEditorOwner, the document model), passing itself.
// Undo: before every change the owner has it register its editing state (takeSnapshot); a
// replayed state becomes pending and is applied at the next enableTriggers, after the replayed
// changes were laid out.
//
// Triggers: each disable and enable of the owner's triggers is sent on to all thirteen part
// editors in a fixed order. An enable without a disable is logged ("TQMultipartEditor: unbalanced
// enableTriggers") and not sent on, so no part editor's level goes below 0; a pending state is
// applied at it all the same, once.
//
// The table, cell and graphic part editors are made by the makers given at creation (their
// protocols are in editing/tables and editing/graphics); the text part editors are TQTextEditors.
//
// Main thread only.

#include "editing/multipart/TQEditingState.h"
#include "editing/multipart/TQMultipartEditorOwner.h"
#include "editing/multipart/TQMultipartMovement.h"
#include "editing/multipart/TQMultipartNavigation.h"
#include "editing/multipart/TQMultipartPartModels.h"

#include "editing/graphics/TQGraphicElementEditorProtocols.h"
#include "editing/tables/TQTableEditorProtocols.h"

#include "editing/TQEditorProtocols.h"
#include "editing/TQEmbeddedTextAdapters.h"
#include "editing/TQHooterAdaptor.h"
#include "editing/TQInlineElementAdapters.h"
#include "editing/TQKavritDocumentAccessor.h"
#include "editing/TQPageTextContainerProviders.h"
#include "editing/TQTableCellContainerProvider.h"
#include "editing/TQTextBoxContainerProvider.h"
#include "editing/TQTextEditor.h"

#include "document/TQEditableTextModel.h"
#include "document/TQTextBoxEditorAdapter.h"

#include "model/content/TQFloatingElement.h"

#include "layout/TQPageMap.h"

#include "base/TQUndoManager.h"
#include "base/TQValueTypes.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kavrit {

class TQEditableTable;
class TQMultipartEditor;
class TQNote;
class TQReference;
class TQTableUIClient;
struct TQGeneralStatistics;
struct TQXRefNavigationItem;

// The kinds of part editor, in the order of the trigger cascade.
enum class TQPartEditorKind : int {
    MainFlow,
    Hooter,
    Note,
    TableCell,
    Table,
    Autotitle,
    Citation,
    Hyperlink,
    TextBox,
    Annotation,
    FloatingElement,
    WrappableInline,
    Inline,
};
inline constexpr int kTQPartEditorKindCount = 13;

// Makers of the part editors that are not text editors; each is given the multipart editor,
// which owns what it makes and is its owner. A graphic maker left empty gives the real editor.
struct TQPartEditorMakers {
    std::function<std::unique_ptr<TQTableCellPartEditor>(TQMultipartEditor&)> tableCellEditor;
    std::function<std::unique_ptr<TQTablePartEditor>(TQMultipartEditor&)> tableEditor;
    std::function<std::unique_ptr<TQFloatingElementPartEditor>(TQMultipartEditor&)> floatingElementEditor;
    std::function<std::unique_ptr<TQInlineElementPartEditor>(TQMultipartEditor&, bool wrappable)> inlineEditor;
};

// The reference point taken out of the multipart editor, and while it lies in a note the note's
// character in the main text (a range of length 1), so that they follow a rewrite of the whole
// text as its length-change client and are put back after it (applyLengthChangeProxy), finding a
// replaced note again at its character.
class TQLengthChangeProxy final : public TQElementLengthChangeNotificationClient {
public:
    Ref<TQDocumentTextRange> referencePoint;
    // Null unless the reference point lies in a note.
    Ref<TQDocumentTextRange> noteAnchor;

    void elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed, std::int64_t delta) override {
        if (referencePoint) referencePoint->elementLengthChangedAtTextLocationRangeDelta(changed, delta);
        if (noteAnchor) noteAnchor->elementLengthChangedAtTextLocationRangeDelta(changed, delta);
    }
};

class TQMultipartEditor final : public Object,
                                public TQTableEditorOwner,
                                public TQAttributesEditorOwner,
                                public TQFloatingElementEditorOwner,
                                public TQInlineElementEditorOwner,
                                public TQBackgroundDrawer,
                                public TQAutotitleInlineEditorAdapterDelegate,
                                public TQTrackChangesInfoProvider,
                                public TQHooterAdaptorOwner,
                                public TQTextEditorOwner,
                                public TQAnnotationAdapterDelegate,
                                public TQKavritDocumentAccessorDelegate,
                                public TQModularElementLengthChangeNotificationClient {
public:
    // The owner is not retained. Makes the thirteen part editors with their attribute editors and
    // makes the main flow editor current.
    TQMultipartEditor(TQMultipartEditorOwner* owner, const TQPartEditorMakers& makers);
    ~TQMultipartEditor() override;
    TQMultipartEditor(const TQMultipartEditor&) = delete;
    TQMultipartEditor& operator=(const TQMultipartEditor&) = delete;
    QString className() const override { return QStringLiteral("TQMultipartEditor"); }

    TQMultipartEditorOwner* owner() const { return owner_; }
    void setOwner(TQMultipartEditorOwner* owner) { owner_ = owner; }

    // ---- Its components
    // Cross-reference jumps (TQMultipartNavigation.h) and arrow movement (TQMultipartMovement.h).
    TQMultipartNavigation& navigation() const { return *navigation_; }
    TQMultipartMovement& movement() const { return *movement_; }

    // ---- Triggers
    void disableTriggers();
    // Applies a pending editing state first, then enables the part editors.
    void enableTriggers();

    // ---- Editor accessors (null when there is no current editor)
    TQCurrentEditor* currentEditor() const;
    std::optional<TQPartEditorKind> currentEditorKind() const { return current_; }
    // The current editor when it is one of the text editors.
    TQTextEditor* currentEventResponderEditor() const;
    // The current editor when it is the floating element or an inline element editor.
    TQCurrentEditor* currentGraphicObjectEditor() const;
    TQAttributesEditor* characterEditor() const;
    TQAttributesEditor* paragraphEditor() const;
    // Null while the table editor is current.
    TQAttributesEditor* currentListEditor() const;
    TQAttributesEditor* sectionEditor() const;
    TQAttributesEditor* pageEditor() const;
    TQTextEditor& mainFlowEditor() const { return *mainFlowEditor_; }
    TQTextEditor& hooterEditor() const { return *hooterEditor_; }
    TQTextEditor& noteEditor() const { return *noteEditor_; }
    TQTableCellPartEditor& cellEditor() const { return *tableCellEditor_; }
    TQTablePartEditor& tableEditor() const { return *tableEditor_; }
    TQTextEditor& autotitleEditor() const { return *autotitleEditor_; }
    TQTextEditor& citationEditor() const { return *citationEditor_; }
    TQTextEditor& hyperlinkEditor() const { return *hyperlinkEditor_; }
    TQTextEditor& textBoxEditor() const { return *textBoxEditor_; }
    TQTextEditor& annotationEditor() const { return *annotationEditor_; }
    TQFloatingElementPartEditor& floatingElementEditor() const { return *floatingElementEditor_; }
    TQInlineElementPartEditor& wrappableInlineEditor() const { return *wrappableInlineEditor_; }
    TQInlineElementPartEditor& inlineEditor() const { return *inlineEditor_; }
    // The part editor of a kind.
    TQCurrentEditor& partEditor(TQPartEditorKind kind) const;

    // ---- Stacking of the selected floating element (TQMultipartEditorGraphicCommands.cpp)
    // The option of BringForward, BringToFront, SendBackward and SendToBack; none for any other
    // command.
    static std::optional<TQFloatingElementRearrangement> stackingOptionForCommand(TQCommandId command);
    // Whether a floating element is selected and can move so among the elements of its page.
    bool canRearrangeSelectedFloatingElement(TQFloatingElementRearrangement option) const;
    // Moves it; false, changing nothing, when it cannot.
    bool rearrangeSelectedFloatingElement(TQFloatingElementRearrangement option);

    // The adaptors and models of the part being edited; null when none is held.
    TQHooterAdaptor* hooterAdaptor() const { return hooterAdaptor_.get(); }
    TQAnnotationAdapter* annotationAdapter() const { return annotationAdapter_.get(); }
    TQEditedTableCell* currentTableCell() const { return currentTableCell_.get(); }
    TQEditedTable* tableModelAdapter() const { return tableModelAdapter_.get(); }
    TQCitationEditorAdapter* citationAdapter() const { return citationAdapter_.get(); }
    TQHyperlinkEditorAdapter* hyperlinkAdapter() const { return hyperlinkAdapter_.get(); }
    TQAutotitleInlineEditorAdapter* autotitleAdapter() const { return autotitleAdapter_.get(); }
    TQInlineElementAdaptor* inlineAdaptor() const { return inlineAdaptor_.get(); }
    TQInlineElementAdaptor* wrappableInlineAdaptor() const { return wrappableInlineAdaptor_.get(); }
    TQTextBoxEditorAdapter* textBoxAdapter() const { return textBoxAdapter_.get(); }

    // ---- Queries about the current editor and position
    bool isEditingMainFlow() const { return current_ == TQPartEditorKind::MainFlow; }
    bool isEditingTableCell() const { return current_ == TQPartEditorKind::TableCell; }
    bool isEditingTable() const { return current_ == TQPartEditorKind::Table; }
    bool isEditingImage() const;
    bool isEditingNote() const;
    Ref<const TQNote> currentNote() const;
    bool canInsertInlines() const;
    bool canInsertNote() const;
    bool canInsertTable() const;
    bool canInsertImage() const;
    bool canInsertDate() const { return canInsertInlines(); }
    bool canInsertBookmark() const;
    bool canInsertIndexMark() const { return canInsertBookmark(); }
    bool canInsertStoryPoint() const { return canInsertBookmark(); }
    bool canInsertReference() const { return canInsertBookmark(); }
    bool canInsertExternalCitation() const;
    bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) const;
    bool canMakeSectionFromSelection() const;
    // The break's text: its first character says which break.
    bool canInsertBreak(const QString& breakString) const;

    // The string a location's fine offset counts in: the unsaved copy of the comment being edited,
    // else the document's.
    Ref<const AttributedString> currentAttributedStringAtLocation(const TQDocumentTextRange& location);

    // ---- Switching by document text range
    struct SelectOptions {
        // Given to scrollToShowSelection.
        std::int32_t scroll = kTQScrollNone;
        // Copies kept by an editing state, taken up instead of new ones.
        TQCachedAdaptors cachedAdaptors;
        // Whether the header, footer or comment being left is written back.
        bool canApplyChanges = true;
    };
    // Null selects nothing. False when the range was refused (nothing changed, or the header
    // being left was written back but the new range no longer exists).
    bool selectDocumentTextRange(const TQDocumentTextRange* range, const SelectOptions& options);
    bool selectDocumentTextRange(const TQDocumentTextRange* range, std::int32_t scroll) {
        return selectDocumentTextRange(range, SelectOptions{.scroll = scroll});
    }
    bool selectTextLocationRange(TQTextLocationRange range, Ref<const TQDocumentPart> part, std::int32_t scroll);
    // Afterwards there is no current editor.
    void stopCurrentEditor();
    bool needToSwitchForDocumentTextRange(const TQDocumentTextRange& range) const;
    bool validateDocumentTextRangeForSwitching(const TQDocumentTextRange& range);
    // The editable text of a part (of the current part for null); null for a part without one.
    TQString* currentDocumentPartWrapperWithOverrideDocumentPart(const TQDocumentPart* part) const;

    // ---- The current position
    // A new range each call; null when there is no current editor.
    Ref<const TQDocumentTextRange> currentDocumentTextRange() const;
    Ref<const TQDocumentPart> getCurrentEditorDocumentPart(TQTextLocationRange* range) const;
    // The current position carried to the main text.
    Range currentMainDocumentRange() const;
    Ref<const TQCellSpec> getCurrentCellSpec() const;
    const TQStrikeContainerProvider* getContainerProviderForEditor(const TQCurrentEditor* editor) const;
    const TQStrikeContainerProvider* currentEditorStrikeContainerProvider() const {
        return getContainerProviderForEditor(currentEditor());
    }

    // ---- Part strings and overrides
    // The text of a part: the main text; for a header or footer the copy being edited when it is
    // that part, else the stored text of the part's page kind and range; a note's text. Null for
    // any other part; a note symbol or floating element part also logs.
    Ref<const AttributedString> stringForDocumentPart(const TQDocumentPart& part) const;
    // The header or footer being edited: its copy, page and height (no text: none).
    TQEditableHooter getOverridingHooter() const;
    // The comment being edited: its copy and identifier (no text: none).
    struct EditableAnnotation {
        Ref<const AttributedString> text;
        std::uint64_t annotationID = 0;
    };
    EditableAnnotation getOverridingAnnotation() const;
    // A string model of a part whose edits reach the document: the main text's, a note's, the copy
    // of the header or footer being edited when it is that part. For another header or footer, or
    // a floating text box, none unless unsafeTemp: then a temporary adaptor (writer) that writes
    // every change back at once; keep it while the wrapper is used, for one operation.
    struct PartTextWrapper {
        Ref<TQString> wrapper;
        Ref<Object> writer;
    };
    PartTextWrapper textWrapperForDocumentPart(const TQDocumentPart& part, bool unsafeTemp);
    // Writes the header or footer being edited back (the caret then goes to the start of its page
    // range when returnToMainText), else the comment being edited (it stays open).
    void flushDocumentPartOverride(bool returnToMainText);

    // ---- Length changes around the current position
    // The current position (the covered range while a comment is edited); null without an editor.
    Ref<TQDocumentTextRange> getLengthChangeReferencePointRange() override;
    // Re-binds the current part editor when the range differs from the current one.
    void setLengthChangeReferencePointRange(Ref<TQDocumentTextRange> range) override;
    void elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed, std::int64_t delta) override;
    void setReferenceLocationRange(const TQDocumentTextRange& range, const TQDocumentTextRange& oldRange);
    // Re-binds the editors working inside the current note to the note object that replaced it.
    void adjustToNewNoteObject(const Ref<const TQNote>& note);
    TQLengthChangeProxy getLengthChangeProxy();
    void applyLengthChangeProxy(const TQLengthChangeProxy& proxy);

    // ---- Editing state and undo
    // Registers with the undo manager what brings the present editing state back.
    void takeSnapshot(UndoManager* undoManager);
    Ref<TQEditingState> getEditingState() const;
    void setEditingState(const TQEditingState& state);
    TQCachedAdaptors currentAdaptorForCacheing() const;
    // The state the next enableTriggers applies; null for none.
    const TQEditingState* pendingEditingState() const { return lastState_.get(); }

    // ---- Text, note and comment commands that cross parts (TQMultipartEditorCommands.cpp)
    // Return leaves an inline text (the caret after it), opens a selected citation, hyperlink or
    // autotitle title (beeping for a format without a title) and after a numbered heading rewrites
    // the new paragraph; Tab in a comment goes back to the text it covers; Tab and Shift+Tab in a
    // cell go to the next and the previous cell.
    bool textEditorDoCommandBySelector(TQTextEditor& editor, TQTextCommand command) override;
    // Identifiers made unique (those of the replaced text may stay); no table in a table cell; no
    // notes in notes, headers and footers; no comments in inline texts; no tracked changes in
    // comments; no list continuation outside the main text's own string.
    void filterMutableAttributedStringForInsertionInTextEditor(AttributedString& text, TQTextEditor& editor) override;
    // The note editor opens at the start of the note's text.
    void switchToEditNote(const TQNote& note);
    void switchToEditNoteForTextEditor(const TQNote& note, TQTextEditor&) override { switchToEditNote(note); }
    // The edited note becomes a new note of the stream over the same character (one change of the
    // text), its selection kept.
    void changeStreamForEditedNote(const Ref<TQNoteStream>& stream);
    void changeStreamForEditedNoteForTextEditor(TQNoteStream& stream, TQTextEditor&) override {
        changeStreamForEditedNote(Ref<TQNoteStream>(&stream));
    }

    // The selection's characters, words and paragraphs into the record's selection counters (the
    // other counters left alone), the texts of notes in it not counted; nothing at a caret, in a
    // table selection or a graphic element. Options: the statistics palette's bits.
    void collectStatisticsInSelection(TQGeneralStatistics& statistics, std::uint64_t options);
    // The current text editor's spelling check of its selection.
    void checkSpellingInSelection();
    // Pastes into the current part: copied cells into a cell selection or, from the edited cell,
    // as cells; anything else through the part's text editor. False when nothing was pasted.
    bool pasteFromPasteboard(TQPasteboard& pasteboard, bool select);
    // Whether the current part's paste reads a type the pasteboard holds, by its types alone (the
    // data is not read): the menus validate Paste with it. A selected graphic element reads the
    // program's images and text boxes and pictures.
    bool canPasteFromPasteboard(const TQPasteboard& pasteboard);
    // While whole cells are selected: the table editor's menu actions (copy, cut, clear, the
    // deletes, attributes and plain text) and the keys over the cells (Tab to the cell after the
    // last selected one, a new row after the table's last cell; Shift+Tab to the cell before the
    // first; Return into the first, its contents selected); false for others or at any other
    // time. Their validation, nothing for an action the table editor does not answer.
    bool performTableCommand(TQCommandId command);
    std::optional<bool> validateTableCommand(TQCommandId command) const;
    // Text typed over selected cells replaces the first selected cell's contents, and typing goes
    // on in that cell; false while no cells are selected.
    bool typeStringOverSelectedCells(const QString& string, const TQTextLanguage* language);

    // ---- Inline graphic elements (TQMultipartEditorInlineElements.cpp)
    // The range that opens the graphic element at a position (its own character, or a position
    // inside the element) in an inline element editor: the wrappable or the ordinary one.
    static Ref<const TQDocumentTextRange> inlineElementRange(const TQDocumentTextRange& element, bool wrappable);
    // The same in the editor the element's wrap needs: the wrappable one when its wrap-around type
    // is not 0. Null when no graphic object is there.
    Ref<const TQDocumentTextRange> inlineElementRangeForItsWrap(const TQDocumentTextRange& element) const;
    // Selects that range; false when there is no element or the range was refused.
    bool switchToInlineElementEditorForItsWrap(const TQDocumentTextRange& element, std::int32_t scroll);

    // ---- Services to the owner and the document
    TQUndoManager* undoManager() override;
    TQEditableTextModel* textModel() override;
    void willPerformEdit() override;
    bool editingEnabled() override;
    TQTrackChangesInfoProvider* trackChangesInfoProvider() override;
    TQStyleEnvironment* styleEnvironment() override;
    TQStyleSet* styleSet() override;
    TQAutotitleSetup* autotitleSetup() override;
    // Made on first use, then kept.
    TQKavritDocumentAccessor& documentAccessor();
    Range getTableRangeForOffsetDocumentPart(std::uint64_t offset, const TQDocumentPart& part);

    // ---- TQTextEditorOwner
    TQStyleEnvironment* styleEnvironmentForTextEditor(TQTextEditor&) override { return styleEnvironment(); }
    const TQStrikeContainerProvider* strikeContainerProviderForTextEditor(TQTextEditor& editor) override {
        return getContainerProviderForEditor(&editor);
    }
    TQNoteStreamContainer* noteStreamContainerForTextEditor(TQTextEditor&) override;
    const TQAutotitleSetup* autotitleSetupForTextEditor(TQTextEditor&) override { return autotitleSetup(); }
    TQTrackChangesInfoProvider* trackChangesInfoProviderForTextEditor(TQTextEditor& editor) override;
    TQUndoManager* undoManagerForTextEditor(TQTextEditor&) override { return undoManager(); }
    void adjustStatusForTextEditor(TQTextEditor&) override;
    void willPerformEditForTextEditor(TQTextEditor&) override { willPerformEdit(); }
    bool editingEnabledForTextEditor(TQTextEditor&) override { return editingEnabled(); }
    TQTextLocation baseTextLocationForTextEditor(TQTextEditor& editor) override;
    Ref<const TQDocumentPart> documentPartForTextEditor(TQTextEditor& editor) override;
    std::int32_t selectedPageTypeForTextEditor(TQTextEditor&) override;
    std::optional<Size> paperSizeForTextEditor(TQTextEditor&) override;
    void showFirstPageOfTypeForTextEditor(std::int32_t pageType, TQTextEditor&) override;
    void showLockedStyleSetAlertForTextEditor(TQTextEditor&) override;
    bool editStyleInStyleSetForTextEditor(TQStyle& style, TQStyleSet& styleSet, TQTextEditor&) override;
    // Sent on only from the current editor.
    void selectionChangedForTextEditor(TQTextEditor& editor) override;
    void selectionDidChangeForTextEditor(TQTextEditor& editor) override;
    Size limitingSizeForInlineObjectForTextEditor(TQTextEditor&) override;
    const TQTextVariableProvider* textVariableProviderForTextEditor(TQTextEditor&) override;
    const TQXReferenceResolver* referenceResolverForTextEditor(TQTextEditor&) override;
    bool expandStoryPointsInlineForTextEditor(TQTextEditor&) override;
    // The graphic object at the current position opens in the inline element editor of its wrap.
    void switchToSelectedInlineForTextEditor(TQTextEditor&) override;
    void noteInsertedCitationForTextEditor(const TQExternalCitation& citation, TQTextEditor&) override;
    Ref<const TQExternalCitation> editCitationForTextEditor(const TQExternalCitation& citation, TQTextEditor&) override;
    Ref<const TQHyperlink> editHyperlinkForTextEditor(const TQHyperlink& hyperlink, TQTextEditor&) override;
    Ref<const TQReference> editReferenceForTextEditor(const TQReference& reference, TQTextEditor&) override;
    // The comment over the range of the current part opens in the comment editor.
    void switchToEditAnnotationForTextEditor(std::uint64_t annotationID, Range range, TQTextEditor&) override;
    TQSpellChecker* spellCheckerForTextEditor(TQTextEditor&) override;
    void lookupSelectedWordInDictionaryForTextEditor(TQTextEditor&) override;
    // The jumps to a reference's target, to a target's first reference and to the next reference
    // to the same target are the multipart editor's own; editing the selected bookmark, autotitle
    // or story point goes to the owner's calls for them; every other action to the owner's
    // contextual actions.
    bool respondsToContextualActionForTextEditor(TQCommandId action, TQTextEditor&) override;
    void performContextualActionForTextEditor(TQCommandId action, const Object* representedObject,
                                              TQTextEditor&) override;

    // ---- TQAttributesEditorOwner (of the attribute editors made with the multipart editor)
    void adjustStatusForAttributeEditor(TQAttributesEditor&) override;
    void clearTypingSequanceForAttributesEditor(TQAttributesEditor&) override;
    void scrollToSelectionForAttributesEditor(TQAttributesEditor&) override;
    // The text around the part: the part's text, a table's or an inline's enclosing text.
    TQString* stringModelForAttributesEditorWillEdit(TQAttributesEditor& editor, bool willEdit) override;
    Range selectionRangeForAttributesEditor(TQAttributesEditor& editor) override;
    // No typing attributes: an empty dictionary, emptied at every request.
    Dictionary& nullStyleMutableDictionaryForAttributesEditor(TQAttributesEditor&) override;
    TQStyleSet* styleSetForAttributesEditor(TQAttributesEditor&) override { return styleSet(); }
    const TQAutotitleSetup* autotitleSetupForEditor(TQAttributesEditor&) override { return autotitleSetup(); }
    void blockTriggersForAttributesEditor(TQAttributesEditor&) override { disableTriggers(); }
    void unblockTriggersForAttributesEditor(TQAttributesEditor&) override { enableTriggers(); }
    void leaveUndoManagerOpenForAttributesEditor(TQAttributesEditor&) override;
    void synchNullStyleForAttributesEditor(TQAttributesEditor&) override {}
    const TQStrikeContainerProvider* containerProviderForAttributesEditor(TQAttributesEditor&) override {
        return currentEditorStrikeContainerProvider();
    }
    // A page editor whose change removed the header or footer being edited: it is written back and
    // the caret goes to the start of the main text.
    void checkAndAbortDangelingHooterEditor(TQAttributesEditor& editor) override;
    TQStyleEnvironment* styleEnvironmentForAttributesEditor(TQAttributesEditor&) override { return styleEnvironment(); }
    Ref<const TQChangeAuthor> changeAuthorForEditor(TQAttributesEditor&) override;
    double hooterHeightOverrideValueForEditor(TQAttributesEditor&) override;
    QString hooterHeightKeyForEditor(TQAttributesEditor&) override;
    void setHooterHeightOverrideValueAutoHeightForEditor(double height, bool autoHeight, TQAttributesEditor&) override;
    void showFirstPageOfTypeForAttributesEditor(std::int32_t pageType, TQAttributesEditor&) override;
    // While a header or footer is the current part, its page kind.
    std::int32_t selectedPageTypeForAttributesEditor(TQAttributesEditor&) override;
    std::optional<Size> paperSizeForAttributesEditor(TQAttributesEditor&) override;
    bool editingEnabledForAttributesEditor(TQAttributesEditor&) override { return editingEnabled(); }
    void showLockedStyleSetAlertForAttributesEditor(TQAttributesEditor&) override;
    bool editStyleInStyleSetForAttributesEditor(TQStyle& style, TQStyleSet& styleSet, TQAttributesEditor&) override;

    // ---- TQTableEditorOwner (the table commands in TQMultipartEditorTables.cpp: each one edit of
    // the current part's table through a table string adapter)
    TQNoteStreamContainer* getNoteStreamContainer() override;
    TQTextVariableProvider* getTextVariableProvider() override;
    // The caret stays in the cell, at offset 0 of the first cell of the split.
    void splitCellHorizontallySender(const TQCellSpec& cell, bool horizontally, TQCurrentEditor&) override;
    void setDirectionForCellSender(bool rightToLeft, const TQCellSpec& cell, TQCurrentEditor&) override;
    void addRowToTableWithCellSender(const TQCellSpec& cell, TQCurrentEditor&) override;
    void addColumnToTableWithCellSender(const TQCellSpec& cell, TQCurrentEditor&) override;
    void setCellBorderTypeSelectedBordersCellSpec(std::int32_t type, std::uint32_t borders,
                                                  const TQCellSpec& cell) override;
    void setCellBorderWidthSelectedBordersCellSpec(double width, std::uint32_t borders,
                                                   const TQCellSpec& cell) override;
    void setCellBorderColorSelectedBordersCellSpec(const TQColorValue* color, std::uint32_t borders,
                                                   const TQCellSpec& cell) override;
    // Removes the table being edited in one removal (tracked under an author); the caret goes after it.
    void deleteAllMyCells(TQCurrentEditor&) override;
    void adjustForTableEditorStatus(TQCurrentEditor&) override;
    // The table editor becomes current with the cell's row, column or whole table.
    void selectRowForCell(const TQCellSpec& cell) override;
    void selectColumnForCell(const TQCellSpec& cell) override;
    void selectAllForCell(const TQCellSpec& cell) override;
    // Pasted as cells from the cell towards the table's last row and column; the cell is current
    // again afterwards.
    bool pasteFromPasteboardForCell(TQPasteboard& pasteboard, const TQCellSpec& cell) override;
    // To the next cell (a new row after the last one) or the previous one (the last after the
    // first), its contents selected.
    void switchToNextCell(const TQCellSpec& cell);
    void switchToPreviousCell(const TQCellSpec& cell);
    // The document view's direct manipulation, on any part (a header or footer not being edited
    // is written at once).
    void setTableColumnsLeadingSpaceTableRangeDocumentPart(const std::vector<double>& widths, double leadingSpace,
                                                           Range tableRange, const TQDocumentPart& part);
    void setTableRowHeightIndexTableRangeDocumentPart(double height, std::uint64_t index, Range tableRange,
                                                      const TQDocumentPart& part);
    const TQXRefMap* getReferenceResolver() override;
    void showLockedStyleSetAlertForTableEditor(TQCurrentEditor&) override;
    bool editStyleStyleSetForTableEditor(TQStyle& style, TQStyleSet& styleSet, TQCurrentEditor&) override;
    TQSpellCheckerService* spellCheckerForTableEditor(TQCurrentEditor&) override;
    bool expandStoryPointsInlineForTableEditor(TQCurrentEditor&) override;
    // The containers of the part of the table being edited.
    const TQStrikeContainerProvider* partContainerProviderForTableEditor(const TQCurrentEditor&) override;

    // ---- TQFloatingElementEditorOwner and TQInlineElementEditorOwner
    Ref<TQRenderedPage> pageRenderingForFloatingElementIDPageRangeStart(const QString& elementID,
                                                                        std::uint64_t pageRangeStart) override;
    Ref<TQRenderedPage> pageRenderingForPageIndex(std::uint64_t pageIndex) override;
    void adjustToEditorStatus(TQCurrentEditor&) override;
    // The current floating element deleted from the text model; nothing is selected after it.
    void deleteFloatingElementForEditor(TQCurrentEditor&) override;
    void editFloatingElementForEditor(TQCurrentEditor&) override { editGraphicElementAtCurrentRange(); }
    void insertImageForEditor(TQCurrentEditor&) override;
    void navigateToReferenceToTargetForFloatingElementEditor(const QString& targetID, TQCurrentEditor&) override {
        navigation_->navigateToReferenceToTarget(targetID);
    }
    std::uint64_t pageCountForFloatingElementEditor(TQCurrentEditor&) override;
    // The current inline element's character removed from the text that holds it (tracked when
    // changes are), the caret after what remains (TQMultipartEditorCommands.cpp).
    void deleteInlineElementForEditor(TQCurrentEditor&) override;
    void editInlineElementForEditor(TQCurrentEditor&) override { editGraphicElementAtCurrentRange(); }
    bool inlineMayFloatForEditor(TQCurrentEditor&) override { return true; }
    // The current element re-opened in the wrappable or the ordinary inline element editor
    // (TQMultipartEditorInlineElements.cpp).
    void switchToWrappableInlineForEditor(TQCurrentEditor&) override;
    void switchToNormalInlineForEditor(TQCurrentEditor&) override;
    void navigateToReferenceToTargetForInlineElementEditor(const QString& targetID, TQCurrentEditor&) override {
        navigation_->navigateToReferenceToTarget(targetID);
    }
    Ref<TQRenderedPage> renderedPageForIndexForInlineElementEditor(std::uint64_t pageIndex, TQCurrentEditor&) override {
        return pageRenderingForPageIndex(pageIndex);
    }
    Size limitingSizeForInlineObjectForInlineElementEditor(TQCurrentEditor&) override;

    // ---- TQBackgroundDrawer: sent on to the current editor
    void drawBackgroundForObject(const Object& object, TQGraphicsContext* context,
                                 std::uint32_t renderOptions) override;
    void drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                 std::uint32_t renderOptions) override;
    void addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object,
                                      Point viewTranslation) override;

    // ---- TQTrackChangesInfoProvider: the owner's, but no author for an edit inside an
    // autotitle title, citation or hyperlink that the same author inserted
    Ref<const TQChangeAuthor> changeAuthor() const override;
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override;

    // ---- TQHooterAdaptorOwner, TQAnnotationAdapterDelegate
    // An empty modification of the text model, so that the edited header or footer is laid out.
    void hooterAdapterDidChange(TQHooterAdaptor&) override;
    // Styles changed how text is drawn: the edited header or footer's copy forgets its redundant
    // overrides and rendering caches, and the text model is told as for a change of the copy.
    void stylesChangedRendering();
    void annotationAdapterDidChange(TQAnnotationAdapter&) override;

    // ---- TQKavritDocumentAccessorDelegate
    Ref<const AttributedString> attributedStringForDocumentPart(const TQDocumentPart& part) override;
    Ref<TQString> textWrapperForDocumentPart(const TQDocumentPart& part) override;
    Ref<const TQChangeAuthor> changeAuthorForDocumentAccessor() override { return changeAuthor(); }

private:
    struct PartEditor {
        TQCurrentEditor* editor = nullptr;
        TQBackgroundDrawer* drawer = nullptr;
    };
    // The owner's answers, null-safe.
    TQTrackChangesInfoProvider* ownerTrackChangesInfoProvider() const;
    TQRenderedPageContainer* renderedPageContainer() const;
    // Null for no part.
    const TQStrikeContainerProvider* containerProviderForPart(const TQDocumentPart* part) const;
    TQAttributesEditor* currentAttributesEditor(const QString& key) const;
    void setAttributeEditorOf(TQPartEditorKind kind, Ref<TQAttributesEditor> editor, const QString& key);
    // Section and page editors by part: working ones owned by the multipart editor in the main
    // column, blockers elsewhere.
    void setSectionAndPageEditorsByPart(TQPartEditorKind kind, const TQDocumentPart* part);
    void installAttributeEditors();
    void setTableSectionAndPageEditors(TQPartEditorKind kind, const TQDocumentPart* part, bool blockOtherParts);
    // Gives the part editor of the range its model, adaptor and container provider; changed is
    // set when the text must flow again.
    void setUpPartEditor(TQPartEditorKind kind, const TQDocumentTextRange& range, const TQCachedAdaptors& cached,
                         bool& changed);
    void setUpAnnotation(const TQDocumentTextRange& range, const Ref<TQString>& wrapper,
                         const Ref<TQAnnotationAdapter>& cached);
    void setUpAutotitle(const TQDocumentTextRange& range);
    void setUpInlineElement(TQPartEditorKind kind, const TQDocumentTextRange& range, const Ref<TQString>& wrapper);
    void setUpTable(const TQDocumentTextRange& range, const Ref<TQString>& wrapper);
    // Table commands (TQMultipartEditorTables.cpp).
    struct TableEdit;
    std::optional<TableEdit> beginTableEdit(const TQCellSpec& cell);
    void runTableEdit(const TQCellSpec& cell, const std::function<void(TQEditableTable&, const TQCellSpec&)>& command);
    bool selectTableOfCell(const TQCellSpec& cell);
    // The cell editor on the first selected cell, its contents selected; false without cells.
    bool editFirstSelectedCell();
    void selectCellsOfCell(const TQCellSpec& cell, void (TQTableUIClient::*select)());
    void moveToCell(const TableEdit& edit, const TQCellSpec& relative);
    void setUpTextBox(const TQDocumentTextRange& range);
    void setUpTableCell(const TQDocumentTextRange& range, const Ref<TQString>& wrapper);
    std::optional<TQPartEditorKind> partEditorKindForRange(const TQDocumentTextRange& range) const;
    std::optional<TQPartEditorKind> kindOf(const TQCurrentEditor* editor) const;
    Ref<const TQDocumentPart> currentDocumentPart() const;
    // The header, footer or floating element whose page range a page editor works on; null for
    // other editors and parts.
    Ref<const TQDocumentPart> pageRangePartForAttributesEditor(TQAttributesEditor& editor) const;
    TQTextLocationRange currentTextLocationRange() const;
    void ensureState(Ref<TQEditingState> state, UndoManager* undoManager, bool doIt);
    bool insertNewlineAcrossParts(TQTextEditor& editor, const TQDocumentTextRange& current);
    // The break and the rewrite of the paragraph it starts after a numbered heading; false when
    // the break is an ordinary one.
    bool insertBreakAfterHeading(Range selected);
    void editGraphicElementAtCurrentRange();

    TQMultipartEditorOwner* owner_;
    Ref<TQKavritDocumentAccessor> documentAccessor_;
    std::optional<TQPartEditorKind> current_;
    std::int64_t triggerLevel_ = 0;
    Ref<Dictionary> noNullStyle_ = Dictionary::make();

    Ref<TQHooterAdaptor> hooterAdaptor_;
    Ref<TQAnnotationAdapter> annotationAdapter_;
    std::unique_ptr<TQMultipartNavigation> navigation_;
    std::unique_ptr<TQMultipartMovement> movement_;
    Ref<TQTextEditor> mainFlowEditor_;
    Ref<TQTextEditor> hooterEditor_;
    Ref<TQHooterContainerProvider> hooterContainerProvider_;
    Ref<TQTextEditor> noteEditor_;
    Ref<TQNoteContainerProvider> noteContainerProvider_;
    std::unique_ptr<TQTableCellPartEditor> tableCellEditor_;
    Ref<TQEditedTableCell> currentTableCell_;
    Ref<TQTableCellContainerProvider> tableCellContainerProvider_;
    std::unique_ptr<TQTablePartEditor> tableEditor_;
    Ref<TQEditedTable> tableModelAdapter_;
    Ref<TQTextEditor> autotitleEditor_;
    Ref<TQAutotitleInlineEditorAdapter> autotitleAdapter_;
    Ref<TQTextEditor> citationEditor_;
    Ref<TQCitationEditorAdapter> citationAdapter_;
    Ref<TQTextEditor> hyperlinkEditor_;
    Ref<TQHyperlinkEditorAdapter> hyperlinkAdapter_;
    Ref<TQTextEditor> textBoxEditor_;
    Ref<TQTextBoxEditorAdapter> textBoxAdapter_;
    Ref<TQTextBoxContainerProvider> textBoxContainerProvider_;
    std::unique_ptr<TQFloatingElementPartEditor> floatingElementEditor_;
    std::unique_ptr<TQInlineElementPartEditor> wrappableInlineEditor_;
    Ref<TQInlineElementContainerProvider> wrappableInlineContainerProvider_;
    Ref<TQInlineElementAdaptor> wrappableInlineAdaptor_;
    std::unique_ptr<TQInlineElementPartEditor> inlineEditor_;
    Ref<TQInlineElementContainerProvider> inlineContainerProvider_;
    Ref<TQInlineElementAdaptor> inlineAdaptor_;
    Ref<TQTextEditor> annotationEditor_;
    Ref<TQAnnotationContainerProvider> annotationContainerProvider_;
    Ref<TQEditingState> lastState_;
    std::array<PartEditor, kTQPartEditorKindCount> parts_{};
    // What registered undo actions hold: expires with the editor.
    std::shared_ptr<TQMultipartEditor*> life_ = std::make_shared<TQMultipartEditor*>(this);
};

}  // namespace kavrit
