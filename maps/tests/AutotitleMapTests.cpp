/*
 * Drives a TQAutotitleMap by asking for autotitles at text offsets, which makes the map number and
 * record them. An edit is reported as damage, the pointers are reset, and the text is asked for
 * again in order, so that shouldRecalculateLine can weigh recorded numbers against the ones now
 * due. Header and footer mentions and outline queries read the same records without adding to
 * them.
 */
#include "maps/TQAutotitleFormatRendering.h"
#include "maps/TQAutotitleMap.h"
#include "maps/tests/MapsTestSupport.h"

#include "model/content/TQTrackChangesDisplayMode.h"

#include "platform/foundation/Invariant.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace mapstest;

namespace {

// A map over a numbered setup; autotitles are asked for at their offsets as line building does.
class AutotitleMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        setup = numberedSetup();
        map->setScheme(setup);
        map->setTotalTextLength(100);
        map->resetPointers();
    }
    QString ask(const Ref<const TQAutotitle>& a, std::uint64_t offset, const Dictionary& attributes = Dictionary()) {
        return shown(map->getStringForAutotitle(*a, attributes, offset, nullptr, nullptr, nullptr, 0));
    }
    // A new flow: the edit's damage, then the pointers and the length.
    void edit(TQTextModelDemage damage, std::uint64_t length = 100) {
        // Damage is applied while the recorded offsets are still those of the old text; the
        // pointers are reset afterwards so that numbering starts again over the shifted records.
        map->applyDemage(damage);
        map->resetPointers();
        map->setTotalTextLength(length);
    }

    Ref<TQAutotitleSetup> setup;
    Ref<TQAutotitleMap> map = makeRef<TQAutotitleMap>();
    const Ref<const TQAutotitle> a = autotitle({0, 0}, "A");
    const Ref<const TQAutotitle> b = autotitle({1, 0}, "B");
    const Ref<const TQAutotitle> c = autotitle({1, 0}, "C");
    const Ref<const TQAutotitle> d = autotitle({0, 0}, "D");
    const Ref<const TQAutotitle> e = autotitle({1, 0}, "E");
};

}  // namespace

TEST_F(AutotitleMapTest, NumbersInTextOrderWithJumpsBack) {
    EXPECT_EQ(ask(a, 0), "1 A");
    EXPECT_EQ(ask(b, 10), "1.1 B");
    EXPECT_EQ(ask(c, 20), "1.2 C");
    EXPECT_EQ(ask(d, 30), "2 D");
    EXPECT_EQ(ask(e, 40), "2.1 E") << "level 1 restarts with its parent";
    // Asking at an offset already recorded must repeat its number and add no record, so the count
    // is still 5 after eight asks.
    EXPECT_EQ(ask(b, 10), "1.1 B") << "a jump back";
    EXPECT_EQ(ask(e, 40), "2.1 E");
    EXPECT_EQ(ask(c, 20), "1.2 C");
    EXPECT_EQ(map->elementsCount(), 5u);

    ObjectRef info;
    Range title{0, 0};
    map->getStringForAutotitle(*c, Dictionary(), 20, nullptr, &title, &info, 0);
    const auto* rendering = objectCast<const TQAutotitleRenderingInfo>(info.get());
    ASSERT_TRUE(rendering);
    EXPECT_EQ(rendering->currentPosition(), 2);
    EXPECT_EQ(rendering->streamPositionOfPrevLevel(0), 1);
    EXPECT_EQ(title.location, 4u);
    EXPECT_EQ(title.length, 1u);
}

TEST_F(AutotitleMapTest, AFlowWithItsOwnStartAndStep) {
    auto figures = makeRef<TQAutotitleFlow>(QStringLiteral("Figure"), nullptr, 0);
    figures->setFirstIndex(5);
    figures->setIndexIncrementation(2);
    figures->setRegularFormat(format({TQAutotitleFormatElement::currentLevelNumberElement()}));
    ASSERT_TRUE(setup->insertStreamAtSpec(figures, {0, 1}));
    // The flow was inserted after SetUp had given the setup to the map, so the scheme is set again
    // and the pointers reset before numbering. The flow then counts 5, 5 + 2 = 7 and 7 + 2 = 9,
    // apart from the other flow on its level.
    map->setScheme(setup);
    map->resetPointers();
    const auto figure = autotitle({0, 1}, "F");
    EXPECT_EQ(ask(figure, 3), "5");
    EXPECT_EQ(ask(a, 5), "1 A") << "another flow is not counted";
    EXPECT_EQ(ask(figure, 8), "7");
    EXPECT_EQ(ask(figure, 9), "9");
}

TEST_F(AutotitleMapTest, MissingFlowsAndDeletedAutotitles) {
    Range title{0, 0};
    // Specs that name no flow, with levels too high or negative among them, give a fixed mark, no
    // title range and no record.
    for (const TQAutotitleFlowSpec spec :
         {TQAutotitleFlowSpec{3, 7}, TQAutotitleFlowSpec{12, 0}, TQAutotitleFlowSpec{-1, 0}}) {
        EXPECT_EQ(
            shown(map->getStringForAutotitle(*autotitle(spec, "X"), Dictionary(), 0, nullptr, &title, nullptr, 0)),
            "<#???#>");
        EXPECT_EQ(title.location, kTQAutotitleNoTitleRange.location);
    }
    EXPECT_EQ(map->elementsCount(), 0u);

    map->setTrackChangesDisplayMode(TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
    const Dictionary deleted{{kCharacterDeletionKey, String::with("change")}};
    EXPECT_EQ(ask(a, 0), "1 A");
    // The deletion attribute leaves D without a number under this display mode. D is not recorded
    // either, so G takes 2 and the map ends with two elements, for A and G.
    EXPECT_EQ(ask(d, 10, deleted), "# D") << "shown unnumbered";
    EXPECT_EQ(ask(autotitle({0, 0}, "G"), 20), "2 G") << "the deleted one does not advance its flow";
    EXPECT_EQ(map->elementsCount(), 2u);
}

TEST_F(AutotitleMapTest, DamageRemovesAndShifts) {
    ask(a, 0);
    ask(b, 10);
    ask(c, 20);
    ask(d, 30);
    // The record at 20 falls in the damaged stretch and goes. The one at 30 moves by -5 to 25, and
    // those at 0 and 10 lie before the edit and stay.
    edit({.start = 20, .end = 25, .delta = -5}, 95);
    ASSERT_EQ(map->elementsCount(), 3u);
    EXPECT_EQ(map->elements()[1].offset, 10u);
    EXPECT_EQ(map->elements()[2].offset, 25u);
    EXPECT_FALSE(map->shouldRecalculateLine(Range{0, 15})) << "before the edit's end";

    // Cosmetic damage over 0 to 90 neither drops the records inside it nor applies its delta of 7.
    // D is still the second level 0 heading, so its line at 25 can be kept.
    edit({.start = 0, .end = 90, .delta = 7, .cosmetic = true}, 95);
    EXPECT_EQ(map->elementsCount(), 3u) << "cosmetic damage removes nothing";
    EXPECT_EQ(map->elements()[2].offset, 25u);
    EXPECT_FALSE(map->shouldRecalculateLine(Range{0, 15})) << "eligible, and its numbers hold";
    EXPECT_FALSE(map->shouldRecalculateLine(Range{25, 10}));
}

TEST_F(AutotitleMapTest, ACachedLineWhoseParentChangedIsRecalculated) {
    ask(a, 0);
    ask(b, 10);
    ask(d, 20);
    ask(e, 30);  // 2.1
    // A new level-0 heading of five characters is typed at 15.
    edit({.start = 15, .end = 15, .delta = 5});
    EXPECT_FALSE(map->shouldRecalculateLine(Range{0, 10}));
    EXPECT_EQ(ask(autotitle({0, 0}, "N"), 15), "2 N");
    EXPECT_TRUE(map->shouldRecalculateLine(Range{25, 10})) << "its own number changed";
    EXPECT_EQ(ask(d, 25), "3 D");
    EXPECT_TRUE(map->shouldRecalculateLine(Range{35, 10})) << "still 1, but under 3";
    EXPECT_EQ(ask(e, 35), "3.1 E");
    EXPECT_FALSE(map->shouldRecalculateLine(Range{45, 10})) << "no autotitle";
}

TEST_F(AutotitleMapTest, HeadersAndFooters) {
    ask(a, 10);
    ask(b, 20);
    ask(d, 40);
    const FakePage page(QStringLiteral("3"));

    // The reference offset, not the 0 passed to ask, decides which heading is mentioned. At 5 none
    // is in force and the result is a bare end character, yet the request still makes
    // exitReferenceState return true.
    map->enterReferenceStateForOffset(5, &page);
    EXPECT_EQ(ask(a, 0), QString(QChar(TQAlternateEndOfTextCharacter))) << "before the flow's first heading";
    EXPECT_TRUE(map->exitReferenceState());
    map->enterReferenceStateForOffset(30, &page);
    EXPECT_EQ(ask(a, 0), "1") << "the mention format of the heading in force";
    EXPECT_EQ(ask(b, 0), "1");
    EXPECT_TRUE(map->exitReferenceState());
    map->enterReferenceStateForOffset(30, &page);
    EXPECT_FALSE(map->exitReferenceState()) << "nothing mentioned";
    EXPECT_EQ(map->elementsCount(), 3u) << "mentions record nothing";

    // The snapshot refers to the title objects of the headings in force at 30.
    // approveTitlesForOffset tells whether it also holds at another offset: 35 and 25 are still
    // under A and B, 45 is past D, and 5 is before A.
    const TQAutotitleHooterHeadings at30 = map->writeTitlesForOffset(30);
    EXPECT_EQ(at30.titles[0].get(), a->attributedTitle().get());
    EXPECT_EQ(at30.titles[1].get(), b->attributedTitle().get());
    EXPECT_EQ(at30.numbers[0], 1);
    EXPECT_EQ(at30.numbers[1], 1);
    EXPECT_FALSE(at30.titles[2]);
    EXPECT_TRUE(map->approveTitlesForOffset(at30, 35));
    EXPECT_FALSE(map->approveTitlesForOffset(at30, 45)) << "a new chapter";
    const TQAutotitleHooterHeadings at45 = map->writeTitlesForOffset(45);
    EXPECT_EQ(at45.numbers[0], 2);
    EXPECT_EQ(at45.numbers[1], 0) << "restarted with its parent";
    EXPECT_TRUE(map->approveTitlesForOffset(at30, 25)) << "and back";
    EXPECT_FALSE(map->approveTitlesForOffset(at30, 5));
}

TEST_F(AutotitleMapTest, RangesAndOutlineQueries) {
    ask(a, 0);
    ask(b, 10);
    ask(autotitle({0, 0}, "Z"), 50);
    map->setTotalTextLength(80);
    EXPECT_EQ(map->autotitleRangeEndOffsetForAutotitleAtOffset(0), 49u);
    // A range ends before the next heading of the same or a higher level: for the level 1 heading
    // at 10 that is the one at 50, so 50 - 1 = 49. With none following, the end is the text length
    // less one, 80 - 1 = 79, or 0 for an empty text.
    EXPECT_EQ(map->autotitleRangeEndOffsetForAutotitleAtOffset(10), 49u);
    EXPECT_EQ(map->autotitleRangeEndOffsetForAutotitleAtOffset(50), 79u) << "the last level-0 heading";
    map->setTotalTextLength(0);
    EXPECT_EQ(map->autotitleRangeEndOffsetForAutotitleAtOffset(50), 0u) << "no underflow";
    map->setTotalTextLength(80);

    EXPECT_EQ(map->offsetToMapElement(9), 0u);
    EXPECT_EQ(map->offsetToMapElement(10), 1u);
    // Location 3 is one past the last of three rows and stands for the last text offset, so rows 1
    // and 2 cover 10 to 79, a length of 69.
    EXPECT_EQ(map->mapLocationToTextOffset(3), 79u);
    const Range texts = map->mapRangeToTextRange(Range{1, 2});
    EXPECT_EQ(texts.location, 10u);
    EXPECT_EQ(texts.length, 69u);
    // The range runs from 12, in row 1, to 52, in row 2; the row it ends in is not counted.
    const Range rows = map->textRangeToMapRange(Range{12, 40});
    EXPECT_EQ(rows.location, 1u);
    EXPECT_EQ(rows.length, 1u);

    EXPECT_EQ(map->getOutlineCaptionForMapLocation(1, nullptr), QStringLiteral("1.1 B") + kEOT);
    EXPECT_EQ(shown(map->stringForAutotitleAtMapLocation(2, Dictionary(), nullptr, nullptr)), "2 Z");
}

// Stale indexes of the outline and exports: logged and answered with nothing in release builds.
TEST_F(AutotitleMapTest, IndexesPastTheMap) {
    ask(a, 0);
    // With one row recorded, location 1 is the valid end of the map and 2 is out of bounds. Builds
    // that check invariants abort there and others return kNotFound, so they need separate
    // expectations. The threadsafe style re-executes the test program for the death test.
    if constexpr (kTQCheckInvariants) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(map->mapLocationToTextOffset(2), "mapLocationToTextOffset location out of bounds");
        EXPECT_DEATH(map->mapRangeToTextRange(Range{1, 1}), "mapRangeToTextRange range out of bounds");
    } else {
        EXPECT_EQ(map->mapLocationToTextOffset(2), std::uint64_t(kNotFound));
        EXPECT_EQ(map->mapRangeToTextRange(Range{1, 1}).location, std::uint64_t(kNotFound));
    }
    EXPECT_EQ(map->getOutlineCaptionForMapLocation(1, nullptr), "???") << "logged, never fatal";
    EXPECT_FALSE(map->stringForAutotitleAtMapLocation(1, Dictionary(), nullptr, nullptr));
    EXPECT_EQ(map->mapRangeToTextRange(Range{1, 0}).length, 0u) << "the end of the map";
}

}  // namespace kavrit
