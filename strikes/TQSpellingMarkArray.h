#pragma once
// The misspelled stretches of one line: character offsets counted from the start of the strike
// the array is laid out against, turned into horizontal extents by layout (right for either
// direction) and drawn as translucent red bars. Filled by line building and the spelling-mark
// renderer; laid out and drawn by the line on screen. Used by one thread at a time.

#include "base/TQStructMutableArray.h"

#include "platform/foundation/Geometry.h"

#include <cstdint>

namespace kavrit {

class TQGraphicsContext;
class TQStrike;

struct TQSpellingMark {
    std::uint64_t startOffset = 0;
    std::uint64_t endOffset = 0;
    double startX = 0;  // from the strike's origin, 0 until laid out
    double endX = 0;
};
static_assert(sizeof(TQSpellingMark) == 32);

class TQSpellingMarkArray final : public TQStructMutableArray {
public:
    TQSpellingMarkArray() : TQStructMutableArray(sizeof(TQSpellingMark), 4) {}

    // The offsets lose their fractions; offsets below 0 or not finite count as 0.
    void addMarkWithStartOffset(double startOffset, double endOffset);
    const TQSpellingMark& markAtIndex(std::uint64_t index) const {
        return *static_cast<const TQSpellingMark*>(dataAtIndex(index));
    }
    // The extents from the strike's character edges: the start's leading edge and the end's
    // trailing edge, the smaller x first.
    void layout(const TQStrike& strike);
    // Red at alpha 0.2 from the line's origin, the line's height; an empty array leaves the
    // context untouched.
    void drawMarksInContext(TQGraphicsContext* context, Point lineOrigin, double lineHeight) const;

    QString className() const override { return QStringLiteral("TQSpellingMarkArray"); }
};

}  // namespace kavrit
