// fuzz-libs: startup model_styles foundation
// Reads arbitrary bytes as the single-file XML of an archive whose root is an array of character
// style references. Every style read has a complete base variation; each is read through every
// getter and the summary, and writing what was read, reading it and writing again gives the same
// bytes.

#include "model/styles/tests/CharacterStyleTestSupport.h"
#include "startup/KavritStartUp.h"

#include "platform/foundation/FileWrapper.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kavrit {

namespace {

using namespace charstyletest;

// The styles read, without the references that named no style.
std::vector<Ref<TQCharacterStyle>> read(const Ref<const FileWrapper>& wrapper) {
    std::vector<Ref<TQCharacterStyle>> styles = unarchiveStyles(wrapper);
    std::erase_if(styles, [](const Ref<TQCharacterStyle>& style) { return !style; });
    return styles;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    // The tests' font kind in place of the concrete one, for the life of the process.
    static const TestFonts fonts;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const auto wrapper = FileWrapper::regularFileWithContents(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), QStringLiteral("main.xml"));
    const std::vector<Ref<TQCharacterStyle>> styles = read(wrapper);
    for (const Ref<TQCharacterStyle>& style : styles) {
        if (style->variationDictionary(0).count() < 25) std::abort();
        for (int v = 0; v < TQCharacterStyle::kVariationCount; ++v) {
            for (int i = 0; i < TQCharacterStyle::kAttributeCount; ++i) (void)style->attributeAtIndexInVariation(i, v);
            (void)style->summeryForVariation(v);
            (void)style->variationMatchingScore(v);
        }
        (void)style->hasSubstitutedFonts();
    }
    if (styles.empty()) return 0;

    auto write = [](const std::vector<Ref<TQCharacterStyle>>& list) {
        auto root = makeRef<Array>();
        for (const auto& style : list) root->addObject(style);
        return TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<CharacterStyleArchiver>(*root);
    };
    const Ref<FileWrapper> first = write(styles);
    const std::vector<Ref<TQCharacterStyle>> again = read(first);
    if (again.size() != styles.size()) std::abort();
    if (write(again)->regularFileContents() != first->regularFileContents()) std::abort();
    return 0;
}

}  // namespace kavrit
