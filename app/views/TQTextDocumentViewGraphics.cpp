// The document view's graphic elements: tracker owner, shared interactions, press handlers and
// the action overlay.

#include "app/views/TQDocumentViewGraphics.h"
#include "app/views/TQTextDocumentView.h"

#include "controller/TQKavritDocumentModel.h"

#include "editing/graphics/TQFloatingElementEditor.h"
#include "editing/graphics/TQInlineElementEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "strikes/TQStrikeContainer.h"

#include "base/TQValueTypes.h"

#include "platform/graphics/TQCairoGraphicsContext.h"

#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kavrit {

namespace {

// A band this wide on each side of a text box's border counts as the border.
constexpr double kTextBoxEdgeHalfWidth = 1.0;

// Gives null both when the view has no owner and when the current editor is of another kind,
// because the cast of a null or unrelated pointer yields null. Callers therefore test only the
// result.
TQGraphicObjectEditor* currentGraphicEditor(TQTextDocumentView& view) {
    if (!view.owner()) return nullptr;
    return dynamic_cast<TQGraphicObjectEditor*>(view.owner()->multipartEditor().currentGraphicObjectEditor());
}

// The mouse location of an event in the tracker's coordinates, then in an element's view.
Point eventPointInView(TQGraphicObjectTrackerOwner& owner, const TQMouseEvent& event, const TQRenderingView* view) {
    // Events carry window coordinates, so the location passes through the tracker view first; the
    // owner then takes it on to the element's view.
    return owner.convertTrackerPointToView(owner.trackerView()->convertPointFromWindow(event.locationInWindow), view);
}

}  // namespace

// ---- tracker owner

TQTrackingView* TQDocumentViewTrackerOwner::trackerView() { return &view_; }

// The point goes from the tracker view to its widget, to the window, and from there into the
// element's view, with the null view argument standing for window coordinates. A null view means
// the tracker's own coordinates, so the point comes back unchanged.
Point TQDocumentViewTrackerOwner::convertTrackerPointToView(Point point, const TQRenderingView* view) const {
    if (!view) return point;
    const QPointF inWindow = view_.mapTo(view_.window(), view_.convertPointToWidget(point));
    return view->convertPointFromView({inWindow.x(), inWindow.y()}, nullptr);
}

// Runs the opposite way through the same window coordinates. Keep the two conversions inverse to
// each other, since trackers and hit tests mix points converted in both directions.
Point TQDocumentViewTrackerOwner::convertTrackerPointFromView(Point point, const TQRenderingView* view) const {
    if (!view) return point;
    return view_.convertPointFromWindow(view->convertPointToView(point, nullptr));
}

// The answer points at the page view's own rendering, not at a copy, so it must not be kept longer
// than that page view. It is null where no page lies under the point.
const TQRenderedPage* TQDocumentViewTrackerOwner::pageRenderingAtPointForGraphicObjectTracker(Point point, TQTracker&) {
    TQPageView* page = view_.pageViewAtLocalPoint(point, false);
    return page ? &page->pageRendering() : nullptr;
}

// The page index here counts from zero, unlike the plus-one index used for setting guides. A page
// without a view gives an empty set of guides.
TQTrackingGuideLocations TQDocumentViewTrackerOwner::possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(
    std::uint64_t pageIndex, const QString& floaterID, TQTracker&) {
    TQPageView* page = view_.getPageViewWithIndex(pageIndex);
    return page ? possibleTrackingGuideLocations(page->pageRendering(), floaterID) : TQTrackingGuideLocations{};
}

void TQDocumentViewTrackerOwner::setTrackingGuideLocationsForPageIndexPlusOne(const TQTrackingGuideLocations& guides,
                                                                              std::uint64_t pageIndexPlusOne,
                                                                              TQTracker&) {
    view_.setTrackingGuideLocations(guides, pageIndexPlusOne);
}

// The page is passed as index plus one so that 0 can mean no page. Going from value 3 to value 5
// empties the guides of page index 2 and then shows the new ones on page index 4; passing 0
// empties the old page and shows none.
void TQTextDocumentView::setTrackingGuideLocations(const TQTrackingGuideLocations& guides,
                                                   std::uint64_t pageIndexPlusOne) {
    // The test for 0 has to come before the subtraction, because the index is unsigned and 0 - 1
    // would wrap to a huge page number. When the page stays the same, its guides are simply
    // replaced below.
    if (trackingGuidesPageIndexPlusOne_ != 0 && trackingGuidesPageIndexPlusOne_ != pageIndexPlusOne)
        if (TQPageView* page = getPageViewWithIndex(trackingGuidesPageIndexPlusOne_ - 1)) page->setTrackingGuides({});
    // The page and guides are recorded before the page view is looked up, so they are kept even
    // when that page has no view at the moment.
    trackingGuidesPageIndexPlusOne_ = pageIndexPlusOne;
    trackingGuides_ = pageIndexPlusOne != 0 ? guides : TQTrackingGuideLocations{};
    if (pageIndexPlusOne != 0)
        if (TQPageView* page = getPageViewWithIndex(pageIndexPlusOne - 1)) page->setTrackingGuides(guides);
}

// ---- interactions

TQRectPart TQHitTestGraphicObjectAtPoint(const TQGraphicObjectTrackerOwner& owner, Point point, Point* delta,
                                         const TQGraphicObjectEditor* editor) {
    // Without an editor or a frame the answer is no part, and delta is left as the caller set it.
    // Delta is only worth reading after a part was hit.
    if (!editor) return kTQRectPartNone;
    const std::optional<Rect> frame = TQElementFrameInTrackerView(owner, *editor);
    if (!frame) return kTQRectPartNone;
    return TQGraphicObjectResizeTracker::hitTestImageHandleWithPointRectDelta(point, *frame, delta);
}

// Turns a hit on something other than a handle into no press at all, so the caller can pass the
// event on. On a handle, the delta filled in by the hit test travels with the part to the resize
// tracker.
std::optional<TQGraphicObjectHandlePress> TQGraphicObjectHandleUnderPress(TQGraphicObjectTrackerOwner& owner,
                                                                          const TQMouseEvent& event,
                                                                          const TQGraphicObjectEditor* editor) {
    if (!editor) return std::nullopt;
    TQGraphicObjectHandlePress press;
    press.part = TQHitTestGraphicObjectAtPoint(
        owner, owner.trackerView()->convertPointFromWindow(event.locationInWindow), &press.delta, editor);
    if (!TQRectPartIsHandle(press.part)) return std::nullopt;
    return press;
}

void TQTrackGraphicObjectHandle(TQGraphicObjectTrackerOwner& owner, const TQMouseEvent& event,
                                TQGraphicObjectEditor& editor, const TQGraphicObjectHandlePress& press) {
    const bool shift = event.modifierFlags & kTQEventShiftMask;
    // Shift can only lift the proportion constraint, not add one: an editor that does not ask for
    // it resizes freely with or without the key. The key is read from the press event, so pressing
    // it later does not change this value.
    TQGraphicObjectResizeTracker tracker(owner, editor,
                                         {.partHit = press.part,
                                          .delta = press.delta,
                                          .constrain = editor.shouldConstrainProportions() && !shift,
                                          .snapToGuides = editor.isFloatingImageEditor()});
    trackEventWithTracker(event, tracker);
}

// Takes the box's bounds from its own coordinates to its view and then to the tracker's, where the
// point already is. A missing box is not an edge hit.
bool TQCheckTextBoxEdgeClick(const TQGraphicObjectTrackerOwner& owner, Point point, const TQStrikeContainer* box) {
    if (!box) return false;
    const Size bounds = box->getBounds();
    TQRenderingView* view = box->getView();
    const Rect inView = box->transRectToView(MakeRect(0, 0, bounds.width, bounds.height), view);
    // Two opposite corners are converted and the rectangle is rebuilt from their minimum and
    // absolute difference, because a conversion may flip an axis. Corners (10, 50) and (110, 20)
    // give origin (10, 20) and size 100 by 30.
    const Point a = owner.convertTrackerPointFromView(inView.origin, view);
    const Point b = owner.convertTrackerPointFromView({inView.maxX(), inView.maxY()}, view);
    return TQPointIsOnRectBorder(
        point, MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

// A point is on the border when it lies in the grown rectangle but not in the shrunken one. For a
// rectangle from (0, 0) to (100, 50), the point (0.5, 25) is on the border, while (1, 25) already
// belongs to the inside because the inner limits are inclusive.
bool TQPointIsOnRectBorder(Point point, const Rect& rect) {
    const Rect outer = RectInset(rect, -kTextBoxEdgeHalfWidth, -kTextBoxEdgeHalfWidth);
    const Rect inner = RectInset(rect, kTextBoxEdgeHalfWidth, kTextBoxEdgeHalfWidth);
    const auto within = [point](const Rect& r) {
        return point.x >= r.minX() && point.x <= r.maxX() && point.y >= r.minY() && point.y <= r.maxY();
    };
    // A rectangle no more than two units wide or high has no inside left after shrinking, so the
    // whole of it counts as border. Without the size test, a degenerate inner rectangle could
    // still claim points.
    return within(outer) && !(inner.width() > 0 && inner.height() > 0 && within(inner));
}

// Moves the element's content inside its frame while the button is down, running its own event
// loop until release. It returns before opening a session when the editor has no element view.
void TQCroppingInteraction(TQGraphicObjectTrackerOwner& owner, const TQMouseEvent& event,
                           TQGraphicObjectEditor& editor) {
    Rect frame;
    const TQRenderingView* view = editor.getElementFrameAndView(&frame);
    if (!view) return;
    const Point down = eventPointInView(owner, event, view);
    const Point offset = editor.offsetFromOrigin();
    // Keeps the distance between the press and the content's origin, so the content does not jump
    // to the pointer. The frame origin cancels out later: with offset (5, 0), a press at (100,
    // 100) and a drag to (110, 95), the new offset is (15, -5).
    const Point grab{frame.origin.x + offset.x - down.x, frame.origin.y + offset.y - down.y};
    TQMouseEventSource& source = owner.trackerView()->mouseEventSource();
    // The editing session and the periodic events are both closed after the loop, whose only exit
    // is the mouse going up. Another way out of the loop must close them too.
    editor.beginDirectManipulationSession();
    source.startPeriodicEvents(kTQTrackingPeriodicDelay, kTQTrackingPeriodicPeriod);
    for (;;) {
        const TQMouseEvent next = source.nextMouseEvent();
        if (next.type == TQMouseEventType::leftMouseUp) break;
        // Periodic and other events are taken from the source and dropped; only a drag changes the
        // offset.
        if (next.type != TQMouseEventType::leftMouseDragged) continue;
        const Point p = eventPointInView(owner, next, view);
        editor.setElementOffsetFromOrigin({p.x + grab.x - frame.origin.x, p.y + grab.y - frame.origin.y});
    }
    source.stopPeriodicEvents();
    editor.endDirectManipulationSession();
}

// The starter holds the widget through a QPointer, which turns null when the widget is destroyed,
// so a starter that outlives its widget does nothing.
TQDragStarter TQMakeQtDragStarter(QWidget* source) {
    return [source = QPointer<QWidget>(source)](TQDragRequest request) {
        if (!source) return;
        // The drag object is not deleted here because Qt disposes of it after the drag. It also
        // takes ownership of the mime data, which is why the unique pointer is released into it.
        auto* drag = new QDrag(source);
        drag->setMimeData(request.data.release());
        drag->setPixmap(request.pixmap);
        drag->setHotSpot(request.hotSpot);
        drag->exec(request.actions);
    };
}

// Answers true only when a drag was handed to the starter. A release before any movement, a
// missing frame or an empty starter gives false.
bool TQGraphicObjectDragInteraction(TQGraphicObjectTrackerOwner& owner, const TQMouseEvent& event,
                                    TQGraphicObjectEditor& editor, const std::function<void(TQPasteboard&)>& copy,
                                    const TQDragStarter& starter) {
    bool wentUp = false;
    // Waiting comes first so that a plain click neither fills a pasteboard nor draws an image.
    waitMouseMovedMouseWentUp(owner.trackerView()->mouseEventSource(), event, &wentUp);
    if (wentUp) return false;
    const std::optional<Rect> frame = TQElementFrameInTrackerView(owner, editor);
    if (!frame || !starter) return false;
    // The copy function is optional; without it the pasteboard stays empty and the drag carries
    // data made from no items.
    TQMemoryPasteboard pasteboard;
    if (copy) copy(pasteboard);
    std::unique_ptr<QMimeData> data = TQMimeDataWithPasteboardItems(pasteboard.items());

    // The drag image: the frame half transparent, drawn through the graphics layer.
    const int w = std::max(1, int(std::ceil(frame->width()))), h = std::max(1, int(std::ceil(frame->height())));
    // The context below draws straight into this image's memory, so the format must stay at 32
    // bits a pixel and the row length must come from the image. Sizes are rounded up and are at
    // least 1: a width of 20.3 gives 21 pixels, and 0 gives 1, since an empty image has no memory
    // to draw into.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (const auto context = TQCairoGraphicsContext::makeImageOnPixels(
            {reinterpret_cast<std::uint32_t*>(image.bits()), w, h, image.bytesPerLine()})) {
        context->setFillColor({0.5, 0.5, 0.5, 0.5});
        context->fillRect(MakeRect(0, 0, w, h));
        context->setStrokeColor({0, 0, 0, 0.5});
        // The half-unit inset puts a one-unit line exactly on the outermost pixels: at width 40 it
        // runs from 0.5 to 39.5 and covers columns 0 and 39 without being cut off.
        context->strokeRect(MakeRect(0.5, 0.5, w - 1, h - 1));
    }
    // The hot spot uses the original press, not the place where movement was noticed, so the image
    // stays under the pointer as it was grabbed. A press at (130, 75) on a frame at (100, 50)
    // gives (30, 25).
    const Point down = owner.trackerView()->convertPointFromWindow(event.locationInWindow);
    starter({.data = std::move(data),
             .pixmap = QPixmap::fromImage(image),
             .hotSpot = QPoint(int(down.x - frame->origin.x), int(down.y - frame->origin.y)),
             .actions = Qt::CopyAction | Qt::MoveAction});
    return true;
}

// ---- overlay

TQGraphicObjectOverlay::TQGraphicObjectOverlay(const std::vector<Ref<TQContextualActionItem>>& actions, bool vertical,
                                               QWidget* parent)
    : QWidget(parent), actions_(actions), vertical_(vertical) {
    // The size comes from the same function that the placement code uses, so the widget fills
    // exactly the box that was chosen for it.
    const Size box = boxSizeForActionCount(actions_.size(), vertical_);
    resize(int(box.width), int(box.height));
    // Runs along the row or column of buttons. The first sits at 2 - 1 = 1, matching the margin of
    // 1 on the other axis, and each later one is a button step further on.
    double c = 2;
    for (const Ref<TQContextualActionItem>& action : actions_) {
        auto* button = new QPushButton(this);
        button->setFlat(true);
        button->setAccessibleName(action->title());
        button->setToolTip(action->title());
        button->setObjectName(action->image());
        button->setGeometry(vertical_ ? QRect(1, int(c) - 1, int(kButtonSize), int(kButtonSize))
                                      : QRect(int(c) - 1, 1, int(kButtonSize), int(kButtonSize)));
        // The handler captures its own reference to the item, so the item lives as long as the
        // connection. Target and action are looked up at the click, and if either is missing the
        // click does nothing.
        QObject::connect(button, &QPushButton::clicked, this, [item = action] {
            if (TQContextualActionTarget* target = item->target())
                if (const std::optional<TQCommandId> action = item->action())
                    target->performContextualAction(*action, *item);
        });
        c += kButtonStep;
    }
}

void TQGraphicObjectOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(path, QColor::fromRgbF(1, 1, 1, 0.9));
}

// ---- the overlay in the view

bool TQSameOverlayActions(const std::vector<Ref<TQContextualActionItem>>& a,
                          const std::vector<Ref<TQContextualActionItem>>& b) {
    // Order counts, and lists of different length are unequal because both ends are given. Items
    // are compared by content and not by identity, so a freshly built list with the same entries
    // does not cause the overlay to be rebuilt.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x->title() == y->title() && x->action() == y->action() && x->target() == y->target() &&
               x->image() == y->image();
    });
}

namespace {

// Below the rectangle and centred under it when the page has room there, else above it, else at
// its right side standing up; kept within the page.
Rect overlayBoxBeside(const Rect& r, const Rect& page, std::size_t count) {
    // The count fixes the box size in both directions, so the position can be worked out before a
    // widget exists.
    constexpr double gap = 4;
    const Size across = TQGraphicObjectOverlay::boxSizeForActionCount(count, false);
    const auto clampX = [&](double x) {
        // The inner maximum keeps the upper limit from falling below the lower one, which
        // std::clamp does not allow. With a page from 0 to 100 and a box 120 wide, the limit would
        // be -20; it becomes 0 and the box starts at the page's left edge.
        return std::clamp(x, page.minX(), std::max(page.minX(), page.maxX() - across.width));
    };
    // With a page ending at 800, a box 30 high and a rectangle from 700 to 780, below needs 780 +
    // 4 + 30 = 814 and fails; above starts at 700 - 4 - 30 = 666 and is used if the page reaches
    // that far.
    if (r.maxY() + gap + across.height <= page.maxY())
        return {{clampX(r.midX() - across.width / 2), r.maxY() + gap}, across};
    if (r.minY() - gap - across.height >= page.minY())
        return {{clampX(r.midX() - across.width / 2), r.minY() - gap - across.height}, across};
    const Size up = TQGraphicObjectOverlay::boxSizeForActionCount(count, true);
    return {{std::min(r.maxX() + gap, page.maxX() - up.width),
             std::clamp(r.midY() - up.height / 2, page.minY(), std::max(page.minY(), page.maxY() - up.height))},
            up};
}

}  // namespace

// Recomputes the overlay from the current selection, so it can be called after a change of
// selection, geometry or block level. The empty list, empty rectangle and page 0 passed when
// nothing is to be shown equal the state left by removal, so repeated calls end early.
void TQTextDocumentView::adjustGraphicObjectOverlay() {
    TQGraphicObjectEditor* editor = graphicObjectOverlayBlockLevel_ == 0 ? currentGraphicEditor(*this) : nullptr;
    if (!editor) return setGraphicObjectOverlayActions({}, {}, 0);
    const TQDocumentViewTrackerOwner owner(*this);
    const std::optional<Rect> frame = TQElementFrameInTrackerView(owner, *editor);
    if (!frame) return setGraphicObjectOverlayActions({}, {}, 0);
    setGraphicObjectOverlayActions(editor->overlayContextActions(), *frame, editor->elementPageIndex());
}

// Blocks nest: after two calls the overlay returns only with the second unblock. Adjusting at once
// removes a visible overlay before tracking starts.
void TQTextDocumentView::blockGraphicObjectOverlay() {
    ++graphicObjectOverlayBlockLevel_;
    adjustGraphicObjectOverlay();
}

void TQTextDocumentView::unblockGraphicObjectOverlay() {
    --graphicObjectOverlayBlockLevel_;
    adjustGraphicObjectOverlay();
}

void TQTextDocumentView::setGraphicObjectOverlayActions(const std::vector<Ref<TQContextualActionItem>>& actions,
                                                        const Rect& rect, std::uint64_t pageIndex) {
    // All three values must match, since the same actions still need a new position when the
    // element has moved or changed page.
    if (TQSameOverlayActions(actions, graphicObjectOverlayActions_) && rect == graphicObjectOverlayFocusRect_ &&
        pageIndex == graphicObjectOverlayPageIndex_)
        return;
    if (actions.empty()) {
        // The member is set to null before the widget is destroyed, so it does not point at a
        // dying object during the deletion.
        delete std::exchange(graphicObjectOverlay_, nullptr);
        graphicObjectOverlayActions_.clear();
        graphicObjectOverlayFocusRect_ = {};
        graphicObjectOverlayPageIndex_ = 0;
        return;
    }
    // Buttons are made only in the overlay's constructor, so other actions need a new widget,
    // while equal actions let the existing one simply move.
    if (!TQSameOverlayActions(actions, graphicObjectOverlayActions_)) {
        delete std::exchange(graphicObjectOverlay_, nullptr);
        graphicObjectOverlayActions_ = actions;
    }
    graphicObjectOverlayFocusRect_ = rect;
    graphicObjectOverlayPageIndex_ = pageIndex;
    TQPageView* page = getPageViewWithIndex(pageIndex);
    // When the page has no view, the visible part of the document stands in as the area to keep
    // the box within.
    const Rect pageFrame = page ? convertRectFromWidget(QRectF(page->geometry())) : visibleRect();
    const Rect box = overlayBoxBeside(rect, pageFrame, actions.size());
    // The number of actions is unchanged for a surviving widget, so a different width means the
    // box has switched between lying and standing, and the widget is built anew in the other
    // direction.
    if (graphicObjectOverlay_ && graphicObjectOverlay_->width() != int(box.width())) {
        delete std::exchange(graphicObjectOverlay_, nullptr);
    }
    if (!graphicObjectOverlay_) {
        graphicObjectOverlay_ = new TQGraphicObjectOverlay(actions, box.height() > box.width(), this);
        graphicObjectOverlay_->show();
    }
    const QPointF at = convertPointToWidget(box.origin);
    graphicObjectOverlay_->move(int(std::lround(at.x())), int(std::lround(at.y())));
}

// ---- commands

bool TQTextDocumentView::performGraphicElementCommand(TQCommandId command) {
    // Answers whether the command was taken here; with no floating or inline element editor
    // current it is left to others.
    TQCurrentEditor* current = owner_ ? owner_->multipartEditor().currentGraphicObjectEditor() : nullptr;
    if (auto* floating = dynamic_cast<TQFloatingElementEditor*>(current)) {
        if (const auto option = TQMultipartEditor::stackingOptionForCommand(command)) {
            // A stacking command counts as handled even when the element cannot be rearranged; the
            // beep reports that, and the command goes no further.
            if (!owner_->multipartEditor().rearrangeSelectedFloatingElement(*option)) TQSystemBeep();
            return true;
        }
        return TQPerformGraphicPasteboardCommand(*floating, command);
    }
    if (auto* inlineEditor = dynamic_cast<TQInlineElementEditor*>(current))
        return TQPerformGraphicPasteboardCommand(*inlineEditor, command);
    return false;
}

// ---- press handlers

namespace {

// Holds references only, so it must not outlive the press handler that builds it.
struct GraphicClick {
    TQTextDocumentView& view;
    const TQMouseEvent& event;
};

// A drag of the selected floating element with the drag tracker; a plain release does nothing.
void handleFloaterDrag(const GraphicClick& click) {
    // The editor is looked up here and not passed in, because one caller has only just selected
    // the element.
    TQGraphicObjectEditor* editor = currentGraphicEditor(click.view);
    if (!editor) return;
    TQDocumentViewTrackerOwner owner(click.view);
    // Everything but a movement ends here, before the overlay is blocked, so it does not flicker
    // on a simple click.
    if (waitForMouseWithEvent(click.view.mouseEventSource(), click.event, -1) != kTQMouseWaitMoved) return;
    Rect frame;
    const TQRenderingView* elementView = editor->getElementFrameAndView(&frame);
    if (!elementView) return;
    const Point down = eventPointInView(owner, click.event, elementView);
    // The last argument is the way from the press to the frame's origin: a frame at (50, 40)
    // pressed at (70, 55) gives (-20, -15), which keeps the grabbed spot under the pointer.
    TQGraphicObjectDragTracker tracker(owner, *editor, {frame.origin.x - down.x, frame.origin.y - down.y});
    click.view.blockGraphicObjectOverlay();
    trackEventWithTracker(click.event, tracker);
    // Unblocking reads the frame again, so the overlay reappears beside the element's new place.
    click.view.unblockGraphicObjectOverlay();
}

bool sameRange(const TQDocumentTextRange& a, const Ref<const TQDocumentTextRange>& b) {
    return b && a.isEqualToDocumentTextRange(b.get());
}

// The selection is the floating element as a whole (the editor keeps it at offset 0, not the
// empty location it was selected with), not a place in its text.
bool isWholeFloatingElement(const TQDocumentTextRange& element, const Ref<const TQDocumentTextRange>& current) {
    return current && element.documentPart() && current->documentPart() &&
           element.documentPart()->isEqualToDocumentPart(*current->documentPart()) &&
           current->inlineType() != TQInlineLocationType::TextBox;
}

// A press on a text box already in use: its text takes the press at once while the caret is in
// the box, or as a click once the box is selected. Answers nothing when the press is the box's.
std::optional<bool> pressIntoTextBoxInUse(TQTextDocumentView& view, const TQMouseEvent& event,
                                          const TQDocumentTextRange& location,
                                          const Ref<const TQDocumentTextRange>& current, bool& reenter) {
    // The current range is used without a null test, so callers must check it first. The result
    // has three cases: true for handled, false together with reenter set, and no value when the
    // caller should go on with the press.
    if (current->inlineType() == TQInlineLocationType::TextBox) {
        reenter = view.textClickAtLocation(location, false, event);
        return !reenter;
    }
    // Only a release within the hold delay counts as a click into the text. Moving or holding
    // falls through, so a selected box can still be dragged by its text.
    if (waitForMouseWithEvent(view.mouseEventSource(), event, kTQMouseHoldDelay) == kTQMouseWaitWentUp) {
        reenter = view.textClickAtLocation(location, true, event);
        return !reenter;
    }
    return std::nullopt;
}

bool handleFloatingElementClick(TQTextDocumentView& view, const TQMouseEvent& event,
                                const TQDocumentTextRange& location, bool& reenter) {
    if (!view.owner()) return false;
    TQMultipartEditor& multipart = view.owner()->multipartEditor();
    if (location.inlineType() == TQInlineLocationType::TextBox) {
        // A press in a text box's text goes into it while the caret is there, or as a click once
        // the box is selected; otherwise it takes the box whole.
        const Ref<const TQDocumentTextRange> current = multipart.currentDocumentTextRange();
        if (current && current->documentPart() && location.documentPart() &&
            current->documentPart()->isEqualToDocumentPart(*location.documentPart())) {
            if (const std::optional<bool> taken = pressIntoTextBoxInUse(view, event, location, current, reenter))
                return *taken;
        }
    }
    // Emptying the range turns a place inside the element into the element itself; the same value
    // serves for the comparison and for the selection below.
    const Ref<const TQDocumentTextRange> whole =
        location.documentTextRangeBySettingRange(TQTextLocationRangeMakeEmpty());
    const GraphicClick click{view, event};
    if (isWholeFloatingElement(*whole, multipart.currentDocumentTextRange())) {
        // A failed cast to a reference throws where a pointer cast would give null. This branch
        // therefore relies on the multipart editor's floating editor being of this type while a
        // floating element is selected whole.
        auto& floating = dynamic_cast<TQFloatingElementEditor&>(multipart.floatingElementEditor());
        const bool option = event.modifierFlags & kTQEventOptionMask;
        // Double clicks are tested before the Option drag, so an Option double click navigates to
        // the reference and does not start cropping.
        if (event.clickCount == 2 && !option) {
            multipart.editFloatingElementForEditor(floating);
        } else if (event.clickCount == 2) {
            if (const TQDocumentPart* part = whole->documentPart().get())
                view.owner()->navigateToReferenceToTargetFloatingInDocumentPart(*part);
        } else if (option && floating.canModifyOffsetFromOrigin()) {
            TQDocumentViewTrackerOwner owner(view);
            TQCroppingInteraction(owner, event, floating);
        } else {
            handleFloaterDrag(click);
        }
        return true;
    }
    // When the selection is refused, reenter tells the caller and the result is false, so the
    // press is not counted as handled.
    if (!multipart.selectDocumentTextRange(whole.get(), kTQScrollNone)) {
        reenter = true;
        return false;
    }
    // The overlay follows the new selection before the wait for movement begins; the same press
    // can then go on to drag the element.
    view.adjustGraphicObjectOverlay();
    handleFloaterDrag(click);
    return true;
}

// The same graphic element in the same text, whatever inside it the locations are.
bool sameElement(const TQDocumentTextRange& a, const TQDocumentTextRange& b) {
    // Stepping out moves both locations to the element's place in the surrounding text, so a caret
    // and a press at different characters of one text box compare equal.
    const Ref<const TQDocumentTextRange> x = a.locationBySteppingOutOfInline(), y = b.locationBySteppingOutOfInline();
    return TQObjectsOrNilsEqual(x->documentPart(), y->documentPart()) && x->fineOffset(false) == y->fineOffset(false);
}

// A text box as an element: an inline element, or a wrappable one when it is wrapped.
Ref<const TQDocumentTextRange> textBoxElement(TQMultipartEditor& multipart, const TQDocumentTextRange& inText) {
    const Ref<const TQDocumentTextRange> box = inText.locationBySteppingOutOfInline();
    const auto* object =
        dynamic_cast<const TQGraphicObject*>(multipart.documentAccessor().inlineAtLocation(inText).get());
    // An object that is not a graphic object, has no wrap type or has wrap value 0 counts as not
    // wrapped. The kind must agree with the one the selection uses, or the comparison with the
    // current range would fail.
    const bool wrapped = object && object->wrapAroundType() && object->wrapAroundType()->value() != 0;
    return box->locationByMakingInline(wrapped ? TQInlineLocationType::WrappableInline
                                               : TQInlineLocationType::InlineElement);
}

// A null range gives false, which is what lets the caller dereference the current range right
// after this test.
bool isElementOrText(const Ref<const TQDocumentTextRange>& range) {
    if (!range) return false;
    const TQInlineLocationType type = range->inlineType();
    return type == TQInlineLocationType::InlineElement || type == TQInlineLocationType::WrappableInline ||
           type == TQInlineLocationType::TextBox;
}

bool handleGraphicObjectClick(TQTextDocumentView& view, const TQMouseEvent& event, const TQDocumentTextRange& at,
                              bool& reenter) {
    if (!view.owner()) return false;
    TQMultipartEditor& multipart = view.owner()->multipartEditor();
    TQDocumentViewTrackerOwner owner(view);
    Ref<const TQDocumentTextRange> element = at.copy();
    if (at.inlineType() == TQInlineLocationType::TextBox) {
        // A press in a text box's text enters it when the box is in use and the press is a click;
        // otherwise it takes the box as an element.
        const Ref<const TQDocumentTextRange> current = multipart.currentDocumentTextRange();
        if (isElementOrText(current) && sameElement(*current, at)) {
            if (const std::optional<bool> taken = pressIntoTextBoxInUse(view, event, at, current, reenter))
                return *taken;
        }
        element = textBoxElement(multipart, at);
    }
    // Bound only after the last assignment to element, whose reference keeps the range alive for
    // the rest of the function.
    const TQDocumentTextRange& location = *element;
    // Looks up the editor when called, not when defined, because it also runs after a new
    // selection. Without an inline element editor nothing is dragged, and a press released without
    // movement has no effect.
    const auto dragOut = [&] {
        TQGraphicObjectEditor* editor = currentGraphicEditor(view);
        auto* inlineEditor = dynamic_cast<TQInlineElementEditor*>(editor);
        if (!inlineEditor) return;
        TQGraphicObjectDragInteraction(
            owner, event, *inlineEditor,
            [inlineEditor](TQPasteboard& pasteboard) { inlineEditor->copyToPasteboard(pasteboard); },
            view.dragStarter());
    };
    // An element already selected reacts to double clicks and Option; otherwise the press first
    // selects it, and those keys and counts play no part.
    if (sameRange(location, multipart.currentDocumentTextRange())) {
        TQGraphicObjectEditor* editor = currentGraphicEditor(view);
        const bool option = event.modifierFlags & kTQEventOptionMask;
        if (event.clickCount == 2 && !option) {
            if (auto* inlineEditor = dynamic_cast<TQInlineElementEditor*>(editor))
                multipart.editInlineElementForEditor(*inlineEditor);
        } else if (event.clickCount == 2) {
            // A location without a document part lies in the main column, so that part is supplied
            // for the navigation.
            const Ref<const TQDocumentPart> part =
                location.documentPart() ? location.documentPart() : TQDocumentPart::mainColumnPart();
            view.owner()->navigateToReferenceToTargetInlineInDocumentPart(*part, location.location());
        } else if (option && editor && editor->canModifyOffsetFromOrigin()) {
            TQCroppingInteraction(owner, event, *editor);
        } else {
            dragOut();
        }
        return true;
    }
    // As with floating elements, a refused selection sets reenter and leaves the press unhandled.
    if (!multipart.selectDocumentTextRange(&location, kTQScrollNone)) {
        reenter = true;
        return false;
    }
    view.adjustGraphicObjectOverlay();
    dragOut();
    return true;
}

// False means no handle was hit, and nothing has been changed by then. The editor may be null
// until the press is known; a press with a value implies a real editor, which makes the later
// dereference valid.
bool handleGraphicObjectHandleClick(TQTextDocumentView& view, const TQMouseEvent& event) {
    TQDocumentViewTrackerOwner owner(view);
    TQGraphicObjectEditor* editor = currentGraphicEditor(view);
    const std::optional<TQGraphicObjectHandlePress> press = TQGraphicObjectHandleUnderPress(owner, event, editor);
    if (!press) return false;
    view.blockGraphicObjectOverlay();
    TQTrackGraphicObjectHandle(owner, event, *editor, *press);
    view.unblockGraphicObjectOverlay();
    return true;
}

}  // namespace

// Fills in three entries of the handler table and leaves the others as they are. The functions
// must keep the signatures of those entries.
void TQAddGraphicElementClickHandlers(TQDocumentViewClickHandlers& handlers) {
    handlers.graphicObjectClick = handleGraphicObjectClick;
    handlers.floatingElementClick = handleFloatingElementClick;
    handlers.graphicObjectHandleClick = handleGraphicObjectHandleClick;
}

}  // namespace kavrit
