/*
 * Reads, rebuilds, compares and adjusts positions in nested text. The public functions take
 * locations by value and answer new ones, so nothing is shared and a caller must use the result.
 * Which field counts as an offset is settled by two tests: the cell flag picks the enclosing
 * offset, and the inline type decides whether the fine offset is that same field or the inner one.
 * Stepping, range ends and containment rest on the fine offset. Adjusting a range after an edit
 * first asks whether both lie in the same string, and otherwise moves the character that holds the
 * range.
 */
#include "model/vocabulary/TQTextLocation.h"

#include "base/Log.h"
#include "platform/foundation/Exception.h"

namespace kavrit {

namespace {

// Type checks work on the raw number because a location may hold a value that no enumerator names.
constexpr std::int32_t typeValue(TQInlineLocationType t) { return static_cast<std::int32_t>(t); }

// Looks at the inline type alone, so a plain location in a cell passes too;
// TQTextLocationIsPlainLocation also demands that it lie outside cells.
bool isPlainType(const TQTextLocation& l) { return l.inlineLocationType == TQInlineLocationType::Plain; }

// Types 1-15: the fine offset is the inner offset.
bool isKnownInlineType(TQInlineLocationType t) { return typeValue(t) >= 1 && typeValue(t) <= 15; }

std::uint64_t enclosingOffset(const TQTextLocation& l) {
    return l.inTableCell ? l.locationInTableCell.offsetInsideCell : l.rootOffset;
}

void setEnclosingOffset(TQTextLocation& l, std::uint64_t offset) {
    if (l.inTableCell)
        l.locationInTableCell.offsetInsideCell = offset;
    else
        l.rootOffset = offset;
}

// The field the fine offset lives in (for an unknown type, the inner offset, as stepping does).
std::uint64_t& fineField(TQTextLocation& l) {
    // The type is tested before the cell: for a hyperlink in a cell the innermost string is the
    // hyperlink's, so the inner offset wins. The reference points into the caller's location,
    // which must outlive it.
    if (!isPlainType(l)) return l.offsetInsideInline;
    return l.inTableCell ? l.locationInTableCell.offsetInsideCell : l.rootOffset;
}

// offset + delta, never below 0.
std::uint64_t offsetBy(std::uint64_t offset, std::int64_t delta) {
    if (delta >= 0) return offset + static_cast<std::uint64_t>(delta);
    // Negating after the cast to unsigned keeps even the smallest 64-bit delta well defined. With
    // offset 3 and delta -5 the size is 5, which is not below 3, so the result is 0 rather than a
    // wrapped number.
    const std::uint64_t size = 0 - static_cast<std::uint64_t>(delta);
    return size >= offset ? 0 : offset - size;
}

// Takes an unsigned count, so a range length can be added without passing through a signed delta.
TQTextLocation withFineOffsetAdded(TQTextLocation l, std::uint64_t n) {
    fineField(l) += n;
    return l;
}

// Being noreturn lets a function such as TQTextLocationGetCellIndex end in a raise without
// returning a value.
[[noreturn]] void raise(const char* reason) { TQRaise(kInternalInconsistencyException, QString::fromLatin1(reason)); }

// The range's fine range adjusted against a change in the same string that starts at changeStart.
TQTextLocationRange adjustFineRange(TQTextLocationRange range, std::uint64_t changeStart, std::uint64_t changeLength,
                                    std::int64_t delta) {
    // Works on bare offsets in the innermost string, then puts the new offset back into the old
    // location, so that cell, inline type and annotation survive the adjustment.
    const Range adjusted =
        NSRangeAdjustForChangeInRange(TQTextLocationRangeGetRange(range), delta, Range{changeStart, changeLength});
    return TQTextLocationRangeMakeBySettingFineRange(adjusted, range.location);
}

const char* descriptionWord(TQInlineLocationType t) {
    // Indexed by type value, so the order must follow TQInlineLocationType; a new type needs a
    // word here and a wider isKnownInlineType.
    static const char* const words[] = {
        nullptr, "Annotation", "Autotitle", "Citation",   "InlineElement", "WrappableInline", "Hyperlink", "Table",
        "XRef",  "Bookmark",   "IndexMark", "StoryPoint", "CustomInline",  "NoteReference",   "TextBox",   "Date",
    };
    // The range check comes before the indexing, which keeps negative and too large type values
    // out of the array.
    return isKnownInlineType(t) ? words[typeValue(t)] : nullptr;
}

}  // namespace

TQTextLocationRange TQTextLocationRangeMakeBySettingFineRange(Range range, TQTextLocation location) {
    return TQTextLocationRange{TQTextLocationMakeByChangingFineOffset(range.location, location), range.length};
}

std::uint64_t TQTextLocationGetFineOffset(TQTextLocation l) {
    // A plain location at 4 in a cell gives 4; a hyperlink at 3 with inner offset 1 gives 1. A
    // type out of range gives kNotFound here, although fineField would pick its inner offset.
    if (isPlainType(l)) return enclosingOffset(l);
    if (isKnownInlineType(l.inlineLocationType)) return l.offsetInsideInline;
    return kNotFound;
}

std::uint64_t TQTextLocationInlineOffset(TQTextLocation l) {
    if (isPlainType(l)) raise("TQTextLocationInlineOffset: not an inline location");
    return enclosingOffset(l);
}

// Gives the same result as TQTextLocationInlineOffset; only the text of the exception differs.
std::uint64_t TQTextLocationGetInlineOffset(TQTextLocation l) {
    if (isPlainType(l)) raise("TQTextLocationGetTextInlineOffset: not an inline");
    return enclosingOffset(l);
}

TQTableCellLocation TQTextLocationGetTableCellLocation(TQTextLocation l) {
    if (!l.inTableCell) raise("TQTextLocationGetTableCellLocation: not a table location");
    return l.locationInTableCell;
}

TQTableCellLocation TQTextLocationGetLocationInTable(TQTextLocation l) {
    if (!l.inTableCell) raise("TQTextLocationGetLocationInsideCell: not a table location");
    return l.locationInTableCell;
}

std::uint64_t TQTextLocationGetCellIndex(TQTextLocation l) {
    // The cell flag is asked first: for a table inline that itself stands in a cell, the answer is
    // the index of the surrounding cell, not the inner offset.
    if (l.inTableCell) return l.locationInTableCell.cellIndex;
    if (l.inlineLocationType == TQInlineLocationType::Table) return l.offsetInsideInline;
    raise("tqindex_t TQTextLocationGetCellIndex(TQTextLocation): not a table location");
}

std::uint64_t TQTextLocationGetTableOffset(TQTextLocation l) {
    if (!l.inTableCell && l.inlineLocationType != TQInlineLocationType::Table)
        raise("TQTextLocationGetTableOffset: not a table location");
    // Both accepted forms keep the table's character in the root offset, so no case split is
    // needed.
    return l.rootOffset;
}

std::uint64_t TQTextLocationGetAutotitleOffset(TQTextLocation l) {
    if (l.inlineLocationType != TQInlineLocationType::Autotitle)
        raise("TQTextLocationGetAutotitleOffset: bad location type");
    return l.rootOffset;
}

Range TQTextLocationRangeGetRange(TQTextLocationRange r) {
    return Range{TQTextLocationGetFineOffset(r.location), r.length};
}

TQCharacterEdge TQTextLocationEdgeGetCharacterEdge(TQTextLocationEdge e) {
    TQCharacterEdge edge;
    edge.fOffset = TQTextLocationGetFineOffset(e.location);
    edge.fLeadingEdge = e.leadingEdge;
    return edge;
}

QString TQTextLocationDescription(TQTextLocation l) {
    QString text;
    // A plain location at offset 4 of cell 2 in the table at 10 reads "Table (10, 2) 4". An
    // unknown type has no word, so only its numbers appear, as in "(3) 1".
    if (l.inTableCell) text += QStringLiteral("Table (%1, %2)").arg(l.rootOffset).arg(l.locationInTableCell.cellIndex);
    if (isPlainType(l)) {
        text += QStringLiteral(" %1").arg(enclosingOffset(l));
        return text;
    }
    if (const char* word = descriptionWord(l.inlineLocationType)) {
        text += QLatin1Char(' ');
        text += QLatin1String(word);
    }
    text += QStringLiteral("(%1) %2").arg(enclosingOffset(l)).arg(l.offsetInsideInline);
    return text;
}

TQTextLocation TQTextLocationMakeByChangingFineOffset(std::uint64_t newOffset, TQTextLocation l) {
    fineField(l) = newOffset;
    return l;
}

TQTextLocation TQTextLocationMakeByOffsettingEnclosingOffset(std::int64_t delta, TQTextLocation l) {
    // Moves the root offset, stopping at 0. For a location in a cell that is the table's
    // character, and the offset inside the cell stays.
    l.rootOffset = offsetBy(l.rootOffset, delta);
    return l;
}

TQTextLocation TQTextLocationMakeByChangingInlineOffset(std::uint64_t newOffset, TQTextLocation l) {
    if (isPlainType(l)) raise("TQTextLocationMakeByChangingInlineOffset: location is not an inline");
    // In a cell this moves the inline's character within the cell's string; the table's own offset
    // and the inner offset stay.
    setEnclosingOffset(l, newOffset);
    return l;
}

TQTextLocation TQTextLocationMakeByChangingTableOffset(std::uint64_t newOffset, TQTextLocation l) {
    if (!l.inTableCell && l.inlineLocationType != TQInlineLocationType::Table)
        raise("TQTextLocationMakeByChangingTableOffset: not a table location");
    l.rootOffset = newOffset;
    return l;
}

TQTextLocation TQTextLocationMakeByMakingInline(TQInlineLocationType type, std::uint64_t offsetInsideInline,
                                                TQTextLocation l) {
    // Inlines do not nest in a location: there is one type and one inner offset, so a second
    // inline would overwrite the first. A surrounding cell is allowed and kept.
    if (!isPlainType(l)) raise("TQTextLocationMakeByMakingInline: tried to make inline from inline");
    l.inlineLocationType = type;
    l.offsetInsideInline = offsetInsideInline;
    return l;
}

TQTextLocation TQTextLocationMakeByMakingAnnotation(std::uint64_t annotationID, std::uint64_t offsetInsideInline,
                                                    TQTextLocation l) {
    if (!isPlainType(l)) raise("TQTextLocationMakeByMakingAnnotation: tried to make inline from inline");
    l.inlineLocationType = TQInlineLocationType::Annotation;
    l.annotationID = annotationID;
    l.offsetInsideInline = offsetInsideInline;
    return l;
}

TQTextLocation TQTextLocationMakeByEnclosingInInline(TQInlineLocationType type, TQTextLocation l) {
    // Cells are refused as well as inlines, because only the root offset is carried over. Plain
    // offset 7 enclosed as a hyperlink becomes root offset 0 with inner offset 7.
    if (!TQTextLocationIsPlainLocation(l)) raise("non plain locations not supported");
    TQTextLocation result;
    result.inlineLocationType = type;
    result.annotationID = l.annotationID;
    result.offsetInsideInline = l.rootOffset;
    return result;
}

TQTextLocation TQTextLocationMakeByPackingInTableCell(std::uint64_t tableOffset, std::uint64_t cellIndex,
                                                      TQTextLocation l) {
    if (l.inTableCell) raise("TQTextLocationMakeByPackingInTableCell: tried to make table from table");
    // The old root offset must be saved as the offset in the cell before the table's offset
    // replaces it. Offset 4 packed into cell 2 of the table at 10 becomes root 10, cell 2, offset
    // 4. An inline type and its inner offset go along unchanged.
    l.locationInTableCell = TQTableCellLocationMake(cellIndex, l.rootOffset);
    l.rootOffset = tableOffset;
    l.inTableCell = true;
    return l;
}

TQTextLocation TQTextLocationMakeByUnpackingTableCell(TQTextLocation l) {
    if (!l.inTableCell) return l;
    // Undoes the packing: the offset in the cell must be copied out before the cell fields are
    // cleared. The table's offset and cell index are lost, so a caller that needs them must read
    // them first.
    l.rootOffset = l.locationInTableCell.offsetInsideCell;
    l.inTableCell = false;
    l.locationInTableCell = TQTableCellLocation{};
    return l;
}

TQTextLocation TQTextLocationInlineLoation(TQTextLocation l) {
    if (isPlainType(l)) raise("TQTextLocationInlineLoation: not inline location");
    // With the type plain, the enclosing offset, which is left untouched, becomes the fine offset:
    // a hyperlink at 3 with inner offset 1 turns into plain 3.
    l.inlineLocationType = TQInlineLocationType::Plain;
    l.annotationID = 0;
    l.offsetInsideInline = 0;
    if (!l.inTableCell) l.locationInTableCell = TQTableCellLocation{};
    return l;
}

TQTextLocation TQTextLocationStepOutOfInline(TQTextLocation l) { return TQTextLocationInlineLoation(l); }

TQTextLocation TQTextLocationTableLocation(TQTextLocation l) {
    if (!l.inTableCell) raise("TQTextLocationTableLocation: not a table location");
    // Starts from a fresh plain location, so any inline inside the cell is dropped together with
    // the cell.
    return TQTextLocationMakePlain(l.rootOffset);
}

TQTextLocation TQTextLocationStepCharacters(std::int64_t delta, TQTextLocation l) {
    // The reference is into this function's own copy. Stepping a hyperlink at 3 with inner offset
    // 1 by -4 gives inner offset 0 and leaves the hyperlink at 3.
    std::uint64_t& field = fineField(l);
    field = offsetBy(field, delta);
    return l;
}

TQTextLocation TQTextLocationStepOneCharacter(TQTextLocation l) { return withFineOffsetAdded(l, 1); }

TQTextLocation TQTextLocationRangeGetLocationAfter(TQTextLocationRange r) {
    // The location just past the last character, or the start itself for an empty range;
    // TQTextLocationRangeMax gives the same.
    return withFineOffsetAdded(r.location, r.length);
}

TQTextLocation TQTextLocationRangeMax(TQTextLocationRange r) { return withFineOffsetAdded(r.location, r.length); }

TQTextLocation TQTextLocationEdgeGetRealLocation(TQTextLocationEdge e) {
    // A trailing edge at 5 belongs to character 4. At offset 0 no character comes before, so the
    // location is returned as it is.
    if (e.leadingEdge || TQTextLocationGetFineOffset(e.location) == 0) return e.location;
    return TQTextLocationStepCharacters(-1, e.location);
}

namespace {

// The backward-search form moves the root offset, the cell index and (for types 2 and up) the
// offset in the cell by one.
TQTextLocation adaptBackwards(TQTextLocation l, std::uint64_t step) {
    // Outside cells, plain and annotation locations pass through unchanged. The inner offset of an
    // inline is not moved in either form.
    const bool typeTwoOrMore = typeValue(l.inlineLocationType) >= 2;
    if (l.inTableCell) {
        l.rootOffset += step;
        l.locationInTableCell.cellIndex += step;
        if (typeTwoOrMore) l.locationInTableCell.offsetInsideCell += step;
    } else if (typeTwoOrMore) {
        l.rootOffset += step;
    }
    return l;
}

}  // namespace

TQTextLocation TQTextLocationAdaptToBackwards(TQTextLocation l) { return adaptBackwards(l, 1); }

TQTextLocation TQTextLocationAdaptFromBackwards(TQTextLocation l) {
    // Adding the largest unsigned value wraps round to subtracting one: 5 becomes 4. The step
    // changes neither the type nor the cell flag, so both directions take the same branches and
    // cancel out. A moved field must be at least 1, as there is no stop at 0 here.
    return adaptBackwards(l, static_cast<std::uint64_t>(-1));
}

TQTextLocationRange TQTextLocationRangeAdaptFromBackwards(TQTextLocationRange r) {
    return TQTextLocationRange{TQTextLocationAdaptFromBackwards(r.location), r.length};
}

bool TQTextLocationsEqual(TQTextLocation a, TQTextLocation b) {
    if (a.rootOffset != b.rootOffset || a.inTableCell != b.inTableCell || a.inlineLocationType != b.inlineLocationType)
        return false;
    // Cell fields count only in a cell, so leftovers in them do not make two outside locations
    // differ.
    if (a.inTableCell && !TQTableCellLocationsEqual(a.locationInTableCell, b.locationInTableCell)) return false;
    const std::int32_t type = typeValue(a.inlineLocationType);
    if (type == 1) return a.annotationID == b.annotationID && a.offsetInsideInline == b.offsetInsideInline;
    if (type >= 2 && type <= 15) return a.offsetInsideInline == b.offsetInsideInline;
    // Plain locations ignore the annotation and inner offset, and types out of range ignore them
    // too.
    return true;
}

bool TQTextLocationRangesEqual(TQTextLocationRange a, TQTextLocationRange b) {
    return a.length == b.length && TQTextLocationsEqual(a.location, b.location);
}

int TQTextLocationsCompare(TQTextLocation a, TQTextLocation b) {
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // Each key decides only when all before it tie. At equal offsets plain sorts before inline, as
    // its type value is 0: plain 10, then a hyperlink at 10, then plain 11.
    if (int c = order(a.rootOffset, b.rootOffset)) return c;
    if (int c = order(a.inTableCell, b.inTableCell)) return c;
    if (a.inTableCell) {
        if (int c = order(a.locationInTableCell.cellIndex, b.locationInTableCell.cellIndex)) return c;
        if (int c = order(a.locationInTableCell.offsetInsideCell, b.locationInTableCell.offsetInsideCell)) return c;
    }
    if (int c = order(typeValue(a.inlineLocationType), typeValue(b.inlineLocationType))) return c;
    // Plain locations may carry unused inline fields, which must not influence the order.
    if (isPlainType(a)) return 0;
    if (a.inlineLocationType == TQInlineLocationType::Annotation) {
        if (int c = order(a.annotationID, b.annotationID)) return c;
    }
    return order(a.offsetInsideInline, b.offsetInsideInline);
}

bool TQTextLocationsFit(TQTextLocation a, TQTextLocation b) {
    // Two plain locations outside cells fit whatever their offsets, since both lie in the top
    // string.
    if (a.inTableCell != b.inTableCell || a.inlineLocationType != b.inlineLocationType) return false;
    if (a.inTableCell && !TQTextLocationsInSameCell(a, b)) return false;
    // Sharing an inline's string means being in the same element, so its character must match. The
    // annotation ID is compared for every inline type, not just annotations.
    if (!isPlainType(a)) return a.annotationID == b.annotationID && enclosingOffset(a) == enclosingOffset(b);
    return true;
}

bool TQTextLocationsInSameCell(TQTextLocation a, TQTextLocation b) {
    return a.inTableCell && b.inTableCell && a.rootOffset == b.rootOffset &&
           a.locationInTableCell.cellIndex == b.locationInTableCell.cellIndex;
}

bool TQTextLocationWithinRange(TQTextLocation l, TQTextLocationRange r) {
    const TQTextLocation& rl = r.location;
    if (rl.inTableCell && !TQTextLocationsInSameCell(l, rl)) return false;
    const std::uint64_t rEnclosing = enclosingOffset(rl);
    // Measured at the level of the range: for a range outside cells, a location in a cell counts
    // as its table's character. A location in the table at 10 thus lies in the plain range from 8
    // with length 5.
    const std::uint64_t lEnclosing = rl.inTableCell ? l.locationInTableCell.offsetInsideCell : l.rootOffset;
    if (typeValue(rl.inlineLocationType) > 14) return false;
    if (TQInlineLocationTypeHasText(rl.inlineLocationType)) {
        if (lEnclosing != rEnclosing || l.inlineLocationType != rl.inlineLocationType ||
            l.annotationID != rl.annotationID)
            return false;
        // The start is compared first so that the subtraction cannot wrap, and no end is computed
        // that might overflow. From 3 with length 2, offsets 3 and 4 are inside and 5 is not; an
        // empty range holds nothing.
        return rl.offsetInsideInline <= l.offsetInsideInline && l.offsetInsideInline - rl.offsetInsideInline < r.length;
    }
    // An inline type without text has no string for a range to run through, so such a range
    // contains no location.
    if (!isPlainType(rl)) return false;
    return rEnclosing <= lEnclosing && lEnclosing - rEnclosing < r.length;
}

bool TQTextLocationRangeContainsRange(TQTextLocationRange outer, TQTextLocationRange inner) {
    if (!TQTextLocationWithinRange(inner.location, outer)) return false;
    // Tests the last character, not the end. The length check must come first, as 0 - 1 would
    // wrap. An empty inner range still has to start on a character of the outer one, so one at the
    // outer end is not contained.
    return inner.length == 0 || TQTextLocationWithinRange(withFineOffsetAdded(inner.location, inner.length - 1), outer);
}

bool TQTextLocationRangesIntersect(TQTextLocationRange a, TQTextLocationRange b) {
    // Both tests are strict: 3 with length 2 and 5 with length 2 only touch at 5. An empty range
    // strictly inside another does intersect it.
    return TQTextLocationsCompare(b.location, TQTextLocationRangeMax(a)) < 0 &&
           TQTextLocationsCompare(a.location, TQTextLocationRangeMax(b)) < 0;
}

TQTextLocationRange TQTextLocationRangeAdjustForChangeInRange(std::int64_t delta, TQTextLocationRange range,
                                                              TQTextLocationRange changedRange) {
    // A replacement of equal length moves nothing, even when it overlaps the range.
    if (delta == 0) return range;

    // The same string: the fine ranges follow the edit.
    if (TQTextLocationsFit(range.location, changedRange.location))
        return adjustFineRange(range, TQTextLocationGetFineOffset(changedRange.location), changedRange.length, delta);

    TQTextLocation change = changedRange.location;
    const TQInlineLocationType changeType = change.inlineLocationType;
    // An edit in an annotation's text affects only ranges in that same annotation, which were
    // handled above. This must stand before the next test, since annotations count as types with
    // text.
    if (changeType == TQInlineLocationType::Annotation) return range;

    // A change inside an inline's text counts as a change of that length at the inline's character.
    if (TQInlineLocationTypeHasText(changeType)) {
        // From here on the change is plain at the inline's character, still in the inline's cell
        // if it has one, so it can be compared with ranges in the enclosing string.
        change = TQTextLocationStepOutOfInline(change);
        if (isPlainType(range.location) && TQTextLocationsFit(range.location, change))
            return adjustFineRange(range, enclosingOffset(change), changedRange.length, delta);
    }

    // An insertion exactly at the table's or inline's character pushes it along, as it does a plain
    // range that starts there.
    const bool insertionInEnclosingString = isPlainType(changedRange.location) && changedRange.length == 0;
    // Inserting at 10 pushes an inline at 10 along, while replacing the character at 10 leaves it
    // there. The insertion flag comes from the original change, so typing inside an inline's text
    // does not count as an insertion before that inline.
    auto changeComesBefore = [&](std::uint64_t changeOffset, std::uint64_t offset) {
        return changeOffset < offset || (insertionInEnclosingString && changeOffset == offset);
    };
    // Read after the step out, so a change in an inline's text is now plain and is placed by its
    // enclosing offset.
    const std::int32_t type = typeValue(change.inlineLocationType);
    const bool innerOffset = type >= 2 && type <= 15;

    TQTextLocationRange result = range;
    TQTextLocation& l = result.location;
    if (!change.inTableCell) {
        const std::uint64_t changeOffset = innerOffset ? change.offsetInsideInline : change.rootOffset;
        if (l.inTableCell) {
            // For a range in the table at 10, adding 3 characters at 4 moves the table to 13, and
            // a change at 12 leaves it. Cell index and offset in the cell stay, because the cell's
            // string was not edited.
            if (changeComesBefore(changeOffset, l.rootOffset))
                l = TQTextLocationMakeByChangingTableOffset(offsetBy(l.rootOffset, delta), l);
        } else if (!isPlainType(l)) {
            // Only the inline's character moves; the range's inner offset and length count in the
            // inline's own text, which did not change.
            if (changeComesBefore(changeOffset, l.rootOffset)) l.rootOffset = offsetBy(l.rootOffset, delta);
        } else {
            TQLog_imp(1, QStringLiteral("%1: change inside an inline without text (%2), range (%3) left as it was"),
                      "TQTextLocationRangeAdjustForChangeInRange", TQTextLocationDescription(changedRange.location),
                      TQTextLocationDescription(range.location));
        }
        return result;
    }

    // An edit in a cell leaves the string around the table as long as before, so ranges outside
    // this cell stay. Within the cell, only a range in an inline goes on from here.
    if (!l.inTableCell || isPlainType(l) || !TQTextLocationsInSameCell(l, change)) return result;
    const std::uint64_t changeOffset =
        innerOffset ? change.offsetInsideInline : change.locationInTableCell.offsetInsideCell;
    // The table's offset stays; only the inline's place in the cell's string shifts.
    if (changeComesBefore(changeOffset, l.locationInTableCell.offsetInsideCell))
        l.locationInTableCell.offsetInsideCell = offsetBy(l.locationInTableCell.offsetInsideCell, delta);
    return result;
}

}  // namespace kavrit
