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

// Hostile GSUB tables (header, empty script and feature lists, then the lookup list at 14).
// The lookup list names one lookup `lookups` times; that lookup holds `subtables` offsets to one
// single substitution of glyph 5.
inline std::vector<std::uint8_t> repeatedLookupGSUB(std::uint16_t lookups, std::uint16_t subtables) {
    std::vector<std::uint16_t> w{1, 0, 10, 12, 14, 0, 0, lookups};
    const std::uint16_t lookupAt = std::uint16_t(2 + 2 * lookups);
    w.insert(w.end(), lookups, lookupAt);
    w.insert(w.end(), {1, 0, subtables});
    w.insert(w.end(), subtables, std::uint16_t(6 + 2 * subtables));
    w.insert(w.end(), {1, 6, 1, 1, 1, 5});
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t v : w) bytes.insert(bytes.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    return bytes;
}

// `lookups` distinct lookups that overlap in one run of the words 1, 0, 0xFFFF: each reads as a
// single substitution lookup claiming 65,535 subtables.
inline std::vector<std::uint8_t> overlappingLookupsGSUB(std::uint16_t lookups) {
    std::vector<std::uint16_t> w{1, 0, 10, 12, 14, 0, 0, lookups};
    const std::size_t first = 2 + 2 * std::size_t(lookups);
    for (std::size_t i = 0; i < lookups; ++i) w.push_back(std::uint16_t(first + 6 * i));
    for (std::size_t i = 0; i < std::size_t(lookups) + 65536 / 3 + 2; ++i) w.insert(w.end(), {1, 0, 0xFFFF});
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t v : w) bytes.insert(bytes.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    return bytes;
}

// A GSUB for script "latn" whose features (each tag of `features`, all in the default language)
// apply one multiple substitution: glyph `glyph` becomes `factor` copies of itself.
inline std::vector<std::uint8_t> multiplyingGSUB(const std::vector<std::uint32_t>& features, std::uint16_t glyph,
                                                 std::uint16_t factor) {
    const auto n = std::uint16_t(features.size());
    std::vector<std::uint16_t> w{1, 0, 10, 0, 0};  // feature and lookup list offsets patched below
    // Script list at 10: one script, its table right after, the default language after that.
    w.insert(w.end(), {1, std::uint16_t(TQOTTag("latn") >> 16), std::uint16_t(TQOTTag("latn")), 8});
    w.insert(w.end(), {4, 0});          // script: default language at +4, no others
    w.insert(w.end(), {0, 0xFFFF, n});  // language: no required feature, n features
    for (std::uint16_t i = 0; i < n; ++i) w.push_back(i);
    const std::size_t featureList = 2 * w.size();
    w[3] = std::uint16_t(featureList);
    w.push_back(n);
    const std::uint16_t featureTable = std::uint16_t(2 + 6 * n);
    for (std::uint32_t tag : features) w.insert(w.end(), {std::uint16_t(tag >> 16), std::uint16_t(tag), featureTable});
    w.insert(w.end(), {0, 1, 0});  // every feature: lookup 0
    w[4] = std::uint16_t(2 * w.size());
    w.insert(w.end(), {1, 4});         // lookup list: one lookup at +4
    w.insert(w.end(), {2, 0, 1, 8});   // multiple substitution, one subtable at +8
    w.insert(w.end(), {1, 8, 1, 14});  // format 1, coverage at +8, one sequence at +14
    w.insert(w.end(), {1, 1, glyph});  // coverage: the glyph
    w.push_back(factor);
    w.insert(w.end(), factor, glyph);
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t v : w) bytes.insert(bytes.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    return bytes;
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
