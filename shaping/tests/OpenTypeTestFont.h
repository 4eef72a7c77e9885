#pragma once
// Fonts for the OpenType tests: font glyphers over font files (the committed crafted fonts are
// found by testdataFile) and installed fonts found by file name with fontconfig.

#include "shaping/TQFont.h"
#include "shaping/TQOpenTypeShaping.h"

#include "shaping/opentype/tests/OpenTypeTableTestSupport.h"

#include <QString>

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>

namespace kavrit::opentypetest {

// Null when the file cannot be opened as a font.
inline Ref<TQFont> openFont(const std::string& path) {
    Ref<TQPlatformFont> platformFont = TQPlatformFont::fontWithFile(QString::fromStdString(path));
    return platformFont ? TQFont::fontWithPlatformFont(platformFont) : Ref<TQFont>();
}

// The file of an installed font whose file name is fileName (e.g. "NotoSans-Regular.ttf"); empty
// when fontconfig knows none.
inline std::string installedFontFile(const char* fileName) {
    std::string found;
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    const std::size_t length = std::strlen(fileName);
    for (int i = 0; fonts && i < fonts->nfont && found.empty(); ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        const std::string path(reinterpret_cast<const char*>(file));
        if (path.size() > length && path.substr(path.size() - length) == fileName &&
            path[path.size() - length - 1] == '/')
            found = path;
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

inline std::uint32_t defaultScriptOf(const TQFont& font) {
    std::uint32_t script = 0;
    font.glypherFlags(&script);
    return script;
}

// A font glypher without glyph outlines whose GSUB multiplies letter 'a' by 64 in each feature of
// tags (multiplyingGSUB); its glyph of a character is the character's code.
class MultiplyingFont final : public TQGlypher, public TQOpenTypeGlypherTables {
public:
    explicit MultiplyingFont(const std::vector<std::uint32_t>& tags)
        : gsub_(TQGSUB_AllocWithBufferNoCopy(opentypetest::multiplyingGSUB(tags, 'a', 64), nullptr, false)) {}
    ~MultiplyingFont() override { TQGSUB_Dispose(gsub_); }

    TQFontMetrics metrics() const override { return {0.8, 0.2, 0, 0.1, 0.05, 0.5}; }
    double getGlyphWidth(std::uint16_t) const override { return 0.5; }
    void positionGlyphs(TQGlyphRecord*, std::uint64_t, std::int64_t) const override {}
    std::uint16_t getGlyphID(std::uint32_t c) const override { return std::uint16_t(c); }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override {
        if (defaultScript) *defaultScript = TQOTTag("latn");
        return kTQGlypherOpenTypeFont;
    }
    bool isScaleable() const override { return true; }

    const TQGDEF* gdef() const override { return nullptr; }
    const TQGSUB* gsub() const override { return gsub_; }
    const TQGPOS* gpos() const override { return nullptr; }
    std::uint16_t getUnitsPerEM() const override { return 1000; }
    std::int64_t positionOTGlyphs(TQGlyphRecord*, std::uint64_t, std::int64_t, bool) const override { return 0; }

private:
    TQGSUB* gsub_;
};

}  // namespace kavrit::opentypetest
