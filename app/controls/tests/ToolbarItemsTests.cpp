/*
 * Covers the toolbar with its size modes, stored configuration and customization dialog, the popup
 * icon view, labeled separators and the popup menu helper. The toolbar tests share the Items
 * delegate, which makes an action for each known identifier and records visibility changes.
 * Configurations pass through the standard user defaults, so the test that stores one clears its
 * key before and after. The popup tests use real windows and close what they open.
 */
#include "app/controls/TQToolbarItems.h"

#include "app/services/TQCommands.h"
#include "app/testing/TestWindows.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kavrit::toolbartest {
namespace {

// Items "bold", "italic", "zoom" (an icon popup view) and "plain" (a view of its own size).
class Items final : public TQNormalToolbarDelegate {
public:
    // Supplies toolbar items on request. An unknown identifier gets a null action, and the view
    // items differ on purpose: "plain" has a fixed size of its own that no size mode may change.
    QAction* toolbarItemForIdentifier(TQNormalToolbar& toolbar, const QString& identifier) override {
        if (identifier == QLatin1String("zoom") || identifier == QLatin1String("plain")) {
            QWidget* view = identifier == QLatin1String("zoom") ? new TQPopupMenuIconView : new QWidget;
            if (identifier == QLatin1String("plain")) view->setFixedSize(50, 20);
            QAction* action = toolbar.addWidget(view);
            // addWidget is used to get an action that owns the view, but it also places that
            // action in the toolbar. Removing it at once returns an item that is not yet placed,
            // like the plain actions below.
            toolbar.removeAction(action);
            action->setText(identifier);
            return action;
        }
        if (!QStringList{QStringLiteral("bold"), QStringLiteral("italic")}.contains(identifier)) return nullptr;
        return new QAction(identifier);
    }
    void toolbarWillChangeVisibilityTQ(TQNormalToolbar&, bool visible) override { visibilities.push_back(visible); }
    std::vector<bool> visibilities;
};

TEST(NormalToolbar, SizeModesSizeOnlyTheItemViewsThatTakeThem) {
    Items items;
    TQNormalToolbar toolbar(QStringLiteral("sizes"), &items);
    toolbar.setDefaultItemIdentifiers({QStringLiteral("zoom"), QStringLiteral("plain")});
    QWidget* zoom = toolbar.widgetForAction(toolbar.toolbarItemWithIdentifier(QStringLiteral("zoom")));
    QWidget* plain = toolbar.widgetForAction(toolbar.toolbarItemWithIdentifier(QStringLiteral("plain")));
    ASSERT_TRUE(zoom && plain);
    struct Case {
        TQToolbarSizeMode mode;
        QSize zoom;
    };
    // Regular gives 37 by 32, small and default both 29 by 24. Minimum and maximum are checked
    // along with the size because a layout could otherwise stretch or squeeze the view.
    for (const Case& k : {Case{TQToolbarSizeMode::regular, {37, 32}}, Case{TQToolbarSizeMode::small, {29, 24}},
                          Case{TQToolbarSizeMode::defaultSize, {29, 24}}}) {
        toolbar.setSizeMode(k.mode);
        EXPECT_EQ(zoom->size(), k.zoom);
        EXPECT_EQ(zoom->minimumSize(), k.zoom);
        EXPECT_EQ(zoom->maximumSize(), k.zoom);
        EXPECT_EQ(plain->size(), QSize(50, 20));
    }
    // The delegate could make "bold", but it is not among the default identifiers, so the toolbar
    // holds no such item.
    EXPECT_EQ(toolbar.toolbarItemWithIdentifier(QStringLiteral("bold")), nullptr);

    toolbar.setToolbarVisible(false);
    EXPECT_TRUE(toolbar.isHidden());
    EXPECT_EQ(items.visibilities, std::vector<bool>{false});
}

TEST(NormalToolbar, CustomisedItemsComeBackInOrderAfterARestart) {
    Items items;
    const QStringList allowed{QStringLiteral("bold"), QStringLiteral("italic"), QStringLiteral("zoom")};
    const QStringList defaultItems{QStringLiteral("bold"), QStringLiteral("italic")};
    const QString key = QStringLiteral("TQNormalToolbar Configuration document");
    // A configuration left by an earlier run would replace the default items and break the first
    // expectation below.
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
    {
        // The inner scope destroys this toolbar before the next one is built with the same
        // identifier, so the order can only come back through the stored defaults.
        TQNormalToolbar toolbar(QStringLiteral("document"), &items);
        toolbar.setAllowedItemIdentifiers(allowed);
        toolbar.setDefaultItemIdentifiers(defaultItems);
        EXPECT_EQ(toolbar.itemIdentifiers(), defaultItems);
        TQToolbarCustomizationDialog dialog(toolbar);
        ASSERT_EQ(dialog.list().count(), 3);
        dialog.list().item(0)->setCheckState(Qt::Unchecked);  // bold off
        dialog.list().item(2)->setCheckState(Qt::Checked);    // zoom on
        // The rows are bold, italic, zoom. Moving row 2 by -1 gives bold, zoom, italic; with bold
        // unchecked, accepting leaves zoom, italic.
        dialog.moveRow(2, -1);                                // zoom before italic
        dialog.accept();
        EXPECT_EQ(toolbar.itemIdentifiers(), (QStringList{QStringLiteral("zoom"), QStringLiteral("italic")}));
    }
    TQNormalToolbar restarted(QStringLiteral("document"), &items);
    restarted.setAllowedItemIdentifiers(allowed);
    restarted.setDefaultItemIdentifiers(defaultItems);
    EXPECT_EQ(restarted.itemIdentifiers(), (QStringList{QStringLiteral("zoom"), QStringLiteral("italic")}));
    TQNormalToolbar other(QStringLiteral("find sets"), &items);
    other.setDefaultItemIdentifiers(defaultItems);
    EXPECT_EQ(other.itemIdentifiers(), defaultItems) << "stored under its own identifier";
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
}

TEST(PopupMenuIconView, PopsUpItsMenuOnlyWhenItHasOne) {
    QWidget window;
    window.resize(100, 60);
    TQPopupMenuIconView view(&window);
    ASSERT_TRUE(windowtest::showAndFocus(&window));
    QTest::mouseClick(&view, Qt::LeftButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu, no popup";

    QMenu menu;
    menu.addAction(QStringLiteral("100%"));
    view.setPopupMenu(&menu);
    QTest::mouseClick(&view, Qt::LeftButton);
    EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    // The menu opens 1 pixel in from the view's left edge and at least 5 below its bottom. The
    // vertical check is a lower bound, so the exact position may vary.
    EXPECT_EQ(menu.pos().x(), view.mapToGlobal(QPoint(1, 0)).x());
    EXPECT_GE(menu.pos().y(), view.mapToGlobal(QPoint(0, view.height() + 5)).y()) << "below the view";
    menu.close();
}

TEST(LabeledSeparator, StaysDisabledThroughTheRegistrysValidation) {
    TQResponderChain chain;
    TQCommandTable commands;
    // The command has a handler in the chain, so validation enables the ordinary action. The
    // heading carries the same command and must stay disabled all the same, which shows that its
    // state does not depend on the command.
    commands.addCommand(TQCommandId::InsertNoteForStream, [] {});
    chain.setResponder(TQResponderChain::Link::Application, &commands);
    TQCommandRegistry registry(chain);
    QMenu menu;
    QAction* command = registry.action(TQCommandId::InsertNoteForStream);
    NSLabeledSeperatorMenuItem* heading = NSLabeledSeperatorMenuItem::itemWithTitle(QStringLiteral("Styles"), &menu);
    TQSetActionCommand(*heading, TQCommandId::InsertNoteForStream);  // even with a command
    menu.addAction(heading);
    menu.addAction(command);
    registry.validateActions(menu.actions());
    EXPECT_TRUE(command->isEnabled());
    EXPECT_FALSE(heading->isEnabled());
    // A direct request to enable the heading has no effect either.
    heading->setEnabled(true);
    EXPECT_FALSE(heading->isEnabled());
    EXPECT_EQ(heading->text(), QStringLiteral("Styles"));
}

TEST(PopupMenuHelper, AnswersTheChosenIndexOrMinusOne) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        int expected;
    };
    const Case cases[] = {
        {"dismissed", [](QWidget* popup) { QTest::keyClick(popup, Qt::Key_Escape); }, -1},
        {"the selected first item chosen", [](QWidget* popup) { QTest::keyClick(popup, Qt::Key_Return); }, 0},
        {"the item below chosen",
         [](QWidget* popup) {
             QTest::keyClick(popup, Qt::Key_Down);
             QTest::keyClick(popup, Qt::Key_Return);
         },
         1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QMenu menu;
        int performed = 0;
        QAction* first = menu.addAction(QStringLiteral("Left"));
        QObject::connect(first, &QAction::triggered, [&] { ++performed; });
        menu.addAction(QStringLiteral("Centre"));
        // popupMenu does not return until the menu closes, so the keys cannot be sent after it.
        // The zero timer is set first and fires inside the menu's own event loop, once the popup
        // is showing.
        QTimer::singleShot(0, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) k.act(popup);
            if (menu.isVisible()) menu.close();  // a failure, not a hang
        });
        // Index 0 is passed as the selected item, so Return alone answers 0, Down then Return
        // answers 1, and Escape answers -1. The counter hangs on the first action only and rises
        // just in the case that chooses it.
        EXPECT_EQ(TQPopupMenuHelper::popupMenu(menu, QPoint(50, 50), 0), k.expected);
        EXPECT_EQ(performed, k.expected == 0 ? 1 : 0) << "the item's own action, untouched";
    }
}

}  // namespace
}  // namespace kavrit::toolbartest
