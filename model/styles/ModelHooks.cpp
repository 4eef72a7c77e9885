#include "model/styles/ModelHooks.h"

#include "model/styles/TQIndexStyle.h"
#include "model/vocabulary/TQDeepComparison.h"

namespace kavrit {

void bindModelHooks() {
    TQInstallDeepEqualityFallbackLogging();
    TQIndexStyle::installDefaultIndexStyleFactory();
}

}  // namespace kavrit
