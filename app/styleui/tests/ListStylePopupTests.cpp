/*
 * Checks the list style popup by reading its rows as text and comparing whole menus. The rows
 * depend on the set, the style shown, whether it is overridden and the options for the none item
 * and the save items. The set holds a style named "-" on purpose, so that a style which looks like
 * a separator must still be listed as a style.
 */
#include "app/styleui/TQListStylePopup.h"
#include "app/styleui/tests/StyleUITestSupport.h"

#include "base/tests/LogCapture.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace kavrit::styleuitest {

namespace {

// The entries as read: separators "-", disabled items in parentheses.
QStringList entries(const TQListStylePopup& popup) {
    QStringList out;
    const auto* items = qobject_cast<const QStandardItemModel*>(popup.model());
    for (int i = 0; i < popup.count(); ++i) {
        // Qt marks a separator by this description and not by its text. A style named "-"
        // therefore takes the other branch and is listed by its name, which reads the same.
        if (popup.itemData(i, Qt::AccessibleDescriptionRole).toString() == u"separator") {
            out << QStringLiteral("-");
            continue;
        }
        const bool enabled = items->item(i)->isEnabled();
        out << (enabled ? popup.itemText(i) : u'(' + popup.itemText(i) + u')');
    }
    return out;
}

Ref<TQStyle> listStyle(const QString& name) {
    // A renamed copy of the default list style; the default itself is shared and must keep its
    // name.
    Ref<TQStyle> style = TQListStyle::defaultListStyle()->copyStyle(true);
    style->setName(name);
    return style;
}

class ListStylePopup : public testing::Test {
protected:
    ListStylePopup() {
        set->setListStyles({listStyle(QStringLiteral("Bullets")), listStyle(QStringLiteral("-")),
                            listStyle(QStringLiteral("Numbers"))});
        popup.setStyleSet(set);
    }
    Ref<TQStyleSet> set = makeRef<TQStyleSet>(QStringLiteral("Set"));
    TQListStylePopup popup;
};

TEST_F(ListStylePopup, OverridesMarkTheStyleAndEnableSaving) {
    const Ref<TQStyle> numbers = set->listStyles()[2];
    popup.setListStyle(numbers, true);
    EXPECT_EQ(entries(popup), (QStringList{"Bullets", "-", "Numbers+", "-", "Save changes to style",
                                           "Create new list style", "Delete list style", "Edit list style..."}));
    EXPECT_EQ(popup.listStyle(), numbers);
    // The same style without overrides loses its "+", and the save command is disabled.
    popup.setListStyle(numbers, false);
    EXPECT_EQ(entries(popup).mid(2), (QStringList{"Numbers", "-", "(Save changes to style)", "Create new list style",
                                                  "Delete list style", "Edit list style..."}));
}

TEST_F(ListStylePopup, AStyleOutsideTheSetComesLastAndCannotBeDeleted) {
    const Ref<TQStyle> outside = listStyle(QStringLiteral("Legal"));
    popup.setListStyle(outside, true);
    EXPECT_EQ(entries(popup).mid(0, 5),
              (QStringList{"Bullets", "-", "Numbers", "-", QString::fromUtf8("\u25C6 Legal")}));
    // Row 8 follows from the order: three styles, a separator, the outside style, another
    // separator, then save, create and delete.
    EXPECT_EQ(entries(popup).at(8), u"(Delete list style)");
    EXPECT_EQ(popup.listStyle(), outside);

    // Cut down to one style and shown in a new popup, so only the size of the set can disable the
    // delete: the style shown does belong to it.
    set->setListStyles({set->listStyles().front()});
    TQListStylePopup single;
    single.setStyleSet(set);
    single.setListStyle(set->listStyles().front(), false);
    EXPECT_TRUE(entries(single).contains(u"(Delete list style)")) << "a set of one";
}

TEST_F(ListStylePopup, TheCommandsChosenAndTheNoneItem) {
    popup.setShowsNoneItem(true, QStringLiteral("No list"));
    popup.setListStyle(nullptr, false);
    EXPECT_EQ(popup.currentIndex(), 0);
    // Filled beforehand, so that the null found afterwards shows that getCommand() clears the
    // value when there is no command.
    ObjectRef chosen = String::with(QStringLiteral("left over"));
    EXPECT_EQ(popup.getCommand(&chosen), TQListStylePopupCommand::none);
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(entries(popup).contains(u"(Delete list style)")) << "no style: nothing to delete";

    popup.setCurrentIndex(popup.count() - 1);
    EXPECT_EQ(popup.getCommand(&chosen), TQListStylePopupCommand::edit);
    EXPECT_TRUE(chosen->isEqual(*TQListStylePopup::editCommand()));
    // Row 0 is the none item and row 1 its separator, so row 2 is the first style, "Bullets".
    popup.setCurrentIndex(2);
    EXPECT_EQ(popup.getCommand(&chosen), TQListStylePopupCommand::style);
    EXPECT_EQ(chosen.get(), set->listStyles().front().get());

    popup.setShowSaveItems(false);
    EXPECT_EQ(entries(popup), (QStringList{"No list", "-", "Bullets", "-", "Numbers"}));
}

TEST(ListStylePopupWithoutSet, LogsAndListsNoStyles) {
    LogCapture log;
    TQListStylePopup popup;
    // Without a set the popup still builds its command rows. Saving and deleting are disabled for
    // want of a style, while creating and editing remain.
    popup.setListStyle(nullptr, false);
    EXPECT_TRUE(log.messages().contains(u"TQListStylePopup: no style set set"));
    EXPECT_EQ(entries(popup), (QStringList{"-", "(Save changes to style)", "Create new list style",
                                           "(Delete list style)", "Edit list style..."}));
}

}  // namespace

}  // namespace kavrit::styleuitest
