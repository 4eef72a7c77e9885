/*
 * Turns short strings into glyph arrays, runs substitution and positioning over them, and compares
 * glyph ids, character counts and positions with literal values. Tests that need an installed font
 * skip themselves when it is missing, while the others use the crafted OTLayoutTest.ttf. Glyphs
 * start in glyphsIn(); from there shaped() runs the whole pipeline, and positioned() followed by
 * applyGPOS() runs single positioning features. The two routes leave positions in different forms:
 * the first is read through fFloat, the second through fInt. Lookups called directly on glyphs
 * need TQGDEF_ProcessGlyphs first wherever they skip glyphs by class.
 */
#include "shaping/TQOpenTypeShaping.h"

#include "shaping/TQRegularShaping.h"

#include "shaping/tests/GlyphTestSupport.h"
#include "shaping/tests/OpenTypeTestFont.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using glyphtest::defaultRun;
using glyphtest::glyphsOf;
using opentypetest::defaultScriptOf;
using opentypetest::installedFontFile;
using opentypetest::openFont;
using opentypetest::testdataFile;

// An empty path means the font is not on this machine and gives a null reference, which
// REQUIRE_FONT turns into a skip instead of a failure.
Ref<TQFont> installedFont(const char* file) {
    const std::string path = installedFontFile(file);
    return path.empty() ? Ref<TQFont>() : openFont(path);
}

// The crafted font belongs to the test data, so its absence is a failure and not a skip. EXPECT is
// used because the fatal ASSERT macros return without a value and do not compile in a function
// that returns one.
Ref<TQFont> layoutFont() {
    Ref<TQFont> font = openFont(testdataFile("OTLayoutTest.ttf"));
    EXPECT_TRUE(font);
    return font;
}

// Declares the font in the scope of the test itself, so the macro cannot be wrapped in a block of
// its own. GTEST_SKIP returns from the enclosing function, which ties the macro to test bodies and
// other void functions.
#define REQUIRE_FONT(font, file)                                                                                       \
    Ref<TQFont> font = installedFont(file);                                                                            \
    if (!font) GTEST_SKIP() << file << " is not installed";

// Glyphs of the text at the font's size of one em (positions stay in design units).
TQGlyphArrayRef glyphsIn(const TQFont* font, const std::u32string& text, std::uint32_t features = 0,
                         std::int16_t level = 0) {
    TQGlyphRunAttributes run = defaultRun();
    run.opentypeFeatures = features;
    TQGlyphArrayRef array = glyphsOf(text, font, run, level);
    // With the scale equal to the units per em, one design unit is one unit of position, so a
    // kerning value of -50 in the font shows up as exactly 50 in the expected numbers.
    for (std::uint64_t i = 0; i < array->fCount; ++i) array->fGlyphs[i].fGlyphScale = font->getUnitsPerEM();
    return array;
}

std::vector<int> gids(const TQGlyphArray* array) {
    std::vector<int> out;
    for (std::uint64_t i = 0; i < array->fCount; ++i) out.push_back(array->fGlyphs[i].fGlyphGID);
    return out;
}

// Runs the full OpenType pipeline over the whole array. The count is saved first because shaping
// changes fCount, and the returned number must be the net change: "office" with its ligature goes
// from 6 glyphs to 4, so -2. Tests that call this helper therefore check that bookkeeping as well.
TQGlyphArrayRef shaped(const TQFont* font, const std::u32string& text, std::uint32_t features = 0,
                       std::int16_t level = 0) {
    TQGlyphArrayRef array = glyphsIn(font, text, features, level);
    const std::uint64_t count = array->fCount;
    const std::int64_t added = GG_ShapeOpenTypeRun(array.get(), 0, count);
    EXPECT_EQ(std::int64_t(array->fCount), std::int64_t(count) + added);
    return array;
}

// ---- Installed fonts --------------------------------------------------------------------------

TEST(OpenTypeShaping, LatinLigaturesFollowTheFeatureBits) {
    REQUIRE_FONT(font, "NotoSans-Regular.ttf");
    // Bit 0x1 turns liga on: o stays 82, the three glyphs 73, 73, 76 become the one ligature 1969,
    // and c and e follow. The ligature takes over the 3 characters it replaced, so the total is
    // still 1 + 3 + 1 + 1 = 6. Without the bit the six plain glyphs remain.
    TQGlyphArrayRef liga = shaped(font.get(), U"office", 0x1);
    EXPECT_EQ(gids(liga.get()), (std::vector<int>{82, 1969, 70, 72}));
    EXPECT_EQ(liga->fGlyphs[1].fGlyphCharacterCount, 3u);
    EXPECT_EQ(GG_CharacterCount(liga.get()), 6u);
    EXPECT_EQ(gids(shaped(font.get(), U"office").get()), (std::vector<int>{82, 73, 73, 76, 70, 72}));
    // calt (row 15) runs before liga (row 16) whatever the order of the bits.
    EXPECT_EQ(gids(shaped(font.get(), U"office", 0x40 | 0x1).get()), (std::vector<int>{82, 1969, 70, 72}));
}

// A ligature has one glyph and so one colour, which is why it must not reach across a change of
// fill colour.
TEST(OpenTypeShaping, FillColoursNeverLigate) {
    REQUIRE_FONT(font, "NotoSans-Regular.ttf");
    TQGlyphRunAttributes black = defaultRun(), red = defaultRun();
    // Both runs ask for liga, so the colour is what keeps the ligature from forming, not a missing
    // feature bit.
    black.opentypeFeatures = red.opentypeFeatures = 0x1;
    red.fillColor.Red = 1;
    TQGlyphArrayRef array = glyphsOf(U"office", font.get(), black);
    const std::uint64_t redRun = GG_StartNewRun(array.get(), red);
    // A new run owns no glyphs until their run index is set by hand. The border falls between the
    // two f's. The red f and i share a run and could still join, so the checks below look at the
    // first f and the character total and leave the rest open.
    for (std::uint64_t i = 2; i < 6; ++i) array->fGlyphs[i].fGlyphRunIndex = redRun;  // "o f | f i c e"
    GG_ShapeOpenTypeRun(array.get(), 0, array->fCount);
    EXPECT_EQ(gids(array.get())[1], 73);  // the first f stays alone
    EXPECT_EQ(array->fGlyphs[1].fGlyphCharacterCount, 1u);
    EXPECT_EQ(GG_CharacterCount(array.get()), 6u);
}

// Asks for liga under the Greek script and expects the Latin result, -2 for three glyphs becoming
// one. The glyphs carry no feature bits here: naming the feature in the call is enough, as the
// bits matter to the full shaping run.
TEST(OpenTypeShaping, GreekFallsBackToLatin) {
    REQUIRE_FONT(font, "NotoSans-Regular.ttf");
    TQGlyphArrayRef array = glyphsIn(font.get(), U"office");
    EXPECT_EQ(TQGSUB_ApplyFeatureWithRange(font->gsub(), TQOTTag("liga"), TQOTTag("grek"), kTQDefaultOpenTypeLanguage,
                                           array.get(), 0, array->fCount),
              -2);
    EXPECT_EQ(gids(array.get()), (std::vector<int>{82, 1969, 70, 72}));
}

// Level 1 makes the run right to left, but the glyphs stay in reading order, so the initial form
// comes first. Two behs give initial 38 and final 36; a third one puts the medial form 37 between
// them.
TEST(OpenTypeShaping, ArabicJoiningAndLamAlef) {
    REQUIRE_FONT(font, "NotoNaskhArabic-Regular.ttf");
    EXPECT_EQ(gids(shaped(font.get(), U"\u0628\u0628", 0, 1).get()), (std::vector<int>{38, 36}));
    EXPECT_EQ(gids(shaped(font.get(), U"\u0628\u0628\u0628", 0, 1).get()), (std::vector<int>{38, 37, 36}));
    // Lam alef: the font's rlig runs its chaining lookup 14 (lam and alef to their rlig forms, 450
    // and 6) before its ligature lookup 15 (uniFEFB, 734), in lookup-list order.
    TQGlyphArrayRef lamAlef = shaped(font.get(), U"\u0644\u0627", 0, 1);
    EXPECT_EQ(gids(lamAlef.get()), (std::vector<int>{450, 6}));
    EXPECT_EQ(lamAlef->fGlyphs[0].fGlyphScript, TQOTTag("arab"));
    // The ligature itself, from the joined forms.
    TQGlyphArrayRef joined = glyphsIn(font.get(), U"\u0644\u0627", 0, 1);
    // U+FEDF is the initial form of lam and U+FE8E the final form of alef. Setting them by hand
    // and calling lookup 15 directly leaves out lookup 14, which would have replaced both before
    // the ligature could match. One glyph fewer gives -1, and the ligature counts 2 characters.
    joined->fGlyphs[0].fGlyphGID = font->getGlyphID(0xFEDF);
    joined->fGlyphs[1].fGlyphGID = font->getGlyphID(0xFE8E);
    EXPECT_EQ(TQGSUB_ApplyLookup(font->gsub(), 15, joined.get(), 0, 2, 0, 2), -1);
    ASSERT_EQ(gids(joined.get()), (std::vector<int>{734}));
    EXPECT_EQ(joined->fGlyphs[0].fGlyphCharacterCount, 2u);
}

TEST(OpenTypeShaping, RightToLeftCursiveWordEndsOnTheBaseline) {
    REQUIRE_FONT(font, "Amiri-Regular.ttf");
    // Amiri's curs lookup has the RightToLeft flag: the word hangs from its last letter.
    TQGlyphArrayRef word = shaped(font.get(), U"\u0628\u0645\u0628\u0633", 0, 1);
    // The size is a lower bound, since a font may split letters into several glyphs, and the last
    // glyph is then found from fCount. The assertion has to stop the test here because fCount - 1
    // is unsigned and would wrap round on an empty array.
    ASSERT_GE(word->fCount, 4u);
    EXPECT_EQ(word->fGlyphs[word->fCount - 1].fGlyphY.fFloat, 0.0);
}

// Alaph has three final shapes, and the letter before it decides between them. The cases cover
// dalath, waw, which like dalath does not join to the following letter but gets another shape, and
// beth, which does join.
TEST(OpenTypeShaping, SyriacAlaphTakesItsFormFromTheLetterBefore) {
    REQUIRE_FONT(font, "NotoSansSyriac-Regular.ttf");
    struct Case {
        char32_t before;
        int alaph;
    };
    for (const Case& c : {Case{0x0715, 12}, Case{0x0718, 15}, Case{0x0712, 18}}) {
        TQGlyphArrayRef array = glyphsIn(font.get(), std::u32string{c.before, 0x0710}, 0, 1);
        // The analysis has to run first: it works out the joining that the cursive features then
        // act on. Both are called directly, so no other feature can change the alaph.
        TQUSUB_AnalyseSyriacCursivity(array.get(), 0, array->fCount);
        TQGSUB_ApplySyriacCursiveFeatures(font->gsub(), kTQDefaultOpenTypeLanguage, array.get(), 0, array->fCount);
        ASSERT_EQ(array->fCount, 2u);
        EXPECT_EQ(array->fGlyphs[1].fGlyphGID, c.alaph) << std::hex << std::uint32_t(c.before);
    }
}

// This font has no GSUB table, so shaping must manage with a null one, and the default script has
// to be found without it.
TEST(OpenTypeShaping, ThaanaFontNamesItsOneScript) {
    REQUIRE_FONT(font, "NotoSansThaana-Regular.ttf");
    EXPECT_EQ(font->gsub(), nullptr);
    EXPECT_EQ(defaultScriptOf(*font), TQOTTag("thaa"));
    // The space and the digit belong to no particular script, yet they too are tagged thaa,
    // because the font's one script is applied across the run.
    TQGlyphArrayRef array = shaped(font.get(), U"\u0780\u07A6 1\u0781", 0, 1);
    for (std::uint64_t i = 0; i < array->fCount; ++i) EXPECT_EQ(array->fGlyphs[i].fGlyphScript, TQOTTag("thaa"));
}

TEST(OpenTypeShaping, DefaultScriptNeedsOneScriptOrAgreement) {
    REQUIRE_FONT(font, "NotoSans-Regular.ttf");
    // Zero is the answer when no single script can be named, in contrast to the Thaana font above.
    EXPECT_EQ(defaultScriptOf(*font), 0u);  // several scripts
}

// Fonts found by PostScript name, the way documents name them, shape through the font glypher.
TEST(OpenTypeShaping, FontsByNameShapeThroughTheFontGlypher) {
    struct Case {
        const char* name;
        std::u32string text;
        std::uint32_t features;
        std::int16_t level;
        std::vector<int> glyphs;
    };
    // The expected glyphs are the ones the tests above get from the same fonts opened by file, so
    // finding a font by name must lead to the same shaping.
    const Case cases[] = {
        {"NotoSans-Regular", U"office", 0x1, 0, {82, 1969, 70, 72}},
        {"NotoNaskhArabic-Regular", U"\u0628\u0628", 0, 1, {38, 36}},
    };
    for (const Case& c : cases) {
        Ref<TQFont> font = TQFont::fontWithPostscriptName(QString::fromLatin1(c.name));
        // GTEST_SKIP leaves the whole test and not just this turn of the loop, so the cases after
        // a missing font are not run.
        if (!font) GTEST_SKIP() << c.name << " is not installed";
        EXPECT_TRUE(font->glypherFlags(nullptr) & kTQGlypherOpenTypeFont) << c.name;
        EXPECT_EQ(gids(shaped(font.get(), c.text, c.features, c.level).get()), c.glyphs) << c.name;
    }
}

// ---- Crafted font: substitution ---------------------------------------------------------------

constexpr std::uint16_t kLookupRecordsOutOfOrder = 6;
// These numbers are positions in the crafted font's GSUB lookup list and go straight to
// TQGSUB_ApplyLookup. Reordering the lookups in the font means changing them here.
constexpr std::uint16_t kLookupSelfCalling = 10;
constexpr std::uint16_t kLookupFilteredLigature = 11;

// The range given is the first 2 glyphs. After ccmp has added 2, the d sits at index 3, so the end
// must have moved from 2 to 4 by the time locl runs; with the old end locl would see just e and b.
// The inserted glyphs add no characters, so the total remains 2.
TEST(OpenTypeSubstitution, MultipleSubstitutionMovesTheNextFeaturesEnd) {
    Ref<TQFont> font = layoutFont();
    // ccmp e -> e b c adds 2, locl d -> D then still reaches the d.
    TQGlyphArrayRef array = glyphsIn(font.get(), U"ed");
    EXPECT_EQ(GG_ApplyGSUBTables(array.get(), 0, 2, font->gsub(), TQOTTag("latn"), kTQDefaultOpenTypeLanguage), 2);
    EXPECT_EQ(gids(array.get()), (std::vector<int>{6, 3, 4, 15}));
    EXPECT_EQ(GG_CharacterCount(array.get()), 2u);
}

// The records of a contextual lookup name a position in the sequence and a lookup to run there. In
// stored order, lookup 5 would act at position 1 while that is still the c. Sorted by position, it
// meets the y that lookup 3 has just inserted and turns it into 16, and the c stays 4.
TEST(OpenTypeSubstitution, LookupRecordsRunSorted) {
    Ref<TQFont> font = layoutFont();
    // Stored (1, lookup 5), (0, lookup 3): lookup 3 (a -> x y) runs first, so lookup 5 finds y.
    TQGlyphArrayRef array = glyphsIn(font.get(), U"ac");
    EXPECT_EQ(TQGSUB_ApplyLookup(font->gsub(), kLookupRecordsOutOfOrder, array.get(), 0, 2, 0, 2), 1);
    EXPECT_EQ(gids(array.get()), (std::vector<int>{10, 16, 4}));
}

// The acute between the second f and the i does not stop the ligature 17. It is moved behind it as
// glyph 19 and keeps its own character, so the total is 3 + 1 = 4.
TEST(OpenTypeSubstitution, LigatureOverAMarkKeepsTheMark) {
    Ref<TQFont> font = layoutFont();
    TQGlyphArrayRef plain = shaped(font.get(), U"ffi", 0x1);
    EXPECT_EQ(gids(plain.get()), (std::vector<int>{17}));
    TQGlyphArrayRef marked = shaped(font.get(), U"ff\u0301i", 0x1);
    EXPECT_EQ(gids(marked.get()), (std::vector<int>{17, 19}));
    EXPECT_EQ(GG_CharacterCount(marked.get()), 4u);
}

// Checks that several ligatures in one run do not disturb each other. Words are shaped alone,
// their results are joined, and the joined text shaped in one go must give the same list.
TEST(OpenTypeSubstitution, LigaturesOfOneRunAreThoseOfEachWord) {
    Ref<TQFont> font = layoutFont();
    // Glyphs and character counts.
    using Shaped = std::vector<std::pair<int, std::uint32_t>>;
    // Counts are compared along with the glyph ids, so a ligature that took its characters from
    // the wrong neighbour is noticed even when the glyphs look right.
    const auto glyphsAndCounts = [](const TQGlyphArray* array, std::uint64_t from, std::uint64_t to) {
        Shaped out;
        for (std::uint64_t i = from; i < to; ++i)
            out.emplace_back(int(array->fGlyphs[i].fGlyphGID), std::uint32_t(array->fGlyphs[i].fGlyphCharacterCount));
        return out;
    };
    struct Case {
        const char* name;
        std::vector<std::u32string> words;
        std::int16_t level;
    };
    // The cases put ligatures next to spaces, directly beside each other and at the very end, with
    // and without a mark that has to be moved out of the way, in both directions.
    const Case cases[] = {
        {"several", {U"ffi", U" ", U"ffi", U" ", U"ffi"}, 0},
        {"one over a mark among them", {U"ffi", U" ", U"ff\u0301i", U" ", U"ffi", U"ffi"}, 0},
        {"at the end", {U" ", U"x", U"ffi"}, 0},
        {"right to left", {U"ffi", U" ", U"ff\u0301i", U"ffi"}, 1},
    };
    for (const Case& c : cases) {
        Shaped expected;
        std::u32string text;
        for (const std::u32string& word : c.words) {
            TQGlyphArrayRef alone = shaped(font.get(), word, 0x1, c.level);
            const Shaped glyphs = glyphsAndCounts(alone.get(), 0, alone->fCount);
            expected.insert(expected.end(), glyphs.begin(), glyphs.end());
            text += word;
        }
        TQGlyphArrayRef whole = shaped(font.get(), text, 0x1, c.level);
        EXPECT_EQ(glyphsAndCounts(whole.get(), 0, whole->fCount), expected) << c.name;
        // The glyphs after the range shaped stay as they were.
        TQGlyphArrayRef twice = glyphsIn(font.get(), text + text, 0x1, c.level);
        // The text is doubled and just its first half is shaped. The second half is recorded
        // beforehand, while it still starts at text.size().
        const Shaped after = glyphsAndCounts(twice.get(), text.size(), twice->fCount);
        const std::int64_t added = GG_ShapeOpenTypeRun(twice.get(), 0, text.size());
        // The sum is made in signed numbers because ligatures make the change negative. In the
        // first case 11 glyphs lose 2 for each of three ligatures, so the change is -6 and the
        // untouched half now starts at 5.
        const std::uint64_t end = std::uint64_t(std::int64_t(text.size()) + added);
        EXPECT_EQ(glyphsAndCounts(twice.get(), 0, end), expected) << c.name;
        EXPECT_EQ(glyphsAndCounts(twice.get(), end, twice->fCount), after) << c.name;
    }
}

// Lookup flag 0x10 skips marks that are outside the lookup's mark filtering set. Whatever is not
// skipped stands between f and i and prevents the ligature 18. A skipped grave ends up behind the
// ligature, as in the unfiltered case.
TEST(OpenTypeSubstitution, MarkFilteringSetIsNotTheComponentClass) {
    Ref<TQFont> font = layoutFont();
    struct Case {
        std::u32string text;
        std::vector<int> result;
    };
    for (const Case& c : {Case{U"f\u0300i", {18, 20}},       // grave is outside the set: skipped
                          Case{U"f\u0301i", {7, 19, 9}},     // acute is in the set: it blocks
                          Case{U"f\uE000i", {7, 21, 9}}}) {  // a component glyph is never skipped by 0x10
        TQGlyphArrayRef array = glyphsIn(font.get(), c.text);
        // Calling a lookup directly bypasses the full shaping run, so the glyph classes that the
        // skip rule reads have to be filled in here first.
        TQGDEF_ProcessGlyphs(font->gdef(), array->fGlyphs, array->fCount, true);
        TQGSUB_ApplyLookup(font->gsub(), kLookupFilteredLigature, array.get(), 0, array->fCount, 0, array->fCount);
        EXPECT_EQ(gids(array.get()), c.result);
    }
}

// A lookup whose records call itself could grow the text without end. The test expects it to do
// some work, to stop, and to stay within kTQOTMaxGrowth glyphs for each of the 2 it began with.
// However many glyphs appear, they still stand for 2 characters.
TEST(OpenTypeSubstitution, SelfCallingLookupEnds) {
    Ref<TQFont> font = layoutFont();
    TQGlyphArrayRef array = glyphsIn(font.get(), U"gg");
    const std::int64_t added = TQGSUB_ApplyLookup(font->gsub(), kLookupSelfCalling, array.get(), 0, 2, 0, 2);
    EXPECT_GT(added, 0);
    EXPECT_EQ(std::int64_t(array->fCount), 2 + added);
    EXPECT_LE(array->fCount, 2u * kTQOTMaxGrowth);
    EXPECT_EQ(GG_CharacterCount(array.get()), 2u);
}

// ---- Crafted font: positioning ----------------------------------------------------------------

// Glyphs of the text, classified and placed at their pen positions, ready for GPOS lookups.
TQGlyphArrayRef positioned(const TQFont* font, const std::u32string& text, bool rtl) {
    // Direction is set before the glyphs are placed, because right-to-left pens run into negative
    // numbers: glyphs 500 wide start at -500, -1000 and so on. The total advance then becomes the
    // position after the last glyph, which is what kerning later changes.
    TQGlyphArrayRef array = glyphsIn(font, text, 0, rtl ? 1 : 0);
    TQGDEF_ProcessGlyphs(font->gdef(), array->fGlyphs, array->fCount, true);
    GG_SetPositionAsRTL(array.get(), rtl);
    const std::int64_t advance = font->positionOTGlyphs(array->fGlyphs, array->fCount, 0, rtl);
    GG_SetNextPos(array.get(), advance, 0, 0, array->fCount);
    return array;
}

// The array references of size 5 accept exactly four-letter literals plus the terminator, so a tag
// of the wrong length does not compile.
void applyGPOS(const TQFont* font, TQGlyphArray* array, const char (&feature)[5], const char (&script)[5]) {
    TQGPOS_ApplyFeatureWithRange(font->gpos(), TQOTTag(feature), TQOTTag(script), kTQDefaultOpenTypeLanguage, array, 0,
                                 array->fCount);
    // The adjustment follows each feature, so when a test applies mark and then mkmk, the second
    // starts from positions the first has already settled.
    GG_AdjustToPosition(array, array->fPositionEnd);
}

// Reads the integer form, in which positions are absolute design units. Tests that go through
// shaped() read fFloat instead, where a mark holds an offset and a base its distance to the next
// one.
std::vector<std::int64_t> xs(const TQGlyphArray* array) {
    std::vector<std::int64_t> out;
    for (std::uint64_t i = 0; i < array->fCount; ++i) out.push_back(array->fGlyphs[i].fGlyphX.fInt);
    return out;
}

std::vector<std::int64_t> ys(const TQGlyphArray* array) {
    std::vector<std::int64_t> out;
    for (std::uint64_t i = 0; i < array->fCount; ++i) out.push_back(array->fGlyphs[i].fGlyphY.fInt);
    return out;
}

// Unkerned, the glyphs stand at 0, 500 and 1000 with an advance of 1500. The pair A B pulls B and
// D back by 50, then B D pulls D back by another 50, which gives 450, 900 and 1400. If B were used
// up by the first pair, D would stop at 950.
TEST(OpenTypePositioning, KernPairWithFirstValueRecordOnly) {
    Ref<TQFont> font = layoutFont();
    // A B D with pairs A B and B D of -50: B is the first glyph of the next pair.
    TQGlyphArrayRef ltr = positioned(font.get(), U"ABD", false);
    applyGPOS(font.get(), ltr.get(), "kern", "latn");
    EXPECT_EQ(xs(ltr.get()), (std::vector<std::int64_t>{0, 450, 900}));
    EXPECT_EQ(ltr->fRunAdvance, 1400);
    // Right to left: the first glyph moves right by 50, and every later glyph too.
    TQGlyphArrayRef rtl = positioned(font.get(), U"ABD", true);
    applyGPOS(font.get(), rtl.get(), "kern", "latn");
    // From -500, -1000 and -1500, the pair A B moves the three glyphs by 50 and B D moves the last
    // two by 50 more, so the shifts are 50, 100 and 100.
    EXPECT_EQ(xs(rtl.get()), (std::vector<std::int64_t>{-450, -900, -1400}));
}

TEST(OpenTypePositioning, MarkOnLigatureComponent) {
    Ref<TQFont> font = layoutFont();
    // f f acute i: the ligature forms around the mark, which counts the second f as its base.
    TQGlyphArrayRef array = shaped(font.get(), U"ff\u0301i", 0x1);
    ASSERT_EQ(gids(array.get()), (std::vector<int>{17, 19}));
    EXPECT_EQ(array->fGlyphs[1].fGlyphX.fFloat, 300.0);  // offset from the ligature: the second component
    EXPECT_EQ(array->fGlyphs[1].fGlyphY.fFloat, 700.0);
    EXPECT_EQ(array->fGlyphs[0].fGlyphX.fFloat, 500.0);

    // A mark counted 5 on a ligature of three components takes the last one.
    TQGlyphArrayRef far = positioned(font.get(), U"x\u0301", false);
    far->fGlyphs[0].fGlyphGID = 17;
    // The glyph was swapped after it had been classified, so the classes are worked out again to
    // make it a ligature. This also renumbers the base indexes, which is why the 5 is written
    // afterwards.
    TQGDEF_ProcessGlyphs(font->gdef(), far->fGlyphs, far->fCount, true);
    far->fGlyphs[1].fBaseIndex = 5;
    applyGPOS(font.get(), far.get(), "mark", "latn");
    EXPECT_EQ(xs(far.get())[1], 500);
    EXPECT_EQ(ys(far.get())[1], 700);
}

// The mark feature puts both marks at 600 over the A, on top of each other. Then mkmk lifts the
// grave to 800, 200 above the acute. With a B between them the marks have different bases, and
// both stay at 600.
TEST(OpenTypePositioning, MarkToMarkOnlyOnOneBase) {
    Ref<TQFont> font = layoutFont();
    TQGlyphArrayRef same = positioned(font.get(), U"A\u0301\u0300", false);
    applyGPOS(font.get(), same.get(), "mark", "latn");
    applyGPOS(font.get(), same.get(), "mkmk", "latn");
    EXPECT_EQ(ys(same.get()), (std::vector<std::int64_t>{0, 600, 800}));
    // The mkmk lookup passes over bases, so the grave sees the acute of another base: left alone.
    TQGlyphArrayRef other = positioned(font.get(), U"A\u0301B\u0300", false);
    applyGPOS(font.get(), other.get(), "mark", "latn");
    applyGPOS(font.get(), other.get(), "mkmk", "latn");
    EXPECT_EQ(ys(other.get()), (std::vector<std::int64_t>{0, 600, 0, 600}));
}

// The positions are absolute, so 250 is measured from the A's own origin at 0 and not from the end
// of its advance.
TEST(OpenTypePositioning, MarkOnTheContextsFirstGlyph) {
    Ref<TQFont> font = layoutFont();
    TQGlyphArrayRef array = positioned(font.get(), U"A\u0301", false);
    applyGPOS(font.get(), array.get(), "mark", "latn");
    EXPECT_EQ(xs(array.get()), (std::vector<std::int64_t>{0, 250}));
    EXPECT_EQ(ys(array.get()), (std::vector<std::int64_t>{0, 600}));
}

// The same two marks are put on a Hebrew and on a Latin base. The Latin run reaches 800 and so
// shows that the font has mkmk and that full shaping applies it there; the Hebrew marks both stop
// at 600.
TEST(OpenTypePositioning, HebrewGetsNoMarkToMark) {
    Ref<TQFont> font = layoutFont();
    TQGlyphArrayRef array = shaped(font.get(), U"\u05D0\u0301\u0300", 0, 1);
    EXPECT_EQ(array->fGlyphs[1].fGlyphY.fFloat, 600.0);
    EXPECT_EQ(array->fGlyphs[2].fGlyphY.fFloat, 600.0);  // mark, no mkmk
    TQGlyphArrayRef latin = shaped(font.get(), U"A\u0301\u0300");
    EXPECT_EQ(latin->fGlyphs[2].fGlyphY.fFloat, 800.0);
}

// Neighbouring glyphs differ by 100 in height in both halves of the test. What the RightToLeft
// flag changes is which end stays at 0: the first glyph under latn, giving 0 to 300, or the last
// under arab, giving -300 to 0.
TEST(OpenTypePositioning, CursiveChains) {
    Ref<TQFont> font = layoutFont();
    const std::u32string word(4, char32_t(0x0628));
    // Each glyph from its predecessor's exit: the word follows the first glyph.
    TQGlyphArrayRef ltr = positioned(font.get(), word, false);
    applyGPOS(font.get(), ltr.get(), "curs", "latn");
    EXPECT_EQ(xs(ltr.get()), (std::vector<std::int64_t>{0, 500, 1000, 1500}));
    EXPECT_EQ(ys(ltr.get()), (std::vector<std::int64_t>{0, 100, 200, 300}));
    // With the RightToLeft flag the last glyph stays on the baseline.
    TQGlyphArrayRef rtl = positioned(font.get(), word, true);
    applyGPOS(font.get(), rtl.get(), "curs", "arab");
    EXPECT_EQ(xs(rtl.get()), (std::vector<std::int64_t>{-500, -1000, -1500, -2000}));
    EXPECT_EQ(ys(rtl.get()), (std::vector<std::int64_t>{-300, -200, -100, 0}));
}

// Full shaping turns absolute pens into relative distances. The A stores the 500 to the B and
// skips the mark, which stores 250 from its own base. The right-to-left run gives the same
// positive numbers although its pens were negative.
TEST(OpenTypePositioning, BaseMarkBaseConversion) {
    Ref<TQFont> font = layoutFont();
    TQGlyphArrayRef ltr = shaped(font.get(), U"A\u0301B");
    EXPECT_EQ(ltr->fGlyphs[0].fGlyphX.fFloat, 500.0);  // distance between the bases' pens
    EXPECT_EQ(ltr->fGlyphs[1].fGlyphX.fFloat, 250.0);  // the mark's offset from its base
    EXPECT_EQ(ltr->fGlyphs[2].fGlyphX.fFloat, 500.0);
    EXPECT_EQ(ltr->fGlyphs[1].fOffsetInsideCluster, 1u);
    EXPECT_EQ(ltr->fGlyphs[0].fClusterSize, 2u);
    TQGlyphArrayRef rtl = shaped(font.get(), U"\u05D0\u0301\u05D0", 0, 1);
    EXPECT_EQ(rtl->fGlyphs[0].fGlyphX.fFloat, 500.0);
    EXPECT_EQ(rtl->fGlyphs[1].fGlyphX.fFloat, 250.0);
    EXPECT_EQ(rtl->fGlyphs[2].fGlyphX.fFloat, 500.0);
}

// ---- Regular runs -----------------------------------------------------------------------------

TEST(RegularRunShaping, MarksSitOnTheirBase) {
    // No anchor is involved in a regular run: the mark is placed from the advance of its base, so
    // both hold 0.5. The cluster fields follow the same scheme as in OpenType runs, index 1 for
    // the mark in a cluster of 2.
    const Ref<glyphtest::TestGlypher> glypher = makeRef<glyphtest::TestGlypher>();
    TQGlyphArrayRef array = glyphsOf(U"x\u0301e", glypher.get());
    EXPECT_EQ(GG_ShapeRegularRun(array.get(), 0, array->fCount, 0), 0);
    EXPECT_EQ(array->fGlyphs[0].fGlyphX.fFloat, 0.5);
    EXPECT_EQ(array->fGlyphs[1].fGlyphX.fFloat, 0.5);  // offset = the base's advance
    EXPECT_EQ(array->fGlyphs[1].fOffsetInsideCluster, 1u);
    EXPECT_EQ(array->fGlyphs[0].fClusterSize, 2u);
}

}  // namespace
}  // namespace kavrit
