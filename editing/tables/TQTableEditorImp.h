#pragma once
// The part editor of a selection of whole cells of one table. The selection is an anchor cell and
// an end cell (never normalised: the anchor may lie after the end); the cells selected are those
// of the rectangle the editable table derives from the two. The editor shows them through a
// TQTableSelection, answers the table palette as its front TQTableUIClient, and changes the table
// only through the editable model of its table string adapter, written back as one replacement of
// the table run: every change is one undo step.
//
// Positions. Anchor and end are relative: their table offset is the band index inside the run.
// Specs coming in from outside (tracker, owner, palette) are absolute (an offset in the owner
// string) and made relative by subtracting the run's first offset; specs going out are made
// absolute again.
//
// Triggers nest. While the level is above zero (or without anchor and end) the selection queries
// answer their neutral values; the work asked for meanwhile (a stored selection to apply, the
// highlight's recalculation, the status adjustment) runs once, in that order, when the outermost
// enable brings the level back to zero.
//
// The structure commands are in TQTableEditorStructure.cpp, the attributes of the cells' text in
// TQTableEditorAttributes.cpp, the clipboard and sorting in TQTableEditorPasteboard.cpp.
//
// Main thread only.

#include "editing/tables/TQTableCellArray.h"
#include "editing/tables/TQTableCellsAttributesEditors.h"
#include "editing/tables/TQTableEditorProtocols.h"
#include "editing/tables/TQTableSelection.h"
#include "editing/tables/TQTableStringAdapter.h"
#include "editing/tables/TQTableUIClient.h"

#include "editing/TQAttributesEditor.h"
#include "editing/TQSorting.h"

#include <map>
#include <memory>
#include <utility>
#include <variant>

namespace kavrit {

class TQAppliedCharacterAttributes;
class TQCharacterStyle;
class TQParagraphStyle;
class TQTextLanguage;
class TQPasteboard;
class TQRenderedTableCell;

// A stored selection: two relative cell specs, or two cell indexes.
struct TQTableEditorSelectionSpec {
    std::variant<std::monostate, std::pair<TQCellSpecRef, TQCellSpecRef>, std::pair<std::uint64_t, std::uint64_t>>
        value;
    // Anchor at the range's location, end at its location plus length.
    static TQTableEditorSelectionSpec withRange(Range range) {
        return {std::pair<std::uint64_t, std::uint64_t>{range.location, range.location + range.length}};
    }
    static TQTableEditorSelectionSpec withAnchoreEnd(TQCellSpecRef anchore, TQCellSpecRef end) {
        return {std::pair<TQCellSpecRef, TQCellSpecRef>{std::move(anchore), std::move(end)}};
    }
};

// Rows of cell contents, as the clipboard carries them.
using TQTableRowArray = TQTableCellArrayRows;

class TQTableEditorImp final : public TQTablePartEditor, public TQTableUIClient, public TQTableSelectionOwner {
public:
    // The owner is not retained.
    explicit TQTableEditorImp(TQTableEditorOwner* owner);
    ~TQTableEditorImp() override;
    TQTableEditorImp(const TQTableEditorImp&) = delete;
    TQTableEditorImp& operator=(const TQTableEditorImp&) = delete;

    // ---- TQTablePartEditor
    // A fresh adapter over the model's run; anchor and end cleared (the highlight is not redrawn).
    void setModelPartContainerProvider(TQTableEditorModel* model,
                                       const TQStrikeContainerProvider* partContainerProvider) override;
    void setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key) override;
    TQAttributesEditor* attributesEditorForKey(const QString& key) const override;
    // The palettes' editors of the cells' text: each change goes to the calls below.
    TQAttributesEditor* cellsCharacterEditor() const override { return cellsCharacter_.get(); }
    TQAttributesEditor* cellsParagraphEditor() const override { return cellsParagraph_.get(); }
    TQTableUIClient* tableUIClient() override { return this; }
    TQTableStringAdapter* adapter() const { return adapter_.get(); }

    // ---- TQFocusEditor
    void disableEditorTriggers() override;
    // An extra enable is logged (an invariant violation in debug builds), clamped at 0 and runs
    // no deferred work.
    void enableEditorTriggers() override;
    void renderingWillBegin() override;
    void renderingFinished() override;
    bool isFocused() const override { return focused_; }
    void setIsFocused(bool focused) override;
    void startWorking() override;
    void stopWorking() override;
    void triggerStatusAdjust() override;
    void pickNullStyleFromCaret() override {}
    void scrollToShowSelection(std::int32_t) override {}
    // "selection": a dictionary of the relative specs under "anchor" and "end".
    Ref<Dictionary> snapshotDictionary() const override;
    void setSnapshotDictionary(const Dictionary* snapshot) override;

    // ---- Selection (TQCurrentEditor and the owners' operations)
    // The cell indexes of anchor and end, from the smaller; (0, 0) while selection use is not allowed.
    Range selectedRange() const override;
    void setSelectedRange(Range range) override;
    // Relative specs; both triggers fire.
    void setAnchoreEnd(TQCellSpecRef anchore, TQCellSpecRef end);
    const TQCellSpecRef& anchore() const { return anchore_; }
    const TQCellSpecRef& end() const { return end_; }
    // Anchor and end set and the trigger level zero.
    bool selectionEnumerationAllowed() const { return anchore_ && end_ && triggerLevel_ == 0; }
    // Swaps anchor and end when the cell at the index is the anchor.
    void markOffsetAsSelectionEnd(std::uint64_t cellIndex);
    void setSelectionEndExtend(std::uint64_t cellIndex, bool extend) override;
    std::uint64_t selectionEnd() const override;
    void adjustToNewTableOffset() { triggerSelectionCalculation(); }
    // The selected cells, absolute; empty while selection use is not allowed. selectedCells: the
    // same whatever the trigger level, a selection set while the triggers are disabled included
    // (as selectionEnd answers its end).
    std::vector<TQCellSpecRef> selectionAsAbsoluteSpecs() const;
    std::vector<TQCellSpecRef> selectedCells() const override;
    // The rendered cells showing the absolute specs now, each once; empty (logged) when a spec's
    // table is not rendered.
    std::vector<const TQRenderedTableCell*> renderedCellsForSpecs(const std::vector<TQCellSpecRef>& specs) const;
    const TQTableSelection& highlight() const { return selection_; }
    // Counts each selected cell's whole contents into the record; nothing while the selection
    // cannot be enumerated.
    void collectGeneralStatisticsInSelection(TQGeneralStatistics* statistics, const TQAutotitleSetup* autotitleSetup,
                                             std::uint64_t options) const override;
    // Marks the misspellings of the selected cells with the owner's spell checker.
    void checkSpellingInSelection() override;

    // ---- TQTableUIClient (absolute specs)
    void userClickedCell(const TQCellSpec& cell) override;
    void userDraggedToCell(const TQCellSpec* cell) override;
    void selectAllCellsStaringFrom(const TQCellSpec& cell) override;
    void hasEdgesVerticalHorizontal(bool& vertical, bool& horizontal) const override;
    Ref<const TQCellBorder> getCellBorders(TQTableBorderSet borders) const override;
    double getCellPadding() const override;
    std::int32_t getCellVerticalAlignment() const override;
    Ref<const TQBackgroundColor> getCellBackgroundColor() const override;
    bool canMergeCells() const override;
    bool canSplitCellsHorizontally() const override { return selectionEnumerationAllowed(); }
    bool canSplitCellsVertically() const override { return selectionEnumerationAllowed(); }
    const TQParagraphDirection* getTableDirection() const override;
    bool canDeleteCells() const override;
    bool canEqualizeCells() const override { return selectionEnumerationAllowed(); }
    // Structure commands (TQTableEditorStructure.cpp).
    void setCellBorderTypeSelectedBorders(std::int32_t type, TQTableBorderSet borders) override;
    void setCellBorderWidthSelectedBorders(double width, TQTableBorderSet borders) override;
    void setCellBorderColorSelectedBorders(Ref<const TQColorValue> color, TQTableBorderSet borders) override;
    void setCellPadding(double padding) override;
    void setCellVerticalAlignment(std::int32_t alignment) override;
    void setBackgroundColor(Ref<const TQBackgroundColor> color) override;
    void mergeCells(bool mergeContents) override;
    void splitCellsHorizontally() override { splitCells(false); }
    void splitCellsVertically() override { splitCells(true); }
    void setTableDirection(const TQParagraphDirection* direction) override;
    // The whole table: the owner is asked to remove it.
    void deleteSelectedCells() override;
    // Row height: the largest rendered row height of the rows around the selection, raised to a
    // whole point.
    void equalizeCells() override;
    void addRow() override;
    void addColumn() override;
    // Every selected cell's text but its end character, with the owner's change author.
    void deleteSelectedCellsContent() override;
    void selectRow() override;
    void selectColumn() override;
    void selectAllCells() override;

    // ---- Attributes over the cells (TQTableEditorAttributes.cpp): each changes every selected
    // cell's text but its end character, writes back once and adjusts the status.
    void setCurrentCharacterAttribute(const QString& key, const ObjectRef& value, bool smart = false);
    void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value, bool smart = true);
    // Null removes the language.
    void setCurrentTextLanguage(const ObjectRef& language);
    // The anchor cell's attributes at offset 0; null while selection use is not allowed.
    Ref<const Dictionary> currentAttributes() const;
    // The anchor cell's applied character attributes at offset 0; null without a selection.
    Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() const;
    void convertCurrentFontFaceToBold(bool bold);
    void convertCurrentFontFaceToItalic(bool italic);
    // Faces resolved in the new family.
    void setMainFontFamily(const QString& family);
    void setSecondaryFontFamily(const QString& family);
    void setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask);
    // Every selected cell's markers in cell order (a marker in two cells comes twice); empty
    // without a selection.
    std::vector<ObjectRef> getCurrentMarkerTypes() const;
    // Null removes the marker; nothing while selection use is not allowed.
    void setCurrentMarkerType(const ObjectRef& marker);
    // The anchor cell's resolved language; the none language without a selection.
    Ref<const TQTextLanguage> currentTextLanguage() const;
    // The pasted attributes in place of the cells' character or paragraph attributes.
    void replaceCharacterAttributes(const Dictionary& attributes);
    void replaceParagraphAttributes(const Dictionary& attributes);
    // The horizontal scale of the view showing the table's first character; 1 without one.
    double getCurrentViewScale() const;
    // The rendered anchor cell; null without a selection or a rendering.
    const TQStrikeContainer* getParagraphContainer() const;
    // Of the anchor cell's whole text; 14 without a selection.
    double getAverageTextHeight() const;
    TQStyleSet* styleSet() const { return owner_ ? owner_->styleSet() : nullptr; }
    bool editingEnabled() const { return owner_ && owner_->editingEnabled(); }

    // ---- Styles over the cells (TQTableEditorStyles.cpp)
    void setCurrentParagraphStyle(const TQParagraphStyle* style, bool smart);
    void setCurrentCharacterStyle(const TQCharacterStyle* style, bool smart);
    void setCurrentCharacterStyleVariation(const ObjectRef& variation);
    // Over every selected cell's whole text, each style once; empty without a selection.
    TQSelectedStyles getSelectedParagraphStyles() const;
    TQSelectedStyles getSelectedCharacterStyles() const;
    TQStyleArray getPrivateParagraphStyles() const;
    TQStyleArray getPrivateCharacterStyles() const;
    // The anchor cell's overrides saved into its style (the cells are not written back): nothing
    // to save beeps, a locked style set shows the owner's alert.
    QString getSaveParagraphStyleChangesStyleName() const;
    QString getSaveCharacterStyleChangesStyleName() const;
    void saveParagraphStyleChanges();
    void saveCharacterStyleChanges();
    // A copy of the anchor cell's style with its overrides, offered to the owner's style editor,
    // added to the style set and applied to the cells; null when locked or declined.
    Ref<TQStyle> createNewParagraphStyle();
    Ref<TQStyle> createNewCharacterStyle();
    // Command-U toggles the underline (from line type 1 to 0, else to 1), Command-B and -I the
    // bold and italic faces (by the anchor cell's main font); else the attribute editors are
    // offered the key.
    bool performKeyEquivalent(const TQKeyEquivalent& key);

    // ---- Clipboard and sorting (TQTableEditorPasteboard.cpp)
    // Deletes the selected cells' contents; (kNotFound, 0).
    Range clear();
    bool canCut() const;
    bool pasteFromPasteboard(TQPasteboard& pasteboard, bool select) override;
    // Anchor and end, and the pasteboard holding a type pasteFromPasteboard reads (asked of its
    // types alone).
    bool canPasteFromPasteboard(const TQPasteboard& pasteboard) const override;
    void copyToPasteboard(TQPasteboard& pasteboard, bool plainTextOnly = false);
    void cutToPasteboard(TQPasteboard& pasteboard);
    // The anchor cell's character or paragraph attributes at offset 0 as the pasteboard's only
    // item; nothing without anchor and end.
    void copyAttributesToPasteboard(TQPasteboard& pasteboard, bool character) const;
    // The menu actions (Paste, Copy, Cut, Clear, the deletes, the copy and paste of attributes
    // and plain text over the general pasteboard; Select All, all the table's cells).
    bool respondsToAction(TQCommandId command) const override;
    // Pasting attributes or plain text needs editing enabled and the general pasteboard holding a
    // type the conversion reads, Paste canPasteFromPasteboard of the general pasteboard (types
    // alone), Cut and Clear canCut, Select All anchor and end; every other action is valid.
    bool validateAction(TQCommandId command) const override;
    // False for an action the editor does not answer; a refused one beeps.
    bool performAction(TQCommandId command) override;
    // Pasted row i, cell j into selected row i, cell j; the rest is dropped or kept. Into one
    // selected cell, several go from it towards the table's last row and column, and the cells
    // filled are selected.
    void pasteRowArrayIntoSelection(const TQTableRowArray& rows);
    // The selected cells by rows (a row starts where a cell's top row changes).
    std::vector<std::vector<TQTableCell*>> getSelectionAsRowArrayOfCells() const;
    bool canSort() const { return selectionEnumerationAllowed(); }
    // 5 (rows) for a selection one column wide, else 6 (columns).
    std::int32_t preferredSortItemDelimiter() const;
    void sortSelectionWithOptions(const TQSortingOptions& options);
    // The cell's text as plain text (autotitles, variables and notes written out), without its end
    // character: the sort key.
    QString convertCellContentsToPlainText(const AttributedString& contents) const;

    // ---- TQTableSelectionOwner
    void selectionOwnerRefreshRendering() override;

    // ---- TQBackgroundDrawer: the highlight over the relevant containers, on screen only
    void drawBackgroundForObject(const Object&, TQGraphicsContext*, std::uint32_t) override {}
    void drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                 std::uint32_t renderOptions) override;
    void addViewFeatureZonesForObject(TQViewFeatureZoneList&, const Object&, Point) override {}

private:
    // The adapter's table; willEdit tells the owner first. Null without a model.
    TQEditableTable* tableRepresentation(bool willEdit) const;
    std::uint64_t tableOffset() const;
    TQCellSpecRef relative(const TQCellSpec& absolute) const;
    TQCellSpecRef absolute(const TQCellSpec& relative) const;
    // The anchor cell while selection use is allowed; the second form needs only anchor and end.
    TQTableCell* anchorCell() const;
    TQTableCell* anchorCellForSelect() const;
    void triggerSelectionCalculation();
    void triggerSettingSelection(TQTableEditorSelectionSpec spec);
    void applyLastSelectionSpec();
    void calculateSelection();
    void doStatusAdjust();
    void selectGridRect(TQGridRect rect);
    void splitCells(bool vertically);
    // A change of the selection rectangle, written back once with a status adjustment; nothing
    // without anchor and end.
    void changeSelectionRect(const std::function<void(TQEditableTable&, const TQCellSpec&, const TQCellSpec&)>& change);
    // Each selected cell's contents attached to one scratch string and changed over all but the
    // end character; then one write-back and a status adjustment.
    void changeSelectedCells(const std::function<void(TQString& scratch, Range range)>& change);
    struct StyleSave {
        bool paragraph = true;
        QString noStyleMessage;
        std::function<void(TQStyle&, const Dictionary&)> writeOverrides;
    };
    bool saveStyleOverrides(const StyleSave& save);
    Ref<TQStyle> createStyleFromAnchorCell(bool paragraph);
    // The write-back under disabled triggers, anchor and end cleared.
    void writeBackClearingSelection();
    TQTableUIManager* tableUI() const { return TQTableUIManagerHook().get(); }
    // The anchor and end as they stand once the triggers are enabled: those of a selection set
    // while they were disabled, else the current ones.
    std::pair<TQCellSpecRef, TQCellSpecRef> anchoreEndToCome() const;
    // The owner's answer; the provider given with the model only for an editor without an owner.
    const TQStrikeContainerProvider* partContainerProvider() const;

    TQTableEditorOwner* owner_;
    TQTableEditorModel* model_ = nullptr;
    std::unique_ptr<TQTableStringAdapter> adapter_;
    const TQStrikeContainerProvider* partContainerProvider_ = nullptr;
    std::map<QString, Ref<TQAttributesEditor>> attributeEditors_;
    Ref<TQTableCellsCharacterEditor> cellsCharacter_;
    Ref<TQTableCellsParagraphEditor> cellsParagraph_;
    TQTableSelection selection_{this};
    TQCellSpecRef anchore_;
    TQCellSpecRef end_;
    bool working_ = false;
    bool focused_ = false;
    std::int64_t triggerLevel_ = 0;
    bool selectionCalculation_ = false;
    bool statusAdjustment_ = false;
    bool settingSelection_ = false;
    TQTableEditorSelectionSpec lastSelectionSpec_;
};

}  // namespace kavrit
