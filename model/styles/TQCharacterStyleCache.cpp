/*
 * Scans the kept styles in order and answers the first equal one; a style without an equal is
 * appended, and null is answered with null.
 */
#include "model/styles/TQCharacterStyleCache.h"

namespace kavrit {

Ref<TQCharacterStyle> TQCharacterStyleCache::addOrMatchStyleIgnoreID(const Ref<TQCharacterStyle>& style,
                                                                     bool ignoreID) {
    if (!style) return nullptr;
    for (const Ref<TQCharacterStyle>& cached : styles_)
        if (cached->isEqualToStyle(*style, {.ignoreID = ignoreID})) return cached;
    styles_.push_back(style);
    return style;
}

}  // namespace kavrit
