/*
 * Formats a page locator as one line of text, with the type's own description in place of its
 * number where the lookup finds one.
 */
#include "index/TQIndexLocator.h"

#include "model/content/TQIndexEnums.h"
#include "model/vocabulary/TQNumeralNotation.h"

namespace kavrit {

QString TQIndexLocator::description() const {
    // A value without a type object is printed as its bare number.
    const TQIndexMarkType* type = TQIndexMarkType::indexMarkTypeWithValue(markType);
    const TQPageNumberType* numbering = TQPageNumberType::pageNumberTypeWithValue(pageNumberType);
    return QStringLiteral("effective index mark: Type: %1. PRS: %2, Range:(%3, %4), PNT: %5")
        .arg(type ? type->stringDescription() : QString::number(markType))
        .arg(pageRangeStart)
        .arg(pageNumber)
        .arg(pageCount)
        .arg(numbering ? numbering->stringDescription() : QString::number(pageNumberType));
}

}  // namespace kavrit
