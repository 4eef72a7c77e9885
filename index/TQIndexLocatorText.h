#pragma once
// The printed text of an index locator: type prefix, the mark's prefix, the first page in the
// page's notation, for a range the separator and the last page (abbreviated in Arabic, Arabic-Indic
// and Persian numbering), the mark's suffix and the type suffix. Pure functions.

#include "index/TQIndexLocator.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// TQIndexLocatorRangeAbbreviationType values.
enum class TQIndexRangeAbbreviation : std::int32_t { None = 0, LastTwoDigits = 1, ChangedDigits = 2, Chicago = 3 };

QString TQIndexLocatorString(const TQIndexLocator& locator, const QString& typePrefix, const QString& typeSuffix,
                             std::int32_t abbreviationType, const QString& rangeSeparator);
// Only Arabic (0), Arabic-Indic (6) and Persian (7) page numbers abbreviate.
bool TQIndexNumberTypeCanBeAbbreviated(std::int32_t pageNumberType);
// The number to print as the last page of the range first-last.
std::int64_t TQIndexAbbreviateRangeEnd(std::int64_t first, std::int64_t last, std::int32_t abbreviationType);
// 10 to the power of the digits after the common prefix of two digit strings of equal length.
std::int64_t TQIndexCommonBase(const QString& first, const QString& second);

}  // namespace kavrit
