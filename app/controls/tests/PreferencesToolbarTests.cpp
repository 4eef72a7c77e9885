/*
 * Checks how a toolbar divides its width among its items, and how choosing an item swaps the pane
 * below the bar and fits the window's height to it. The fixture gives two panes of different size
 * to one window, and choices made by call or by mouse are read back from the geometry. A mouse
 * choice needs press and release on the same item.
 */
#include "app/controls/TQPreferencesToolbar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::prefstoolbartest {
namespace {

TEST(PreferencesToolbar, SpareWidthIsSharedWithTheRemainderToTheLaterItems) {
    struct Case {
        double width;
        std::vector<double> expected;
    };
    // The items take 180, and 4 more is held back before the rest is shared. At 401 the spare 217
    // gives 72 each with 1 left over, which goes to the middle slot, so the widths add up to 397.
    // At 150 the items keep 60 each, though they no longer fit.
    const Case cases[] = {
        {400, {132, 132, 132}},  // spare 216: 72, 72, 72
        {401, {132, 133, 132}},  // spare 217: 72, 73, 72
        {150, {60, 60, 60}},     // no spare
    };
    for (const Case& c : cases) EXPECT_EQ(TQPreferencesToolbarSlotWidths({60, 60, 60}, c.width), c.expected) << c.width;
}

class PreferencesPanes : public ::testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(100, 100, 400, 300);
        toolbar = new TQPreferencesToolbar(&window);
        toolbar->setGeometry(0, 0, 400, toolbar->sizeHint().height());
        // The panes are sized before they are handed over because the window's height follows the
        // selected pane, and the first is selected without a call.
        general.resize(400, 100);
        fonts.resize(300, 220);
        toolbar->setItems({{&general, {}, QStringLiteral("General"), QStringLiteral("general")},
                           {&fonts, {}, QStringLiteral("Fonts"), QStringLiteral("fonts")}});
        window.show();
    }
    void TearDown() override {
        // The window is declared after the panes and so destroyed first. It would delete them as
        // its children, but they are members of the fixture and not on the heap.
        for (QWidget* view : {&general, &fonts}) view->setParent(nullptr);
    }
    void send(QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, toolbar->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(toolbar, &event);
    }
    QPointF centreOf(int item) { return toolbar->getItemRect(item).center(); }

    QWidget general, fonts;
    QWidget window;
    TQPreferencesToolbar* toolbar = nullptr;
};

TEST_F(PreferencesPanes, SelectingAPaneResizesTheWindowBelowItsTopEdge) {
    const int bar = toolbar->height();
    EXPECT_EQ(toolbar->selectedItem(), 0);
    EXPECT_EQ(window.height(), bar + 100);
    EXPECT_EQ(general.parentWidget(), &window);
    const int top = window.geometry().top();
    toolbar->setSelectedItemIndex(1, false);
    EXPECT_EQ(window.height(), bar + 220);
    EXPECT_EQ(window.geometry().top(), top);
    // The narrower pane is centred: (400 - 300) / 2 = 50.
    EXPECT_EQ(fonts.geometry(), QRect(50, bar, 300, 220));
    // The pane left is hidden and stays the window's, which deletes it with the others.
    EXPECT_TRUE(general.isHidden());
    EXPECT_EQ(general.parentWidget(), &window);
    toolbar->setSelectedItemIndex(0, false);
    EXPECT_EQ(window.height(), bar + 100);
    EXPECT_EQ(window.geometry().top(), top);
}

TEST_F(PreferencesPanes, APressReleasedOutsideChangesNothing) {
    send(QEvent::MouseButtonPress, centreOf(1));
    EXPECT_EQ(toolbar->trackedItem(), 1);
    EXPECT_TRUE(toolbar->insideTrackedItem());
    // Leaving the pressed item keeps it tracked, so that coming back can arm it again.
    send(QEvent::MouseMove, centreOf(0));
    EXPECT_FALSE(toolbar->insideTrackedItem());
    send(QEvent::MouseMove, centreOf(1));
    EXPECT_TRUE(toolbar->insideTrackedItem());
    send(QEvent::MouseButtonRelease, centreOf(0));
    EXPECT_EQ(toolbar->trackedItem(), -1);
    const int bar = toolbar->height();
    EXPECT_EQ(toolbar->selectedItem(), 0);
    EXPECT_EQ(window.height(), bar + 100);
    send(QEvent::MouseButtonPress, centreOf(1));
    send(QEvent::MouseButtonRelease, centreOf(1));
    EXPECT_EQ(toolbar->selectedItem(), 1);
    EXPECT_EQ(toolbar->itemWithIdentifier(QStringLiteral("fonts"))->view, &fonts);
    EXPECT_EQ(toolbar->itemWithIdentifier(QStringLiteral("sound")), nullptr);
}

}  // namespace
}  // namespace kavrit::prefstoolbartest
