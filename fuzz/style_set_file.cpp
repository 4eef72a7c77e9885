// fuzz-libs: startup model_fileformat base_xml base_unicode
// Reads arbitrary bytes as a style-set file (a property list of "StyleSet:N" data; anything else
// as the data of one version: the envelope, a zipped package or a typed stream), every style a new
// copy when the input's length is odd. Nothing is thrown, no style-context override is left, every
// list of a decoded set holds styles of its own kind, and the set written again in the envelope
// reads back with as many styles of each kind.

#include "startup/KavritStartUp.h"

#include "model/fileformat/TQStyleSetFile.h"
#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "base/unicode/TQUDB.h"
#include "base/xml/TQPropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace kavrit {

using namespace charstyletest;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    TQUDB_Initialize();
    // The tests' font kind in place of the concrete one, for the life of the process.
    static const TestFonts fonts;
    return 0;
}

namespace {

void checkNoOverride() {
    for (const TQStyleKind kind : kTQAllStyleKinds)
        if (TQStyle::styleContextOverrideForKind(kind)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    QByteArray data = input;
    Error error;
    if (const auto file = refCast<const Dictionary>(TQPropertyListWithData(input, &error))) {
        const auto stored = TQStyleSetDataOfFileDictionary(*file);
        if (!stored) return 0;
        data = stored->data;
    }
    const TQStyleSetDecoding decoded = TQDecodeStyleSetData(data, {.duplicating = size % 2 == 1});
    checkNoOverride();
    if (!decoded.styleSet) {
        if (decoded.failure.isEmpty()) std::abort();
        return 0;
    }
    const TQStyleSet& set = *decoded.styleSet;
    for (const TQStyleKind kind : kTQAllStyleKinds)
        for (const auto& style : set.stylesOfKind(kind))
            if (!style || style->styleKind() != kind) std::abort();

    const TQStyleSetDecoding again = TQDecodeStyleSetData(TQStyleSetEnvelopeData(set));
    checkNoOverride();
    if (!again.styleSet || again.styleSet->name() != set.name()) std::abort();
    for (const TQStyleKind kind : kTQAllStyleKinds)
        if (again.styleSet->stylesOfKind(kind).size() != set.stylesOfKind(kind).size()) std::abort();
    return 0;
}

}  // namespace kavrit
