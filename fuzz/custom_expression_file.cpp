// fuzz-libs: startup findsets find
// A saved custom find expression (".findex") as any file in the support folder may hold: what reads
// is a group that writes and reads back to an equal saved expression, and shows a representation
// whose offsets (all of a short one) convert to a path and back inside it.

#include "startup/KavritStartUp.h"

#include "fuzz/FuzzRepresentationOffsets.h"

#include "findsets/TQRegexCustomExpressions.h"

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
    const Ref<const TQRegexGroup> saved = TQCustomExpressionWithFileData(bytes, &error);
    if (!saved) {
        if (!error.isSet()) std::abort();
        return 0;
    }
    const Ref<const TQRegexGroup> back = TQCustomExpressionWithFileData(TQCustomExpressionFileData(*saved), nullptr);
    if (!back || !back->isEqual(*saved)) std::abort();
    const std::uint64_t length = saved->stringRepresentationLength(true);
    for (const std::uint64_t offset : fuzzRepresentationOffsets(length)) {
        const TQRegexPosition position = saved->regexPositionForStringRepresentationOffset(offset, true);
        if (saved->stringRepresentationOffsetForRegexPosition(position, true) > length) std::abort();
    }
    return 0;
}

}  // namespace kavrit
