#pragma once
// Table bytes and fonts for the tests of the OpenType table readers and of shaping: big-endian
// words, the committed crafted fonts of testdata/opentype and the tables of a font file loaded
// the way a font glypher loads them (no test framework here).

#include "shaping/opentype/TQGPOS.h"
#include "shaping/opentype/TQGSUB.h"

#include "platform/fonts/TQPlatformFont.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kavrit::opentypetest {

inline std::vector<std::uint8_t> words(std::initializer_list<std::uint16_t> values) {
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t v : values) {
        bytes.push_back(std::uint8_t(v >> 8));
        bytes.push_back(std::uint8_t(v));
    }
    return bytes;
}

// GSUB with one extension lookup (type 7) whose subtable names extType and points offset bytes
// on; with (1, 16) a single substitution adding 1 to glyph 5.
inline std::vector<std::uint8_t> extensionGSUB(std::uint16_t extType, std::uint16_t offset) {
    return words({1, 0, 10, 12, 14, 0, 0, 1, 4, 7, 0, 1, 8, 1, extType, 0, offset, 1, 1, 0, 8, 1, 6, 1, 1, 1, 5});
}

inline std::string testdataFile(const char* name) {
    return std::string(KAVRIT_SOURCE_DIR) + "/testdata/opentype/" + name;
}

// The tables of a platform font.
class PlatformFontTables final : public TQOpenTypeTableSource {
public:
    explicit PlatformFontTables(Ref<TQPlatformFont> font) : font_(std::move(font)) {}
    std::vector<std::uint8_t> copyTableWithTag(std::uint32_t tag) const override {
        return font_->getTableWithTag(tag).value_or(std::vector<std::uint8_t>());
    }

private:
    Ref<TQPlatformFont> font_;
};

// GDEF, then GSUB and GPOS with it, of a font file; all null when the file cannot be opened.
class FontFileTables {
public:
    explicit FontFileTables(const std::string& path) {
        Ref<TQPlatformFont> font = TQPlatformFont::fontWithFile(QString::fromStdString(path));
        if (!font) return;
        const PlatformFontTables source(std::move(font));
        gdef_ = TQGDEF_AllocWithFontRef(source);
        gsub_ = TQGSUB_AllocWithFontRef(source, gdef_);
        gpos_ = TQGPOS_AllocWithFontRef(source, gdef_);
    }
    ~FontFileTables() {
        TQGPOS_Dispose(gpos_);
        TQGSUB_Dispose(gsub_);
        TQGDEF_Dispose(gdef_);
    }
    FontFileTables(const FontFileTables&) = delete;
    FontFileTables& operator=(const FontFileTables&) = delete;

    const TQGDEF* gdef() const { return gdef_; }
    const TQGSUB* gsub() const { return gsub_; }
    const TQGPOS* gpos() const { return gpos_; }

private:
    TQGDEF* gdef_ = nullptr;
    TQGSUB* gsub_ = nullptr;
    TQGPOS* gpos_ = nullptr;
};

}  // namespace kavrit::opentypetest
