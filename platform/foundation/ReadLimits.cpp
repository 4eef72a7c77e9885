/*
 * Turns the user default for the decode budget into a budget object.
 */
#include "platform/foundation/ReadLimits.h"

#include "platform/foundation/UserDefaults.h"

#include <algorithm>

namespace kavrit {

Ref<DecodeBudget> DecodeBudget::forDocument() {
    const std::int64_t set =
        UserDefaults::standardUserDefaults().integerForKey(QString::fromLatin1(kDocumentDecodeBudgetKey));
    // Zero or a negative number means the default; 1000 is raised to 1048576.
    return makeRef<DecodeBudget>(set > 0 ? std::max<std::int64_t>(set, std::int64_t(1) << 20)
                                         : kDefaultDocumentDecodeBudget);
}

}  // namespace kavrit
