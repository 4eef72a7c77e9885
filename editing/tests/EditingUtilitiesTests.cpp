// A rectangle kept inside a bounding rectangle, and the size a text box needs for its text.

#include "editing/TQEditingUtilities.h"
#include "editing/TQKeycap.h"

#include "editing/tests/EmbeddedTextTestSupport.h"

#include "model/content/TQTextBox.h"
#include "model/vocabulary/TQSmallEnums.h"

namespace kavrit::embedtest {
namespace {

TEST(MoveRectInsideRect, KeepsAStripOfTheInsetInsideAndNeverChangesTheSize) {
    const Rect bounds{{0, 0}, {100, 100}};
    const struct {
        const char* name;
        Rect r;
        Point origin;
    } cases[] = {
        {"partly inside: unchanged", {{90, 90}, {40, 40}}, {90, 90}},
        {"beyond the right and bottom", {{150, 130}, {20, 20}}, {99, 99}},
        {"beyond the left and top", {{-50, -40}, {20, 20}}, {-19, -19}},
        {"beyond the right only", {{120, 10}, {20, 20}}, {99, 10}},
    };
    for (const auto& c : cases) {
        const Rect moved = TQMoveRectInsideRect(c.r, bounds, 1);
        EXPECT_EQ(moved.origin.x, c.origin.x) << c.name;
        EXPECT_EQ(moved.origin.y, c.origin.y) << c.name;
        EXPECT_EQ(moved.size.width, c.r.size.width) << c.name;
        EXPECT_EQ(moved.size.height, c.r.size.height) << c.name;
    }
}

using TextBoxFitting = EmbeddedTextDocument;

TEST_F(TextBoxFitting, AFramedBoxHasItsPaddingAndHalfItsLineAsMarginAndStaysWithinTheLimit) {
    const auto box = TQTextBox::textBoxWithText(
        *styledText(QStringLiteral("a text box with a line far longer than one hundred points")), {50, 50});
    box->setPadding(4);
    box->setFrameLineWidth(2);
    box->setFrameStrokeType(TQStrokeType::strokeTypeWithValue(1));
    EXPECT_EQ(TQTextBoxInnerMargin(*box), 5.0);
    box->setFrameStrokeType(TQStrokeType::strokeTypeWithValue(0));
    EXPECT_EQ(TQTextBoxInnerMargin(*box), 4.0) << "no frame drawn";
    box->setFrameStrokeType(TQStrokeType::strokeTypeWithValue(1));

    const Size limited = TQTextBoxFittingSizeForWidth(*box, 0, {100, 0});
    EXPECT_EQ(limited.width, 100.0);
    const Size wide = TQTextBoxFittingSizeForWidth(*box, 0, {10000, 0});
    EXPECT_GT(wide.width, 100.0);
    EXPECT_EQ(wide.width, std::ceil(wide.width));
    EXPECT_GT(limited.height, wide.height) << "the narrow box wraps into more lines";
    EXPECT_EQ(TQTextBoxFittingSizeForWidth(*box, 0, {100, 20}).height, 20.0);
    EXPECT_EQ(TQTextBoxFittingSizeForWidth(*box, 300, {100, 0}).width, 300.0) << "a given width is kept";
}

// X keycodes of a pc105 keyboard: the keys of "1", "q", "y", "a" and "l" in the US layout.
constexpr std::uint32_t kKey1 = 10, kKeyQ = 24, kKeyY = 29, kKeyA = 38, kKeyL = 46;
constexpr std::uint32_t kSecondGroup = 1u << 13;

TEST(Keycap, TheKeysCharacterInTheEventsGroupWithoutModifiers) {
    const struct {
        const char* layouts;
        std::uint32_t keycode;
        std::uint32_t nativeModifiers;
        const char* characters;
        char16_t keycap;
    } cases[] = {
        {"us", kKeyQ, 0, "Q", u'q'},
        {"us", kKey1, 0, "!", u'1'},  // Shift held: the unshifted character
        {"fr", kKeyQ, 0, "a", u'a'},
        {"de", kKeyY, 0, "z", u'z'},
        {"us,fr", kKeyQ, kSecondGroup, "a", u'a'},
        {"us,fr", kKeyQ, 0, "q", u'q'},
        // A Hebrew key gives its Latin character from the other group, as shortcuts read it.
        {"il,us", kKeyL, 0, "\u05DA", u'l'},
        {"us,il", kKeyL, kSecondGroup, "\u05DA", u'l'},
        // Without a Latin group, the US layout's.
        {"ara", kKeyA, 0, "", u'a'},
        {"il", kKeyL, 0, "\u05DA", u'l'},
        // No keycode, or a key without a character: the event's characters.
        {"us", 0, 0, "x", u'x'},
        {"us", 50, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.layouts)).arg(c.keycode).toStdString());
        const std::unique_ptr<TQKeyboardLayout> layout = TQKeyboardLayout::withNames(QLatin1String(c.layouts));
        ASSERT_TRUE(layout) << "the layouts of the keyboard data compile";
        const TQKeycapKey key{
            .keycode = c.keycode, .nativeModifiers = c.nativeModifiers, .characters = QString::fromUtf8(c.characters)};
        EXPECT_EQ(TQKeycapValueInLayout(key, layout.get()), c.keycap);
    }
    EXPECT_EQ(TQKeycapValueInLayout({.keycode = kKeyQ, .characters = QStringLiteral("w")}, nullptr), u'w')
        << "no layout: the characters";
}

// Shortcuts read a key of a Hebrew or Arabic group by its Latin character: the first Latin
// group's, else the US layout's; in a Latin group the key's own character is theirs (0 here).
TEST(Keycap, ALatinShortcutCharacterOnlyForAGroupWithoutLatinLetters) {
    const struct {
        const char* layouts;
        std::uint32_t keycode;
        std::uint32_t nativeModifiers;
        char16_t latin;
    } cases[] = {
        {"il", kKeyL, 0, u'l'},
        {"ara", kKeyA, 0, u'a'},
        {"us,il", kKeyL, kSecondGroup, u'l'},
        {"fr,ara", kKeyQ, kSecondGroup, u'a'},
        {"il", kKeyQ, 0, u'q'},  // "/" in il
        {"us", kKeyQ, 0, 0},
        {"de", kKeyY, 0, 0},
        {"us,il", kKeyL, 0, 0},
        {"il", 50, 0, 0},  // Shift: no character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.layouts)).arg(c.keycode).toStdString());
        const std::unique_ptr<TQKeyboardLayout> layout = TQKeyboardLayout::withNames(QLatin1String(c.layouts));
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->latinShortcutCharacter(c.keycode, (c.nativeModifiers >> 13) & 3), c.latin);
    }
}

}  // namespace
}  // namespace kavrit::embedtest
