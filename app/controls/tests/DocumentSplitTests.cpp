/*
 * Exercises a split of side pane, divider and document, along with the strips and bars that take
 * space from the document's scroll view. A test calls make() to build the split with its views,
 * changes visibility, widths or size, then compares frames measured with y upwards. The fixture
 * owns the split, while its plain widget pointers refer to views handed over to it. Divider drags
 * are driven both by direct calls and by real mouse events. Recording classes stand in for the
 * delegate, the ruler and the palette manager.
 */
#include "app/controls/TQKavritDocumentSplit.h"

#include "app/controls/TQInterfaceColors.h"
#include "app/controls/TQPaletteManagerAccess.h"
#include "app/testing/TestGrab.h"

#include <QCursor>
#include <QPointer>

#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace kavrit::splittest {
namespace {

class RecordingDelegate final : public TQKavritDocumentSplitDelegate {
public:
    void splitDidResizeViews(TQKavritDocumentSplit*) override { ++resized; }
    void splitDidChangeAuxVisibility(TQKavritDocumentSplit*) override { ++auxChanges; }
    // An empty optional means that the delegate sets no minimum, and the split then uses its own.
    std::optional<unsigned> minAuxViewWidthForDocumentSplit(TQKavritDocumentSplit*) override { return minAux; }
    std::optional<unsigned> minDocViewWidthForDocumentSplit(TQKavritDocumentSplit*) override { return minDoc; }
    std::optional<unsigned> minAux, minDoc;
    int resized = 0, auxChanges = 0;
};

// Q_OBJECT in a .cpp file needs the .moc include at the end, and moc requires the QObject base,
// QWidget, to come first.
class RecordingRuler final : public QWidget, public TQSplitRuler {
    Q_OBJECT
public:
    void setFrameColor(const TQContextColor& c) override { color = c; }
    void setFrameVertically(bool v) override { vertically = v; }
    // Optional, so that a value never set can be told from one set to false.
    std::optional<TQContextColor> color;
    std::optional<bool> vertically;
};

class PaletteSpace final : public TQPaletteManagerAccess {
public:
    double fullScreenHeapGroupWidth() const override { return 100; }
};

QWidget* bar(int height) {
    // Created without a parent; the split gets the widget through setViews or setFindStrip.
    auto* view = new QWidget;
    view->resize(300, height);
    return view;
}

class DocumentSplit : public ::testing::Test {
protected:
    // The find strip among the views unless asked to be given later.
    void make(TQKavritDocumentSplitOptions options = {}, bool findStripWithTheViews = true) {
        // Assigning also deletes a split built earlier in the same test, which lets a test call
        // make() in a loop. The view pointers below are replaced in the same pass.
        split = std::make_unique<TQKavritDocumentSplit>(nullptr, options);
        split->resize(800, 600);
        auto* aux = new QWidget(split.get());
        aux->resize(100, 600);
        outlineScroll = new QWidget(aux);
        outlineScroll->setGeometry(0, 0, 100, 600);
        auto* document = new QWidget(split.get());
        document->resize(800, 600);
        scroll = new QWidget(document);
        scroll->setGeometry(0, 0, 800, 600);
        ruler = new RecordingRuler;
        ruler->resize(800, 30);
        strip = bar(20);
        find = bar(40);
        bottom = bar(22);
        outlineBottom = bar(22);
        // The ruler goes in twice, as the widget to place and as the interface that receives the
        // frame settings.
        split->setViews({.auxView = aux,
                         .documentView = document,
                         .ruler = ruler,
                         .rulerInterface = ruler,
                         .trackChangesStrip = strip,
                         .documentScrollView = scroll,
                         .documentBottomBar = bottom,
                         .outlineScrollView = outlineScroll,
                         .outlineBottomBar = outlineBottom,
                         .findStrip = findStripWithTheViews ? find : nullptr});
    }
    Rect frame(QWidget* view) const { return TQKavritDocumentSplit::upFrame(view); }

    std::unique_ptr<TQKavritDocumentSplit> split;
    RecordingDelegate delegate;
    RecordingRuler* ruler = nullptr;
    QWidget *scroll = nullptr, *outlineScroll = nullptr, *strip = nullptr, *find = nullptr, *bottom = nullptr,
            *outlineBottom = nullptr;
};

TEST_F(DocumentSplit, LoadingGivesTheRulerItsFrameAndDetachesTheHiddenSidePane) {
    make();
    EXPECT_TRUE(ruler->color.has_value());
    EXPECT_EQ(ruler->vertically, false);
    // While hidden, the side pane is not even a child of the split, so finding it needs the kept
    // outlineScroll pointer.
    EXPECT_EQ(split->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).contains(outlineScroll->parentWidget()), false);
    EXPECT_EQ(frame(scroll->parentWidget()), MakeRect(0, 0, 800, 600));
    EXPECT_EQ(enclosingKavritDocumentSplit(scroll), split.get());
    EXPECT_EQ(enclosingKavritDocumentSplit(split.get()), split.get());
    QWidget outside;
    EXPECT_EQ(enclosingKavritDocumentSplit(&outside), nullptr);
}

TEST_F(DocumentSplit, MinimumWidthsWithAndWithoutTheDelegate) {
    make();
    EXPECT_EQ(split->minAuxWidth(), 100);
    EXPECT_EQ(split->minDocWidth(), 100);
    EXPECT_EQ(split->constrainAuxWidth(50, 800), 100);
    // The document's minimum of 100 and the divider's 1 point limit the side pane to 800 - 1 - 100
    // = 699.
    EXPECT_EQ(split->constrainAuxWidth(750, 800), 699);

    delegate.minAux = 200;
    delegate.minDoc = 455;
    split->setDelegate(&delegate);
    split->resize(500, 600);
    // The 150 asked for is raised to the minimum of 200. The document gets 500 - 200 - 1 = 299,
    // below its own 455, and minWidth() reports the full need: 200 + 1 + 455 = 656.
    split->setAuxWidth(150);
    split->setAuxVisible(true);
    EXPECT_EQ(split->auxWidth(), 200) << "too narrow for both: the side pane keeps its minimum";
    EXPECT_EQ(frame(scroll->parentWidget()), MakeRect(201, 0, 299, 600));
    EXPECT_EQ(split->minWidth(), 656);
}

TEST_F(DocumentSplit, ShowingTheSidePaneAfterNarrowingReconstrainsItsWidth) {
    make();
    // 600 fits while the split is 800 wide. The split then narrows with the pane hidden, so the
    // width must be checked again on showing: 400 - 1 - 100 = 299.
    split->setAuxWidth(600);
    split->resize(400, 600);
    split->setAuxVisible(true);
    EXPECT_EQ(split->auxWidth(), 299);
    EXPECT_EQ(frame(outlineScroll->parentWidget()), MakeRect(0, 0, 299, 600));
}

TEST_F(DocumentSplit, RightToLeftPutsThePaneOnTheRightAndDraggingLeftWidensIt) {
    make({.rightToLeft = true});
    split->setAuxWidth(200);
    split->setAuxVisible(true);
    QWidget* aux = outlineScroll->parentWidget();
    EXPECT_EQ(frame(aux), MakeRect(600, 0, 200, 600));
    EXPECT_EQ(frame(scroll->parentWidget()), MakeRect(0, 0, 599, 600));
    EXPECT_EQ(split->dividerRect(), MakeRect(599, 0, 1, 600));

    // The drag works by difference: 50 points to the left add 50 to the width of a pane on the
    // right. The change in y has no effect.
    split->dividerMouseDown(MakePoint(599.5, 300), 1);
    split->dividerDragTo(MakePoint(549.5, 310));
    split->endDividerDrag();
    EXPECT_EQ(split->auxWidth(), 250);
    EXPECT_EQ(frame(aux), MakeRect(550, 0, 250, 600));

    PaletteSpace space;
    // The access object is declared before the hook and so outlives it; the hook must not point to
    // a destroyed object.
    const ScopedHook<TQPaletteManagerAccess*> palettes(TQPaletteManagerAccessHook(), &space);
    split->setPaletteSpacerVisible(true);
    // The group width of 100 and 8 more give 108. The pane then starts at 800 - 108 - 250 = 442,
    // with the divider just left of it.
    EXPECT_EQ(split->spacerWidth(), 108);
    EXPECT_EQ(frame(aux), MakeRect(442, 0, 250, 600)) << "left of the spacer";
    EXPECT_EQ(split->dividerRect().minX(), 441);
    // The area that takes the mouse reaches 2 points past the divider on either side, 439 to 444,
    // so a divider of 1 point can still be caught.
    EXPECT_EQ(split->dividerArea(), MakeRect(439, 0, 5, 600));
    split->dividerMouseDown(MakePoint(441, 300), 1);
    split->dividerDragTo(MakePoint(431, 300));
    split->endDividerDrag();
    EXPECT_EQ(split->auxWidth(), 260);
    EXPECT_EQ(split->dividerRect().minX(), 431);
    split->setPaletteSpacerVisible(false);
}

TEST_F(DocumentSplit, ADoubleClickOnTheDividerHidesThePaneAndTellsTheDelegate) {
    make();
    split->setDelegate(&delegate);
    split->setAuxWidth(200);
    split->setAuxVisible(true);
    // The second argument is the click count, and only a double click toggles. The count of 0
    // below also shows that setAuxVisible(true) from code sent no visibility notice.
    split->dividerMouseDown(MakePoint(200, 300), 3);
    split->endDividerDrag();
    EXPECT_TRUE(split->auxVisible()) << "a triple click does not toggle";
    EXPECT_EQ(delegate.auxChanges, 0);

    // childAt passes over hidden widgets, so the split has to be shown before the handle can be
    // found.
    split->show();
    QWidget* handle = split->childAt(QPoint(200, 300));
    ASSERT_NE(handle, nullptr);
    QTest::mouseDClick(handle, Qt::LeftButton, {}, handle->mapFrom(split.get(), QPoint(200, 300)));
    EXPECT_FALSE(split->auxVisible());
    EXPECT_EQ(delegate.auxChanges, 1);
    EXPECT_FALSE(split->isDraggingDivider());
}

TEST_F(DocumentSplit, RulerAndTrackChangesStripRestoreTheScrollViewInAnyOrder) {
    // r: ruler, t: track-changes strip; upper case shows, lower case hides.
    const std::vector<std::string> orders = {"RTrt", "RTtr", "TRrt", "TRtr"};
    for (const std::string& order : orders) {
        make();
        const Rect original = frame(scroll);
        for (char step : order) {
            const bool on = std::isupper(static_cast<unsigned char>(step));
            if (std::tolower(static_cast<unsigned char>(step)) == 'r')
                split->setRulerVisible(on);
            else
                split->setTrackChangesStripVisible(on);
            if (split->rulerVisible() && split->trackChangesStripVisible()) {
                // From the top at 600 the ruler takes 30 points down to 570 and the strip 20 down
                // to 550; the scroll view keeps the rest.
                EXPECT_EQ(frame(strip), MakeRect(0, 550, 800, 20)) << order;
                EXPECT_EQ(frame(ruler), MakeRect(0, 570, 800, 30)) << order << ": the ruler above the strip";
                EXPECT_EQ(frame(scroll), MakeRect(0, 0, 800, 550)) << order;
            }
        }
        EXPECT_EQ(frame(scroll), original) << order;
        EXPECT_FALSE(split->rulerVisible());
    }
}

TEST_F(DocumentSplit, BottomBarStaysAtTheBottomUnderTheFindStrip) {
    make();
    split->setFindStripVisible(true);
    EXPECT_EQ(frame(find), MakeRect(0, 0, 800, 40));
    split->setBottomBarVisibile(true);
    EXPECT_EQ(frame(bottom), MakeRect(0, 0, 800, 22));
    // The bar pushes the strip already shown up by its 22 points. The scroll view starts at 22 +
    // 40 = 62 and is 600 - 62 = 538 high.
    EXPECT_EQ(frame(find), MakeRect(0, 22, 800, 40));
    EXPECT_EQ(frame(scroll), MakeRect(0, 62, 800, 538));
    // The strip announces its new height before it changes size, and the scroll view moves at once
    // to 22 + 50 = 72. The strip's own resize is then done by the test.
    split->findStripWillChangeHeight(find, 50);
    EXPECT_EQ(frame(scroll), MakeRect(0, 72, 800, 528));
    find->resize(800, 50);
    split->findStripWantsToClose(find, true);
    split->setBottomBarVisibile(false);
    EXPECT_FALSE(split->findStripVisible());
    EXPECT_EQ(frame(scroll), MakeRect(0, 0, 800, 600));
    EXPECT_EQ(outlineBottom->parentWidget(), nullptr);
}

TEST_F(DocumentSplit, AFindStripGivenAfterTheViewsTakesTheSameSlotAndGoesWithTheSplit) {
    make({}, false);
    split->setFindStripVisible(true);
    EXPECT_FALSE(split->findStripVisible()) << "no strip yet";
    EXPECT_EQ(frame(scroll), MakeRect(0, 0, 800, 600));
    split->setBottomBarVisibile(true);
    // The earlier request made without a strip is not kept, so visibility has to be asked for
    // again after this.
    split->setFindStrip(find);
    split->setFindStripVisible(true);
    EXPECT_EQ(frame(find), MakeRect(0, 22, 800, 40));
    EXPECT_EQ(frame(scroll), MakeRect(0, 62, 800, 538));
    split->setFindStripVisible(false);
    EXPECT_EQ(frame(scroll), MakeRect(0, 22, 800, 578));
    // QPointer turns null when its widget is deleted, so it can be tested after the split has
    // gone, unlike the plain find pointer.
    const QPointer<QWidget> hidden(find);
    split.reset();
    EXPECT_TRUE(hidden.isNull()) << "the hidden strip is deleted with the split";
}

TEST_F(DocumentSplit, APaneHandsOverAPressOfItsResizeButton) {
    make();
    split->setDelegate(&delegate);
    split->setAuxWidth(200);
    split->setAuxVisible(true);
    QWidget window;
    split->setParent(&window);
    window.resize(800, 600);
    window.show();
    // The call below takes no position, so the pointer is placed first: 10 points left of the
    // divider at 200. Moving it to 240 must then put the divider at 250, not under the pointer.
    QCursor::setPos(split->mapToGlobal(QPoint(190, 590)));
    // Showing the pane may already have sent notices, so only those after this point are compared.
    const int resizes = delegate.resized;
    split->handleExternalDividerDragWithMouseDown();
    ASSERT_TRUE(split->isDraggingDivider());
    // The drag continues in whichever widget holds the mouse grab, so the move and the release are
    // sent there. The release must also give the grab up.
    QWidget* grabber = QWidget::mouseGrabber();
    ASSERT_NE(grabber, nullptr);
    QTest::mouseMove(grabber, grabber->mapFromGlobal(split->mapToGlobal(QPoint(240, 590))));
    EXPECT_EQ(split->auxWidth(), 250) << "the grab offset of the press kept";
    EXPECT_GT(delegate.resized, resizes) << "the document area's width changed";
    QTest::mouseRelease(grabber, Qt::LeftButton, {}, grabber->mapFromGlobal(split->mapToGlobal(QPoint(240, 590))));
    EXPECT_FALSE(split->isDraggingDivider());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(split->paletteAreaOnScreen(), QRect(split->mapToGlobal(QPoint(0, 0)), split->size()));
    // The split has to leave the window before the end of the scope. Otherwise the window would
    // delete it as a child and the fixture's unique_ptr would delete it a second time.
    split->setParent(nullptr);
}

TEST_F(DocumentSplit, DrawsTheDividerAndTheToolbarSeparator) {
    make();
    split->setAuxWidth(200);
    split->setAuxVisible(true);
    split->setToolbarVisible(true);
    // The separator takes the top row, so the document is 599 high with its y still 0. In the
    // image, where y runs downwards, that row is row 0.
    EXPECT_EQ(frame(scroll->parentWidget()), MakeRect(201, 0, 599, 599)) << "below the separator row";
    const TQContextColor c = splitSeparatorColor();
    const QColor separator = QColor::fromRgbF(c.red, c.green, c.blue);
    const QImage image = windowtest::grabRegion(*split);
    EXPECT_EQ(image.pixelColor(200, 300), separator);
    EXPECT_EQ(image.pixelColor(500, 0), separator);
    // This split has no parent and is never shown, so it has no area on screen to report.
    EXPECT_EQ(split->paletteAreaOnScreen(), QRect()) << "no window";
}

}  // namespace
}  // namespace kavrit::splittest

#include "DocumentSplitTests.moc"
