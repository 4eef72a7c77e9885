#pragma once
// Moves a character edge of one string by one unit (character, word, line edge, line, paragraph,
// text edge) in one direction over the laid-out lines its container provider shows. Left and
// right follow each line's visual order, so mixed-direction lines behave; a line edge up or down
// is the line's start or end in reading order (its logical first and last character); up and down keep only
// the caret's present x (no goal column); a movement reaching a table line enters the table at
// the proper cell and answers a table-cell location. A movement that would leave the string sets
// the out flag (didStepOut) so that the caller can go on in the enclosing text; stepping into and
// out of inline elements and out of cells is the caller's.
//
// Made for one movement and dropped: the character rectangles of a line are computed afresh for
// every movement. An edge that matches no character of its line is logged and returned unchanged.
// Main thread only.

#include "model/vocabulary/TQTextLocation.h"

#include "strikes/TQViewFeatureZone.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>
#include <optional>

namespace kavrit {

class TQLineStrike;
class TQStrikeContainerProvider;

enum TQMovementDirection : std::int32_t {
    kTQMoveRight = 1,
    kTQMoveLeft = 2,
    kTQMoveUp = 3,
    kTQMoveDown = 4,
};

enum TQMovementGranularity : std::int32_t {
    kTQMoveByCharacter = 0,  // a line for up and down
    kTQMoveByWord = 1,
    kTQMoveToLineEdge = 2,
    kTQMoveByParagraph = 3,
    kTQMoveToTextEdge = 4,
    // Only the multipart editor knows it (the neighbouring cell, all of it); here the edge stays.
    kTQMoveToNextCell = 5,
};

class TQArrowMovementsHelper {
public:
    // Neither is retained; both outlive the helper.
    TQArrowMovementsHelper(const TQStrikeContainerProvider* containerProvider, const AttributedString& string)
        : provider_(containerProvider), string_(string) {}

    // didStepOut, when given, is written: true when the movement would leave the string.
    TQTextLocationEdge moveCharacterEdge(TQCharacterEdge edge, std::int32_t direction, std::int32_t granularity,
                                         bool* didStepOut);

    TQTextLocationEdge moveCharacterEdgeRight(TQCharacterEdge edge, bool* didStepOut);
    TQTextLocationEdge moveCharacterEdgeLeft(TQCharacterEdge edge, bool* didStepOut);
    TQTextLocationEdge moveCharacterEdgeUp(TQCharacterEdge edge, bool* didStepOut);
    TQTextLocationEdge moveCharacterEdgeDown(TQCharacterEdge edge, bool* didStepOut);
    // With directionHintOn, goUp (true: as in a right-to-left line) decides where a line without a
    // further word goes on, instead of the line's direction.
    TQTextLocationEdge moveCharacterEdgeOneWordRight(TQCharacterEdge edge, bool directionHintOn, bool goUp,
                                                     bool* didStepOut);
    TQTextLocationEdge moveCharacterEdgeOneWordLeft(TQCharacterEdge edge, bool directionHintOn, bool goUp,
                                                    bool* didStepOut);
    // The line's closing character included: callers quantize the result.
    TQCharacterEdge moveCharacterEdgeToLineEdgeRight(TQCharacterEdge edge);
    TQCharacterEdge moveCharacterEdgeToLineEdgeLeft(TQCharacterEdge edge);
    // The leading edge of the line's first character, or (end) the edge after its last one,
    // before the paragraph break or line separator that ends it.
    TQCharacterEdge moveCharacterEdgeToLineStartOrEnd(TQCharacterEdge edge, bool end);
    TQCharacterEdge moveCharacterEdgeOneParagraphDown(TQCharacterEdge edge, bool* didStepOut);
    TQCharacterEdge moveCharacterEdgeOneParagraphUp(TQCharacterEdge edge, bool* didStepOut);

    // A laid-out line with what converts between its offsets (counted in its container) and the
    // string's.
    struct Line {
        const TQLineStrike* strike = nullptr;
        std::uint64_t containerOffset = 0;
        std::int64_t offsetCorrection = 0;
        std::int64_t lengthCorrection = 0;

        std::uint64_t start() const;
        std::uint64_t length() const;
        std::uint64_t toLineOffset(std::uint64_t stringOffset) const;
        std::uint64_t toStringOffset(std::uint64_t lineOffset) const;
        TQCharacterEdge toLine(TQCharacterEdge e) const { return {toLineOffset(e.fOffset), e.fLeadingEdge}; }
        TQCharacterEdge toString(TQCharacterEdge e) const { return {toStringOffset(e.fOffset), e.fLeadingEdge}; }
        bool isRTL() const;
        bool isTable() const;
    };
    // The line that shows the string offset; none without a container or a line there.
    std::optional<Line> getLineAtOffset(std::uint64_t offset) const;
    // Edges in line offsets, x in the line's parent's coordinates.
    TQCharacterRectsArray getCharacterRectsForLine(const Line& line) const;
    // The words of the line at the offset that count (by the word-break role of their first
    // character), edges in string offsets.
    TQCharacterRectsArray getLineWordCharacterRectsAtOffset(std::uint64_t offset) const;
    // Entering a table line: the cell hit at the side the movement comes from, at its start
    // going forward and its end going backward; position is the caret's x for up and down.
    TQTextLocationEdge getTextLocationEdgeForMovementIntoTableLine(std::int32_t direction, const Line& line,
                                                                   double position, bool goingForward) const;

private:
    std::uint64_t length() const { return string_.length(); }
    static TQTextLocationEdge plain(TQCharacterEdge e) { return TQTextLocationEdgeMakeFromCharacterEdge(e); }
    // Where a movement at the end of the last line lands: the next line's start, never past the
    // end-of-text character.
    TQTextLocationEdge stepOutAtEnd(std::uint64_t next, bool* didStepOut) const;
    // A horizontal move (kTQMoveRight or kTQMoveLeft) off the line onto the line after it (after)
    // or before it: into a table line at its cell, else to the first record of that line when
    // moving right, its last when moving left; the out flag set at the text's start or end.
    TQTextLocationEdge moveOntoNeighbourLine(const Line& line, TQCharacterEdge edge, std::int32_t direction, bool after,
                                             bool* didStepOut);

    const TQStrikeContainerProvider* provider_;
    const AttributedString& string_;
};

}  // namespace kavrit
