// The document view: page views, placement, zoom, scrolling and drawing.

#include "app/views/TQTextDocumentView.h"

#include "app/views/TQTableClickHandlers.h"

#include "controller/TQKavritDocumentModel.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPlannedPage.h"

#include "base/Log.h"
#include "base/TQUndoManager.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QMoveEvent>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Shows a document as a column of page views inside a scroll area and keeps them in step with the
// page plans. pagePlansChanged() updates the views and the positioning map, placePages() gives the
// views their frames from that map, and showPageViewsNearVisibleArea() hides those far from the
// visible part. Scrolling, hit testing and drawing ask the same map, so it has to be up to date
// before any of them runs. Positions are in the view's own coordinates, and a slot is the map's
// unit of placement, which may hold more than one page.
const QString kReversePageUpAndDownKey = QStringLiteral("ReveresePageUpAndDownMethod");

// The colour around the pages until the interface colours come (the document background type).
constexpr TQRGBColor kDocumentBackgroundColor{0.6, 0.6, 0.6};

// A clock with one pending callback at a time. The timer's handler captures this, so the object
// must stay where it was built.
class SystemKeyBatchClock final : public TQKeyBatchClock {
public:
    SystemKeyBatchClock() {
        elapsed_.start();
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The callback is taken out of fire_ before it runs, so it can call startTimer()
            // itself without having its new callback wiped afterwards.
            if (std::function<void()> fire = std::exchange(fire_, nullptr)) fire();
        });
    }
    // Seconds since this clock was built, not the time of day. Only differences between two
    // readings have a meaning.
    double now() const override { return double(elapsed_.nsecsElapsed()) / 1e9; }
    // A second call replaces the callback that is still waiting. The delay is in seconds and
    // rounded to milliseconds: 0.25 gives 250, and a negative delay gives 0, which fires on the
    // next pass of the event loop.
    void startTimer(double delay, std::function<void()> fire) override {
        fire_ = std::move(fire);
        timer_.start(std::max(0, int(std::lround(delay * 1000))));
    }
    void stopTimer() override {
        // Dropping the callback also releases whatever it captured.
        timer_.stop();
        fire_ = nullptr;
    }

private:
    QElapsedTimer elapsed_;
    QTimer timer_;
    std::function<void()> fire_;
};

}  // namespace

std::shared_ptr<TQKeyBatchClock> TQMakeSystemKeyBatchClock() { return std::make_shared<SystemKeyBatchClock>(); }

// ---- TQDocumentViewOwner: the focus of the view

void TQDocumentViewOwner::textViewBecameFirstResponder(TQTextDocumentView& view) {
    // Keyboard focus inside an inactive window does not count as focus for the editor, so the
    // window's state is tested as well.
    if (TQCurrentEditor* editor = multipartEditor().currentEditor())
        editor->setIsFocused(view.window() && view.window()->isActiveWindow());
}

void TQDocumentViewOwner::textViewResignedFirstResponder(TQTextDocumentView&) {
    if (TQCurrentEditor* editor = multipartEditor().currentEditor()) editor->setIsFocused(false);
}

// ---- the view

TQTextDocumentView::TQTextDocumentView(QWidget* parent) : TQView(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt does not clear the background for an opaque widget, so drawRect() must paint the whole
    // dirty rectangle. It does this with its first fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // As tall as the document: only what is exposed is drawn.
    setKeepsBackingImage(false);
    setCursor(Qt::IBeamCursor);
    // Move events are wanted without a pressed button too.
    setMouseTracking(true);
    installAccessibility();
    backgroundColor_ = kDocumentBackgroundColor;
    dragStarter_ = TQMakeQtDragStarter(this);
    setAcceptDrops(true);
}

TQTextDocumentView::~TQTextDocumentView() {
    // The clock is shared and may outlive the view, so a waiting callback must not fire after this
    // point.
    if (keyClock_) keyClock_->stopTimer();
    // The page views are child widgets, which Qt deletes after this body has run. Until then they
    // must not call an owner that may already be gone.
    for (TQPageView* page : pageViews_) page->setOwner(nullptr);
}

Hook<TQDocumentViewClickHandlers>& TQTextDocumentView::clickHandlersHook() {
    // One hook serves all the views, and it is built on first use.
    static Hook<TQDocumentViewClickHandlers> hook("TQTextDocumentView::clickHandlers");
    return hook;
}

TQDocumentViewClickHandlers TQTextDocumentView::clickHandlers() {
    TQDocumentViewClickHandlers handlers;
    TQAddGraphicElementClickHandlers(handlers);
    // The lambda drops the last parameter, which TQTableEdgeClick() does not take.
    handlers.tableEdgeClick = [](TQTextDocumentView& view, const TQMouseEvent& event,
                                 const TQDocumentTextRange& location,
                                 bool&) { return TQTableEdgeClick(view, event, location); };
    handlers.tableCellClick = &TQTableCellClick;
    return handlers;
}

void TQTextDocumentView::setOwner(TQDocumentViewOwner* owner) {
    owner_ = owner;
    // The page views at hand are detached from their owner and are not given the new one. Views
    // made later in pagePlansChanged() receive owner_, so the owner should be set before the first
    // plans arrive.
    for (TQPageView* page : pageViews_) page->setOwner(nullptr);
}

// The old clock is stopped first so that its waiting callback cannot run after the change. Null is
// allowed: keyClock() then makes a system clock when one is next needed.
void TQTextDocumentView::setKeyBatchClock(std::shared_ptr<TQKeyBatchClock> clock) {
    if (keyClock_) keyClock_->stopTimer();
    keyClock_ = std::move(clock);
}

TQKeyBatchClock& TQTextDocumentView::keyClock() {
    if (!keyClock_) keyClock_ = TQMakeSystemKeyBatchClock();
    return *keyClock_;
}

// ---- page plans

void TQTextDocumentView::pagePlansChanged(const TQPlannedPages& pages, TQPagePlanChange change) {
    // A copy taken before the map changes. It is compared with the new blocks below to find the
    // first page that moved.
    const std::vector<TQPagePositioningMapLayoutBlock> placedBlocks = map_.layoutBlocks();
    const std::size_t count = pages.size();
    // Limits the index to pages that exist both before and after. With 10 views, 8 new plans and a
    // first change at 9, it becomes 8, and no kept view gets a new plan.
    const std::size_t first = std::min({std::size_t(change.firstChangedIndex), count, pageViews_.size()});
    for (std::size_t i = count; i < pageViews_.size(); ++i) {
        // Deleted once the events that may still name it are done.
        pageViews_[i]->hide();
        pageViews_[i]->setOwner(nullptr);
        pageViews_[i]->deleteLater();
    }
    // Must be read before the resize below makes the two counts differ for another reason.
    const bool countChanged = count != pageViews_.size();
    const std::size_t kept = std::min(count, pageViews_.size());
    pageViews_.resize(kept);
    // The views before the first changed page keep their plans.
    for (std::size_t i = first; i < kept; ++i) pageViews_[i]->setPagePlan(pages[i]);
    for (std::size_t i = kept; i < count; ++i) {
        auto* view = new TQPageView(pages[i], owner_, this);
        // The stored number is the page index plus one, so 0 matches no page and can stand for no
        // guides.
        if (trackingGuidesPageIndexPlusOne_ == i + 1) view->setTrackingGuides(trackingGuides_);
        pageViews_.push_back(view);
    }
    // The pages before the first changed one are the same objects: the map keeps them.
    for (std::size_t i = map_.willStartAddingPagesFrom(first); i < count; ++i) map_.addPlannedPage(*pages[i]);
    map_.didEndAddingPages();
    // Views kept by position keep their frames up to the first page the new blocks move.
    const bool rtl = owner_ && owner_->documentBindingRTL();
    // A change of binding direction can move pages even when the blocks are equal, so then
    // everything is placed again. Otherwise the start is at most kept, so that the newly made
    // views are included and get a frame.
    placePages(rtl == placedRtl_ ? std::size_t(std::min<std::uint64_t>(kept, map_.firstPageMovedSince(placedBlocks)))
                                 : 0);
    if (countChanged) {
        // Headers and footers may show the page count.
        for (TQPageView* page : pageViews_) page->invalidateRendering();
        update();
    }
    prepareForTypingWhenIdle();
}

// Gathers several requests into one call: while one is pending, further ones are dropped. A
// changed plan thus costs one preparation per pass of the event loop.
void TQTextDocumentView::prepareForTypingWhenIdle() {
    if (typingPreparationPending_) return;
    typingPreparationPending_ = true;
    // The view is the timer's context, so Qt drops the call if the view is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the owner is called, so that the preparation can itself lead to a new
        // request.
        typingPreparationPending_ = false;
        if (owner_) owner_->prepareForTyping();
    });
}

// ---- placement

void TQTextDocumentView::positionPages() { placePages(0); }

// Sizes the view to the map and places the page views from first on. Earlier views keep their
// frames, so the caller must know that those have not moved.
void TQTextDocumentView::placePages(std::size_t first) {
    const Size total = map_.totalSize();
    // Rounded up so that a last partial pixel is not cut off: a height of 841.2 becomes 842.
    resize(int(std::ceil(total.width)), int(std::ceil(total.height)));
    const bool rtl = owner_ && owner_->documentBindingRTL();
    placedRtl_ = rtl;
    // A running total of the views placed. The minimum keeps the unsigned subtraction from
    // wrapping when first is beyond the end.
    placedPageViewCount_ += pageViews_.size() - std::min(first, pageViews_.size());
    for (std::size_t i = first; i < pageViews_.size(); ++i) {
        TQPageView* page = pageViews_[i];
        page->setAnnotationsPaneVisible(map_.annotationsPaneVisible());
        page->setRevisionMarksVisible(map_.revisionMarksVisible());
        page->setSideMarksVisible(map_.sideMarksVisible());
        page->setCompactViewMode(map_.compactViewMode());
        const Rect frame = map_.frameForPageWithIndexRtl(i, rtl);
        page->setGeometry(int(std::lround(frame.minX())), int(std::lround(frame.minY())),
                          int(std::lround(frame.width())), int(std::lround(frame.height())));
    }
    // Skipped when no view was placed, except from 0, where the visible area is also checked for a
    // document without pages.
    if (first == 0 || first < pageViews_.size()) showPageViewsNearVisibleArea(first);
}

void TQTextDocumentView::refreshAnnotationPane() {
    for (TQPageView* page : pageViews_) page->refreshAnnotationPane();
}

void TQTextDocumentView::refreshAnnotationPaneSelection() {
    for (TQPageView* page : pageViews_) page->refreshAnnotationPaneSelection();
}

void TQTextDocumentView::setNeedsDisplay() {
    update();
    for (TQPageView* page : pageViews_)
        if (page->isVisible()) page->update();
}

// Keeps the reading position across a change of zoom or layout. It remembers the slot at the top
// of the visible area and how far down that slot the top lies, and scrolls back to the same
// fraction afterwards.
void TQTextDocumentView::setViewOptions(const TQDocumentViewOptions& options) {
    bool remembered = false;
    std::uint64_t slot = 0;
    double fraction = 0;
    Rect visible;
    if (!pageViews_.empty()) {
        visible = visibleRect();
        slot = map_.slotIndexAtPoint(visible.origin);
        const Rect slotRect = map_.rectForSlotAtIndex(slot);
        // For a slot at 1000 with height 800 and a visible top of 1200 this is 0.25. If the slot
        // then stands at 2000 with height 1600, the new top is 2400. A slot without height counts
        // as 0.
        fraction = slotRect.height() > 0 ? (visible.minY() - slotRect.minY()) / slotRect.height() : 0;
        remembered = true;
    }
    const bool changed = map_.setViewOptions({.spreadMode = options.spreadMode,
                                              .nominalZoomPercent = options.nominalZoomPercent,
                                              .compactViewMode = options.compactViewMode,
                                              .annotationsPaneVisible = options.annotationsPaneVisible,
                                              .revisionMarksVisible = options.revisionMarksVisible,
                                              .sideMarksVisible = options.sideMarksVisible,
                                              .fittingSize = options.fittingSize});
    if (!changed) return;
    // The pages are placed before the scroll back, because the scroll range follows from the
    // view's new size.
    positionPages();
    update();
    if (remembered) {
        const Rect slotRect = map_.rectForSlotAtIndex(slot);
        const double y = slotRect.minY() + fraction * slotRect.height();
        scrollToVisibleOrigin({visible.minX(), y});
    }
}

// ---- scrolling

QAbstractScrollArea* TQTextDocumentView::scrollArea() const {
    // An ancestor counts only if its viewport contains this view, since a widget can also sit in a
    // scroll area outside the viewport. Null means the view is not scrolled.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(ancestor); area && area->viewport()->isAncestorOf(this))
            return area;
    return nullptr;
}

Rect TQTextDocumentView::visibleRect() const {
    const QAbstractScrollArea* area = scrollArea();
    // Outside a scroll area the whole view counts as visible.
    if (!area) return MakeRect(0, 0, width(), height());
    const QWidget* viewport = area->viewport();
    const QPoint topLeft = mapFrom(viewport, QPoint(0, 0));
    const Rect inViewport = MakeRect(topLeft.x(), topLeft.y(), viewport->width(), viewport->height());
    return RectIntersection(inViewport, MakeRect(0, 0, width(), height()));
}

// Does nothing outside a scroll area. The scroll bars limit the values to their range, so a caller
// may ask for a point beyond the edge.
void TQTextDocumentView::scrollToVisibleOrigin(Point origin) {
    QAbstractScrollArea* area = scrollArea();
    if (!area) return;
    // The scroll area moves the view: a scroll bar's value is the visible origin.
    area->horizontalScrollBar()->setValue(int(std::lround(origin.x)));
    area->verticalScrollBar()->setValue(int(std::lround(origin.y)));
}

void TQTextDocumentView::showPageViewsNearVisibleArea(std::size_t first) {
    // The filter is installed once for each viewport met, which is why the viewport is remembered.
    // Finding it here and not in the constructor allows the view to be put into a scroll area
    // later.
    if (QAbstractScrollArea* area = scrollArea(); area && watchedViewport_ != area->viewport()) {
        watchedViewport_ = area->viewport();
        watchedViewport_->installEventFilter(this);
    }
    const Rect visible = visibleRect();
    // A screen above and below stays shown, so that a scroll step finds its pages drawn.
    const QRect near(int(visible.minX()), int(visible.minY() - visible.height()), int(visible.width()),
                     int(visible.height() * 3));
    // For a visible part from 1000 to 1600, pages touching 400 to 2200 are shown. Hidden views
    // keep their geometry, so they can still be hit-tested and scrolled to.
    for (std::size_t i = first; i < pageViews_.size(); ++i)
        pageViews_[i]->setVisible(pageViews_[i]->geometry().intersects(near));
}

bool TQTextDocumentView::eventFilter(QObject* watched, QEvent* event) {
    // A larger viewport can uncover pages without moving the view, so moveEvent() alone would miss
    // it. The event is passed on afterwards.
    if (watched == watchedViewport_ && event->type() == QEvent::Resize) showPageViewsNearVisibleArea();
    return TQView::eventFilter(watched, event);
}

void TQTextDocumentView::moveEvent(QMoveEvent* event) {
    // The scroll area scrolls by moving this view, so scrolling arrives here as a move.
    TQView::moveEvent(event);
    showPageViewsNearVisibleArea();
    if (owner_) owner_->documentViewScrolled(*this);
}

void TQTextDocumentView::scrollRectToVisible(const Rect& rect) {
    const Rect visible = visibleRect();
    // Finds the smallest scroll for one axis. With 100 to 400 visible, a target of 380 to 450
    // gives 150, one of 50 to 90 gives 50, and one of 200 to 300 leaves 100. A target as large as
    // the visible part or larger is aligned at its start.
    const auto axis = [](double start, double extent, double min, double max) {
        if (max - min >= extent || min < start) return min;
        if (max > start + extent) return max - extent;
        return start;
    };
    scrollToVisibleOrigin({axis(visible.minX(), visible.width(), rect.minX(), rect.maxX()),
                           axis(visible.minY(), visible.height(), rect.minY(), rect.maxY())});
}

void TQTextDocumentView::scrollToSlot(std::uint64_t slot) {
    // Without this test the subtraction below would wrap, as the count is unsigned.
    if (map_.slotCount() == 0) return;
    slot = std::min(slot, map_.slotCount() - 1);
    Rect visible = visibleRect();
    // The rectangle keeps the visible height, so scrollRectToVisible() aligns its start and the
    // slot's top comes to the top of the view.
    visible.origin.y = map_.rectForSlotAtIndex(slot).minY();
    scrollRectToVisible(visible);
}

std::uint64_t TQTextDocumentView::visibleSlotIndex() const {
    const Rect visible = visibleRect();
    // Measured a quarter of the way down, so a slot with just a strip left at the top is not taken
    // as the current one. With a top of 1000 and a height of 800, the point is at 1200.
    return map_.slotIndexAtPoint({visible.minX(), visible.minY() + 0.25 * visible.height()});
}

std::uint64_t TQTextDocumentView::getVisiblePageIndex() const { return map_.pageIndexForSlotIndex(visibleSlotIndex()); }

void TQTextDocumentView::actualPageUp() {
    const std::uint64_t slot = visibleSlotIndex();
    // The first slot has no predecessor, and subtracting from 0 would wrap. Going down needs no
    // such test, as scrollToSlot() limits the index.
    if (slot > 0) scrollToSlot(slot - 1);
}

void TQTextDocumentView::actualPageDown() { scrollToSlot(visibleSlotIndex() + 1); }

void TQTextDocumentView::screenUp() {
    if (QAbstractScrollArea* area = scrollArea())
        area->verticalScrollBar()->triggerAction(QScrollBar::SliderPageStepSub);
}

void TQTextDocumentView::screenDown() {
    if (QAbstractScrollArea* area = scrollArea())
        area->verticalScrollBar()->triggerAction(QScrollBar::SliderPageStepAdd);
}

void TQTextDocumentView::scrollToBeginningOfDocument() { scrollToVisibleOrigin({0, 0}); }

void TQTextDocumentView::scrollToEndOfDocument() {
    const Rect visible = visibleRect();
    // A rectangle of the visible size at the bottom edge is aligned at its start, which shows the
    // end of the document.
    scrollRectToVisible(MakeRect(0, height() - visible.height(), visible.width(), visible.height()));
}

void TQTextDocumentView::scrollToPage(std::uint64_t pageIndex, bool putCursor) {
    if (pageViews_.empty()) return;
    // A page index beyond the end goes to the last page.
    pageIndex = std::min<std::uint64_t>(pageIndex, pageViews_.size() - 1);
    const QRect f = pageViews_[pageIndex]->geometry();
    const Rect visible = visibleRect();
    // Centres the page sideways and puts its top at the top of the view.
    scrollRectToVisible(
        MakeRect(f.x() + f.width() * 0.5 - visible.width() * 0.5, f.y(), visible.width(), visible.height()));
    // The caret is set after the scroll, at the page's top left corner. The plain range asks for a
    // location in the main text and not in a cell or inline.
    if (putCursor && owner_) {
        const Ref<const TQDocumentTextRange> at =
            documentLocationAtPoint({double(f.x()), double(f.y())}, TQDocumentTextRange::plainRange({0, 0}).get());
        // The caret at the page's top is in view: centring it would scroll the page down again.
        if (at) owner_->multipartEditor().selectDocumentTextRange(at.get(), kTQScrollWhenHidden);
    }
}

void TQTextDocumentView::scrollToCenterRect(const Rect& rect, bool force) {
    const Rect visible = visibleRect();
    // The intersection equals the rectangle only when it is wholly visible. An empty rectangle
    // counts as not shown, so it is scrolled to.
    const bool shown = RectIntersection(rect, visible) == rect && !rect.isEmpty();
    if (!force && shown) return;
    if (force || !shown) {
        // Centred on the rectangle.
        scrollToVisibleOrigin({rect.midX() - visible.width() / 2 < 0 ? 0 : rect.midX() - visible.width() / 2,
                               rect.midY() - visible.height() / 2 < 0 ? 0 : rect.midY() - visible.height() / 2});
    }
}

// Works from the laid-out lines: if the location has no container or no rectangles, there is
// nothing to scroll to and the view stays put.
void TQTextDocumentView::scrollToShowLocation(const TQDocumentTextRange& location, bool force) {
    const TQStrikeContainerProvider* provider = containerProviderForDocumentTextRange(location);
    const TQStrikeContainer* container =
        provider ? provider->strikeContainerProviderGetContainerForOffset(location.fineOffset()) : nullptr;
    if (!container) return;
    const std::vector<Rect> rects =
        container->getSelectionRectsForRange(location.fineRange(), {.leadingEdge = true, .unifyHeight = true});
    if (rects.empty()) return;
    // Only the first rectangle is used, so a range over several lines is centred on its beginning.
    // It comes in window coordinates and is mapped into the view below.
    const Rect inWindow = container->transRectToView(rects.front(), nullptr);
    const QPoint topLeft = mapFrom(window(), QPoint(int(inWindow.minX()), int(inWindow.minY())));
    scrollToCenterRect(MakeRect(topLeft.x(), topLeft.y(), inWindow.width(), inWindow.height()), force);
}

// ---- visible positions

Range TQTextDocumentView::slotRangeForRect(const Rect& rect) const {
    const std::uint64_t first = map_.slotIndexAtPoint({rect.midX(), rect.minY()});
    const std::uint64_t last = map_.slotIndexAtPoint({rect.midX(), rect.maxY()});
    // The length is the distance from the first slot to the last, so the last one is location +
    // length, inclusive. Slots 3 to 5 give {3, 2}, and a single slot has length 0. Code that loops
    // over this range must use <=.
    return {first, last >= first ? last - first : 0};
}

Range TQTextDocumentView::pageIndexRangeInRect(const Rect& rect) const {
    const Range slotRange = slotRangeForRect(rect);
    const std::uint64_t first = map_.pageIndexForSlotIndex(slotRange.location);
    // The added 1 turns the inclusive slot range into an exclusive page end. For slots {3, 2}, if
    // slot 3 begins with page 6 and slot 6 with page 12, the result is {6, 6}.
    const std::uint64_t end = map_.pageIndexForSlotIndex(slotRange.location + slotRange.length + 1);
    return {first, end >= first ? end - first : 0};
}

TQPageView* TQTextDocumentView::getPageViewWithIndex(std::uint64_t index) const {
    if (index >= pageViews_.size()) {
        TQLog_imp(1, QStringLiteral("getPageViewWithIndex: pageIndex %1 beyond array size %2")
                         .arg(index)
                         .arg(pageViews_.size()));
        return nullptr;
    }
    TQPageView* page = pageViews_[std::size_t(index)];
    // A mismatch is logged, but the view at that position is still returned. Null is returned just
    // for an index beyond the end.
    if (page->pageIndex() != index)
        TQLog_imp(1, QStringLiteral("getPageViewWithIndex: mismatch of array position and page index: %1!=%2")
                         .arg(index)
                         .arg(page->pageIndex()));
    return page;
}

TQPageView* TQTextDocumentView::pageViewAtLocalPoint(Point point, bool roundToNearest) const {
    // Rounded down and not toward zero, so that -0.5 becomes -1 and stays outside a page that
    // begins at 0.
    const QPoint p(int(std::floor(point.x)), int(std::floor(point.y)));
    for (TQPageView* page : pageViews_)
        if (page->geometry().contains(p)) return page;
    if (!roundToNearest || pageViews_.empty()) return nullptr;
    const std::uint64_t slot = map_.slotIndexAtPoint(point);
    const std::uint64_t first = map_.pageIndexForSlotIndex(slot);
    // Only the pages of the slot at the point are compared, not the whole document. The end is
    // limited to the views that exist.
    const std::uint64_t end = std::min<std::uint64_t>(map_.pageIndexForSlotIndex(slot + 1), pageViews_.size());
    TQPageView* nearest = nullptr;
    double best = 0;
    for (std::uint64_t i = first; i < end; ++i) {
        const QRect g = pageViews_[std::size_t(i)]->geometry();
        const double d = NSDeltaPointToRect(point, MakeRect(g.x(), g.y(), g.width(), g.height()));
        // The strict comparison keeps the earlier page when two are equally near.
        if (!nearest || d < best) nearest = pageViews_[std::size_t(i)], best = d;
    }
    return nearest;
}

bool TQTextDocumentView::reversePageUpAndDownMethod() {
    return QSettings().value(kReversePageUpAndDownKey, false).toBool();
}

// The key's spelling is part of the stored setting. Changing it would make the value already saved
// unreadable.
void TQTextDocumentView::setReversePageUpAndDownMethod(bool reverse) {
    QSettings().setValue(kReversePageUpAndDownKey, reverse);
}

// ---- drawing

void TQTextDocumentView::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    const bool compact = map_.compactViewMode();
    // In compact mode the surroundings take the document's own background, or white when there is
    // no owner.
    const TQRGBColor background =
        compact ? (owner_ ? owner_->documentModel().screenBackgroundColor() : TQRGBColor{1, 1, 1}) : backgroundColor_;
    context.setFillColor({background.Red, background.Green, background.Blue, 1});
    context.fillRect(dirtyRect);
    const bool rtl = owner_ && owner_->documentBindingRTL();
    if (compact) {
        // A separator under every slot but the last.
        const Range slotRange = slotRangeForRect(dirtyRect);
        context.setFillColor({0, 0, 0, 1});
        // The slot range is inclusive at its end, hence <=. The break keeps the last slot without
        // a line.
        for (std::uint64_t slot = slotRange.location; slot <= slotRange.location + slotRange.length; ++slot) {
            if (slot + 1 >= map_.slotCount()) break;
            const Rect frame = map_.frameForPageWithIndexRtl(map_.pageIndexForSlotIndex(slot), rtl);
            context.fillRect(MakeRect(0, frame.maxY(), width(), 1));
        }
        return;
    }
    // The page shadows: offset (3, 3) downward, blurred over 10 points, alpha 0.7 (0.35 in an
    // inactive window).
    const double alpha = window() && window()->isActiveWindow() ? 0.7 : 0.35;
    // Only pages touching the dirty rectangle are painted. The loop also stops at the number of
    // views, in case the map counts further.
    const Range pages = pageIndexRangeInRect(dirtyRect);
    for (std::uint64_t i = pages.location; i < pages.location + pages.length && i < pageViews_.size(); ++i) {
        const Rect frame = map_.frameForPageWithIndexRtl(i, rtl);
        context.fillRectWithBoxBlur(MakeRect(frame.minX() + 3, frame.minY() + 3, frame.width(), frame.height()),
                                    {0, 0, 0.1, alpha}, 10);
        // The white sheet is painted after its shadow so that it covers the part of the shadow
        // under the page.
        context.setFillColor({1, 1, 1, 1});
        context.fillRect(frame);
    }
}

// ---- focus

void TQTextDocumentView::changeEvent(QEvent* event) {
    TQView::changeEvent(event);
    // The strength of the page shadows depends on whether the window is active, so the view is
    // repainted when that changes.
    if (event->type() == QEvent::ActivationChange) update();
}

void TQTextDocumentView::focusInEvent(QFocusEvent* event) {
    TQView::focusInEvent(event);
    if (owner_) owner_->textViewBecameFirstResponder(*this);
}

void TQTextDocumentView::focusOutEvent(QFocusEvent* event) {
    TQView::focusOutEvent(event);
    // Events still waiting are handled before the owner takes the focus from the editor, so they
    // reach it while it still counts as focused.
    flushEventQueue();
    if (owner_) owner_->textViewResignedFirstResponder(*this);
}

}  // namespace kavrit
