/*
 * Collects font table entries from the current-entry fields and answers lookups by number; setting
 * a font for an unknown number does nothing.
 */
#include "interchange/rtf/TQRTFFontTable.h"

namespace kavrit {

void TQRTIFFontTable::buildFont() {
    // Has to precede the next test, which turns encoding 22 into -22 for names other than Symbol.
    // The current encoding field keeps the outcome after the entry is stored.
    if (currFontType_ == 6 && currFontName_ == QStringLiteral("Symbol")) currFontEncoding_ = kSymbolEncoding;
    // Of the symbol character set only Symbol's characters have Unicode ones.
    if (currFontEncoding_ == kSymbolEncoding && currFontName_.trimmed() != QStringLiteral("Symbol"))
        currFontEncoding_ = kOwnSymbolsEncoding;
    fontTable_[currFontNumber_] = Entry{currFontName_, currFontType_, currFontEncoding_, nullptr};
}

Ref<const TQCharacterFont> TQRTIFFontTable::getFontWithNumber(std::int32_t number, std::int32_t* encoding) const {
    const auto it = fontTable_.find(number);
    if (it == fontTable_.end()) return nullptr;
    if (encoding) *encoding = it->second.encoding;
    return it->second.characterFont;
}

void TQRTIFFontTable::setCharacterFontForNumber(std::int32_t number, Ref<const TQCharacterFont> font) {
    const auto it = fontTable_.find(number);
    if (it != fontTable_.end()) it->second.characterFont = std::move(font);
}

}  // namespace kavrit
