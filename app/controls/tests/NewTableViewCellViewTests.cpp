/*
 * Checks how a table cell places its content, its collapse button and its separator, and how it
 * looks and behaves when selected or while its size changes. Content frames are computed with y
 * running up, whereas widget geometry is Qt's with y running down, so the same layout appears in
 * both forms here. The last tests cover who owns the content while a size transition has taken it
 * out of the cell.
 */
#include "app/controls/TQNewTableViewCellView.h"

#include "app/controls/TQRolloverButtons.h"
#include "app/services/TQMainWindowTracker.h"
#include "app/testing/TestGrab.h"
#include "app/testing/TestWindows.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit::cellviewtest {
namespace {

using Table = TQNewTableViewWidget;

// One set of cell properties and the content frame they must give in a cell of 200 by 40.
struct Case {
    const char* name;
    int type;
    double indent, minContentWidth, separatorWidth;
    bool rtl;
    Rect expected;
};

// The indent gives way before the content does: with 30 asked for and a minimum of 190, only 10 of
// the 200 remains for it, and with 250 none does, the content then stopping at the cell's width.
// Right to left, the indent moves to the right side, so x is 0 and the width 170. With type 1, the
// button's 12 and the separator's 1 lie under the content, leaving 27 of the 40 from y 13 up.
TEST(NewTableViewCellView, ContentFrameGivesTheIndentWayToTheMinimumWidth) {
    const Case cases[] = {
        {"indent kept", 0, 30, 100, 0, false, MakeRect(30, 0, 170, 40)},
        {"indent shrinks", 0, 30, 190, 0, false, MakeRect(10, 0, 190, 40)},
        {"indent gone", 0, 30, 250, 0, false, MakeRect(0, 0, 200, 40)},
        {"right to left", 0, 30, 0, 0, true, MakeRect(0, 0, 170, 40)},
        {"boxed with separator", 1, 0, 0, 1, false, MakeRect(0, 13, 200, 27)},
    };
    for (const Case& c : cases) {
        TQNewTableViewCellView cell;
        cell.resize(200, 40);
        cell.setType(c.type);
        cell.setIndent(c.indent);
        cell.setMinContentWidth(c.minContentWidth);
        cell.setSeparatorWidth(c.separatorWidth);
        cell.setIsRTL(c.rtl);
        EXPECT_EQ(cell.frameForContentView(), c.expected) << c.name;
    }
}

TEST(NewTableViewCellView, ContentWidgetTakesTheFrameAndRepeatedValuesLayNothingOut) {
    TQNewTableViewCellView cell;
    cell.resize(200, 40);
    auto* content = new QWidget;
    cell.setContentView(content);
    cell.setType(1);
    // Without a separator the content gets 40 less the button's 12, and the button sits directly
    // below it at y 28.
    EXPECT_EQ(content->geometry(), QRect(0, 0, 200, 28));
    ASSERT_NE(cell.collapseButton(), nullptr);
    EXPECT_EQ(cell.collapseButton()->geometry(), QRect(0, 28, 200, 12));
    // The three setters that follow repeat the values already in force, so the layout count must
    // not move.
    const int layouts = cell.layoutCount();
    cell.setIndent(0);
    cell.setSeparatorWidth(0);
    cell.setIsRTL(false);
    EXPECT_EQ(cell.layoutCount(), layouts);
    cell.setType(0);
    EXPECT_EQ(cell.collapseButton(), nullptr);
    // The height runs the other way here: type 1 adds the button's 12 to the content's 20, type 0
    // adds nothing.
    EXPECT_EQ(TQNewTableViewCellView::cellHeightForContentHeight(20, 1), 32);
    EXPECT_EQ(TQNewTableViewCellView::cellHeightForContentHeight(20, 0), 20);
}

TEST(NewTableViewCellView, TheCollapseButtonTellsTheCell) {
    TQNewTableViewCellView cell;
    cell.resize(200, 40);
    cell.setType(1);
    int told = 0;
    QObject::connect(&cell, &TQNewTableViewCellView::collapseClicked, &cell, [&] { ++told; });
    cell.collapseButton()->click();
    EXPECT_EQ(told, 1);
}

TEST(NewTableViewCellView, ASelectedRowOutsideTheMainWindowIsGrey) {
    Table table;
    table.resize(220, 60);
    auto* cell = new TQNewTableViewCellView(&table);
    cell->setGeometry(0, 0, 200, 40);
    auto* field = new QLineEdit(&table);
    field->setGeometry(0, 45, 100, 14);
    cell->setSelected(true);
    cell->setUseSystemSelectionColor(true);
    // The focus goes to a sibling of the cell, not to the cell: it counts as focused when the
    // focus is elsewhere in its table.
    ASSERT_TRUE(windowtest::showAndFocus(field));
    EXPECT_TRUE(cell->isFocused());
    QWidget other;
    other.resize(50, 50);
    ASSERT_TRUE(windowtest::showAndFocus(&other));
    // Guards the checks below: if the table's window were still the main one, they would be
    // testing the wrong state.
    ASSERT_FALSE(TQMainWindowTracker::shared().isMainWindow(cell));
    EXPECT_FALSE(cell->isFocused());
    const QImage pixels = windowtest::grabRegion(*cell);
    const QColor grey = pixels.pixelColor(100, 20);
    // On the scale of 0 to 255 this admits 211 to 213. Equal red and blue then rule out a bluish
    // selection colour.
    EXPECT_NEAR(grey.redF(), 0.831, 0.005);
    EXPECT_EQ(grey.red(), grey.blue());
}

TEST(NewTableViewCellView, SizeTransitionShowsAPictureInPlaceOfTheContent) {
    TQNewTableViewCellView cell;
    cell.resize(200, 40);
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    cell.setContentView(content);
    cell.setSizeTransitionMode(true);
    EXPECT_TRUE(cell.sizeTransitionMode());
    // During the transition the content has no parent at all; ending it must restore both the
    // parent and the full geometry.
    EXPECT_EQ(content->parentWidget(), nullptr);
    cell.setSizeTransitionMode(false);
    EXPECT_FALSE(cell.sizeTransitionMode());
    EXPECT_EQ(content->parentWidget(), &cell);
    EXPECT_EQ(content->geometry(), QRect(0, 0, 200, 40));
}

// A table closed during an animation deletes its cells while their contents are out of the tree.
TEST(NewTableViewCellView, ACellDeletedDuringASizeTransitionDeletesItsContent) {
    auto cell = std::make_unique<TQNewTableViewCellView>();
    cell->resize(200, 40);
    QPointer<QWidget> content = new QWidget;
    cell->setContentView(content);
    cell->setSizeTransitionMode(true);
    // Qt deletes children along with their parent, but the content is no child at this point, so
    // the cell has to delete it explicitly. The QPointer turns null when that happens.
    cell.reset();
    EXPECT_TRUE(content.isNull());
}

}  // namespace
}  // namespace kavrit::cellviewtest
