/*
 * Applies GDEF, GSUB and GPOS tables to short glyph arrays and checks the glyph identifiers,
 * definitions, counts and character mapping that result. Tables come from font files or are built
 * in memory; the built ones run over a TestGlypher, whose identifiers equal the code points, so
 * the text itself names the glyphs. Table objects allocated in a test are applied to an array and
 * then disposed of by that test. The last tests use fonts whose features multiply a letter, and
 * follow the growth bounds from feature calls through run shaping to paragraph shaping.
 */
#include "shaping/TQGPOSApply.h"
#include "shaping/TQGSUBApply.h"
#include "shaping/TQGlyphGeneration.h"
#include "shaping/TQOpenTypeShaping.h"
#include "shaping/TQShapingLimits.h"

#include "shaping/tests/GlyphTestSupport.h"
#include "shaping/tests/OpenTypeTestFont.h"

#include "shaping/opentype/tests/OpenTypeTableTestSupport.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using opentypetest::extensionGSUB;
using opentypetest::openFont;
using opentypetest::testdataFile;

TEST(OpenTypeApply, GlyphClassesAndBaseIndexes) {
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
    // A base glyph raises the index and the marks after it share its value: A and its two marks
    // have 1, B and its mark have 2.
    EXPECT_EQ(bases, (std::vector<std::uint64_t>{1, 1, 1, 2, 2}));
    // No mark attachment class definition: marks are 8 alone.
    EXPECT_EQ(definitions, (std::vector<std::uint16_t>{2, 8, 8, 2, 8}));

    // Without GDEF every glyph has definition 0 and base indexes stay.
    TQGDEF_ProcessGlyphs(nullptr, array->fGlyphs, array->fCount, true);
    // The first call left 8 here and base index 2 on the last glyph, so the second call has to
    // reset the definition while leaving the index alone.
    EXPECT_EQ(array->fGlyphs[1].fGlyphDefinition, 0);
    EXPECT_EQ(array->fGlyphs[4].fBaseIndex, 2u);
}

TEST(OpenTypeApply, SkipRule) {
    Ref<TQFont> font = openFont(testdataFile("OTLayoutTest.ttf"));
    ASSERT_TRUE(font);
    const TQGDEF* gdef = font->gdef();
    // Sets just the two fields the cases vary; the rest of the record keeps its defaults.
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
    // Definitions are 2 for a base, 4 for a ligature, 8 for a mark and 16 for a component. Flags
    // 0x02, 0x04 and 0x08 skip the first three kinds, and 0x01, a direction flag, skips nothing.
    // Under 0x10 a mark outside the filtering set is skipped: 20 goes, 19 stays, and 21 stays
    // because it is no mark. The high byte is an attachment class: flag 0x0100 skips a mark of
    // class 2 (0x200) and keeps one of class 1 (0x100).
    for (const Case& c :
         {Case{19, 8, 0x10, false}, Case{20, 8, 0x10, true}, Case{21, 16, 0x10, false}, Case{19, 8, 0x08, true},
          Case{12, 2, 0x02, true}, Case{17, 4, 0x04, true}, Case{20, 8 | 0x200, 0x0100, true},
          Case{20, 8 | 0x100, 0x0100, false}, Case{12, 2, 0x01, false}})
        EXPECT_EQ(TQOTSkipsGlyph(gdef, record(c.gid, c.definition), c.flag, 0), c.skipped)
            << c.gid << " " << c.definition << " " << c.flag;
}

TEST(OpenTypeApply, ExtensionSubtableAppliesAsItsType) {
    const Ref<glyphtest::TestGlypher> glypher = makeRef<glyphtest::TestGlypher>();
    TQGSUB* gsub = TQGSUB_AllocWithBufferNoCopy(extensionGSUB(1, 16), nullptr, false);
    TQGlyphArrayRef array = glyphtest::glyphsOf(U"\u0005\u0006", glypher.get());
    EXPECT_EQ(TQGSUB_ApplyLookup(gsub, 0, array.get(), 0, 2, 0, 2), 0);
    // The text gave identifiers 5 and 6. The lookup turns 5 into 6 one for one, so the array does
    // not grow, and the second glyph still reads 6.
    EXPECT_EQ(array->fGlyphs[0].fGlyphGID, 6);
    EXPECT_EQ(array->fGlyphs[1].fGlyphGID, 6);
    TQGSUB_Dispose(gsub);
}

TEST(OpenTypeApply, DamagedFontTablesLoadAndApplySafely) {
    Ref<TQFont> font = openFont(testdataFile("OTLayoutTest.ttf"));
    ASSERT_TRUE(font);
    const std::vector<std::uint8_t> gsub =
        TQPlatformFontTableSource(font->platformFont()).copyTableWithTag(TQOTTag("GSUB"));
    const std::vector<std::uint8_t> gpos =
        TQPlatformFontTableSource(font->platformFont()).copyTableWithTag(TQOTTag("GPOS"));
    // Three cuts: little more than the start of the table, its first half, and all but the last
    // three bytes.
    for (std::size_t keep : {std::size_t(12), gsub.size() / 2, gsub.size() - 3}) {
        TQGSUB* s = TQGSUB_AllocWithBufferNoCopy(
            std::vector<std::uint8_t>(gsub.begin(), gsub.begin() + std::ptrdiff_t(keep)), font->gdef(), false);
        // The cut length is taken from GSUB, and GPOS may be shorter; without the minimum the end
        // iterator could pass the end of its bytes.
        TQGPOS* p = TQGPOS_AllocWithBufferNoCopy(
            std::vector<std::uint8_t>(gpos.begin(), gpos.begin() + std::ptrdiff_t(std::min(keep, gpos.size()))),
            font->gdef());
        TQGlyphArrayRef array = glyphtest::glyphsOf(U"ffi\u0301acedg", font.get());
        for (std::uint16_t l = 0; l < 12; ++l)
            TQGSUB_ApplyLookup(s, l, array.get(), 0, array->fCount, 0, array->fCount);
        // The count is read anew for each call, since the substitutions before may have changed
        // it.
        for (std::uint16_t l = 0; l < 6; ++l) TQGPOS_ApplyLookup(p, l, array.get(), 0, array->fCount, 0, array->fCount);
        // The text has nine characters, the combining accent included. Lookups may merge or split
        // glyphs, but the character counts must still add up to nine.
        EXPECT_EQ(GG_CharacterCount(array.get()), 9u) << keep;
        TQGPOS_Dispose(p);
        TQGSUB_Dispose(s);
    }
}

TEST(OpenTypeApply, InstalledFontsValidateWithinTheirBudget) {
    int checked = 0;
    for (const char* name : {"Amiri-Regular.ttf", "NotoSans-Regular.ttf", "NotoSansSignWriting-Regular.ttf",
                             "NotoSerifTangut-Regular.ttf", "FreeSerif.ttf", "DejaVuSans.ttf"}) {
        const std::string path = opentypetest::installedFontFile(name);
        if (path.empty()) continue;
        const opentypetest::FontFileTables font(path);
        ++checked;
        if (font.gsub()) EXPECT_FALSE(font.gsub()->layout.overBudget()) << name;
        if (font.gpos()) EXPECT_FALSE(font.gpos()->layout.overBudget()) << name;
    }
    // With no font found the loop has checked nothing, so the test reports itself as skipped
    // instead of passed.
    if (checked == 0) GTEST_SKIP() << "none of the fonts is installed";
}

TEST(OpenTypeApply, AllFeaturesTogetherGrowARunAtMostByTheLimit) {
    const Ref<glyphtest::TestGlypher> glypher = makeRef<glyphtest::TestGlypher>();
    std::vector<std::uint32_t> tags{TQOTTag("ccmp"), TQOTTag("locl")};
    // Collects the bits of all optional features, in step with their tags. The tags go into the
    // built table and the bits into the run's attributes, so that the features present in the
    // table are also switched on.
    std::uint32_t bits = 0;
    for (const TQOptionalFeature& row : TQOptionalFeatureTable()) {
        tags.push_back(row.tag);
        bits |= row.bit;
    }
    TQGlyphRunAttributes run = glyphtest::defaultRun();
    run.opentypeFeatures = bits;
    // Shapes a text with a table that multiplies the letter "a" by the factor under the given
    // tags, and returns the glyph count and the character count. It reads tags by reference, so
    // the later resize changes the tables it builds.
    const auto shape = [&](std::uint16_t factor, const std::u32string& text) {
        TQGSUB* gsub = TQGSUB_AllocWithBufferNoCopy(opentypetest::multiplyingGSUB(tags, 'a', factor), nullptr, false);
        TQGlyphArrayRef array = glyphtest::glyphsOf(text, glypher.get(), run);
        const std::int64_t added =
            GG_ApplyGSUBTables(array.get(), 0, array->fCount, gsub, TQOTTag("latn"), kTQDefaultOpenTypeLanguage);
        TQGSUB_Dispose(gsub);
        EXPECT_EQ(std::int64_t(array->fCount), std::int64_t(text.size()) + added);
        // The allowance must be unlimited once the call is over, or a leftover bound would hold
        // back later work on the same array.
        EXPECT_EQ(array->fGrowthAllowance, kTQUnlimitedGlyphGrowth);
        return std::make_pair(array->fCount, GG_CharacterCount(array.get()));
    };
    // Each of some 25 features may multiply the letter by 64: together they stop at 64 glyphs.
    EXPECT_EQ(shape(64, U"a"), std::make_pair(std::uint64_t(64), std::uint64_t(1)));
    // The limit counts all three glyphs of the run, 64 × 3 = 192, though only "a" multiplies. Each
    // "b" keeps one glyph, which leaves 190 for the "a".
    EXPECT_EQ(shape(64, U"bab"), std::make_pair(std::uint64_t(2 + 64 * 3 - 2), std::uint64_t(3)));
    // Feature calls outside run shaping share one allowance of the array too.
    {
        TQGSUB* gsub = TQGSUB_AllocWithBufferNoCopy(opentypetest::multiplyingGSUB(tags, 'a', 64), nullptr, false);
        TQGlyphArrayRef array = glyphtest::glyphsOf(U"a", glypher.get(), run);
        // The first call already brings the one glyph to 64. The two after it find the allowance
        // used up and add none.
        for (int call = 0; call < 3; ++call)
            TQGSUB_ApplyFeatureWithRange(gsub, TQOTTag("ccmp"), TQOTTag("latn"), kTQDefaultOpenTypeLanguage,
                                         array.get(), 0, array->fCount);
        EXPECT_EQ(array->fCount, 64u);
        TQGSUB_Dispose(gsub);
    }
    // Below the limit every feature applies: 1 glyph doubled by 25 features would pass it, 3 by two.
    tags.resize(2);
    // With two features of factor 3, "a" grows from 1 to 3 to 9, and "b" makes 10, far below the
    // limit of 128 for two glyphs.
    EXPECT_EQ(shape(3, U"ab"), std::make_pair(std::uint64_t(10), std::uint64_t(2)));
}

TEST(OpenTypeShapingBounds, MultiplyingFontKeepsABoundedNumberOfGlyphs) {
    std::vector<std::uint32_t> tags{TQOTTag("ccmp"), TQOTTag("locl")};
    TQGlyphRunAttributes run = glyphtest::defaultRun();
    for (const TQOptionalFeature& row : TQOptionalFeatureTable()) {
        tags.push_back(row.tag);
        run.opentypeFeatures |= row.bit;
    }
    const Ref<opentypetest::MultiplyingFont> font = makeRef<opentypetest::MultiplyingFont>(tags);
    struct Case {
        std::u32string text;
        std::uint64_t glyphs;
    };
    const std::u32string hundred(100, U'a');
    for (const Case& c :
         {// One letter: the bound of one character.
          Case{U"a", kTQShapingMostGlyphsOfOneCharacter}, Case{U"bab", 2 + kTQShapingMostGlyphsOfOneCharacter},
          // 100 letters: the run's bound, 4 a letter and 256, gives each letter 6.
          Case{hundred, 600},
          // Letters the font does not multiply keep one glyph each.
          Case{U"bcd", 3}}) {
        TQGlyphArrayRef array = glyphtest::glyphsOf(c.text, font.get(), run);
        const std::int64_t added = GG_ShapeOpenTypeRun(array.get(), 0, array->fCount);
        // For 100 letters the bound is 4 × 100 + 256 = 656. That gives 6 whole glyphs a letter,
        // 600 in all, and the remaining 56 are not handed out.
        EXPECT_EQ(array->fCount, c.glyphs) << c.text.size();
        EXPECT_EQ(std::int64_t(array->fCount), std::int64_t(c.text.size()) + added);
        // Every letter keeps its glyphs: the characters map as before.
        EXPECT_EQ(GG_CharacterCount(array.get()), c.text.size());
        // The last character must still map to a glyph inside the array, which would fail if
        // growth for earlier letters had used up its place.
        EXPECT_LT(GG_CharacterToGlyphOffset(array.get(), c.text.size() - 1), array->fCount);
    }
}

// The same table in a font file, read as an installed font is and shaped as a paragraph is
// (GG_ShapeGlyphs, which sets the glyphs past a run aside for a long paragraph): the same bounds.
TEST(OpenTypeShapingBounds, AMultiplyingFontFileKeepsTheBoundsThroughParagraphShaping) {
    const Ref<TQFont> font = opentypetest::openFont(KAVRIT_SOURCE_DIR "/fuzz/corpus/opentype_tables/multiplying.ttf");
    ASSERT_TRUE(font);
    TQGlyphRunAttributes run = glyphtest::defaultRun();
    for (const TQOptionalFeature& row : TQOptionalFeatureTable()) run.opentypeFeatures |= row.bit;
    struct Case {
        std::size_t letters;
        std::uint64_t glyphs;
    };
    // One letter: the bound of one character; 100 and 2,000 letters: the run's, 4 a letter and 256.
    for (const Case& c : {Case{1, kTQShapingMostGlyphsOfOneCharacter}, Case{100, 600}, Case{2000, 8000}}) {
        const std::u32string text(c.letters, U'a');
        TQGlyphArrayRef array = glyphtest::glyphsOf(text, font.get(), run);
        GG_ShapeGlyphs(array.get(), nullptr, {});
        // The bound for 2,000 letters is 4 × 2,000 + 256 = 8,256, or 4 whole glyphs a letter:
        // 8,000. The fixed 256 matters less the longer the run, so a letter gets 6 glyphs among
        // 100 but 4 here.
        EXPECT_EQ(array->fCount, c.glyphs) << c.letters;
        EXPECT_EQ(GG_CharacterCount(array.get()), c.letters);
        EXPECT_LT(GG_CharacterToGlyphOffset(array.get(), c.letters - 1), array->fCount);
    }
}

}  // namespace
}  // namespace kavrit
