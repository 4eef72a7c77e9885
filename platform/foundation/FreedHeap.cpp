/*
 * Hands free heap pages back under glibc, and does nothing with other C libraries.
 */
#include "platform/foundation/FreedHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kavrit {

void releaseFreedHeapPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace kavrit
