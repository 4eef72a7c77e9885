/*
 * Checks the popups that list enumerated values: line types, strokes, note symbols, text wrapping,
 * cell padding, author colours and the generic TQEnumPopup. One table compares whole menus for
 * different classes and flags, and the tests after it cover selection, refused values, drawn icons
 * and log lines. Values are set from code and read back through the popup's own getters, its
 * current index or its text. Changing a flag can rebuild the menu, so indices hold for the flags
 * set at that moment.
 */
#include "app/controls/TQEnumPopups.h"
#include "app/controls/tests/PopupTestSupport.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kavrit::enumpopuptest {
namespace {

using popuptest::entries;

const QString kAny = QStringLiteral("<any line>");

// One row of the menu table: the factory makes a configured popup, and expected holds its titles
// from top to bottom. A factory is stored because a widget can't be copied into the table, and
// each row gets a fresh popup this way.
struct MenuCase {
    const char* name;
    std::function<std::unique_ptr<QComboBox>()> make;
    QStringList expected;
};

TEST(EnumPopups, MenusByClassAndFlags) {
    const QString none = QStringLiteral("None"), dash = QStringLiteral("-"), empty;
    const QStringList lines = {none,
                               dash,
                               QStringLiteral("Underline"),
                               QStringLiteral("Overline"),
                               QStringLiteral("Strikethrough"),
                               dash,
                               QStringLiteral("Double Underline"),
                               QStringLiteral("Double Strikethrough"),
                               QStringLiteral("Underline and Overline")};
    QStringList nineStrokes;
    // Stroke items are drawn as icons and have an empty title, so nine empty strings stand for
    // them; only their number and place are compared here.
    for (int i = 0; i < 9; ++i) nineStrokes << empty;
    const MenuCase cases[] = {
        {"line types", [] { return std::make_unique<TQLineTypePopup>(); }, lines},
        {"line types with any item",
         [] {
             auto popup = std::make_unique<TQLineTypePopup>();
             popup->setAllowNilValue(true);
             return popup;
         },
         QStringList{kAny, dash} + lines},
        {"strokes", [] { return std::make_unique<TQStrokeTypePopup>(); }, QStringList{none} + nineStrokes},
        {"strokes with the default item",
         [] {
             auto popup = std::make_unique<TQStrokeTypePopup>();
             popup->setShowsDefaultItem(true);
             return popup;
         },
         QStringList{QStringLiteral("Default")} + nineStrokes},
        {"strokes without the none item",
         [] {
             auto popup = std::make_unique<TQStrokeTypePopup>();
             popup->setShowsNoneItem(false);
             return popup;
         },
         nineStrokes},
        {"symbols with placeholders",
         [] { return std::make_unique<TQNoteSymbolTypePopup>(); },
         {"Arabic (1, 2, 3)", "Asterisk (*, **, ***)", "Roman (i, ii, iii)", "Roman caps (I, II, III)",
          "Latin (a, b, c)", "Latin caps (A, B, C)", QString::fromUtf8("Symbol (*, \u2020, \u2021, \u00A7)"),
          QString::fromUtf8("Hebrew (\u05D0, \u05D1, \u05D2)"),
          QString::fromUtf8("Arabic Indic (\u0666, \u0665, \u0661)"),
          QString::fromUtf8("Persian (\u06F6, \u06F5, \u06F1)"),
          QString::fromUtf8("Greek (\u03B1\u0374, \u03B2\u0374, \u03B3\u0374)"),
          QString::fromUtf8("Greek (academy) (\u03B1, \u03B2, \u03B3)")}},
        {"inline wrapping",
         [] { return std::make_unique<TQWrapAroundTypePopup>(); },
         {"Don't wrap text around", "Wrap around left side", "Wrap around right side", "Wrap on both sides",
          "Wrap above and below and center", "Wrap above and below and align left",
          "Wrap above and below and align right"}},
        {"floating wrapping",
         [] {
             auto popup = std::make_unique<TQWrapAroundTypePopup>();
             popup->setIsFloating(true);
             return popup;
         },
         {"Don't wrap text around", "Wrap around left side", "Wrap around right side", "Wrap on both sides",
          "Wrap on bigger side", "Wrap above and below"}},
        {"padding",
         [] { return std::make_unique<TQCellPaddingPopup>(); },
         {"None", "-", "1 pt", "2 pt", "3 pt", "4 pt", "5 pt"}},
    };
    // The popup returned by make lives until the end of this statement, long enough for entries to
    // read it, and the row's name shows which menu differs.
    for (const MenuCase& c : cases) EXPECT_EQ(entries(*c.make()), c.expected) << c.name;
}

TEST(EnumPopups, AnyItemOnlyWhileAllowed) {
    TQLineTypePopup popup;
    popup.setValue(TQLineType::lineTypeWithValue(4));
    EXPECT_EQ(popup.currentText(), QStringLiteral("Overline"));
    // The null marker is the selected value that stands for the any item. While that item is not
    // allowed there is no row for it, so the earlier choice of "Overline" is cleared.
    popup.setSelectedValue(TQPopupButton::nullMarker());
    EXPECT_EQ(popup.currentIndex(), -1) << "no any item";
    popup.setAllowNilValue(true);
    // Set once more, because the first attempt found no row and allowing the item does not by
    // itself carry that attempt over.
    popup.setSelectedValue(TQPopupButton::nullMarker());
    EXPECT_EQ(popup.currentIndex(), 0);
    // The two getters differ for the any item: value() gives a null pointer, while selectedValue()
    // gives the marker object itself, compared here by address.
    EXPECT_EQ(popup.value(), nullptr);
    EXPECT_EQ(popup.selectedValue().get(), TQPopupButton::nullMarker().get());
}

TEST(EnumPopups, UserChoiceFiresTheOwnersActionOnce) {
    TQLineTypePopup popup;
    int actions = 0;
    QObject::connect(&popup, &QComboBox::activated, [&] { ++actions; });
    // The counter is already connected at this point, so the single action expected below also
    // shows that setting a value from code does not count as a user's choice.
    popup.setValue(TQLineType::lineTypeWithValue(0));
    popuptest::chooseWithKeys(popup, 1);  // the separator is skipped
    EXPECT_EQ(actions, 1);
    // "None" is row 0 and the separator row 1, so one step down lands on row 2, "Underline", which
    // has value 1.
    EXPECT_EQ(popup.value(), TQLineType::lineTypeWithValue(1));
}

TEST(EnumPopups, StrokeZeroSelectsNothingWithoutTheNoneItem) {
    TQStrokeTypePopup popup;
    popup.setStrokeType(TQStrokeType::strokeTypeWithValue(0));
    EXPECT_EQ(popup.currentIndex(), 0);
    popup.setShowsNoneItem(false);
    // Stroke 0 is the none item's value. With that item gone the value has no row, so the index
    // becomes -1, not 0, which is now the first real stroke.
    popup.setStrokeType(TQStrokeType::strokeTypeWithValue(0));
    EXPECT_EQ(popup.currentIndex(), -1);
    EXPECT_FALSE(popup.itemIcon(0).isNull()) << "stroke items show the pattern";
}

TEST(EnumPopups, AuthorColoursShowTheirSwatch) {
    TQAuthorColorPopup popup;
    ASSERT_EQ(popup.count(), 6);
    for (int i = 0; i < popup.count(); ++i) {
        // Rows follow the order of getInstances, so the row number also picks the colour to
        // compare with.
        const auto* color = TQAuthorColor::getInstances()[std::size_t(i)].instance;
        const TQRGBAColor c = static_cast<const TQAuthorColor*>(color)->cannonicColor();
        // Asking for 25 by 13 gives a swatch whose middle pixel is (12, 6), well inside the frame,
        // while (0, 0) lies on the frame.
        const QImage swatch = popup.itemIcon(i).pixmap(25, 13).toImage();
        EXPECT_EQ(swatch.size(), QSize(25, 13));
        // Both sides are reduced to 8 bits a channel by rgb(), so rounding of the floating-point
        // components does not matter.
        EXPECT_EQ(swatch.pixelColor(12, 6).rgb(), QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue)).rgb());
        EXPECT_EQ(swatch.pixelColor(0, 0), QColor(Qt::darkGray)) << "the frame";
    }
}

TEST(EnumPopups, WrappingRefusesTheOtherKindsValuesWithALogLine) {
    struct Case {
        bool floating;
        int refused;
    };
    // Value 4 is refused for inline objects, 6 and 7 for floating ones. Value 2 suits both kinds,
    // so it can serve as the earlier choice that must remain.
    for (const Case c : {Case{false, 4}, Case{true, 6}, Case{true, 7}}) {
        // A new capture for each case keeps the expected list at exactly one line; it is made
        // before the popup, so a message from setting up or from accepting value 2 would also fail
        // the comparison.
        LogCapture log;
        TQWrapAroundTypePopup popup;
        popup.setIsFloating(c.floating);
        popup.setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(2));
        popup.setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(c.refused));
        EXPECT_EQ(popup.wrapAroundType()->value(), 2) << c.refused;
        EXPECT_EQ(log.messages(),
                  QStringList(QStringLiteral("TQWrapAroundTypePopup: setWrapAroundType: unsuitable wrap around type")));
    }
}

TEST(EnumPopups, PaddingKeepsItsChoiceForAnUnlistedNumber) {
    TQCellPaddingPopup popup;
    popup.setCellPadding(3);
    // The menu has whole points from 1 to 5, so 2.5 matches no row and the popup stays at 3
    // instead of rounding or clearing.
    popup.setCellPadding(2.5f);
    EXPECT_EQ(popup.cellPadding(), 3.0f);
    // Zero does have a row: it is what "None" stands for.
    popup.setCellPadding(0);
    EXPECT_EQ(popup.currentText(), QStringLiteral("None"));
}

TEST(EnumPopups, GenericMenuWithNilAndEditItems) {
    TQEnumPopup popup;
    popup.setupWithEnumClass(&TQFillType::getInstances,
                             {.nilItem = "Mixed", .separateNilItem = true, .editItem = "Edit Attributes..."});
    EXPECT_EQ(entries(popup), (QStringList{"Mixed", "-", "None", "Solid", "-", "Edit Attributes..."}));
    // Rows are Mixed 0, separator 1, None 2, Solid 3, separator 4 and the edit item 5. Both Mixed
    // and the edit item give a null enumValue, so a caller has to ask editItemSelected to tell
    // them apart.
    popup.setCurrentIndex(5);
    EXPECT_EQ(popup.enumValue(), nullptr);
    EXPECT_TRUE(popup.editItemSelected());
    popup.setCurrentIndex(0);
    EXPECT_EQ(popup.enumValue(), nullptr);
    EXPECT_FALSE(popup.editItemSelected());
    popup.setEnumValue(TQFillType::fillTypeWithValue(1));
    EXPECT_EQ(popup.currentText(), QStringLiteral("Solid"));
}

TEST(EnumPopups, GenericNilWithoutANilItemLogsAndSelectsTheFirstValue) {
    LogCapture log;
    TQEnumPopup popup;
    popup.setupWithEnumClass(&TQFillType::getInstances);
    // Starts on the second value, so that the move to the first one is visible.
    popup.setCurrentIndex(1);
    popup.setEnumValue(nullptr);
    EXPECT_EQ(popup.currentIndex(), 0);
    // Must stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(
        log.messages().front().startsWith(QStringLiteral("TQEnumPopup: called with nil with no nil item enaled")));
}

}  // namespace
}  // namespace kavrit::enumpopuptest
