#pragma once
// A page locator of an index record: one page, or a run of pages within one page range (a stretch
// of consecutive page numbering), that the text of one index mark covers in the last layout. An
// immutable value.

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kavrit {

struct TQIndexLocator {
    // The page range start of the first page's page model: locators merge only within one range.
    std::uint64_t pageRangeStart = 0;
    // The printed number of the first page.
    std::int64_t pageNumber = 0;
    // The pages after the first; the last page number is pageNumber + pageCount.
    std::uint64_t pageCount = 0;
    // The notation of the first page's number (a TQPageNumberType value).
    std::int32_t pageNumberType = 0;
    // A TQIndexMarkType value.
    std::int32_t markType = 0;
    std::optional<QString> prefix;
    std::optional<QString> suffix;
    // The unique identification of the mark: the live locator of the printed index points to it.
    QString markIdentifier;

    TQIndexLocator bySettingPageCount(std::uint64_t count) const {
        TQIndexLocator copy = *this;
        copy.pageCount = count;
        return copy;
    }
    bool operator==(const TQIndexLocator&) const = default;
    // "effective index mark: Type: %1. PRS: %2, Range:(%3, %4), PNT: %5".
    QString description() const;
};

using TQIndexLocatorList = std::vector<TQIndexLocator>;
// Record soup key to the locators of its marks, in the order the marks stand in the text.
using TQIndexLocatorsMap = std::map<QString, TQIndexLocatorList>;

}  // namespace kavrit
