// Regular shaping with a glypher that has every code point of the basic plane unless told: Arabic
// presentation forms and lam-alef, compositions and ligatures, case, mirroring, soft hyphens and
// the Syriac Alaph forms.

#include "shaping/TQRegularShaping.h"

#include "shaping/TQRegularShapingTables.h"

#include "shaping/tests/GlyphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace kavrit {

namespace {

using glyphtest::codePointsOf;
using glyphtest::countsOf;
using glyphtest::glyphsOf;
using glyphtest::TestGlypher;

// The joining form of each glyph as a decimal number, in array order, so a whole row can be
// compared as one string.
QString forms(const TQGlyphArray* a) {
    QStringList out;
    for (std::uint64_t i = 0; i < a->fCount; ++i) out << QString::number(a->fGlyphs[i].fGlyphContextualFormType);
    return out.join(QLatin1Char(' '));
}

// QString::number writes six significant digits, so a scale of 0.7 reads "0.7" whatever its last
// bits are.
QString scales(const TQGlyphArray* a) {
    QStringList out;
    for (std::uint64_t i = 0; i < a->fCount; ++i) out << QString::number(a->fGlyphs[i].fGlyphScale);
    return out.join(QLatin1Char(' '));
}

// Glyph IDs in lowercase hexadecimal without a prefix, unlike the U+ form of codePointsOf.
QString gids(const TQGlyphArray* a) {
    QStringList out;
    for (std::uint64_t i = 0; i < a->fCount; ++i) out << QString::number(a->fGlyphs[i].fGlyphGID, 16);
    return out.join(QLatin1Char(' '));
}

TQGlyphRunAttributes run(bool ligatures, std::uint32_t language = kTQDefaultOpenTypeLanguage) {
    TQGlyphRunAttributes r = glyphtest::defaultRun();
    r.ligatures = ligatures;
    r.openTypeLanguage = language;
    return r;
}

using Shaper = std::function<std::int64_t(TQGlyphArray*)>;

// These wrappers give the shaping calls one signature over the whole array. They return the change
// in the number of glyphs, negative when glyphs merge.
std::int64_t shapeArabic(TQGlyphArray* a) { return TQUSUB_ShapeArabic(a, 0, a->fCount); }
std::int64_t ligatures(TQGlyphArray* a) { return TQUSUB_GenerateLigatures(a, 0, a->fCount); }
std::int64_t allCaps(TQGlyphArray* a) { return TQUSUB_ChangeCaseInRun(a, kTQCaseAllCaps, 0, a->fCount); }
std::int64_t smallCaps(TQGlyphArray* a) { return TQUSUB_ChangeCaseInRun(a, kTQCaseSmallCaps, 0, a->fCount); }

}  // namespace

// Each row is checked through one string. Lam, fatha, alef become "U+FEFB U+064E / 1 2 / -1":
// three glyphs turn into two, hence -1, and the counts still add up to the three characters.
TEST(RegularShaping, Substitutions) {
    const Ref<TestGlypher> font = makeRef<TestGlypher>();
    // The string lists the code points this glypher lacks.
    const Ref<TestGlypher> noFFI = makeRef<TestGlypher>(U"\uFB03");
    // Lacks the initial and final forms of beh and the isolated lam-alef. Beh then stays as typed,
    // while lam and alef, left unligated, still take the single forms the glypher does have.
    const Ref<TestGlypher> noForms = makeRef<TestGlypher>(U"\uFE91\uFE90\uFEFB");
    struct Row {
        const char* name;
        // Not owned: the Refs above keep the glyphers alive for the whole test.
        const TQGlypher* glypher;
        std::u32string text;
        TQGlyphRunAttributes run;
        // Mostly one of the wrappers above. The row with a trailing x passes fCount - 1 instead,
        // and the x must come through untouched although the array shrinks from 8 glyphs to 6
        // before it.
        Shaper shape;
        QString expected;  // code points / character counts / glyphs added
    } rows[] = {
        {"lam fatha alef: one lam-alef and the fatha over two characters", font.get(), U"\u0644\u064E\u0627",
         run(false), shapeArabic, "U+FEFB U+064E / 1 2 / -1"},
        {"after a dual-joining letter the lam-alef takes its final form", font.get(), U"\u0628\u0644\u064E\u0627",
         run(false), shapeArabic, "U+FE91 U+FEFC U+064E / 1 1 2 / -1"},
        {"lam-alefs in two words, and a glyph after the range in place", font.get(),
         U"\u0644\u0627 \u0628\u0644\u064E\u0627x", run(false),
         [](TQGlyphArray* a) { return TQUSUB_ShapeArabic(a, 0, a->fCount - 1); },
         "U+FEFB U+0020 U+FE91 U+FEFC U+064E U+0078 / 2 1 1 1 2 1 / -2"},
        {"beh beh: initial and final", font.get(), U"\u0628\u0628", run(false), shapeArabic, "U+FE91 U+FE90 / 1 1 / 0"},
        {"an isolated letter takes its isolated form", font.get(), U"\u0628", run(false), shapeArabic,
         "U+FE8F / 1 / 0"},
        {"forms and ligatures the glypher lacks are not put in", noForms.get(), U"\u0628\u0628 \u0644\u0627",
         run(false), shapeArabic, "U+0628 U+0628 U+0020 U+FEDF U+FE8E / 1 1 1 1 1 / 0"},
        {"ffi becomes one ligature of three characters", font.get(), U"ffi", run(true), ligatures, "U+FB03 / 3 / -2"},
        {"without the ffi ligature: ff and i", noFFI.get(), U"ffi", run(true), ligatures, "U+FB00 U+0069 / 2 1 / -1"},
        {"no ligatures where the run allows none", font.get(), U"ffi", run(false), ligatures,
         "U+0066 U+0066 U+0069 / 1 1 1 / 0"},
        {"a base and its marks compose step by step", font.get(), U"xA\u0302\u0301", run(true), ligatures,
         "U+0078 U+1EA4 / 1 3 / -2"},
        {"shin, dagesh and shin dot compose to one letter", font.get(), U"\u05E9\u05BC\u05C1", run(true), ligatures,
         "U+FB2C / 3 / -2"},
        {"sharp s in small caps: S S as one component", font.get(), U"\u00DF", run(false), smallCaps,
         "U+0053 U+0053 / p2 p2 / 1"},
        {"Turkish i in all caps: dotted capital I", font.get(), U"i", run(false, TQOTTag("TRK ")), allCaps,
         "U+0130 / 1 / 0"},
        {"other i in all caps: I", font.get(), U"ia", run(false), allCaps, "U+0049 U+0041 / 1 1 / 0"},
    };
    for (const Row& r : rows) {
        TQGlyphArrayRef a = glyphsOf(r.text, r.glypher, r.run);
        // A statement of its own, since the array must be shaped before the strings below are read
        // from it.
        const std::int64_t added = r.shape(a.get());
        EXPECT_EQ(codePointsOf(a.get()) + QStringLiteral(" / ") + countsOf(a.get()) +
                      QStringLiteral(" / %1").arg(added),
                  r.expected)
            << r.name;
        // A substitution has to replace the glyph ID along with the code point. The string above
        // shows only the code point, so a stale ID would go unnoticed without this.
        for (std::uint64_t i = 0; i < a->fCount; ++i)
            EXPECT_EQ(a->fGlyphs[i].fGlyphGID, r.glypher->getGlyphID(a->fGlyphs[i].fGlyphUnicode) & 0xFFFF)
                << r.name << ": glyph " << i;
    }
}

TEST(RegularShaping, SmallCapsScalesOnlyWhatItChanges) {
    const Ref<TestGlypher> font = makeRef<TestGlypher>();
    // The capital A keeps scale 1; sharp s gives two S glyphs and b gives B, all three at 0.7.
    TQGlyphArrayRef a = glyphsOf(U"A\u00DFb", font.get());
    EXPECT_EQ(smallCaps(a.get()), 1);
    EXPECT_EQ(codePointsOf(a.get()), QStringLiteral("U+0041 U+0053 U+0053 U+0042"));
    EXPECT_EQ(scales(a.get()), QStringLiteral("1 0.7 0.7 0.7"));
    // Four glyphs but three characters: the two S glyphs together count for the one sharp s.
    EXPECT_EQ(GG_CharacterCount(a.get()), 3u);
}

TEST(RegularShaping, MirroringAndSoftHyphens) {
    const Ref<TestGlypher> font = makeRef<TestGlypher>();
    // The last argument is the direction level: 1 here and 0 below, so the same brackets are tried
    // with and without mirroring.
    TQGlyphArrayRef odd = glyphsOf(U"(a)\u00AB", font.get(), glyphtest::defaultRun(), 1);
    TQGlyphArrayRef even = glyphsOf(U"(a)", font.get(), glyphtest::defaultRun(), 0);
    EUSUB_ResolveRTLHyphensAndMirroring(odd.get(), 0, odd->fCount);
    EUSUB_ResolveRTLHyphensAndMirroring(even.get(), 0, even->fCount);
    // Mirroring swaps the glyph alone, 28 for 29 and ab for bb. The code points stay those of the
    // text, as the next check shows.
    EXPECT_EQ(gids(odd.get()), QStringLiteral("29 61 28 bb"));
    EXPECT_EQ(codePointsOf(odd.get()), QStringLiteral("U+0028 U+0061 U+0029 U+00AB"));
    EXPECT_EQ(gids(even.get()), QStringLiteral("28 61 29"));

    // A soft hyphen is resolved by the letter before it: the first has none and stays, the one
    // after the Hebrew letter and the one after a become different characters. Unlike mirroring,
    // this changes the code point.
    TQGlyphArrayRef hyphens = glyphsOf(U"\u00AD\u05D0\u00ADa\u00AD", font.get());
    EUSUB_ResolveRTLHyphensAndMirroring(hyphens.get(), 0, hyphens->fCount);
    EXPECT_EQ(codePointsOf(hyphens.get()), QStringLiteral("U+00AD U+05D0 U+F41D U+0061 U+F41C"));
}

TEST(RegularShaping, JoiningForms) {
    const Ref<TestGlypher> font = makeRef<TestGlypher>();
    struct Row {
        const char* name;
        std::u32string text;
        bool syriac;
        // 0 is initial, 1 medial, 2 final and 3 isolated, the order of the presentation-form table
        // tested below; 4, 5 and 6 occur only for Alaph. In beh, fatha, beh, beh the mark gets 3
        // and is skipped, so the letters still join as 0, 1, 2.
        QString forms;
    } rows[] = {
        {"Alaph after Dalath", U"\u0715\u0710", true, "3 5"},
        {"Alaph after Waw", U"\u0718\u0710", true, "3 4"},
        {"Alaph after Beth", U"\u0712\u0710", true, "0 2"},
        {"Alaph before a letter, joined", U"\u0712\u0710\u0712", true, "0 6 3"},
        {"Arabic across a mark", U"\u0628\u064E\u0628\u0628", false, "0 3 1 2"},
        {"leading non-joining and transparent glyphs", U"\u064E \u0628\u0628", false, "3 3 0 2"},
    };
    for (const Row& r : rows) {
        TQGlyphArrayRef a = glyphsOf(r.text, font.get());
        if (r.syriac)
            TQUSUB_AnalyseSyriacCursivity(a.get(), 0, a->fCount);
        else
            TQUSUB_AnalyseArabicCursivity(a.get(), 0, a->fCount);
        EXPECT_EQ(forms(a.get()), r.forms) << r.name;
        // The analysis may only record forms. A newly made array of the same text shows that no
        // character was replaced.
        EXPECT_EQ(codePointsOf(a.get()), codePointsOf(glyphsOf(r.text, font.get()).get())) << r.name;
    }
    // The lam at 0 finds its alef across the fatha. The lam at 3 is the last glyph, so the test
    // must answer false with nothing after it.
    TQGlyphArrayRef lamAlef = glyphsOf(U"\u0644\u064E\u0671\u0644", font.get());
    EXPECT_TRUE(TQUSUB_IsLamAlef(lamAlef.get(), 0));
    EXPECT_FALSE(TQUSUB_IsLamAlef(lamAlef.get(), 3));
}

TEST(RegularShaping, GeneratedTables) {
    // Rows the presentation-form table must hold.
    struct Row {
        std::uint32_t letter;
        // Initial, medial, final, isolated. Where a letter has no such form the letter itself is
        // expected, as for the initial and medial of 0x0627.
        std::uint32_t forms[4];
    } rows[] = {
        {0x0628, {0xFE91, 0xFE92, 0xFE90, 0xFE8F}}, {0x0627, {0x0627, 0x0627, 0xFE8E, 0xFE8D}},
        {0x0621, {0x0621, 0x0621, 0x0621, 0xFE80}}, {0x0649, {0xFBE8, 0xFBE9, 0xFEF0, 0xFEEF}},
        {0x06CC, {0xFBFE, 0xFBFF, 0xFBFD, 0xFBFC}}, {0x0640, {0x0640, 0x0640, 0x0640, 0x0640}},
    };
    for (const Row& r : rows)
        for (std::uint16_t f = 0; f < 4; ++f)
            EXPECT_EQ(TQUSUB_ArabicPresentationForm(r.letter, f), r.forms[f]) << std::hex << r.letter << " form " << f;
    // The six rows above are only samples; the count notices rows lost or added elsewhere in the
    // table.
    EXPECT_EQ(TQRegularShapingTables::kArabicRowsWithForms, 76u);
}

}  // namespace kavrit
