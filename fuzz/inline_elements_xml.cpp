// fuzz-libs: startup model_content base_archive base_xml foundation
// Archives of any content read with comments, tag sets and reference formats pooled and the
// simple inline elements (bookmarks, references, hyperlinks, dates, live locators) in the root
// dictionary. Every element read places a run of a bounded length; what was read writes back and
// reads again deeply equal; dates format in whatever pattern they hold.

#include "startup/KavritStartUp.h"

#include "model/content/tests/ContentTestSupport.h"
#include "model/styles/tests/PlainTextCoder.h"

#include "model/vocabulary/TQDeepComparison.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kavrit {

namespace {

const std::vector<QString>& rootKeys() {
    static const std::vector<QString> keys = {
        QStringLiteral("bookmark"),  QStringLiteral("reference"), QStringLiteral("reference.b"),
        QStringLiteral("hyperlink"), QStringLiteral("date"),      QStringLiteral("live-locator"),
    };
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    // Hyperlink display texts are read as plain text.
    static const auto coder = std::make_unique<styletest::PlainTextCoderScope>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    const auto read = contenttest::unarchive(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), rootKeys());
    if (!read) return 0;
    for (const auto& [key, value] : *read) {
        const auto* element = objectCast<const TQInlineElement>(value.get());
        if (!element) std::abort();
        const Ref<AttributedString> run = element->modelString(*AttributedString::emptyAttributes());
        if (run && run->length() > TQReference::kMaximumModelStringLength + 1) std::abort();
        (void)element->description();
        // Any pattern a document holds is formatted.
        if (const auto* date = objectCast<const TQInlineDate>(element))
            (void)date->getStringForDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC));
    }
    const auto again = contenttest::unarchive(contenttest::archive(*read), rootKeys());
    if (!again || again->count() != read->count()) std::abort();
    for (const auto& [key, value] : *read)
        if (!TQObjectIsDeeplyEqual(again->objectForKey(key), value, false)) std::abort();
    return 0;
}

}  // namespace kavrit
