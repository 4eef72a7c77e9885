#pragma once
// Puts the spelling marks of one range of an edited string (kCharacterSpellingKey) onto the laid
// out lines that show it, one TQSpellingMarkArray a line, or takes them off again. Made by the text
// editor for one update and dropped.
//
// Line offsets: a line at logical location L in a container whose range starts at C, with offset
// correction k, starts in the string at L + C - k (0 when L + C is 0); its length is its logical
// length plus the length correction. After the first line with L + C above 0 the correction is 0.
//
// Main thread only.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"

#include <cstdint>

namespace kavrit {

class TQLineStrike;
class TQSpellingMarkArray;
class TQStrikeContainer;
class TQStrikeContainerProvider;

class TQSpellingMarkRenderer {
public:
    // Neither is retained.
    TQSpellingMarkRenderer(const TQStrikeContainerProvider* containerProvider, const AttributedString* text,
                           Range range)
        : containerProvider_(containerProvider), text_(text), range_(range) {}

    // Marks every misspelled stretch of the range (the flag has no effect).
    void renderMarks(bool invalidate);
    void markRange(Range range, bool invalidate);
    // Takes the marks off every line of the range, up to the first offset no container holds.
    void removeRenderingAndInvalidate();

private:
    void reset();
    // The container and line of the offset become current; false when no container holds it.
    bool moveToLineAt(std::uint64_t offset);
    void layoutCurrentMarks();

    const TQStrikeContainerProvider* containerProvider_;
    const AttributedString* text_;
    Range range_;
    const TQStrikeContainer* currStrikeContainer_ = nullptr;
    Range currStrikeContainerRange_{};
    TQLineStrike* currLineStrike_ = nullptr;
    Range currLineStrikeRange_{};
    TQSpellingMarkArray* currLineMarks_ = nullptr;
    Point currLineXOrigin_{};
    std::int64_t offsetCorrection_ = 0;
    std::int64_t lengthCorrection_ = 0;
};

}  // namespace kavrit
