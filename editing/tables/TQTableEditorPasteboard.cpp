// The clipboard and sorting over the selected cells: copied cells travel as rows of cell texts
// (TQTableCellArray.h), model text and plain text break into rows at paragraphs and tabs, and every
// paste or sort is one write-back.

#include "editing/tables/TQTableCellArray.h"
#include "editing/tables/TQTableEditorImp.h"

#include "editing/TQPasteboard.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"

#include "model/strings/TQModelString.h"
#include "model/strings/TQStringCleanup.h"
#include "model/strings/TQTableRows.h"

#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"

#include <algorithm>

namespace kavrit {

namespace {

TQTableRowArray rowsOfText(const AttributedString& text) {
    TQTableRowArray rows;
    for (const TQMutableCellTextRow& row : breakKavritStringIntoRowArray(text)) {
        std::vector<Ref<const AttributedString>> cells(row.begin(), row.end());
        rows.push_back(std::move(cells));
    }
    return rows;
}

}  // namespace

Range TQTableEditorImp::clear() {
    if (anchore_ && end_) deleteSelectedCellsContent();
    return NotFoundRange();
}

bool TQTableEditorImp::canCut() const { return selectionEnumerationAllowed() && owner_ && owner_->editingEnabled(); }

std::vector<std::vector<TQTableCell*>> TQTableEditorImp::getSelectionAsRowArrayOfCells() const {
    std::vector<std::vector<TQTableCell*>> rows;
    if (!selectionEnumerationAllowed()) return rows;
    std::int64_t row = -1;
    for (TQTableCell* cell : tableRepresentation(false)->getSelectionCellsForStart(*anchore_, *end_)) {
        if (rows.empty() || cell->gridRect().origin.y != row) {
            rows.emplace_back();
            row = cell->gridRect().origin.y;
        }
        rows.back().push_back(cell);
    }
    return rows;
}

void TQTableEditorImp::pasteRowArrayIntoSelection(const TQTableRowArray& rows) {
    const auto selected = getSelectionAsRowArrayOfCells();
    if (selected.empty()) return;
    tableRepresentation(true);
    for (std::size_t i = 0; i < std::min(rows.size(), selected.size()); ++i)
        for (std::size_t j = 0; j < std::min(rows[i].size(), selected[i].size()); ++j)
            selected[i][j]->setContents(*rows[i][j]);
    adapter_->madeChangesInTableRepresentation();
    triggerStatusAdjust();
}

bool TQTableEditorImp::pasteFromPasteboard(TQPasteboard& pasteboard, bool) {
    if (!anchore_ || !end_) return false;
    TQStyleEnvironment* environment = owner_ ? owner_->styleEnvironment() : nullptr;
    const QString type = pasteboard.availableTypeFromArray(
        {kTQKavritTableCellArrayPasteboardType, kTQKavritAttributedStringPasteboardType});
    if (type == kTQKavritTableCellArrayPasteboardType) {
        const std::optional<TQTableRowArray> rows = TQTableCellArrayFromData(pasteboard.dataForType(type), environment);
        if (!rows) return false;
        pasteRowArrayIntoSelection(*rows);
        return true;
    }
    Ref<const AttributedString> text;
    if (type == kTQKavritAttributedStringPasteboardType) {
        text = TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(
            pasteboard.dataForType(type), environment, true);
    } else if (const QString plain = stringByConvertingNewlinesAndStrippingGarbage(pasteboard.plainString());
               !plain.isEmpty()) {
        // Plain text wins over the attribute types.
        TQStyleSet* styles = owner_ ? owner_->styleSet() : nullptr;
        if (styles)
            text = kavritAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                plain, *styles, getTableDirection(), nullptr, false, true);
        else
            text = AttributedString::make(plain);
    }
    if (!text) return false;
    const TQTableRowArray rows = rowsOfText(*text);
    if (rows.empty()) return false;
    pasteRowArrayIntoSelection(rows);
    return true;
}

void TQTableEditorImp::copyToPasteboard(TQPasteboard& pasteboard, bool plainTextOnly) {
    const auto selected = getSelectionAsRowArrayOfCells();
    if (selected.empty()) return;
    TQTableRowArray rows;
    std::vector<TQCellTextRow> textRows;
    for (const auto& row : selected) {
        rows.emplace_back();
        for (const TQTableCell* cell : row) rows.back().push_back(makeRef<AttributedString>(*cell->contents()));
        textRows.push_back(rows.back());
    }
    const Ref<AttributedString> text = kavritAttributedStringWithRowArray(textRows);
    pasteboard.startAdd();
    if (!plainTextOnly) {
        pasteboard.addData(TQTableCellArrayData(rows), kTQKavritTableCellArrayPasteboardType);
        pasteboard.addData(TQKavritXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(
                               *text, false, true),
                           kTQKavritAttributedStringPasteboardType);
    }
    pasteboard.addString(text->string().chopped(text->length() > 0 ? 1 : 0), kTQStringPasteboardType);
    pasteboard.endAdd();
}

void TQTableEditorImp::cutToPasteboard(TQPasteboard& pasteboard) {
    if (!anchore_ || !end_) return;
    copyToPasteboard(pasteboard);
    deleteSelectedCellsContent();
}

// ---- sorting

std::int32_t TQTableEditorImp::preferredSortItemDelimiter() const {
    if (!selectionEnumerationAllowed()) return 6;
    return tableRepresentation(false)->getUnionGridRectForStart(*anchore_, *end_).size.width == 1 ? 5 : 6;
}

namespace {

struct TableSortItem {
    TQSortItem item;
    TQGridPoint cellOrigin;
    TQGridRect division;
};

}  // namespace

void TQTableEditorImp::sortSelectionWithOptions(const TQSortingOptions& options) {
    if (!selectionEnumerationAllowed()) return;
    TQEditableTable* table = tableRepresentation(false);
    const TQGridRect u = table->getUnionGridRectForStart(*anchore_, *end_);
    const bool columns = options.sortItemDelimterType == 6;
    std::vector<TableSortItem> items;
    if (columns ? u.size.width >= 2 : u.size.height >= 2) {
        for (std::int64_t at = columns ? u.origin.x : u.origin.y;
             at < (columns ? TQGridRectMaxX(u) : TQGridRectMaxY(u));) {
            const TQGridRect division = columns ? table->getMinDivisibleColumnRectForLocation(at)
                                                : table->getMinDivisibleRowRectForLocation(at);
            const TQTableCell* key =
                table->cellAtGridPoint(columns ? TQGridPoint{at, u.origin.y} : TQGridPoint{u.origin.x, at});
            if (!key || division.size.width <= 0 || division.size.height <= 0) break;
            const Ref<const AttributedString> contents = makeRef<AttributedString>(*key->contents());
            // Each item's content text is its own object: the sorted items are found again by it.
            items.push_back({.item = {.plainText = contents->string().chopped(contents->length() > 0 ? 1 : 0),
                                      .contentText = contents},
                             .cellOrigin = key->gridRect().origin,
                             .division = division});
            at = columns ? TQGridRectMaxX(division) : TQGridRectMaxY(division);
        }
    }
    if (items.size() < 2) return;
    std::vector<TQSortItem> plain;
    for (const TableSortItem& item : items) plain.push_back(item.item);
    const std::vector<TQSortItem> sorted = TQSortingEngine::sharedEngine().sortItems(plain, options);

    table = tableRepresentation(true);
    TQGridRect all = items.front().division;
    for (const TableSortItem& item : items) all = TQGridRectUnion(all, item.division);
    Ref<TQEditableTable> block;
    for (const TQSortItem& s : sorted) {
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const TableSortItem& i) { return i.item.contentText == s.contentText; });
        if (found == items.end()) return;
        const Ref<TQEditableTable> part = table->subtableWithGridRect(found->division);
        if (!block)
            block = part;
        else if (columns)
            block->insertEditableTableAtColumn(*part, block->gridSize().width);
        else
            block->insertEditableTableAtRow(*part, block->gridSize().height);
    }
    if (columns) {
        table->deleteColumnsInRange(
            {static_cast<std::uint64_t>(all.origin.x), static_cast<std::uint64_t>(all.size.width)});
        table->insertEditableTableAtColumn(*block, all.origin.x);
    } else {
        table->deleteRowsInRange(
            {static_cast<std::uint64_t>(all.origin.y), static_cast<std::uint64_t>(all.size.height)});
        table->insertEditableTableAtRow(*block, all.origin.y);
    }
    TQCellSpecRef anchore, end;
    table->getSpecsForGridRect(all, anchore, end);
    disableEditorTriggers();
    adapter_->madeChangesInTableRepresentation();
    anchore_ = anchore;
    end_ = end;
    enableEditorTriggers();
    triggerSelectionCalculation();
    triggerStatusAdjust();
}

}  // namespace kavrit
