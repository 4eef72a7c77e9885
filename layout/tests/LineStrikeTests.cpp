// Line strikes over hand-made glyph runs: heights, offsets, hit tests, numbers, the pass after
// layout; table lines; dividers; list numbering; note numbering.

#include "layout/TQDivider.h"
#include "layout/TQInlineMarkRenderings.h"
#include "layout/TQInlineTextSegmentGlypher.h"
#include "layout/TQLineStrike.h"
#include "layout/TQListSymbol.h"
#include "layout/TQNoteState.h"
#include "layout/TQTableLineStrike.h"

#include "strikes/TQCGStrike.h"
#include "strikes/TQRenderOptions.h"

#include "platform/foundation/Exception.h"
#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit {
namespace {

// Glyphs of 10 points; optionally an inline object that makes the line fit it.
class Glypher final : public TQGlypher, public TQLineAdjustingGlypher {
public:
    // The flag word is handed back as given by glypherFlags. The default 0 makes plain text; the
    // inline image test passes 1 to have its run counted as an inline image.
    explicit Glypher(std::uint32_t flags = 0) : flags_(flags) {}
    // Empty on purpose: the heights in these tests come from the fontMetrics that run() puts in
    // the strike spec, so the metrics wanted have to be passed to run().
    TQFontMetrics metrics() const override { return {}; }
    double getGlyphWidth(std::uint16_t) const override { return 10; }
    void positionGlyphs(TQGlyphRecord*, std::uint64_t, std::int64_t) const override {}
    std::uint16_t getGlyphID(std::uint32_t) const override { return 1; }
    std::uint32_t glypherFlags(std::uint32_t* script) const override {
        // The script is an optional result, so it is written only when the caller gives a place
        // for it.
        if (script) *script = 0;
        return flags_;
    }
    bool isScaleable() const override { return false; }
    bool adjustLineToFit() const override { return true; }

private:
    std::uint32_t flags_;
};

// A run of n one-character glyphs 10 points wide.
Ref<TQStrike> run(std::uint64_t location, std::uint64_t n, TQFontMetrics metrics = {10, 3, 2, 0, 0, 0},
                  std::int16_t level = 0, Ref<const TQGlypher> glypher = makeRef<Glypher>()) {
    // The location counts from the start of the line, not of the text: a line at 100 still holds
    // run(0, 12). Each glyph stands for one character and advances 10, so x positions in the tests
    // are ten times a character count. An odd level makes the run right to left.
    TQCGStrikeSpec spec;
    for (std::uint64_t i = 0; i < n; ++i) spec.glyphs.push_back({.glyph = 1, .characterCount = 1, .advance = 10});
    spec.glypher = std::move(glypher);
    spec.fontMetrics = metrics;
    spec.fontSize = 12;
    spec.dirLevel = level;
    spec.logicalRange = {location, n};
    return TQCGStrike::make(std::move(spec));
}

// Takes the spec by value and moves it on, so a caller that passes a named spec keeps its own copy
// to compare with later.
Ref<TQLineStrike> line(TQLineStrikeSpec spec) { return makeRef<TQLineStrike>(std::move(spec)); }

// One row holds the paragraph settings, where the line stands and what it should answer. Method 0
// is automatic, with number a multiple of the font's line; method 1 is fixed, with number in
// points.
struct HeightCase {
    const char* name;
    std::int32_t method;
    double number;
    double spaceBefore;
    double spaceAfter;
    // True for a line at the top of its column, where the leading is left out: 10 + 3 = 13 points
    // against 10 + 3 + 2 = 15 further down.
    bool first;
    double previousSpaceAfter;
    double height;
    // Measured up from the bottom of the line, so the space after is part of it: descent 3 and 1
    // after give 4.
    double baseline;
    // The part of the space before that is left once the previous line's space after has been
    // used: 6 under 4 leaves 2, and 6 under 10 leaves 0, not -4.
    double collapsed;
};

TEST(LineStrike, Heights) {
    // The part of a fixed line that lies below the baseline. A 14 point line splits into 14 -
    // 4.067 = 9.933 above and 4.067 below, whatever the font's own ascent and descent are.
    const double q = 14 / 3.4421;  // 4.067
    // Metrics: ascent 10, descent 3, leading 2.
    const HeightCase cases[] = {
        {"fixed 14", 1, 14, 0, 2, true, 0, 16, q + 2, 0},
        {"automatic at the column top", 0, 1, 0, 1, true, 0, 10 + 3 + 1, 3 + 1, 0},
        {"automatic below a line", 0, 1, 0, 1, false, 0, 12 + 3 + 1, 3 + 1, 0},
        {"6 before under 10 after", 0, 1, 6, 0, false, 10, 15, 3, 0},
        {"6 before under 4 after", 0, 1, 6, 0, false, 4, 17, 3, 2},
        {"fixed 0 from a file is automatic 1.0", 1, 0, 0, 0, true, 0, 13, 3, 0},
        {"fixed below zero too", 1, -5, 0, 0, false, 0, 15, 3, 0},
    };
    for (const HeightCase& c : cases) {
        Ref<TQLineStrike> l = line({.words = {run(0, 2)},
                                    .logicalRange = {0, 2},
                                    .lineSpacingMethod = c.method,
                                    .lineSpacingNumber = c.number,
                                    .spaceBefore = c.spaceBefore,
                                    .spaceAfter = c.spaceAfter});
        // Both calls must give the same height from the same arguments. The getters after them
        // read what calcAndSetLineHeight stored, so they have to come after it.
        EXPECT_NEAR(l->calcLineHeight(c.first, c.previousSpaceAfter, false), c.height, 1e-9) << c.name;
        EXPECT_NEAR(l->calcAndSetLineHeight(c.first, nullptr, c.previousSpaceAfter, false), c.height, 1e-9) << c.name;
        EXPECT_NEAR(l->lineHeight(), c.height, 1e-9) << c.name;
        EXPECT_NEAR(l->baseline(), c.baseline, 1e-9) << c.name;
        EXPECT_NEAR(l->effectiveSpaceBefore(), c.collapsed, 1e-9) << c.name;
        // A fixed number of zero or less must not reach the height as a division by zero or a
        // negative line; those rows fall back to the font's own 13 or 15 points.
        EXPECT_TRUE(std::isfinite(l->lineHeight())) << c.name;
    }
}

TEST(LineStrike, FixedSpacingGrowsForAnInlineImage) {
    // The run's ascent of 30 is far above the 9.933 that a fixed 14 point line has over its
    // baseline, and the glypher's flag 1 is what lets the line grow for it.
    Ref<TQLineStrike> l = line({.words = {run(0, 1, {30, 0, 0, 0, 0, 0}, 0, makeRef<Glypher>(1))},
                                .logicalRange = {0, 1},
                                .lineSpacingMethod = 1,
                                .lineSpacingNumber = 14});
    // Read before any height is set: the image ascent is known from the words alone.
    EXPECT_EQ(l->maxInlineImageAscent(), 30);
    const double q = 14 / 3.4421;
    // The ascent, 9.933, grows by two lines to 37.933.
    EXPECT_NEAR(l->calcAndSetLineHeight(true, nullptr, 0, false), (14 - q) + 28 + q, 1e-9);
    EXPECT_NEAR(l->baseline(), q, 1e-9);
    // Unchanged: nothing stored, the words stay placed.
    l->layout();
    // Same arguments as before, so the laid-out flag set by layout() must survive. Clearing it
    // here would make an unchanged line place its words again.
    l->calcAndSetLineHeight(true, nullptr, 0, false);
    EXPECT_TRUE(l->stateFlags() & kTQLineStateLaidOut);
    // A divider adds its height and is kept.
    const Ref<TQDivider> divider = makeRef<TQDivider>(TQDividerSpec{.height = 5});
    // 42 + 5 = 47. Since the height has changed, the laid-out flag must now drop, and the words
    // need another layout().
    EXPECT_NEAR(l->calcAndSetLineHeight(true, divider.get(), 0, false), 47, 1e-9);
    EXPECT_EQ(l->divider(), divider.get());
    EXPECT_FALSE(l->stateFlags() & kTQLineStateLaidOut);
}

TEST(LineStrike, OffsetsNumbersAndIndexes) {
    // An empty line covers no characters, so its end cannot move past location 100. The second
    // number steps up instead, which keeps the next line's offset different from this one's.
    Ref<TQLineStrike> empty = line({.logicalRange = {100, 0}});
    EXPECT_EQ(empty->endLineOffset(), (TQLineOffset{100, 1}));
    Ref<TQLineStrike> twelve = line({.words = {run(0, 12)}, .logicalRange = {100, 12}});
    // With characters in the line the location moves, 100 + 12 = 112, and the second number starts
    // again at 0.
    EXPECT_EQ(twelve->endLineOffset(), (TQLineOffset{112, 0}));
    // A plain line answers for its own start offset and for index 0, where it is the whole result.
    // Another offset gives null, but an index out of range throws.
    EXPECT_EQ(twelve->lineForLineOffset({100, 0}), twelve.get());
    EXPECT_EQ(twelve->lineForLineOffset({100, 1}), nullptr);
    EXPECT_EQ(twelve->lineAtIndex(0), twelve.get());
    EXPECT_THROW(twelve->lineAtIndex(1), Exception);

    EXPECT_EQ(twelve->lineNumber(), kTQNoLineNumber);
    // The result tells whether the number changed, so setting 7 a second time answers false.
    EXPECT_TRUE(twelve->setLineNumber(7));
    EXPECT_FALSE(twelve->setLineNumber(7));

    // Skip lines: the column as slop, a refused table, fixed spacing of the skip height.
    Ref<TQLineStrike> skip = TQLineStrike::buildSkipLineAtOffset(40, 2, {}, 20, 300, twelve.get(), true);
    EXPECT_EQ(skip->slop(), 300);
    EXPECT_EQ(skip->layoutLineFlags(), std::uint32_t(kTQLineTableRefused));
    EXPECT_EQ(skip->lineOffset(), (TQLineOffset{40, 2}));
    // Exactly the skip height even at the column top, since the line has fixed spacing and no
    // words or spaces to add.
    EXPECT_NEAR(skip->calcLineHeight(true, 0, false), 20, 1e-9);
}

// Lines share what they were set with when it is equal: each of a run of lines, made one after
// another as a paragraph's are, with one setting other than the line before, answers its own, and
// the lines made before still answer theirs.
TEST(LineStrike, EachLineAnswersWhatItWasSetWith) {
    // Kept in a variable so that the unchanged specs all point to one object; zones are compared
    // by identity.
    const ObjectRef zones = makeRef<Object>();
    const TQLineStrikeSpec plain{.wrappingZones = zones,
                                 .startMargin = 10,
                                 .endMargin = 20,
                                 .logicalRange = {0, 1},
                                 .lineSpacingMethod = 1,
                                 .lineSpacingNumber = 14,
                                 .nextStartMargin = 5,
                                 .keepOptions = 1,
                                 .hyphenationLimitIndex = 1};
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. The first case
        // changes nothing, which puts equal lines directly one after another.
        void (*change)(TQLineStrikeSpec&);
    } cases[] = {
        {"as the line before", [](TQLineStrikeSpec&) {}},
        {"start margin", [](TQLineStrikeSpec& s) { s.startMargin = 11; }},
        {"end margin", [](TQLineStrikeSpec& s) { s.endMargin = 21; }},
        {"next start margin", [](TQLineStrikeSpec& s) { s.nextStartMargin = 6; }},
        {"line spacing", [](TQLineStrikeSpec& s) { s.lineSpacingNumber = 15; }},
        {"space before", [](TQLineStrikeSpec& s) { s.spaceBefore = 3; }},
        {"space after", [](TQLineStrikeSpec& s) { s.spaceAfter = 4; }},
        {"keep options", [](TQLineStrikeSpec& s) { s.keepOptions = 2; }},
        {"hyphenation limit", [](TQLineStrikeSpec& s) { s.hyphenationLimitIndex = 2; }},
        {"alignment", [](TQLineStrikeSpec& s) { s.alignment = 2; }},
        {"wrap zones", [](TQLineStrikeSpec& s) { s.wrappingZones = makeRef<Object>(); }},
    };
    const auto expectSetWith = [](const TQLineStrike& l, const TQLineStrikeSpec& s) {
        double left = 0, right = 0;
        l.getLeftSlop(&left, &right);
        // Alignment 2 sets the line against its end, so the left slop is what the end margin
        // leaves, 100 - 20 = 80. The other cases have alignment 0 and start at the start margin,
        // 10 or 11.
        EXPECT_EQ(left, s.alignment == 2 ? l.slop() - s.endMargin : s.startMargin);
        EXPECT_EQ(l.nextStartMargin(), s.nextStartMargin);
        EXPECT_EQ(l.lineSpacingNumber(), s.lineSpacingNumber);
        EXPECT_EQ(l.spaceBefore(), s.spaceBefore);
        EXPECT_EQ(l.spaceAfter(), s.spaceAfter);
        EXPECT_EQ(l.layoutLineKeepOptions(), s.keepOptions);
        EXPECT_EQ(l.hyphenationLimitIndex(), s.hyphenationLimitIndex);
        EXPECT_EQ(l.alignment(), s.alignment);
        EXPECT_EQ(l.wrappingZones().get(), s.wrappingZones.get());
    };
    // Holds on to the lines as well as their specs, so lines that may share settings are alive
    // together and can be asked again at the end.
    std::vector<std::pair<Ref<TQLineStrike>, TQLineStrikeSpec>> made;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain line comes first, then the changed one, and the next case starts with a plain
        // line again. Settings thus both depart from the line before and return to it.
        for (const bool changed : {false, true}) {
            TQLineStrikeSpec spec = plain;
            spec.slop = 100;
            if (changed) c.change(spec);
            made.emplace_back(line(spec), spec);
            expectSetWith(*made.back().first, spec);
        }
    }
    // The second round is the one that catches shared settings being overwritten: a line made
    // later must not alter the answers of one made earlier.
    for (const auto& [l, spec] : made) expectSetWith(*l, spec);
}

// Start and end margins follow the writing direction, and the left slop is worked out from them
// and the alignment.
TEST(LineStrike, SlopSidesAndLayout) {
    struct Case {
        std::uint8_t alignment;
        bool rtl;
        double left;
    };
    // Slop 100, start margin 10, end margin 20.
    for (const Case c : {Case{0, false, 10}, Case{0, true, 90}, Case{3, false, 10}, Case{2, false, 80},
                         Case{2, true, 20}, Case{1, false, 45}, Case{1, true, 55}, Case{7, false, 0}}) {
        Ref<TQLineStrike> l = line({.words = {run(0, 1)},
                                    .slop = 100,
                                    .startMargin = 10,
                                    .endMargin = 20,
                                    .logicalRange = {0, 1},
                                    .lineIsRTL = c.rtl,
                                    .alignment = c.alignment});
        double left = 0, right = 0;
        l->getLeftSlop(&left, &right);
        EXPECT_EQ(left, c.left) << int(c.alignment) << c.rtl;
        // The two sides must make up the whole slop, also for an alignment that is not known.
        EXPECT_EQ(left + right, 100);
    }
    // Runs placed in visual order from the left slop, on the baseline.
    Ref<TQLineStrike> l =
        line({.words = {run(0, 2), run(2, 3, {10, 3, 2, 0, 0, 0}, 1), run(5, 1, {10, 3, 2, 0, 0, 0}, 1)},
              .slop = 5,
              .logicalRange = {0, 6}});
    l->layout();
    // strikes() keeps logical order while the origins show visual order. The two level 1 runs
    // swap: the first run fills 0 to 20, the last one 20 to 30 and the middle one 30 to 60.
    const auto& words = l->strikes();
    EXPECT_EQ(words[0]->origin(), (Point{0, 3}));
    EXPECT_EQ(words[2]->origin(), (Point{20, 3}));
    EXPECT_EQ(words[1]->origin(), (Point{30, 3}));
    // Six glyphs make 60, plus the slop of 5; the height is 10 + 3 + 2, though no height was set
    // first.
    EXPECT_EQ(l->advance(), (Size{65, 15}));
}

TEST(LineStrike, HitTests) {
    // Characters 20 to 24, 10 points each, slop 50, left aligned, ending its paragraph.
    Ref<TQLineStrike> l =
        line({.words = {run(0, 5)}, .slop = 50, .logicalRange = {20, 5}, .lineFlags = kTQLineLastOfParagraph});
    struct Case {
        double x;
        bool click;
        std::uint64_t offset;
        bool leading;
    };
    // With click false the far right gives the true end, 25, and a point left of the text gives 20
    // without the leading edge. Inside the text the nearer edge counts: 12 is close to 10, so
    // character 21, and 31 is close to 30, so character 23.
    for (const Case c : {Case{500, true, 24, true},  // far right: before the break
                         Case{500, false, 25, true}, Case{-5, true, 20, true}, Case{-5, false, 20, false},
                         Case{12, true, 21, true}, Case{31, false, 23, true}}) {
        const TQCharacterEdge e = l->hitTestStrike({c.x, 5}, c.click);
        EXPECT_EQ(e.fOffset, c.offset) << c.x << c.click;
        EXPECT_EQ(e.fLeadingEdge, c.leading) << c.x << c.click;
    }
}

// One object stands in for all three recordings and writes to one list, so the order of calls
// across the interfaces can be checked as well as the calls.
class Recorder final : public TQXRefKimboaRecording, public TQCitationMapRecording, public TQStoryPointMapRecording {
public:
    void kambeaReferenceRendering(const TQReferenceRendering&, std::uint64_t offset) override {
        calls << QStringLiteral("reference@%1").arg(offset);
    }
    void kambeaBookmark(const TQGlypher&, std::uint64_t offset) override {
        calls << QStringLiteral("bookmark@%1").arg(offset);
    }
    void kambeaAutotitle(const TQAutotitleStrikeContainer&, std::uint64_t offset) override {
        calls << QStringLiteral("autotitle@%1").arg(offset);
    }
    void kambeaInline(const TQXRefTargetRendering&, std::uint64_t offset) override {
        calls << QStringLiteral("inline@%1").arg(offset);
    }
    void kambeaWrappableInline(const TQXRefTargetRendering&, std::uint64_t offset) override {
        calls << QStringLiteral("wrappable@%1").arg(offset);
    }
    void addCitation(const TQExternalCitation*, std::uint64_t offset) override {
        calls << QStringLiteral("citation@%1").arg(offset);
    }
    void addStoryPoint(const TQStoryPoint*, const TQMarkerType*, std::uint64_t offset) override {
        calls << QStringLiteral("storypoint@%1").arg(offset);
    }
    QStringList calls;
};

TEST(LineStrike, PostRenderingPass) {
    // The fourth argument marks the start of a reference. The second rendering is a continuation,
    // and it must not be reported again.
    const Ref<const TQGlypher> first = makeRef<TQReferenceRendering>(nullptr, 0, nullptr, true, ObjectRef(), 0);
    const Ref<const TQGlypher> continued = makeRef<TQReferenceRendering>(nullptr, 0, nullptr, false, ObjectRef(), 3);
    const Ref<const TQGlypher> titled = makeRef<TQAutotitleStrikeContainer>(
        nullptr, 0, 0, TQAutotitleStrikeContainer::Spec{.xRefTargetID = QStringLiteral("t1")});
    const Ref<const TQGlypher> untitled =
        makeRef<TQAutotitleStrikeContainer>(nullptr, 0, 0, TQAutotitleStrikeContainer::Spec{});
    const Ref<const TQGlypher> citation = makeRef<TQCitationStrikeContainer>(nullptr, 0, 0, true, nullptr);
    const Ref<const TQGlypher> storyPoint =
        makeRef<TQStoryPointStrikeContainer>(nullptr, 0, 0, nullptr, nullptr, false);
    const TQFontMetrics m{};
    // A bookmark is also a cross-reference target; it reports as a bookmark. Plain text reports
    // nothing.
    const Ref<const TQGlypher> bookmark = makeRef<TQBookmarkRendering>(nullptr, m, nullptr);
    // Builds new runs for every line, while the glyphers are shared. The locations 0 to 8 make
    // each run recognisable by its offset in the output.
    auto words = [&] {
        return std::vector<Ref<TQStrike>>{run(0, 2, m, 0, first),    run(2, 1, m, 0, continued),
                                          run(3, 1, m, 0, titled),   run(4, 1, m, 0, untitled),
                                          run(5, 1, m, 0, citation), run(6, 1, m, 0, storyPoint),
                                          run(7, 1, m, 0, bookmark), run(8, 1, m, 0, makeRef<Glypher>())};
    };
    Recorder recorder;
    line({.words = words(), .logicalRange = {0, 9}})->performPostRenderingPass(&recorder, &recorder, &recorder, 10, 5);
    EXPECT_TRUE(recorder.calls.isEmpty());  // none of the flags
    // This one flag is enough to have the words looked at, and citations and story points are then
    // reported too.
    line({.words = words(), .logicalRange = {0, 9}, .lineFlags = kTQLineHasXRefItems})
        ->performPostRenderingPass(&recorder, &recorder, &recorder, 10, 5);
    // Offsets are 10 + 5 plus the run's location, so the title at 3 comes out as 18. Missing are
    // 17, the continued reference; 19, the title without a target ID; and 23, the plain text. The
    // two-character reference appears once, at its start.
    EXPECT_EQ(recorder.calls.join(' '),
              QStringLiteral("reference@15 autotitle@18 citation@20 storypoint@21 bookmark@22"));
}

TEST(TableLineStrike, FlagsHeightAndHalves) {
    class Band final : public TQGlypher, public TQTableBandGlyphing {
    public:
        TQFontMetrics metrics() const override { return {}; }
        double getGlyphWidth(std::uint16_t) const override { return 0; }
        void positionGlyphs(TQGlyphRecord*, std::uint64_t, std::int64_t) const override {}
        std::uint16_t getGlyphID(std::uint32_t) const override { return 1; }
        std::uint32_t glypherFlags(std::uint32_t*) const override { return 0; }
        bool isScaleable() const override { return false; }
        // The line cannot see into the table, so the band tells it which features are inside; this
        // flag must turn up among the line's own.
        std::uint32_t tableLineFeatureFlags() const override { return kTQLineHasCitations; }
        bool isRTLGrid() const override { return false; }
        void performPostRenderingPass(TQXRefKimboaRecording*, TQCitationMapRecording*, TQStoryPointMapRecording*,
                                      std::uint64_t) const override {}
    };
    for (const TQTableBandPosition band : {TQTableBandPosition{true, false}, TQTableBandPosition{false, true}}) {
        // The table counts as one character, at 40, although its run is 100 points wide.
        TQTableLineStrike l({.words = {run(0, 10, {30, 10, 0, 0, 0, 0}, 0, makeRef<Band>())},
                             .logicalRange = {40, 1},
                             .lineFlags = kTQLineFirstOfParagraph},
                            band);
        const std::uint32_t flags = l.layoutLineFlags();
        EXPECT_TRUE(flags & kTQLineTableLine);
        // Passed in the spec but not kept: a table line does not report itself as the first of a
        // paragraph.
        EXPECT_FALSE(flags & kTQLineFirstOfParagraph);
        EXPECT_EQ(bool(flags & kTQLineFirstTableBand), band.first);
        EXPECT_EQ(bool(flags & kTQLineLastTableBand), band.last);
        EXPECT_TRUE(flags & kTQLineHasCitations);
        // The extra goes below the baseline: 30 + 10 + 0.5 = 40.5, with the baseline at 10 + 0.5.
        // The 12 points after the previous line add nothing.
        l.setHeightRoundingExtra(0.5);
        EXPECT_EQ(l.calcAndSetLineHeight(false, nullptr, 12, false), 40.5);
        EXPECT_EQ(l.baseline(), 10.5);
        // With one character there are two places to hit, split at the middle, 50: the left half
        // gives the leading edge of 40, the right half the trailing side at 41.
        EXPECT_EQ(l.hitTestStrike({49, 1}, true).fOffset, 40u);
        EXPECT_TRUE(l.hitTestStrike({49, 1}, true).fLeadingEdge);
        EXPECT_EQ(l.hitTestStrike({51, 1}, true).fOffset, 41u);
        EXPECT_FALSE(l.hitTestStrike({51, 1}, true).fLeadingEdge);
    }
}

TEST(Divider, Rule) {
    TQRecordingGraphicsContext context;
    // The line position counts down from the divider's top, 200 + 4 = 204, and the stroke's start
    // and end count from its left edge, 100 + 0 to 100 + 72.
    TQDivider rule({.height = 8,
                    .drawesLine = true,
                    .linePosition = 4,
                    .strokeType = 1,
                    .strokeWidth = 1,
                    .strokeStart = 0,
                    .strokeEnd = 72});
    rule.drawInContext(&context, {100, 200}, false, 0);
    const auto moves = context.callsOfKind(TQGraphicsCallKind::moveTo);
    const auto lines = context.callsOfKind(TQGraphicsCallKind::lineTo);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(moves[0].points[0], (Point{100, 204}));
    EXPECT_EQ(lines[0].points[0], (Point{172, 204}));
    const auto colours = context.callsOfKind(TQGraphicsCallKind::setStrokeColor);
    ASSERT_FALSE(colours.empty());
    // No colour is given in the spec, so the rule is drawn in opaque black.
    EXPECT_EQ(colours.back().color, (TQContextColor{0, 0, 0, 1}));

    // Without this the calls of the first rule would still be there, and the check for no calls
    // could not hold.
    context.clear();
    const TQDivider space({.height = 8, .drawesLine = false, .strokeType = 1, .strokeEnd = 72});
    space.drawInContext(&context, {100, 200}, false, 0);
    EXPECT_TRUE(context.calls().empty());
    // A divider without a line draws nothing but still takes up its height.
    EXPECT_EQ(space.height(), 8);
}

TEST(ListStatus, NumberingRewindAndLevelsOutOfRange) {
    TQListStatus status;
    std::vector<Ref<TQListSymbol>> symbols;
    std::vector<std::int64_t> indexes;
    for (std::int32_t level : {1, 2, 2, 1, 2}) {
        // The fourth argument is the level. Indexes start at 0 for each level, and a step at level
        // 1 restarts level 2: the levels 1, 2, 2, 1, 2 give 0, 0, 1, 1, 0.
        symbols.push_back(makeRef<TQListSymbol>(0, false, nullptr, level, 1));
        status.stepListSymbol(*symbols.back());
        indexes.push_back(symbols.back()->index());
    }
    EXPECT_EQ(indexes, (std::vector<std::int64_t>{0, 0, 1, 1, 0}));
    EXPECT_TRUE(status.isDirty());
    // Taken back and numbered again: the same index, and it was already right.
    status.resetFromSymbol(*symbols[2]);
    EXPECT_TRUE(status.stepListSymbol(*symbols[2]));
    EXPECT_EQ(symbols[2]->index(), 1);
    // A changed index answers NO and drops the strike.
    symbols[2]->strike();
    EXPECT_FALSE(symbols[2]->needsRefresh());
    status.resetStatus();
    EXPECT_FALSE(status.isDirty());
    // After the reset the counting starts afresh, so the stored index 1 no longer fits and the
    // strike made for it is out of date.
    EXPECT_FALSE(status.stepListSymbol(*symbols[2]));
    EXPECT_TRUE(symbols[2]->needsRefresh());

    // Levels outside the range must still map to an existing counter. Stepping and taking back
    // have no expected number here; they only have to stay within the counters.
    for (std::int32_t level : {-3, 0, 10, 1000}) {
        TQListSymbol odd(0, false, nullptr, level, 1);
        EXPECT_LT(odd.counterIndex(), kTQListStatusCounters) << level;
        status.stepListSymbol(odd);
        status.resetFromSymbol(odd);
    }
}

TEST(ListSymbol, RightToLeftStandsFromTheRightEdge) {
    const TQListSymbol symbol(10, true, nullptr, 1, 1);
    TQRecordingGraphicsContext context;
    // Drawing is what places the strike, so the origins can be read only after this call.
    symbol.drawInContext(&context, kTQRenderPrint, MakeRect(0, 0, 300, 14), 4);
    // The distance of 10 is kept between the symbol's right side and the right edge at 300, so the
    // strike's own width has to come off too.
    EXPECT_EQ(symbol.strike().origin().x, 300 - symbol.strike().advance().width - 10);
    EXPECT_EQ(symbol.strike().origin().y, 4 - symbol.strike().baseline());
}

TEST(NoteState, RestartsAndSteps) {
    // Streams are compared by identity only.
    const auto* serial = reinterpret_cast<const TQNoteStream*>(std::uintptr_t(0x10));
    const auto* page = reinterpret_cast<const TQNoteStream*>(std::uintptr_t(0x20));
    const auto* section = reinterpret_cast<const TQNoteStream*>(std::uintptr_t(0x30));
    const auto* range = reinterpret_cast<const TQNoteStream*>(std::uintptr_t(0x40));
    struct Case {
        const char* start;
        void (TQNoteState::*operation)();
        // Two steps have used 0 and 1, so a stream that was not restarted gives 2 next, and a
        // restarted one gives 0.
        std::vector<std::uint64_t> next;  // serial, page, section, range
    };
    // A restart takes the narrower ones with it: a section also restarts the page stream, and a
    // page range restarts page, section and range. The serial stream goes on through all three.
    for (const Case& c : {Case{"page", &TQNoteState::startNewPageAndStoreState, {2, 0, 2, 2}},
                          Case{"section", &TQNoteState::startNewSectionAndStoreState, {2, 0, 0, 2}},
                          Case{"page range", &TQNoteState::startNewPageRangeAndStoreState, {2, 0, 0, 0}}}) {
        // The last number of each entry says when the stream restarts: 0 not at all, 1 by page, 2
        // by section, 3 by page range.
        TQNoteState state({{serial, 0, 0, 0}, {page, 0, 0, 1}, {section, 0, 0, 2}, {range, 0, 0, 3}});
        for (const TQNoteStream* s : {serial, page, section, range}) {
            state.stepNote(s);
            state.stepNote(s);
        }
        (state.*c.operation)();
        std::vector<std::uint64_t> next;
        for (const TQNoteStream* s : {serial, page, section, range}) next.push_back(state.stepNote(s));
        EXPECT_EQ(next, c.next) << c.start;
        // The loop above has used up the serial number 2. Restoring goes back to the stored state,
        // so the same number is given out again instead of 3.
        state.restoreState();
        EXPECT_EQ(state.stepNote(serial), 2u) << c.start;
    }
    TQNoteState state({{serial, 0, 0, 0}});
    EXPECT_EQ(state.stepNote(page), 0u);  // unknown: logged
}

TEST(NoteState, NoteSpecOrder) {
    // The first number decides, however large the second is: {0, 9} comes before {1, 0}. The
    // second counts only when the first ones are equal.
    EXPECT_EQ(TQNoteSpecsCompare({0, 9}, {1, 0}), -1);
    EXPECT_EQ(TQNoteSpecsCompare({1, 0}, {0, 9}), 1);
    EXPECT_EQ(TQNoteSpecsCompare({1, 2}, {1, 3}), -1);
    EXPECT_EQ(TQNoteSpecsCompare({1, 3}, {1, 3}), 0);
    EXPECT_TRUE(TQNoteSpecsEqual(TQNoteSpecMake(1, 3), {1, 3}));
}

}  // namespace
}  // namespace kavrit
