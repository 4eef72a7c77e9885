#pragma once
// A font for the OpenType tests: table bytes through FreeType (FT_Load_Sfnt_Table), glyphs of
// characters from its cmap (FT_Get_Char_Index), advances in design units, and the OpenType
// positioning of design-unit pen positions. Installed fonts are found with fontconfig.

#include "shaping/TQOpenTypeShaping.h"

#include <QString>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <string>

namespace kavrit::opentypetest {

class OpenTypeTestFont final : public TQGlypher, public TQOpenTypeGlypherTables, public TQOpenTypeTableSource {
public:
    // Null when the file cannot be opened as a font.
    static Ref<OpenTypeTestFont> open(const std::string& path) {
        Ref<OpenTypeTestFont> font = makeRef<OpenTypeTestFont>();
        if (FT_Init_FreeType(&font->library_) != 0) return {};
        if (FT_New_Face(font->library_, path.c_str(), 0, &font->face_) != 0) return {};
        font->tables_.initializeOpentypeTables(*font);
        font->defaultScript_ = font->tables_.figureOutDefaultOpenTypeScript(*font);
        return font;
    }

    // The file of an installed font whose file name is fileName (e.g. "NotoSans-Regular.ttf");
    // empty when fontconfig knows none.
    static std::string installed(const char* fileName) {
        std::string found;
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* fonts = FcFontList(config, pattern, objects);
        for (int i = 0; fonts && i < fonts->nfont && found.empty(); ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            const std::string path(reinterpret_cast<const char*>(file));
            if (path.size() >= std::strlen(fileName) && path.substr(path.size() - std::strlen(fileName)) == fileName &&
                path[path.size() - std::strlen(fileName) - 1] == '/')
                found = path;
        }
        if (fonts) FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
        return found;
    }

    static std::string testdata(const char* name) {
        return std::string(KAVRIT_SOURCE_DIR) + "/testdata/opentype/" + name;
    }

    ~OpenTypeTestFont() override {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    // ---- TQOpenTypeTableSource
    std::vector<std::uint8_t> copyTableWithTag(std::uint32_t tag) const override {
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(face_, tag, 0, nullptr, &length) != 0 || length == 0) return {};
        std::vector<std::uint8_t> bytes(length);
        if (FT_Load_Sfnt_Table(face_, tag, 0, bytes.data(), &length) != 0) return {};
        return bytes;
    }

    // ---- TQOpenTypeGlypherTables
    const TQGDEF* gdef() const override { return tables_.gdef(); }
    const TQGSUB* gsub() const override { return tables_.gsub(); }
    const TQGPOS* gpos() const override { return tables_.gpos(); }
    std::uint16_t getUnitsPerEM() const override { return face_->units_per_EM; }
    std::int64_t designWidth(std::uint16_t glyph) const {
        FT_Fixed advance = 0;
        if (glyph >= face_->num_glyphs || FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
        return std::int64_t(advance);
    }
    std::int64_t positionOTGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking,
                                  bool rtl) const override {
        std::int64_t pen = 0, clusterExtra = 0;
        const std::int64_t u = tracking * getUnitsPerEM() / 1000;
        for (std::uint64_t i = 0; i < count; ++i) {
            TQGlyphRecord& r = records[i];
            const std::int64_t w = designWidth(r.fGlyphGID);
            std::int64_t e = clusterExtra;
            const bool starts = r.fOffsetInsideCluster == 0;
            if (starts) {
                e = tracking == 0 ? 0 : (w > 0 ? u : 0);
                if (tracking * getUnitsPerEM() < -999 && w + u < 0) e = -w;
                clusterExtra = e;
            }
            const std::int64_t step = (tracking == 0 || starts) ? w + (tracking == 0 ? 0 : e) : 0;
            if (rtl) pen -= step;
            r.fGlyphX.fInt = pen;
            r.fGlyphY.fInt = 0;
            r.fGlyphTrackingExtra.fInt = tracking == 0 ? 0 : e;
            if (!rtl) pen += step;
        }
        return pen;
    }

    // ---- TQGlypher
    TQFontMetrics metrics() const override { return {0.8, 0.2, 0, 0.1, 0.05, 0.5}; }
    double getGlyphWidth(std::uint16_t glyph) const override { return double(designWidth(glyph)) / getUnitsPerEM(); }
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const override {
        for (std::uint64_t i = 0; i < count; ++i)
            records[i].fGlyphX.fFloat = getGlyphWidth(records[i].fGlyphGID) * records[i].fGlyphScale;
    }
    std::uint16_t getGlyphID(std::uint32_t character) const override {
        const FT_UInt glyph = FT_Get_Char_Index(face_, character);
        return glyph == 0 ? std::uint16_t(kTQGIDNoGlyph) : std::uint16_t(glyph);
    }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override {
        if (defaultScript) *defaultScript = defaultScript_;
        return kTQGlypherOpenTypeFont;
    }
    bool isScaleable() const override { return true; }
    QString className() const override { return QStringLiteral("OpenTypeTestFont"); }

    std::uint32_t defaultScript() const { return defaultScript_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    TQFontOpenTypeTables tables_;
    std::uint32_t defaultScript_ = 0;
};

}  // namespace kavrit::opentypetest
