#include "interchange/rtf/TQRTFFontTable.h"

#include "shaping/TQFontManager.h"

namespace kavrit {

void TQRTIFFontTable::buildFont() {
    if (currFontType_ == 6 && currFontName_ == QStringLiteral("Symbol")) currFontEncoding_ = kSymbolEncoding;
    fontTable_[currFontNumber_] = Entry{currFontName_, currFontType_, currFontEncoding_, nullptr};
}

Ref<const TQCharacterFont> TQRTIFFontTable::getFontWithNumber(std::int32_t number, std::int32_t* encoding) const {
    const auto it = fontTable_.find(number);
    if (it == fontTable_.end()) return nullptr;
    if (encoding) *encoding = it->second.encoding;
    return it->second.characterFont;
}

void TQRTIFFontTable::resolveFonts(bool checkPostscriptNames) {
    TQFontManager& manager = TQFontManager::fontManager();
    for (auto& [number, entry] : fontTable_) {
        const QString name = entry.name.trimmed();
        if (name.isEmpty()) continue;
        QString family, face;
        if (!manager.getFontFamilyFaceWithRTFFontName(&family, &face, name, entry.type, checkPostscriptNames)) {
            family = name;
            face = QStringLiteral("Regular");
        } else if (family == name) {
            // A family named alone: its default face, not the first face found.
            if (const TQFontName defaultFace = manager.defaultFaceNameOfFamily(family)) face = *defaultFace;
        }
        entry.characterFont = TQCharacterFont::characterFontWithFamilyFace(family, face);
    }
}

}  // namespace kavrit
