// fuzz-libs: startup findsets
// A stored find set (".findset") as any file in the support folder may hold: what reads writes and
// reads back to an equal set; what does not read says why.

#include "startup/KavritStartUp.h"

#include "findsets/TQFindAction.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Error error;
    const Ref<const TQFindSet> set = TQFindSetWithFileData(bytes, &error);
    if (!set) {
        if (error.text().isEmpty()) std::abort();
        return 0;
    }
    const Ref<const TQFindSet> back = TQFindSetWithFileData(TQFindSetFileData(*set), nullptr);
    if (!back || !back->isEqual(*set)) std::abort();
    return 0;
}

}  // namespace kavrit
