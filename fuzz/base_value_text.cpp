// fuzz-libs: startup base foundation
// The readers of short texts that come from documents and settings: leading numbers, hexadecimal
// colours and code points, number-text trimming, and code-point iteration (checked against the
// offset reader).

#include "startup/KavritStartUp.h"

#include "base/TQSpecialStrings.h"
#include "base/TQStringValues.h"
#include "base/TQUnilongStringIterator.h"
#include "base/TQValueTypes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, (size / 2) * 2);

    (void)TQStringIntegerValue(text);
    (void)TQStringDoubleValue(text);
    (void)TQColorFromHexColorString(text);
    (void)hexStringToUnilong(text);
    const QString trimmed = substringByRemovingTrailingZerosAndDecimalPoint(text);
    if (trimmed.size() > text.size()) std::abort();

    TQUnilongStringIterator it(text);
    std::uint64_t offset = 0;
    for (;;) {
        std::uint64_t length = 0;
        const std::uint32_t c = it.nextUnilong(&length);
        if (c == TQUnilongStringIterator::kEnd) break;
        std::uint64_t expectedLength = 0;
        if (unilongAtOffset(text, offset, &expectedLength) != c || expectedLength != length) std::abort();
        offset += length;
    }
    if (offset != static_cast<std::uint64_t>(text.size())) std::abort();
    return 0;
}

}  // namespace kavrit
