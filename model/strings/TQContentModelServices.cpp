/*
 * Finds the table cell a text location points to by its cell index, and raises kRangeException
 * when that index is not below the number of cells.
 */
#include "model/strings/TQContentModelServices.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

namespace kavrit {

Ref<const TQTableCell> TQTable::cellAtTextLocation(TQTextLocation location) const {
    const std::uint64_t index = TQTextLocationGetCellIndex(location);
    const auto& all = cells();
    if (index >= all.size())
        TQRaise(kRangeException,
                TQFormat(QStringLiteral("-[TQTable cellAtTextLocation:]: cell index %1 beyond %2 cells"), index,
                         all.size()));
    return all[index];
}

}  // namespace kavrit
