// fuzz-libs: startup model_content model_styles base_unicode
// Reads arbitrary bytes as a legacy typed stream with every class of the content and style models,
// their values and the platform's own. The reader either answers an object (or nothing) or fails with
// an error; whatever it answers can be described and compared, and no style context is left
// installed. Seeds: the streams of model/styles/tests/LegacyStreams.h and
// model/content/tests/LegacyContentStreams.h, written by the style and content models' tests into
// build/fuzz/corpus/typed_stream_reader.

#include "startup/KavritStartUp.h"

#include "model/content/TQContentLegacyClasses.h"

#include "model/styles/TQStyle.h"

#include "base/unicode/TQUDB.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    TQUDB_Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Error error;
    const ObjectRef root = TQTypedStreamUnarchiver::unarchiveObjectWithData(bytes, TQContentLegacyClasses(), &error);
    if (root && error.code() != 0) std::abort();
    if (root) {
        (void)root->description();
        if (!root->isDeeplyEqual(*root, true)) std::abort();
    }
    for (TQStyleKind kind : kTQAllStyleKinds)
        if (TQStyle::styleContextOverrideForKind(kind)) std::abort();
    return 0;
}

}  // namespace kavrit
