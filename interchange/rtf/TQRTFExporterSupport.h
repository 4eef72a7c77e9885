#pragma once
// What the parts of the RTF writer share: lengths in twips and parameters held to 32 bits, value
// comparison that takes two nulls as equal, a run's character attributes without its inline
// elements (pure functions), and the bookmark of a cross-reference target written at one point.

#include "model/content/TQInlineRunAttributes.h"

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace kavrit {

template <class T>
requires std::is_integral_v<T>
inline std::int32_t clampToInt32(T value) {
    return static_cast<std::int32_t>(std::clamp<long long>(static_cast<long long>(value),
                                                           std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

inline std::int32_t clampToInt32(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int32_t>(
        std::clamp<double>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Points as twips, cut toward zero (a product a rounding error short of a whole twip is that twip,
// the error of a length a document holds as a float among them: 35.45 points is 709 twips).
inline std::int32_t twips(double points) {
    const double t = points * 20;
    const double slack = 1e-6 + std::fabs(t) * 0x1p-23;
    return clampToInt32(std::trunc(t + (t < 0 ? -slack : slack)));
}
// Points as twips to the nearest integer.
inline std::int32_t twipsRounded(double points) { return clampToInt32(std::round(points * 20)); }

inline bool sameValue(const Object* a, const Object* b) { return TQObjectsOrNilsEqual(a, b); }

// The run's attributes without inline elements, revisions, comments and markers: what embedded
// texts made from a run (list numbers, reference pieces) are dressed with.
inline Ref<Dictionary> runCharacterAttributes(const Dictionary& attributes) {
    return dictionaryByRemovingInlineAttributes(attributes, true);
}

class TQRTFBuffer;

// An empty bookmark under the target's identifier made a legal bookmark name.
void writeBookmarkPoint(const QString& targetID, TQRTFBuffer& buffer);

}  // namespace kavrit
