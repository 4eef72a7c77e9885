// fuzz-libs: startup base_encoding
// Text imports in every encoding: the first byte picks the encoding, the rest is the text. Each
// import must stay inside its output buffer, and its output must export again.
#include "startup/KavritStartUp.h"

#include "base/encoding/TQEncodingNumbers.h"
#include "base/encoding/TQTextEncodingConverters.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t encoding = data[0] % 47;
    const uint8_t* bytes = data + 1;
    const size_t count = size - 1;

    std::vector<char16_t> units(count * 2 + 8);
    size_t n;
    if (encoding == TQEncodingNumber::UTF8)
        n = TQConvertFromUTF8ToUnicode(bytes, count, units.data(), units.size());
    else if (encoding >= TQEncodingNumber::JapaneseMac)
        n = TQConvertFromMultibyteToUnicode(encoding, bytes, count, units.data(), units.size());
    else
        n = TQConvertFrom8BitToUnicode(encoding, bytes, count, units.data(), units.size());
    if (n > units.size()) __builtin_trap();

    std::vector<uint8_t> out(n * 4 + 8);
    TQConvertFromUnicodeToUTF8(units.data(), n, out.data(), out.size());
    if (encoding < TQEncodingNumber::JapaneseMac && encoding != TQEncodingNumber::UTF8)
        TQConvertFromUnicodeTo8Bit(encoding, 0, units.data(), n, out.data(), out.size());
    return 0;
}

}  // namespace kavrit
