// fuzz-libs: startup findsets
// An index of stored find actions (".data"): what reads writes and reads back to the same entries;
// what does not read says why and leaves the list it was given alone.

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
    const std::vector<TQFindActionIndexEntry> given{{.identifier = QStringLiteral("given"), .name = {}}};
    std::vector<TQFindActionIndexEntry> entries = given;
    Error error;
    if (!TQFindActionIndexWithFileData(bytes, &entries, &error)) {
        if (error.text().isEmpty() || entries != given) std::abort();
        return 0;
    }
    std::vector<TQFindActionIndexEntry> back;
    if (!TQFindActionIndexWithFileData(TQFindActionIndexFileData(entries), &back, nullptr) || back != entries)
        std::abort();
    return 0;
}

}  // namespace kavrit
