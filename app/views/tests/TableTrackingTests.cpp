// Presses in a table's cells in the document view, posted so that the cell-selection tracker's
// loop takes them.

#include "app/views/tests/DocumentViewTestSupport.h"

#include "editing/TQPasteboard.h"
#include "editing/tables/TQTableEdgeTracker.h"
#include "editing/tables/TQTableEditorImp.h"

#include "editing/tables/tests/TableTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include <gtest/gtest.h>

namespace kavrit::viewtest {
namespace {

// Puts a table into the document text, opens the view and works it with posted mouse events, then
// reads back the selection, the table in the model or the painted pixels. Mouse points are
// computed from the rendered table, so a table must be added, tableAt set and the view opened
// before a point helper is called. A click queues press and release together, while a drag runs
// its moves and release as later steps. A second gesture in the same test follows a pause, or it
// could count as part of a double click.
class TableTracking : public DocumentViewTest {
protected:
    // "Body " + a table of one row of two cells + " end".
    void openWithTable() {
        // The table takes one character of the main text, and addInline returns its offset. The
        // range {tableAt, 1} therefore stands for the whole table.
        add(QStringLiteral("Body "));
        tableAt =
            addInline(*table({styledText(QStringLiteral("left cell")), styledText(QStringLiteral("right cell"))}));
        add(QStringLiteral(" end\r"));
        open();
    }
    Ref<const TQDocumentTextRange> inCell(std::uint64_t cellIndex, std::uint64_t offset) const {
        return TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(
            TQDocumentPart::mainColumnPart(), TQTextLocationMakeTableCell(tableAt, cellIndex, offset));
    }
    // A view point (y down) in the cell's text, the given distance from the cell's leading edge
    // (the cells are 70 points wide).
    Point viewPointInCell(std::uint64_t cellIndex, double x) {
        const TQStrikeContainer* container = view->strikeContainerProviderGetContainerForOffset(tableAt);
        // A missing container or rectangle gives the zero point. Two such points are equal, which
        // the first drag test rules out before it uses them.
        if (!container) return {};
        const std::vector<Rect> rects =
            container->getSelectionRectsForRange({tableAt, 1}, {.leadingEdge = true, .unifyHeight = false});
        if (rects.empty()) return {};
        // Without a view the rectangle comes back in window coordinates, and mapFrom turns them
        // into the view's. For cell 1 and x 12 the point lies 70 + 12 = 82 from the table's
        // leading edge and 8 below its top.
        const Rect inWindow = container->transRectToView(rects.front(), nullptr);
        const QPointF p =
            view->mapFrom(view->window(), QPointF(inWindow.minX() + 70 * double(cellIndex) + x, inWindow.minY() + 8));
        return {p.x(), p.y()};
    }
    // "Body " + a table of the picture's rows (one band each, cells 70 wide and 20 high) + " end".
    void openWithTableOfRows(const tables_test::Picture& picture, bool isRTL) {
        add(QStringLiteral("Body "));
        // The offset is taken before the bands are appended, so band 0 is at tableAt and band n at
        // tableAt + n.
        tableAt = text.length();
        const auto parts = tables_test::tableParts(picture, {}, std::vector<double>(picture.front().size(), 70),
                                                   std::vector<double>(picture.size(), 20), isRTL);
        const auto run = tables_test::textOfBands(TQTableRowGroupsByDecomposing(parts), attributes());
        // The last character of the run is left off, so that " end" follows the last band
        // directly.
        text.appendAttributedString(*run->attributedSubstringFromRange({0, run->length() - 1}));
        add(QStringLiteral(" end\r"));
        open();
    }
    // The band of the table character in view coordinates (y down).
    Rect bandInView(std::uint64_t band = 0) {
        // The band has to be laid out already: its container and its first rectangle are used
        // without a check.
        const TQStrikeContainer* container = view->strikeContainerProviderGetContainerForOffset(tableAt + band);
        const std::vector<Rect> rects =
            container->getSelectionRectsForRange({tableAt + band, 1}, {.leadingEdge = true, .unifyHeight = false});
        const Rect inWindow = container->transRectToView(rects.front(), nullptr);
        const QPointF a = view->mapFrom(view->window(), QPointF(inWindow.minX(), inWindow.minY()));
        return MakeRect(a.x(), a.y(), inWindow.width(), inWindow.height());
    }
    // Reads the table from the model at each call, so that it shows the last edit. A value needed
    // for comparison has to be copied out before the edit, as the right-to-left test does with its
    // column width.
    const TQTable& tableInText() {
        return *documentModel->textWrapper().attributesAtIndex(tableAt)->valueForKey<TQTable>(kInlineTableKey);
    }
    void click(Point at) {
        // Both events are queued before either is delivered, so a tracking loop started by the
        // press finds its release.
        postMouse(view, QEvent::MouseButtonPress, widgetPoint(at));
        postMouse(view, QEvent::MouseButtonRelease, widgetPoint(at));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Apart by more than the double-click time: a new first click.
    void pause() { mouse->advance(5); }
    // The list of points must not be empty: the button is released at the last of them.
    void drag(Point from, std::vector<Point> through) {
        postMouse(view, QEvent::MouseButtonPress, widgetPoint(from));
        // The steps run after this loop has ended, one event each and in order, so they hold
        // copies of their points. Posting the moves one by one lets the tracker react to a point
        // before the next one comes.
        std::deque<std::function<void()>> steps;
        for (const Point p : through)
            steps.push_back([this, p] { postMouse(view, QEvent::MouseMove, widgetPoint(p)); });
        const Point last = through.back();
        steps.push_back([this, last] { postMouse(view, QEvent::MouseButtonRelease, widgetPoint(last)); });
        runSteps(std::move(steps));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Offset of the table's first character in the main text. It stays 0 until a builder, or a
    // test that adds its own rows, sets it.
    std::uint64_t tableAt = 0;
};

TEST_F(TableTracking, ADragIntoTheNextCellSelectsBothAndBackSelectsText) {
    openWithTable();
    const Point left = viewPointInCell(0, 6);
    const Point right = viewPointInCell(1, 12);
    ASSERT_NE(left.x, right.x);

    drag(left, {right});
    ASSERT_TRUE(editor().isEditingTable());
    EXPECT_EQ(editor().tableEditor().selectedRange(), (Range{0, 1}));

    pause();
    // The drag enters the second cell and is released back in the first, so the cell selection has
    // to give way to text again. The press at x 6 falls at offset 1 and the release at x 24 at
    // offset 5, which makes the range {1, 4}.
    drag(left, {right, viewPointInCell(0, 24)});
    ASSERT_TRUE(editor().isEditingTableCell());
    EXPECT_EQ(textEditor().selectedRange(), (Range{1, 4})) << "from the first click again";
}

TEST_F(TableTracking, AClickInACellPlacesTheCaretWithoutSwitching) {
    openWithTable();
    click(viewPointInCell(1, 12));
    ASSERT_TRUE(editor().isEditingTableCell());
    EXPECT_EQ(editor().currentDocumentTextRange()->cellIndex(), 1u);
    // A distance of 12 from the edge falls at offset 2 of "right cell", and the length 0 makes it
    // a caret.
    EXPECT_EQ(textEditor().selectedRange(), (Range{2, 0}));
}

TEST_F(TableTracking, CopiedCellsPasteAsCellsFromTheEditedCell) {
    openWithTable();
    drag(viewPointInCell(0, 6), {viewPointInCell(1, 12)});
    ASSERT_TRUE(editor().isEditingTable());
    TQPasteboard& pasteboard = TQPasteboard::generalPasteboard();
    // Clearing first makes sure that the cell type found below comes from this copy and not from
    // an earlier test.
    pasteboard.clear();
    view->doCommandBySelector(TQCommandId::Copy);
    ASSERT_TRUE(pasteboard.hasType(kTQKavritTableCellArrayPasteboardType)) << "the view's copy reaches the cells";

    pause();
    click(viewPointInCell(1, 12));
    ASSERT_TRUE(editor().isEditingTableCell());
    view->doCommandBySelector(TQCommandId::Paste);
    // The contents of a cell end with one more character after the visible text, which is cut off
    // for the comparison.
    const auto cellString = [&](std::int64_t x) {
        return tableInText().getCellAtGridPoint({x, 0})->contents()->string().chopped(1);
    };
    EXPECT_EQ(cellString(0), QStringLiteral("left cell"));
    EXPECT_EQ(cellString(1), QStringLiteral("left cell")) << "the first copied cell replaces the edited one";
}

TEST_F(TableTracking, RowAndColumnLinesDraggedPastTheirLimitsStopThere) {
    openWithTable();
    const Rect band = bandInView();
    // The bottom line of the row, dragged above the row's top.
    const Point bottom{band.minX() + 30, band.maxY() - 2};
    drag(bottom, {{bottom.x, bottom.y - 60}});
    // The row stops at a height of 2 instead of reaching zero or a negative value.
    EXPECT_EQ(tableInText().grid()->rows()[0], 2.0);

    // The line between the two columns, dragged far to the left: the pair keeps its width.
    pause();
    const double leading = viewPointInCell(0, 0).x;
    // The band is measured again, because the first drag made the row lower and its middle has
    // moved.
    const Point inner{leading + 70, bandInView().midY()};
    // Moving the line by 100 would leave the first column 70 - 100 = -30 wide. It stops at 4, and
    // the second column takes the rest of the pair's 140, which is 136.
    drag(inner, {{inner.x - 100, inner.y}});
    EXPECT_EQ(tableInText().grid()->columns(), (std::vector<double>{4.0, 136.0}));
    // The document records one entry for each drag, in the order made, and not one for each mouse
    // move.
    EXPECT_EQ(document.tableEdits,
              (QStringList{QStringLiteral("row 0 at %1").arg(tableAt), QStringLiteral("2 columns at %1").arg(tableAt)}))
        << "through the document";
}

TEST_F(TableTracking, AColumnLineDragMovesTheOwnersRulerLine) {
    // Start and update both add to one list, so its front is where the line was taken and its back
    // where it was last moved to.
    struct RecordingRuler final : TQTrackingRuler {
        void trackingRulerStartTracking(TQTrackingView&, double x) override { positions.push_back(x); }
        void trackingRulerUpdatePosition(double x) override { positions.push_back(x); }
        void trackingRulerFinishTracking() override { finished = true; }
        std::vector<double> positions;
        bool finished = false;
    } ruler;
    // The ruler is handed to the document before the view opens. It is a local of the test, so the
    // document holds a plain pointer to it.
    document.ruler = &ruler;
    openWithTable();
    const Point inner{viewPointInCell(0, 0).x + 70, bandInView().midY()};
    drag(inner, {{inner.x + 10, inner.y}});
    ASSERT_GE(ruler.positions.size(), 2u);
    EXPECT_NEAR(ruler.positions.back() - ruler.positions.front(), 10.0, 0.5);
    EXPECT_TRUE(ruler.finished);

    // A row line moves no ruler line.
    ruler = {};
    pause();
    const Rect band = bandInView();
    drag({band.minX() + 30, band.maxY() - 2}, {{band.minX() + 30, band.maxY() + 10}});
    // The assignment above emptied the recorder in place, so the document still points to it and a
    // ruler call from the row drag would show up here.
    EXPECT_TRUE(ruler.positions.empty());
}

TEST_F(TableTracking, GridHandlesAreHitNearTheirLinesTheClosestWinning) {
    // Two bands of one row each: row handles name the band that holds their line.
    openWithTableOfRows({"ab", "cd"}, false);
    const TQStrikeContainer* container = view->strikeContainerProviderGetContainerForOffset(tableAt);
    ASSERT_TRUE(container);
    // The run covers both table characters, so the combined grid below has two rows although each
    // band has only one.
    const Range run{tableAt, 2};
    Point origin;
    const Ref<TQTableGrid> grid = TQTableEdgeTracker::combinedTableGridFromContainer(*container, run, &origin, nullptr);
    ASSERT_TRUE(grid);
    // A point beside the handle of the grid point, in the container's view.
    const auto near = [&](TQGridPoint p, double dx) {
        // The grid gives points relative to its own origin, which combinedTableGridFromContainer
        // returned separately. Both are added, with dx as the distance from the line, before the
        // change to view coordinates.
        const Point g = grid->pointFromGridPoint(p);
        return container->transPointToView({origin.x + g.x + dx, origin.y + g.y}, container->getView());
    };
    struct Case {
        const char* what;
        Point at;
        int part;
        std::int64_t x, y;
        std::uint64_t band;
    };
    const Case cases[] = {
        {"the leading edge", near({0, 0}, 3), kTQTablePartColumnEdge, 0, 0, 0},
        {"the inner column line", near({1, 0}, -3), kTQTablePartColumnEdge, 1, 0, 0},
        {"the trailing edge", near({2, 0}, 5), kTQTablePartColumnEdge, 2, 0, 0},
        {"the line under the first band", near({2, 1}, 2), kTQTablePartRowEdge, 0, 0, 1},
        {"the table's bottom line", near({2, 2}, 2), kTQTablePartRowEdge, 0, 1, 1},
        {"too far", near({1, 0}, 40), kTQTablePartNone, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TQTableEdgeTracker::GridHandleHit found =
            TQTableEdgeTracker::hitTestTableGridHandles(c.at, *container, run);
        EXPECT_EQ(found.hit.tablePart, c.part);
        if (c.part == kTQTablePartNone) {
            // A miss leaves the offset at 0, so the part has to be looked at before the offset is
            // used.
            EXPECT_EQ(found.tableOffset, 0u);
            continue;
        }
        EXPECT_EQ(found.hit.cellGridRect.origin.x, c.x);
        EXPECT_EQ(found.hit.cellGridRect.origin.y, c.y);
        EXPECT_EQ(found.tableOffset, tableAt + c.band);
        EXPECT_TRUE(found.hit.leadingEdge);
    }
}

TEST_F(TableTracking, RightToLeftAColumnLineDraggedLeftWidensTheColumnBeforeIt) {
    openWithTableOfRows({"ab"}, true);
    // Column 0 is the right one; the line between the two lies 70 points from the right edge.
    const Rect band = bandInView();
    // In a right-to-left table the leading space lies on the right, so it is taken off together
    // with the width of column 0.
    const Point inner{band.maxX() - 70 - tableInText().grid()->leadingSpace(), band.midY()};
    const double before = tableInText().grid()->columns()[0];
    drag(inner, {{inner.x - 20, inner.y}});
    const std::vector<double> columns = tableInText().grid()->columns();
    EXPECT_GT(columns[0], before);
    // Only the line between the two moves: what column 0 gains, column 1 loses, and the pair keeps
    // 2 * 70 = 140.
    EXPECT_EQ(columns[0] + columns[1], 140.0);
}

TEST_F(TableTracking, OnALaterPageTheRowIndexCountsFromTheTablesFirstRow) {
    // Thirty rows, one table character each, over three pages.
    add(QStringLiteral("Body "));
    tableAt = text.length();
    // The shared identification makes the thirty table characters one table. Each is added on its
    // own, so row r stands at tableAt + r.
    const std::uint64_t id = TQTable::getUniqueIdentification();
    for (int r = 0; r < 30; ++r) {
        std::vector<Ref<const TQTableCell>> cells;
        for (int c = 0; c < 2; ++c)
            cells.push_back(
                TQTableCell::cellWithGridRect(TQGridRectMake(c, 0, 1, 1), *styledText(QStringLiteral("r%1").arg(r))));
        addInline(*makeRef<TQTable>(cells, TQTableGrid(std::vector<double>(2, 70), {20}, 0, false), 0, 0, id));
    }
    add(QStringLiteral(" end\r"));
    open();
    // The first row on the second page.
    const TQStrikeContainer* first = view->strikeContainerProviderGetContainerForOffset(tableAt);
    // Rows on the first page share one container, so the first row with another container opens
    // the second page. Ending at 30 would mean that all rows fitted on one page, and the test
    // could show nothing.
    std::uint64_t band = 1;
    while (band < 30 && view->strikeContainerProviderGetContainerForOffset(tableAt + band) == first) ++band;
    ASSERT_LT(band, 30u);
    // Scrolling changes view coordinates, so the band's rectangle is read only afterwards.
    view->scrollToCenterRect(bandInView(band), true);
    const Rect shown = bandInView(band);
    std::optional<Point> bottom;
    // Searches upwards from 3 points below the row in steps of half a point and stops at the first
    // place that the view assigns to this very row. The neighbouring row is just as close to the
    // shared line, so the offset has to match and not only the inline type.
    for (double y = shown.maxY() + 3; y > shown.minY() && !bottom; y -= 0.5) {
        const auto at = view->documentLocationAtPoint({shown.minX() + 30, y}, nullptr);
        if (at && at->inlineType() == TQInlineLocationType::Table && at->tableOffset() == tableAt + band)
            bottom = Point{shown.minX() + 30, y};
    }
    ASSERT_TRUE(bottom) << "the row's bottom line";
    drag(*bottom, {{bottom->x, bottom->y + 15}});
    std::vector<double> heights;
    for (std::uint64_t b = 0; b < 30; ++b)
        heights.push_back(documentModel->textWrapper()
                              .attributesAtIndex(tableAt + b)
                              ->valueForKey<TQTable>(kInlineTableKey)
                              ->grid()
                              ->rows()[0]);
    std::vector<double> expected(30, 20.0);
    // The dragged row's own height is copied into the expectation, so the comparison covers just
    // the other 29 rows. That the dragged one grew is checked separately.
    expected[band] = heights[band];
    EXPECT_EQ(heights, expected) << "only row " << band << " changes";
    EXPECT_GT(heights[band], 20.0);
}

TEST_F(TableTracking, EqualizingTakesTheTallestRenderedRowRaisedToAWholePoint) {
    // Two rows, one table character each; the first row's left cell wraps over several lines.
    add(QStringLiteral("Body "));
    tableAt = text.length();
    const std::uint64_t id = TQTable::getUniqueIdentification();
    for (int r = 0; r < 2; ++r) {
        std::vector<Ref<const TQTableCell>> cells;
        for (int c = 0; c < 2; ++c)
            cells.push_back(TQTableCell::cellWithGridRect(
                TQGridRectMake(c, 0, 1, 1),
                *styledText(r == 0 && c == 0 ? QStringLiteral("a long text that wraps") : QStringLiteral("x"))));
        addInline(*makeRef<TQTable>(cells, TQTableGrid(std::vector<double>(2, 70), {20}, 0, false), 0, 0, id));
    }
    add(QStringLiteral(" end\r"));
    open();
    // This is the height as rendered. The grid still says 20 for the row, but the wrapped text
    // needs more, and equalizing has to start from the rendered value.
    const double tallest = bandInView(0).height();
    ASSERT_GT(tallest, 30.0) << "the first row grew with its text";
    // The drag across two cells is there to start table editing, as the commands below go to the
    // table editor. It reaches only the first row, so all cells are selected before equalizing.
    drag(viewPointInCell(0, 6), {viewPointInCell(1, 12)});
    ASSERT_TRUE(editor().isEditingTable());
    auto* client = editor().tableEditor().tableUIClient();
    client->selectAllCells();
    client->equalizeCells();
    const auto rowOf = [&](std::uint64_t band) {
        return documentModel->textWrapper()
            .attributesAtIndex(tableAt + band)
            ->valueForKey<TQTable>(kInlineTableKey)
            ->grid()
            ->rows()[0];
    };
    EXPECT_EQ(rowOf(0), rowOf(1));
    // A height equal to its own ceiling is a whole number of points.
    EXPECT_EQ(rowOf(0), std::ceil(rowOf(0)));
    // The bound is rounded down, so the stored height may lie below the rendered band by less than
    // one point.
    EXPECT_GE(rowOf(0), std::floor(tallest));
}

TEST_F(TableTracking, TheHighlightDarkensTheSelectedCellsAQuarterUnlessTriggersAreOff) {
    openWithTable();
    // At 64 of the cell's 70 points the spot is past the short text, so the pixel shows only the
    // paper and the highlight over it.
    const Point blank = viewPointInCell(1, 64);
    const auto lightness = [&] {
        view->repaint();
        const QImage image = view->grab().toImage();
        // The grabbed image is in device pixels. With a ratio of 2, a view point at 100 is read at
        // pixel 200.
        const double ratio = image.devicePixelRatio();
        return qGray(image.pixel(int(blank.x * ratio), int(blank.y * ratio)));
    };
    ASSERT_EQ(lightness(), 255) << "white paper under the point";
    drag(viewPointInCell(0, 6), {viewPointInCell(1, 12)});
    ASSERT_TRUE(editor().isEditingTable());
    // A quarter darker than white is 255 * 0.75 = 191.25, read as 191.
    EXPECT_EQ(lightness(), 191);

    // The cells stay selected while the triggers are off and only the painting changes, so turning
    // them on again brings back the same 191 without a new drag.
    editor().tableEditor().disableEditorTriggers();
    EXPECT_EQ(lightness(), 255);
    editor().tableEditor().enableEditorTriggers();
    EXPECT_EQ(lightness(), 191);
}

}  // namespace
}  // namespace kavrit::viewtest
