/*
 * Checks the background colour and the cell border as immutable values: changed copies, equality
 * and hash, drawing, and their XML form. The XML tests encode a value with write, compare the
 * exact text in some cases, and read it back through the class's own xmlBuilder. Drawing is
 * observed through a fake context that collects fills instead of painting. Where EXPECT_EQ is
 * given two references it tests for the same object, while isEqual tests for equal content.
 */
#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace kavrit {

namespace {

// Encodes the value as the element v with a fresh encoder, so each result is a complete document
// that readAs can take directly.
QByteArray write(const TQXMLCoding& value) {
    testxml::BufferEncoder encoder;
    return encoder.encode(value, QStringLiteral("v"));
}

// A drawing context that records the fill colours set on it.
struct FakeContext {
    struct Fill {
        TQRGBColor color;
        double alpha;
    };
    std::vector<Fill> fills;
};
// Nothing in this file calls this function by name; it is reached through setInContext, so its
// name and parameters must keep matching the call made there. The context is taken by reference
// because the fill is appended to it.
void TQRGBColorSetFillColor(FakeContext& context, TQRGBColor color, double alpha) {
    context.fills.push_back({color, alpha});
}

// Each call makes a new colour object, which lets the tests tell equal colours from identical
// ones. The alpha of 0.5 differs from the 1.0 expected in the fill test, so a leaked alpha would
// show.
const auto red = [] { return TQColorValue::withRGBA(1, 0, 0, 0.5); };

}  // namespace

// ---- TQBackgroundColor ------------------------------------------------------------------------

TEST(ValueObjectBackgroundColor, FlagChangesAndEquality) {
    const auto clear = TQBackgroundColor::clearColor();
    EXPECT_FALSE(clear->isDrawn());
    EXPECT_EQ(clear, TQBackgroundColor::clearColor()) << "one immutable clear colour, shared";
    EXPECT_TRUE(clear->isEqual(*TQBackgroundColor::clearColor()));
    // The clear colour reports white components although it is not drawn.
    EXPECT_EQ(clear->tqRGBColor().Red, 1);
    EXPECT_EQ(clear->tqRGBColor().Blue, 1);

    const auto drawn = TQBackgroundColor::backgroundColorWithColor(red());
    EXPECT_TRUE(drawn->isDrawn());
    // Asking for the flag the object already has returns the object itself; only a real change
    // makes a copy, and that copy shares the colour.
    EXPECT_EQ(drawn->backgroundColorWithIsDrawn(true), drawn);
    const auto off = drawn->backgroundColorWithIsDrawn(false);
    EXPECT_FALSE(off->isDrawn());
    EXPECT_EQ(off->color(), drawn->color());
    EXPECT_FALSE(off->isEqual(*drawn));

    // Not drawn, yet the colours still count.
    EXPECT_FALSE(off->isEqual(*clear));
    EXPECT_FALSE(off->isDeeplyEqual(*clear, true));
    EXPECT_TRUE(off->isDeeplyEqual(*makeRef<TQBackgroundColor>(red(), false), false));
    EXPECT_EQ(off->hash(), makeRef<TQBackgroundColor>(red(), false)->hash());
    // Comparing with an object of another class gives false, even when it is an equal colour.
    EXPECT_FALSE(drawn->isEqual(*red()));
}

TEST(ValueObjectBackgroundColor, ComponentsDescriptionAndFill) {
    // With no colour set, the components read as black, and the call must cope with the null.
    const auto noColor = makeRef<TQBackgroundColor>(nullptr, true);
    EXPECT_EQ(noColor->tqRGBColor().Red, 0);
    EXPECT_EQ(noColor->tqRGBColor().Green, 0);
    EXPECT_EQ(noColor->tqRGBColor().Blue, 0);

    const auto drawn = TQBackgroundColor::backgroundColorWithColor(red());
    EXPECT_EQ(drawn->tqRGBColor().Red, 1);
    EXPECT_EQ(drawn->stringDescription(), QStringLiteral("red"));
    // The flag takes precedence in the description: the same red object reads as none once it is
    // not drawn.
    EXPECT_EQ(drawn->backgroundColorWithIsDrawn(false)->stringDescription(), QStringLiteral("none"));

    FakeContext context;
    // The result tells whether a fill was set. For a background that is not drawn it is false and
    // the context stays untouched.
    EXPECT_FALSE(TQBackgroundColor::clearColor()->setInContext(context));
    EXPECT_TRUE(context.fills.empty());
    EXPECT_TRUE(drawn->setInContext(context));
    // Stops the test if the count is wrong, since the lines below index the first fill.
    ASSERT_EQ(context.fills.size(), 1u);
    EXPECT_EQ(context.fills[0].color.Red, 1);
    EXPECT_EQ(context.fills[0].color.Green, 0);
    EXPECT_EQ(context.fills[0].alpha, 1.0);  // the colour's own alpha is not used
}

TEST(ValueObjectBackgroundColor, XML) {
    // A background that is not drawn still carries a colour, so the XML has to keep both the
    // colour and the flag.
    const auto off = makeRef<TQBackgroundColor>(TQColorValue::withWhiteAlpha(0.5, 1), false);
    const QByteArray xml = write(*off);
    EXPECT_EQ(xml, QByteArray("<v><value type='calibrated-white' white='0.5' alpha='1'/><opaque value='no'/></v>"));
    const auto read = testxml::readAs<TQBackgroundColor>(TQBackgroundColor::xmlBuilder(), xml);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(*off));

    const auto drawn = TQBackgroundColor::backgroundColorWithColor(TQColorValue::withRGBA(0.25, 0.5, 1, 1));
    const auto readDrawn = testxml::readAs<TQBackgroundColor>(TQBackgroundColor::xmlBuilder(), write(*drawn));
    ASSERT_TRUE(readDrawn);
    EXPECT_TRUE(readDrawn->isEqual(*drawn));

    // An empty element is valid input and yields a background that is not drawn and has no colour.
    const auto bare = testxml::readAs<TQBackgroundColor>(TQBackgroundColor::xmlBuilder(), "<v/>");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->isDrawn());
    EXPECT_FALSE(bare->color());
}

// ---- TQCellBorder -----------------------------------------------------------------------------

TEST(ValueObjectCellBorder, BleedAndChangedCopies) {
    // Type 1 bleeds by half its width, 4 / 2 = 2, whereas type 0 gives 0.5 at the same width.
    EXPECT_EQ(TQCellBorder::cellBorderWithBorderTypeWidthColor(0, 4, red())->calculateBleed(), 0.5);
    EXPECT_EQ(TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 4, red())->calculateBleed(), 2);

    const auto border = TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 4, red());
    // Setting a value that is already there returns the same border. For the colour this is
    // decided by content, not by identity.
    EXPECT_EQ(border->borderWithNewWidth(4), border);
    EXPECT_EQ(border->borderWithNewType(1), border);
    EXPECT_EQ(border->borderWithNewColor(red()), border);  // equal colour, another object

    const auto wider = border->borderWithNewWidth(6);
    EXPECT_EQ(wider->width(), 6);
    EXPECT_EQ(wider->type(), 1);
    EXPECT_EQ(wider->color(), border->color());
    const auto dashed = border->borderWithNewType(3);
    EXPECT_EQ(dashed->type(), 3);
    EXPECT_EQ(dashed->width(), 4);
    const auto blue = border->borderWithNewColor(TQColorValue::withRGBA(0, 0, 1, 1));
    EXPECT_EQ(blue->width(), 4);
    EXPECT_FALSE(blue->isEqual(*border));
    // The original still has type 1 after the copies were made, and its description names the type
    // only.
    EXPECT_EQ(border->description(), QStringLiteral("border: type: 1"));
}

TEST(ValueObjectCellBorder, Equality) {
    const auto border = TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 4, red());
    const auto same = TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 4, red());
    EXPECT_TRUE(border->isEqual(*same));
    EXPECT_EQ(border->hash(), same->hash());
    EXPECT_FALSE(border->isEqual(*TQCellBorder::cellBorderWithBorderTypeWidthColor(2, 4, red())));
    EXPECT_FALSE(border->isEqual(*TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 4, nullptr)));

    const auto nan =
        TQCellBorder::cellBorderWithBorderTypeWidthColor(1, std::numeric_limits<double>::quiet_NaN(), red());
    // NaN is unequal to itself, so this can hold only because an object is taken as equal to
    // itself before the widths are compared.
    EXPECT_TRUE(nan->isEqual(*nan));
    // For the same reason the NaN width counts as a change: borderWithNewWidth makes a new border,
    // and the two then differ in width.
    EXPECT_FALSE(nan->isEqual(*nan->borderWithNewWidth(nan->width())));
}

TEST(ValueObjectCellBorder, XML) {
    const auto border = TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 0.1, TQColorValue::withRGBA(0, 0, 1, 1));
    const QByteArray xml = write(*border);
    // The width is written with 17 significant digits, enough to restore a double exactly, so 0.1
    // appears as 0.10000000000000001.
    EXPECT_EQ(xml, QByteArray("<v><type value='solid'/><line-width value='0.10000000000000001'/>"
                              "<line-color type='calibrated-rgb' red='0' green='0' blue='1' alpha='1'/></v>"));
    const auto read = testxml::readAs<TQCellBorder>(TQCellBorder::xmlBuilder(), xml);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type(), 1);
    // Reading narrows the width to float, giving about 0.100000001 instead of 0.1. The border read
    // is therefore checked field by field rather than with isEqual.
    EXPECT_EQ(read->width(), static_cast<double>(0.1f));
    EXPECT_TRUE(TQObjectsOrNilsEqual(read->color(), border->color()));

    const auto bare = testxml::readAs<TQCellBorder>(TQCellBorder::xmlBuilder(), "<v><line-width value='2'/></v>");
    ASSERT_TRUE(bare);
    // Elements that are absent fall back to type 0 and no colour, while the width given is still
    // taken.
    EXPECT_EQ(bare->type(), 0);
    EXPECT_EQ(bare->width(), 2);
    EXPECT_FALSE(bare->color());
}

}  // namespace kavrit
