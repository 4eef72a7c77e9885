#pragma once
// A position anywhere in the tree of model text: an offset in the top string, optionally inside
// one cell of the table at that offset, optionally inside one inline element (an annotation,
// autotitle, citation, hyperlink or text box carries a text of its own). Plain values of fixed
// size; every function is pure and allocates nothing, except TQTextLocationDescription.
//
// Enclosing offset: where the location (or its inline element) stands in the string that holds
// it: offsetInsideCell in a cell, else rootOffset.
// Fine offset: the offset in the innermost string: offsetInsideInline for inline types, the
// enclosing offset for a plain location, kNotFound for a type value out of range.
//
// Misuse raises kInternalInconsistencyException with a text naming the function.

#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstdint>

#include "base/TQValueTypes.h"

namespace kavrit {

// The kind of inline element a location lies in. Values outside 0-15 can reach a location (it is
// a 32-bit field) and are handled by every function.
enum class TQInlineLocationType : std::int32_t {
    Plain = 0,
    Annotation = 1,
    Autotitle = 2,
    Citation = 3,
    InlineElement = 4,  // graphic object
    WrappableInline = 5,
    Hyperlink = 6,
    Table = 7,  // the inner offset is a cell index
    CrossReference = 8,
    Bookmark = 9,
    IndexMark = 10,
    StoryPoint = 11,
    CustomInline = 12,
    NoteReference = 13,
    TextBox = 14,
    Date = 15,
};

// The types whose element carries a text: annotation, autotitle, citation, hyperlink, text box.
inline constexpr std::uint32_t kTQInlineTextLocationTypesMask = 0x404E;

constexpr bool TQInlineLocationTypeHasText(TQInlineLocationType type) {
    const auto v = static_cast<std::int32_t>(type);
    return v >= 0 && v < 32 && ((kTQInlineTextLocationTypesMask >> v) & 1u) != 0;
}

struct TQTableCellLocation {
    std::uint64_t cellIndex = 0;
    std::uint64_t offsetInsideCell = 0;
};

struct TQTextLocation {
    // Offset in the top string; in a cell, the offset of the table's character; kNotFound marks
    // the not-found location.
    std::uint64_t rootOffset = 0;
    bool inTableCell = false;
    // Valid only while inTableCell is set.
    TQTableCellLocation locationInTableCell;
    TQInlineLocationType inlineLocationType = TQInlineLocationType::Plain;
    // Meaningful only for annotations.
    std::uint64_t annotationID = 0;
    // Offset inside the inline element's text; the cell index for TQInlineLocationType::Table.
    std::uint64_t offsetInsideInline = 0;
};

// A location and a length counted in the string in which the location's fine offset counts.
struct TQTextLocationRange {
    TQTextLocation location;
    std::uint64_t length = 0;
};

struct TQTextLocationEdge {
    TQTextLocation location;
    bool leadingEdge = false;
};

// Makers; every field not named is 0.
constexpr TQTextLocation TQTextLocationMakePlain(std::uint64_t offset) {
    TQTextLocation l;
    l.rootOffset = offset;
    return l;
}
constexpr TQTableCellLocation TQTableCellLocationMake(std::uint64_t cellIndex, std::uint64_t offsetInsideCell) {
    return TQTableCellLocation{cellIndex, offsetInsideCell};
}
constexpr TQTextLocation TQTextLocationMakeTableCell(std::uint64_t tableOffset, std::uint64_t cellIndex,
                                                     std::uint64_t offsetInsideCell) {
    TQTextLocation l;
    l.rootOffset = tableOffset;
    l.inTableCell = true;
    l.locationInTableCell = TQTableCellLocationMake(cellIndex, offsetInsideCell);
    return l;
}
constexpr TQTextLocation TQTextLocationMakeTableInline(std::uint64_t tableOffset, std::uint64_t cellIndex) {
    TQTextLocation l;
    l.rootOffset = tableOffset;
    l.inlineLocationType = TQInlineLocationType::Table;
    l.offsetInsideInline = cellIndex;
    return l;
}
constexpr TQTextLocation TQTextLocationMakeAutotitle(std::uint64_t offset, std::uint64_t offsetInsideInline) {
    TQTextLocation l;
    l.rootOffset = offset;
    l.inlineLocationType = TQInlineLocationType::Autotitle;
    l.offsetInsideInline = offsetInsideInline;
    return l;
}
constexpr TQTextLocation TQTextLocationMakeWrappableInline(std::uint64_t offset) {
    TQTextLocation l;
    l.rootOffset = offset;
    l.inlineLocationType = TQInlineLocationType::WrappableInline;
    return l;
}
constexpr TQTextLocation TQTextLocationMakeInlineElement(std::uint64_t offset) {
    TQTextLocation l;
    l.rootOffset = offset;
    l.inlineLocationType = TQInlineLocationType::InlineElement;
    return l;
}
constexpr TQTextLocationRange TQTextLocationRangeMake(std::uint64_t length, TQTextLocation location) {
    return TQTextLocationRange{location, length};
}
// The not-found location with length 0.
constexpr TQTextLocationRange TQTextLocationRangeMakeEmpty() {
    return TQTextLocationRange{TQTextLocationMakePlain(kNotFound), 0};
}
constexpr TQTextLocationRange TQTextLocationRangeMakeFromNSRange(Range range) {
    return TQTextLocationRange{TQTextLocationMakePlain(range.location), range.length};
}
// The location with its fine offset set to range.location, and range.length.
TQTextLocationRange TQTextLocationRangeMakeBySettingFineRange(Range range, TQTextLocation location);
constexpr TQTextLocationEdge TQTextLocationEdgeMake(TQTextLocation location, bool leadingEdge) {
    return TQTextLocationEdge{location, leadingEdge};
}
constexpr TQTextLocationEdge TQTextLocationEdgeMakeFromCharacterEdge(TQCharacterEdge edge) {
    return TQTextLocationEdge{TQTextLocationMakePlain(edge.fOffset), edge.fLeadingEdge};
}

// Queries.
constexpr std::uint64_t TQTextLocationRootOffset(TQTextLocation l) { return l.rootOffset; }
constexpr bool TQTextLocationInTableCell(TQTextLocation l) { return l.inTableCell; }
constexpr TQInlineLocationType TQTextLocationInlineType(TQTextLocation l) { return l.inlineLocationType; }
constexpr bool TQTextLocationIsInlineLocation(TQTextLocation l) {
    return l.inlineLocationType != TQInlineLocationType::Plain;
}
constexpr bool TQTextLocationIsPlainLocation(TQTextLocation l) {
    return !l.inTableCell && l.inlineLocationType == TQInlineLocationType::Plain;
}
constexpr bool TQTextLocationNotFound(TQTextLocation l) { return l.rootOffset == kNotFound; }
std::uint64_t TQTextLocationGetFineOffset(TQTextLocation l);
// The enclosing offset of an inline location; both raise for a plain location.
std::uint64_t TQTextLocationInlineOffset(TQTextLocation l);
std::uint64_t TQTextLocationGetInlineOffset(TQTextLocation l);
// The cell location; both raise when not in a cell.
TQTableCellLocation TQTextLocationGetTableCellLocation(TQTextLocation l);
TQTableCellLocation TQTextLocationGetLocationInTable(TQTextLocation l);
// The cell index of a location in a cell or of a table location; raises otherwise.
std::uint64_t TQTextLocationGetCellIndex(TQTextLocation l);
// rootOffset of a location in a cell or of a table location; raises otherwise.
std::uint64_t TQTextLocationGetTableOffset(TQTextLocation l);
// rootOffset of an autotitle location; raises otherwise.
std::uint64_t TQTextLocationGetAutotitleOffset(TQTextLocation l);
constexpr bool TQTextLocationInRootRange(Range range, TQTextLocation l) {
    return range.location <= l.rootOffset && l.rootOffset < range.location + range.length;
}
// {fine offset of the location, length}.
Range TQTextLocationRangeGetRange(TQTextLocationRange r);
TQCharacterEdge TQTextLocationEdgeGetCharacterEdge(TQTextLocationEdge e);
// Debugging text, e.g. "Table (10, 2) Hyperlink(3) 1".
QString TQTextLocationDescription(TQTextLocation l);

// Changed copies.
TQTextLocation TQTextLocationMakeByChangingFineOffset(std::uint64_t newOffset, TQTextLocation l);
TQTextLocation TQTextLocationMakeByOffsettingEnclosingOffset(std::int64_t delta, TQTextLocation l);
TQTextLocation TQTextLocationMakeByChangingInlineOffset(std::uint64_t newOffset, TQTextLocation l);
TQTextLocation TQTextLocationMakeByChangingTableOffset(std::uint64_t newOffset, TQTextLocation l);
TQTextLocation TQTextLocationMakeByMakingInline(TQInlineLocationType type, std::uint64_t offsetInsideInline,
                                                TQTextLocation l);
TQTextLocation TQTextLocationMakeByMakingAnnotation(std::uint64_t annotationID, std::uint64_t offsetInsideInline,
                                                    TQTextLocation l);
// A plain location in an inline's text becomes a location of that type at root offset 0; the
// caller sets the enclosing offset afterwards.
TQTextLocation TQTextLocationMakeByEnclosingInInline(TQInlineLocationType type, TQTextLocation l);
// A location in a cell's string becomes the same location in the cell of the table at tableOffset.
TQTextLocation TQTextLocationMakeByPackingInTableCell(std::uint64_t tableOffset, std::uint64_t cellIndex,
                                                      TQTextLocation l);
// Re-bases a cell location on the cell's own string; a location outside cells is returned as is.
TQTextLocation TQTextLocationMakeByUnpackingTableCell(TQTextLocation l);
// The location of the inline element's own character (its cell kept); raise for a plain location.
TQTextLocation TQTextLocationInlineLoation(TQTextLocation l);
TQTextLocation TQTextLocationStepOutOfInline(TQTextLocation l);
// The plain location of the table's character; raises when not in a cell.
TQTextLocation TQTextLocationTableLocation(TQTextLocation l);

// Stepping moves the fine offset inside the string the location is in; it never leaves or enters
// a cell or an inline and does not check the string's length. It never goes below 0.
TQTextLocation TQTextLocationStepCharacters(std::int64_t delta, TQTextLocation l);
TQTextLocation TQTextLocationStepOneCharacter(TQTextLocation l);
TQTextLocation TQTextLocationRangeGetLocationAfter(TQTextLocationRange r);
// The range's location with fine offset + length.
TQTextLocation TQTextLocationRangeMax(TQTextLocationRange r);
// The location of the character the edge belongs to.
TQTextLocation TQTextLocationEdgeGetRealLocation(TQTextLocationEdge e);
// The form the backward search of the document model works in, and its inverse.
TQTextLocation TQTextLocationAdaptToBackwards(TQTextLocation l);
TQTextLocation TQTextLocationAdaptFromBackwards(TQTextLocation l);
TQTextLocationRange TQTextLocationRangeAdaptFromBackwards(TQTextLocationRange r);

// Comparisons.
bool TQTextLocationsEqual(TQTextLocation a, TQTextLocation b);
bool TQTextLocationRangesEqual(TQTextLocationRange a, TQTextLocationRange b);
constexpr bool TQTableCellLocationsEqual(TQTableCellLocation a, TQTableCellLocation b) {
    return a.cellIndex == b.cellIndex && a.offsetInsideCell == b.offsetInsideCell;
}
constexpr bool TQTableTextLocationsEqual(TQTableCellLocation a, TQTableCellLocation b) {
    return TQTableCellLocationsEqual(a, b);
}
// -1, 0 or 1: by root offset, outside cells before in cells, by cell, by type, by annotation and
// inner offset.
int TQTextLocationsCompare(TQTextLocation a, TQTextLocation b);
// The two lie in the same string.
bool TQTextLocationsFit(TQTextLocation a, TQTextLocation b);
bool TQTextLocationsInSameCell(TQTextLocation a, TQTextLocation b);
bool TQTextLocationWithinRange(TQTextLocation l, TQTextLocationRange r);
bool TQTextLocationRangeContainsRange(TQTextLocationRange outer, TQTextLocationRange inner);
// Ranges that only touch do not intersect.
bool TQTextLocationRangesIntersect(TQTextLocationRange a, TQTextLocationRange b);

// Where a stored range goes after an edit of delta characters over the changed range. Never
// raises: a change inside an inline that has no text, against a plain range outside cells, is
// logged and leaves the range as it was.
TQTextLocationRange TQTextLocationRangeAdjustForChangeInRange(std::int64_t delta, TQTextLocationRange range,
                                                              TQTextLocationRange changedRange);

}  // namespace kavrit
