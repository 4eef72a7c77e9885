// Caret movement of the text area editor: one movement of a location by the arrow movements
// helper, lifted to cells (the neighbouring cell, out of the table beside it), the fit rule of an
// extended selection and the selection's moving end.

#include "app/views/TQTextAreaEditor.h"

#include "editing/tables/TQCollapsedCellSelection.h"
#include "editing/tables/TQEditableTable.h"

#include "editing/TQArrowMovementsHelper.h"

#include "model/strings/TQSABounderies.h"

#include "model/content/TQTable.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

#include <vector>

namespace kavrit {

namespace {

// Works out where a caret or the moving end of a selection goes, and puts it there. moveLocation()
// computes a new location without setting a selection.
// selectionEndLocationForMovementInDirection() and collapsedCellSelectionLocation() read a
// starting point from the current editor and give null where there is none, while
// setSelectionEndLocation() and markLocationAsSelectionEnd() change the selection. Text is
// addressed by character offsets and a selected table by cell indexes, which cellIndexInTable()
// derives from a location. current_ tells which editor holds the selection, so it is tested before
// tableEditor_ is used.
constexpr std::int32_t kCellGranularity = 5;

bool inTableCell(const TQTextLocationEdge& edge) { return edge.location.inTableCell; }

}  // namespace

// Turns a location into a cell number counted through the whole table. With bands of 3 and 2 cells
// at offsets 10 and 11, a location at root offset 11 and cell index 1 gives 3 + 1 = 4. tableStart
// has to be the offset of the table's first band, or the cells before it are left out of the
// count.
std::uint64_t TQTextAreaEditor::cellIndexInTable(const AttributedString& s, std::uint64_t tableStart,
                                                 TQTextLocation location) {
    // The cells of the bands before the location's band come first.
    std::uint64_t index = 0;
    for (std::uint64_t band = tableStart; band < location.rootOffset && band < s.length(); ++band)
        if (const auto* b = s.attributesAtIndex(band)->valueForKey<TQTable>(kInlineTableKey))
            index += b->cells().size();
    return index + (location.inTableCell ? location.locationInTableCell.cellIndex : location.offsetInsideInline);
}

// Null means that the movement has no target under the given rules, so callers must test the
// result. The three branches are a step by whole cells, a step while a table or inline is
// selected, and a character movement inside text.
Ref<const TQDocumentTextRange> TQTextAreaEditor::moveLocation(const TQDocumentTextRange& loc, std::int32_t direction,
                                                              std::int32_t granularity, bool maintainLocationFit) {
    TQTextLocationEdge e{};
    if (granularity == kCellGranularity) {
        e = textLocationEdgeForSteppingOutOfTableCellWithLocation(loc, direction);
        if (!inTableCell(e)) return nullptr;
        const Ref<const TQDocumentTextRange> inCell = loc.locationBySettingTextLocationEdge(e);
        const std::uint64_t length = attributedStringAtLocation(*inCell)->length();
        // Selects the cell's contents except the last character: a length of 6 gives {0, 5}. The
        // test for zero keeps the unsigned subtraction from wrapping in an empty string.
        return inCell->locationBySettingFineRange({0, length > 0 ? length - 1 : 0});
    }
    if (!loc.isTextLocation()) {
        e = textLocationEdgeForSteppingOutOfTableCellWithLocation(loc, direction);
        if (!inTableCell(e)) return nullptr;
        // The step returns a cell location, but a table selection counts cells from the table's
        // start. The text around the table is needed to find that start and add up the bands.
        const Ref<const AttributedString> s = attributedStringAtLocation(*loc.locationBySteppingOutOfTable());
        const std::uint64_t start = getTableRangeAtOffset(*s, loc.location().rootOffset).location;
        return loc.locationBySettingFineOffset(cellIndexInTable(*s, start, e.location));
    }
    const TQCharacterEdge c = loc.characterEdge();
    const Ref<const AttributedString> string = attributedStringAtLocation(loc);
    // The helper sees just the string that holds the caret, so its result is relative to that
    // string. The branches below put the result back into the cell or inline it came from.
    TQArrowMovementsHelper helper(owner_.containerProviderForDocumentTextRange(loc, *this), *string);
    bool steppedOut = false;
    const TQTextLocationEdge r = helper.moveCharacterEdge(c, direction, granularity, &steppedOut);
    const TQTextLocation at = loc.location();
    if (steppedOut && at.inTableCell) {
        e = textLocationEdgeForSteppingOutOfTableCellWithLocation(loc, direction);
    } else if (at.inTableCell) {
        e = TQTextLocationEdgeMake(
            TQTextLocationMakeByPackingInTableCell(at.rootOffset, at.locationInTableCell.cellIndex, r.location),
            r.leadingEdge);
    } else if (at.inlineLocationType == TQInlineLocationType::Plain) {
        e = r;
    } else {
        e = TQTextLocationEdgeMake(TQTextLocationMakeByChangingFineOffset(TQTextLocationGetFineOffset(r.location), at),
                                   r.leadingEdge);
    }
    // With the fit rule on, a movement may not cross a cell's border in either direction. Leaving
    // a cell gives null.
    if (maintainLocationFit && at.inTableCell != inTableCell(e)) {
        if (at.inTableCell) return nullptr;
        // Entering a table from outside: the caret goes past it instead.
        const std::uint64_t root = e.location.rootOffset;
        e = TQTextLocationEdgeMake(TQTextLocationMakePlain(root == TQCharacterEdgeGetRealOffset(c) ? root + 1 : root),
                                   true);
    }
    // Whole units: a table, a variable-length inline or a surrogate pair is never entered.
    std::uint64_t o = TQTextLocationGetFineOffset(e.location);
    bool leading = e.leadingEdge;
    const Ref<const AttributedString> s = attributedStringAtLocation(*loc.locationBySettingTextLocationEdge(e));
    const Range q = quantizeCharacterOffsetToRange(*s, o);
    // The side is chosen by comparing with the offset the movement began from. For a surrogate
    // pair {4, 2}, a move from 4 that lands on 5 goes on to 6 with a trailing edge, and a move
    // from 6 that lands on 5 goes back to 4 with a leading edge.
    if (q.length > 0) {
        if (o <= c.fOffset) {
            o = q.location;
            leading = true;
        } else {
            o = MaxRange(q);
            leading = false;
        }
    }
    // Keeps the caret on an existing character: in a string of length 12, offset 12 becomes 11.
    // The length test comes first because length - 1 would wrap for an empty string.
    if (s->length() > 0 && o >= s->length()) {
        o = s->length() - 1;
        leading = true;
    }
    return loc.locationBySettingTextLocationEdge(
        TQTextLocationEdgeMake(TQTextLocationMakeByChangingFineOffset(o, e.location), leading));
}

// Gives the point from which the next movement starts. It sets no selection.
Ref<const TQDocumentTextRange> TQTextAreaEditor::selectionEndLocationForMovementInDirection(std::int32_t direction,
                                                                                            bool extending) const {
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    if (current->isTextLocation()) {
        const TQCurrentEditor* editor = currentEditor();
        const Range selected = editor ? editor->selectedRange() : Range{0, 0};
        TQCharacterEdge end{MaxRange(selected), true};
        if (const TQTextEditor* text = currentEventResponderEditor())
            end = text->selection().selectionEndCharacterEdge();
        // A plain arrow press over a selection starts from one of its borders, not from the moving
        // end. For {5, 3}, right and down start from 8 and the other directions from 5.
        if (selected.length > 0 && !extending) {
            const bool forward = direction == kTQMoveRight || direction == kTQMoveDown;
            end = {forward ? MaxRange(selected) : selected.location, true};
        }
        return current->locationBySettingCharacterEdge(end);
    }
    // For a selected table the fine offset is the index of the cell at the selection's moving end.
    if (current->inlineType() == TQInlineLocationType::Table && current_ == Kind::Table)
        return current->locationBySettingFineRange({tableEditor_->selectionEnd(), 0});
    return nullptr;
}

Ref<const TQDocumentTextRange> TQTextAreaEditor::collapsedCellSelectionLocation(std::int32_t direction) const {
    const std::vector<TQCellSpecRef> cells =
        current_ == Kind::Table ? tableEditor_->selectedCells() : std::vector<TQCellSpecRef>{};
    if (cells.empty()) return nullptr;
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    const Ref<const AttributedString> s = attributedStringAtLocation(*current->locationBySteppingOutOfTable());
    // The callback captures this and direction by reference, so it must not be used after this
    // call has returned.
    return TQCollapsedCellSelectionLocation(*current, *s, cells, direction, [&](const TQDocumentTextRange& inCell) {
        return textLocationEdgeForSteppingOutOfTableCellWithLocation(inCell, direction);
    });
}

void TQTextAreaEditor::setSelectionEndLocation(const TQDocumentTextRange& loc, bool extend) {
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    // A location that fits can be reached by the editor already in use, so no switch is made. If
    // neither branch applies, the selection stays as it is.
    if (current->fitsWithDocumentTextRange(loc)) {
        if (loc.isTextLocation()) {
            if (TQTextEditor* text = currentEventResponderEditor())
                text->setSelectionEndEdge(loc.characterEdge(), extend);
        } else if (loc.inlineType() == TQInlineLocationType::Table && current_ == Kind::Table) {
            tableEditor_->setSelectionEndExtend(loc.fineOffset(false), extend);
        }
        return;
    }
    // Both locations must be in cells before their tables are compared. This is an extension from
    // one cell into another of the same table, which a text selection cannot hold, so it becomes a
    // selection of cells.
    if (extend && loc.location().inTableCell && current->location().inTableCell &&
        rangeOfTableAtLocation(loc)->isEqualToDocumentTextRange(rangeOfTableAtLocation(*current).get())) {
        const Ref<const TQDocumentTextRange> table = rangeOfTableAtLocation(loc);
        const Ref<const AttributedString> s = attributedStringAtLocation(*table);
        const std::uint64_t start = table->fineRange().location;
        // From the cell where the text selection began (the anchor) to the one reached.
        const std::uint64_t a = cellIndexInTable(*s, start, loc.location());
        const std::uint64_t b = cellIndexInTable(*s, start, current->location());
        // Selects the anchor cell first, which is meant to bring in the table editor; the
        // extension below then moves the other end to cell a. Both indexes were computed before
        // this switch.
        selectTextLocationRange(TQTextLocationRangeMake(0, TQTextLocationMakeTableInline(start, b)));
        // The selection call above can change current_, so the kind is read afresh before the
        // table editor is used.
        if (current_ == Kind::Table)
            tableEditor_->setSelectionEndExtend(a, true);
        else
            TQLog_imp(1, QStringLiteral("%1 current editor not table for some reason"),
                      QStringLiteral("-[TQTextAreaEditor setSelectionEndLocation:extend:]"));
        return;
    }
    // In the remaining cases the location replaces the selection, and extend has no effect.
    selectDocumentTextRange(&loc);
}

// Swaps which end of an unchanged selection moves next. A location that is neither the start nor
// the end is logged and refused.
void TQTextAreaEditor::markLocationAsSelectionEnd(const TQDocumentTextRange& loc) {
    const TQTextLocationRange current = currentTextLocationRange();
    const bool isStart = TQTextLocationsEqual(loc.location(), current.location);
    const bool isEnd = TQTextLocationsEqual(loc.location(), TQTextLocationRangeMax(current));
    if (!isStart && !isEnd) {
        TQLog_imp(1, QStringLiteral("%1 location is not one of the current selection edges (%2)"),
                  QStringLiteral("-[TQTextAreaEditor markLocationAsSelectionEnd:]"), loc.description());
        return;
    }
    const std::uint64_t offset = loc.fineOffset(false);
    if (current_ == Kind::Table) {
        tableEditor_->markOffsetAsSelectionEnd(offset);
        return;
    }
    // The other end becomes the anchor.
    if (TQTextEditor* text = currentEventResponderEditor()) {
        const Range selected = text->selectedRange();
        // For a selection {4, 6}, marking 4 makes 10 the anchor, and marking 10 makes 4 the
        // anchor. For an empty selection both ends are the same offset.
        const std::uint64_t anchor = offset == selected.location ? MaxRange(selected) : selected.location;
        text->rawSetSelection({anchor, offset, true});
    }
}

}  // namespace kavrit
