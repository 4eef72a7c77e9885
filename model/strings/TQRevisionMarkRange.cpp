#include "model/strings/TQRevisionMarkRange.h"

#include <functional>

namespace kavrit {

std::size_t TQRevisionMarkRange::hash() const {
    const TQTextLocation& l = textLocationRange_.location;
    std::size_t h = std::hash<std::uint64_t>()(l.rootOffset);
    h = h * 31 + std::hash<std::uint64_t>()(TQTextLocationGetFineOffset(l));
    h = h * 31 + std::hash<std::uint64_t>()(textLocationRange_.length);
    return h * 2 + (strong_ ? 1 : 0);
}

QString TQRevisionMarkRange::description() const {
    return QStringLiteral("%1 +%2 %3")
        .arg(TQTextLocationDescription(textLocationRange_.location))
        .arg(textLocationRange_.length)
        .arg(strong_ ? QStringLiteral("strong") : QStringLiteral("weak"));
}

}  // namespace kavrit
