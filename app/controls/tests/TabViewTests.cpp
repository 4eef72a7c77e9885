/*
 * Builds tab views in code and checks where buttons and contents lie, which tab is selected and
 * what the delegate hears. One tab is selected as long as any is visible, and only its view is
 * shown; hiding or showing tabs moves the selection. The delegate is told of clicks but not of
 * selections made in code. Rectangles use a y axis that points up, so they are converted before
 * being used as mouse or image positions.
 */
#include "app/controls/TQTabView.h"

#include "app/testing/TestGrab.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::tabviewtest {
namespace {

// Pure red has no green in it, so any green found where the icon is drawn comes from the
// background showing through.
QImage opaqueRed(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

class RecordingDelegate final : public TQTabViewDelegate {
public:
    void tabViewDidSelectItem(TQTabView*, TQTabViewItem* item) override { selected.push_back(item->identifier()); }
    QStringList selected;
};

class TabView : public ::testing::Test {
protected:
    void SetUp() override {
        tabs = new TQTabView(&host);
        tabs->resize(200, 150);
        for (const char* name : {"page", "columns", "margins"}) {
            auto* view = new QWidget;
            view->resize(100, 50);
            views.push_back(view);
            tabs->addTab({.view = view, .identifier = QString::fromLatin1(name), .icon = opaqueRed(20)});
        }
        // The delegate is attached after the tabs, so the automatic selection of the first one is
        // outside what it can record.
        tabs->setDelegate(&owner, &delegate);
    }
    TQTabViewItem* item(const char* id) { return tabs->itemWithIdentifier(QString::fromLatin1(id)); }
    QString selected() const { return tabs->selectedItem() ? tabs->selectedItem()->identifier() : QString(); }
    QPoint buttonCentre(const char* id) {
        const Rect r = item(id)->buttonRect();
        // A button at y 121 with height 29 touches the top of a view 150 high; qtRect turns that
        // into Qt's coordinates, where the top is 0.
        return tabs->qtRect(r).center().toPoint();
    }

    QWidget host;
    QObject owner;
    RecordingDelegate delegate;
    TQTabView* tabs = nullptr;
    std::vector<QWidget*> views;
};

TEST_F(TabView, FirstTabAddedIsSelectedAndItsViewShown) {
    EXPECT_EQ(selected(), QStringLiteral("page"));
    EXPECT_FALSE(views[0]->isHidden());
    EXPECT_TRUE(views[1]->isHidden());
    // Buttons 29 wide, 2 apart, centred along the top: the row is 91 wide from x 55.
    EXPECT_EQ(item("columns")->buttonRect(), MakeRect(86, 121, 29, 29));
    // In Qt's coordinates the view ends at 99 + 50 = 149, one above the bottom edge, and keeps its
    // own size of 100 by 50.
    EXPECT_EQ(views[0]->geometry(), QRect(1, 99, 100, 50)) << "its origin at the content rectangle's";
}

TEST_F(TabView, HidingMovesTheSelectionToTheFirstVisibleTab) {
    tabs->selectItemWithIdentifier(QStringLiteral("margins"));
    item("columns")->setVisible(false);
    tabs->selectItemWithIdentifier(QStringLiteral("columns"));
    EXPECT_EQ(selected(), QStringLiteral("margins")) << "a hidden identifier keeps the selection";
    item("margins")->setVisible(false);
    // Margins was selected and columns is hidden already, so page is the first tab left to take
    // over.
    EXPECT_EQ(selected(), QStringLiteral("page"));
    EXPECT_TRUE(views[2]->isHidden());
    item("page")->setVisible(false);
    EXPECT_EQ(tabs->selectedItem(), nullptr);
    for (QWidget* view : views) EXPECT_TRUE(view->isHidden());
    // With nothing selected, the first tab to become visible is selected at once.
    item("columns")->setVisible(true);
    EXPECT_EQ(selected(), QStringLiteral("columns"));
    // (200 - 29) / 2 = 85.5, rounded to 86.
    EXPECT_EQ(item("columns")->buttonRect().minX(), 86) << "the one visible button, centred";
    EXPECT_TRUE(delegate.selected.isEmpty()) << "selections from code";
}

TEST_F(TabView, OnlyAClickReleasedOnAnotherTabReachesTheDelegate) {
    QTest::mouseClick(tabs, Qt::LeftButton, {}, buttonCentre("page"));
    EXPECT_TRUE(delegate.selected.isEmpty()) << "the selected tab";

    QTest::mousePress(tabs, Qt::LeftButton, {}, buttonCentre("columns"));
    // The move is made by hand so that it states the left button as held down, which marks it as a
    // drag away from the button.
    QMouseEvent away(QEvent::MouseMove, QPointF(5, 100), tabs->mapToGlobal(QPointF(5, 100)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tabs, &away);
    QTest::mouseRelease(tabs, Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_EQ(selected(), QStringLiteral("page")) << "released outside";

    QTest::mouseClick(tabs, Qt::LeftButton, {}, buttonCentre("margins"));
    EXPECT_EQ(selected(), QStringLiteral("margins"));
    EXPECT_EQ(delegate.selected, QStringList{QStringLiteral("margins")});
}

TEST_F(TabView, DisabledIconsDrawAtHalfOpacity) {
    for (const bool enabled : {true, false}) {
        tabs->setButtonsEnabled(enabled);
        const QImage image = windowtest::grabRegion(*tabs);
        const QPoint inIcon = buttonCentre("columns");
        // At full opacity the green part is exactly 0; at half opacity the background mixes in and
        // raises it.
        EXPECT_EQ(qGreen(image.pixel(inIcon)) == 0, enabled) << enabled;
    }
}

TEST(BottomControlTabView, ThreeButtonsShareTheirBordersInACentredGroup) {
    QWidget host;
    auto* tabs = new TQBottomControlTabView(&host);
    tabs->resize(400, 300);
    for (const char* name : {"a", "b", "c"}) tabs->addTab({.identifier = QString::fromLatin1(name)});
    EXPECT_EQ(tabs->buttonsBounds(), MakeRect(67, 1, 266, 68));
    // The group is centred, (400 - 266) / 2 = 67, and the buttons abut without gaps: 88 + 89 + 89
    // = 266. The width does not divide by three, so the first button is one narrower.
    const Rect expected[] = {MakeRect(67, 1, 88, 68), MakeRect(155, 1, 89, 68), MakeRect(244, 1, 89, 68)};
    const std::vector<TQTabViewItem*> items = tabs->visibleItems();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(items[i]->buttonRect(), expected[i]) << i;
    EXPECT_EQ(tabs->contentRect(), MakeRect(4, 70, 392, 222));
}

}  // namespace
}  // namespace kavrit::tabviewtest
