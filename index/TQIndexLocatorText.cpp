/*
 * Builds the printed form of a locator from its numbers and the affixes passed in. The last page
 * is shortened as a number first and put into the page's notation afterwards, so the abbreviation
 * rules deal with decimal digits alone.
 */
#include "index/TQIndexLocatorText.h"

#include "model/vocabulary/TQNumeralNotation.h"

#include <algorithm>

namespace kavrit {

bool TQIndexNumberTypeCanBeAbbreviated(std::int32_t pageNumberType) {
    return pageNumberType == 0 || pageNumberType == 6 || pageNumberType == 7;
}

// For 321 and 328 the common prefix is 32, one digit is left and the result is 10.
std::int64_t TQIndexCommonBase(const QString& first, const QString& second) {
    qsizetype common = 0;
    while (common < first.size() && common < second.size() && first[common] == second[common]) ++common;
    std::int64_t base = 1;
    for (qsizetype i = common; i < first.size(); ++i) base *= 10;
    return base;
}

std::int64_t TQIndexAbbreviateRangeEnd(std::int64_t first, std::int64_t last, std::int32_t abbreviationType) {
    const auto type = TQIndexRangeAbbreviation(abbreviationType);
    if (type == TQIndexRangeAbbreviation::None || first < 0 || last < 0) return last;
    const QString a = QString::number(first);
    const QString b = QString::number(last);
    // 98 to 102 stays 102, as digits at the same position have different place values.
    if (a.size() != b.size()) return last;
    std::int64_t base = TQIndexCommonBase(a, b);
    switch (type) {
    // 321 to 328 gives 28 here and 8 under ChangedDigits.
    case TQIndexRangeAbbreviation::LastTwoDigits: return last % std::max<std::int64_t>(base, 100);
    case TQIndexRangeAbbreviation::ChangedDigits: return last % base;
    case TQIndexRangeAbbreviation::Chicago:
        // 71 to 78 and 100 to 104 keep the full end, and so does 1496 to 1504, where the base is
        // 1000. 101 to 108 gives 8, but 321 to 328 gives 28, since the base is raised to 100.
        if (first < 100 || first % 100 == 0) return last;
        if (base >= 1000 && a.size() == 4) return last;
        if (first % 100 >= 10) base = std::max<std::int64_t>(base, 100);
        return last % base;
    default: return last;
    }
}

QString TQIndexLocatorString(const TQIndexLocator& locator, const QString& typePrefix, const QString& typeSuffix,
                             std::int32_t abbreviationType, const QString& rangeSeparator) {
    QString text = typePrefix;
    if (locator.prefix) text += *locator.prefix;
    text += TQPageNumberType::pageNumberStringWithPageNumber(locator.pageNumber, locator.pageNumberType);
    // A count of 0 prints one page, and keeps equal ends, whose base of 1 would leave 0, out of
    // the abbreviation.
    if (locator.pageCount != 0) {
        const std::int64_t last = locator.pageNumber + std::int64_t(locator.pageCount);
        const std::int64_t shown = TQIndexNumberTypeCanBeAbbreviated(locator.pageNumberType)
                                       ? TQIndexAbbreviateRangeEnd(locator.pageNumber, last, abbreviationType)
                                       : last;
        text += rangeSeparator + TQPageNumberType::pageNumberStringWithPageNumber(shown, locator.pageNumberType);
    }
    if (locator.suffix) text += *locator.suffix;
    return text + typeSuffix;
}

}  // namespace kavrit
