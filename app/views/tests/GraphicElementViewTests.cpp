// Graphic elements in a document view: a floating picture selected by a press and dragged along
// the page, the whole drag one change that undoes at once.

#include "app/views/tests/DocumentViewTestSupport.h"

#include "app/testing/TestGrab.h"

#include "controller/TQDocumentFloaters.h"

#include "editing/TQPasteboard.h"
#include "editing/graphics/TQFloatingElementEditor.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/TQIdleBeatManager.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <QPaintEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace kavrit::viewtest {
namespace {

// The area a widget painted.
class PaintRecorder final : public QObject {
    Q_OBJECT
public:
    // Grows by each paint event until the user of the recorder clears it.
    QRegion painted;
    // Returning false lets the event go on to the widget, which paints as usual while its region
    // is noted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Tests add their floating element under the identification FE-test at page range start 0, and
// both helpers look for it there; an element with another name or place is not found.
class GraphicElementView : public DocumentViewTest {
protected:
    // Puts the document view's own click handlers in the hook for as long as the fixture lives, so
    // the posted presses are answered by them.
    const ScopedHook<TQDocumentViewClickHandlers> handlers{TQTextDocumentView::clickHandlersHook(),
                                                           TQTextDocumentView::clickHandlers()};

    // Looked up afresh on each call, so a test sees the element the model holds now, after a drag
    // or an undo, and not one it kept. Null when the page has no container or the element was
    // deleted, which the deletion test relies on.
    Ref<const TQFloatingElement> floater() {
        const auto container = documentModel->textModel().getfloatingElementContainerForPageRangeStart(0);
        return container ? container->floatingElementWithIdentification(QStringLiteral("FE-test")) : nullptr;
    }
    // The centre of the floater's rendering in the document view.
    Point floaterCentre() {
        // Reads the page's current rendering, so an element added after open() is found only once
        // the page has been laid out again. An element that is not rendered gives the zero point,
        // which callers rule out before they click there.
        TQPageView* page = view->getPageViewWithIndex(0);
        const TQRenderedPage& rendering = page->pageRendering();
        const TQFloatingElementRendering* element = rendering.floatingElementWithID(QStringLiteral("FE-test"));
        if (!element) return {};
        Rect frame = element->frame();
        // The element's frame counts from the origin of the page bounds, so that origin is added
        // before the page transform is applied; the tracker owner then takes the point from the
        // page view to the document view.
        frame.origin.x += rendering.pageBounds().origin.x;
        frame.origin.y += rendering.pageBounds().origin.y;
        const Point centre = page->pageRenderingTransform().apply({frame.midX(), frame.midY()});
        return TQDocumentViewTrackerOwner(*view).convertTrackerPointFromView(centre, page);
    }
};

TEST_F(GraphicElementView, AFloatingPictureIsSelectedAndDraggedInOneUndoStep) {
    add(QStringLiteral("Some text on the page.\r"));
    open();
    TQInlineImageValues picture;
    // Stands in for a real picture, so the test needs no image file; the size comes from the
    // frame.
    picture.imageData = TQImageData::missingImageData();
    TQGraphicFrameValues frame;
    frame.frameSize = {60, 40};
    documentModel->floaters().addFloatingElement(makeRef<TQFloatingElement>(makeRef<TQInlineImage>(picture, frame, 0),
                                                                            QStringLiteral("FE-test"), 0,
                                                                            Point{40, 200}),
                                                 0);
    // The floater was added after the page was laid out. The reflow request, the events and the
    // idle beat have to run before floaterCentre() can find it in the rendering.
    documentModel->textNeedsReflow();
    QCoreApplication::processEvents();
    TQIdleBeatManager::sharedManager()->idleBeat();
    const Point centre = floaterCentre();
    ASSERT_NE(centre, (Point{})) << "the floater is rendered";
    // View points for each page unit, across and down, used below to turn the mouse's way into
    // page units.
    const Point scale = [&] {
        const AffineTransform t = view->getPageViewWithIndex(0)->pageRenderingTransform();
        return Point{t.a, t.d};
    }();

    postMouse(view, QEvent::MouseButtonPress, widgetPoint(centre));
    // Each position counts from the press and not from the step before: the moves to +5 and then
    // +20 make 20 points across, not 25. The release is at the last move's position and adds
    // nothing.
    runSteps({
        [&] {
            postMouse(view, QEvent::MouseMove, widgetPoint({centre.x + 5, centre.y}));
        },
        [&] {
            postMouse(view, QEvent::MouseMove, widgetPoint({centre.x + 20, centre.y + 10}));
        },
        [&] {
            postMouse(view, QEvent::MouseButtonRelease, widgetPoint({centre.x + 20, centre.y + 10}));
        },
    });
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    // Compared by address: the current editor has to be the floating element editor itself.
    EXPECT_EQ(editor().currentGraphicObjectEditor(), &editor().floatingElementEditor());
    ASSERT_TRUE(floater());
    // At a scale of 1 the drag by 20 across and 10 down takes the origin from (40, 200) to (60,
    // 190); moving down in the view lowers y in the model.
    EXPECT_NEAR(floater()->origin().x, 40 + 20 / scale.x, 1.0);
    EXPECT_NEAR(floater()->origin().y, 200 - 10 / scale.y, 1.0) << "y up on the page";
    // The element shown in place of the real one during a drag has to be gone once the mouse is
    // released, as have the guides on each page.
    EXPECT_FALSE(documentModel->textModel().getFloatingElementOverride());
    for (TQPageView* page : view->pageViews()) EXPECT_TRUE(page->trackingGuides().empty());
    // The overlay came back after the drag, below the picture: delete and edit.
    TQGraphicObjectOverlay* overlay = view->graphicObjectOverlay();
    ASSERT_TRUE(overlay);
    // Two actions: 29 points less than the 91 of a box with three.
    EXPECT_EQ(overlay->size(), QSize(62, 29));
    EXPECT_GT(overlay->y(), floaterCentre().y);
    // Kept only to compare addresses: an adjustment that finds the same actions must keep the
    // widget instead of building another.
    QWidget* sameOverlay = overlay;
    view->adjustGraphicObjectOverlay();
    EXPECT_EQ(view->graphicObjectOverlay(), sameOverlay) << "unchanged, kept";

    TQIdleBeatManager::sharedManager()->idleBeat();
    // One undo has to go straight back to the starting origin; a drag recorded step by step would
    // stop at a place in between.
    documentModel->undoManager().undo();
    EXPECT_EQ(floater()->origin(), (Point{40, 200}));
    view->adjustGraphicObjectOverlay();
    ASSERT_TRUE(view->graphicObjectOverlay());
    EXPECT_EQ(view->graphicObjectOverlay(), sameOverlay) << "moved with its element, the same buttons";
}

TEST_F(GraphicElementView, ASelectedPictureIsCopiedAndItsStackingCommandsFollowItsPlace) {
    add(QStringLiteral("Text.\r"));
    open();
    // FE-back is added first and so lies below FE-test, the one selected and sent to the back
    // later.
    for (const char* id : {"FE-back", "FE-test"}) {
        TQInlineImageValues picture;
        picture.imageData = TQImageData::missingImageData();
        documentModel->floaters().addFloatingElement(
            makeRef<TQFloatingElement>(makeRef<TQInlineImage>(picture, TQGraphicFrameValues{}, 0),
                                       QString::fromUtf8(id), 0, Point{40, 200}),
            0);
    }
    documentModel->textNeedsReflow();
    QCoreApplication::processEvents();
    auto& floating = editor().floatingElementEditor();
    // Selected through a range for its document part, without a click, so the test does not depend
    // on where the picture is drawn.
    const Ref<const TQDocumentTextRange> part = TQDocumentTextRange::documentTextRangeWithDocumentPart(
        TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("FE-test")));
    ASSERT_TRUE(editor().selectDocumentTextRange(part.get(), kTQScrollNone));
    ASSERT_EQ(editor().currentGraphicObjectEditor(), &floating);

    view->doCommandBySelector(TQCommandId::Copy);
    EXPECT_TRUE(TQPasteboard::generalPasteboard().hasType(kTQKavritImagePasteboardType));
    // Reads the container anew on each call and lists it from back to front.
    const auto order = [&] {
        QStringList ids;
        for (const auto& e : documentModel->textModel().getfloatingElementContainerForPageRangeStart(0)->allElements())
            ids << e->identification();
        return ids;
    };
    // From FE-back, FE-test the selected element moves to the front of the list, which is the
    // bottom of the stack.
    view->doCommandBySelector(TQCommandId::SendToBack);
    EXPECT_EQ(order(), (QStringList{QStringLiteral("FE-test"), QStringLiteral("FE-back")}));
    // False tells the caller that the command is not one for graphic elements, even with a picture
    // selected.
    EXPECT_FALSE(view->performGraphicElementCommand(TQCommandId::SelectAll));
}

TEST_F(GraphicElementView, ASelectedPictureIsDeletedAndOneUndoBringsItBack) {
    // A floating picture and an inline one, each selected and deleted.
    add(QStringLiteral("Before "));
    TQInlineImageValues picture;
    picture.imageData = TQImageData::missingImageData();
    // The offset of the inline picture's own character in the text, used below both to select the
    // picture and to work out the expected string.
    const std::uint64_t at = addInline(*makeRef<TQInlineImage>(picture, TQGraphicFrameValues{}, 0));
    add(QStringLiteral(" after.\r"));
    open();
    documentModel->floaters().addFloatingElement(
        makeRef<TQFloatingElement>(makeRef<TQInlineImage>(picture, TQGraphicFrameValues{}, 0),
                                   QStringLiteral("FE-test"), 0, Point{40, 200}),
        0);
    // The floating picture is added after open(), so the page is laid out again before it is
    // selected.
    documentModel->textNeedsReflow();
    QCoreApplication::processEvents();
    TQIdleBeatManager::sharedManager()->idleBeat();

    const Ref<const TQDocumentTextRange> floating = TQDocumentTextRange::documentTextRangeWithDocumentPart(
        TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("FE-test")));
    ASSERT_TRUE(editor().selectDocumentTextRange(floating.get(), kTQScrollNone));
    view->doCommandBySelector(TQCommandId::Delete);
    EXPECT_FALSE(floater());
    TQIdleBeatManager::sharedManager()->idleBeat();
    documentModel->undoManager().undo();
    // Undo restores the element under the same identification, so the lookup by name finds it
    // again.
    EXPECT_TRUE(floater());

    // Taken with the floating picture back and the inline one still in place, as the string the
    // second undo has to restore.
    const QString before = documentModel->textWrapper().getString();
    // Unlike a floater, an inline picture is addressed through the main text: a location inside
    // the inline that stands at the plain offset. The InlineElement type leads to the inline
    // editor checked below.
    const Ref<const TQDocumentTextRange> inlined = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(),
        TQTextLocationRangeMake(
            0, TQTextLocationMakeByMakingInline(TQInlineLocationType::InlineElement, 0, TQTextLocationMakePlain(at))));
    ASSERT_TRUE(editor().selectDocumentTextRange(inlined.get(), kTQScrollNone));
    ASSERT_EQ(editor().currentGraphicObjectEditor(), &editor().inlineEditor());
    view->doCommandBySelector(TQCommandId::Delete);
    // The picture takes up one character, so its deletion shortens the text by exactly the one at
    // its offset. remove() changes its string in place, hence the copy of before.
    EXPECT_EQ(documentModel->textWrapper().getString(), QString(before).remove(qsizetype(at), 1));
    EXPECT_EQ(editor().currentDocumentTextRange()->rootOffset(), at) << "the caret where the picture was";
    TQIdleBeatManager::sharedManager()->idleBeat();
    documentModel->undoManager().undo();
    EXPECT_EQ(documentModel->textWrapper().getString(), before);
}

TEST_F(GraphicElementView, ASelectedWrappablePictureShowsItsAnchorInItsText) {
    add(QStringLiteral("Before "));
    TQInlineImageValues picture;
    picture.imageData = TQImageData::missingImageData();
    TQGraphicFrameValues frame;
    frame.frameSize = {60, 40};
    const auto image = makeRef<TQInlineImage>(picture, frame, 0);
    // Set before the image is put into the text; the image is then selected below as a wrappable
    // inline and not as a plain inline element.
    image->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(3));
    const std::uint64_t at = addInline(*image);
    add(QStringLiteral(" after.\r"));
    open();
    // The page drawn as on screen: the anchor's lollipop, its stem some points tall.
    const auto anchorMarks = [&] {
        // Draws the page into a recording context and counts the fills set to the anchor's blue,
        // so the test reads drawing calls and not pixels.
        TQPageView* page = view->getPageViewWithIndex(0);
        TQRecordingGraphicsContext context;
        page->drawRect(context, MakeRect(0, 0, page->width(), page->height()));
        int marks = 0;
        const std::vector<TQGraphicsCall>& calls = context.calls();
        for (auto call = calls.begin(); call != calls.end(); ++call) {
            // The mark is known by its colour alone. That the count is 0 before the selection
            // shows that nothing else on this page fills with it.
            if (call->kind != TQGraphicsCallKind::setFillColor || call->color != TQContextColor{0, 0.4, 0.8, 1})
                continue;
            ++marks;
            // The path before the fill: from the anchor up the stem.
            const auto kindBefore = [&](TQGraphicsCallKind kind) {
                // A reverse iterator made from call starts at the element before it, so the search
                // runs backwards and finds the nearest earlier call of that kind; rend() means
                // there is none.
                return std::find_if(std::make_reverse_iterator(call), calls.rend(),
                                    [kind](const TQGraphicsCall& c) { return c.kind == kind; });
            };
            const auto move = kindBefore(TQGraphicsCallKind::moveTo), line = kindBefore(TQGraphicsCallKind::lineTo);
            // Both searches are tested before either result is read, since rend() must not be
            // dereferenced. A stem of no height, with both ends at one y, would fail the last
            // part.
            EXPECT_TRUE(move != calls.rend() && line != calls.rend() &&
                        std::abs(line->points.front().y - move->points.front().y) > 1);
        }
        return marks;
    };
    EXPECT_EQ(anchorMarks(), 0) << "not selected";

    const Ref<const TQDocumentTextRange> wrappable = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(),
        TQTextLocationRangeMake(0, TQTextLocationMakeByMakingInline(TQInlineLocationType::WrappableInline, 0,
                                                                    TQTextLocationMakePlain(at))));
    // The WrappableInline location makes the wrappable inline editor current, and the mark has to
    // appear in the very next drawing.
    ASSERT_TRUE(editor().selectDocumentTextRange(wrappable.get(), kTQScrollNone));
    ASSERT_EQ(editor().currentGraphicObjectEditor(), &editor().wrappableInlineEditor());
    EXPECT_EQ(anchorMarks(), 1);
}

TEST_F(GraphicElementView, AnOptionDoubleClickOnASelectedPictureGoesToItsReferences) {
    add(QStringLiteral("Before "));
    TQInlineImageValues picture;
    picture.imageData = TQImageData::missingImageData();
    TQGraphicFrameValues frame;
    frame.frameSize = {60, 40};
    const std::uint64_t at = addInline(*makeRef<TQInlineImage>(picture, frame, 0));
    add(QStringLiteral(" after.\r"));
    open();
    documentModel->floaters().addFloatingElement(makeRef<TQFloatingElement>(makeRef<TQInlineImage>(picture, frame, 0),
                                                                            QStringLiteral("FE-test"), 0,
                                                                            Point{40, 200}),
                                                 0);
    documentModel->textNeedsReflow();
    QCoreApplication::processEvents();
    TQIdleBeatManager::sharedManager()->idleBeat();
    // Press and release are posted as a pair and then delivered, so one click has been handled in
    // full before the next begins or the clock is moved on.
    const auto click = [&](Point p, Qt::KeyboardModifiers modifiers) {
        postMouse(view, QEvent::MouseButtonPress, widgetPoint(p), modifiers);
        postMouse(view, QEvent::MouseButtonRelease, widgetPoint(p), modifiers);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    const Point start = viewPointOfOffset(at);
    // 20 points in from the start of a picture whose frame is 60 wide, so the click falls on the
    // picture and not on the text beside it.
    const Point inlinePicture{start.x + 20, start.y};
    const Point floating = floaterCentre();
    ASSERT_NE(floating, (Point{}));

    for (const Point p : {inlinePicture, floating}) {
        // Selects the picture. The clock stands still until the next click, which therefore counts
        // as the second of a double click.
        click(p, {});
        click(p, Qt::AltModifier);  // the second click of a double click, with Option
        // Ends the click sequence, so the third click counts as a first one. The advance after it
        // does the same for the next picture.
        mouse->advance(5);
        click(p, Qt::AltModifier);  // a single click with Option: no navigation
        mouse->advance(5);
    }
    // Six clicks, two navigations: for each picture only the double click with Option leads
    // anywhere, the inline one first as in the loop.
    EXPECT_EQ(document.navigations,
              (QStringList{QStringLiteral("inline %1").arg(at), QStringLiteral("floating FE-test")}));
}

TEST_F(GraphicElementView, TrackingGuidesRedrawTheirLinesNotThePage) {
    // A drag sets the guides at every step: what comes and goes is drawn, an unchanged set nothing.
    add(QStringLiteral("One page of text.\r"));
    open();
    TQPageView* page = view->getPageViewWithIndex(0);
    PaintRecorder recorder;
    // Qt drops an event filter when its object is destroyed, so the recorder may go out of scope
    // before the page does.
    page->installEventFilter(&recorder);
    // Lets paints that are already due happen before the region is cleared, so that only what the
    // change causes is counted. Several rounds are run because handling one event can post
    // another.
    const auto paintedBy = [&](const std::function<void()>& change) {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        recorder.painted = QRegion();
        change();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        return recorder.painted;
    };
    const auto area = [](const QRegion& region) {
        double total = 0;
        // The rectangles of a QRegion do not overlap, so their areas can simply be added.
        for (const QRect& r : region) total += double(r.width()) * r.height();
        return total;
    };
    const double pageArea = double(page->width()) * page->height();
    // Two vertical guides with different positions, limits and flags, so the painted area has to
    // cover two separate lines.
    const TQTrackingGuideLocations guides{
        TQTrackingGuideLocation::trackingGuideLocationWithPositionLimitVertical(120, {100, 300}, true),
        TQTrackingGuideLocation::trackingGuideLocationWithPositionLimitVertical(400, {50, 200}, false)};
    // The same set comes twice and then an empty one, which takes the page through shown,
    // unchanged and cleared.
    for (const TQTrackingGuideLocations& set : {guides, guides, TQTrackingGuideLocations{}}) {
        // Worked out before the set is handed over; afterwards the page would hold it and each
        // case would look unchanged.
        const bool unchanged = set == page->trackingGuides();
        SCOPED_TRACE(unchanged ? "unchanged" : set.empty() ? "cleared" : "shown");
        // The second argument is the page index plus one: 1 is the first page, and 0 goes with an
        // empty set, for no page.
        const QRegion painted = paintedBy([&] { view->setTrackingGuideLocations(set, set.empty() ? 0 : 1); });
        EXPECT_EQ(page->trackingGuides(), set);
        if (unchanged) {
            EXPECT_TRUE(painted.isEmpty());
            continue;
        }
        EXPECT_FALSE(painted.isEmpty());
        // Redrawing the whole page would make this ratio 1; the two lines have to stay under a
        // twentieth of it.
        EXPECT_LT(area(painted), 0.05 * pageArea);
        // Grabbed before the page is invalidated: these are the pixels left by the partial redraw,
        // which must equal a page drawn from scratch, with no trace of lines that were taken away.
        const QImage drawn = windowtest::shownPixels(*page);
        ASSERT_FALSE(drawn.isNull());
        page->invalidateRendering();
        page->repaint();
        EXPECT_TRUE(drawn == windowtest::shownPixels(*page)) << "the pixels of the page drawn whole";
    }
}

TEST_F(GraphicElementView, APageViewMadeWhileGuidesAreShownForItsPageGetsThem) {
    add(QStringLiteral("One page of text.\r"));
    open();
    // The test needs the second page not to exist yet when its guides are set.
    ASSERT_EQ(view->pageViews().size(), 1u);
    const TQTrackingGuideLocations guides{
        TQTrackingGuideLocation::trackingGuideLocationWithPositionLimitVertical(50, {0, 400}, true)};
    view->setTrackingGuideLocations(guides, 2);  // the second page, not made yet

    // Puts the selection at the start of the text, where the new paragraphs are then inserted.
    ASSERT_TRUE(editor().selectDocumentTextRange(main(0).get(), kTQScrollNone));
    QString more;
    // Thirty paragraphs, enough to run over the first page, so that the view has to make a view
    // for the second.
    for (int i = 0; i < 30; ++i) more += QStringLiteral("Paragraph %1 of body text that fills the page.\r").arg(i);
    textEditor().insertStringAtSelection(more);
    // Guards the access to the page view at index 1 below.
    ASSERT_GE(view->pageViews().size(), 2u);
    EXPECT_TRUE(view->getPageViewWithIndex(0)->trackingGuides().empty());
    // The view keeps the guides with their page number and gives them to the page view when it is
    // made; the first page gets none.
    EXPECT_EQ(view->getPageViewWithIndex(1)->trackingGuides(), guides);

    view->setTrackingGuideLocations({}, 0);
    for (TQPageView* page : view->pageViews()) EXPECT_TRUE(page->trackingGuides().empty());
}

TEST_F(GraphicElementView, AFloatingTextBoxIsTakenWholeFirstAndEnteredByAClickOnceSelected) {
    add(QStringLiteral("Some text on the page.\r"));
    open();
    // The text is laid out in a box of 120 by 60, so there is text under the centre of the element
    // that gets clicked.
    const Ref<TQTextBox> box = TQTextBox::textBoxWithText(styled(QStringLiteral("inside the box\u0003")), {120, 60});
    documentModel->floaters().addFloatingElement(
        makeRef<TQFloatingElement>(box, QStringLiteral("FE-test"), 0, Point{40, 200}), 0);
    documentModel->textNeedsReflow();
    QCoreApplication::processEvents();
    TQIdleBeatManager::sharedManager()->idleBeat();
    const Point centre = floaterCentre();
    ASSERT_NE(centre, (Point{}));
    // Hit testing already finds the box's text before anything is selected, so the different
    // results of the two clicks come from the selection and not from the place hit.
    const Ref<const TQDocumentTextRange> under = view->documentLocationAtPoint(centre, nullptr);
    ASSERT_TRUE(under);
    ASSERT_EQ(under->inlineType(), TQInlineLocationType::TextBox) << "the box's text under the point";
    // The selection is put in the body text, so the box is certainly not selected when the first
    // click comes.
    ASSERT_TRUE(editor().selectDocumentTextRange(main(0).get(), kTQScrollNone));
    const auto click = [&] {
        postMouse(view, QEvent::MouseButtonPress, widgetPoint(centre));
        postMouse(view, QEvent::MouseButtonRelease, widgetPoint(centre));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Keeps the second click from counting as half of a double click: a single click has to be
        // enough to enter a selected box.
        mouse->advance(5);
    };
    click();
    EXPECT_EQ(editor().currentGraphicObjectEditor(), &editor().floatingElementEditor()) << "the box as an element";
    click();
    // No graphic editor is current any more, as the text inside the box has taken over from the
    // box as an element.
    EXPECT_EQ(editor().currentGraphicObjectEditor(), nullptr);
    EXPECT_EQ(editor().currentEventResponderEditor(), &editor().textBoxEditor()) << "its text entered";
}

TEST_F(GraphicElementView, ATextBoxIsTakenWholeFirstAndEnteredByAClickOnceSelected) {
    add(QStringLiteral("Before "));
    const Ref<TQTextBox> box = TQTextBox::textBoxWithText(styled(QStringLiteral("inside\u0003")), {80, 30});
    // With this wrap type the box is handled by the inline editor, as the first click shows.
    box->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(0));
    const std::uint64_t at = addInline(*box);
    add(QStringLiteral(" after.\r"));
    open();
    const Point start = viewPointOfOffset(at);
    // 20 points into a box 80 wide, so both clicks fall inside it.
    const Point inside{start.x + 20, start.y};
    const auto click = [&] {
        postMouse(view, QEvent::MouseButtonPress, widgetPoint(inside));
        postMouse(view, QEvent::MouseButtonRelease, widgetPoint(inside));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        mouse->advance(5);  // the next press is a first click again
    };
    // As for the floating box, the point hits the text in the box from the start, and still the
    // first click has to take the box as a whole.
    const Ref<const TQDocumentTextRange> under = view->documentLocationAtPoint(inside, nullptr);
    ASSERT_TRUE(under);
    ASSERT_EQ(under->inlineType(), TQInlineLocationType::TextBox);

    click();
    EXPECT_EQ(editor().currentGraphicObjectEditor(), &editor().inlineEditor()) << "the box as an element";
    click();
    EXPECT_EQ(editor().currentGraphicObjectEditor(), nullptr);
    EXPECT_EQ(editor().currentEventResponderEditor(), &editor().textBoxEditor()) << "its text entered";
}

}  // namespace
}  // namespace kavrit::viewtest

#include "GraphicElementViewTests.moc"
