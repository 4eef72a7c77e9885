/*
 * Checks how a font's 'cmap' bytes become a character-to-glyph record: which subtable is chosen,
 * how Hebrew maps are blocked or rebuilt, and what broken input gives. The tests build small
 * tables in memory, create a record through mapOf or the create functions, and look up single
 * characters. Distinct glyph numbers show which subtable an answer came from. 0xFFFF means no
 * glyph, and the values just below it are special codes rather than glyphs. Creation gives null
 * when no map can be read, so a record is asserted before its kind is read.
 */
#include "platform/fonts/TQCharacterMap.h"

#include "platform/fonts/TQPlatformFont.h"

#include "platform/fonts/tests/TestFontBuilder.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace fonttest;

// cmap is destroyed on return while the tests go on to look up glyphs, so the record must not
// refer to these bytes. The result may be null.
std::unique_ptr<TQUnicodeTable> mapOf(const std::vector<CmapSubtable>& subtables) {
    const Bytes cmap = cmapTable(subtables);
    return UnicodeTableCreateFromCmap(TQFontBytes(cmap));
}

// A (3, 1) format 4 subtable holding the Hebrew letters alef, shin and tav.
std::map<std::uint16_t, std::uint16_t> hebrewLetters() { return {{0x05D0, 30}, {0x05E9, 31}, {0x05EA, 32}}; }

// The expected glyph is either a real glyph number or a special code such as 0xFFF8. The character
// takes 32 bits because codes like 0x1F600 do not fit in 16.
struct LookupCase {
    const char* name;
    std::vector<CmapSubtable> subtables;
    std::uint32_t character;
    std::uint16_t glyph;
};

TEST(CharacterMap, LookupCases) {
    // The map leaves out the characters that must fall back: 0x00A0 is absent and answers 3
    // through 0x20, 0x2011 answers 4 through 0x2D, and 0x05BE answers 6 through 0x2013.
    const std::map<std::uint16_t, std::uint16_t> latin = {{0x20, 3}, {0x2D, 4}, {0x41, 5}, {0x2013, 6}, {0xE810, 7}};
    const std::vector<LookupCase> cases = {
        {"format 12 beats (3,1) format 4",
         {{3, 1, cmapFormat4({{0x41, 5}})}, {3, 10, cmapFormat12({{0x41, 7}})}},
         0x41,
         7},
        {"(0,3) beats (3,1)", {{0, 3, cmapFormat4({{0x41, 8}})}, {3, 1, cmapFormat4({{0x41, 5}})}}, 0x41, 8},
        {"symbol font through the symbol encoding", {{3, 0, cmapFormat4({{0xF041, 9}})}}, 0x41, 9},
        {"symbol font, code of the private range", {{3, 0, cmapFormat4({{0xF041, 9}})}}, 0xF041, 9},
        {"no-break space as space", {{3, 1, cmapFormat4(latin)}}, 0x00A0, 3},
        {"non-breaking hyphen as hyphen-minus", {{3, 1, cmapFormat4(latin)}}, 0x2011, 4},
        {"maqaf as en dash", {{3, 1, cmapFormat4(latin)}}, 0x05BE, 6},
        {"em space", {{3, 1, cmapFormat4(latin)}}, 0x2003, 0xFFF8},
        {"tab", {{3, 1, cmapFormat4(latin)}}, 0x0009, 1},
        {"paragraph end", {{3, 1, cmapFormat4(latin)}}, 0x000D, 0xFFEC},
        {"zero-width joiner", {{3, 1, cmapFormat4(latin)}}, 0x200D, 0xFFFC},
        {"page-style break", {{3, 1, cmapFormat4(latin)}}, 0xF501, 0xFFE9},
        {"inline placeholder", {{3, 1, cmapFormat4(latin)}}, 0xF6FD, 1},
        {"missing character", {{3, 1, cmapFormat4(latin)}}, 0x42, 0xFFFF},
        {"private code of a font without Hebrew", {{3, 1, cmapFormat4(latin)}}, 0xE810, 7},
        {"astral character in format 12", {{3, 10, cmapFormat12({{0x1F600, 12}})}}, 0x1F600, 12},
        {"a glyph among the special codes is none", {{3, 10, cmapFormat12({{0x41, 0xFFE5}})}}, 0x41, 0xFFFF},
        {"Mac Roman format 0", {{1, 0, cmapFormat0({{0x41, 3}, {0x8E, 4}})}}, 0x00E9, 4},
    };
    for (const LookupCase& c : cases) {
        auto table = mapOf(c.subtables);
        // A null record ends the whole test here, leaving the later cases unrun, while a wrong
        // glyph below lets the loop go on.
        ASSERT_TRUE(table) << c.name;
        EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), c.character), c.glyph) << c.name;
    }
}

TEST(CharacterMap, ChoosesTheBestSubtable) {
    TQCmapChoice choice;
    const Bytes symbolAndHebrew =
        cmapTable({{3, 0, cmapFormat4({{0xF041, 9}})}, {1, 5, cmapFormat0({{0xE0, 3}})}, {3, 1, cmapFormat4({})}});
    ASSERT_TRUE(ChooseBestTable(TQFontBytes(symbolAndHebrew), &choice));
    // A Macintosh subtable of another script keeps the symbol subtable out.
    EXPECT_EQ(choice.platform, 3);
    EXPECT_EQ(choice.encoding, 1);
    // Without a platform 3 subtable, the Macintosh subtable of script 5 wins over the Roman (1,
    // 0), though it is listed second.
    const Bytes macOnly = cmapTable({{1, 0, cmapFormat0({})}, {1, 5, cmapFormat0({})}});
    ASSERT_TRUE(ChooseBestTable(TQFontBytes(macOnly), &choice));
    EXPECT_EQ(choice.encoding, 5);
    EXPECT_FALSE(ChooseBestTable(TQFontBytes(cmapTable({})), &choice));
    EXPECT_TRUE(hasMacScriptTable(TQFontBytes(macOnly), 5));
    EXPECT_FALSE(hasMacScriptTable(TQFontBytes(macOnly), 4));
}

TEST(CharacterMap, BlockedPrivateLigatureCodes) {
    auto letters = hebrewLetters();
    // The subtable really holds glyph 40 for this code, yet the lookup must answer 0xFFFF because
    // the map also has the Hebrew letters. In LookupCases the same code gives its glyph 7, as that
    // map has none.
    letters[0xE810] = 40;
    letters[0x41] = 5;
    auto table = mapOf({{3, 1, cmapFormat4(letters)}});
    ASSERT_TRUE(table);
    EXPECT_EQ(table->kind, kTQUnicodeTableFormat4Blocked);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0xE810), 0xFFFF);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x05D0), 30);
    EXPECT_TRUE(isBlockedPrivateRange(0xE83B));
    // The blocked codes are not one unbroken run: 0xE813 is free although 0xE810 below it and
    // 0xE83B above it are refused.
    EXPECT_FALSE(isBlockedPrivateRange(0xE813));
}

TEST(CharacterMap, MacHebrewTrueTypeIsRemapped) {
    // Letters only in the Mac Hebrew subtable: the map is rebuilt from it.
    auto table = mapOf({{3, 1, cmapFormat4({{0x41, 5}})}, {1, 5, cmapFormat0({{0xE0, 20}, {0xFA, 21}, {0xCB, 22}})}});
    ASSERT_TRUE(table);
    EXPECT_EQ(table->kind, kTQUnicodeTableFlatRepaired);
    // The Macintosh codes are translated to Unicode: 0xE0 becomes alef (0x05D0), 0xFA tav (0x05EA)
    // and 0xCB the point 0x05B8, each keeping its glyph.
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x05D0), 20);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x05EA), 21);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x05B8), 22);
    // Codes with glyph 0 are left out; the old map is gone.
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x05D1), 0xFFFF);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x41), 0xFFFF);
}

TEST(CharacterMap, PrivateHebrewLigaturesFromTheMacSubtable) {
    auto table = mapOf({{3, 1, cmapFormat4(hebrewLetters())}, {1, 5, cmapFormat0({{0x45, 50}, {0xC0, 51}})}});
    ASSERT_TRUE(table);
    EXPECT_EQ(table->kind, kTQUnicodeTableFlatRepaired);
    // Macintosh code 0x45 supplies 0xE810 and 0xC0 supplies 0xE804. Here the Unicode map already
    // has its letters, so the repair adds to it and shin keeps glyph 31, unlike the full
    // replacement in the test before.
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0xE810), 50);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0xE804), 51);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x05E9), 31);
}

TEST(CharacterMap, TypeOneHebrewWithMisplacedLetters) {
    // Lamed, het and tav share the glyphs of I-dieresis, A-acute and dot-above.
    std::map<std::uint16_t, std::uint16_t> map = {{0x05D0, 30}, {0x05E9, 31}, {0x05EA, 32}, {0x02D9, 32}, {0x05DC, 33},
                                                  {0x00CF, 33}, {0x05D7, 34}, {0x00C1, 34}, {0x05D3, 35}, {0x05E0, 36}};
    // The (1, 0) subtable is read at Hebrew positions here, so 0xE0 gives alef glyph 60 in place
    // of 30, and 0xEC gives lamed 61 in place of 33. Its glyph 62 at 0xE3, the place of dalet,
    // must not be taken.
    auto table = mapOf({{3, 1, cmapFormat4(map)}, {1, 0, cmapFormat0({{0xE0, 60}, {0xEC, 61}, {0xE3, 62}})}});
    ASSERT_TRUE(table);
    EXPECT_EQ(table->kind, kTQUnicodeTableFlatRepaired);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x05D0), 60);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x05DC), 61);
    // Dalet and nun keep the glyphs of the old map.
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x05D3), 35);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x05E0), 36);
}

TEST(CharacterMap, BrokenTablesGiveNoRecordOrWhatFits) {
    EXPECT_FALSE(UnicodeTableCreateFromCmap(TQFontBytes()));
    // An encoding record pointing outside the table.
    Bytes outside;
    // Version 0, one record, platform 3, encoding 1, then an offset of 5000 in a table of only 12
    // bytes.
    put16(outside, 0);
    put16(outside, 1);
    put16(outside, 3);
    put16(outside, 1);
    put32(outside, 5000);
    EXPECT_FALSE(UnicodeTableCreateFromCmap(TQFontBytes(outside)));
    // A format 4 subtable cut in its arrays.
    Bytes cut = cmapTable({{3, 1, cmapFormat4({{0x41, 5}, {0x42, 6}})}});
    // The header was written before the cut, so it still describes arrays that now run past the
    // end of the data.
    cut.resize(cut.size() - 12);
    EXPECT_FALSE(UnicodeTableCreateFromCmap(TQFontBytes(cut)));
    // A format 12 subtable that claims more groups than it holds reads the ones there.
    Bytes groups = cmapTable({{3, 10, cmapFormat12({{0x41, 5}, {0x42, 6}})}});
    // Skips the table header (4), the encoding record (8) and the format 12 fields before the
    // group count (12). The last byte of that big-endian count becomes 200.
    groups[4 + 8 + 12 + 3] = 200;
    auto table = UnicodeTableCreateFromCmap(TQFontBytes(groups));
    ASSERT_TRUE(table);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x42), 6);
    // A range offset pointing past the subtable gives no glyph.
    Bytes far = cmapTable({{3, 1, cmapFormat4({{0x41, 5}})}});
    // Skips the table header and record (12), the format 4 header with its padding word (16), and
    // the three arrays before the range offsets, each with two segments of two bytes. Writing 0x7F
    // into the high byte makes the offset at least 0x7F00.
    const std::size_t rangeOffsetOfA = 12 + 16 + 3 * 4;
    far[rangeOffsetOfA] = 0x7F;
    table = UnicodeTableCreateFromCmap(TQFontBytes(far));
    ASSERT_TRUE(table);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x41), 0xFFFF);
    // A null record is accepted and answers as a missing character does.
    EXPECT_EQ(UnicodeTableLookupGlyphID(nullptr, 0x41), 0xFFFF);
}

TEST(CharacterMap, SingleGlyphRecordAndFontPath) {
    auto single = UTAllocateSingleGIDTable(0xFFFF);
    EXPECT_EQ(UnicodeTableLookupGlyphID(single.get(), 0x41), 0xFFFF);
    // Special codes are answered even by a record that has no glyph to give, so the em space does
    // not come out as missing.
    EXPECT_EQ(UnicodeTableLookupGlyphID(single.get(), 0x2003), 0xFFF8);

    FontSpec spec;
    spec.cmap = cmapTable({{3, 1, cmapFormat4({{0x41, 5}})}});
    Ref<TQPlatformFont> font = TQPlatformFont::fontWithData(buildFont(spec));
    ASSERT_TRUE(font);
    auto table = UnicodeTableCreate(*font);
    ASSERT_TRUE(table);
    EXPECT_EQ(UnicodeTableLookupGlyphID(table.get(), 0x41), 5);
    // A font without 'cmap' has no record.
    font = TQPlatformFont::fontWithData(buildFont(FontSpec{}));
    ASSERT_TRUE(font);
    EXPECT_FALSE(UnicodeTableCreate(*font));
}

}  // namespace
}  // namespace kavrit
