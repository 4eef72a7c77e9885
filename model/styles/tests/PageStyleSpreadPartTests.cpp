/*
 * Checks the page background image and the attributes of one spread part, the header, footer,
 * colour and image of a page. Both are values: a method that sets something returns another object
 * and leaves the source as it was. Plain tests cover defaults, equality and changed copies, while
 * those that read or write a spread part as XML use the SpreadPartTest fixture, whose text coder
 * records how it was called.
 */
#include "model/styles/TQPageBackgroundImage.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "model/styles/tests/PlainTextCoder.h"
#include "model/styles/tests/StyleArchiveRoundTrip.h"
#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include "base/xml/TQXMLNSStringBuilder.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit {

namespace {

class SpreadPartTest : public ::testing::Test {
protected:
    styletest::PlainTextCoderScope coderScope_;
    // Refers into coderScope_, so it must stay declared after it; members are initialised in the
    // order of declaration.
    styletest::PlainTextCoder& coder = coderScope_.coder;
};

const TQBackgroundImagePositioning* position(int v) {
    return TQBackgroundImagePositioning::backgroundImagePositioningWithValue(v);
}

// The null image is one shared object, and reading an empty element gives back that very object,
// so a pointer comparison is enough to recognise it.
TEST(PageBackgroundImage, NullImageWritesNothingAndReadsBackShared) {
    const auto null = TQPageBackgroundImage::nullImage();
    EXPECT_EQ(null.get(), TQPageBackgroundImage::nullImage().get());
    EXPECT_EQ(null->alpha(), 0.0);
    testxml::BufferEncoder encoder;
    EXPECT_EQ(encoder.encode(*null, QStringLiteral("background-image")), QByteArray("<background-image/>"));
    const auto back =
        testxml::readAs<TQPageBackgroundImage>(TQPageBackgroundImage::xmlBuilder(), "<background-image/>");
    EXPECT_EQ(back.get(), null.get());

    // Setting the alpha of the null image makes a new object without a name. It too is written as
    // an empty element, so its alpha of 0.5 does not reach the file.
    const auto unnamed = null->imageBySettingAlpha(0.5);
    EXPECT_NE(unnamed.get(), null.get());
    testxml::BufferEncoder e2;
    EXPECT_EQ(e2.encode(*unnamed, QStringLiteral("i")), QByteArray("<i/>"));
}

TEST(PageBackgroundImage, AlphaDefaultsToOneAndEquality) {
    const auto read = testxml::readAs<TQPageBackgroundImage>(
        TQPageBackgroundImage::xmlBuilder(), "<i><image-name>logo</image-name><positioning value='tile'/></i>");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->imageName().value_or(QString()), QStringLiteral("logo"));
    // An image read without an alpha is fully opaque, unlike the null image with its alpha of 0.
    EXPECT_EQ(read->alpha(), 1.0);

    const auto a = makeRef<TQPageBackgroundImage>(QStringLiteral("x"), nullptr, position(9), 0.5);
    EXPECT_FALSE(a->isDeeplyEqual(*a->imageBySettingAlpha(0.6), false));
    EXPECT_TRUE(a->isDeeplyEqual(*a->imageBySettingAlpha(0.5), false));
    EXPECT_FALSE(a->isDeeplyEqual(*a->imageBySettingPositioning(position(10)), false));
    // NaN is not equal to itself, so the first check can pass only because the same object is
    // recognised before the numbers are compared. Two objects that both hold NaN differ.
    const auto nan = a->imageBySettingAlpha(std::nan(""));
    EXPECT_TRUE(nan->isDeeplyEqual(*nan, false));
    EXPECT_FALSE(nan->isDeeplyEqual(*a->imageBySettingAlpha(std::nan("")), false));
    EXPECT_FALSE(TQPageBackgroundImage::nullImage()->isDeeplyEqual(
        *TQPageBackgroundImage::nullImage()->imageBySettingAlpha(0), false))
        << "two distinct unnamed images differ";

    QByteArray xml;
    const auto back =
        refCast<const TQPageBackgroundImage>(styletest::roundTrip(a, TQPageBackgroundImage::xmlBuilder(), &xml));
    ASSERT_TRUE(back) << xml.toStdString();
    EXPECT_TRUE(back->isEqual(*a)) << xml.toStdString();
}

TEST(SpreadPartAttributes, DefaultsAndAttributeForKey) {
    const auto s = makeRef<TQSpreadPartAttributes>();
    EXPECT_TRUE(s->backgroundColor()->isEqual(*TQColorValue::withWhiteAlpha(1)));
    EXPECT_EQ(s->hasHeader(), TQBool::no());
    EXPECT_EQ(s->autoFooterHeight(), TQBool::yes());
    EXPECT_EQ(s->headerHeight()->number(), 0.0);
    // The default text is not empty but holds the single character U+0003.
    EXPECT_EQ(s->headerText()->string(), QString(QChar(0x0003)));
    EXPECT_EQ(s->backgroundImage().get(), TQPageBackgroundImage::nullImage().get());

    // A spread part does not know which pages it serves, so the odd, even and first-page forms of
    // a key all lead to the same field.
    EXPECT_EQ(s->attributeForKey(kEvenFooterHeightOverride).get(), s->footerHeight().get());
    EXPECT_EQ(s->attributeForKey(kFirstPageFooterHeightOverride).get(), s->footerHeight().get());
    EXPECT_EQ(s->attributeForKey(kOddHeaderAutoHeightOverride).get(), s->autoHeaderHeight());
    try {
        // A key without a page prefix is refused with an exception. The failure recorded on the
        // next line catches the case where nothing is thrown.
        s->attributeForKey(QStringLiteral("footerHeightOverride"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kInternalInconsistencyException);
        // Compares only the beginning, because a description of the object follows.
        EXPECT_TRUE(
            e.reason().startsWith(QStringLiteral("attributeForKey:key unknown key: footerHeightOverride object: ")));
    }
}

TEST(SpreadPartAttributes, ChangedCopies) {
    const auto s = makeRef<TQSpreadPartAttributes>();
    Dictionary d;
    d.setObjectForKey(ObjectRef(TQBool::yes()), kOddHeaderVisibleOverride);
    d.setObjectForKey(TQFloat::floatWithNumber(30), kEvenHeaderHeightOverride);
    d.setObjectForKey(String::with(QStringLiteral("not a bool")), kOddFooterVisibleOverride);

    // When nothing is taken the same object comes back, here because the listed key has no value
    // in the dictionary. Entries that are in the dictionary but not listed are passed over as
    // well.
    EXPECT_EQ(s->spreadPartAttributesBySettingAttributesFromDictionary({kOddFooterTextOverride}, d).get(), s.get());
    EXPECT_EQ(s->spreadPartAttributesBySettingAttributesFromDictionary({QStringLiteral("other")}, d).get(), s.get());
    EXPECT_EQ(s->spreadPartAttributesBySettingAttributesFromDictionary({kOddFooterVisibleOverride}, d).get(), s.get())
        << "a value of the wrong kind is not taken";

    // Setting a single value makes a new object even when the value is the one already held, so a
    // caller cannot use the pointer to tell whether anything changed.
    const auto same =
        s->spreadPartAttributesBySettingValueForKey(ObjectRef(TQBool::no()), kFirstPageHeaderVisibleOverride);
    EXPECT_NE(same.get(), s.get());
    EXPECT_TRUE(same->isEqual(*s));

    // An odd-page key and an even-page key both act on this one part: the header becomes visible
    // and its height 30, while the source keeps its hidden header.
    const auto changed = s->spreadPartAttributesBySettingAttributesFromDictionary(
        {kOddHeaderVisibleOverride, kEvenHeaderHeightOverride}, d);
    EXPECT_EQ(changed->hasHeader(), TQBool::yes());
    EXPECT_EQ(changed->headerHeight()->number(), 30.0);
    EXPECT_EQ(s->hasHeader(), TQBool::no());
}

TEST(SpreadPartAttributes, TextsAreCopied) {
    const auto text = AttributedString::make(QStringLiteral("Header\u0003"));
    const auto s = makeRef<TQSpreadPartAttributes>(nullptr, TQBool::yes(), nullptr, text, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
    // The text can still be changed by its owner. Replacing its first six characters turns it into
    // Changed plus U+0003, but the attributes made their own copy and keep Header.
    text->replaceCharactersInRangeWithString(Range{0, 6}, QStringLiteral("Changed"));
    EXPECT_EQ(s->headerText()->string(), QStringLiteral("Header\u0003"));
}

TEST_F(SpreadPartTest, XMLRoundTripThroughTheTextCoder) {
    // Header and footer get opposite flags and different texts and heights, 20 against 18, so a
    // mix-up between the two would show.
    const auto s = makeRef<TQSpreadPartAttributes>(
        TQColorValue::withRGBA(1, 0.5, 0), TQBool::yes(), TQBool::no(), AttributedString::make(QStringLiteral("Head")),
        AttributedString::make(QStringLiteral("Foot")), TQFloat::floatWithNumber(20), TQFloat::floatWithNumber(18),
        TQBool::no(), TQBool::yes(), makeRef<TQPageBackgroundImage>(QStringLiteral("bg"), nullptr, position(10), 0.25));
    QByteArray xml;
    const auto back =
        refCast<const TQSpreadPartAttributes>(styletest::roundTrip(s, TQSpreadPartAttributes::xmlBuilder(), &xml));
    ASSERT_TRUE(back) << xml.toStdString();
    EXPECT_TRUE(back->isEqual(*s)) << xml.toStdString();
    EXPECT_TRUE(xml.contains("version='1'")) << xml.toStdString();
    EXPECT_EQ(coder.encodeFlags.load(), 2u);
    EXPECT_EQ(coder.decodeFlags.load(), 10u);
    // One entry each for the header and the footer text.
    ASSERT_EQ(coder.processed.size(), 2u);
    EXPECT_EQ(coder.processed[0], (std::pair<int, std::int64_t>{5, 1}));
}

// Elements missing from a file take the defaults.
TEST_F(SpreadPartTest, MissingElementsTakeDefaults) {
    const auto read = testxml::readAs<TQSpreadPartAttributes>(TQSpreadPartAttributes::xmlBuilder(),
                                                              "<spa><header-visible value='yes'/></spa>");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->hasHeader(), TQBool::yes());
    EXPECT_EQ(read->autoHeaderHeight(), TQBool::yes());
    EXPECT_EQ(read->backgroundImage().get(), TQPageBackgroundImage::nullImage().get());
    // Missing texts become default texts and not null; this is asserted before they are
    // dereferenced.
    ASSERT_TRUE(read->headerText() && read->footerText());
    EXPECT_EQ(read->footerText()->string(), QString(QChar(0x0003)));
    EXPECT_TRUE(read->backgroundColor() && read->headerHeight());
    EXPECT_TRUE(coder.processed.empty()) << "texts not in the file are not upgraded";
}

}  // namespace

}  // namespace kavrit
