// Every enumeration class against the common contract, then the operations of the paragraph,
// tab, section, page and small enumerations.

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEncoding.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/tests/EnumTestsSupport.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <QSet>

namespace kavrit {

using namespace enumtests;

namespace {

// Each entry has its own instance of its own value and a word unique in its class; writing an
// instance and reading it back gives that very instance.
template <class T>
::testing::AssertionResult keepsTheContract(std::size_t expectedCount) {
    // The result carries a message, so a failing EXPECT_TRUE names the entry at fault.
    const TQEnumInstances entries = T::getInstances();
    const std::size_t count = entries.size();
    // Checked first, so that an added or lost entry is noticed and entries[0] exists further down.
    if (count != expectedCount) return ::testing::AssertionFailure() << count << " entries";
    QSet<QString> words;
    QSet<std::int32_t> values;
    QSet<const TQEnum*> instances;
    for (std::size_t i = 0; i < count; ++i) {
        const TQEnumInstanceEntry& e = entries[i];
        // The null test must come first because the rest uses the pointer. The dynamic_cast finds
        // an instance of another enumeration that got into this table with a matching value.
        if (!e.instance || e.instance->value() != e.value || !dynamic_cast<const T*>(e.instance))
            return ::testing::AssertionFailure() << "entry " << i << " has a wrong instance";
        // Reading knows the word alone, so of two entries with the same word one could never be
        // read back. An empty word could not be told from a missing one by a reader of the file.
        if (e.xmlValue.isEmpty() || words.contains(e.xmlValue) || values.contains(e.value) ||
            instances.contains(e.instance))
            return ::testing::AssertionFailure() << "entry " << i << " repeats a word, value or instance";
        words.insert(e.xmlValue);
        values.insert(e.value);
        instances.insert(e.instance);

        // Each entry gets its own encoder, so the bytes hold a single element. The instance writes
        // into the element that is open, so it must be encoded between the start and the end, and
        // the bytes are taken after that.
        BufferEncoder encoder;
        encoder.startChildWithTag(QStringLiteral("e"));
        e.instance->encodeWithTQXMLCoder(encoder);
        encoder.endChild();
        // Compared by pointer: the builder has to find the shared instance and not make a new one.
        if (readWithBuilder(encoder.bytes(), T::xmlBuilder()).get() != e.instance)
            return ::testing::AssertionFailure()
                   << "entry " << i << " does not read back: " << encoder.bytes().constData();
    }
    // The first entry is what a missing attribute reads as, so moving another entry to the front
    // changes the meaning of files that leave it out.
    if (T::instanceWithXMLValue(std::nullopt) != entries[0].instance)
        return ::testing::AssertionFailure() << "no word does not give the first entry";
    return ::testing::AssertionSuccess();
}

}  // namespace

// The numbers are entry counts and have to change with the tables; a new class needs its own line.
// TQCellBorderType is absent because its entries have no words and would fail the check for empty
// ones.
TEST(EnumFamily, EveryClassKeepsTheContract) {
    privateDefaults();  // some classes register defaults on first use
    EXPECT_TRUE(keepsTheContract<TQBool>(2));
    EXPECT_TRUE(keepsTheContract<TQCharacterStyleVariation>(8));
    EXPECT_TRUE(keepsTheContract<TQCharacterDirection>(3));
    EXPECT_TRUE(keepsTheContract<TQLineType>(7));
    EXPECT_TRUE(keepsTheContract<TQScript>(14));
    EXPECT_TRUE(keepsTheContract<TQSupersubType>(3));
    EXPECT_TRUE(keepsTheContract<TQCaseType>(3));
    EXPECT_TRUE(keepsTheContract<TQLanguage>(59));
    EXPECT_TRUE(keepsTheContract<TQMarkerType>(10));
    EXPECT_TRUE(keepsTheContract<TQParagraphDirection>(2));
    EXPECT_TRUE(keepsTheContract<TQParagraphAlignment>(4));
    EXPECT_TRUE(keepsTheContract<TQKeepLinesType>(2));
    EXPECT_TRUE(keepsTheContract<TQTabType>(7));
    EXPECT_TRUE(keepsTheContract<TQTabLeaderType>(7));
    EXPECT_TRUE(keepsTheContract<TQColumnOrder>(2));
    EXPECT_TRUE(keepsTheContract<TQSectionStartOn>(4));
    EXPECT_TRUE(keepsTheContract<TQLineNumberingRestartMode>(3));
    EXPECT_TRUE(keepsTheContract<TQLineNumberingWhat>(2));
    EXPECT_TRUE(keepsTheContract<TQLineNumberingPosition>(5));
    EXPECT_TRUE(keepsTheContract<TQLineNumberingAlignment>(3));
    EXPECT_TRUE(keepsTheContract<TQLineNumberingChannel>(10));
    EXPECT_TRUE(keepsTheContract<TQPageStyleType>(2));
    EXPECT_TRUE(keepsTheContract<TQPageRangeStartOn>(3));
    EXPECT_TRUE(keepsTheContract<TQBackgroundImagePositioning>(11));
    EXPECT_TRUE(keepsTheContract<TQStrokeType>(10));
    EXPECT_TRUE(keepsTheContract<TQFillType>(2));
    EXPECT_TRUE(keepsTheContract<TQWrapAroundType>(8));
    EXPECT_TRUE(keepsTheContract<TQZoomMode>(3));
    EXPECT_TRUE(keepsTheContract<TQSpreadMode>(4));
    EXPECT_TRUE(keepsTheContract<TQStyleSetLockingState>(3));
    EXPECT_TRUE(keepsTheContract<TQIgnoreEnclosureType>(4));
    EXPECT_TRUE(keepsTheContract<TQAutotitleInsertionPrefixType>(6));
    EXPECT_TRUE(keepsTheContract<TQEncoding>(48));
    EXPECT_TRUE(keepsTheContract<TQNumericNotationType>(25));
    EXPECT_TRUE(keepsTheContract<TQPageNumberType>(10));
    EXPECT_TRUE(keepsTheContract<TQMeasureUnit>(3));
}

// A word does not identify an instance by itself: "any-page" shows as "All pages" in one class and
// "Any Page" in the other, and "solid" is both a fill and a stroke. The class doing the lookup
// decides.
TEST(EnumFamily, SharedWordsResolveWithinTheirOwnClass) {
    EXPECT_EQ(TQPageStyleType::instanceWithXMLValue(QStringLiteral("any-page"))->stringDescription(),
              QStringLiteral("All pages"));
    EXPECT_EQ(TQPageRangeStartOn::instanceWithXMLValue(QStringLiteral("any-page"))->stringDescription(),
              QStringLiteral("Any Page"));
    EXPECT_EQ(TQFillType::instanceWithXMLValue(QStringLiteral("solid")), TQFillType::fillTypeWithValue(1));
    EXPECT_EQ(TQStrokeType::instanceWithXMLValue(QStringLiteral("solid")), TQStrokeType::strokeTypeWithValue(1));
    // Both alignments write "center" and show "Centre".
    for (const TQEnum* centre :
         {static_cast<const TQEnum*>(TQLineNumberingAlignment::lineNumberingAlignmentWithValue(1)),
          static_cast<const TQEnum*>(TQParagraphAlignment::alignmentWithValue(1))}) {
        EXPECT_EQ(centre->tqxmlValue(), QStringLiteral("center"));
        EXPECT_EQ(centre->stringDescription(), QStringLiteral("Centre"));
    }
}

TEST(EnumFamily, ParagraphDirectionFollowsRightToLeftEncodings) {
    // These are encoding values, not positions in the encoding table.
    for (std::int32_t rtl : {4, 5, 6, 16, 17, 18, 19}) {
        EXPECT_EQ(TQParagraphDirection::paragraphDirectionWithEncodingValue(rtl), TQParagraphDirection::rightToLeft());
    }
    // The list takes in the neighbours of the right-to-left ranges, 3, 7, 15 and 20, to fix their
    // edges. Auto-Detect, 65535, and the unknown -1 also count as left to right.
    for (std::int32_t ltr : {0, 1, 3, 7, 15, 20, 21, 46, 65535, -1}) {
        EXPECT_EQ(TQParagraphDirection::paragraphDirectionWithEncodingValue(ltr), TQParagraphDirection::leftToRight());
    }
    EXPECT_TRUE(TQParagraphDirection::paragraphDirectionWithIsRTL(true)->isRTL());
    EXPECT_FALSE(TQParagraphDirection::paragraphDirectionWithIsRTL(false)->isRTL());
}

TEST(EnumFamily, TabKinds) {
    // Margin and indent tabs work as a pair and are not singular; the other five of the seven
    // kinds are.
    EXPECT_FALSE(TQTabType::marginTab()->isSingularTab());
    EXPECT_FALSE(TQTabType::indentTab()->isSingularTab());
    for (const TQTabType* t : {TQTabType::regularTab(), TQTabType::strongTab(), TQTabType::oppositeTab(),
                               TQTabType::centerTab(), TQTabType::decimalTab()})
        EXPECT_TRUE(t->isSingularTab()) << t->value();
    // The two halves of a combination tab share text and images.
    EXPECT_EQ(TQTabType::marginTab()->stringDescription(), QStringLiteral("Combo Tab"));
    EXPECT_EQ(TQTabType::indentTab()->stringDescription(), QStringLiteral("Combo Tab"));
    EXPECT_EQ(TQTabType::indentTab()->imageDescription(), QStringLiteral("tab_icon_combo"));
    // The strong tab is written as "indent", although indentTab() is a different instance. Do not
    // infer the word from the method name.
    EXPECT_EQ(TQTabType::strongTab()->tqxmlValue(), QStringLiteral("indent"));
    EXPECT_EQ(TQTabType::strongTab()->imageDescription(), QStringLiteral("tab_icon_strong"));
    EXPECT_EQ(TQTabType::decimalTab()->cursorImage(), QStringLiteral("tab_cursor_decimal"));
    // The horizontal position is half the number passed in, and the vertical one stays at 14. Half
    // of 9 is kept as 4.5 and not rounded.
    EXPECT_EQ(TQTabType::cursorImageHotSpot(24), (Point{12, 14}));
    EXPECT_EQ(TQTabType::cursorImageHotSpot(9), (Point{4.5, 14}));
    // This leader has a word for the file but no text to show, so callers must expect an empty
    // description.
    EXPECT_TRUE(TQTabLeaderType::tabLeaderTypeWithValue(6)->stringDescription().isEmpty());
}

TEST(EnumFamily, LineNumberingChannelsCountFromOne) {
    // Values count from 0 while words and texts count from 1, so value 9 is written "10" and shown
    // as "Channel 10".
    const TQLineNumberingChannel* last = TQLineNumberingChannel::lineNumberingChannelWithValue(9);
    EXPECT_EQ(last->tqxmlValue(), QStringLiteral("10"));
    EXPECT_EQ(last->stringDescription(), QStringLiteral("Channel 10"));
    EXPECT_EQ(TQLineNumberingChannel::lineNumberingChannelWithValue(0)->stringDescription(),
              QStringLiteral("Channel 1"));
    // "0" and "11" are no channel words: the first entry.
    EXPECT_EQ(TQLineNumberingChannel::instanceWithXMLValue(QStringLiteral("0"))->value(), 0);
    // Turning the word into a number and subtracting one would give 10 here; the word has to match
    // an entry, and the fallback is value 0.
    EXPECT_EQ(TQLineNumberingChannel::instanceWithXMLValue(QStringLiteral("11"))->value(), 0);
}

TEST(EnumFamily, BackgroundPlacementsSpellCentreButNameCenterImages) {
    // The word and the image name spell the middle differently, so neither can be built from the
    // other.
    const TQBackgroundImagePositioning* middle = TQBackgroundImagePositioning::backgroundImagePositioningWithValue(4);
    EXPECT_EQ(middle->tqxmlValue(), QStringLiteral("centre"));
    EXPECT_EQ(middle->imageDescription(), QStringLiteral("pbip_center_center"));
    // Not every image name has a row and a column part: the last placement is plain "pbip_fit".
    EXPECT_EQ(TQBackgroundImagePositioning::backgroundImagePositioningWithValue(10)->imageDescription(),
              QStringLiteral("pbip_fit"));
    EXPECT_EQ(TQPageRangeStartOn::pageRangeStartOnWidthValue(2)->tqxmlValue(), QStringLiteral("even-page"));
    // An empty image name is a valid answer and means there is no picture to load.
    EXPECT_TRUE(TQSectionStartOn::sectionStartOnWithValue(0)->imageDescription().isEmpty());
}

// Three changes are expected. When an object starts to float, 7 becomes 1 and 6 becomes 2; when it
// stops, 4 becomes 3. The other cases come back as the same instance.
TEST(EnumFamily, WrappingWhenAnObjectStartsOrStopsFloating) {
    auto wrap = [](std::int32_t v) { return TQWrapAroundType::wrapAroundTypeWithValue(v); };
    struct Case {
        std::int32_t from;
        bool floating;
        std::int32_t to;
    };
    // The values 4, 6 and 7 appear with both states, which shows that each is changed in one
    // direction and left alone in the other.
    for (const Case& c : {Case{7, true, 1}, Case{6, true, 2}, Case{4, true, 4}, Case{4, false, 3}, Case{6, false, 6},
                          Case{7, false, 7}, Case{0, true, 0}, Case{3, false, 3}})
        EXPECT_EQ(wrap(c.from)->wrapAroundTypeSuitableForFloating(c.floating), wrap(c.to))
            << c.from << (c.floating ? " floating" : " inline");
}

TEST(EnumFamily, SmallEnumerationOperations) {
    const TQIgnoreEnclosureType* angle = TQIgnoreEnclosureType::ignoreEnclosureTypeWithValue(3);
    EXPECT_EQ(angle->opening(), QStringLiteral("<"));
    EXPECT_EQ(angle->closing(), QStringLiteral(">"));
    EXPECT_EQ(TQIgnoreEnclosureType::ignoreEnclosureTypeWithValue(1)->opening(), QStringLiteral("["));

    // The six prefix types come down to 0 or 1 here: type 0 gives 0, while 1 and 5 both give 1, so
    // the result is not the value of the type.
    EXPECT_EQ(TQAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(0)->valueForMention(), 0);
    EXPECT_EQ(TQAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(5)->valueForMention(), 1);
    EXPECT_EQ(TQAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(1)->valueForMention(), 1);

    // The number in the text is one behind the value: stroke 8 is called "Dash 7". The list in
    // brackets is part of the text.
    EXPECT_EQ(TQStrokeType::strokeTypeWithValue(8)->stringDescription(), QStringLiteral("Dash 7 (4, 1, 1, 1, 1, 1)"));
    // Zoom mode 1 has a word but no text to show.
    EXPECT_TRUE(TQZoomMode::zoomModeWithValue(1)->stringDescription().isEmpty());
}

// This class is kept apart from the common contract: its entries have no words, so they cannot be
// written or read as XML, and its use is to turn an old number into a stroke type.
TEST(EnumFamily, LegacyCellBordersBecomeStrokeTypes) {
    const TQEnumInstances entries = TQCellBorderType::getInstances();
    ASSERT_EQ(entries.size(), 2u);
    // The word is null and not just empty, a difference that QString keeps and isNull() tests.
    EXPECT_TRUE(entries[0].xmlValue.isNull());
    EXPECT_TRUE(entries[1].instance->tqxmlValue().isNull());
    // No word: nothing is written.
    BufferEncoder encoder;
    encoder.startChildWithTag(QStringLiteral("b"));
    entries[1].instance->encodeWithTQXMLCoder(encoder);
    encoder.endChild();
    // The element stays without a value attribute, so a reader would see no word at all.
    EXPECT_EQ(encoder.bytes(), QByteArray("<b/>"));

    // The number 1 becomes the solid stroke. The others tried, among them the negative and the
    // very large one, become stroke 0, so no old number here leads to null.
    EXPECT_EQ(TQCellBorderType::strokeTypeForLegacyValue(1), TQStrokeType::strokeTypeWithValue(1));
    for (std::int32_t other : {0, 2, -1, 65535})
        EXPECT_EQ(TQCellBorderType::strokeTypeForLegacyValue(other), TQStrokeType::strokeTypeWithValue(0)) << other;
}

}  // namespace kavrit
