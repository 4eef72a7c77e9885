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

bool TQTagSet::intersectsWithSet(const TQTagSet& other) const {
    const Ref<const Set> mine = tags();
    const Ref<const Set> theirs = other.tags();
    if (!mine || !theirs) return false;
    for (const ObjectRef& tag : *mine)
        if (tag && theirs->containsObject(*tag)) return true;
    return false;
}

}  // namespace kavrit
