/*
 * Checks the readers beneath shaping: coverage, class and value records, glyph classes, the skip
 * rule, table queries, and the loading of extension, truncated and repaired tables. Small tables
 * are written by hand as lists of 16-bit words, and larger cases take theirs from the crafted test
 * font, whole or cut short. A table loaded from a buffer is queried or applied to glyphs and then
 * disposed of by the test, as are the arrays that queries return.
 */
#include "shaping/TQGDEF.h"
#include "shaping/TQGPOS.h"
#include "shaping/TQGSUB.h"

#include "shaping/tests/GlyphTestSupport.h"
#include "shaping/tests/OpenTypeTestFont.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using opentypetest::openFont;
using opentypetest::testdataFile;

// OpenType data is big-endian, so the high byte goes first. Word n of the list lies at byte 2n,
// which is how the offsets inside the tables below are worked out.
std::vector<std::uint8_t> words(std::initializer_list<std::uint16_t> values) {
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t v : values) {
        bytes.push_back(std::uint8_t(v >> 8));
        bytes.push_back(std::uint8_t(v));
    }
    return bytes;
}

TEST(OpenTypeCommon, CoverageAndClassDefinitions) {
    // Format 2 with two ranges: glyphs 10 to 20 start at index 0 and glyphs 30 to 40 at index 11.
    // Glyph 35 therefore has index 11 + (35 - 30) = 16. The uncovered glyphs tried are before,
    // between and after the ranges.
    const std::vector<std::uint8_t> ranges = words({2, 2, 10, 20, 0, 30, 40, 11});
    const TQOTBytes t(ranges);
    EXPECT_EQ(GetCoverageIndex(t, 0, 35), 16);
    EXPECT_EQ(GetCoverageIndex(t, 0, 10), 0);
    for (std::uint16_t g : {25, 41, 9, 0}) EXPECT_EQ(GetCoverageIndex(t, 0, g), kTQNotCovered) << g;

    // Format 1 lists its 3 glyphs directly, and the index is the place in the list, so glyph 8 has
    // index 1.
    const std::vector<std::uint8_t> list = words({1, 3, 4, 8, 9});
    EXPECT_EQ(GetCoverageIndex(TQOTBytes(list), 0, 8), 1);
    EXPECT_EQ(GetCoverageIndex(TQOTBytes(list), 0, 5), kTQNotCovered);
    // A count past the table's end is refused when loading and reads nothing when asked.
    const std::vector<std::uint8_t> cut = words({1, 400, 4});
    EXPECT_FALSE(TQOTValidCoverage(TQOTBytes(cut), 0));
    EXPECT_EQ(GetCoverageIndex(TQOTBytes(cut), 0, 4), kTQNotCovered);

    // Format 1 gives classes 1, 2, 3 to the glyphs from 10 on, so 12 has class 3 and 13 is past
    // the end. Format 2 gives class 7 to glyphs 20 to 29. A glyph outside either table has class
    // 0.
    const std::vector<std::uint8_t> format1 = words({1, 10, 3, 1, 2, 3});
    const std::vector<std::uint8_t> format2 = words({2, 1, 20, 29, 7});
    EXPECT_EQ(GetGlyphClass(TQOTBytes(format1), 0, 12), 3);
    EXPECT_EQ(GetGlyphClass(TQOTBytes(format1), 0, 13), 0);
    EXPECT_EQ(GetGlyphClass(TQOTBytes(format2), 0, 25), 7);
    EXPECT_EQ(GetGlyphClass(TQOTBytes(format2), 0, 30), 0);
    EXPECT_EQ(GetClassDefTable(TQOTBytes(format2), 0), &ClassDefFormat2LookupGlyphClass);

    // The size is a number of 16-bit values, one for each bit set in the format: 0x0005 is x
    // placement and x advance, so 2.
    EXPECT_EQ(ValueRecordSize(0x0005), 2u);
    const std::vector<std::uint8_t> record = words({std::uint16_t(-7), 40});
    // Values are packed in 16-bit lanes by the place of their format bit. The placement -7 becomes
    // 0xFFF9 in the lowest lane without its sign spilling upwards, the absent y placement leaves
    // zero, and the advance 40 starts at bit 32.
    EXPECT_EQ(ResolveValueRecord(TQOTBytes(record), 0x0005, 0), (std::uint64_t(40) << 32) | 0xFFF9u);
}

TEST(OpenTypeCommon, IndexAndTagArrays) {
    TQIA* sorted = TQIA_Allocate(true);
    TQIA* unsorted = TQIA_Allocate(false);
    // The values include a duplicate and arrive out of order: a sorted array orders them and keeps
    // both fives, an unsorted one keeps the order of arrival.
    for (std::uint16_t v : {5, 3, 5, 1}) {
        TQIA_AddIndice(sorted, v);
        TQIA_AddIndice(unsorted, v);
    }
    EXPECT_EQ(std::vector<std::uint16_t>(sorted->items.begin(), sorted->items.begin() + 4),
              (std::vector<std::uint16_t>{1, 3, 5, 5}));
    EXPECT_EQ(std::vector<std::uint16_t>(unsorted->items.begin(), unsorted->items.begin() + 4),
              (std::vector<std::uint16_t>{5, 3, 5, 1}));
    TQIA_Dispose(sorted);
    TQIA_Dispose(unsorted);

    TQTA* tags = TQTA_Allocate();
    EXPECT_EQ(tags->capacity, 4u);
    // Five tags are one more than the first capacity of 4, so the last append has to grow the
    // array to 8.
    for (int i = 0; i < 5; ++i) TQTA_AppendTag(tags, TQOTTag("latn") + std::uint32_t(i));
    EXPECT_EQ(tags->count, 5u);
    EXPECT_EQ(tags->capacity, 8u);
    TQTA_Dispose(tags);
    TQTA_Dispose(nullptr);
}

// Base indexes count from 1 and go up at a base, and marks take the number of the base before
// them, so A with two marks and B with one give 1, 1, 1, 2, 2.
TEST(OpenTypeCommon, GlyphClassesAndBaseIndexes) {
    Ref<TQFont> font = openFont(testdataFile("OTLayoutTest.ttf"));
    ASSERT_TRUE(font);
    TQGlyphArrayRef array = glyphtest::glyphsOf(U"A\u0301\u0300B\u0301", font.get());
    TQGDEF_ProcessGlyphs(font->gdef(), array->fGlyphs, array->fCount, true);
    std::vector<std::uint64_t> bases;
    std::vector<std::uint16_t> definitions;
    for (std::uint64_t i = 0; i < array->fCount; ++i) {
        bases.push_back(array->fGlyphs[i].fBaseIndex);
        definitions.push_back(array->fGlyphs[i].fGlyphDefinition);
    }
    EXPECT_EQ(bases, (std::vector<std::uint64_t>{1, 1, 1, 2, 2}));
    // No mark attachment class definition: marks are 8 alone.
    EXPECT_EQ(definitions, (std::vector<std::uint16_t>{2, 8, 8, 2, 8}));
    EXPECT_EQ(TQGDEF_GlyphDefinition(font->gdef(), 17), kTQGlyphClassLigature);
    EXPECT_EQ(TQGDEF_GlyphDefinition(font->gdef(), 21), kTQGlyphClassComponent);

    // Without GDEF every glyph has definition 0 and base indexes stay.
    TQGDEF_ProcessGlyphs(nullptr, array->fGlyphs, array->fCount, true);
    EXPECT_EQ(array->fGlyphs[1].fGlyphDefinition, 0);
    EXPECT_EQ(array->fGlyphs[4].fBaseIndex, 2u);
}

TEST(OpenTypeCommon, SkipRuleAndMarkGlyphSets) {
    Ref<TQFont> font = openFont(testdataFile("OTLayoutTest.ttf"));
    ASSERT_TRUE(font);
    const TQGDEF* gdef = font->gdef();
    ASSERT_EQ(gdef->markGlyphSets.size(), 1u);
    EXPECT_TRUE(TQGDEF_MarkSetCovers(gdef, 0, 19));
    EXPECT_FALSE(TQGDEF_MarkSetCovers(gdef, 0, 20));
    // The font has a single mark set, so index 7 names none, and the answer is that nothing is
    // covered.
    EXPECT_FALSE(TQGDEF_MarkSetCovers(gdef, 7, 19));
    // Records are made by hand so that a definition can carry a mark attachment class in its high
    // byte, which the font itself does not assign.
    const auto record = [](std::uint16_t gid, std::uint16_t definition) {
        TQGlyphRecord g;
        g.fGlyphGID = gid;
        g.fGlyphDefinition = definition;
        return g;
    };
    struct Case {
        std::uint16_t gid, definition, flag;
        bool skipped;
    };
    // Flag bits 0x02, 0x04 and 0x08 skip bases, ligatures and marks, and 0x10 skips marks outside
    // the given set. A high byte of 1 skips marks of another attachment class, so class 2 is
    // skipped and class 1 kept. Bit 0x01 concerns direction and skips nothing.
    for (const Case& c :
         {Case{19, 8, 0x10, false}, Case{20, 8, 0x10, true}, Case{21, 16, 0x10, false}, Case{19, 8, 0x08, true},
          Case{12, 2, 0x02, true}, Case{17, 4, 0x04, true}, Case{20, 8 | 0x200, 0x0100, true},
          Case{20, 8 | 0x100, 0x0100, false}, Case{12, 2, 0x01, false}})
        EXPECT_EQ(TQOTSkipsGlyph(gdef, record(c.gid, c.definition), c.flag, 0), c.skipped)
            << c.gid << " " << c.definition << " " << c.flag;
}

TEST(OpenTypeTables, QueriesOfTheCraftedFont) {
    Ref<TQFont> font = openFont(testdataFile("OTLayoutTest.ttf"));
    ASSERT_TRUE(font);
    TQTA* scripts = TQGSUB_GetScriptArray(font->gsub());
    EXPECT_EQ(
        std::vector<std::uint32_t>(scripts->items.begin(), scripts->items.begin() + std::ptrdiff_t(scripts->count)),
        (std::vector<std::uint32_t>{TQOTTag("DFLT"), TQOTTag("arab"), TQOTTag("hebr"), TQOTTag("latn")}));
    TQTA_Dispose(scripts);
    TQTA* languages = TQGSUB_GetLanguageArray(font->gsub(), TQOTTag("latn"));
    ASSERT_EQ(languages->count, 1u);
    EXPECT_EQ(languages->items[0], kTQDefaultOpenTypeLanguage);
    TQTA_Dispose(languages);
    // Turkish has no entry of its own under latn, and the feature is still found through the
    // default language. TQGSUB_SupportsLanguage makes no such step and answers no for the same
    // pair.
    EXPECT_TRUE(TQGSUB_HasFeature(font->gsub(), TQOTTag("latn"), TQOTTag("TRK "), TQOTTag("liga")));
    EXPECT_FALSE(TQGSUB_HasFeature(font->gsub(), TQOTTag("cyrl"), kTQDefaultOpenTypeLanguage, TQOTTag("liga")));
    EXPECT_FALSE(TQGSUB_SupportsLanguage(font->gsub(), TQOTTag("latn"), TQOTTag("TRK ")));
    EXPECT_FALSE(TQGSUB_SupportsLanguage(nullptr, TQOTTag("latn"), TQOTTag("TRK ")));
    // The list begins with the type of the lookup, here 2 for pair adjustment, and the types of
    // its subtables follow.
    TQIA* types = TQGPOS_GetLookupAndSubtableTypes(font->gpos(), 0);
    ASSERT_GE(types->count, 2u);
    EXPECT_EQ(types->items[0], 2);
    TQIA_Dispose(types);
    TQIA* lookups = TQGPOS_GetLookupArray(font->gpos(), TQOTTag("latn"), kTQDefaultOpenTypeLanguage, TQOTTag("mark"));
    EXPECT_EQ(lookups->count, 2u);
    TQIA_Dispose(lookups);
    // An undamaged font must lose no subtables, which gives meaning to the counts of dropped ones
    // in the tests below.
    EXPECT_EQ(font->gsub()->layout.droppedSubtables(), 0u);
    EXPECT_EQ(font->gpos()->layout.droppedSubtables(), 0u);
}

// GSUB with one extension lookup (type 7) whose subtable names extType and points offset bytes on.
std::vector<std::uint8_t> extensionGSUB(std::uint16_t extType, std::uint16_t offset) {
    // The extension subtable starts at byte 26. Offset 16 leads to byte 42, a single substitution
    // that adds 1 to glyph 5. Offset 8 leads to byte 34, a second extension that itself points 8
    // bytes on to that same substitution. The script and feature lists are empty, so the lookup is
    // reached by index.
    return words({1, 0, 10, 12, 14, 0, 0, 1, 4, 7, 0, 1, 8, 1, extType, 0, offset, 1, 1, 0, 8, 1, 6, 1, 1, 1, 5});
}

TEST(OpenTypeTables, ExtensionsAreCheckedAtLoad) {
    const Ref<glyphtest::TestGlypher> glypher = makeRef<glyphtest::TestGlypher>();
    TQGSUB* direct = TQGSUB_AllocWithBufferNoCopy(extensionGSUB(1, 16), nullptr, false);
    ASSERT_EQ(direct->layout.lookups().size(), 1u);
    // Loading resolves the extension, so the lookup carries the type of its target, 1, instead of
    // 7.
    EXPECT_EQ(direct->layout.lookups()[0].type, 1);
    TQGlyphArrayRef array = glyphtest::glyphsOf(U"\u0005\u0006", glypher.get());
    EXPECT_EQ(TQGSUB_ApplyLookup(direct, 0, array.get(), 0, 2, 0, 2), 0);
    EXPECT_EQ(array->fGlyphs[0].fGlyphGID, 6);
    EXPECT_EQ(array->fGlyphs[1].fGlyphGID, 6);
    TQGSUB_Dispose(direct);

    // An extension pointing to another extension is dropped; so is a truncated table's subtable.
    TQGSUB* nested = TQGSUB_AllocWithBufferNoCopy(extensionGSUB(7, 8), nullptr, false);
    EXPECT_EQ(nested->layout.droppedSubtables(), 1u);
    // The lookup itself stays in the list with no subtables, so dropping one does not shift the
    // indexes of other lookups.
    EXPECT_TRUE(nested->layout.lookups()[0].subtables.empty());
    TQGSUB_Dispose(nested);
    std::vector<std::uint8_t> cut = extensionGSUB(1, 16);
    // The last 4 bytes are the count and the one glyph of the coverage table, so the substitution
    // is left with a coverage that has nothing after its format.
    cut.resize(cut.size() - 4);
    TQGSUB* truncated = TQGSUB_AllocWithBufferNoCopy(std::move(cut), nullptr, false);
    EXPECT_EQ(truncated->layout.droppedSubtables(), 1u);
    TQGSUB_Dispose(truncated);
    // An empty buffer still gives an object, marked as not usable, which has to be disposed of
    // like the others.
    TQGSUB* empty = TQGSUB_AllocWithBufferNoCopy({}, nullptr, false);
    EXPECT_FALSE(empty->layout.usable());
    TQGSUB_Dispose(empty);
}

TEST(OpenTypeTables, DamagedFontTablesLoadAndApplySafely) {
    Ref<TQFont> font = openFont(testdataFile("OTLayoutTest.ttf"));
    ASSERT_TRUE(font);
    const std::vector<std::uint8_t> gsub =
        TQPlatformFontTableSource(font->platformFont()).copyTableWithTag(TQOTTag("GSUB"));
    const std::vector<std::uint8_t> gpos =
        TQPlatformFontTableSource(font->platformFont()).copyTableWithTag(TQOTTag("GPOS"));
    // The lengths leave little more than the header, half the table, and nearly all of it. They
    // come from GSUB, so the GPOS copy is limited to its own size.
    for (std::size_t keep : {std::size_t(12), gsub.size() / 2, gsub.size() - 3}) {
        TQGSUB* s = TQGSUB_AllocWithBufferNoCopy(
            std::vector<std::uint8_t>(gsub.begin(), gsub.begin() + std::ptrdiff_t(keep)), font->gdef(), false);
        TQGPOS* p = TQGPOS_AllocWithBufferNoCopy(
            std::vector<std::uint8_t>(gpos.begin(), gpos.begin() + std::ptrdiff_t(std::min(keep, gpos.size()))),
            font->gdef());
        TQGlyphArrayRef array = glyphtest::glyphsOf(U"ffi\u0301acedg", font.get());
        // The indexes run on whatever has survived the cut, so some calls may name a lookup that
        // is no longer there. The count is read again for each call because substitutions change
        // it.
        for (std::uint16_t l = 0; l < 12; ++l)
            TQGSUB_ApplyLookup(s, l, array.get(), 0, array->fCount, 0, array->fCount);
        for (std::uint16_t l = 0; l < 6; ++l) TQGPOS_ApplyLookup(p, l, array.get(), 0, array->fCount, 0, array->fCount);
        EXPECT_EQ(GG_CharacterCount(array.get()), 9u) << keep;
        TQGPOS_Dispose(p);
        TQGSUB_Dispose(s);
    }
}

TEST(OpenTypeTables, RepairOfReadingOrderBacktracks) {
    struct Case {
        const char* version;
        bool repaired;
    };
    // Both parts of the version string are needed, Core and makeotf.lib, and the Core number must
    // be low enough: 1.0.38 is repaired and 1.0.45 is not. The text before them does not matter.
    for (const Case& c :
         {Case{"OTF 1.007;PS 001.000;Core 1.0.23;makeotf.lib1.4", true},
          Case{"OTF 1.007;PS 001.000;Core 1.0.38;makeotf.lib1.6", true}, Case{"Core 1.0.38;makeotf.lib1.6", true},
          Case{"Version 1.0", false}, Case{"OTF 1.007;PS 001.000;Core 1.0.45;makeotf.lib1.4", false},
          Case{"Core 1.0.38", false}, Case{"", false}})
        EXPECT_EQ(TQGSUB_VersionHasBuggyType6Table(QString::fromLatin1(c.version)), c.repaired) << c.version;

    // Chaining format 3 with backtrack coverages (16, 22): reversed by the repair only.
    const auto table = [] {
        // The subtable starts at byte 26, so its two backtrack offsets lie at bytes 30 and 32 and
        // lead to coverages of glyph 1 and glyph 2.
        return words({1, 0, 10, 12, 14, 0, 0, 1, 4, 6, 0, 1, 8, 3, 2, 16, 22, 1, 28, 0, 0, 1, 1, 1, 1, 1, 2, 1, 1, 3});
    };
    TQGSUB* plain = TQGSUB_AllocWithBufferNoCopy(table(), nullptr, false);
    TQGSUB* repaired = TQGSUB_AllocWithBufferNoCopy(table(), nullptr, true);
    // Backtrack coverages are meant to be stored from the nearest glyph outwards. The repair swaps
    // the offsets 16 and 22 in the loaded bytes and leaves the coverages where they are.
    EXPECT_EQ(plain->layout.bytes().u16(30), 16);
    EXPECT_EQ(repaired->layout.bytes().u16(30), 22);
    EXPECT_EQ(repaired->layout.bytes().u16(32), 16);
    TQGSUB_Dispose(plain);
    TQGSUB_Dispose(repaired);
}

}  // namespace
}  // namespace kavrit
