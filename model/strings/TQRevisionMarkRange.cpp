/*
 * Hashes a mark from its root offset, fine offset, length and strength, and describes it as text.
 * Equal marks must hash alike, so a field may enter the hash only if isEqualToRevisionMarkRange
 * compares it too.
 */
#include "model/strings/TQRevisionMarkRange.h"

#include "platform/foundation/Hash.h"

namespace kavrit {

std::size_t TQRevisionMarkRange::hash() const {
    const TQTextLocation& l = textLocationRange_.location;
    std::size_t h = TQHashCombine(static_cast<std::size_t>(l.rootOffset), TQTextLocationGetFineOffset(l));
    h = TQHashCombine(h, textLocationRange_.length);
    return TQHashCombine(h, strong_ ? 1 : 0);
}

QString TQRevisionMarkRange::description() const {
    return QStringLiteral("%1 +%2 %3")
        .arg(TQTextLocationDescription(textLocationRange_.location))
        .arg(textLocationRange_.length)
        .arg(strong_ ? QStringLiteral("strong") : QStringLiteral("weak"));
}

}  // namespace kavrit
