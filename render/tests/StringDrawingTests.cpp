/*
 * Draws strings into small off-screen images and judges the result by the box of inked pixels, by
 * the measuring functions, or by comparing whole images. One group of tests passes plain strings
 * with an interface style, the other attributed strings, which are first completed with system
 * styles or cut to a width. The usual path is whiteImage, then a drawing call, then inkOf, whose
 * coordinates go up like those given to the drawing functions. Drawing may keep a strike for the
 * next call on the same thread, so the last test uses a new thread for its reference picture.
 */
#include "render/TQStringDrawing.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace kavrit {
namespace {

// The inked pixels of an image in y-up coordinates (one pixel a point).
struct Ink {
    // The limits start inverted, so the first inked pixel replaces all four. They are set
    // together, which is why any() can look at maxX alone. Without ink the minima stay at 2^30 and
    // mean nothing, so tests check any() first.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool any() const { return maxX >= 0; }
};

Ink inkOf(const TQGraphicsContext& image) {
    Ink ink;
    for (int row = 0; row < image.pixelHeight(); ++row)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const std::uint32_t p = image.pixelAt(x, row);
            // Alpha below a quarter counts as nothing drawn, whatever the colour bytes hold.
            if (((p >> 24) & 0xFF) < 0x40) continue;                      // transparent
            // Only green and blue are looked at: black, pure red and pure blue text all count as
            // ink, while the pale fringe of a smoothed glyph counts as ground. A grey of 0xB0 is
            // ground, one of 0x80 is ink.
            if ((p & 0xFF) > 0xA0 && ((p >> 8) & 0xFF) > 0xA0) continue;  // white ground
            // Row 0 is the top of the image, so in an image 100 high row 49 becomes y 50.
            const int y = image.pixelHeight() - 1 - row;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

std::unique_ptr<TQGraphicsContext> whiteImage(int width, int height) {
    // No scale is passed, so a pixel index from inkOf can be compared directly with a point given
    // to a drawing call.
    auto image = TQGraphicsContext::makeImage(width, height);
    image->setFillColor({1, 1, 1, 1});
    image->fillRect(MakeRect(0, 0, width, height));
    return image;
}

// Six words, enough to need several lines in the narrow widths used below.
const QString kHebrew = QString::fromUtf8("שלום עולם טוב ויפה מאוד היום");

TEST(StringDrawing, PointIsBaselineOrLineBottom) {
    TQInterfaceStringStyle style{.size = 20};
    auto onBaseline = whiteImage(200, 100);
    drawStringAtPoint(QStringLiteral("HHH"), {10, 50}, onBaseline.get(), style, {.pointIsBaseline = true});
    const Ink a = inkOf(*onBaseline);
    ASSERT_TRUE(a.any());
    // The letter has no descender, so its lowest ink shows where the baseline went. The tolerance
    // of 1 allows for smoothing and rounding.
    EXPECT_NEAR(a.minY, 50, 1);  // "H" sits on its baseline

    auto onBottom = whiteImage(200, 100);
    drawStringAtPoint(QStringLiteral("HHH"), {10, 50}, onBottom.get(), style, {});
    const Ink b = inkOf(*onBottom);
    ASSERT_TRUE(b.any());
    // Without the option the point is the bottom of the line, so the baseline lies higher by the
    // descent, while the horizontal start stays the same.
    EXPECT_GT(b.minY, 52);  // raised by the descent
    EXPECT_NEAR(b.minX, a.minX, 1);
}

TEST(StringDrawing, ExtendLeftEndsAtThePointInBothDirections) {
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        const QString text = rtl ? QString::fromUtf8("שלום") : QStringLiteral("Hello");
        const TQInterfaceStringStyle style{.size = 20, .rightToLeft = rtl};
        auto image = whiteImage(300, 60);
        drawStringAtPoint(text, {150, 20}, image.get(), style, {.extendLeft = true, .pointIsBaseline = true});
        const Ink ink = inkOf(*image);
        ASSERT_TRUE(ink.any());
        // The point is the right end of the text in both directions, so the ink has to stop at
        // 150, and no more than 10 before it.
        EXPECT_LE(ink.maxX, 150);
        EXPECT_GT(ink.maxX, 140);
        // The measured width has to cover the inked one, with 3 points of tolerance: ink that
        // starts at x 100 asks for a width over 47.
        EXPECT_GT(sizeWithSystemFont(text, style).width, 150 - ink.minX - 3);
    }
}

TEST(StringDrawing, RightToLeftWrapsFromTheRightEdge) {
    const TQInterfaceStringStyle style{.size = 14, .rightToLeft = true};
    const Ref<TQVerticalStrikeCluster> strike = strikeForWidth(kHebrew, 120, style);
    ASSERT_TRUE(strike);
    EXPECT_GE(strike->strikes().size(), 2u);
    const double height = heightInWidth(kHebrew, 120, style);
    // Measuring the height and building the strike must agree exactly, since callers reserve room
    // with one and draw with the other.
    EXPECT_DOUBLE_EQ(height, strike->bounds().size.height);

    auto image = whiteImage(200, 200);
    drawStringInRect(kHebrew, MakeRect(20, 10, 120, 180), image.get(), style);
    const Ink ink = inkOf(*image);
    ASSERT_TRUE(ink.any());
    // The rectangle runs from x 20 to 140, so its right edge is at 140.
    EXPECT_GT(ink.maxX, 140 - 4);  // start alignment of a right-to-left paragraph: the right edge
    EXPECT_LE(ink.maxX, 140);
    // The top of the rectangle is 10 + 180 = 190; the 6 points allow for the space above the first
    // line's glyphs.
    EXPECT_NEAR(ink.maxY, 190, 6);               // top-aligned
    EXPECT_GT(ink.maxY - ink.minY, height / 2);  // more than one line
    EXPECT_LE(ink.maxY - ink.minY, height);
}

Ref<const AttributedString> modelText(const QString& text) {
    // The text ends in U+0003 and has an empty attribute dictionary, so the functions under test
    // have to supply the styles themselves.
    return AttributedString::make(text + QChar(0x0003), Ref<Dictionary>(Dictionary::make()));
}

TEST(StringDrawing, TooWideSingleLineEndsInAnEllipsis) {
    const Ref<const AttributedString> text = modelText(QStringLiteral("Annotation bubbles need room"));
    const Ref<const AttributedString> fits = truncatedKavritStringForWidth(text, 1000);
    ASSERT_TRUE(fits);
    // A text that fits comes back whole, its closing U+0003 included.
    EXPECT_EQ(fits->string(), text->string());

    const Ref<const AttributedString> cut = truncatedKavritStringForWidth(text, 60);
    ASSERT_TRUE(cut);
    const QString s = cut->string();
    // Checked before back() and left() are used, so that at least one character stands before the
    // ellipsis.
    ASSERT_GE(s.size(), 2);
    EXPECT_EQ(s.back(), QChar(0x2026));
    EXPECT_TRUE(text->string().startsWith(s.left(s.size() - 1)));
    // The full text has 29 characters with its end mark, so the cut one must have fewer than 24.
    // That rules out a result that merely swaps the last character for the ellipsis.
    EXPECT_LT(s.size(), text->string().size() - 5);
    // The result may exceed the asked width slightly, by 12 points at most.
    EXPECT_LE(sizeAsKavritString(cut).width, 60 + 12);

    auto image = whiteImage(100, 40);
    drawAsKavritStringInSingleLineAndTruncateIfNeededInRect(text, MakeRect(0, 0, 60, 40), image.get());
    EXPECT_TRUE(inkOf(*image).any());
}

TEST(StringDrawing, FirstCharacterWithoutStyleGetsTheSystemStylesOverAll) {
    const Ref<TQCharacterStyle> own = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), 30, TQColorValue::blackColor());
    Ref<AttributedString> text = AttributedString::make(QStringLiteral("ab"), Ref<Dictionary>(Dictionary::make()));
    Ref<Dictionary> styled = Dictionary::make();
    styled->setObjectForKey(own, kCharacterStyleKey);
    // The string now begins with two characters without a style, followed by two with their own.
    // The missing style at the start decides for the whole string, so "cd" loses its own style
    // too.
    text->appendAttributedString(AttributedString(QStringLiteral("cd"), styled));
    const Ref<const AttributedString> drawable = drawableKavritString(text);
    ASSERT_TRUE(drawable);
    // The completed text is a new object, so the caller's string is not the one that is returned.
    EXPECT_NE(drawable.get(), text.get());
    for (std::uint64_t i = 0; i < drawable->length(); ++i) {
        EXPECT_EQ(drawable->attributeAtIndex(kCharacterStyleKey, i).get(),
                  TQCharacterStyle::systemCharacterStyle().get());
        EXPECT_EQ(drawable->attributeAtIndex(xml_paragraph_style, i).get(),
                  TQParagraphStyle::systemParagraphStyle().get());
        EXPECT_TRUE(drawable->attributeAtIndex(xml_direction, i));
    }

    const Ref<const AttributedString> complete = drawable;
    // A string that already has its styles comes back as the same object, so completing it twice
    // costs no copy.
    EXPECT_EQ(drawableKavritString(complete).get(), complete.get());
}

TEST(StringDrawing, EmptyStringsMeasureNothing) {
    const TQInterfaceStringStyle style{.size = 9, .bold = true};
    EXPECT_EQ(heightInWidth(QString(), 158, style), 0);
    // There is no strike at all for an empty string, so a caller has to check for null before
    // using it.
    EXPECT_FALSE(strikeForWidth(QString(), 158, style));
    const Ref<const AttributedString> empty = AttributedString::make();
    EXPECT_FALSE(drawableKavritString(empty));
    EXPECT_EQ(sizeAsKavritString(empty), Size{});
    EXPECT_EQ(heightAsKavritStringInWidth(empty, 100), 0);
    // The range reaches past the end of the empty text and still answers an empty rectangle.
    EXPECT_EQ(rectForKavritStringRange(empty, {0, 1}), Rect{});
    auto image = whiteImage(20, 20);
    drawAsKavritStringInRect(empty, MakeRect(0, 0, 20, 20), image.get());
    EXPECT_FALSE(inkOf(*image).any());
}

TEST(StringDrawing, RangeRectangleCoversTheCharacters) {
    const Ref<const AttributedString> text = modelText(QStringLiteral("abcdef"));
    const Rect two = rectForKavritStringRange(text, {0, 2});
    const Rect four = rectForKavritStringRange(text, {0, 4});
    EXPECT_GT(two.size.width, 0);
    // Both ranges start at the first character, so the longer one has to be wider.
    EXPECT_GT(four.size.width, two.size.width);
    EXPECT_GT(two.size.height, 0);
}

// A string drawn again (its strike kept from the draw before) draws what it draws on a thread
// that never drew it: at its own point, in its own colour, wrapped in its own width.
TEST(StringDrawing, AStringDrawnAgainDrawsAsOnAThreadThatNeverDrewIt) {
    using Draw = std::function<void(TQGraphicsContext*)>;
    const auto atPoint = [](Point point, const TQInterfaceStringStyle& style) -> Draw {
        // Point and style are captured by value, because the returned function is called long
        // after the references passed in are gone.
        return [=](TQGraphicsContext* c) { drawStringAtPoint(kHebrew, point, c, style, {.pointIsBaseline = true}); };
    };
    const auto inRect = [](Rect rect, const TQInterfaceStringStyle& style) -> Draw {
        return [=](TQGraphicsContext* c) { drawStringInRect(kHebrew, rect, c, style); };
    };
    const TQInterfaceStringStyle plain{.size = 14};
    const TQInterfaceStringStyle red{.size = 14, .color = TQColorValue::withRGBA(1, 0, 0)};
    const TQInterfaceStringStyle blue{.size = 14, .color = TQColorValue::withRGBA(0, 0, 1)};
    struct Case {
        const char* name;
        Draw first, again;
    } cases[] = {
        {"at another point", atPoint({10, 100}, plain), atPoint({40, 30}, plain)},
        {"in another colour", atPoint({10, 100}, red), atPoint({10, 100}, blue)},
        {"in an equal colour", atPoint({10, 100}, red),
         atPoint({10, 100}, {.size = 14, .color = TQColorValue::withRGBA(1, 0, 0)})},
        {"in another width", inRect(MakeRect(10, 10, 280, 180), plain), inRect(MakeRect(10, 10, 90, 180), plain)},
        {"in the same rectangle", inRect(MakeRect(10, 10, 120, 180), plain), inRect(MakeRect(10, 10, 120, 180), plain)},
    };
    const auto pixels = [](const TQGraphicsContext& image) {
        std::vector<std::uint32_t> all;
        for (int row = 0; row < image.pixelHeight(); ++row)
            for (int x = 0; x < image.pixelWidth(); ++x) all.push_back(image.pixelAt(x, row));
        return all;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first drawing only serves to leave a strike behind on this thread; its picture is
        // not looked at.
        auto scratch = whiteImage(300, 200);
        c.first(scratch.get());
        auto again = whiteImage(300, 200);
        c.again(again.get());
        auto fresh = whiteImage(300, 200);
        // Each case gets a new thread, which has kept nothing. It is joined at once, so the image
        // is not used by two threads at a time and is complete when it is compared.
        std::thread([&] { c.again(fresh.get()); }).join();
        // Two blank images would be equal as well, so the reference must show ink before the
        // comparison means anything.
        ASSERT_TRUE(inkOf(*fresh).any());
        EXPECT_EQ(pixels(*again), pixels(*fresh));
    }
}

}  // namespace
}  // namespace kavrit
