/*
 * Drives a header bar of three items that swaps views in a content pane. The fixture builds the
 * bar, the pane and the views, then attaches a delegate that logs its notices in order. The tests
 * cover how items share the width, how their metrics shrink when room runs out, and how selection
 * moves views between the pane and no parent. Selection from code and selection by the user differ
 * in the notices sent, so the log is compared exactly.
 */
#include "app/controls/TQDocumentAuxHeader.h"

#include "app/testing/TestGrab.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::auxheadertest {
namespace {

QImage icon(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkGreen);
    return image;
}

class RecordingDelegate final : public TQDocumentAuxHeaderDelegate {
public:
    void selectedItemWillChangeForDocumentAuxHeader(TQDocumentAuxHeader*) override { calls << QStringLiteral("will"); }
    void selectedItemChangedForDocumentAuxHeader(TQDocumentAuxHeader*) override { calls << QStringLiteral("changed"); }
    QStringList calls;
};

class DocumentAuxHeader : public ::testing::Test {
protected:
    void SetUp() override {
        header = new TQDocumentAuxHeader(&host);
        // 301 does not divide by three, so the layout test can see where the odd point goes: 100,
        // 100 and 101.
        header->setGeometry(0, 0, 301, 24);
        pane = new QWidget(&host);
        pane->setGeometry(0, 24, 301, 400);
        header->setContentPane(pane);
        for (const char* name : {"Outline", "Story", "Index"}) {
            // The views start without a parent; selecting an item is what places its view in the
            // pane.
            auto* view = new QWidget;
            views.push_back(view);
            header->addItem({.identifier = QString::fromLatin1(name).toLower(),
                             .view = view,
                             .localizedName = QString::fromLatin1(name),
                             .icon = icon(16)});
        }
        // Attached after the items are added, so the log starts empty whatever adding them may
        // announce.
        header->setDelegate(&delegate);
    }
    QPoint centreOf(int index) const {
        const Rect r = header->rectForItemIndex(index);
        return QPoint(static_cast<int>(r.midX()), header->height() / 2);
    }
    // The widest item's width with the full metrics.
    double needed() const { return header->itemWidth(header->maxWidthItemIndex(), {}); }
    // The room is cut to whole points before multiplying, so dividing the width by three again
    // gives the same whole number per item.
    void setRoomPerItem(double room) { header->resize(static_cast<int>(room) * 3, 24); }

    QWidget host;
    TQDocumentAuxHeader* header = nullptr;
    QWidget* pane = nullptr;
    std::vector<QWidget*> views;
    RecordingDelegate delegate;
};

TEST_F(DocumentAuxHeader, ItemsShareTheWidthTheLastTakingTheRemainder) {
    EXPECT_EQ(header->rectForItemIndex(0), MakeRect(0, 0, 100, 24));
    EXPECT_EQ(header->rectForItemIndex(1), MakeRect(100, 0, 100, 24));
    EXPECT_EQ(header->rectForItemIndex(2), MakeRect(200, 0, 101, 24));
    // Three items of at least 20 points and 2 more make 62.
    EXPECT_EQ(header->minWidthForView(), 3u * 20 + 2);
}

TEST_F(DocumentAuxHeader, NarrowBarsShrinkMarginsThenTheFontThenShowIconsOnly) {
    setRoomPerItem(needed());
    EXPECT_EQ(header->effectiveItemMetrics(), (TQAuxHeaderItemMetrics{12, 6, 12, 13}));
    // Being 12 points short is met by spacing alone: 12 to 8, 6 to 4 and 12 to 6 save 4 + 2 + 6 =
    // 12, and the font stays at 13.
    setRoomPerItem(needed() - 12);
    EXPECT_EQ(header->effectiveItemMetrics(), (TQAuxHeaderItemMetrics{8, 4, 6, 13}));

    // Now even the smallest spacing of 3, 2 and 3 is not enough, so the font gives way as well,
    // within 9 to 12. The test asks for a size that fits while the next larger one does not, and
    // so needs no exact text widths.
    setRoomPerItem(needed() - 40);
    const TQAuxHeaderItemMetrics metrics = header->effectiveItemMetrics();
    const double room = std::floor(header->width() / 3.0);
    EXPECT_EQ(metrics.marginBefore, 3);
    EXPECT_EQ(metrics.iconTitleGap, 2);
    ASSERT_GE(metrics.fontSize, 9);
    ASSERT_LE(metrics.fontSize, 12);
    const int widest = header->maxWidthItemIndex();
    EXPECT_LE(header->itemWidth(widest, metrics), room);
    if (metrics.fontSize < 12)
        EXPECT_GT(header->itemWidth(widest, {3, 2, 3, metrics.fontSize + 1}), room) << "the largest size that fits";

    // At 20 points per item no title size fits; a font size of 0 together with a gap of 0 stands
    // for no title.
    header->resize(60, 24);
    EXPECT_EQ(header->effectiveItemMetrics(), (TQAuxHeaderItemMetrics{3, 0, 3, 0})) << "icons only";
}

TEST_F(DocumentAuxHeader, SelectingFromCodeSendsOnlyTheWillChangeNotice) {
    header->selectItemWithID(QStringLiteral("no such pane"));
    EXPECT_EQ(header->selectedItemID(), QStringLiteral("outline")) << "an unknown identifier selects the first";
    EXPECT_EQ(views[0]->parentWidget(), pane);
    EXPECT_EQ(views[0]->geometry(), pane->rect());
    // The log still holds the single notice of the first selection, and "changed" never appears
    // for a selection made in code.
    header->setSelectedItemIndex(0);
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("will")}) << "the selected item again sends nothing";
    header->selectItemWithID(QStringLiteral("index"));
    // The view that loses the selection is taken out of the pane altogether, not just hidden
    // behind the new one.
    EXPECT_EQ(views[0]->parentWidget(), nullptr);
    EXPECT_EQ(views[2]->parentWidget(), pane);
}

TEST_F(DocumentAuxHeader, AClickSelectsOnlyWhenReleasedOnThePressedItem) {
    header->setSelectedItemIndex(0);
    // The selection above has already logged a "will", which would spoil the check for an empty
    // log.
    delegate.calls.clear();
    QTest::mousePress(header, Qt::LeftButton, {}, centreOf(1));
    EXPECT_EQ(header->hilightedItemIndex(), 1);
    QTest::mouseMove(header, centreOf(2));
    // Leaving the pressed item clears the highlight, and the item under the pointer does not take
    // it over.
    EXPECT_EQ(header->hilightedItemIndex(), -1);
    QTest::mouseRelease(header, Qt::LeftButton, {}, centreOf(2));
    EXPECT_EQ(header->selectedItemIndex(), 0) << "released outside";
    EXPECT_TRUE(delegate.calls.isEmpty());

    QTest::mouseClick(header, Qt::LeftButton, {}, centreOf(1));
    EXPECT_EQ(header->selectedItemIndex(), 1);
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("will"), QStringLiteral("changed")}));
    QTest::keyClick(header, Qt::Key_Right);
    EXPECT_EQ(header->selectedItemIndex(), 2);
    // Already at the last item, so this key neither wraps round nor sends a notice. The count of 3
    // below comes from the click, the first Right and the Left.
    QTest::keyClick(header, Qt::Key_Right);
    QTest::keyClick(header, Qt::Key_Left);
    EXPECT_EQ(header->selectedItemIndex(), 1);
    EXPECT_EQ(delegate.calls.count(QStringLiteral("changed")), 3);
}

TEST_F(DocumentAuxHeader, TheSelectedItemIsOpenTowardsThePaneAndThePressedTitleFullBlue) {
    header->setFrameColor(Qt::red);
    header->setSelectedItemIndex(0);
    const QImage image = windowtest::grabRegion(*header);
    const int bottom = image.height() - 1;
    // x = 50 lies in the selected item and 150 in its neighbour, so only the selected one lacks
    // the bottom frame line. Its right edge is column 99, the last of its 100.
    EXPECT_NE(image.pixelColor(50, bottom), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(150, bottom), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(99, 5), QColor(Qt::red)) << "the selected item's right edge";
    EXPECT_EQ(TQDocumentAuxHeader::titleColor(true, true).blueF(), 1.0f);
}

}  // namespace
}  // namespace kavrit::auxheadertest
