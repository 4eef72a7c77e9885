/*
 * Checks how TQFont measures, places and draws glyphs. The fonts are either built in memory from a
 * FontSpec, whose round numbers let expected positions be worked out by hand, or looked up by
 * PostScript name. Placement tests fill TQGlyphRecords, pass them to positionGlyphs for
 * floating-point advances or positionOTGlyphs for integer pen positions, and read the results back
 * from the same records. Drawing tests pass TQStrikeGlyphs to drawGlyphs and look at the ink in
 * one row of an image, or at the glyphs a recording context was given where half points matter.
 */
#include "shaping/TQFont.h"

#include "shaping/TQGlyphArray.h"
#include "shaping/TQHiddenCharacterSymbols.h"

#include "platform/fonts/tests/TestFontBuilder.h"
#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

namespace kavrit {
namespace {

using namespace fonttest;

// The spec is read once, while the font data is built, so a test that changes its spec afterwards
// has to call this again to see the change.
Ref<TQFont> fontOf(const FontSpec& spec) {
    return TQFont::fontWithPlatformFont(TQPlatformFont::fontWithData(buildFont(spec)));
}

// The result is null when no font of that name is found, so the tests assert it before using it.
Ref<TQFont> dejaVu() { return TQFont::fontWithPostscriptName(QStringLiteral("DejaVuSans")); }

// The scale is the size in points. The x member is left for the positioning call to fill:
// positionGlyphs writes an advance to fFloat, positionOTGlyphs a pen position to fInt.
TQGlyphRecord record(std::uint16_t gid, double scale, std::int16_t level = 0) {
    TQGlyphRecord r;
    r.fGlyphGID = gid;
    r.fGlyphScale = scale;
    r.fGlyphDirLevel = level;
    r.fGlyphY.fFloat = 0;
    return r;
}

// A delegate that answers one fixed set of view options, which lets a test choose the hidden
// characters to show without a document.
class Options final : public TQRenderingDelegate {
public:
    explicit Options(std::uint32_t o) : options_(o) {}
    std::uint32_t documentViewOptions() const override { return options_; }

private:
    std::uint32_t options_;
};

// Box glyphs at 10 points: glyph 1 "." advance 3 points, box 1 point wide; glyph 3 advance 5,
// box 2; glyph 4 the kashida, advance and box 2 points.
FontSpec boxFontSpec() {
    // Widths are in thousandths of the size, so at 10 points 100 units make one point and one
    // pixel column. The boxes start at the pen and stand 5 points high, so a row 2 points above
    // the baseline crosses each of them.
    FontSpec spec;
    spec.numGlyphs = 6;
    spec.advances = {500, 300, 400, 500, 200, 250};
    spec.boxes = {{1, {100, 500}}, {3, {200, 500}}, {4, {200, 500}}};
    // Only the space, the period and A have character codes. Glyph 4 has none and can be found as
    // the kashida by its name alone.
    spec.cmap = cmapTable({{3, 1, cmapFormat4({{0x20, 5}, {0x2E, 1}, {0x41, 3}})}});
    spec.glyphNames = {"", "period", "", "A", "tatweelarabic", "space"};
    return spec;
}

// The columns with ink in one row of points up from the bottom.
std::set<int> inkColumns(const TQGraphicsContext& context, int y) {
    std::set<int> columns;
    // Pixel rows count from the top while y counts from the bottom: in an image 30 high, y = 12 is
    // row 17. A pixel counts as ink when its top byte, the alpha, is not zero, so partly covered
    // columns are included.
    const int row = context.pixelHeight() - 1 - y;
    for (int x = 0; x < context.pixelWidth(); ++x)
        if (context.pixelAt(x, row) >> 24) columns.insert(x);
    return columns;
}

// The end is left out: span(10, 12) is {10, 11}.
std::set<int> span(int from, int to) {
    std::set<int> s;
    for (int x = from; x < to; ++x) s.insert(x);
    return s;
}

TEST(Font, SpecialWidthsAndSystemFont) {
    Ref<TQFont> font = dejaVu();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getUnitsPerEM(), 2048);
    // Codes near the top of the 16-bit range are no glyphs of the font but spaces of fixed width:
    // at 12 points 0xFFF8 advances a whole em, 12, and 0xFFEC nothing.
    TQGlyphRecord rs[2] = {record(0xFFF8, 12), record(0xFFEC, 12)};
    font->positionGlyphs(rs, 2, 0);
    EXPECT_DOUBLE_EQ(rs[0].fGlyphX.fFloat, 12);
    EXPECT_DOUBLE_EQ(rs[1].fGlyphX.fFloat, 0);
    // The em space is answered with the special code even before the font's own glyphs matter, so
    // its width is one em in whatever font.
    EXPECT_EQ(font->getGlyphID(0x2003), 0xFFF8);
    EXPECT_NE(font->getGlyphID('A'), 0xFFFF);
    // The no-break space shares the glyph of the ordinary space, so both get the same width.
    EXPECT_EQ(font->getGlyphID(0x00A0), font->spaceGlyph());
    EXPECT_GT(font->metrics().ascent, 0.5);
    EXPECT_EQ(font->glypherFlags(nullptr), kTQGlypherOpenTypeFont);
    // An unknown name gives a null reference, not a substitute font.
    EXPECT_FALSE(TQFont::fontWithPostscriptName(QStringLiteral("NoSuchFont")));
}

TEST(Font, KernsAVInDejaVuSans) {
    Ref<TQFont> font = dejaVu();
    ASSERT_TRUE(font);
    // At a size equal to the units per em one point is one design unit, so the expected 1270 is
    // A's advance in font units less its kerning with V. The kerning is taken from the first glyph
    // of the pair.
    TQGlyphRecord rs[2] = {record(font->getGlyphID('A'), 2048), record(font->getGlyphID('V'), 2048)};
    font->positionGlyphs(rs, 2, 0);
    EXPECT_DOUBLE_EQ(rs[0].fGlyphX.fFloat, 1270);
}

TEST(Font, TrackingNeverMakesAnAdvanceNegative) {
    FontSpec spec;
    spec.advances = {500, 50};
    Ref<TQFont> font = fontOf(spec);
    ASSERT_TRUE(font);
    TQGlyphRecord r = record(1, 10);
    // Tracking is in thousandths of the size: -100 at 10 points asks for -1 point. The glyph is
    // only 0.5 wide, so the extra is cut to -0.5 and the advance stops at 0.
    font->positionGlyphs(&r, 1, -100);
    EXPECT_DOUBLE_EQ(r.fGlyphTrackingExtra.fFloat, -0.5);
    EXPECT_DOUBLE_EQ(r.fGlyphX.fFloat, 0);
    // A mark inside the cluster keeps the cluster's tracking extra and gets no tracking itself.
    TQGlyphRecord rs[2] = {record(0, 10), record(1, 10)};
    // A nonzero offset inside the cluster marks the record as belonging to the glyph before it.
    rs[1].fOffsetInsideCluster = 1;
    // Here tracking adds 1 point: the base goes from 5 to 6, while the mark stays at its own 0.5
    // and merely records the extra of 1.
    font->positionGlyphs(rs, 2, 100);
    EXPECT_DOUBLE_EQ(rs[0].fGlyphX.fFloat, 6);
    EXPECT_DOUBLE_EQ(rs[1].fGlyphX.fFloat, 0.5);
    EXPECT_DOUBLE_EQ(rs[1].fGlyphTrackingExtra.fFloat, 1);
}

TEST(Font, KerningStaysWithinOneLevel) {
    FontSpec spec;
    spec.advances = {500, 600, 700};
    // The two orders of the pair have different values, so the resulting advance shows which order
    // was looked up.
    spec.extraTables[tag("kern")] = kernOldTable({kernOldSubtable(1, {{1, 2, -100}, {2, 1, -30}})});
    Ref<TQFont> font = fontOf(spec);
    ASSERT_TRUE(font);
    struct Case {
        std::int16_t firstLevel, secondLevel;
        double advance;
    };
    // Glyph 1 is 6 points wide at this size. Even levels use the pair (1, 2) and lose 1 point;
    // level 1 runs right to left, where the second glyph stands on the left, so the pair (2, 1)
    // applies and takes 0.3. Across a change of level there is no kerning.
    for (const Case c : {Case{0, 0, 5.0}, Case{0, 1, 6.0}, Case{1, 1, 5.7}, Case{2, 2, 5.0}}) {
        TQGlyphRecord rs[2] = {record(1, 10, c.firstLevel), record(2, 10, c.secondLevel)};
        font->positionGlyphs(rs, 2, 0);
        EXPECT_DOUBLE_EQ(rs[0].fGlyphX.fFloat, c.advance) << c.firstLevel << " " << c.secondLevel;
    }
}

TEST(Font, HebrewPointsOfAFontWithWideQamats) {
    FontSpec spec;
    // Glyph 1, the qamats, has an advance of 300. That makes the font count as one whose Hebrew
    // points are wrongly wide, so the widths of its points are answered as 0 while the letter,
    // glyph 3, keeps its 500.
    spec.advances = {500, 300, 200, 500};
    spec.cmap = cmapTable({{3, 1, cmapFormat4({{0x05B8, 1}, {0x05B4, 2}, {0x05D0, 3}})}});
    Ref<TQFont> font = fontOf(spec);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getGlyphWidth(1), 0);
    EXPECT_EQ(font->getGlyphWidth(2), 0);
    EXPECT_DOUBLE_EQ(font->getGlyphWidth(3), 0.5);
    EXPECT_EQ(font->designUnitsWidths()[2], 0);
    EXPECT_EQ(font->designUnitsWidths()[3], 500);

    // With a qamats of no advance the font's own widths are believed, and the other point keeps
    // its 200 units, 0.2 of the size.
    spec.advances = {500, 0, 200, 500};
    font = fontOf(spec);
    ASSERT_TRUE(font);
    EXPECT_DOUBLE_EQ(font->getGlyphWidth(2), 0.2);
    EXPECT_EQ(font->designUnitsWidths()[2], 200);
}

TEST(Font, KashidaChoice) {
    FontSpec spec;
    // Glyphs 1 to 3 all bear names that qualify as a kashida, so the advances alone decide between
    // them. When none qualifies, the glyph is 0 and the advance 1.0, not 0.
    spec.numGlyphs = 4;
    spec.glyphNames = {"", "U0640Half", "tatweelarabic", "U0640Quart"};
    struct Case {
        std::vector<std::uint16_t> advances;
        std::uint16_t glyph;
        double advance;
    };
    const std::vector<Case> cases = {
        {{500, 300, 200, 0}, 2, 0.2},  // the narrowest; a zero advance is no kashida
        {{500, 200, 200, 0}, 1, 0.2},  // equal widths: the one found first
        {{500, 0, 0, 0}, 0, 1.0},      // only zero advances: none
    };
    for (const Case& c : cases) {
        spec.advances = c.advances;
        Ref<TQFont> font = fontOf(spec);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->kashidaGlyph(), c.glyph);
        EXPECT_DOUBLE_EQ(font->kashidaAdvance(), c.advance);
    }
    // Amiri's tatweel has no advance and none of the names: no kashida.
    Ref<TQFont> amiri = TQFont::fontWithPostscriptName(QStringLiteral("Amiri-Regular"));
    ASSERT_TRUE(amiri);
    // The font does map the tatweel character to a glyph, which shows that the character map alone
    // does not make a kashida.
    EXPECT_EQ(amiri->getGlyphID(0x0640), 416);
    EXPECT_EQ(amiri->kashidaGlyph(), 0);
}

TEST(Font, CodesFromFFE3AreSpecialInLargeFonts) {
    FontSpec spec;
    // With this many glyphs the font's own numbers run up to 0xFFFE and overlap the special codes.
    // The single advance serves for every glyph.
    spec.numGlyphs = 65535;
    spec.advances = {1000};
    Ref<TQFont> font = fontOf(spec);
    ASSERT_TRUE(font);
    EXPECT_DOUBLE_EQ(font->getGlyphWidth(0xFFE2), 1.0);
    // A glyph of this font would be 1.0 wide too; the 0 and 0.5 of the next two codes are what
    // tell a special code from a glyph.
    EXPECT_DOUBLE_EQ(font->getGlyphWidth(0xFFF8), 1.0);
    EXPECT_DOUBLE_EQ(font->getGlyphWidth(0xFFEC), 0);
    EXPECT_DOUBLE_EQ(font->getGlyphWidth(0xFFF9), 0.5);
}

TEST(Font, OpenTypePositioningInDesignUnits) {
    FontSpec spec;
    spec.advances = {500, 300};
    Ref<TQFont> font = fontOf(spec);
    ASSERT_TRUE(font);
    // The widths are 300, 500 and half an em, 500, which add up to 1300. The same records serve
    // all three calls, since each call writes the positions anew.
    TQGlyphRecord rs[3] = {record(1, 10), record(0, 10), record(0xFFF9, 10)};
    EXPECT_EQ(font->positionOTGlyphs(rs, 3, 0, false), 1300);
    EXPECT_EQ(rs[1].fGlyphX.fInt, 300);
    // Right to left the pen moves before the glyph is placed, so the first glyph already stands at
    // -300 and the total is negative.
    EXPECT_EQ(font->positionOTGlyphs(rs, 3, 0, true), -1300);
    EXPECT_EQ(rs[0].fGlyphX.fInt, -300);
    // As a mark the second record adds neither its 500 units nor tracking to the pen. It is placed
    // at 310, after the tracking of its base, and records the cluster's extra of 10.
    rs[1].fOffsetInsideCluster = 1;
    EXPECT_EQ(font->positionOTGlyphs(rs, 3, 10, false), 300 + 10 + 500 + 10);
    EXPECT_EQ(rs[1].fGlyphX.fInt, 310);
    EXPECT_EQ(rs[1].fGlyphTrackingExtra.fInt, 10);
}

// The advances a font's tables give glyphs nothing moves are, to the bit, those its two ways of
// placing give them: widths times the size, and design units converted after OpenType positioning;
// the tables hold the drawable glyphs only.
TEST(Font, GlyphAdvancesAtASizeAreThoseOfItsPlacings) {
    Ref<TQFont> font = fontOf(boxFontSpec());
    ASSERT_TRUE(font);
    const std::uint16_t glyphs[] = {1, 3, 4, 5};
    // 12.3 and 7.68 have no exact binary form, so a different order of multiplying and dividing
    // could show in the last bit. That is why the comparisons use EXPECT_EQ and not
    // EXPECT_DOUBLE_EQ, which lets small differences pass.
    for (const double size : {10.0, 12.3, 7.68}) {
        SCOPED_TRACE(size);
        std::vector<TQGlyphRecord> rs;
        for (const std::uint16_t g : glyphs) rs.push_back(record(g, size));
        font->positionGlyphs(rs.data(), rs.size(), 0);
        for (const TQGlyphRecord& r : rs) {
            double advance = 0;
            ASSERT_TRUE(font->fixedAdvances().advanceAtSize(r.fGlyphGID, size, TQAdvanceWay::width, &advance));
            EXPECT_EQ(advance, r.fGlyphX.fFloat) << r.fGlyphGID;
        }
        // OpenType positioning gives pen positions, not advances, so an advance is the distance to
        // the next record. The added record gives the last real glyph a neighbour. The float
        // advances must have been read by now, because this call overwrites them.
        rs.push_back(record(1, size));
        font->positionOTGlyphs(rs.data(), rs.size(), 0, false);
        // The factor is worked out first and then multiplied by the units, since units * size /
        // unitsPerEM may round differently.
        const double factor = size / font->getUnitsPerEM();
        for (std::size_t i = 0; i + 1 < rs.size(); ++i) {
            double advance = 0;
            ASSERT_TRUE(font->fixedAdvances().advanceAtSize(rs[i].fGlyphGID, size, TQAdvanceWay::units, &advance));
            EXPECT_EQ(advance, double(rs[i + 1].fGlyphX.fInt - rs[i].fGlyphX.fInt) * factor) << rs[i].fGlyphGID;
        }
        // A special code has a width but no entry in the tables, so callers must be ready for a
        // refusal.
        double special = 0;
        EXPECT_FALSE(font->fixedAdvances().advanceAtSize(0xFFF9, size, TQAdvanceWay::width, &special));
    }
}

TEST(Font, TabLeaderOfDots) {
    Ref<TQFont> font = fontOf(boxFontSpec());
    ASSERT_TRUE(font);
    for (bool rtl : {false, true}) {
        auto context = TQGraphicsContext::makeImage(40, 30);
        TQStrikeGlyph tab;
        tab.glyph = 0xFFF3;  // dot leader
        tab.advance = 20;
        font->drawGlyphs(
            &tab, 1,
            {.at = {0, 10}, .context = context.get(), .rtl = rtl, .scale = 10, .renderOptions = kTQRenderDrawGlyphs});
        // Six 3-point dots fill 18 of the 20 points and sit flush with the far end of the tab. The
        // 2 points left over fall at its start: on the left in left-to-right text, on the right in
        // right-to-left text.
        const std::set<int> expected = rtl ? std::set<int>{0, 3, 6, 9, 12, 15} : std::set<int>{2, 5, 8, 11, 14, 17};
        EXPECT_EQ(inkColumns(*context, 12), expected) << rtl;
    }
}

TEST(Font, RunsLandAtTheirPositions) {
    Ref<TQFont> font = fontOf(boxFontSpec());
    ASSERT_TRUE(font);
    TQStrikeGlyph glyphs[2];
    glyphs[0].glyph = 1;
    glyphs[0].advance = 3;
    glyphs[1].glyph = 3;
    glyphs[1].advance = 5;
    struct Case {
        bool rtl;
        std::uint32_t options;
        std::set<int> ink;
    };
    // The given position is the left edge in both directions. Right to left the last glyph comes
    // first, inking 10 and 11, and the period follows 5 points later at 15.
    std::set<int> rtlInk = span(10, 12);
    rtlInk.insert(15);
    const std::vector<Case> cases = {
        {false, kTQRenderDrawGlyphs,
         [] {
             std::set<int> s = span(13, 15);
             s.insert(10);
             return s;
         }()},
        {true, kTQRenderDrawGlyphs, rtlInk},
        {false, 0, {}},
    };
    for (const Case& c : cases) {
        auto context = TQGraphicsContext::makeImage(40, 30);
        font->drawGlyphs(
            glyphs, 2,
            {.at = {10, 10}, .context = context.get(), .rtl = c.rtl, .scale = 10, .renderOptions = c.options});
        EXPECT_EQ(inkColumns(*context, 12), c.ink) << c.rtl << " " << c.options;
    }
}

TEST(Font, GlyphShiftsMoveMarksAndTracking) {
    Ref<TQFont> font = fontOf(boxFontSpec());
    ASSERT_TRUE(font);
    // A base of advance 3 and a mark inside its cluster (advance 2 back from the pen).
    TQStrikeGlyph glyphs[2];
    glyphs[0].glyph = 1;
    glyphs[0].advance = 3;
    glyphs[1].glyph = 3;
    glyphs[1].advance = 2;
    glyphs[1].insideCluster = 1;
    // An empty entry leaves its glyph alone. The second lifts the mark from 10 to 14, and its half
    // point of tracking moves the mark from 12 to 11.5 left to right; right to left it lands at
    // 12.5.
    const TQStrikeGlyphShift shifts[2] = {{}, {.yOffset = 4, .trackingExtra = 0.5}};
    struct Case {
        const TQStrikeGlyphShift* shifts;
        bool rtl;
        std::vector<TQGraphicsGlyph> drawn;
    };
    const std::vector<Case> cases = {
        {nullptr, false, {{1, 10, 10}, {3, 12, 10}}},
        {shifts, false, {{1, 10, 10}, {3, 11.5, 14}}},
        {shifts, true, {{3, 12.5, 14}, {1, 10, 10}}},
    };
    for (const Case& c : cases) {
        // A recording context keeps exact positions, where pixels would blur half a point.
        TQRecordingGraphicsContext context;
        font->drawGlyphs(glyphs, 2,
                         {.at = {10, 10},
                          .context = &context,
                          .rtl = c.rtl,
                          .scale = 10,
                          .renderOptions = kTQRenderDrawGlyphs,
                          .shifts = c.shifts});
        // Glyphs are gathered over all the calls, so it does not matter how a run is split into
        // calls, but their order does: right to left the mark is shown before its base.
        std::vector<TQGraphicsGlyph> drawn;
        for (const TQGraphicsCall& call : context.calls())
            if (call.kind == TQGraphicsCallKind::showGlyphs)
                drawn.insert(drawn.end(), call.glyphs.begin(), call.glyphs.end());
        EXPECT_EQ(drawn, c.drawn) << (c.shifts != nullptr) << " " << c.rtl << " " << context.describe();
    }
}

TEST(Font, KashidaFillsTheExtensionLeftOfTheGlyph) {
    Ref<TQFont> font = fontOf(boxFontSpec());
    ASSERT_TRUE(font);
    ASSERT_EQ(font->kashidaGlyph(), 4);
    TQStrikeGlyph glyph;
    glyph.glyph = 3;
    glyph.advance = 5;
    auto context = TQGraphicsContext::makeImage(40, 30);
    font->drawGlyphs(&glyph, 1,
                     {.at = {10, 10},
                      .context = context.get(),
                      .rtl = true,
                      .scale = 10,
                      .kashidaExtension = 4,
                      .glyphEffect = kTQGlyphEffectKashida,
                      .renderOptions = kTQRenderDrawGlyphs});
    // Two kashidas of 2 points fill 10 to 14, and the letter's own 2-point box follows at 14 and
    // 15.
    EXPECT_EQ(inkColumns(*context, 12), span(10, 16));
}

// A run whose kashida lengthens some of its letters draws every glyph, and the fill of each
// lengthened one, where the letters drawn as runs of their own put them.
TEST(Font, KashidaOfSomeLettersDrawsAsTheLettersApart) {
    Ref<TQFont> font = fontOf(boxFontSpec());
    ASSERT_TRUE(font);
    // Letters of advance 5; the second and fourth lengthened by 4.
    std::vector<TQStrikeGlyph> letters(5);
    for (TQStrikeGlyph& g : letters) {
        g.glyph = 3;
        g.advance = 5;
    }
    // The advance of a lengthened letter already includes the extension: 5 + 4.
    letters[1].advance = letters[3].advance = 9;
    // Bit g stands for glyph g in logical order, so bits 1 and 3 are set.
    const std::uint8_t lengthened = 0b01010;
    const auto drawnBy = [&](const std::function<void(TQGraphicsContext*)>& draw) {
        TQRecordingGraphicsContext context;
        draw(&context);
        std::vector<TQGraphicsGlyph> drawn;
        for (const TQGraphicsCall& call : context.calls())
            if (call.kind == TQGraphicsCallKind::showGlyphs)
                drawn.insert(drawn.end(), call.glyphs.begin(), call.glyphs.end());
        // Sorting by position removes the order of drawing, which may differ between one run and
        // several.
        std::sort(drawn.begin(), drawn.end(), [](const TQGraphicsGlyph& a, const TQGraphicsGlyph& b) {
            return std::tie(a.x, a.glyph) < std::tie(b.x, b.glyph);
        });
        return drawn;
    };
    for (const bool rtl : {true, false}) {
        SCOPED_TRACE(rtl);
        const std::vector<TQGraphicsGlyph> together = drawnBy([&](TQGraphicsContext* context) {
            font->drawGlyphs(letters.data(), letters.size(),
                             {.at = {10, 10},
                              .context = context,
                              .rtl = rtl,
                              .scale = 10,
                              .kashidaExtension = 4,
                              .glyphEffect = kTQGlyphEffectKashida,
                              .renderOptions = kTQRenderDrawGlyphs,
                              .kashidaGlyphs = &lengthened});
        });
        const std::vector<TQGraphicsGlyph> apart = drawnBy([&](TQGraphicsContext* context) {
            double x = 10;
            for (std::size_t v = 0; v < letters.size(); ++v) {
                // v walks from left to right and g is the logical index, so right to left the last
                // letter is drawn first. The letters then start at 10, 15, 24, 29 and 38.
                const std::size_t g = rtl ? letters.size() - 1 - v : v;
                const bool long_ = (lengthened >> g) & 1;
                // No kashidaGlyphs are given here, so the effect applies to the whole run, which
                // is one letter. Letters that are not lengthened get neither extension nor effect.
                font->drawGlyphs(&letters[g], 1,
                                 {.at = {x, 10},
                                  .context = context,
                                  .rtl = rtl,
                                  .scale = 10,
                                  .kashidaExtension = long_ ? 4.0 : 0.0,
                                  .glyphEffect = std::uint8_t(long_ ? kTQGlyphEffectKashida : 0),
                                  .renderOptions = kTQRenderDrawGlyphs});
                x += letters[g].advance;
            }
        });
        EXPECT_EQ(together, apart);
        EXPECT_EQ(
            std::count_if(together.begin(), together.end(), [](const TQGraphicsGlyph& g) { return g.glyph == 4; }),
            4);  // two 2-point kashidas a lengthened letter
    }
}

TEST(Font, HiddenCharacterSymbols) {
    Ref<TQFont> font = fontOf(boxFontSpec());
    ASSERT_TRUE(font);
    TQStrikeGlyph space;
    space.glyph = 0xFFFA;
    space.advance = 3;
    // A symbol needs both the delegate's view option and the render option for hidden characters.
    Options spaces(kTQHiddenSpaces);
    auto context = TQGraphicsContext::makeImage(40, 40);
    font->drawGlyphs(&space, 1,
                     {.at = {10, 20},
                      .context = context.get(),
                      .scale = 12,
                      .renderOptions = kTQRenderDrawGlyphs | kTQRenderShowHiddenCharacters,
                      .renderingDelegate = &spaces});
    // Row 40 - 24 = 16 from the top is the row inkColumns calls 23. The dot sits in the middle of
    // the 3-point advance from 10 to 13, in column 11.
    EXPECT_EQ(context->pixelAt(11, 40 - 24), 0xFF0099FFu);
    EXPECT_EQ(inkColumns(*context, 23), std::set<int>{11});

    // Without glyph drawing nothing shows, not even the symbols.
    auto none = TQGraphicsContext::makeImage(40, 40);
    font->drawGlyphs(&space, 1,
                     {.at = {10, 20},
                      .context = none.get(),
                      .scale = 12,
                      .renderOptions = kTQRenderShowHiddenCharacters,
                      .renderingDelegate = &spaces});
    EXPECT_TRUE(inkColumns(*none, 23).empty());

    // A zero-width character under the space option draws the soft-hyphen bar at x - 1.
    TQStrikeGlyph zeroWidth;
    zeroWidth.glyph = 0xFFFC;
    auto bar = TQGraphicsContext::makeImage(40, 40);
    font->drawGlyphs(&zeroWidth, 1,
                     {.at = {10, 20},
                      .context = bar.get(),
                      .scale = 8,
                      .renderOptions = kTQRenderDrawGlyphs | kTQRenderShowHiddenCharacters,
                      .renderingDelegate = &spaces});
    EXPECT_EQ(inkColumns(*bar, 20), std::set<int>{9});
    EXPECT_EQ(inkColumns(*bar, 24), std::set<int>{9});
    EXPECT_TRUE(inkColumns(*bar, 25).empty());
}

TEST(HiddenCharacterSymbols, PlacementCases) {
    // The drawing function is a plain pointer, so the lambdas in the table cannot capture
    // anything; each brings its own numbers.
    struct Case {
        const char* name;
        void (*draw)(TQGraphicsContext*);
        int y;
        std::set<int> ink;
    };
    const std::vector<Case> cases = {
        // A right-to-left tab points left and ends 6 points before the end of its advance.
        {"rtl tab point", [](TQGraphicsContext* c) { drawHiddenTab(c, true, 10, 10, 12, 8); }, 11, {17, 18}},
        {"rtl tab shaft", [](TQGraphicsContext* c) { drawHiddenTab(c, true, 10, 10, 12, 8); }, 12, span(16, 22)},
        {"ltr tab point", [](TQGraphicsContext* c) { drawHiddenTab(c, false, 10, 10, 12, 8); }, 10, {13}},
        {"zero-width space, ltr", [](TQGraphicsContext* c) { drawHiddenSpace(c, false, 10, 10, 0, 6); }, 11, {11}},
        {"zero-width space, rtl", [](TQGraphicsContext* c) { drawHiddenSpace(c, true, 10, 10, 0, 6); }, 11, {10}},
        {"paragraph end, rtl", [](TQGraphicsContext* c) { drawHiddenReturn(c, true, 20, 10); }, 9, {16, 18}},
        {"column break", [](TQGraphicsContext* c) { drawHiddenColumnBreak(c, false, 10, 10, 0); }, 10, span(15, 18)},
    };
    // Each case gets a new image, or ink of earlier symbols would be counted too.
    for (const Case& c : cases) {
        auto context = TQGraphicsContext::makeImage(40, 40);
        c.draw(context.get());
        EXPECT_EQ(inkColumns(*context, c.y), c.ink) << c.name;
    }
}

TEST(Font, PDFTextStaysText) {
    Ref<TQFont> font = dejaVu();
    ASSERT_TRUE(font);
    std::vector<std::uint8_t> pdf;
    {
        // The context writes to the vector through a pointer, so the inner scope ends it before
        // the bytes are read.
        auto context = TQGraphicsContext::makePDF(&pdf, 200, 100);
        TQStrikeGlyph glyphs[2];
        glyphs[0].glyph = font->getGlyphID('H');
        glyphs[0].advance = 8;
        glyphs[1].glyph = font->getGlyphID('i');
        glyphs[1].advance = 3;
        font->drawGlyphs(glyphs, 2,
                         {.at = {20, 50}, .context = context.get(), .scale = 12, .renderOptions = kTQRenderDrawGlyphs});
    }
    const std::string text(pdf.begin(), pdf.end());
    EXPECT_NE(text.find("/Font"), std::string::npos);
    // Text turned into outlines would need no embedded font program. The search also matches
    // FontFile2 and FontFile3, the keys for other font formats.
    EXPECT_NE(text.find("/FontFile"), std::string::npos);
}

}  // namespace
}  // namespace kavrit
