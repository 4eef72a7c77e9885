// The document dictionary's view options and track-changes mode texts.

#include "model/fileformat/TQDocumentDictionary.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// A key that is not listed is absent from the dictionary, which the readers treat differently from
// a key present with false.
Ref<Dictionary> flags(std::initializer_list<std::pair<const char*, bool>> entries) {
    auto d = Dictionary::make();
    for (const auto& [key, on] : entries) d->setObjectForKey(Number::withBool(on), QString::fromUtf8(key));
    return d;
}

TEST(DocumentViewOptions, KeysGiveTheirBitsAndReferenceFramesDefaultToOn) {
    // An empty dictionary still gives the reference frame bit; an explicit false is needed to
    // clear it.
    EXPECT_EQ(getDocumentViewOptions(*Dictionary::make()), kTQDocumentViewReferenceFrame);
    EXPECT_EQ(getDocumentViewOptions(*flags({{"reference-frame", false}})), 0u);
    // The three named keys give 0x1, 0x100 and 0x80000000. The fourth bit is the reference frame
    // default, as its key is not among them.
    EXPECT_EQ(getDocumentViewOptions(*flags({{"space", true}, {"pageStyle-break", true}, {"page-margins", true}})),
              0x1u | 0x100u | 0x80000000u | kTQDocumentViewReferenceFrame);

    // Every bit of the table survives the dictionary form, which also says yes to the old keys.
    const std::uint32_t all =
        0x1FF | 0x800000 | 0x1000000 | 0x2000000 | 0x4000000 | 0x10000000 | 0x40000000 | 0x80000000;
    // The case 0 shows that cleared bits are written as false: if the reference frame entry were
    // left out, reading would turn it on again.
    for (const std::uint32_t options : {all, 0x4u | 0x40000000u, 0u}) {
        const Ref<Dictionary> d = dictionaryWithDocumentViewOptions(options);
        EXPECT_EQ(getDocumentViewOptions(*d), options);
        // The value all has 16 bits, 9 from 0x1FF and 7 single ones. With the two old keys checked
        // next, that makes 18 entries, whatever the options are.
        EXPECT_EQ(d->count(), 18u);
        EXPECT_TRUE(d->valueForKey<Number>(QStringLiteral("toolbar"))->boolValue());
        EXPECT_TRUE(d->valueForKey<Number>(QStringLiteral("paragraph-ruler"))->boolValue());
    }
    // Bits outside the table are not stored.
    EXPECT_EQ(getDocumentViewOptions(*dictionaryWithDocumentViewOptions(0x200 | 0x1)), 0x1u);
}

TEST(WindowViewOptions, ThreeBitsAndTheDeprecatedEntries) {
    // 0 to 7 are all the combinations of three bits.
    for (std::uint16_t options = 0; options < 8; ++options)
        EXPECT_EQ(getWindowViewOptions(*dictionaryWithWindowViewOptions(options)), options);
    EXPECT_EQ(getWindowViewOptions(*flags({{"ruler", true}})), kTQWindowViewRuler);

    struct Case {
        std::initializer_list<std::pair<const char*, bool>> entries;
        std::uint16_t in, out;
    };
    // An entry present sets or clears its bit, and an absent one leaves it as it was. In the
    // second case the toolbar bit goes in, its false entry clears it, and the paragraph-ruler
    // entry adds the ruler.
    const Case cases[] = {
        {{{"paragraph-ruler", false}}, kTQWindowViewRuler | kTQWindowViewBottomBar, kTQWindowViewBottomBar},
        {{{"paragraph-ruler", true}, {"toolbar", false}}, kTQWindowViewToolbar, kTQWindowViewRuler},
        {{}, kTQWindowViewToolbar | kTQWindowViewRuler, kTQWindowViewToolbar | kTQWindowViewRuler},
    };
    for (const Case& c : cases) EXPECT_EQ(readDeprecatedViewOptionsToWindowViewOptions(*flags(c.entries), c.in), c.out);
}

TEST(TrackChangesMode, TextsBothWays) {
    const char* texts[] = {"off", "on", "paused"};
    for (std::int32_t mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(stringWithTrackChangesMode(mode), QString::fromUtf8(texts[mode]));
        EXPECT_EQ(trackChangesModeValue(QString::fromUtf8(texts[mode])), mode);
    }
    // Modes outside 0 to 2 give an empty string on either side of the range.
    EXPECT_EQ(stringWithTrackChangesMode(3), QString());
    EXPECT_EQ(stringWithTrackChangesMode(-1), QString());

    // The capture has to exist before the call whose message it collects.
    LogCapture log;
    // The match is case-sensitive. An unknown text gives 0, the same value as "off", so the log
    // message is what tells the two apart.
    EXPECT_EQ(trackChangesModeValue(QStringLiteral("On")), 0);
    EXPECT_TRUE(log.messages().contains(QStringLiteral("trackChangesModeValue couldn't find mode for string: On")))
        << log.messages().join(u'\n').toStdString();
}

TEST(DocumentSelectionRange, DataHoldsTheRangeAndRefusesOtherSizes) {
    // One end of the range lies in a table cell, so more than a plain character index has to
    // survive the conversion to bytes.
    const TQTextLocationRange range = TQTextLocationRangeMake(3, TQTextLocationMakeTableCell(20, 1, 4));
    const auto back = documentSelectionRangeFromData(dataWithDocumentSelectionRange(range).get());
    ASSERT_TRUE(back);
    EXPECT_TRUE(TQTextLocationRangesEqual(*back, range));
    // Data of the wrong size and null data both give no range, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(documentSelectionRangeFromData(Data::with(QByteArray("short")).get()));
    EXPECT_FALSE(documentSelectionRangeFromData(nullptr));
}

}  // namespace
}  // namespace kavrit
