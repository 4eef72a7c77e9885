// fuzz-libs: startup shaping
// OpenType layout tables from outside. An input that starts like a font file is read as one (its
// table directory gives GDEF, GSUB and GPOS) and a fixed text is shaped through the whole run
// shaping; any other input is one raw table, chosen by its first byte (GSUB, GPOS or GDEF), whose
// every lookup and feature runs over fixed glyph arrays in both directions.
#include "startup/KavritStartUp.h"

#include "shaping/TQOpenTypeShaping.h"

#include "shaping/tests/GlyphTestSupport.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

namespace {

// The tables of a font file in memory.
class FontBytes final : public TQOpenTypeTableSource {
public:
    // Nothing is copied, so the caller's buffer must outlive this object. table_ is built from
    // bytes_, so bytes_ has to stay declared first.
    FontBytes(const std::uint8_t* data, std::size_t size) : bytes_(data, size), table_(bytes_) {}
    std::vector<std::uint8_t> copyTableWithTag(std::uint32_t tag) const override {
        const std::uint16_t count = table_.u16(4);
        for (std::uint16_t i = 0; i < count; ++i) {
            // The directory has a 12-byte header and then 16-byte records of tag, checksum, offset
            // and length. Record 2 starts at 12 + 32 = 44, with its offset at 52 and its length at
            // 56.
            const std::size_t r = 12 + 16 * std::size_t(i);
            if (table_.u32(r) != tag) continue;
            const std::size_t offset = table_.u32(r + 8), length = table_.u32(r + 12);
            // This check must come before the iterators are formed, since offset and length are
            // taken from the input. The first record with the tag decides: a bad range answers an
            // empty table and no later record is tried.
            if (!table_.has(offset, length)) return {};
            return std::vector<std::uint8_t>(bytes_.begin() + std::ptrdiff_t(offset),
                                             bytes_.begin() + std::ptrdiff_t(offset + length));
        }
        return {};
    }

private:
    std::span<const std::uint8_t> bytes_;
    TQOTBytes table_;
};

// A font whose glyph for a code point is the code point modulo 64; every glyph 500 units wide.
class FuzzFont final : public TQGlypher, public TQOpenTypeGlypherTables {
public:
    explicit FuzzFont(const TQOpenTypeTableSource& source) {
        tables_.initializeOpentypeTables(source);
        script_ = tables_.figureOutDefaultOpenTypeScript(source);
    }
    const TQGDEF* gdef() const override { return tables_.gdef(); }
    const TQGSUB* gsub() const override { return tables_.gsub(); }
    const TQGPOS* gpos() const override { return tables_.gpos(); }
    std::uint16_t getUnitsPerEM() const override { return 1000; }
    // Right to left the pen moves before a glyph is placed, so three glyphs land at -500, -1000
    // and -1500 and the result is -1500. Left to right it moves afterwards: 0, 500 and 1000, with
    // the result 1500.
    std::int64_t positionOTGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t, bool rtl) const override {
        std::int64_t pen = 0;
        for (std::uint64_t i = 0; i < count; ++i) {
            if (rtl) pen -= 500;
            records[i].fGlyphX.fInt = pen;
            records[i].fGlyphY.fInt = 0;
            records[i].fGlyphTrackingExtra.fInt = 0;
            if (!rtl) pen += 500;
        }
        return pen;
    }
    TQFontMetrics metrics() const override { return {}; }
    double getGlyphWidth(std::uint16_t) const override { return 0.5; }
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const override {
        // Here the float member of the position is written, not the integer one as in
        // positionOTGlyphs. The 0.5 is the same width as there, 500 of 1000 units per em, times
        // the glyph's scale.
        for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = 0.5 * records[i].fGlyphScale;
    }
    // Glyph numbers stay within 0 to 63, so 'A' (65) becomes glyph 1 and '@' (64) glyph 0.
    // Different characters can share a glyph.
    std::uint16_t getGlyphID(std::uint32_t c) const override { return std::uint16_t(c % 64); }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override {
        if (defaultScript) *defaultScript = script_;
        return kTQGlypherOpenTypeFont;
    }
    bool isScaleable() const override { return true; }

private:
    TQFontOpenTypeTables tables_;
    std::uint32_t script_ = 0;
};

// Substitution may merge or split glyphs, but the characters they stand for must add up to the
// count taken before shaping.
void checkCounts(const TQGlyphArray* array, std::uint64_t characters) {
    if (GG_CharacterCount(array) != characters) std::abort();
}

// bytes is declared before font, so it is still alive when font is destroyed.
void shapeFont(const std::uint8_t* data, std::size_t size) {
    const FontBytes bytes(data, size);
    const Ref<FuzzFont> font = makeRef<FuzzFont>(bytes);
    // The texts offer Latin f-ligatures, Arabic lam-alef and joined letters with a vowel mark,
    // Syriac letters, and Hebrew with a point.
    for (const std::u32string& text :
         {std::u32string(U"office fin ABC"), std::u32string(U"\u0644\u0627 \u0628\u0628\u0628\u064E"),
          std::u32string(U"\u0712\u0710\u0715\u0710"), std::u32string(U"\u05D0\u05B8\u05D1")}) {
        TQGlyphRunAttributes run = glyphtest::defaultRun();
        run.opentypeFeatures = 0x1FFFFF;
        // The first character alone sets the direction: 0x590 is where the Hebrew block begins,
        // and the Arabic and Syriac texts lie above it.
        const bool rtl = text[0] >= 0x590;
        TQGlyphArrayRef array = glyphtest::glyphsOf(text, font.get(), run, rtl ? 1 : 0);
        const std::uint64_t characters = GG_CharacterCount(array.get());
        const std::int64_t added = GG_ShapeOpenTypeRun(array.get(), 0, array->fCount);
        // The shaping result is the signed change in glyph count, hence the signed comparison. For
        // the 14 characters of the first text, one three-to-one ligature gives -2 and must leave
        // 12 glyphs.
        if (std::int64_t(array->fCount) != std::int64_t(text.size()) + added) std::abort();
        checkCounts(array.get(), characters);
    }
}

// Glyphs 0 to 39 with every kind of definition bits and base numbering.
TQGlyphArrayRef fixedGlyphs(const TQGlypher* glypher, bool rtl) {
    std::u32string text;
    for (char32_t c = 0x40; c < 0x68; ++c) text.push_back(c);
    TQGlyphArrayRef array = glyphtest::glyphsOf(text, glypher, glyphtest::defaultRun(), rtl ? 1 : 0);
    static const std::uint16_t definitions[] = {2, 8, 8 | 0x100, 4, 16, 2, 0, 8 | 0x200};
    std::uint64_t base = 0;
    for (std::uint64_t i = 0; i < array->fCount; ++i) {
        TQGlyphRecord& g = array->fGlyphs[i];
        g.fGlyphGID = std::uint16_t(i);
        g.fGlyphDefinition = definitions[i % 8];
        // A glyph with bit 8 set keeps the base index of the glyph before it; the others start a
        // new one. The first eight glyphs therefore get 1, 1, 1, 2, 3, 4, 5 and 5.
        if (!(g.fGlyphDefinition & 8)) ++base;
        g.fBaseIndex = base;
        // Form types repeat after 7 glyphs and definitions after 8, so no pairing of the two
        // occurs twice among the 40 glyphs.
        g.fGlyphContextualFormType = std::uint16_t(i % 7);
    }
    GG_SetPositionAsRTL(array.get(), rtl);
    for (std::uint64_t i = 0; i < array->fCount; ++i)
        array->fGlyphs[i].fGlyphX.fInt = std::int64_t(i) * (rtl ? -500 : 500);
    // The end position is one advance past the last glyph: 20000 for 40 glyphs, or -20000 right to
    // left. Unlike in FuzzFont, the first glyph sits at 0 in both directions.
    GG_SetNextPos(array.get(), std::int64_t(array->fCount) * (rtl ? -500 : 500), 0, 0, array->fCount);
    return array;
}

void runTable(const std::uint8_t* data, std::size_t size) {
    // The first byte only selects the table and is not part of it: 7 gives 7 % 3 = 1, a GPOS table
    // made of the bytes after it. Empty input must not read data[0]; it becomes an empty GSUB
    // table.
    const std::uint8_t kind = size ? data[0] % 3 : 0;
    std::vector<std::uint8_t> bytes(data + (size ? 1 : 0), data + size);
    static const std::uint32_t scripts[] = {TQOTTag("latn"), TQOTTag("arab"), TQOTTag("DFLT"), TQOTTag("grek")};
    static const std::uint32_t features[] = {TQOTTag("liga"), TQOTTag("kern"), TQOTTag("mark"), TQOTTag("mkmk"),
                                             TQOTTag("curs"), TQOTTag("ccmp"), TQOTTag("calt"), TQOTTag("init")};
    const Ref<glyphtest::TestGlypher> glypher = makeRef<glyphtest::TestGlypher>();
    if (kind == 2) {
        // Moving bytes is possible only because this branch returns. The loop below needs them
        // once for each direction and so passes them without a move.
        TQGDEF* gdef = TQGDEF_AllocWithBufferNoCopy(std::move(bytes));
        TQGlyphArrayRef array = fixedGlyphs(glypher.get(), false);
        TQGDEF_ProcessGlyphs(gdef, array->fGlyphs, array->fCount, true);
        for (std::uint16_t set = 0; set < 4; ++set) TQGDEF_MarkSetCovers(gdef, set, set);
        TQGDEF_Dispose(gdef);
        return;
    }
    for (bool rtl : {false, true}) {
        // Each direction starts from a new array, because the lookups change the glyphs in place.
        TQGlyphArrayRef array = fixedGlyphs(glypher.get(), rtl);
        const std::uint64_t characters = GG_CharacterCount(array.get());
        if (kind == 0) {
            TQGSUB* gsub = TQGSUB_AllocWithBufferNoCopy(bytes, nullptr, rtl);
            const std::size_t lookups = gsub->layout.lookups().size();
            // The table itself states the number of lookups, so the cap of 64 bounds the time
            // spent. Each lookup works on what the one before left, and fCount is read again for
            // each call because a substitution can change it.
            for (std::size_t l = 0; l < lookups && l < 64; ++l)
                TQGSUB_ApplyLookup(gsub, std::uint16_t(l), array.get(), 1, array->fCount, 0, array->fCount);
            for (std::uint32_t script : scripts)
                for (std::uint32_t feature : features)
                    TQGSUB_ApplyFeatureWithRange(gsub, feature, script, kTQDefaultOpenTypeLanguage, array.get(), 0,
                                                 array->fCount);
            TQGSUB_ApplyArabicCursiveFeatures(gsub, kTQDefaultOpenTypeLanguage, array.get(), 0, array->fCount);
            TQGSUB_ApplySyriacCursiveFeatures(gsub, kTQDefaultOpenTypeLanguage, array.get(), 0, array->fCount);
            TQTA_Dispose(TQGSUB_GetScriptArray(gsub));
            TQTA_Dispose(TQGSUB_GetLanguageArray(gsub, scripts[0]));
            TQTA_Dispose(TQGSUB_GetFeatureArray(gsub, scripts[0], kTQDefaultOpenTypeLanguage));
            TQIA_Dispose(TQGSUB_GetLookupAndSubtableTypes(gsub, 0));
            TQGSUB_Dispose(gsub);
        } else {
            TQGPOS* gpos = TQGPOS_AllocWithBufferNoCopy(bytes, nullptr);
            const std::size_t lookups = gpos->layout.lookups().size();
            for (std::size_t l = 0; l < lookups && l < 64; ++l)
                TQGPOS_ApplyLookup(gpos, std::uint16_t(l), array.get(), 1, array->fCount, 0, array->fCount);
            for (std::uint32_t script : scripts)
                for (std::uint32_t feature : features)
                    TQGPOS_ApplyFeatureWithRange(gpos, feature, script, kTQDefaultOpenTypeLanguage, array.get(), 0,
                                                 array->fCount);
            GG_AdjustToPosition(array.get(), array->fPositionEnd);
            TQGPOS_Dispose(gpos);
        }
        // This holds for both kinds of table: positioning, like substitution, must keep the
        // character count.
        checkCounts(array.get(), characters);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TQOTBytes head(std::span<const std::uint8_t>(data, size));
    const std::uint32_t magic = head.u32(0);
    // These are the tags that open TrueType and CFF font files. A raw GSUB input has its selector
    // byte in front of the version, so 00 00 01 00 00 gives 0x00000100 and goes to runTable.
    if (magic == 0x00010000u || magic == TQOTTag("OTTO") || magic == TQOTTag("true"))
        shapeFont(data, size);
    else
        runTable(data, size);
    return 0;
}

}  // namespace kavrit
