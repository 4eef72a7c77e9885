/*
 * Stores misspelled stretches as character offsets, turns them into horizontal extents against a
 * strike, and fills them as bars. A new mark has extents of 0, so layout has to run before drawing
 * and again once the strike's text positions change. Drawing uses the stored extents and doesn't
 * consult the strike.
 */
#include "strikes/TQSpellingMarkArray.h"

#include "strikes/TQStrike.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavrit {

namespace {

std::uint64_t offsetOf(double value) {
    // A conversion of a negative or non-finite double to an unsigned integer is undefined.
    if (!std::isfinite(value) || value <= 0) return 0;
    // The bound is 2 to the 64th; the integer maximum itself has no exact double.
    if (value >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

}  // namespace

void TQSpellingMarkArray::addMarkWithStartOffset(double startOffset, double endOffset) {
    const TQSpellingMark mark{offsetOf(startOffset), offsetOf(endOffset), 0, 0};
    addData(&mark);
}

void TQSpellingMarkArray::layout(const TQStrike& strike) {
    const std::uint64_t l = strike.logicalOffset();
    const double ox = strike.origin().x;
    for (std::uint64_t i = 0; i < count(); ++i) {
        auto* mark = recordAtIndex<TQSpellingMark>(i);
        // Edges are asked for in the strike's numbering: with l 100, a mark from 3 to 7 asks for
        // 103 and 107.
        const double x1 = strike.getCharacterEdgePosition({l + mark->startOffset, true}).x;
        const double x2 = strike.getCharacterEdgePosition({l + mark->endOffset, false}).x;
        // Without the strike's origin the extents stay right when the strike is merely moved.
        mark->startX = std::min(x1, x2) - ox;
        mark->endX = std::max(x1, x2) - ox;
    }
}

void TQSpellingMarkArray::drawMarksInContext(TQGraphicsContext* context, Point lineOrigin, double lineHeight) const {
    if (!context || count() == 0) return;
    context->setFillColor({1, 0, 0, 0.2});
    for (std::uint64_t i = 0; i < count(); ++i) {
        const TQSpellingMark& mark = markAtIndex(i);
        context->fillRect(MakeRect(lineOrigin.x + mark.startX, lineOrigin.y, mark.endX - mark.startX, lineHeight));
    }
}

}  // namespace kavrit
