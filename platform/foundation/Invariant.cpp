/*
 * Prints the violated invariant to standard error and ends the process through abort.
 */
#include "platform/foundation/Invariant.h"

#include <cstdio>
#include <cstdlib>

namespace kavrit {

void TQInvariantViolated(const char* message) noexcept {
    std::fprintf(stderr, "kavrit: invariant violated: %s\n", message);
    // Flushed explicitly because abort need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

}  // namespace kavrit
