// Presses in the document view, posted so that its mouse loop takes them: click counts, a drag
// across pages with autoscrolling, a drag held inside a header, hyperlinks selected whole and then
// entered, a press a handler keeps refusing, the annotations pane's bubbles.

#include "app/views/tests/DocumentViewTestSupport.h"

#include "model/content/TQChangeAuthor.h"
#include "model/content/TQTextBox.h"

#include "platform/foundation/UserDefaults.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>

#include <optional>

#include <gtest/gtest.h>

namespace kavrit::viewtest {
namespace {

// Every test drives one view and one mouse clock inherited from the base. Clicks at the same spot
// with no clock advance between them count up as double and triple clicks, so a test that wants
// two separate first clicks has to call pause() between them.
class MouseDispatch : public DocumentViewTest {
protected:
    // A press and release at a view point, handled before this returns.
    void click(Point at, Qt::KeyboardModifiers modifiers = {}) {
        // Press and release are both queued before either is delivered. The press can then start
        // the view's mouse loop and find its release already waiting, instead of waiting for one
        // that would only be posted after the press returned.
        postMouse(view, QEvent::MouseButtonPress, widgetPoint(at), modifiers);
        postMouse(view, QEvent::MouseButtonRelease, widgetPoint(at), modifiers);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Apart by more than the double-click time: a new first click.
    void pause() { mouse->advance(5); }
    // Offsets count within the part being edited, not within the whole document: after a press in
    // a header or an entered hyperlink, 0 is the start of that header's or link's own text.
    Range selection() { return textEditor().selectedRange(); }
};

TEST_F(MouseDispatch, OneTwoAndThreeClicksPlaceTheCaretSelectAWordAndAParagraph) {
    add(QStringLiteral("Alpha beta gamma.\rSecond paragraph here.\r"));
    open();
    // In "Alpha beta gamma." the word "beta" covers offsets 6 to 9, so 8 falls between its "e" and
    // "t". A caret at 8 therefore shows that the first click does not snap to a word edge.
    const Point inBeta = viewPointOfOffset(8);
    click(inBeta);
    EXPECT_EQ(selection(), (Range{8, 0}));
    EXPECT_EQ(view->lastMouseDownAttempts(), 1);
    click(inBeta);
    // Trimmed so that the check holds whether or not the word selection takes the following space
    // with it.
    EXPECT_EQ(textEditor().getStringOfRange(selection()).trimmed(), QStringLiteral("beta"));
    click(inBeta);
    // A paragraph selection includes its closing "\r", which makes 18 characters here, so the
    // second paragraph starts at offset 18.
    EXPECT_EQ(textEditor().getStringOfRange(selection()), QStringLiteral("Alpha beta gamma.\r"));
    pause();
    // Offset 20 is two characters into the second paragraph. Without the pause before it, this
    // press could carry on the count of the three clicks above.
    click(viewPointOfOffset(20));
    EXPECT_EQ(selection(), (Range{20, 0}));
}

TEST_F(MouseDispatch, ADragFromTheFirstPageToTheThirdAutoscrolls) {
    for (int i = 0; i < 40; ++i) add(QStringLiteral("Paragraph %1 of body text that fills the page.\r").arg(i));
    open();
    // The drag needs a third page to reach; if the text filled fewer pages, the index 2 used below
    // would be out of range.
    ASSERT_GE(view->pageViews().size(), 3u);
    const Point start = viewPointOfOffset(3);
    const QRect viewport = scroll->viewport()->rect();
    // Below the visible area, in the view's coordinates at the time of posting.
    const auto below = [&] {
        // Worked out again at each call, because scrolling moves the view under the viewport: a
        // point 40 below the visible edge has a larger y in the view after each scroll. A value
        // saved once would soon lie inside the visible area and no longer ask for scrolling.
        return view->mapFrom(scroll->viewport(), QPointF(viewport.center().x(), viewport.bottom() + 40));
    };
    // Read before the drag starts, as the offset that the selection must reach.
    const std::uint64_t third = view->pageViews()[2]->pagePlan()->logicalOffset();
    postMouse(view, QEvent::MouseButtonPress, widgetPoint(start));
    // The move and the release ask for their position when their step runs, not when the list is
    // built. The clock steps stand in for real time: at most 200 ticks of 0.01, so a view that
    // fails to scroll ends in a failed expectation and not in an endless loop.
    runSteps({
        [&] { postMouse(view, QEvent::MouseMove, below()); },
        [&] { mouse->advance(0.1); },
        [&] {
            // Periodic ticks scroll the view toward the mouse until the third page shows.
            for (int tick = 0; tick < 200 && view->visibleRect().minY() < view->pageViews()[2]->y(); ++tick)
                mouse->advance(0.01);
        },
        [&] { postMouse(view, QEvent::MouseButtonRelease, below()); },
    });
    QCoreApplication::sendPostedEvents();
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    const Range s = selection();
    EXPECT_EQ(s.location, 3u);
    // Only a lower bound is checked, since the exact end depends on how far the view had scrolled
    // when the button came up. The start must still be 3 although the page it lies on has scrolled
    // away.
    EXPECT_GE(s.location + s.length, third);
}

TEST_F(MouseDispatch, ADragBegunInAHeaderStaysInIt) {
    // The header's visibility, height and text are set before open(), so that the first layout
    // already has a header to press in.
    pageAttributes->setObjectForKey(ObjectRef(TQBool::yes()), kOddHeaderVisibleOverride);
    pageAttributes->setObjectForKey(TQFloat::floatWithNumber(20), kOddHeaderHeightOverride);
    pageAttributes->setObjectForKey(styledText(QStringLiteral("Running head text")), kOddHeaderTextOverride);
    for (int i = 0; i < 6; ++i) add(QStringLiteral("Body paragraph %1 under the header.\r").arg(i));
    open();
    TQStrikeContainerProvider* headers =
        view->containerProviderForDocumentPart(*TQDocumentPart::documentPartWithHeaderAtPageIndex(0, 1, 0));
    ASSERT_NE(headers, nullptr);
    const TQStrikeContainer* header = headers->strikeContainerProviderGetContainerForOffset(2);
    ASSERT_NE(header, nullptr);
    // An empty range at offset 2 gives the caret's rectangle there, which is how the test finds a
    // point in the header; viewPointOfOffset is used below for the body.
    const std::vector<Rect> caret =
        header->getSelectionRectsForRange({2, 0}, {.leadingEdge = true, .unifyHeight = true});
    ASSERT_FALSE(caret.empty());
    // The rectangle goes from the container to the window, and the next line takes it from the
    // window to the view. The extra 1 to the right keeps the press on the far side of the caret,
    // so that it resolves to offset 2.
    const Rect inWindow = header->transRectToView(caret.front(), nullptr);
    const QPointF start = view->mapFrom(view->window(), QPointF(inWindow.midX() + 1, inWindow.midY()));
    // Each body paragraph here is 35 characters long with its "\r", so offset 60 lies in the
    // second one, well outside the header.
    const Point body = viewPointOfOffset(60);
    postMouse(view, QEvent::MouseButtonPress, start);
    runSteps({
        [&] { postMouse(view, QEvent::MouseMove, widgetPoint(body)); },
        [&] { postMouse(view, QEvent::MouseButtonRelease, widgetPoint(body)); },
    });
    QCoreApplication::sendPostedEvents();
    const Ref<const TQDocumentTextRange> now = editor().currentDocumentTextRange();
    ASSERT_TRUE(now);
    // The edited part is still the header after the release over the body, so the drag has
    // extended the selection without changing parts.
    EXPECT_TRUE(now->documentPart()->isHooterType());
    const Range s = selection();
    EXPECT_EQ(s.location, 2u);
    EXPECT_GT(s.length, 0u);
    // The head text has 17 characters. Starting at 2, the selection can hold at most 15, while a
    // drag that had taken the body's offset 60 as its end would go far past that.
    EXPECT_LE(s.location + s.length, std::uint64_t(QStringLiteral("Running head text").size()));
}

TEST_F(MouseDispatch, AHeaderEditedInPlaceGetsItsOverlayOverItsFrame) {
    pageAttributes->setObjectForKey(ObjectRef(TQBool::yes()), kOddHeaderVisibleOverride);
    pageAttributes->setObjectForKey(TQFloat::floatWithNumber(20), kOddHeaderHeightOverride);
    pageAttributes->setObjectForKey(styledText(QStringLiteral("Running head text")), kOddHeaderTextOverride);
    add(QStringLiteral("Body paragraph under the header.\r"));
    open();
    TQPageView* page = view->pageViews().front();
    EXPECT_EQ(page->hooterOverlay(), nullptr);
    const auto inHeader = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::documentPartWithHeaderAtPageIndex(0, 1, 0),
        TQTextLocationRangeMake(0, TQTextLocationMakePlain(2)));
    // The selection is made through the editor, with no mouse event, so the overlay follows from
    // where the selection is and not from how it got there.
    ASSERT_TRUE(editor().selectDocumentTextRange(inHeader.get(), kTQScrollNone));
    ASSERT_NE(page->hooterOverlay(), nullptr);
    EXPECT_EQ(document.overlaysMade, 1);
    ASSERT_FALSE(document.overlayLog.isEmpty());
    // Over the header's frame: near the page view's top (y up), at the page's scale.
    const QStringList placed = document.overlayLog.last().split(u' ');
    // The log entry is split at spaces into six fields. The count is asserted first because fields
    // up to index 5 are read below.
    ASSERT_EQ(placed.size(), 6);
    EXPECT_EQ(placed[0], QStringLiteral("header"));
    EXPECT_GT(placed[2].toDouble(), page->height() / 2.0);
    EXPECT_GT(placed[3].toDouble(), 0);
    EXPECT_EQ(placed[5], QStringLiteral("x1"));
    // Editing the header adds the single bit 0x8 to the page's options, giving 0x1CF; the last
    // line of the test sees it taken off again together with the overlay.
    EXPECT_EQ(page->renderOptions(), 0x1C7u | 0x8u);
    // Back in the main text, the overlay goes.
    ASSERT_TRUE(editor().selectDocumentTextRange(main(3).get(), kTQScrollNone));
    EXPECT_EQ(page->hooterOverlay(), nullptr);
    EXPECT_EQ(page->renderOptions(), 0x1C7u);
}

TEST_F(MouseDispatch, AHyperlinkIsSelectedWholeThenEntered) {
    add(QStringLiteral("See "));
    const std::uint64_t link = addInline(*hyperlink(QStringLiteral("the link")));
    add(QStringLiteral(" here.\r"));
    open();
    const Point onLink = viewPointOfOffset(link);
    // The offset's point is the link's leading edge, where text and link meet. Moving 12 to the
    // right puts the press clearly on the link's own text.
    const QPointF inside(onLink.x + 12, onLink.y);
    click({inside.x(), inside.y()});
    Ref<const TQDocumentTextRange> now = editor().currentDocumentTextRange();
    ASSERT_TRUE(now);
    // The first click leaves the selection outside the link, in the text around it: its root
    // offset is where the link stands, and the link counts as one stretch of characters.
    EXPECT_EQ(now->rootOffset(), link);
    // The link's text and the character that ends it.
    EXPECT_EQ(now->length(), 9u);
    // "See " takes offsets 0 to 3, so the link stands at 4 and the entry reads "0 4+9 x1": the
    // selected range and a click count of one.
    EXPECT_EQ(document.inlineClicks, QStringList{QStringLiteral("0 %1+9 x1").arg(link)});
    // Keeps the next press a single click, so that the link is entered because it was already
    // selected and not because of a double click.
    pause();
    click({inside.x(), inside.y()});
    now = editor().currentDocumentTextRange();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->inlineType(), TQInlineLocationType::Hyperlink);
    EXPECT_EQ(editor().currentEditorKind(), TQPartEditorKind::Hyperlink);
    // The editor now works on the link's own text, so the selection's offsets are read there and
    // no longer in the surrounding paragraph.
    EXPECT_EQ(textEditor().getStringOfRange(selection()), QStringLiteral("the link"));
    // The click that enters the link is not reported to the document; the one entry is from the
    // first click.
    EXPECT_EQ(document.inlineClicks.size(), 1);
}

TEST_F(MouseDispatch, OverAHyperlinkThePointerIsAHandAndTheTooltipItsAddress) {
    add(QStringLiteral("See "));
    const std::uint64_t link = addInline(*hyperlink(QStringLiteral("the link")));
    add(QStringLiteral(" here.\r"));
    open();
    const Point onLink = viewPointOfOffset(link);
    const struct {
        const char* where;
        QPointF at;
        Qt::CursorShape shape;
        QString tip;
    } cases[] = {
        {"on the link", {onLink.x + 12, onLink.y}, Qt::PointingHandCursor, QStringLiteral("https://example.org/")},
        {"on the text", widgetPoint(viewPointOfOffset(1)), Qt::IBeamCursor, QString()},
        {"beside the page", {2, 2}, Qt::ArrowCursor, QString()},
    };
    for (const auto& c : cases) {
        // A move with no button held is plain hovering. It is sent straight to the view, since no
        // press has started a loop that would have to fetch it from the queue.
        QMouseEvent move(QEvent::MouseMove, c.at, view->mapToGlobal(c.at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        EXPECT_EQ(view->cursor().shape(), c.shape) << c.where;
        QHelpEvent help(QEvent::ToolTip, c.at.toPoint(), view->mapToGlobal(c.at.toPoint()));
        QCoreApplication::sendEvent(view, &help);
        // QToolTip::text() can still hold the tip of an earlier case, so it is read only when the
        // view accepted the event; an ignored event counts as no tip.
        EXPECT_EQ(help.isAccepted() ? QToolTip::text() : QString(), c.tip) << c.where << ": shown only there";
    }
    // The tooltip belongs to the whole application and would otherwise stay up for the tests that
    // follow.
    QToolTip::hideText();
}

TEST_F(MouseDispatch, APressWhoseSelectionKeepsFailingIsDroppedAfterTwoRestarts) {
    add(QStringLiteral("Before "));
    const std::uint64_t box =
        addInline(*TQTextBox::textBoxWithText(*styledText(QStringLiteral("in a box")), MakeSize(100, 50)));
    add(QStringLiteral(" after.\r"));
    open();
    int presses = 0;
    TQDocumentViewClickHandlers refusing;
    // Setting reenter asks the view to start the press over, and this handler asks for it each
    // time it is called. The view must set the limit itself, or the click would never return.
    refusing.graphicObjectClick = [&](TQTextDocumentView&, const TQMouseEvent&, const TQDocumentTextRange&,
                                      bool& reenter) {
        ++presses;
        reenter = true;
        return true;
    };
    // A point on the box's text: searched around where the box stands in its line.
    const Point atBox = viewPointOfOffset(box);
    std::optional<Point> onBox;
    // The scan covers 60 above and below the line point and the box's full width of 100, and stops
    // at the first point that resolves to text inside a box. Both loops test onBox, so the hit is
    // not overwritten.
    for (double dy = -60; dy <= 60 && !onBox; dy += 2)
        for (double dx = 0; dx <= 100 && !onBox; dx += 4)
            if (const Ref<const TQDocumentTextRange> under =
                    view->documentLocationAtPoint({atBox.x + dx, atBox.y + dy}, nullptr);
                under && under->inlineType() == TQInlineLocationType::TextBox)
                onBox = Point{atBox.x + dx, atBox.y + dy};
    ASSERT_TRUE(onBox);
    {
        // The handlers are bound only within this block, so the click after it runs without them.
        const ScopedHook<TQDocumentViewClickHandlers> bound{TQTextDocumentView::clickHandlersHook(), refusing};
        click(*onBox);
    }
    // One first attempt and two restarts make three calls, and the view reports the same number of
    // attempts.
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(view->lastMouseDownAttempts(), 3);
    // The dropped press leaves the selection in the main text at offset 0, where it was, rather
    // than halfway into the box.
    EXPECT_EQ(editor().currentDocumentTextRange()->rootOffset(), 0u);
    // Unbound, the same press is a text click.
    pause();
    click(*onBox);
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(editor().currentDocumentTextRange()->inlineType(), TQInlineLocationType::TextBox);
}

TEST_F(MouseDispatch, AClickInATableCellIsATextClickThereUntilTheTablesAreBound) {
    add(QStringLiteral("Body "));
    const std::uint64_t at = addInline(*table({styledText(QStringLiteral("one")), styledText(QStringLiteral("two"))}));
    add(QStringLiteral(" after\r"));
    open();
    // A point in the second cell's text: searched along the table's band.
    const Point band = viewPointOfOffset(at);
    std::optional<Point> inCell;
    // Declared outside the loops because the hit test below needs it. The loops end as soon as
    // inCell is set, so it still holds the location found at exactly that point.
    Ref<const TQDocumentTextRange> under;
    for (double dy = -30; dy <= 30 && !inCell; dy += 2)
        for (double dx = 0; dx <= 200 && !inCell; dx += 3)
            if (under = view->documentLocationAtPoint({band.x + dx, band.y + dy}, nullptr);
                under && under->inTableCell() && under->cellIndex() == 1)
                inCell = Point{band.x + dx, band.y + dy};
    ASSERT_TRUE(inCell);
    // The hit test takes the point together with the text location found there, so the two have to
    // belong to the same probe.
    const TQTableHitTestResult hit = view->hitTestTableAtPoint(*inCell, *under, true);
    EXPECT_EQ(hit.tablePart, kTQTablePartCell);
    EXPECT_EQ(hit.cellIndex, 1u);
    click(*inCell);
    EXPECT_TRUE(editor().isEditingTableCell());
    EXPECT_EQ(editor().currentDocumentTextRange()->cellIndex(), 1u);
}

TEST_F(MouseDispatch, AClickOnARevisionBubbleSelectsItsLocation) {
    add(QStringLiteral("Changed words in the body.\r"));
    open();
    // The revision covers offsets 0 to 7, the word "Changed"; the click at the end must give back
    // this same range.
    document.annotations = {TQAnnotationLocation::revisionAnnotaionLocationWithType(
        0, main(0, 7),
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("Ada"), nullptr, 1, true), 0,
        QStringLiteral("Inserted"), false)};
    TQPageView* page = view->pageViews()[0];
    // The pane hidden adds the revision marks bit, and only that.
    EXPECT_EQ(page->renderOptions(), 0x1C7u);
    view->setViewOptions({.nominalZoomPercent = 100, .annotationsPaneVisible = true, .fittingSize = {380, 480}});
    // Showing the pane clears the bit 0x100 and leaves the rest: 0x1C7 becomes 0xC7.
    EXPECT_EQ(page->renderOptions(), 0xC7u);
    ASSERT_NE(page->annotationsPane(), nullptr);
    const TQPageViewMeasurements m = page->measurements();
    // The page area ends at the view's right edge and the pane starts at its left edge, so the
    // pane stands to the left of the page.
    EXPECT_EQ(m.pageAreaRect.maxX(), page->width());
    EXPECT_EQ(m.annotationsPaneRect.minX(), 0);
    EXPECT_EQ(m.annotationsPaneRect.maxY(), m.pageAreaRect.maxY());
    EXPECT_EQ(page->annotationLocations().size(), 1u);
    const Rect bubble = page->annotationBubbleRect(0);
    ASSERT_FALSE(bubble.isEmpty());
    // A rectangle that equals its own intersection with the pane lies wholly inside it.
    EXPECT_TRUE(RectIntersection(bubble, m.annotationsPaneRect) == bubble);
    // The bubble's rectangle is in the page view's own coordinates, so its centre is turned into
    // widget coordinates first and only then mapped from the page to the document view that takes
    // the click.
    const QPointF at = page->mapTo(view, page->convertPointToWidget({bubble.midX(), bubble.midY()}));
    click({at.x(), at.y()});
    ASSERT_EQ(document.selectedAnnotations.size(), 1);
    EXPECT_EQ(document.selectedAnnotations.front(), main(0, 7)->description());
}

TEST_F(MouseDispatch, TheCommentBeingEditedShowsItsTextSoFarInItsBubble) {
    add(QStringLiteral("Commented words in the body.\r"));
    open();
    // Both comments cover the same nine characters, "Commented", so only their IDs can tell them
    // apart.
    const auto comment = [&](std::uint64_t id, const char* text) {
        return TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(
            main(0, 9), nullptr, 0, makeRef<AttributedString>(QString::fromLatin1(text)), id);
    };
    document.annotations = {comment(7, "stored"), comment(8, "other")};
    // The override names ID 7, so the first comment shows the typed text while the comment with ID
    // 8 keeps its own. The page is asked for its locations only after this is set.
    document.overriding = {.text = makeRef<AttributedString>(QStringLiteral("typed so far")), .annotationID = 7};
    TQPageView* page = view->pageViews()[0];
    const std::vector<Ref<const TQAnnotationLocation>> locations = page->annotationLocations();
    ASSERT_EQ(locations.size(), 2u);
    EXPECT_EQ(locations[0]->annotationText()->string(), QStringLiteral("typed so far"));
    EXPECT_EQ(locations[1]->annotationText()->string(), QStringLiteral("other"));
}

TEST_F(MouseDispatch, TurningTheBubblesNameLineOffMakesEveryPaneAgainWithoutIt) {
    QTemporaryDir folder;
    // Sends the standard defaults to a file in the temporary folder, so that the setting changed
    // below does not touch the user's own. Declared after the folder, it is destroyed first, while
    // the folder still exists.
    const ScopedStandardDefaultsFile standardDefaults(folder.filePath(QStringLiteral("standard-defaults")));
    add(QStringLiteral("Commented words in the body.\r"));
    open();
    document.annotations = {TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(
        main(0, 9),
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("Ada"), nullptr, 1, true), 0,
        makeRef<AttributedString>(QStringLiteral("A remark")), 7)};
    view->setViewOptions({.nominalZoomPercent = 100, .annotationsPaneVisible = true, .fittingSize = {380, 480}});
    TQPageView* page = view->pageViews()[0];
    EXPECT_TRUE(TQPageView::showAnnotationBubbleUserName()) << "on unless stored off";
    const double withName = page->annotationBubbleRect(0).height();
    ASSERT_GT(withName, 0);
    // The setting is static, shared by all page views, yet the page made earlier must answer with
    // a lower bubble at once, without new view options.
    TQPageView::setShowAnnotationBubbleUserName(false);
    EXPECT_FALSE(TQPageView::showAnnotationBubbleUserName());
    EXPECT_LT(page->annotationBubbleRect(0).height(), withName);
    TQPageView::setShowAnnotationBubbleUserName(true);
    // Exactly the first height again, so switching back and forth leaves nothing behind.
    EXPECT_EQ(page->annotationBubbleRect(0).height(), withName);
}

}  // namespace
}  // namespace kavrit::viewtest
