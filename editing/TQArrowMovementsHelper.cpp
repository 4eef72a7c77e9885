/*
 * Works out where the caret goes when it moves by character, word, line, line edge, paragraph or
 * to the ends of the text. moveCharacterEdge() picks a mover by granularity and direction; the
 * mover finds the caret's line through the provider, lists its characters or words as rectangles
 * from left to right, and steps to the next edge or onto a neighbouring line. Character rectangles
 * use the line's own offsets and word rectangles use string offsets, so Line converts between
 * them. A neighbouring line that is a table gives a location inside a cell, and didStepOut tells
 * the caller that the text ended.
 */
#include "editing/TQArrowMovementsHelper.h"

#include "render/TQRenderTreeQueries.h"

#include "layout/TQLineStrike.h"

#include "strikes/TQStrikeBox.h"
#include "strikes/TQStrikeContainer.h"

#include "model/strings/TQSABounderies.h"
#include "model/strings/TQStringBoundaries.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include <algorithm>

namespace kavrit {

namespace {

constexpr char16_t kLineSeparator = 0x2028;

void setOut(bool* didStepOut, bool value) {
    // The flag is optional: all writes go through here, so a caller may pass null.
    if (didStepOut) *didStepOut = value;
}

bool isRightEdge(const TQCharacterRect& r, TQCharacterEdge e) { return TQCharacterEdgesEqual(r.rightEdge, e); }

// Words that count for word movement start with one of these word-break roles; spaces and
// punctuation do not.
bool isCountedWordRole(std::uint32_t role) {
    switch (role) {
    case 2:
    case 8:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 19:
    case 20: return true;
    default: return false;
    }
}

void logNotFound(const char* method, TQCharacterEdge edge) {
    TQLog_imp(1, QStringLiteral("%1 indexForEdge: (%2,%3) returned NSNotFound"), QString::fromLatin1(method),
              edge.fOffset, edge.fLeadingEdge ? QStringLiteral("YES") : QStringLiteral("NO"));
}

}  // namespace

// ---- lines

std::uint64_t TQArrowMovementsHelper::Line::start() const {
    // Strike offsets count from the container's start. With a logical offset of 12, a container at
    // 100 and a correction of 2, the line starts at 110 in the string. Location 0 returns early so
    // that a negative correction can't move the start of the text, and the subtraction is signed
    // so that a large correction clamps to 0 and does not wrap.
    const std::uint64_t location = strike->logicalOffset() + containerOffset;
    if (location == 0) return 0;
    const std::int64_t s = std::int64_t(location) - offsetCorrection;
    return s < 0 ? 0 : std::uint64_t(s);
}

// The length correction is added, whereas the offset correction is subtracted in start(). A
// negative sum counts as an empty line.
std::uint64_t TQArrowMovementsHelper::Line::length() const {
    const std::int64_t l = std::int64_t(strike->logicalLength()) + lengthCorrection;
    return l < 0 ? 0 : std::uint64_t(l);
}

// Takes a string offset to the strike's own numbering: with a container at 100 and a correction of
// 2, 110 becomes 110 - 100 + 2 = 12. toStringOffset() is the inverse, except where either one
// clamps at 0.
std::uint64_t TQArrowMovementsHelper::Line::toLineOffset(std::uint64_t stringOffset) const {
    const std::int64_t p = std::int64_t(stringOffset) - std::int64_t(containerOffset) + offsetCorrection;
    return p < 0 ? 0 : std::uint64_t(p);
}

std::uint64_t TQArrowMovementsHelper::Line::toStringOffset(std::uint64_t lineOffset) const {
    const std::int64_t o = std::int64_t(lineOffset) + std::int64_t(containerOffset) - offsetCorrection;
    return o < 0 ? 0 : std::uint64_t(o);
}

bool TQArrowMovementsHelper::Line::isRTL() const { return strike->layoutLineRTL(); }
bool TQArrowMovementsHelper::Line::isTable() const { return strike->isTableLineStrike(); }

// Gives nothing when there is no provider, no container at the offset or no line strike in it. The
// movers treat that as "stay where you are".
std::optional<TQArrowMovementsHelper::Line> TQArrowMovementsHelper::getLineAtOffset(std::uint64_t offset) const {
    if (!provider_) return std::nullopt;
    const TQStrikeContainer* container = provider_->strikeContainerProviderGetContainerForOffset(offset);
    if (!container) return std::nullopt;
    Line line;
    // The lookup also fills in both corrections, without which start(), length() and the
    // conversions would be off.
    line.strike = dynamic_cast<const TQLineStrike*>(
        container->lineStrikeAtOffset(offset, line.offsetCorrection, line.lengthCorrection));
    if (!line.strike) return std::nullopt;
    line.containerOffset = container->logicalOffset();
    return line;
}

// Builds one record per character with its left and right edge, in the line's own offsets. Callers
// must pass edges through toLine() before searching the records and through toString() before
// returning one.
TQCharacterRectsArray TQArrowMovementsHelper::getCharacterRectsForLine(const Line& line) const {
    TQCharacterRectsArray rects;
    const Range range = line.strike->logicalRange();
    const bool rtl = line.isRTL();
    for (std::uint64_t i = range.location; i < MaxRange(range); ++i) {
        // Character i lies between the leading edge {i, true} and the trailing edge {i + 1,
        // false}. In right-to-left text the trailing edge is on the left: with leading at x 40 and
        // trailing at 32, the record runs from the trailing to the leading edge.
        const TQCharacterEdge leading{i, true};
        const TQCharacterEdge trailing{i + 1, false};
        const double a = line.strike->getCharacterEdgePosition(leading).x;
        const double b = line.strike->getCharacterEdgePosition(trailing).x;
        // A character of no width takes the line's direction.
        const bool leadingIsLeft = a < b || (a == b && !rtl);
        rects.addCharacterRect(leadingIsLeft ? TQCharacterRect{leading, a, trailing, b}
                                             : TQCharacterRect{trailing, b, leading, a});
    }
    return rects;
}

// Lists the counted words of the line at the offset. Unlike the character records, these edges
// hold string offsets, so the word movers compare them with the caret's edge directly.
TQCharacterRectsArray TQArrowMovementsHelper::getLineWordCharacterRectsAtOffset(std::uint64_t offset) const {
    TQCharacterRectsArray words;
    const std::optional<Line> line = getLineAtOffset(offset);
    if (!line) return words;
    const std::uint64_t start = line->start();
    const std::uint64_t end = std::min(start + line->length(), length());
    const AttributedString& s = string_;
    std::uint64_t p = start;
    while (p < end) {
        const Range word = getWordRangeAtOffsetExcludeEOT(string_, p, true);
        if (word.length == 0) break;
        // A word may reach over the line's ends and is cut to the line. On a line from 10 to 20, a
        // word from 8 to 13 gives a record from 10 to 13, while its role is still read from its
        // first character at 8.
        const std::uint64_t from = std::max(word.location, start);
        const std::uint64_t to = std::min(MaxRange(word), end);
        if (from < to && isCountedWordRole(TQUDBGetCharacterWordBreakRole(s.unitAtIndex(word.location)))) {
            const TQCharacterEdge first{from, true};
            const TQCharacterEdge last{to, false};
            const double a = line->strike->getCharacterEdgePosition(line->toLine(first)).x;
            const double b = line->strike->getCharacterEdgePosition(line->toLine(last)).x;
            words.addCharacterRect(b > a ? TQCharacterRect{first, a, last, b} : TQCharacterRect{last, b, first, a});
        }
        // Advances by at least one, so a word range that ends at or before p can't stall the loop.
        p = std::max(MaxRange(word), p + 1);
    }
    return words;
}

// Turns a move onto a table line into a location in one of the table's cells. The position is read
// only for up and down, so the sideways movers pass 0. Without a rendered table or a cell under
// the probe, the result is the plain location where the line starts.
TQTextLocationEdge TQArrowMovementsHelper::getTextLocationEdgeForMovementIntoTableLine(std::int32_t direction,
                                                                                       const Line& line,
                                                                                       double position,
                                                                                       bool goingForward) const {
    const std::uint64_t lineOffset = line.strike->logicalOffset();
    std::int64_t correction = line.offsetCorrection;
    const std::uint64_t sum = lineOffset + line.containerOffset;
    // A correction larger than the sum would wrap the unsigned subtraction below, so it is
    // dropped; a negative one counts as 0. With a sum of 40, a correction of 1 gives 39 and one of
    // 41 leaves 40.
    if (correction > std::int64_t(sum)) correction = 0;
    const std::uint64_t root = sum - std::uint64_t(std::max<std::int64_t>(correction, 0));
    const TQGlypher* glypher = TQStrikeGlypher(line.strike->strikeAtOffset(lineOffset));
    const auto* table = TQRenderGlypherKindOf(glypher) == TQRenderGlypherKind::renderedTable
                            ? dynamic_cast<const TQRenderedTableGlypher*>(glypher)
                            : nullptr;
    if (!table) {
        TQLog_imp(1, QStringLiteral("TQArrowMovementsHelper: no rendered table at %1"), root);
        return plain({root, true});
    }
    // The band's glyph rectangle, in the coordinates the caret's x is in.
    const std::vector<Rect> region = line.strike->getSelectionRegion({lineOffset, 1}, {true, false});
    const Rect band = region.empty() ? line.strike->bounds() : region.front();
    const Point origin = table->gridOrigin();
    // The probe point chooses the cell. Its y differs between forward and backward entry, so that
    // they meet opposite ends of the table. Up and down keep the caret's x, made relative to the
    // band; a move left comes in at the right side, and a move right keeps x at 0.
    Point probe{0, goingForward ? origin.y + band.height() : 0};
    if (direction == kTQMoveUp || direction == kTQMoveDown)
        probe.x = position - band.origin.x;
    else if (direction == kTQMoveLeft)
        probe.x = origin.x + band.width();
    const TQTableHitTestResult hit = table->hitTestTable(probe, true);
    if (hit.cellIndex == kNotFound) return plain({root, true});
    // A band on a later page starts inside its table: the location counts from the table's start.
    const std::uint64_t tableOffset = getTableRangeAtOffset(string_, root).location;
    std::uint64_t inside = 0;
    if (!goingForward) {
        const TQStrikeBox* cell = table->cellAtIndex(hit.cellIndex);
        // Coming in backward, the caret goes before the cell's last character: a cell of length 6
        // gives 5. A missing or empty cell gives 0, since the subtraction would wrap.
        inside = cell && cell->logicalLength() > 0 ? cell->logicalLength() - 1 : 0;
    }
    return {TQTextLocationMakeTableCell(tableOffset, hit.cellIndex, inside), true};
}

// Ends a move that has no further line to go to. The caret stops before the text's last character
// at the latest: in a text of 20, a next offset of 20 becomes 19. An empty text gives 0.
TQTextLocationEdge TQArrowMovementsHelper::stepOutAtEnd(std::uint64_t next, bool* didStepOut) const {
    setOut(didStepOut, true);
    return plain({std::min(next, length() > 0 ? length() - 1 : 0), true});
}

// ---- dispatch

TQTextLocationEdge TQArrowMovementsHelper::moveCharacterEdge(TQCharacterEdge edge, std::int32_t direction,
                                                             std::int32_t granularity, bool* didStepOut) {
    setOut(didStepOut, false);
    switch (granularity) {
    case kTQMoveByCharacter:
        switch (direction) {
        case kTQMoveRight: return moveCharacterEdgeRight(edge, didStepOut);
        case kTQMoveLeft: return moveCharacterEdgeLeft(edge, didStepOut);
        case kTQMoveUp: return moveCharacterEdgeUp(edge, didStepOut);
        case kTQMoveDown: return moveCharacterEdgeDown(edge, didStepOut);
        default: return plain(edge);
        }
    // Any direction but left counts as right here, so up and down by word also move right.
    case kTQMoveByWord:
        return direction == kTQMoveLeft ? moveCharacterEdgeOneWordLeft(edge, false, false, didStepOut)
                                        : moveCharacterEdgeOneWordRight(edge, false, false, didStepOut);
    case kTQMoveToLineEdge:
        // Up and down are the line's start and end in reading order, whatever runs of the other
        // direction stand at its visual edges.
        if (direction == kTQMoveUp || direction == kTQMoveDown)
            return plain(moveCharacterEdgeToLineStartOrEnd(edge, direction == kTQMoveDown));
        return plain(direction != kTQMoveLeft ? moveCharacterEdgeToLineEdgeRight(edge)
                                              : moveCharacterEdgeToLineEdgeLeft(edge));
    // Any direction but up goes to the paragraph's end, left included.
    case kTQMoveByParagraph:
        return plain(direction == kTQMoveUp ? moveCharacterEdgeOneParagraphUp(edge, didStepOut)
                                            : moveCharacterEdgeOneParagraphDown(edge, didStepOut));
    // The end of the text is the place before its last character, not after it.
    case kTQMoveToTextEdge: return plain({direction == kTQMoveUp ? 0 : (length() > 0 ? length() - 1 : 0), true});
    default: return plain(edge);
    }
}

// ---- by character

TQTextLocationEdge TQArrowMovementsHelper::moveCharacterEdgeRight(TQCharacterEdge edge, bool* didStepOut) {
    setOut(didStepOut, false);
    const std::optional<Line> line = getLineAtOffset(TQCharacterEdgeGetRealOffset(edge));
    if (!line) return plain(edge);
    const TQCharacterRectsArray rects = getCharacterRectsForLine(*line);
    const TQCharacterEdge e = line->toLine(edge);
    const std::uint64_t index = rects.indexForEdge(e);
    if (index == kNotFound) {
        logNotFound("-[TQArrowMovementsHelper moveCharacterEdgeRight:didStepOut:]", edge);
        return plain(edge);
    }
    const std::uint64_t n = rects.count();
    const bool rtl = line->isRTL();
    const TQCharacterRect& r = rects.rectAtIndex(index);
    // From a record's left edge the caret crosses that same character; from its right edge it
    // crosses the next one.
    const bool atLeft = TQCharacterEdgesEqual(r.leftEdge, e);
    // The last record holds the line's closing character: the caret never stops after it.
    const bool beforeClosing = !rtl && n >= 2 && index == n - 2 && !atLeft && isRightEdge(r, e);
    if (!beforeClosing && (index + 1 < n || (rtl && atLeft))) {
        // Reading index + 1 is in range: when the caret is not at the left edge, the condition
        // above holds only if index + 1 < n.
        const TQCharacterEdge to = atLeft ? r.rightEdge : rects.rectAtIndex(index + 1).rightEdge;
        return plain(line->toString(to));
    }
    // The right end of a right-to-left line goes on at the logical end of the line before.
    return moveOntoNeighbourLine(*line, edge, kTQMoveRight, !rtl, didStepOut);
}

// Mirror image of the move right: left crosses the current record from its right edge and the one
// before from its left edge.
TQTextLocationEdge TQArrowMovementsHelper::moveCharacterEdgeLeft(TQCharacterEdge edge, bool* didStepOut) {
    setOut(didStepOut, false);
    const std::optional<Line> line = getLineAtOffset(TQCharacterEdgeGetRealOffset(edge));
    if (!line) return plain(edge);
    const TQCharacterRectsArray rects = getCharacterRectsForLine(*line);
    const TQCharacterEdge e = line->toLine(edge);
    const std::uint64_t index = rects.indexForEdge(e);
    if (index == kNotFound) {
        logNotFound("-[TQArrowMovementsHelper moveCharacterEdgeLeft:didStepOut:]", edge);
        return plain(edge);
    }
    const std::uint64_t n = rects.count();
    const bool rtl = line->isRTL();
    const TQCharacterRect& r = rects.rectAtIndex(index);
    const bool atLeft = TQCharacterEdgesEqual(r.leftEdge, e);
    // In a right-to-left line the leftmost record holds the closing character.
    const bool afterClosing = rtl && n > 1 && index == 1 && atLeft;
    if (!afterClosing && (index > 0 || (!rtl && !atLeft))) {
        const TQCharacterEdge to = atLeft ? rects.rectAtIndex(index - 1).leftEdge : r.leftEdge;
        return plain(line->toString(to));
    }
    // Left leads to the line after in a right-to-left line and to the line before otherwise.
    return moveOntoNeighbourLine(*line, edge, kTQMoveLeft, rtl, didStepOut);
}

// Carries a sideways move over the end of a line. after chooses the neighbour in reading order,
// while direction chooses the side on which the caret enters it; the two are independent because
// of right-to-left lines.
TQTextLocationEdge TQArrowMovementsHelper::moveOntoNeighbourLine(const Line& line, TQCharacterEdge edge,
                                                                 std::int32_t direction, bool after, bool* didStepOut) {
    std::optional<Line> neighbour;
    if (after) {
        const std::uint64_t next = line.start() + line.length();
        // If nothing but the text's last character can follow, the caret is put before that
        // character and the move counts as stepping out. With a length of 20 this holds from next
        // = 19 on.
        if (next + 1 >= length()) return stepOutAtEnd(next, didStepOut);
        neighbour = getLineAtOffset(next);
    } else {
        if (line.start() == 0) {
            setOut(didStepOut, true);
            // At the start of the text the edge is returned unchanged, whereas moving up from the
            // first line goes to offset 0.
            return plain(edge);
        }
        neighbour = getLineAtOffset(line.start() - 1);
    }
    if (!neighbour) return plain(edge);
    if (neighbour->isTable()) return getTextLocationEdgeForMovementIntoTableLine(direction, *neighbour, 0, after);
    const TQCharacterRectsArray rects = getCharacterRectsForLine(*neighbour);
    if (rects.count() == 0) return plain(edge);
    const bool right = direction == kTQMoveRight;
    // A move right enters at the leftmost record, a move left at the rightmost. Going back left
    // onto a left-to-right line, that record is the closing character, and its left edge puts the
    // caret before it. In right-to-left lines the sides are swapped, which is why the right edge
    // is taken when direction and after disagree.
    const TQCharacterRect& record = rects.rectAtIndex(right ? 0 : rects.count() - 1);
    // Right onto the line after and left onto the line before take the record's left edge.
    return plain(neighbour->toString(right == after ? record.leftEdge : record.rightEdge));
}

// ---- by line

TQTextLocationEdge TQArrowMovementsHelper::moveCharacterEdgeUp(TQCharacterEdge edge, bool* didStepOut) {
    setOut(didStepOut, false);
    const std::optional<Line> line = getLineAtOffset(TQCharacterEdgeGetRealOffset(edge));
    if (!line) return plain(edge);
    // The caret's x is taken afresh from its present edge; no column is remembered over several
    // moves. Passing through a short line can therefore change the column.
    const double x = getCharacterRectsForLine(*line).positionForEdge(line->toLine(edge));
    if (line->strike->logicalOffset() + line->containerOffset == 0 || line->start() == 0) {
        setOut(didStepOut, true);
        return plain({0, true});
    }
    const std::optional<Line> previous = getLineAtOffset(line->start() - 1);
    if (!previous) return plain(edge);
    if (previous->isTable()) return getTextLocationEdgeForMovementIntoTableLine(kTQMoveUp, *previous, x, false);
    const TQCharacterEdge to = getCharacterRectsForLine(*previous).edgeForPosition(x);
    // When the line offers no edge for this x, the caret stays where it was and the move does not
    // count as stepping out.
    if (to.fOffset == kNotFound) return plain(edge);
    return plain(previous->toString(to));
}

TQTextLocationEdge TQArrowMovementsHelper::moveCharacterEdgeDown(TQCharacterEdge edge, bool* didStepOut) {
    setOut(didStepOut, false);
    const std::optional<Line> line = getLineAtOffset(TQCharacterEdgeGetRealOffset(edge));
    if (!line) return plain(edge);
    const double x = getCharacterRectsForLine(*line).positionForEdge(line->toLine(edge));
    // start() and length() are both corrected values, so their sum is the string offset of the
    // following line.
    const std::uint64_t next = line->start() + line->length();
    if (next + 1 >= length()) return stepOutAtEnd(next, didStepOut);
    const std::optional<Line> following = getLineAtOffset(next);
    if (!following) return plain(edge);
    if (following->isTable()) return getTextLocationEdgeForMovementIntoTableLine(kTQMoveDown, *following, x, true);
    const TQCharacterEdge to = getCharacterRectsForLine(*following).edgeForPosition(x);
    if (to.fOffset == kNotFound) return plain(edge);
    return plain(following->toString(to));
}

// ---- by word

TQTextLocationEdge TQArrowMovementsHelper::moveCharacterEdgeOneWordRight(TQCharacterEdge edge, bool directionHintOn,
                                                                         bool goUp, bool* didStepOut) {
    setOut(didStepOut, false);
    const std::optional<Line> line = getLineAtOffset(TQCharacterEdgeGetRealOffset(edge));
    if (!line) return plain(edge);
    // The words hold string offsets, so edge is searched for as it is, while asking the strike for
    // a position needs toLine().
    const TQCharacterRectsArray words = getLineWordCharacterRectsAtOffset(TQCharacterEdgeGetRealOffset(edge));
    const std::uint64_t index = words.indexForEdge(edge);
    if (index != kNotFound) {
        const TQCharacterRect& w = words.rectAtIndex(index);
        // From the left edge of a word the caret goes to its right edge, and from a right edge to
        // that of the next word.
        if (TQCharacterEdgesEqual(w.leftEdge, edge)) return plain(w.rightEdge);
        if (index + 1 < words.count()) return plain(words.rectAtIndex(index + 1).rightEdge);
    } else {
        // The caret is at no word's edge, for instance inside a word or between spaces, so the
        // target is found by its x position.
        const double x = line->strike->getCharacterEdgePosition(line->toLine(edge)).x;
        const TQCharacterEdge to = words.rightEdgeForPosition(x);
        if (to.fOffset != kNotFound) return plain(to);
    }
    // No word further right on this line.
    if (directionHintOn ? goUp : line->isRTL()) {
        if (line->start() == 0) {
            setOut(didStepOut, true);
            return plain({0, true});
        }
        const std::optional<Line> previous = getLineAtOffset(line->start() - 1);
        if (!previous) return plain(edge);
        if (previous->isTable()) return getTextLocationEdgeForMovementIntoTableLine(kTQMoveRight, *previous, 0, false);
        const TQCharacterRectsArray before = getCharacterRectsForLine(*previous);
        if (before.count() == 0) return plain(edge);
        // Searches again from the left end of the line before. The hint fixes the way through the
        // lines at what the first line's direction decided; without it, neighbouring lines of
        // opposite direction could send the search back and forth. Lines without a counted word
        // are passed over in this way until a word, a table or the start of the text is reached.
        return moveCharacterEdgeOneWordRight(previous->toString(before.rectAtIndex(0).leftEdge), true, true,
                                             didStepOut);
    }
    const std::uint64_t next = line->start() + line->length();
    if (next + 1 >= length()) return stepOutAtEnd(next, didStepOut);
    const std::optional<Line> following = getLineAtOffset(next);
    if (!following) return plain(edge);
    if (following->isTable()) return getTextLocationEdgeForMovementIntoTableLine(kTQMoveRight, *following, 0, true);
    const TQCharacterRectsArray after = getCharacterRectsForLine(*following);
    if (after.count() == 0) return plain(edge);
    // goUp is false from here on, so the search keeps to later lines even when it meets a
    // right-to-left one.
    return moveCharacterEdgeOneWordRight(following->toString(after.rectAtIndex(0).leftEdge), true, false, didStepOut);
}

// Mirror image of the word move to the right. The search through further lines starts at their
// right end, and goUp still means earlier lines, so the hint is tested the other way round below.
TQTextLocationEdge TQArrowMovementsHelper::moveCharacterEdgeOneWordLeft(TQCharacterEdge edge, bool directionHintOn,
                                                                        bool goUp, bool* didStepOut) {
    setOut(didStepOut, false);
    const std::optional<Line> line = getLineAtOffset(TQCharacterEdgeGetRealOffset(edge));
    if (!line) return plain(edge);
    const TQCharacterRectsArray words = getLineWordCharacterRectsAtOffset(TQCharacterEdgeGetRealOffset(edge));
    const std::uint64_t index = words.indexForEdge(edge);
    if (index != kNotFound) {
        const TQCharacterRect& w = words.rectAtIndex(index);
        // A word whose two edges compare equal would leave the caret in place, so it falls through
        // to the word before.
        if (TQCharacterEdgesEqual(w.rightEdge, edge) && !TQCharacterEdgesEqual(w.leftEdge, edge))
            return plain(w.leftEdge);
        if (index > 0) return plain(words.rectAtIndex(index - 1).leftEdge);
    } else {
        const double x = line->strike->getCharacterEdgePosition(line->toLine(edge)).x;
        const TQCharacterEdge to = words.leftEdgeForPosition(x);
        if (to.fOffset != kNotFound) return plain(to);
    }
    // No word further left on this line.
    if (directionHintOn ? !goUp : line->isRTL()) {
        const std::uint64_t next = line->start() + line->length();
        if (next + 1 >= length()) return stepOutAtEnd(next, didStepOut);
        const std::optional<Line> following = getLineAtOffset(next);
        if (!following) return plain(edge);
        if (following->isTable()) return getTextLocationEdgeForMovementIntoTableLine(kTQMoveLeft, *following, 0, true);
        const TQCharacterRectsArray after = getCharacterRectsForLine(*following);
        if (after.count() == 0) return plain(edge);
        return moveCharacterEdgeOneWordLeft(following->toString(after.rectAtIndex(after.count() - 1).rightEdge), true,
                                            false, didStepOut);
    }
    if (line->start() == 0) {
        setOut(didStepOut, true);
        return plain({0, true});
    }
    const std::optional<Line> previous = getLineAtOffset(line->start() - 1);
    if (!previous) return plain(edge);
    if (previous->isTable()) return getTextLocationEdgeForMovementIntoTableLine(kTQMoveLeft, *previous, 0, false);
    const TQCharacterRectsArray before = getCharacterRectsForLine(*previous);
    if (before.count() == 0) return plain(edge);
    // For left-to-right text a move left goes on to earlier lines, so goUp is passed as true,
    // where the move right passes false.
    return moveCharacterEdgeOneWordLeft(previous->toString(before.rectAtIndex(before.count() - 1).rightEdge), true,
                                        true, didStepOut);
}

// ---- line edges and paragraphs

TQCharacterEdge TQArrowMovementsHelper::moveCharacterEdgeToLineEdgeRight(TQCharacterEdge edge) {
    const std::optional<Line> line = getLineAtOffset(TQCharacterEdgeGetRealOffset(edge));
    if (!line) return edge;
    const TQCharacterRectsArray rects = getCharacterRectsForLine(*line);
    // The test for no records comes first because count() - 1 would wrap.
    return rects.count() == 0 ? edge : line->toString(rects.rectAtIndex(rects.count() - 1).rightEdge);
}

TQCharacterEdge TQArrowMovementsHelper::moveCharacterEdgeToLineEdgeLeft(TQCharacterEdge edge) {
    const std::optional<Line> line = getLineAtOffset(TQCharacterEdgeGetRealOffset(edge));
    if (!line) return edge;
    const TQCharacterRectsArray rects = getCharacterRectsForLine(*line);
    return rects.count() == 0 ? edge : line->toString(rects.rectAtIndex(0).leftEdge);
}

// Works in reading order, not by rectangles, so the result does not depend on the direction of the
// text. An unknown line leaves the edge as it was.
TQCharacterEdge TQArrowMovementsHelper::moveCharacterEdgeToLineStartOrEnd(TQCharacterEdge edge, bool end) {
    const std::optional<Line> line = getLineAtOffset(TQCharacterEdgeGetRealOffset(edge));
    if (!line) return edge;
    const std::uint64_t start = line->start();
    if (!end) return {start, true};
    const std::uint64_t after = start + line->length();
    if (after > start && after <= length()) {
        const char16_t last = string_.unitAtIndex(after - 1);
        // A line closed by a break ends before that break: for a line from 10 to 20 with the break
        // at 19, the result is {19, true}.
        if (TQUDBCharacterIsParagraphBreak(last) || last == kLineSeparator) return {after - 1, true};
    }
    // A wrapped line has no closing break, so its end is the trailing edge of its last character,
    // {20, false}. The leading edge at 20 would belong to the next line.
    return {after, false};
}

// Goes to the break that ends the paragraph, or to that of the next paragraph if the caret is
// already before a break. With breaks at 2 and 5, a caret at 0 goes to 2 and one at 2 goes to 5.
TQCharacterEdge TQArrowMovementsHelper::moveCharacterEdgeOneParagraphDown(TQCharacterEdge edge, bool* didStepOut) {
    setOut(didStepOut, false);
    const AttributedString& s = string_;
    const std::uint64_t c = TQCharacterEdgeGetRealOffset(edge);
    // Also makes c + 1 a valid index for the paragraph lookup below.
    if (c + 1 >= length()) {
        setOut(didStepOut, true);
        return edge;
    }
    const bool atBreak = TQUDBCharacterIsParagraphBreak(s.unitAtIndex(c));
    const Range p = getParagraphRangeAtOffset(s, atBreak ? c + 1 : c, false);
    if (p.length == 0) return {p.location, true};
    const std::uint64_t last = MaxRange(p) - 1;
    if (TQUDBCharacterIsParagraphBreak(s.unitAtIndex(last))) return {last, true};
    // The last paragraph has no break at its end, so the caret stops before the last character of
    // the text.
    return {length() - 1, true};
}

// Goes to the start of the paragraph, or to the start of the one before if the caret already
// follows a break. With a break at 2, a caret at 5 goes to 3, and one at 3 looks up the paragraph
// of offset 2 and goes to 0.
TQCharacterEdge TQArrowMovementsHelper::moveCharacterEdgeOneParagraphUp(TQCharacterEdge edge, bool* didStepOut) {
    setOut(didStepOut, false);
    const AttributedString& s = string_;
    const std::uint64_t c = TQCharacterEdgeGetRealOffset(edge);
    if (c == 0) {
        setOut(didStepOut, true);
        return edge;
    }
    const bool afterBreak = TQUDBCharacterIsParagraphBreak(s.unitAtIndex(c - 1));
    return {getParagraphRangeAtOffset(s, afterBreak ? c - 1 : c, false).location, true};
}

}  // namespace kavrit
