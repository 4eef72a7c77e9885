// fuzz-libs: startup model_fileformat
// Rich text from outside (citations and bibliography entries of the reference manager) turned
// into model text: runs made of the input (text, font name, size, traits, underline, baseline,
// superscript), converted with the default styles, then the line ends converted and the direction
// controls stripped. The result holds every character that is not a line end or a direction
// control, and converting its line ends again changes nothing.
#include "startup/KavritStartUp.h"

#include "model/fileformat/TQRichTextConversion.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include "model/vocabulary/TQParagraphEnums.h"

#include "base/archive/TQColorValue.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    static const char* const kFonts[] = {"", "DejaVuSans", "DejaVuSans-Bold", "NotoSans-Italic", "NoSuchFont-Bold"};
    TQRichText text;
    std::size_t at = 0;
    // Each run: six bytes of attributes, a length byte, then that many bytes of UTF-8 text.
    while (at + 7 <= size && text.size() < 64) {
        const std::uint8_t* r = data + at;
        TQRichTextRun run;
        run.postScriptName = QString::fromLatin1(kFonts[r[0] % (sizeof kFonts / sizeof *kFonts)]);
        run.pointSize = r[1] / 4.0;
        run.traits = r[2];
        run.underlineStyle = r[3] & 1;
        if (r[3] & 2) run.baselineOffset = std::int8_t(r[4]) / 2.0;
        run.superscript = std::int8_t(r[5]) % 3;
        if (r[3] & 4) run.foregroundColor = TQColorValue::blackColor();
        const std::size_t length = std::min<std::size_t>(r[6], size - at - 7);
        run.text = QString::fromUtf8(reinterpret_cast<const char*>(r + 7), qsizetype(length));
        text.push_back(std::move(run));
        at += 7 + length;
    }
    const Ref<const TQCharacterStyle> character = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor());
    const Ref<const TQParagraphStyle> paragraph = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
    const Ref<AttributedString> converted = attributedStringByConvertingToKavritWithCharacterStyleMappings(
        text, nullptr, paragraph, character, TQParagraphDirection::leftToRight());
    if (!converted) std::abort();
    convertNewlinesAndStripAttributedString(*converted);
    const QString once = converted->string();
    convertNewlinesAndStripAttributedString(*converted);
    if (converted->string() != once) std::abort();
    return 0;
}

}  // namespace kavrit
