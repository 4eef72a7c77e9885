#pragma once
// The editing coordinator behind one rich-text field: six part editors over the field's one text
// (the main flow editor, the table cell editor, the table editor, the wrappable and plain inline
// element editors and the text box editor), exactly one of them current. It chooses the editor
// from a text location, tears the old one down and sets the new one up on every switch, answers
// the field's questions about the current position, brings the editing position back on undo and
// redo, and owns the table, inline and attribute editors' answers (TQTextAreaEditorOwners.cpp).
//
// Invariant: the models of an editor (the cell string model and its container provider, the table
// adapter, an inline editor's adaptor and provider, the text box adapter) exist exactly while that
// editor is current; every switch passes through stopCurrentEditor, which drops them. Every
// location it makes or reads lies in the main column part. Widget-free; main thread only.

#include "editing/graphics/TQGraphicElementEditorProtocols.h"
#include "editing/graphics/TQInlineElementEditor.h"
#include "editing/multipart/TQEditingState.h"
#include "editing/multipart/TQMultipartPartModels.h"
#include "editing/tables/TQTableCellEditor.h"
#include "editing/tables/TQTableCellStringModel.h"
#include "editing/tables/TQTableEditorImp.h"

#include "editing/TQAttributesEditor.h"
#include "editing/TQInlineElementAdapters.h"
#include "editing/TQTableCellContainerProvider.h"
#include "editing/TQTextEditor.h"

#include "document/TQTextBoxEditorAdapter.h"
#include "editing/TQTextBoxContainerProvider.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQString.h"

#include "base/TQUndoManager.h"

#include <memory>
#include <optional>

namespace kavrit {

class TQDocumentEditor;
class TQSpellCheckerService;
class TQTextAreaEditor;

// What the text area editor asks of its field, in the order the field answers.
class TQTextAreaEditorOwner {
public:
    virtual ~TQTextAreaEditorOwner() = default;
    // After every switch.
    virtual void editorChangedForTextAreaEditor(TQTextAreaEditor& editor) = 0;
    virtual TQStyleEnvironment* styleEnvironmentForTextAreaEditor(TQTextAreaEditor& editor) = 0;
    // The laid-out text's containers; master of the cell, table and inline providers.
    virtual const TQStrikeContainerProvider* mainFlowContainerProviderForTextAreaEditor(TQTextAreaEditor& editor) = 0;
    virtual const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange& range,
                                                                                   TQTextAreaEditor& editor) = 0;
    virtual TQUndoManager* undoManagerForTextAreaEditor(TQTextAreaEditor& editor) = 0;
    virtual TQTrackChangesInfoProvider* trackChangesInfoProviderForTextAreaEditor(TQTextAreaEditor& editor) = 0;
    // Given to the main flow, table cell and text box editors.
    virtual TQTextEditorOwner* textEditorOwnerForTextAreaEditor(TQTextAreaEditor& editor) = 0;
    virtual void willPerformEditForTextAreaEditor(TQTextAreaEditor& editor) = 0;
    virtual void adjustStatusForTextAreaEditor(TQTextAreaEditor& editor) = 0;
    virtual TQAutotitleSetup* autotitleSetupForTextAreaEditor(TQTextAreaEditor& editor) = 0;
    virtual TQTextVariableProvider* textVariableProviderForTextAreaEditor(TQTextAreaEditor&) { return nullptr; }
    virtual TQXRefMap* referenceResolverForTextAreaEditor(TQTextAreaEditor&) { return nullptr; }
    virtual TQSpellCheckerService* spellCheckerForTextAreaEditor(TQTextAreaEditor&) { return nullptr; }
    virtual void insertImageForTextAreaEditor(TQTextAreaEditor&) {}
    virtual void editGraphicElementAtLocationForTextAreaEditor(const TQDocumentTextRange&, TQTextAreaEditor&) {}
    virtual TQDocumentEditor* documentEditorForTextAreaEditor(TQTextAreaEditor&) { return nullptr; }
    virtual Size limitingSizeForInlineObjectForTextAreaEditor(TQTextAreaEditor&) { return {}; }
    // The style editors' session and the locked style set's alert, run by the owner until the style
    // interface is bound; false: the style was not edited.
    virtual bool editStyleInStyleSetForTextAreaEditor(TQStyle&, TQStyleSet&, TQTextAreaEditor&) { return false; }
    virtual void showLockedStyleSetAlertForTextAreaEditor(TQTextAreaEditor&) {}
};

class TQTextAreaEditor final : public TQTableEditorOwner,
                               public TQInlineElementEditorOwner,
                               public TQAttributesEditorOwner,
                               public TQBackgroundDrawer {
public:
    enum class Kind { MainFlow, TableCell, Table, WrappableInline, Inline, TextBox };

    // Neither the string nor the owner is retained. The main flow editor is current, not started.
    TQTextAreaEditor(TQString& mainFlowString, TQTextAreaEditorOwner& owner);
    ~TQTextAreaEditor() override;
    TQTextAreaEditor(const TQTextAreaEditor&) = delete;
    TQTextAreaEditor& operator=(const TQTextAreaEditor&) = delete;

    // ---- Editors
    // Null only inside a switch.
    TQCurrentEditor* currentEditor() const;
    std::optional<Kind> currentKind() const { return current_; }
    TQTextEditor& mainFlowEditor() const { return *mainFlowEditor_; }
    TQTableCellEditor& cellEditor() const { return *tableCellEditor_; }
    TQTableEditorImp& tableEditor() const { return *tableEditor_; }
    TQInlineElementEditor& wrappableInlineEditor() const { return *wrappableInlineEditor_; }
    TQInlineElementEditor& inlineEditor() const { return *inlineEditor_; }
    TQTextEditor& textBoxEditor() const { return *textBoxEditor_; }
    bool isEditingMainFlow() const { return current_ == Kind::MainFlow; }
    // The main flow, cell or text box editor's text editor; null otherwise.
    TQTextEditor* currentEventResponderEditor() const;
    TQInlineElementEditor* currentGraphicObjectEditor() const;
    TQAttributesEditor* characterEditor() const;
    TQAttributesEditor* paragraphEditor() const;
    // Null for the table and text box editors.
    TQAttributesEditor* listEditor() const;
    const TQStrikeContainerProvider* getContainerProviderForEditor(const TQCurrentEditor* editor);
    void adaptToNewString() { mainFlowEditor_->adaptToNewString(); }
    bool canInsertAutotitle() const;
    bool canInsertImage() const { return canInsertAutotitle(); }
    bool canInsertTable() const { return current_ != Kind::TableCell && canInsertAutotitle(); }
    bool canInsertHyperlink() const { return canInsertImage(); }
    bool canInsertDate() const { return canInsertImage(); }
    // The models of the current editor (null when another one is current).
    TQTableCellStringModel* currentTableCell() const { return currentTableCell_.get(); }
    TQTableStringAdapter* tableModelAdapter() const { return tableEditor_->adapter(); }

    // ---- Switching (each ends, when it switched, with startWorking, focus and the owner told)
    void switchToMainFlow();
    void switchToTableCellLocation(std::uint64_t tableOffset, std::uint64_t cellIndex);
    void switchToTableCell(const TQCellSpec& cell);
    void switchToTableWithACellAtOffset(std::uint64_t offset);
    void switchToWrappableInlineAtTextLocation(TQTextLocation location);
    void switchToInlineAtTextLocation(TQTextLocation location);
    void switchToTextBoxAtTextLocation(TQTextLocation location);
    void switchToTextLocation(TQTextLocation location);
    void stopCurrentEditor();
    // Only while a cell is edited.
    void switchToNextTableCell();
    void switchToPreviousTableCell();
    // Only while cells are selected (false otherwise): Tab to the cell after the last of them (a
    // new row after the table's last cell), Shift+Tab to the one before the first, Return into
    // the first, its text selected; typed text replaces the first one's text and typing goes on
    // there.
    bool performKeyOverSelectedCells(TQCommandId command);
    bool typeStringOverSelectedCells(const QString& string, const TQTextLanguage* language);

    // ---- Positions and selection
    TQTextLocationRange currentTextLocationRange() const;
    Ref<const TQDocumentTextRange> currentDocumentTextRange() const;
    void selectTextLocationRange(TQTextLocationRange range);
    // Always true; null selects the zero range.
    bool selectDocumentTextRange(const TQDocumentTextRange* range);
    Ref<const TQCellSpec> getCurrentCellSpec() const;
    Ref<const TQDocumentTextRange> rangeOfTableAtLocation(const TQDocumentTextRange& location) const;
    Ref<const AttributedString> attributedStringAtLocation(const TQDocumentTextRange& location) const;
    // The edge in the neighbouring cell in the direction (1 right, 2 left, 3 up, 4 down), or beside
    // the table when there is none.
    TQTextLocationEdge textLocationEdgeForSteppingOutOfTableCellWithLocation(const TQDocumentTextRange& location,
                                                                             int direction) const;
    // One movement of the location (granularities 0 to 4 of the arrow movements helper, 5 to the
    // neighbouring cell); with maintainLocationFit a cell is never left and a table never entered.
    // Null when there is no such position.
    Ref<const TQDocumentTextRange> moveLocation(const TQDocumentTextRange& location, std::int32_t direction,
                                                std::int32_t granularity, bool maintainLocationFit);
    // Where a movement in the direction starts; null for a position that is neither text nor cells.
    Ref<const TQDocumentTextRange> selectionEndLocationForMovementInDirection(std::int32_t direction,
                                                                              bool extending) const;
    // Where a character move without extend leaves selected cells, as a text selection collapses
    // onto its edge: backward (left, up; right in a right-to-left table) the first cell's start,
    // forward where a caret in the last cell steps out of it (the next cell's start, else the text
    // beside the table). Null without selected cells, whatever the trigger level.
    Ref<const TQDocumentTextRange> collapsedCellSelectionLocation(std::int32_t direction) const;
    // Extending from one cell into another of the same table selects the cells between them.
    void setSelectionEndLocation(const TQDocumentTextRange& location, bool extend);
    // Only for one of the selection's edges (else logged).
    void markLocationAsSelectionEnd(const TQDocumentTextRange& location);

    // ---- Triggers and editing state
    void disableTriggers();
    // Applies a state undo or redo delivered, then enables the editors.
    void enableTriggers();
    Ref<TQEditingState> getEditingState() const;
    void setEditingState(const TQEditingState& state);
    // The field's undo manager asks at every change announced.
    void takeSnapshot(UndoManager* undoManager) { ensureState(nullptr, undoManager, false); }

    // ---- Table commands that name a cell (absolute specs)
    void switchToNextCell(const TQCellSpec& cell);
    void switchToPreviousCell(const TQCellSpec& cell);

    // ---- TQTableEditorOwner
    TQAutotitleSetup* autotitleSetup() override;
    TQNoteStreamContainer* getNoteStreamContainer() override { return nullptr; }
    TQTextVariableProvider* getTextVariableProvider() override;
    void splitCellHorizontallySender(const TQCellSpec& cell, bool horizontally, TQCurrentEditor& sender) override;
    void setDirectionForCellSender(bool rightToLeft, const TQCellSpec& cell, TQCurrentEditor& sender) override;
    void addRowToTableWithCellSender(const TQCellSpec& cell, TQCurrentEditor& sender) override;
    void addColumnToTableWithCellSender(const TQCellSpec& cell, TQCurrentEditor& sender) override;
    void setCellBorderTypeSelectedBordersCellSpec(std::int32_t type, std::uint32_t borders,
                                                  const TQCellSpec& cell) override;
    void setCellBorderWidthSelectedBordersCellSpec(double width, std::uint32_t borders,
                                                   const TQCellSpec& cell) override;
    void setCellBorderColorSelectedBordersCellSpec(const TQColorValue* color, std::uint32_t borders,
                                                   const TQCellSpec& cell) override;
    void deleteAllMyCells(TQCurrentEditor& sender) override;
    void adjustForTableEditorStatus(TQCurrentEditor&) override;
    void selectRowForCell(const TQCellSpec& cell) override;
    void selectColumnForCell(const TQCellSpec& cell) override;
    void selectAllForCell(const TQCellSpec& cell) override;
    bool pasteFromPasteboardForCell(TQPasteboard& pasteboard, const TQCellSpec& cell) override;
    TQStyleSet* styleSet() override;
    TQStyleEnvironment* styleEnvironment() override;
    TQXRefMap* getReferenceResolver() override;
    TQTrackChangesInfoProvider* trackChangesInfoProvider() override;
    void willPerformEdit() override;
    bool editingEnabled() override { return true; }
    void showLockedStyleSetAlertForTableEditor(TQCurrentEditor&) override;
    bool editStyleStyleSetForTableEditor(TQStyle& style, TQStyleSet& styleSet, TQCurrentEditor&) override;
    TQSpellCheckerService* spellCheckerForTableEditor(TQCurrentEditor&) override;
    bool expandStoryPointsInlineForTableEditor(TQCurrentEditor&) override { return false; }
    const TQStrikeContainerProvider* partContainerProviderForTableEditor(const TQCurrentEditor&) override;
    std::int64_t spellDocumentTag() const { return 0; }

    // ---- TQInlineElementEditorOwner
    void deleteInlineElementForEditor(TQCurrentEditor& editor) override;
    // The range deleteInlineElementForEditor answers: length 1 exactly when the removal answered
    // an empty range.
    Range lastInlineDeletionRange() const { return lastInlineDeletion_; }
    void adjustToEditorStatus(TQCurrentEditor&) override;
    TQUndoManager* undoManager() override;
    void editInlineElementForEditor(TQCurrentEditor&) override;
    void insertImageForEditor(TQCurrentEditor&) override;
    bool inlineMayFloatForEditor(TQCurrentEditor&) override { return false; }
    void switchToWrappableInlineForEditor(TQCurrentEditor&) override;
    void switchToNormalInlineForEditor(TQCurrentEditor&) override;
    void navigateToReferenceToTargetForInlineElementEditor(const QString&, TQCurrentEditor&) override {}
    Ref<TQRenderedPage> renderedPageForIndexForInlineElementEditor(std::uint64_t, TQCurrentEditor&) override {
        return nullptr;
    }
    Size limitingSizeForInlineObjectForInlineElementEditor(TQCurrentEditor&) override;

    // ---- TQAttributesEditorOwner (the paragraph and list editors of the inline editors)
    void adjustStatusForAttributeEditor(TQAttributesEditor&) override;
    void clearTypingSequanceForAttributesEditor(TQAttributesEditor&) override {}
    void scrollToSelectionForAttributesEditor(TQAttributesEditor&) override {}
    TQString* stringModelForAttributesEditorWillEdit(TQAttributesEditor&, bool willEdit) override;
    Range selectionRangeForAttributesEditor(TQAttributesEditor&) override;
    Dictionary& nullStyleMutableDictionaryForAttributesEditor(TQAttributesEditor&) override { return *nullStyle_; }
    TQStyleSet* styleSetForAttributesEditor(TQAttributesEditor&) override { return styleSet(); }
    const TQAutotitleSetup* autotitleSetupForEditor(TQAttributesEditor&) override { return autotitleSetup(); }
    void blockTriggersForAttributesEditor(TQAttributesEditor&) override { disableTriggers(); }
    void unblockTriggersForAttributesEditor(TQAttributesEditor&) override { enableTriggers(); }
    void leaveUndoManagerOpenForAttributesEditor(TQAttributesEditor&) override;
    void synchNullStyleForAttributesEditor(TQAttributesEditor&) override {}
    const TQStrikeContainerProvider* containerProviderForAttributesEditor(TQAttributesEditor&) override {
        return nullptr;
    }
    void checkAndAbortDangelingHooterEditor(TQAttributesEditor&) override {}
    TQStyleEnvironment* styleEnvironmentForAttributesEditor(TQAttributesEditor&) override { return styleEnvironment(); }
    Ref<const TQChangeAuthor> changeAuthorForEditor(TQAttributesEditor&) override { return nullptr; }
    double hooterHeightOverrideValueForEditor(TQAttributesEditor&) override { return 0.0; }
    QString hooterHeightKeyForEditor(TQAttributesEditor&) override { return {}; }
    void setHooterHeightOverrideValueAutoHeightForEditor(double, bool, TQAttributesEditor&) override {}
    void showFirstPageOfTypeForAttributesEditor(std::int32_t, TQAttributesEditor&) override {}
    // The odd page kind.
    std::int32_t selectedPageTypeForAttributesEditor(TQAttributesEditor&) override { return 1; }
    bool editingEnabledForAttributesEditor(TQAttributesEditor&) override { return true; }
    void showLockedStyleSetAlertForAttributesEditor(TQAttributesEditor&) override;
    bool editStyleInStyleSetForAttributesEditor(TQStyle& style, TQStyleSet& styleSet, TQAttributesEditor&) override;

    // ---- TQBackgroundDrawer: the current editor's
    void drawBackgroundForObject(const Object& object, TQGraphicsContext* context, std::uint32_t options) override;
    void drawForegroundForObject(const Object& object, TQGraphicsContext* context, std::uint32_t options) override;
    void addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object, Point translation) override;

private:
    struct TableEdit;
    TQBackgroundDrawer* currentDrawer() const;
    // The current part editor in one of the roles every part editor has.
    template <class Role>
    Role* currentPartEditorAs() const;
    // The switch's common end: the new editor current, started, focused, the owner told.
    void becomeCurrent(Kind kind);
    void switchToInline(bool wrappable, TQTextLocation location);
    void ensureState(Ref<TQEditingState> state, UndoManager* undoManager, bool doIt);
    // The short-lived adapter over the cell's table; null without a table there.
    std::unique_ptr<TableEdit> beginTableEdit(const TQCellSpec& cell);
    void runTableEdit(const TQCellSpec& cell, const std::function<void(TQEditableTable&, const TQCellSpec&)>& change);
    void selectCellsOfCell(const TQCellSpec& cell, void (TQTableUIClient::*select)());
    // The cell position of an absolute spec in the field's text; empty without one.
    std::optional<TQTextLocation> tableCellLocationForCellSpec(const TQCellSpec& cell) const;
    // The index of the location's cell among all cells of the table run starting at tableStart.
    static std::uint64_t cellIndexInTable(const AttributedString& s, std::uint64_t tableStart, TQTextLocation location);

    TQString& mainFlowString_;
    TQTextAreaEditorOwner& owner_;
    std::optional<Kind> current_;
    Ref<TQTextEditor> mainFlowEditor_;
    std::unique_ptr<TQTableCellEditor> tableCellEditor_;
    Ref<TQTableCellStringModel> currentTableCell_;
    Ref<TQTableCellContainerProvider> tableCellContainerProvider_;
    std::unique_ptr<TQTableEditorImp> tableEditor_;
    Ref<TQEditedTable> tableModel_;
    std::unique_ptr<TQInlineElementEditor> wrappableInlineEditor_;
    Ref<TQInlineElementContainerProvider> wrappableInlineContainerProvider_;
    Ref<TQInlineElementAdaptor> wrappableInlineAdaptor_;
    std::unique_ptr<TQInlineElementEditor> inlineEditor_;
    Ref<TQInlineElementContainerProvider> inlineContainerProvider_;
    Ref<TQInlineElementAdaptor> inlineAdaptor_;
    Ref<TQTextEditor> textBoxEditor_;
    Ref<TQTextBoxEditorAdapter> textBoxAdapter_;
    Ref<TQTextBoxContainerProvider> textBoxContainerProvider_;
    Ref<TQEditingState> lastState_;
    Ref<Dictionary> nullStyle_;
    Range lastInlineDeletion_{kNotFound, 0};
    // Undo actions outliving the editor find it gone.
    std::shared_ptr<TQTextAreaEditor*> life_ = std::make_shared<TQTextAreaEditor*>(this);
};

}  // namespace kavrit
