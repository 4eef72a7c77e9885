// The clipboard and sorting over the selected cells: copied cells travel as rows of cell texts
// (TQTableCellArray.h), model text, RTF and plain text break into rows at paragraphs and tabs,
// pasted attributes replace those of every cell, and every paste or sort is one write-back. The
// menu actions by selector name come here too.

#include "editing/tables/TQTableCellArray.h"
#include "editing/tables/TQTableEditorImp.h"

#include "editing/TQAttributesArchiver.h"
#include "editing/TQPasteboard.h"
#include "editing/TQTextEditorOwner.h"

#include "interchange/rtf/TQRTFExporter.h"
#include "interchange/text/TQPlainTextExporter.h"

#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQRTFReading.h"
#include "model/strings/TQTrackChangesPasses.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"

#include "model/strings/TQModelString.h"
#include "model/strings/TQStringCleanup.h"
#include "model/strings/TQTableRows.h"

#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"

#include "base/TQSpecialStrings.h"
#include "base/TQValueTypes.h"

#include <algorithm>

namespace kavrit {

namespace {

// Breaks text into the row and cell shape that pasteRowArrayIntoSelection takes, so pasted text
// and copied cells go through the same filling code. The breaker hands out mutable strings; the
// rows built here hold the same cells as const references.
TQTableRowArray rowsOfText(const AttributedString& text) {
    TQTableRowArray rows;
    for (const TQMutableCellTextRow& row : breakKavritStringIntoRowArray(text)) {
        std::vector<Ref<const AttributedString>> cells(row.begin(), row.end());
        rows.push_back(std::move(cells));
    }
    return rows;
}

}  // namespace

// Empties the selected cells when there is a selection. The result is the not-found range in
// either case, so a caller can't tell from it whether anything was deleted.
Range TQTableEditorImp::clear() {
    if (anchore_ && end_) deleteSelectedCellsContent();
    return NotFoundRange();
}

bool TQTableEditorImp::canCut() const { return selectionEnumerationAllowed() && owner_ && owner_->editingEnabled(); }

// Rebuilds rows from the flat list of selected cells by watching the grid y of each cell's origin.
// This relies on the cells arriving row by row. Rows can differ in length: where one merged cell
// fills the left column of a 2 by 2 selection, the first row holds two cells and the second only
// one, because the merged cell counts in the row where it starts. Callers must therefore check the
// length of each row. The list is empty when the selection can't be enumerated.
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

// Fills the selection position by position from its first cell. Nothing is repeated or added to
// the table: two rows of two cells pasted over a 3 by 3 selection change four cells and leave the
// other five, and what exceeds the selection is dropped.
void TQTableEditorImp::pasteRowArrayIntoSelection(const TQTableRowArray& rows) {
    auto selected = getSelectionAsRowArrayOfCells();
    if (selected.empty() || rows.empty()) return;
    // Into one cell, several cells go from it towards the table's last row and column, as from
    // the cell's text, and the cells filled are selected.
    const bool fromOneCell = selected.size() == 1 && selected[0].size() == 1 && (rows.size() > 1 || rows[0].size() > 1);
    // The single cell is widened to everything below and to the right of it, for the length of the
    // fill. In a table 4 wide and 5 high, a paste at x 1, y 2 selects the rectangle at (1, 2) of
    // width 3 and height 3. Rows or cells that would pass the table's edge are then cut off by the
    // limits of the loops below.
    if (fromOneCell) {
        const TQGridPoint origin = selected[0][0]->gridRect().origin;
        const TQGridSize size = tableRepresentation(false)->gridSize();
        selectGridRect(TQGridRectMake(origin.x, origin.y, size.width - origin.x, size.height - origin.y));
        selected = getSelectionAsRowArrayOfCells();
    }
    tableRepresentation(true);
    // Grows to the union of the cells really written. It starts from the first cell, so it is a
    // valid rectangle even when the first pasted row is empty.
    TQGridRect filled = selected[0][0]->gridRect();
    for (std::size_t i = 0; i < std::min(rows.size(), selected.size()); ++i)
        for (std::size_t j = 0; j < std::min(rows[i].size(), selected[i].size()); ++j) {
            selected[i][j]->setContents(*rows[i][j]);
            filled = TQGridRectUnion(filled, selected[i][j]->gridRect());
        }
    // Called once after both loops, so the whole paste is written back as a single change.
    adapter_->madeChangesInTableRepresentation();
    if (fromOneCell) {
        // The widened selection shrinks to the filled cells: two by two cells pasted at (1, 2)
        // leave a 2 by 2 rectangle selected there when no cell is merged.
        selectGridRect(filled);
        triggerSelectionCalculation();
    }
    triggerStatusAdjust();
}

namespace {

// The types a paste reads, in order; plain text (read apart) comes before the attributes.
const QStringList& pastedTypes() {
    static const QStringList types{kTQKavritTableCellArrayPasteboardType, kTQKavritAttributedStringPasteboardType,
                                   kTQRTFPasteboardType, kTQKavritCharacterAttributesPasteboardType,
                                   kTQKavritParagraphAttributesPasteboardType};
    return types;
}

}  // namespace

// Looks only at the types, so true does not promise that the data can be read. Attribute types
// count as well, although pasteFromPasteboard returns false after applying them.
bool TQTableEditorImp::canPasteFromPasteboard(const TQPasteboard& pasteboard) const {
    return anchore_ && end_ &&
           (pasteboard.hasType(kTQStringPasteboardType) || !pasteboard.availableTypeFromArray(pastedTypes()).isEmpty());
}

// Picks one form of the data and turns it into rows for pasteRowArrayIntoSelection. True means
// that rows were handed on. False covers no selection, unreadable data and also pasted attributes,
// which change cells without pasting content.
bool TQTableEditorImp::pasteFromPasteboard(TQPasteboard& pasteboard, bool) {
    if (!anchore_ || !end_) return false;
    TQStyleEnvironment* environment = owner_ ? owner_->styleEnvironment() : nullptr;
    const QString type = pasteboard.availableTypeFromArray(pastedTypes());
    // Notes in pasted model text find their streams in the owner's container.
    const TQNoteStream::ContextScope notes(owner_ ? owner_->getNoteStreamContainer() : nullptr);
    if (type == kTQKavritTableCellArrayPasteboardType) {
        const std::optional<TQTableRowArray> rows = TQTableCellArrayFromData(pasteboard.dataForType(type), environment);
        // Cell data that can't be decoded ends the paste; the other forms on the pasteboard are
        // not tried in its place.
        if (!rows) return false;
        pasteRowArrayIntoSelection(*rows);
        return true;
    }
    Ref<const AttributedString> text;
    // Read before the type is chosen, because the plain text branch must come ahead of the
    // attribute branches. With only plain text on the pasteboard, the type is empty and this
    // string alone leads to a paste.
    const QString plain = stringByConvertingNewlinesAndStrippingGarbage(pasteboard.plainString());
    if (type == kTQKavritAttributedStringPasteboardType) {
        text = TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(
            pasteboard.dataForType(type), environment, true);
    } else if (type == kTQRTFPasteboardType) {
        const QByteArray data = pasteboard.dataForType(type);
        if (data.isEmpty()) return false;
        TQTrackChangesInfoProvider* info = owner_ ? owner_->trackChangesInfoProvider() : nullptr;
        const Ref<const TQChangeAuthor> author = info ? info->changeAuthor() : nullptr;
        text = kavritAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
            data, Ref<TQStyleContext>(environment ? environment->styleContext() : nullptr),
            Ref<Object>(owner_ ? owner_->getNoteStreamContainer() : nullptr), author.get(),
            currentTextLanguage().get());
    } else if (!plain.isEmpty()) {
        // Plain text wins over the attribute types.
        TQStyleSet* styles = owner_ ? owner_->styleSet() : nullptr;
        if (styles)
            text = kavritAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
                plain, *styles, getTableDirection(), currentTextLanguage().get(), false, true);
        else
            text = AttributedString::make(plain);
    } else if (type == kTQKavritCharacterAttributesPasteboardType ||
               type == kTQKavritParagraphAttributesPasteboardType) {
        // Pasted attributes change the cells but paste nothing.
        const bool character = type == kTQKavritCharacterAttributesPasteboardType;
        // Without an archiver the attributes stay null, and the cells are left as they are.
        const TQAttributesArchiver* archiver = TQAttributesArchiverHook().get();
        const Ref<const Dictionary> attributes =
            archiver ? archiver->unarchivedAttributes(
                           pasteboard.dataForType(type),
                           character ? TQAttributesFamily::Character : TQAttributesFamily::Paragraph, environment)
                     : nullptr;
        if (attributes && character) replaceCharacterAttributes(*attributes);
        if (attributes && !character) replaceParagraphAttributes(*attributes);
        return false;
    }
    if (!text) return false;
    const TQTableRowArray rows = rowsOfText(*text);
    if (rows.empty()) return false;
    pasteRowArrayIntoSelection(rows);
    return true;
}

// Offers the same cells in several forms, so that a paste can take the richest one it understands.
// With plainTextOnly just the string is added. An empty selection returns before the pasteboard is
// touched, so its earlier content stays.
void TQTableEditorImp::copyToPasteboard(TQPasteboard& pasteboard, bool plainTextOnly) {
    const auto selected = getSelectionAsRowArrayOfCells();
    if (selected.empty()) return;
    TQTableRowArray rows;
    std::vector<TQCellTextRow> textRows;
    for (const auto& row : selected) {
        rows.emplace_back();
        // The contents are copied, so the rows don't depend on the cells after this point.
        for (const TQTableCell* cell : row) rows.back().push_back(makeRef<AttributedString>(*cell->contents()));
        textRows.push_back(rows.back());
    }
    Ref<const AttributedString> text = kavritAttributedStringWithRowArray(textRows);
    TQTrackChangesInfoProvider* info = owner_ ? owner_->trackChangesInfoProvider() : nullptr;
    const Ref<const TQChangeAuthor> author = info ? info->changeAuthor() : nullptr;
    // An author exists only when there is an owner with a change provider, which is why the owner
    // is used below without a null check. Only the joined text has its changes accepted; the rows
    // for the cell array type keep theirs.
    if (author) {
        // While changes are tracked the text goes out with every change accepted (the cells as
        // they are).
        text = attributedStringByAcceptingOrRejectingAllRevisions(
            text, true, kTQParagraphBreakMask, nullptr, nullptr, styleSet(),
            {.autotitleSetup = owner_->autotitleSetup(), .digInAutotitles = true});
        // Nothing left but the tabs and paragraph ends between the cells: nothing to copy.
        const auto separator = [](QChar c) { return c == u'\t' || c == u'\r' || c == QChar(kTQEndOfTextUnit); };
        // Two cells whose text was wholly deleted under tracking leave just a tab and an end
        // character, and the pasteboard is emptied. This test runs only with an author, so empty
        // cells are still copied when there is none.
        if (!text || std::all_of(text->string().begin(), text->string().end(), separator)) {
            pasteboard.clear();
            return;
        }
    }
    pasteboard.startAdd();
    if (!plainTextOnly) {
        pasteboard.addData(TQTableCellArrayData(rows), kTQKavritTableCellArrayPasteboardType);
        pasteboard.addData(TQKavritXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(
                               *text, false, true),
                           kTQKavritAttributedStringPasteboardType);
        TQRTFExporterOptions options;
        options.expandStoryPointsInline = owner_ && owner_->expandStoryPointsInlineForTableEditor(*this);
        std::vector<Ref<const TQChangeAuthor>> authors;
        if (author) authors.push_back(author);
        TQRTFExporter exporter(text, Ref<const TQAutotitleSetup>(owner_ ? owner_->autotitleSetup() : nullptr),
                               std::move(authors),
                               Ref<const TQNoteStreamContainer>(owner_ ? owner_->getNoteStreamContainer() : nullptr),
                               TQKavritDocumentSetup::defaultDocumentSetup(), {}, options);
        pasteboard.addData(exporter.produceRTF(owner_ ? owner_->getTextVariableProvider() : nullptr, nullptr, nullptr),
                           kTQRTFPasteboardType);
    }
    // The character that closes the last row is dropped: two cells "a" and "b" go out as "a", tab,
    // "b", with no line end that a paste elsewhere would add. The length check covers empty text.
    pasteboard.addString(text->string().chopped(text->length() > 0 ? 1 : 0), kTQStringPasteboardType);
    pasteboard.endAdd();
}

// Takes the attributes of one family from the current ones and stores them under that family's own
// type, from which pasteFromPasteboard later knows how to unarchive them. Without a selection, an
// archiver or any resulting data, the pasteboard keeps what it had.
void TQTableEditorImp::copyAttributesToPasteboard(TQPasteboard& pasteboard, bool character) const {
    const Ref<const Dictionary> attributes = anchore_ && end_ ? currentAttributes() : nullptr;
    const TQAttributesArchiver* archiver = TQAttributesArchiverHook().get();
    if (!attributes || !archiver) return;
    const QByteArray data = character
                                ? archiver->archivedAttributes(*dictionaryByExtractingCharacterAttributes(*attributes),
                                                               TQAttributesFamily::Character)
                                : archiver->archivedAttributes(*dictionaryByExtractingParagraphAttributes(*attributes),
                                                               TQAttributesFamily::Paragraph);
    if (!data.isEmpty())
        pasteboard.setDataForType(data, character ? kTQKavritCharacterAttributesPasteboardType
                                                  : kTQKavritParagraphAttributesPasteboardType);
}

// ---- menu actions

namespace {

// The paste-special actions and the conversions they paste through.
std::optional<TQPasteboardConversion> pasteConversion(TQCommandId command) {
    switch (command) {
    case TQCommandId::PasteCharacterAttributes: return TQPasteboardConversion::CharacterAttributes;
    case TQCommandId::PasteParagraphAttributes: return TQPasteboardConversion::ParagraphAttributes;
    case TQCommandId::PastePlainText: return TQPasteboardConversion::PlainText;
    default: return std::nullopt;
    }
}

}  // namespace

// Must stay in step with performAction, whose last branch deletes the content of the selected
// cells for each command not named before it. A command added here without its own branch there
// would act as a delete.
bool TQTableEditorImp::respondsToAction(TQCommandId command) const {
    switch (command) {
    case TQCommandId::Paste:
    case TQCommandId::Copy:
    case TQCommandId::Cut:
    case TQCommandId::Clear:
    case TQCommandId::Delete:
    case TQCommandId::DeleteBackward:
    case TQCommandId::DeleteForward:
    case TQCommandId::PasteCharacterAttributes:
    case TQCommandId::PasteParagraphAttributes:
    case TQCommandId::PastePlainText:
    case TQCommandId::CopyCharacterAttributes:
    case TQCommandId::CopyParagraphAttributes:
    case TQCommandId::CopyPlainText:
    case TQCommandId::SelectAll: return true;
    default: return false;
    }
}

// The paste-special commands ask whether the general pasteboard can serve their conversion, as the
// type they paste may not be on it directly. Commands without a rule of their own are valid; the
// copies among them do nothing when no cells are selected.
bool TQTableEditorImp::validateAction(TQCommandId command) const {
    const TQPasteboard& general = TQPasteboard::generalPasteboard();
    if (const std::optional<TQPasteboardConversion> conversion = pasteConversion(command))
        return owner_ && owner_->editingEnabled() && general.holdsTypeForConversion(*conversion);
    if (command == TQCommandId::Paste) return canPasteFromPasteboard(general);
    if (command == TQCommandId::Cut || command == TQCommandId::Clear) return canCut();
    if (command == TQCommandId::SelectAll) return anchore_ && end_;
    return true;
}

// The result says whether the command belongs to this editor, not whether it had an effect. A
// command that fails validation beeps and still returns true, so only one the editor doesn't
// answer gives false.
bool TQTableEditorImp::performAction(TQCommandId command) {
    if (!respondsToAction(command)) return false;
    if (!validateAction(command)) {
        TQSystemBeep();
        return true;
    }
    TQPasteboard& general = TQPasteboard::generalPasteboard();
    if (const std::optional<TQPasteboardConversion> conversion = pasteConversion(command)) {
        // The result of the paste is not examined, since it is false for attributes even when they
        // were applied. The beep is for a conversion that yields no pasteboard.
        if (TQPasteboard* converted =
                general.convertedPasteboard(*conversion, owner_ ? owner_->styleEnvironment() : nullptr))
            pasteFromPasteboard(*converted, false);
        else
            TQSystemBeep();
    } else if (command == TQCommandId::Paste) {
        pasteFromPasteboard(general, false);
    } else if (command == TQCommandId::Copy) {
        copyToPasteboard(general);
    } else if (command == TQCommandId::Cut) {
        cutToPasteboard(general);
    } else if (command == TQCommandId::Clear) {
        clear();
    } else if (command == TQCommandId::CopyCharacterAttributes || command == TQCommandId::CopyParagraphAttributes) {
        copyAttributesToPasteboard(general, command == TQCommandId::CopyCharacterAttributes);
    } else if (command == TQCommandId::CopyPlainText) {
        copyToPasteboard(general, true);
    } else if (command == TQCommandId::SelectAll) {
        selectAllCells();
    } else {
        // Reached by Delete, DeleteBackward and DeleteForward, which mean the same for whole
        // cells.
        deleteSelectedCellsContent();
    }
    return true;
}

// The copy has to come first, because the deletion empties the cells it reads.
void TQTableEditorImp::cutToPasteboard(TQPasteboard& pasteboard) {
    if (!anchore_ || !end_) return;
    copyToPasteboard(pasteboard);
    deleteSelectedCellsContent();
}

// ---- sorting

QString TQTableEditorImp::convertCellContentsToPlainText(const AttributedString& contents) const {
    TQTrackChangesInfoProvider* info = owner_ ? owner_->trackChangesInfoProvider() : nullptr;
    TQPlainTextExporter exporter(
        contents, nullptr, info ? info->trackChangesDisplayMode() : nullptr, nullptr,
        owner_ ? owner_->getNoteStreamContainer() : nullptr,
        {.doListAttributes = true, .includeURLWithHyperlinks = false, .expandStoryPointsInline = false});
    return exporter
        .producePlainTextBuffer(owner_ ? owner_->getTextVariableProvider() : nullptr, nullptr,
                                TQPlainTextLastCharacter::drop)
        .getString();
}

// Proposes sorting rows (5) for a selection one column wide and columns (6) otherwise, also when
// the selection can't be enumerated. sortSelectionWithOptions compares with the same 6, so the two
// must change together.
std::int32_t TQTableEditorImp::preferredSortItemDelimiter() const {
    if (!selectionEnumerationAllowed()) return 6;
    return tableRepresentation(false)->getUnionGridRectForStart(*anchore_, *end_).size.width == 1 ? 5 : 6;
}

namespace {

// Ties what the sorting engine compares to the rectangle of the table that moves with it.
struct TableSortItem {
    TQSortItem item;
    TQGridPoint cellOrigin;
    TQGridRect division;
};

}  // namespace

// Reorders whole divisions of the table, not just the text of the selected cells. Each division is
// keyed by its cell in the first selected row (columns) or first selected column (rows). The
// engine orders the keys, a new block is assembled in that order, and the block replaces the old
// divisions.
void TQTableEditorImp::sortSelectionWithOptions(const TQSortingOptions& options) {
    if (!selectionEnumerationAllowed()) return;
    TQEditableTable* table = tableRepresentation(false);
    const TQGridRect u = table->getUnionGridRectForStart(*anchore_, *end_);
    const bool columns = options.sortItemDelimterType == 6;
    std::vector<TableSortItem> items;
    if (columns ? u.size.width >= 2 : u.size.height >= 2) {
        // Steps by division rather than by grid line, so that merged cells stay whole. With rows 1
        // to 3 selected and rows 1 and 2 joined by a merged cell, the first division covers both,
        // the next step starts at 3, and there are two items to sort.
        for (std::int64_t at = columns ? u.origin.x : u.origin.y;
             at < (columns ? TQGridRectMaxX(u) : TQGridRectMaxY(u));) {
            const TQGridRect division = columns ? table->getMinDivisibleColumnRectForLocation(at)
                                                : table->getMinDivisibleRowRectForLocation(at);
            const TQTableCell* key =
                table->cellAtGridPoint(columns ? TQGridPoint{at, u.origin.y} : TQGridPoint{u.origin.x, at});
            // An empty division would leave the position where it is and the loop would never end.
            if (!key || division.size.width <= 0 || division.size.height <= 0) break;
            const Ref<const AttributedString> contents = makeRef<AttributedString>(*key->contents());
            // Each item's content text is its own object: the sorted items are found again by it.
            items.push_back({.item = {.plainText = convertCellContentsToPlainText(*contents), .contentText = contents},
                             .cellOrigin = key->gridRect().origin,
                             .division = division});
            at = columns ? TQGridRectMaxX(division) : TQGridRectMaxY(division);
        }
    }
    // Fewer than two divisions have no order to change. This can happen even when two or more rows
    // are selected, if merged cells join them. Returning here comes before the table is asked for
    // modification.
    if (items.size() < 2) return;
    std::vector<TQSortItem> plain;
    for (const TableSortItem& item : items) plain.push_back(item.item);
    const std::vector<TQSortItem> sorted = TQSortingEngine::sharedEngine().sortItems(plain, options);

    // The pointer is taken anew for the changes. The items carry grid rectangles and copied text,
    // not cell pointers, so they can be applied to the table returned here.
    table = tableRepresentation(true);
    TQGridRect all = items.front().division;
    for (const TableSortItem& item : items) all = TQGridRectUnion(all, item.division);
    Ref<TQEditableTable> block;
    // All parts are gathered before anything is deleted, because the rectangles describe the old
    // positions. For rows A, B, C at 1 to 3 sorted as C, A, B, the block grows in that order, then
    // rows 1 to 3 are removed and the block goes in at 1.
    for (const TQSortItem& s : sorted) {
        // The comparison is by object and not by wording, so two rows that both read "x" each find
        // their own division.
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
    // Worked out after the block is in place, so the new ends name cells of the sorted table. The
    // rectangle covers the full divisions and can be larger than what was selected before.
    table->getSpecsForGridRect(all, anchore, end);
    // The triggers stay off while the table is written back and both ends are replaced, as in
    // between the old ends would be paired with the new table. Once both are set, the selection
    // and the status are each brought up to date.
    disableEditorTriggers();
    adapter_->madeChangesInTableRepresentation();
    anchore_ = anchore;
    end_ = end;
    enableEditorTriggers();
    triggerSelectionCalculation();
    triggerStatusAdjust();
}

}  // namespace kavrit
