// The typed-stream forms of the style model, on streams made by the tests' writer.

#include "model/styles/TQPageModel.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/styles/TQStyleLegacyClasses.h"
#include "model/styles/TQStyleSet.h"
#include "model/styles/TQTabGroup.h"
#include "model/styles/tests/LegacyStreams.h"

#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQColorValue.h"
#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/tests/LogCapture.h"

#include <QDir>
#include <QFile>

#include "platform/archives/tests/FuzzSeeds.h"
#include "platform/archives/tests/TypedStreamDecoding.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace legacystreams;

// Decodes a stream whose top item is the object itself. The error may be left out when only
// success or failure matters, as in the truncation loop.
ObjectRef decode(const QByteArray& bytes, Error* error = nullptr) {
    return TQTypedStreamUnarchiver::unarchiveObjectWithData(bytes, TQStyleLegacyClasses(), error);
}

template <class T>
auto decodeBeforeEnd(const QByteArray& bytes) {
    // Counterpart of inEndedArray: the bytes given here must come from a stream wrapped by it.
    return typedstreamtest::decodeBeforeEnd<T>(bytes, TQStyleLegacyClasses());
}

// Gives -1 when the object is not a TQFloat. No test here expects -1, so a wrong type shows up as
// a plain mismatch.
double floatOf(const ObjectRef& o) {
    const auto* f = objectCast<const TQFloat>(o.get());
    return f ? f->number() : -1;
}

// Compares a version whose missing fields must be filled in, one that stores them, and one the
// reader does not know.
TEST(LegacyParagraphStyle, VersionZeroTakesTheOlderDefaultsAndUnknownVersionsAreLogged) {
    TypedStreamWriter w;
    inEndedArray(w, [&] { writeParagraphStyle(w, 0); });
    const auto style = decodeBeforeEnd<TQParagraphStyle>(w.bytes());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->name(), QStringLiteral("Body"));
    EXPECT_EQ(style->styleID(), QStringLiteral("TQPS-1"));
    const auto* tabs = objectCast<const TQTabGroup>(style->attributeForKey(xml_tab_stops).get());
    ASSERT_TRUE(tabs);
    // The version 0 stream holds no tab group; the reader has to supply an empty one instead of
    // leaving the attribute unset.
    EXPECT_TRUE(tabs->array().empty());
    // A pointer comparison: the attribute must be the shared yes instance, not merely an equal
    // value.
    EXPECT_EQ(style->attributeForKey(xml_space_above_top).get(), TQBool::yes());
    // No 100 is written in the version 0 stream, so this value can come only from the reader's
    // defaults.
    EXPECT_EQ(floatOf(style->attributeForKey(xml_whitespace_compression_limit)), 100);
    const auto* margins = objectCast<const TQParagraphMargins>(style->attributeForKey(xml_margins).get());
    ASSERT_TRUE(margins);
    EXPECT_EQ(margins->start(), 10);
    EXPECT_EQ(margins->indent(), 15);

    // Version 5 stores the flag itself (here no) and the twenty-five objects.
    TypedStreamWriter five;
    inEndedArray(five, [&] { writeParagraphStyle(five, 5); });
    const auto fifth = decodeBeforeEnd<TQParagraphStyle>(five.bytes());
    ASSERT_TRUE(fifth);
    // The stored no differs from the yes that version 0 is given, which proves that the flag was
    // read and not defaulted.
    EXPECT_EQ(fifth->attributeForKey(xml_space_above_top).get(), TQBool::no());
    EXPECT_EQ(floatOf(fifth->attributeForKey(xml_space_above)), 6);

    // Has to exist before the decode below, or the message about the version would be missed.
    const LogCapture log;
    TypedStreamWriter six;
    // Carries the 25 items of version 5 under the number 6. The reader must still return an
    // object, but leave its name empty instead of taking fields from a layout it does not know.
    inEndedArray(six, [&] { writeParagraphStyle(six, 6); });
    const auto unknown = decodeBeforeEnd<TQParagraphStyle>(six.bytes());
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->name().isEmpty());
    EXPECT_TRUE(log.messages().contains(QStringLiteral("Unknown version of paragraph style")));
}

TEST(LegacySectionStyle, VersionZeroReadsElevenObjectsVersionOneTwelve) {
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        TypedStreamWriter w;
        inEndedArray(w, [&] { writeSectionStyle(w, version); });
        const auto style = decodeBeforeEnd<TQSectionStyle>(w.bytes());
        ASSERT_TRUE(style);
        EXPECT_EQ(style->name(), QStringLiteral("Two columns"));
        ASSERT_TRUE(style->backgroundColor());
        // The stream holds the same drawn byte for both versions, so the difference comes from how
        // the reader treats version 0.
        EXPECT_EQ(style->backgroundColor()->isDrawn(), version == 1);
        // The 8 is the twelfth item, present only in version 1; without it the space falls back to
        // 0.
        EXPECT_EQ(style->spaceAboveColumn()->number(), version == 1 ? 8 : 0);
    }
}

TEST(LegacySpreadParts, VersionZeroIsWhiteWithTwentyPointHeightsVersionThreeReadsSeven) {
    TypedStreamWriter w;
    inEndedArray(w, [&] { writeSpreadPart(w, 0, true); });
    const auto zero = decodeBeforeEnd<const TQSpreadPartAttributes>(w.bytes());
    ASSERT_TRUE(zero);
    // Version 0 stores neither a colour nor heights, so the white and both values of 20 are
    // defaults.
    EXPECT_TRUE(zero->backgroundColor()->isEqual(*TQColorValue::withWhiteAlpha(1, 1)));
    EXPECT_EQ(zero->headerHeight()->number(), 20);
    EXPECT_EQ(zero->footerHeight()->number(), 20);
    EXPECT_EQ(zero->hasHeader(), TQBool::yes());
    EXPECT_EQ(zero->autoHeaderHeight(), TQBool::yes());
    EXPECT_EQ(zero->headerText()->string(), QStringLiteral("Header"));

    TypedStreamWriter three;
    inEndedArray(three, [&] { writeSpreadPart(three, 3, true); });
    const auto third = decodeBeforeEnd<const TQSpreadPartAttributes>(three.bytes());
    ASSERT_TRUE(third);
    // Red is the first item of version 3 and 30 the first height. Reading them in the right places
    // shows that the leading colour did not shift the other fields.
    EXPECT_TRUE(third->backgroundColor()->isEqual(*TQColorValue::withRGBA(1, 0, 0, 1)));
    EXPECT_EQ(third->headerHeight()->number(), 30);
}

TEST(LegacyPageStyle, VersionZeroReadsSixObjectsAndHasNoDifferentFirstPage) {
    TypedStreamWriter w;
    // Type 1 means even-odd, hence the yes for different odd and even pages below.
    inEndedArray(w, [&] { writePageStyle(w, 0, 1); });
    const auto style = decodeBeforeEnd<TQPageStyle>(w.bytes());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->differentFirstPage(), TQBool::no());
    EXPECT_EQ(style->differentOddAndEven(), TQBool::yes());
    // With no first page flags in version 0, the first page must get the same attributes as the
    // odd pages, compared by content.
    EXPECT_TRUE(style->firstAttributes()->isDeeplyEqual(*style->oddAttributes(), true));

    // Version 1 hides the first page's header: a different first page.
    TypedStreamWriter one;
    // Type 0 means any page, so odd and even pages agree here and only the first page stands out.
    inEndedArray(one, [&] { writePageStyle(one, 1, 0); });
    const auto first = decodeBeforeEnd<TQPageStyle>(one.bytes());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->differentFirstPage(), TQBool::yes());
    EXPECT_EQ(first->differentOddAndEven(), TQBool::no());
    EXPECT_EQ(first->firstAttributes()->hasHeader(), TQBool::no());
}

TEST(LegacyStyleSet, VersionTwoGainsADefaultSectionStyle) {
    TypedStreamWriter w;
    // The set is the top item of its stream, without the ended array, because it is read by decode
    // and not by decodeBeforeEnd.
    writeStyleSet(w, 2);
    Error error;
    const auto set = refCast<const TQStyleSet>(decode(w.bytes(), &error));
    ASSERT_TRUE(set) << error.text().toStdString();
    EXPECT_EQ(set->name(), QStringLiteral("Old set"));
    // Version 2 writes no section array, so this one style is made by the reader. The size is
    // asserted first because front() on an empty vector is undefined.
    ASSERT_EQ(set->stylesOfKind(TQStyleKind::Section).size(), 1u);
    EXPECT_EQ(set->stylesOfKind(TQStyleKind::Section).front()->name(), QStringLiteral("Default section style"));
    // The added section style is not named as the default. A null QString equals an empty one, so
    // the check accepts either.
    EXPECT_EQ(set->defaultStyleIDOfKind(TQStyleKind::Section), QString());
    // Taken from the second of the five identifiers that version 2 stores.
    EXPECT_EQ(set->defaultStyleIDOfKind(TQStyleKind::Paragraph), QStringLiteral("TQPS-1"));
    ASSERT_EQ(set->stylesOfKind(TQStyleKind::Paragraph).size(), 1u);
    EXPECT_EQ(set->stylesOfKind(TQStyleKind::Page).size(), 1u);
}

TEST(LegacyStyleSet, DataReadsTheTypedStreamFormWithNewIdentifiers) {
    TypedStreamWriter w;
    writeStyleSet(w, 3);
    // The template argument names the XML unarchiver, yet the bytes are a typed stream: the call
    // has to recognise the older form by itself.
    const auto legacy = TQStyleSet::makeUniqueFromDefaultData<TQXMLUnarchiver>(w.bytes());
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->name(), QStringLiteral("Old set"));
    // The name is kept while the identifiers are replaced, both for the set and for the styles
    // inside it, so a set made from this data does not share identifiers with its source.
    EXPECT_NE(legacy->stylesetID(), QStringLiteral("TQSS-old"));
    ASSERT_EQ(legacy->stylesOfKind(TQStyleKind::Paragraph).size(), 1u);
    EXPECT_NE(legacy->stylesOfKind(TQStyleKind::Paragraph).front()->styleID(), QStringLiteral("TQPS-1"));

    const LogCapture log;
    // Half a stream and bytes of neither form must both give null. The log is checked once after
    // both, so it shows that something was reported, not which of the two calls did it.
    EXPECT_FALSE(TQStyleSet::makeUniqueFromDefaultData<TQXMLUnarchiver>(w.bytes().left(w.bytes().size() / 2)));
    EXPECT_FALSE(TQStyleSet::makeUniqueFromDefaultData<TQXMLUnarchiver>(QByteArray("neither")));
    EXPECT_FALSE(log.messages().isEmpty());
}

TEST(LegacyPageModel, ResolvesHeadersAgainstItsPageStyleAndConverts) {
    TypedStreamWriter w;
    writePageModel(w, 0, {});
    Error error;
    const auto zero = refCast<const TQPageModel>(decode(w.bytes(), &error));
    ASSERT_TRUE(zero) << error.text().toStdString();
    // Compares pointers: a page model without a style of its own has to use the shared default.
    EXPECT_EQ(zero->pageStyle(), TQPageStyle::defaultPageStyle().get());
    EXPECT_FALSE(zero->isStartOfNewCount());
    EXPECT_EQ(zero->countOrigin(), 0);
    // The page index is counted from zero, so index 3 without a restart is page 4.
    EXPECT_EQ(zero->effectivePageNumber(), 4);
    const auto converted = zero->convertedAttributesDict();
    // One entry is present even though the version 0 stream holds no attributes at all.
    EXPECT_EQ(converted->count(), 1u);

    struct Case {
        bool header;
        double headerHeight;
        double expectedHeight;
    };
    // The column is 300 high. A header of 50 leaves 250, but one of 200 leaves 200 and not 100, so
    // the height a header may take is limited. With the header off, the stored 200 is ignored and
    // all 300 remain.
    for (const Case c : {Case{true, 200, 200}, Case{false, 200, 300}, Case{true, 50, 250}}) {
        SCOPED_TRACE(c.headerHeight);
        TypedStreamWriter one;
        writePageModel(one, 1, {{"hasHeaderOverride", c.header}}, c.headerHeight);
        const auto page = refCast<const TQPageModel>(decode(one.bytes(), &error));
        ASSERT_TRUE(page) << error.text().toStdString();
        EXPECT_EQ(page->columnRectMinusHeaderAndFooter().size.height, c.expectedHeight);
        // The header shortens the column without moving its origin, which stays at 40 in all three
        // cases.
        EXPECT_EQ(page->columnRectMinusHeaderAndFooter().origin.y, 40);
        EXPECT_TRUE(page->isStartOfNewCount());
        const auto d = page->convertedAttributesDict();
        EXPECT_EQ(d->valueForKey<Number>(kPageNumberingRestartOrigin)->intValue(), 7);
        // The stream has one key for header visibility and one for its height, while the converted
        // dictionary has separate odd and even keys. One of each is sampled here.
        EXPECT_TRUE(d->objectForKey(kOddHeaderVisibleOverride));
        EXPECT_TRUE(d->objectForKey(kEvenHeaderHeightOverride));
    }
}

TEST(LegacyStreams, TruncatedStylesFailWholeAndSeedTheFuzzer) {
    const std::vector<std::pair<const char*, QByteArray>> seeds = allSeedStreams();
    for (const auto& [name, bytes] : seeds) {
        SCOPED_TRACE(name);
        Error error;
        // A stream that does not decode whole ends the test here, so it is never written out as a
        // seed.
        ASSERT_TRUE(decode(bytes, &error)) << error.text().toStdString();
        // Tries the empty prefix and then each seventh length short of the full size. A reader
        // that returned a partly filled object for cut data would fail here.
        for (qsizetype n = 0; n < bytes.size(); n += 7) EXPECT_FALSE(decode(bytes.left(n))) << n;
    }
    fuzzseeds::writeSeeds(QStringLiteral(KAVRIT_SOURCE_DIR), "typed_stream_reader", seeds);
}

}  // namespace
}  // namespace kavrit
