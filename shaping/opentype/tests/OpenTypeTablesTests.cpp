/*
 * Exercises the table readers on two kinds of input: big-endian words written out in the tests,
 * and one crafted font opened through FontFileTables. The small tests call the shared lookups
 * directly on bytes at offset 0, while the table tests load a whole GSUB or GPOS and then look at
 * what validation kept in its layout. Offsets inside the word lists count bytes, so word i sits at
 * byte 2i. TQOTBytes is a view, so each byte vector is a named local that outlives its reader.
 * Arrays and tables obtained by a test go back through the matching Dispose call; FontFileTables
 * releases its own three tables.
 */
#include "shaping/opentype/TQGDEF.h"
#include "shaping/opentype/TQGPOS.h"
#include "shaping/opentype/TQGSUB.h"

#include "shaping/opentype/tests/OpenTypeTableTestSupport.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using opentypetest::extensionGSUB;
using opentypetest::FontFileTables;
using opentypetest::overlappingLookupsGSUB;
using opentypetest::repeatedLookupGSUB;
using opentypetest::testdataFile;
using opentypetest::words;

TEST(OpenTypeCommon, CoverageAndClassDefinitions) {
    // Format 2 with two ranges: 10 to 20 starting at index 0, and 30 to 40 starting at index 11.
    // Glyph 35 is five past the start of the second, so its index is 11 + 5 = 16.
    const std::vector<std::uint8_t> ranges = words({2, 2, 10, 20, 0, 30, 40, 11});
    const TQOTBytes t(ranges);
    EXPECT_EQ(GetCoverageIndex(t, 0, 35), 16);
    EXPECT_EQ(GetCoverageIndex(t, 0, 10), 0);
    // One glyph in the gap, one just past the last range and two before the first; the ends of a
    // range are inclusive, so 41 is the nearest miss above.
    for (std::uint16_t g : {25, 41, 9, 0}) EXPECT_EQ(GetCoverageIndex(t, 0, g), kTQNotCovered) << g;

    const std::vector<std::uint8_t> list = words({1, 3, 4, 8, 9});
    EXPECT_EQ(GetCoverageIndex(TQOTBytes(list), 0, 8), 1);
    EXPECT_EQ(GetCoverageIndex(TQOTBytes(list), 0, 5), kTQNotCovered);
    // A count past the table's end is refused when loading and reads nothing when asked.
    const std::vector<std::uint8_t> cut = words({1, 400, 4});
    EXPECT_FALSE(TQOTValidCoverage(TQOTBytes(cut), 0));
    EXPECT_EQ(GetCoverageIndex(TQOTBytes(cut), 0, 4), kTQNotCovered);

    // Format 1 gives classes 1, 2 and 3 to glyphs 10, 11 and 12; format 2 gives class 7 to glyphs
    // 20 to 29. A glyph outside either has class 0, which is an ordinary answer and not an error
    // mark.
    const std::vector<std::uint8_t> format1 = words({1, 10, 3, 1, 2, 3});
    const std::vector<std::uint8_t> format2 = words({2, 1, 20, 29, 7});
    EXPECT_EQ(GetGlyphClass(TQOTBytes(format1), 0, 12), 3);
    EXPECT_EQ(GetGlyphClass(TQOTBytes(format1), 0, 13), 0);
    EXPECT_EQ(GetGlyphClass(TQOTBytes(format2), 0, 25), 7);
    EXPECT_EQ(GetGlyphClass(TQOTBytes(format2), 0, 30), 0);
    EXPECT_EQ(GetClassDefTable(TQOTBytes(format2), 0), &ClassDefFormat2LookupGlyphClass);

    // Bits 0 and 2 select x placement and x advance, so the record holds two words and the skipped
    // y placement takes no room.
    EXPECT_EQ(ValueRecordSize(0x0005), 2u);
    const std::vector<std::uint8_t> record = words({std::uint16_t(-7), 40});
    // Placement -7 becomes 0xFFF9 in the lowest 16 bits without its sign spreading into y
    // placement above it; the advance 40 lands in bits 32 to 47.
    EXPECT_EQ(ResolveValueRecord(TQOTBytes(record), 0x0005, 0), (std::uint64_t(40) << 32) | 0xFFF9u);
}

TEST(OpenTypeCommon, GlyphDigestsHoldTheirGlyphs) {
    // Ranges within one slice, across many and over the whole glyph space; a coverage of each form.
    struct Case {
        std::uint16_t start, end;
    };
    for (const Case& c : {Case{5, 5}, Case{60, 70}, Case{100, 2200}, Case{31, 4000}, Case{0, 0xFFFF}}) {
        TQOTGlyphDigest d;
        d.addRange(c.start, c.end);
        // The counter is 32 bits wide because a 16-bit one would wrap at 0xFFFF and never end the
        // last case.
        for (std::uint32_t g = c.start; g <= c.end; ++g) ASSERT_TRUE(d.mayHave(std::uint16_t(g))) << g;
        // The glyph just below the range must be refused, a demand made of ranges spanning fewer
        // than 64 glyphs; a range starting at 0 has no such glyph.
        EXPECT_FALSE(c.start > 0 && d.mayHave(std::uint16_t(c.start - 1)) && c.end - c.start < 64) << c.start;
        TQOTGlyphDigest one;
        one.addGlyph(c.end);
        EXPECT_TRUE(d.mayMeet(one) && one.mayMeet(d));
    }
    TQOTGlyphDigest none, some;
    some.addGlyph(7);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none.mayMeet(some) || some.mayMeet(none) || none.mayHave(0));
    EXPECT_TRUE(TQOTGlyphDigest::all().mayMeet(some) && TQOTGlyphDigest::all().mayHave(0xFFFF));
    TQOTGlyphDigest far;
    // Glyph 2055 has low bits 7 and middle slice 64 & 63 = 0, the same as glyph 7, so two masks
    // meet. The top slice (2 against 0) and the first and last glyphs keep the digests apart.
    far.addGlyph(7 + 64 * 32);  // the same low bits, far away
    EXPECT_FALSE(far.mayMeet(some));

    const std::vector<std::uint8_t> format1 = words({1, 3, 4, 9, 300});
    const std::vector<std::uint8_t> format2 = words({2, 2, 10, 20, 0, 1000, 1010, 11});
    for (const auto* coverage : {&format1, &format2}) {
        TQOTValidationBudget budget(coverage->size());
        TQOTGlyphDigest d;
        ASSERT_TRUE(TQOTAddCoverageToDigest(TQOTBytes(*coverage), 0, &d, budget));
        for (std::uint32_t g = 0; g < 2000; ++g)
            if (GetCoverageIndex(TQOTBytes(*coverage), 0, std::uint16_t(g)) != kTQNotCovered)
                EXPECT_TRUE(d.mayHave(std::uint16_t(g))) << g;
        // For the ranges, 500 lies between the least glyph 10 and the greatest 1010, so the masks
        // must refuse it: its low six bits are 52, while the ranges use 10 to 20 and 40 to 50.
        EXPECT_FALSE(d.mayHave(500));
    }
}

TEST(OpenTypeCommon, IndexAndTagArrays) {
    TQIA* sorted = TQIA_Allocate(true);
    TQIA* unsorted = TQIA_Allocate(false);
    for (std::uint16_t v : {5, 3, 5, 1}) {
        TQIA_AddIndice(sorted, v);
        TQIA_AddIndice(unsorted, v);
    }
    // Duplicates are kept in both arrays. The comparison takes the first four items, since the
    // storage may be longer than the count.
    EXPECT_EQ(std::vector<std::uint16_t>(sorted->items.begin(), sorted->items.begin() + 4),
              (std::vector<std::uint16_t>{1, 3, 5, 5}));
    EXPECT_EQ(std::vector<std::uint16_t>(unsorted->items.begin(), unsorted->items.begin() + 4),
              (std::vector<std::uint16_t>{5, 3, 5, 1}));
    TQIA_Dispose(sorted);
    TQIA_Dispose(unsorted);

    TQTA* tags = TQTA_Allocate();
    EXPECT_EQ(tags->capacity, 4u);
    // The fifth tag exceeds the initial capacity of 4, which then grows to 8.
    for (int i = 0; i < 5; ++i) TQTA_AppendTag(tags, TQOTTag("latn") + std::uint32_t(i));
    EXPECT_EQ(tags->count, 5u);
    EXPECT_EQ(tags->capacity, 8u);
    TQTA_Dispose(tags);
    TQTA_Dispose(nullptr);
}

TEST(OpenTypeGDEF, GlyphDefinitionsAndMarkGlyphSets) {
    const FontFileTables font(testdataFile("OTLayoutTest.ttf"));
    const TQGDEF* gdef = font.gdef();
    ASSERT_TRUE(gdef);
    struct Case {
        std::uint16_t glyph, definition;
    };
    // A, acute, f_f_i, comp, .notdef (no class); no mark attachment class definition: marks are 8.
    for (const Case& c : {Case{12, kTQGlyphClassBase}, Case{19, kTQGlyphClassMark}, Case{17, kTQGlyphClassLigature},
                          Case{21, kTQGlyphClassComponent}, Case{0, 0}})
        EXPECT_EQ(TQGDEF_GlyphDefinition(gdef, c.glyph), c.definition) << c.glyph;
    EXPECT_EQ(TQGDEF_GlyphDefinition(nullptr, 12), 0);

    ASSERT_EQ(gdef->markGlyphSets.size(), 1u);
    EXPECT_TRUE(TQGDEF_MarkSetCovers(gdef, 0, 19));
    EXPECT_FALSE(TQGDEF_MarkSetCovers(gdef, 0, 20));
    // A set index past the single set covers nothing, even for a glyph that set 0 holds.
    EXPECT_FALSE(TQGDEF_MarkSetCovers(gdef, 7, 19));
    EXPECT_FALSE(TQGDEF_MarkSetCovers(nullptr, 0, 19));
}

TEST(OpenTypeTables, QueriesOfTheCraftedFont) {
    const FontFileTables font(testdataFile("OTLayoutTest.ttf"));
    ASSERT_TRUE(font.gsub() && font.gpos());
    TQTA* scripts = TQGSUB_GetScriptArray(font.gsub());
    EXPECT_EQ(
        std::vector<std::uint32_t>(scripts->items.begin(), scripts->items.begin() + std::ptrdiff_t(scripts->count)),
        (std::vector<std::uint32_t>{TQOTTag("DFLT"), TQOTTag("arab"), TQOTTag("hebr"), TQOTTag("latn")}));
    TQTA_Dispose(scripts);
    TQTA* languages = TQGSUB_GetLanguageArray(font.gsub(), TQOTTag("latn"));
    ASSERT_EQ(languages->count, 1u);
    EXPECT_EQ(languages->items[0], kTQDefaultOpenTypeLanguage);
    TQTA_Dispose(languages);
    // Turkish is not listed under latn, yet the feature is found through the default language.
    // TQGSUB_SupportsLanguage below answers for the exact language and so says no.
    EXPECT_TRUE(TQGSUB_HasFeature(font.gsub(), TQOTTag("latn"), TQOTTag("TRK "), TQOTTag("liga")));
    EXPECT_FALSE(TQGSUB_HasFeature(font.gsub(), TQOTTag("cyrl"), kTQDefaultOpenTypeLanguage, TQOTTag("liga")));
    EXPECT_FALSE(TQGSUB_SupportsLanguage(font.gsub(), TQOTTag("latn"), TQOTTag("TRK ")));
    EXPECT_FALSE(TQGSUB_SupportsLanguage(nullptr, TQOTTag("latn"), TQOTTag("TRK ")));
    TQIA* types = TQGPOS_GetLookupAndSubtableTypes(font.gpos(), 0);
    ASSERT_GE(types->count, 2u);
    EXPECT_EQ(types->items[0], 2);
    TQIA_Dispose(types);
    TQIA* lookups = TQGPOS_GetLookupArray(font.gpos(), TQOTTag("latn"), kTQDefaultOpenTypeLanguage, TQOTTag("mark"));
    EXPECT_EQ(lookups->count, 2u);
    TQIA_Dispose(lookups);
    EXPECT_EQ(font.gsub()->layout.droppedSubtables(), 0u);
    EXPECT_EQ(font.gpos()->layout.droppedSubtables(), 0u);
    EXPECT_FALSE(font.gsub()->layout.overBudget());
    EXPECT_FALSE(font.gpos()->layout.overBudget());
}

TEST(OpenTypeTables, ValidationWorkIsBoundedByTheTablesLength) {
    // Each (lookup, subtable) pair is checked once; a lookup named again shares the first answer.
    TQGSUB* shared = TQGSUB_AllocWithBufferNoCopy(repeatedLookupGSUB(3, 4), nullptr, false);
    ASSERT_EQ(shared->layout.lookups().size(), 3u);
    for (const TQOTLookup& lookup : shared->layout.lookups()) EXPECT_EQ(lookup.subtables.size(), 4u);
    EXPECT_FALSE(shared->layout.overBudget());
    TQGSUB_Dispose(shared);

    // 64 million pairs in 32 KB, and 131 million subtables claimed by overlapping lookups in
    // 143 KB: each table passes its budget and keeps its lists but no lookups.
    const struct {
        const char* what;
        std::vector<std::uint8_t> table;
    } hostile[] = {
        {"one lookup named 8,000 times", repeatedLookupGSUB(8000, 8000)},
        {"overlapping lookups of 65,535 subtables", overlappingLookupsGSUB(2000)},
    };
    // The budget is 65,536 units plus 16 per byte. The first table has 32,034 bytes and gets
    // 578,080 units against 64 million pairs; the second has 147,098 bytes and gets 2,419,104
    // against 131 million.
    for (const auto& c : hostile) {
        TQGSUB* gsub = TQGSUB_AllocWithBufferNoCopy(c.table, nullptr, false);
        EXPECT_TRUE(gsub->layout.overBudget()) << c.what;
        // Running out of budget differs from a damaged header: the table stays usable and just its
        // lookups are gone.
        EXPECT_TRUE(gsub->layout.usable()) << c.what;
        EXPECT_TRUE(gsub->layout.lookups().empty()) << c.what;
        TQGSUB_Dispose(gsub);
    }
    TQGPOS* gpos = TQGPOS_AllocWithBufferNoCopy(hostile[0].table, nullptr);
    EXPECT_TRUE(gpos->layout.overBudget());
    TQGPOS_Dispose(gpos);
}

TEST(OpenTypeTables, ExtensionsAreCheckedAtLoad) {
    // The extension lookup takes the type of its subtable, which stands where the extension points.
    TQGSUB* direct = TQGSUB_AllocWithBufferNoCopy(extensionGSUB(1, 16), nullptr, false);
    ASSERT_EQ(direct->layout.lookups().size(), 1u);
    const TQOTLookup& lookup = direct->layout.lookups()[0];
    EXPECT_EQ(lookup.type, 1);
    ASSERT_EQ(lookup.subtables.size(), 1u);
    // The lookup list is at 14, its lookup at 14 + 4 = 18 and the extension subtable at 18 + 8 =
    // 26; the extension's own offset of 16 leads to 42.
    EXPECT_EQ(lookup.subtables[0].offset, 42u);
    EXPECT_EQ(lookup.subtables[0].format, 1);
    EXPECT_TRUE(lookup.subtables[0].viaExtension);
    EXPECT_EQ(direct->layout.droppedSubtables(), 0u);
    TQGSUB_Dispose(direct);

    // An extension pointing to another extension is dropped; so is a truncated table's subtable.
    TQGSUB* nested = TQGSUB_AllocWithBufferNoCopy(extensionGSUB(7, 8), nullptr, false);
    // Here the extension at 26 points 8 bytes on to 34, itself a well-formed extension leading to
    // 42, so it is the nesting that gets it dropped.
    EXPECT_EQ(nested->layout.droppedSubtables(), 1u);
    // The lookup stays in the list without subtables, so the indices by which features name
    // lookups do not shift.
    EXPECT_TRUE(nested->layout.lookups()[0].subtables.empty());
    TQGSUB_Dispose(nested);
    std::vector<std::uint8_t> cut = extensionGSUB(1, 16);
    // Removes the count and the glyph of the coverage at 48, leaving its format word.
    cut.resize(cut.size() - 4);
    TQGSUB* truncated = TQGSUB_AllocWithBufferNoCopy(std::move(cut), nullptr, false);
    EXPECT_EQ(truncated->layout.droppedSubtables(), 1u);
    TQGSUB_Dispose(truncated);
    TQGSUB* empty = TQGSUB_AllocWithBufferNoCopy({}, nullptr, false);
    EXPECT_FALSE(empty->layout.usable());
    TQGSUB_Dispose(empty);
}

TEST(OpenTypeTables, RepairOfReadingOrderBacktracks) {
    struct Case {
        const char* version;
        bool repaired;
    };
    // The version must name both a Core number and makeotf.lib; the OTF prefix is not needed. Core
    // 1.0.38 qualifies while 1.0.45 does not.
    for (const Case& c :
         {Case{"OTF 1.007;PS 001.000;Core 1.0.23;makeotf.lib1.4", true},
          Case{"OTF 1.007;PS 001.000;Core 1.0.38;makeotf.lib1.6", true}, Case{"Core 1.0.38;makeotf.lib1.6", true},
          Case{"Version 1.0", false}, Case{"OTF 1.007;PS 001.000;Core 1.0.45;makeotf.lib1.4", false},
          Case{"Core 1.0.38", false}, Case{"", false}})
        EXPECT_EQ(TQGSUB_VersionHasBuggyType6Table(QString::fromLatin1(c.version)), c.repaired) << c.version;

    // Chaining format 3 with backtrack coverages (16, 22): reversed by the repair only.
    const auto table = [] {
        // The subtable is at 26, with its backtrack count at 28 and the two coverage offsets at 30
        // and 32, which are the words read below.
        return words({1, 0, 10, 12, 14, 0, 0, 1, 4, 6, 0, 1, 8, 3, 2, 16, 22, 1, 28, 0, 0, 1, 1, 1, 1, 1, 2, 1, 1, 3});
    };
    TQGSUB* plain = TQGSUB_AllocWithBufferNoCopy(table(), nullptr, false);
    TQGSUB* repaired = TQGSUB_AllocWithBufferNoCopy(table(), nullptr, true);
    EXPECT_EQ(plain->layout.bytes().u16(30), 16);
    EXPECT_EQ(repaired->layout.bytes().u16(30), 22);
    EXPECT_EQ(repaired->layout.bytes().u16(32), 16);
    TQGSUB_Dispose(plain);
    TQGSUB_Dispose(repaired);
}

}  // namespace
}  // namespace kavrit
