// fuzz-libs: startup interchange_rtf shaping
// RTF read through the tokenizer and the document builder, then the styles built: any input
// either raises the invalid-RTF exception or gives a model text that ends with the end-of-text
// character and holds no placeholder character without its element.
#include "startup/KavritStartUp.h"

#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFParser.h"

#include "shaping/TQFontManager.h"

#include "fuzz/FuzzEditDelegate.h"
#include "model/strings/TQEditGlobalDelegate.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/Exception.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static FuzzEditDelegate delegate;
    TQEditGlobalDelegateManager::setDelegate(&delegate);
    startUp();
    // The font manager and fontconfig list the installed fonts and their substitutes once, for the
    // whole run: read a text with bold and italic faces of a family that is missing and one that is not.
    TQFontManager::fontManager().getDefaultFont();
    const auto builder = makeRef<TQRTFDocumentBuilderImp>(nullptr);
    TQRTFParserImp(QByteArray("{\\rtf1{\\fonttbl{\\f0\\fswiss Helvetica;}{\\f1\\fmodern DejaVu Sans;}}"
                              "\\f0 a{\\b\\i b}\\f1 c{\\b\\i d}}"),
                   *builder, nullptr, nullptr)
        .parseRTF();
    builder->buildStyles(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (std::size_t(1) << 20)) return 0;
    const auto builder = makeRef<TQRTFDocumentBuilderImp>(nullptr);
    try {
        TQRTFParserImp parser(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), *builder,
                              nullptr, nullptr);
        parser.parseRTF();
    } catch (const Exception& e) {
        if (e.name() != kTQRTFInvalidException) std::abort();
        return 0;
    }
    builder->buildStyles(nullptr);
    const AttributedString& text = *builder->text();
    if (text.length() == 0 || text.string().back() != QChar(TQEndOfTextCharacter)) std::abort();
    for (std::uint64_t i = 0; i + 1 < text.length(); ++i) {
        const char16_t c = text.string().at(static_cast<qsizetype>(i)).unicode();
        if (c == TQEndOfTextCharacter) std::abort();
        if (c == TQNoteCharacter && !text.attributesAtIndex(i)->containsKey(kInlineNoteKey)) std::abort();
    }
    return 0;
}

}  // namespace kavrit
