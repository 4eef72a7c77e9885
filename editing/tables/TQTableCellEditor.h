#pragma once
// The part editor of the text of one table cell: a text editor over the cell's string model
// (TQTableCellStringModel) with the table palette's commands added. Its answers to the palette
// are about its one cell; the commands that change the table's structure or the borders go to
// the owner (TQTableEditorOwner) with the cell's spec, those that change the cell's own
// properties go through a cell modification of the string model, and those that need a cell
// range (merge, delete, equalize) do nothing. Selecting a row, column or the whole table asks the
// owner to switch to the table editor.
//
// Main thread only.

#include "editing/tables/TQTableEditorProtocols.h"
#include "editing/tables/TQTableUIClient.h"

#include "editing/TQTextEditor.h"

namespace kavrit {

class TQPasteboard;

class TQTableCellEditor final : public TQTableCellPartEditor, public TQTableUIClient {
public:
    // The text editor's owner is not retained.
    explicit TQTableCellEditor(TQTextEditorOwner* textOwner);
    ~TQTableCellEditor() override;
    TQTableCellEditor(const TQTableCellEditor&) = delete;
    TQTableCellEditor& operator=(const TQTableCellEditor&) = delete;

    TQTextEditor& textEditor() const { return *text_; }
    TQTableCellModel* cellStringModel() const { return cell_; }

    // ---- TQTableCellPartEditor
    void setStringModelProvider(TQStringModelProvider* provider, const TQTextEditorStringOptions& options) override {
        text_->setStringModelProvider(provider, options);
    }
    void setTableOwnerCellStringModel(TQTableEditorOwner* owner, TQTableCellModel* cell, bool allowAutotitles) override;
    void adaptToNewString() override { text_->adaptToNewString(); }
    void setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key) override {
        text_->setAttributeEditor(std::move(editor), key);
    }
    TQAttributesEditor* attributesEditorForKey(const QString& key) const override {
        return text_->attributesEditorForKey(key);
    }
    bool canCut() const override { return text_->hasSelection(); }
    TQTextEditor* cellTextEditor() override { return text_.get(); }
    TQTableUIClient* tableUIClient() override { return this; }
    // Tables flattened to text, autotitles too unless the owner allows them.
    void filterPastedText(AttributedString& text) override;
    // Copied cells go to the owner as cells from this cell on; anything else to the text editor.
    bool pasteFromPasteboard(TQPasteboard& pasteboard, bool select) override;
    bool canPasteFromPasteboard(const TQPasteboard& pasteboard) override;

    // ---- TQFocusEditor and TQCurrentEditor: the text editor's, with the table palette
    void disableEditorTriggers() override { text_->disableEditorTriggers(); }
    void enableEditorTriggers() override;
    void renderingWillBegin() override { text_->renderingWillBegin(); }
    void renderingFinished() override { text_->renderingFinished(); }
    bool isFocused() const override { return text_->isFocused(); }
    void setIsFocused(bool focused) override;
    void startWorking() override { text_->startWorking(); }
    void stopWorking() override;
    void triggerStatusAdjust() override;
    void pickNullStyleFromCaret() override { text_->pickNullStyleFromCaret(); }
    void scrollToShowSelection(std::int32_t behaviour) override { text_->scrollToShowSelection(behaviour); }
    Ref<Dictionary> snapshotDictionary() const override { return text_->snapshotDictionary(); }
    void setSnapshotDictionary(const Dictionary* snapshot) override { text_->setSnapshotDictionary(snapshot); }
    Range selectedRange() const override { return text_->selectedRange(); }
    void setSelectedRange(Range range) override { text_->setSelectedRange(range); }
    void drawBackgroundForObject(const Object& object, TQGraphicsContext* context, std::uint32_t options) override {
        text_->drawBackgroundForObject(object, context, options);
    }
    void drawForegroundForObject(const Object& object, TQGraphicsContext* context, std::uint32_t options) override {
        text_->drawForegroundForObject(object, context, options);
    }
    void addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object, Point translation) override {
        text_->addViewFeatureZonesForObject(zones, object, translation);
    }
    // The palette's adjustment, at once or when the triggers are enabled again.
    void triggerTablePaletteAdjustment();
    void scrollToShowCell() { text_->scrollToShowSelection(kTQScrollWhenHidden); }

    // ---- TQTableUIClient
    // Selection requests belong to the table editor: logged, ignored.
    void userClickedCell(const TQCellSpec&) override;
    void userDraggedToCell(const TQCellSpec*) override;
    void selectAllCellsStaringFrom(const TQCellSpec&) override;
    void hasEdgesVerticalHorizontal(bool& vertical, bool& horizontal) const override { vertical = horizontal = false; }
    // The line of the first chosen edge; left and right (and the diagonals) are mirrored in a
    // right-to-left table.
    Ref<const TQCellBorder> getCellBorders(TQTableBorderSet borders) const override;
    double getCellPadding() const override;
    std::int32_t getCellVerticalAlignment() const override;
    Ref<const TQBackgroundColor> getCellBackgroundColor() const override;
    bool canMergeCells() const override { return false; }
    bool canSplitCellsHorizontally() const override { return true; }
    bool canSplitCellsVertically() const override { return true; }
    const TQParagraphDirection* getTableDirection() const override;
    bool canDeleteCells() const override { return false; }
    bool canEqualizeCells() const override { return false; }
    void setCellBorderTypeSelectedBorders(std::int32_t type, TQTableBorderSet borders) override;
    void setCellBorderWidthSelectedBorders(double width, TQTableBorderSet borders) override;
    void setCellBorderColorSelectedBorders(Ref<const TQColorValue> color, TQTableBorderSet borders) override;
    void setCellPadding(double padding) override;
    void setCellVerticalAlignment(std::int32_t alignment) override;
    void setBackgroundColor(Ref<const TQBackgroundColor> color) override;
    void mergeCells(bool) override {}
    void splitCellsHorizontally() override;
    void splitCellsVertically() override;
    void setTableDirection(const TQParagraphDirection* direction) override;
    void deleteSelectedCells() override {}
    void equalizeCells() override {}
    void addRow() override;
    void addColumn() override;
    void deleteSelectedCellsContent() override {}
    void selectRow() override;
    void selectColumn() override;
    void selectAllCells() override;

private:
    // The cell's spec, after the owner's willPerformEdit when edit is set; null without a cell.
    Ref<const TQCellSpec> spec(bool edit) const;
    void modifyCell(const std::function<void(TQTableCell&)>& change);

    Ref<TQTextEditor> text_;
    TQTableEditorOwner* tableOwner_ = nullptr;
    TQTableCellModel* cell_ = nullptr;
    bool allowAutotitles_ = false;
    bool tablePaletteAdjustment_ = false;
};

}  // namespace kavrit
