// fuzz-libs: startup model_fileformat model_content model_styles base_unicode
// Reads arbitrary bytes as a legacy typed stream with every class of the content and style models,
// their values and the platform's own, and as a whole legacy document. The reader either answers an
// object (or nothing) or fails with an error; whatever it answers can be described and compared, and
// no style context is left installed. A document is a dictionary with a text model and an error-free
// answer, its selection inside the text, or no dictionary and an error. Seeds: the streams of
// model/styles/tests/LegacyStreams.h, model/content/tests/LegacyContentStreams.h and
// model/fileformat/tests/LegacyDocumentStreams.h, written by those models' tests into
// build/fuzz/corpus/typed_stream_reader.

#include "startup/KavritStartUp.h"

#include "model/fileformat/TQDocumentDictionary.h"

#include "model/content/TQContentLegacyClasses.h"
#include "model/content/TQTextModel.h"

#include "model/styles/TQStyle.h"

#include "base/unicode/TQUDB.h"

#include <algorithm>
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

    Error documentError;
    const Ref<Dictionary> document = documentDictionaryWithOldData(bytes, &documentError);
    if (document) {
        if (documentError.isSet()) std::abort();
        const Ref<TQTextModel> model = TQTextModelCast(document->objectForKey(kDocumentDictTextModelKey).get());
        if (!model) std::abort();
        if (const auto* selection = document->valueForKey<Dictionary>(kDocumentDictNewSelectionKey))
            for (const char* key : {"anchor", "ending"}) {
                const auto* offset = selection->valueForKey<Number>(QString::fromLatin1(key));
                if (!offset || offset->unsignedValue() >= std::max<std::uint64_t>(model->text().length(), 1))
                    std::abort();
            }
        (void)document->description();
    } else if (!documentError.isSet()) {
        std::abort();
    }

    for (TQStyleKind kind : kTQAllStyleKinds)
        if (TQStyle::styleContextOverrideForKind(kind)) std::abort();
    return 0;
}

}  // namespace kavrit
