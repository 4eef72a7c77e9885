// fuzz-libs: startup model_fileformat base_archive base_xml foundation
// Archives of any content read by the model unarchiver, whose root holds model texts read as
// document text (flags 11), as paragraphs (10), as runs (0) and as copied text; the doubles of the
// content kinds not written yet (notes, annotations, records, tables, a custom inline) are
// registered. Every text read writes back and reads again; after that one trip its characters
// stay as they are.

#include "startup/KavritStartUp.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"
#include "model/fileformat/tests/FileFormatTestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kavrit {

namespace {

struct Entry {
    const char* name;
    std::uint32_t readFlags;
    std::uint32_t writeFlags;
};
const Entry kEntries[] = {{"document", 11, 3}, {"paragraphs", 10, 2}, {"runs", 0, 0}};

TQXMLBuilderMap builders() {
    TQXMLBuilderMap map;
    for (const Entry& entry : kEntries)
        map.insert(QString::fromLatin1(entry.name), TQKavritXMLStringDecoder::decoderWithFlags(entry.readFlags));
    map.insert(QStringLiteral("copied"), TQKavritXMLAttributedStringWrapper::xmlBuilder());
    return map;
}

Ref<const AttributedString> again(const AttributedString& text, const Entry& entry) {
    const QByteArray xml =
        fileformattest::write(fileformattest::TextsRoot({{QString::fromLatin1(entry.name),
                                                          makeRef<AttributedString>(text), entry.writeFlags}}))
            .xml;
    const auto root = fileformattest::read(
        xml, {{QString::fromLatin1(entry.name), TQKavritXMLStringDecoder::decoderWithFlags(entry.readFlags)}});
    return root ? refCast<const AttributedString>(root->objectForKey(QString::fromLatin1(entry.name))) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    static const auto kinds = std::make_unique<fileformattest::ContentKindsScope>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    const auto root =
        fileformattest::read(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), builders());
    if (!root) return 0;
    for (const Entry& entry : kEntries) {
        const auto* text = root->valueForKey<AttributedString>(QString::fromLatin1(entry.name));
        if (!text) continue;
        const auto once = again(*text, entry);
        if (!once) std::abort();
        const auto twice = again(*once, entry);
        if (!twice || twice->string() != once->string()) std::abort();
    }
    if (const auto* copied = root->valueForKey<TQKavritXMLAttributedStringWrapper>(QStringLiteral("copied"))) {
        const QByteArray clip =
            TQKavritXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(
                *copied->attributedString(), copied->doPagesAndSections(), copied->doParagraphsAndLists());
        if (!TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(clip, nullptr, false))
            std::abort();
    }
    return 0;
}

}  // namespace kavrit
