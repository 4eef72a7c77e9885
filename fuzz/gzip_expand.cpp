// fuzz-libs: startup base_zip
// gzip data from outside expands or fails without reading past its end; any data compresses and
// expands to itself.
#include "startup/KavritStartUp.h"

#include "base/zip/TQNSDataZip.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QByteArray> expanded = gzip_expand(bytes, qsizetype(64) << 20);
    if (expanded && bytes.size() < 18 && !bytes.isEmpty()) std::abort();

    const std::optional<QByteArray> compressed = gzip_compress(bytes);
    if (!compressed || gzip_expand(*compressed) != bytes) std::abort();
    return 0;
}

}  // namespace kavrit
