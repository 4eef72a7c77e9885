#include "model/strings/TQSegmentNavigation.h"

#include "model/vocabulary/TQModelCharacterSetAdditions.h"

#include <algorithm>

std::uint64_t searchForNextDigginingPlace(const AttributedString& s, std::uint32_t mask, std::uint64_t offset,
                                          bool backwards) {
    const TQCharacterSet& places = diggingPlacesCharacterSetWithDiggingPlaceType(mask);
    const QString& text = s.string();
    const auto length = static_cast<std::uint64_t>(text.size());
    if (backwards) {
        for (std::uint64_t i = std::min(offset, length); i > 0; --i)
            if (places.contains(text[static_cast<qsizetype>(i - 1)].unicode())) return i;
        return kNotFound;
    }
    for (std::uint64_t i = offset; i < length; ++i)
        if (places.contains(text[static_cast<qsizetype>(i)].unicode())) return i;
    return kNotFound;
}
