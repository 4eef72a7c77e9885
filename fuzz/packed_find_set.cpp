// fuzz-libs: startup findsets
// A packed find set (".pfs") as an imported or dropped file may hold: what reads writes and reads
// back to the same entries; what does not read says why.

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
    const Ref<const TQPackedFindSet> set = TQPackedFindSetWithFileData(bytes, &error);
    if (!set) {
        if (error.text().isEmpty()) std::abort();
        return 0;
    }
    const Ref<const TQPackedFindSet> back = TQPackedFindSetWithFileData(TQPackedFindSetFileData(*set), nullptr);
    if (!back || back->findActions().size() != set->findActions().size()) std::abort();
    for (std::size_t i = 0; i < set->findActions().size(); ++i) {
        const TQPackedFindAction& a = set->findActions()[i];
        const TQPackedFindAction& b = back->findActions()[i];
        if (a.identifier != b.identifier || a.name != b.name || !a.action->isEqualToFindAction(*b.action)) std::abort();
    }
    return 0;
}

}  // namespace kavrit
