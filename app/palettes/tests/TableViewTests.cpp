#include "app/palettes/TQTableView.h"

#include "app/services/tests/TestDrags.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace kavrit::tableviewtest {
namespace {

class ListSource final : public TQTableViewDataSource {
public:
    std::uint64_t numberOfRowsForTQTableView(TQTableView&) override { return rows.size(); }
    TQContextColor colorForRow(std::int64_t, TQTableView&) override { return {}; }
    QString stringForRow(std::int64_t row, TQTableView&) override {
        drawn.insert(row);
        return rows.at(std::size_t(row));
    }
    TQInterfaceImage imageForRow(std::int64_t, TQTableView&) override { return {}; }
    int cellStateForRow(std::int64_t, TQTableView&) override { return 1; }
    void tableViewDoubleClickInRowIndex(TQTableView&, std::int64_t row) override { doubleClicks.push_back(row); }
    void tableViewWriteToDragPasteboard(TQTableView&, QMimeData& pasteboard, std::int64_t row) override {
        pasteboard.setText(rows.at(std::size_t(row)));
    }
    bool tableViewCanDragItems(TQTableView&) override { return true; }
    void tableViewSelectedRowIndex(TQTableView&, std::int64_t row) override { selections.push_back(row); }
    bool tableViewCanSelectRow(TQTableView&, std::int64_t) override { return true; }
    bool tableViewRowEnabled(TQTableView&, std::int64_t row) override { return !disabled.contains(row); }

    QStringList rows;
    std::set<std::int64_t> disabled;
    std::set<std::int64_t> drawn;
    std::vector<std::int64_t> selections;
    std::vector<std::int64_t> doubleClicks;
};

class TableView : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 300; ++i) source.rows << QStringLiteral("Style %1").arg(i);
        area.resize(160, 130);
        list = new TQTableView;
        area.setWidget(list);
        list->setDataSource(&source);
        list->awake();
        list->reloadData();
    }
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton) {
        QMouseEvent event(type, at, list->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(list, &event);
    }
    QPointF inRow(int row) const { return {40, row * TQTableView::kRowHeight + 6}; }

    QScrollArea area;
    TQTableView* list = nullptr;
    ListSource source;
    const TestDrags drags;
};

TEST_F(TableView, RowsAreThirteenPointsFromTheTop) {
    EXPECT_EQ(list->height(), 300 * 13);
    EXPECT_EQ(list->width(), area.viewport()->width());
    EXPECT_EQ(list->itemRectForRowIndex(2), MakeRect(0, 26, list->width(), 13));
}

TEST_F(TableView, ADragStartsAtThreePointsFromThePress) {
    send(QEvent::MouseButtonPress, inRow(1));
    ASSERT_EQ(list->selectedRow(), 1);
    send(QEvent::MouseMove, inRow(1) + QPointF(2.9, 0));
    EXPECT_TRUE(drags.empty());
    send(QEvent::MouseMove, inRow(1) + QPointF(0, 3));
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags.front().data->text(), QStringLiteral("Style 1"));
    EXPECT_EQ(drags.front().pixmap.size(), QSize(list->width(), 13));
    EXPECT_EQ(drags.front().hotSpot, QPoint(40, 6));
    EXPECT_EQ(drags.front().actions, Qt::CopyAction | Qt::MoveAction);
}

TEST_F(TableView, ClicksOnDisabledRowsDoNothingAndDoubleClicksReport) {
    source.disabled = {3};
    send(QEvent::MouseButtonPress, inRow(2));
    send(QEvent::MouseButtonRelease, inRow(2), Qt::NoButton);
    send(QEvent::MouseButtonPress, inRow(3));
    send(QEvent::MouseButtonDblClick, inRow(3));
    EXPECT_EQ(list->selectedRow(), 2);
    EXPECT_TRUE(source.doubleClicks.empty());
    send(QEvent::MouseButtonDblClick, inRow(2));
    EXPECT_EQ(source.doubleClicks, std::vector<std::int64_t>{2});
    EXPECT_EQ(source.selections, std::vector<std::int64_t>{2});
}

TEST_F(TableView, ADisabledViewIgnoresClicks) {
    list->setEnabled(false);
    send(QEvent::MouseButtonPress, inRow(2));
    EXPECT_EQ(list->selectedRow(), -1);
}

TEST_F(TableView, ReloadingWithoutTheSelectedRowSelectsNone) {
    for (const bool blocks : {false, true}) {
        SCOPED_TRACE(blocks);
        source.rows = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        list->setBlocksSelectionChangeWhenReloading(false);
        list->reloadData();
        ASSERT_TRUE(list->setSelectedRow(2, false));
        source.selections.clear();
        list->setBlocksSelectionChangeWhenReloading(blocks);
        source.rows.removeLast();
        list->reloadData();
        EXPECT_EQ(list->selectedRow(), -1);
        EXPECT_EQ(source.selections, blocks ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{-1});
    }
}

// Whether dark, opaque pixels lie in the columns [first, end) of the picture.
bool inkIn(const QImage& image, int first, int end) {
    for (int x = first; x < end; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 100) return true;
    return false;
}

TEST_F(TableView, TheCheckMarkColumnFollowsTheDirectionAndGoesWithTheView) {
    struct Case {
        const char* name;
        Qt::LayoutDirection direction;
        bool enabled;
        bool left, right;
    };
    const Case cases[] = {
        {"left to right", Qt::LeftToRight, true, true, false},
        {"right to left", Qt::RightToLeft, true, false, true},
        {"disabled", Qt::LeftToRight, false, false, false},
    };
    list->setDrawsCheckmarks(true);
    for (const Case& c : cases) {
        QApplication::setLayoutDirection(c.direction);
        list->setEnabled(c.enabled);
        const QImage row = list->dragImageForRow(0);
        EXPECT_EQ(inkIn(row, 0, 10), c.left) << c.name;
        EXPECT_EQ(inkIn(row, row.width() - 10, row.width()), c.right) << c.name;
        EXPECT_TRUE(inkIn(row, 10, row.width() - 10)) << c.name;
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(TableView, PaintingDrawsOnlyTheExposedRows) {
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    area.verticalScrollBar()->setValue(13 * 100);
    QApplication::processEvents();
    source.drawn.clear();
    list->repaint(QRect(0, 13 * 100 + 2, list->width(), 20));
    EXPECT_EQ(source.drawn, (std::set<std::int64_t>{100, 101}));
}

}  // namespace
}  // namespace kavrit::tableviewtest
