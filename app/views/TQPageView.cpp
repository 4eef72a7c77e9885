/*
 * Shows one planned page with its annotations pane, hooter overlay and tracking guides, and
 * answers hits and geometry for them. The page's rendering and the pane are made on first use and
 * dropped when the plan or an option they depend on changes; measurements places both from the
 * widget's size, and drawing, hit tests and redraw rectangles rest on it. For a new plan, the
 * record of the lines last rendered is compared with the new one, so that shifted lines can move
 * as pixels and only changed ones are drawn again. Freeing the replaced rendering and recording
 * line drawings wait for timers that fire after a paint. A rendering points back to this view, so
 * that pointer is cleared before the view lets go of it.
 */
#include "app/views/TQPageView.h"

#include "app/views/TQAnnotationBubbleOptions.h"
#include "app/views/TQPagePositioningMapLayoutBlock.h"

#include "maps/TQAnnotationsPane.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPlannedPage.h"

#include "strikes/TQGhostInlineIndicator.h"
#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedColumn.h"
#include "strikes/TQStrikeContainer.h"

#include "base/Log.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"
#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace kavrit {

namespace {

// The rows and columns at the edges of pixels moved that are drawn again after the move.
constexpr int kMovedEdgeRows = 2;

// p -> scale * p + origin.
AffineTransform scaleThenMove(double scale, Point origin) { return {scale, 0, 0, scale, origin.x, origin.y}; }

// A transform of zero determinant, such as a scale of 0, answers the default transform instead of
// dividing by zero. Scale 2 with origin (10, 20) inverts to scale 0.5 with origin (-5, -10), so
// the view point (30, 40) comes back as (10, 10).
AffineTransform inverted(const AffineTransform& t) {
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0) return {};
    return {
        t.d / det, -t.b / det, -t.c / det, t.a / det, (t.c * t.ty - t.d * t.tx) / det, (t.b * t.tx - t.a * t.ty) / det};
}

Rect scaledAndMoved(const Rect& r, double scale, Point origin) {
    return MakeRect(r.minX() * scale + origin.x, r.minY() * scale + origin.y, r.width() * scale, r.height() * scale);
}

// The smallest rectangle holding every point the calls name.
Rect boundsOfPoints(const std::vector<TQGraphicsCall>& calls) {
    // The infinities are the wrong way round on purpose: the first point sets all four, and calls
    // without a point leave x0 above x1, which answers the empty rectangle.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const TQGraphicsCall& call : calls)
        for (const Point& p : call.points) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    return x0 > x1 ? Rect{} : MakeRect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

// What the pane asks of its page view.
class TQPageView::PaneOwner final : public TQAnnotationsPaneOwner {
public:
    explicit PaneOwner(TQPageView& view) : view_(view) {}
    Ref<const TQDocumentTextRange> currentDocumentTextRange() const override {
        return view_.owner_ ? view_.owner_->currentDocumentTextRange() : nullptr;
    }
    void refreshRectForAnnotationsPaneRect(const Rect& rect) override {
        // The pane works in its own unscaled coordinates, counted from its corner; the view needs
        // them scaled and moved to where the pane is drawn.
        const TQPageViewMeasurements m = view_.measurements();
        view_.setNeedsDisplayInRect(scaledAndMoved(rect, m.annotationsPaneScale, m.annotationsPaneRect.origin));
    }
    void refreshViewForAnnotationPane() override { view_.update(); }
    std::uint64_t pageIndexForAnnotaionsPane() const override { return view_.pageIndex(); }
    AffineTransform fetchTransformAndViewForAnnotationsPane(TQRenderingView** view) const override {
        if (view) *view = &view_;
        const TQPageViewMeasurements m = view_.measurements();
        return scaleThenMove(m.annotationsPaneScale, m.annotationsPaneRect.origin);
    }

private:
    // Stays valid because the view owns this object through paneOwner_.
    TQPageView& view_;
};

TQPageView::TQPageView(Ref<TQPlannedPage> plan, TQPageViewOwner* owner, QWidget* parent)
    : TQView(parent), owner_(owner), plan_(std::move(plan)), paneOwner_(std::make_unique<PaneOwner>(*this)) {
    // Presses reach the document view, which dispatches every click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not clear the background of an opaque widget, so drawRect has to cover it; its white
    // fill of the whole bounds does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const TQNewPageModel* model = plan_ ? plan_->pageModel().get() : nullptr;
    const Size size = model ? model->pageBounds().size : Size{};
    resize(int(std::lround(size.width)), int(std::lround(size.height)));
    // The pane takes its header options when it is made, so a change of the shared options has to
    // throw it away and make another.
    connect(&TQAnnotationBubbleOptions::shared(), &TQAnnotationBubbleOptions::changed, this,
            &TQPageView::refreshAnnotationPane);
}

TQPageView::~TQPageView() {
    // Another holder may keep the rendering alive; without this it would go on pointing at a
    // destroyed view.
    if (rendering_) rendering_->setRenderingContainer(nullptr);
}

std::uint64_t TQPageView::pageIndex() const {
    return plan_ && plan_->pageModel() ? plan_->pageModel()->pageIndex() : 0;
}

// Leaves drawnRecord_ alone, as the record describes pixels that may still be on the screen.
// Callers for whom those pixels no longer count reset it themselves.
void TQPageView::dropRendering() {
    if (rendering_) rendering_->setRenderingContainer(nullptr);
    rendering_ = nullptr;
    // Its indicators go with it; the next move finds the new ones.
    if (mouseOverInfo_ && mouseOverInfo_->indicator) mouseOverInfo_.reset();
    invalidateFeatureZones();
}

// Has three outcomes: the same plan over the same range does nothing, the same plan over another
// range drops the rendering without a redraw, and a different plan is compared line by line or,
// failing that, drawn whole. The plan is read as soon as a rendering exists, so it must not be
// null then.
void TQPageView::setPagePlan(Ref<TQPlannedPage> plan) {
    const bool samePlan = plan == plan_;
    // Compared with the range noted when the rendering was made, not with plan_: a plan's offsets
    // can change in place, and then the plan would only be compared with itself. Both tests must
    // come before the move below.
    const bool sameRange = rendering_ && renderedRange_ == Range{plan->logicalOffset(), plan->logicalLength()};
    plan_ = std::move(plan);
    if (samePlan && sameRange) return;
    if (samePlan) {
        // A page the flow took over whole, its offsets moved: it looks the same, but its rendering
        // answers the old offsets.
        dropRendering();
        clearAnnotationPane();
        return;
    }
    // False means that nothing was compared or scheduled. The overlay comes last because its place
    // is read from the new rendering.
    if (!refreshChangedLines()) invalidateRendering();
    adjustHooterOverlay();
}

// Answers true once it has scheduled all the drawing the new plan needs. The order matters: record
// the old pane, retire the old rendering with its record, make the new rendering and record, then
// compare the two. Without a record of what was drawn there is nothing to compare with, and a
// hidden view or one with an overlay is left to a full redraw.
bool TQPageView::refreshChangedLines() {
    // A pane not made yet was never drawn: what it showed is not known.
    if (!drawnRecord_ || !isVisible() || hooterOverlay_ || (annotationsPaneVisible_ && !annotationsPane_)) return false;
    // The pane made for the last plan draws as recorded then while nothing changed its state.
    std::optional<PaneRecord> paneBefore = std::move(drawnPane_);
    drawnPane_.reset();
    // plan_ is already the new plan, but the pane and the rendering in use are still the old ones,
    // so this has to run before they are dropped below.
    if (!paneBefore || paneBefore->state != paneState()) paneBefore = recordPane();
    // The old rendering and the lines only its record holds are freed once the new pixels are
    // shown, not between the key and its paint.
    retired_ = {.rendering = rendering_, .record = std::move(*drawnRecord_)};
    dropRendering();
    clearAnnotationPane();
    // Called for its effect: it makes the new rendering and fills drawnRecord_, whose old content
    // has just been moved into retired_.
    pageRendering();
    std::optional<TQRenderedPageRecord::Changes> changed = TQRenderedPageRecord::changes(
        *retired_.record, *drawnRecord_,
        {.renderOptions = renderOptions(), .delegate = owner_ ? owner_->renderingDelegate() : nullptr});
    drawnPane_ = recordPane();
    const std::optional<std::vector<Rect>> paneChanged = changedPaneRects(paneBefore, drawnPane_);
    // Either comparison may find the two states too different to tell apart piece by piece; then
    // the whole view is drawn again.
    if (!changed || !paneChanged) {
        update();
        return true;
    }
    // It is drawRect that lets retired_ go, and with no line changed or moved a paint may not
    // come, so it is released here.
    if (changed->rects.empty() && changed->moves.empty()) retired_ = {};
    const AffineTransform toView = pageRenderingTransform();
    // The moves first: what is waiting to be drawn in a moved band moves with it.
    std::vector<MovedPixels> moved;
    // Lines that can't be moved as pixels are added to changed->rects, so this loop has to end
    // before those rectangles are scheduled.
    for (const TQRenderedPageRecord::Move& move : changed->moves) movePixelsOfLines(move, changed->rects, moved);
    if (annotationsPaneVisible_) {
        // The pane's connection lines are strokes across the page, which a clip through them
        // draws a shade off: one rectangle around what changed.
        QRect around;
        for (const Rect& rect : changed->rects) around |= widgetRect(TQRectApplyAffineTransform(rect, toView));
        for (const Rect& rect : *paneChanged) around |= widgetRect(rect);
        update(around);
        return true;
    }
    for (const Rect& rect : changed->rects) setNeedsDisplayInRect(TQRectApplyAffineTransform(rect, toView));
    // The edges of the moved pixels: what a neighbour's ink left in a run's outer pixels.
    constexpr int kEdge = kMovedEdgeRows;
    for (const MovedPixels& m : moved) {
        const QRect& to = m.to;
        // Each strip takes the run's own edge and kEdge rows outside it. For a run at rows 100 to
        // 119 with edgeTop 1 and edgeBottom 1, the top strip covers rows 98 to 100 and the bottom
        // one 119 to 121.
        update(QRect(to.left() - kEdge, to.top() - kEdge, to.width() + 2 * kEdge, m.edgeTop + kEdge));
        update(QRect(to.left() - kEdge, to.bottom() + 1 - m.edgeBottom, to.width() + 2 * kEdge, m.edgeBottom + kEdge));
        update(QRect(to.left() - kEdge, to.top(), m.edgeLeft + kEdge, to.height()));
        update(QRect(to.right() + 1 - m.edgeRight, to.top(), m.edgeRight + kEdge, to.height()));
    }
    for (const Rect& rect : *paneChanged) setNeedsDisplayInRect(rect);
    return true;
}

// Shifts pixels already on the screen by whole rows instead of drawing their lines again. What
// can't be shifted goes to redrawn in rendering coordinates, at both its old and its new place;
// what was shifted goes to moved in widget pixels, with the widths of the edges the caller still
// has to draw.
void TQPageView::movePixelsOfLines(const TQRenderedPageRecord::Move& move, std::vector<Rect>& redrawn,
                                   std::vector<MovedPixels>& moved) {
    const AffineTransform toView = pageRenderingTransform();
    // The lines carry their new bounds, so taking off dy gives the old place: a line now at 120
    // that moved by 12 stood at 108.
    const auto before = [&](const TQRenderedPageRecord::Line& line) {
        return MakeRect(line.bounds.minX(), line.bounds.minY() - move.dy, line.bounds.width(), line.bounds.height());
    };
    const double ratio = devicePixelRatioF();
    // The pane's connection lines and the guides cross the page where they stand; at a ratio of
    // part of a pixel no pixel stands at a whole point.
    if (annotationsPaneVisible_ || !trackingGuides_.empty() || std::abs(ratio - std::round(ratio)) > 1e-9 ||
        std::abs(toView.b) + std::abs(toView.c) > 0) {
        redrawn.push_back(move.from);
        redrawn.push_back(move.to());
        return;
    }
    // Widget rows, whole ones at whole device pixels (the pixels move in widget pixels).
    const TQRenderedPageRecord::PixelRows rows{.top = height() - toView.ty, .scale = toView.d, .glyphRows = ratio == 1};
    // Each run moved otherwise than most leaves edges of its own to draw, each a pass of the
    // page's drawing: past several, the band is drawn again instead.
    constexpr std::size_t kMostRuns = 8;
    const TQRenderedPageRecord::PixelMoves moves = TQRenderedPageRecord::pixelMoves(
        move, rows, kMovedEdgeRows, kMostRuns,
        {.renderOptions = renderOptions(), .delegate = owner_ ? owner_->renderingDelegate() : nullptr});
    for (const TQRenderedPageRecord::Line* line : moves.redrawn) {
        redrawn.push_back(before(*line));
        redrawn.push_back(line->bounds);
    }
    if (moves.runs.empty()) return;
    // All runs moved by the rows most of their lines move, then each run moved otherwise moved
    // on by the row or so it differs: each move uncovers only that much.
    std::vector<QRect> from;
    QRect all;
    std::map<int, std::size_t> lines;
    for (const TQRenderedPageRecord::PixelRun& run : moves.runs) {
        // The old place of the run on the widget, as the union of its lines rounded outward to
        // whole pixels.
        QRect r;
        for (const TQRenderedPageRecord::Line* line : run.lines)
            r |= convertRectToWidget(TQRectApplyAffineTransform(before(*line), toView)).toAlignedRect();
        from.push_back(r);
        all |= r;
        lines[run.rows] += run.lines.size();
    }
    // The shift shared by the greatest number of lines. With one run of 5 lines moving 12 rows and
    // another of 2 lines moving 13, everything moves 12 first and the second run then moves 1
    // more. In a tie the smaller shift wins, since the map is sorted by shift.
    const int most = std::ranges::max_element(lines, {}, &std::pair<const int, std::size_t>::second)->first;
    const auto redrawAll = [&] {
        for (const TQRenderedPageRecord::PixelRun& run : moves.runs)
            for (const TQRenderedPageRecord::Line* line : run.lines) {
                redrawn.push_back(before(*line));
                redrawn.push_back(line->bounds);
            }
    };
    // The rectangle spans the old and the new place together. When this first move is refused, no
    // pixel has changed yet, so every line can still be handed over for drawing.
    if (!movePixels(all | all.translated(0, most), most)) {
        redrawAll();
        return;
    }
    for (std::size_t i = 0; i < moves.runs.size(); ++i) {
        const TQRenderedPageRecord::PixelRun& run = moves.runs[i];
        // Where the run stands after the common move; only the difference is still to go.
        const QRect at = from[i].translated(0, most);
        if (run.rows != most) movePixels(at | at.translated(0, run.rows - most), run.rows - most);
        moved.push_back({from[i].translated(0, run.rows), run.edgeTop, run.edgeBottom, run.edgeLeft, run.edgeRight});
    }
    ++movesDone_;
}

// Notes how the pane looks by drawing it into recording contexts. Each bubble of the current
// bubble page gives two parts, its body and its connection line, with bounds in view coordinates,
// so that two records can be compared part by part. Answers nothing when there is no pane, and a
// record without parts when the pane has no current bubble page.
std::optional<TQPageView::PaneRecord> TQPageView::recordPane() {
    TQAnnotationsPane* pane = annotationsPane();
    if (!pane) return std::nullopt;
    PaneRecord record{.state = paneState(), .pages = {pane->bubblePages().size(), pane->currentBubblePageIndex()}};
    const TQAnnotationBubblePage* page = pane->currentBubblePage();
    if (!page) return record;
    const TQPageViewMeasurements m = measurements();
    const double scale = m.annotationsPaneScale;
    // The pane's width in its own units, undoing the scale; a scale of 0 gives 0 instead of a
    // division by zero.
    const double paneWidth = scale > 0 ? m.annotationsPaneRect.width() / scale : 0;
    TQRenderingDelegate* delegate = owner_ ? owner_->renderingDelegate() : nullptr;
    const std::uint32_t options = renderOptions();
    const TQAnnotationConnectionGeometry geometry{
        .pageRectInView = m.pageFrameRect,
        .pageScaling = m.pageScale,
        .bubblePageFrameInView = scaledAndMoved(page->frame(), scale, m.annotationsPaneRect.origin),
        .bubblePageScaling = scale,
        .pageLeftMargin = pageRendering().contentBounds().minX(),
        .compactViewMode = compactViewMode_};
    for (const Ref<TQAnnotationBubble>& bubble : page->bubbles()) {
        // Where the pane draws the bubble, across its width.
        const Rect inPage = MakeRect(0, bubble->frame().minY(), paneWidth, bubble->frame().height());
        TQRecordingGraphicsContext body;
        bubble->renderInRect(inPage, &body, options, delegate);
        record.parts.push_back(
            {.bounds = scaledAndMoved(RectInset(inPage, -1, -1), scale, geometry.bubblePageFrameInView.origin),
             .calls = body.calls()});
        // Its connection, drawn in this view's coordinates across the page.
        TQRecordingGraphicsContext line;
        bubble->drawConnectionsInContext(&line, geometry);
        // The bounds come from the points alone, which say nothing of the stroke's width, so they
        // are grown by 2 on every side.
        record.parts.push_back({.bounds = RectInset(boundsOfPoints(line.calls()), -2, -2), .calls = line.calls()});
    }
    return record;
}

// A cheap mark of all that can change the pane's look between plans: while it compares equal, the
// record made earlier still holds and the bubbles need not be recorded again. It reads
// annotationsPane_ directly, so that asking for the state doesn't make a pane.
TQPageView::PaneRecord::State TQPageView::paneState() const {
    const TQAnnotationsPane* pane = annotationsPane_.get();
    if (!pane) return {};
    PaneRecord::State state{.pane = pane};
    state.flags.push_back(pane->currentBubblePageIndex());
    for (const std::int32_t button : {kTQAnnotationsPanePageUp, kTQAnnotationsPanePageDown})
        state.flags.push_back(pane->hilightForElement({.elementType = button}));
    if (const TQAnnotationBubblePage* page = pane->currentBubblePage())
        for (const Ref<TQAnnotationBubble>& bubble : page->bubbles()) {
            state.bubbles.push_back(bubble.get());
            // One bit for each state: selected 1, mouse over 2, accept button lit 4, reject button
            // lit 8. A selected bubble under the mouse gives 3.
            state.flags.push_back(std::uint64_t(bubble->selected()) | std::uint64_t(bubble->mouseOver()) << 1 |
                                  std::uint64_t(bubble->hilightForElementType(kTQAnnotationsPaneAcceptButton)) << 2 |
                                  std::uint64_t(bubble->hilightForElementType(kTQAnnotationsPaneRejectButton)) << 3);
        }
    return state;
}

std::optional<std::vector<Rect>> TQPageView::changedPaneRects(const std::optional<PaneRecord>& before,
                                                              const std::optional<PaneRecord>& after) {
    // An empty list means that the pane asks for no drawing of its own; no list at all, as below,
    // makes the caller draw the whole view.
    if (!before || !after) return std::vector<Rect>{};
    // Bubble pages added, removed or turned: the pane's buttons and every bubble change.
    if (before->pages != after->pages) return std::nullopt;
    std::vector<Rect> changed;
    TQAddUnmatchedBounds(before->parts, after->parts, std::equal_to<>(), changed);
    return changed;
}

void TQPageView::freeRetiredRenderingAfterPaint() {
    if (!retired_.rendering && !retired_.record) return;
    // A zero timer fires once control is back in the event loop, after the paint now running. With
    // this as its context, it is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this] { retired_ = {}; });
}

void TQPageView::recordLineDrawingsAfterPaint() {
    if (!lineDrawingsPending_) return;
    // Cleared before the timer is set, so that later paints of the same rendering don't schedule
    // the work again; pageRendering sets it for the next rendering.
    lineDrawingsPending_ = false;
    QTimer::singleShot(0, this, [this] {
        // The record may have been reset between the paint and the timer.
        if (!drawnRecord_) return;
        drawnRecord_->recordLineDrawings(
            {.renderOptions = renderOptions(), .delegate = owner_ ? owner_->renderingDelegate() : nullptr});
        // Made from the back, the first font the page draws first.
        substitutesToMake_ = TQScriptSubstitutesToMake(*drawnRecord_);
        std::ranges::reverse(substitutesToMake_);
        makeScriptSubstitutesWhenIdle();
    });
}

// Makes one substitute per turn of the event loop and then schedules itself again, so input and
// paints can come between two of them.
void TQPageView::makeScriptSubstitutesWhenIdle() {
    if (substitutesToMake_.empty()) return;
    QTimer::singleShot(0, this, [this] {
        // Asked again because a later rendering may have replaced the list and started a second
        // chain of timers, which takes from the same list.
        if (substitutesToMake_.empty()) return;
        TQMakeScriptSubstitute(substitutesToMake_.back());
        substitutesToMake_.pop_back();
        makeScriptSubstitutesWhenIdle();
    });
}

void TQPageView::resizeEvent(QResizeEvent* event) {
    TQView::resizeEvent(event);
    invalidateFeatureZones();
    // The overlay's rectangle and scale come from measurements, which follows the widget's size.
    adjustHooterOverlay();
}

// Brings the overlay in line with the model: removed when neither header nor footer is overridden,
// otherwise made if missing and placed over its hooter. With both overridden the header is taken.
// It must run again whenever the plan or the size changes.
void TQPageView::adjustHooterOverlay() {
    const TQNewPageModel* model = plan_ ? plan_->pageModel().get() : nullptr;
    if (!model || !(model->hasHeaderOverride() || model->hasFooterOverride())) {
        hooterOverlay_.reset();
        return;
    }
    if (!hooterOverlay_ && owner_) hooterOverlay_ = owner_->makeHooterEditingOverlay(*this);
    if (!hooterOverlay_) return;
    hooterOverlayIsHeader_ = model->hasHeaderOverride();
    TQRenderedPage& page = pageRendering();
    const Ref<TQHooterColumn>& frame = hooterOverlayIsHeader_ ? page.headerFrame() : page.footerFrame();
    Rect box = frame ? frame->box() : Rect{};
    // The hooter's box counts from the corner of the content area, while pageFrameRect starts at
    // the page's corner. With content starting at (72, 72), a box at (0, -36) lies at (72, 36) on
    // the page before scaling.
    if (frame) box.origin = {box.minX() + page.contentBounds().minX(), box.minY() + page.contentBounds().minY()};
    const TQPageViewMeasurements m = measurements();
    hooterOverlay_->setIsHeaderHooterRectScale(
        hooterOverlayIsHeader_, frame ? scaledAndMoved(box, m.pageScale, m.pageFrameRect.origin) : Rect{}, m.pageScale);
}

double TQPageView::fittingHooterHeight() {
    const TQNewPageModel* model = plan_ ? plan_->pageModel().get() : nullptr;
    if (!model) return 0;
    TQRenderedPage& page = pageRendering();
    const Ref<TQHooterColumn>& frame = model->hasHeaderOverride() ? page.headerFrame() : page.footerFrame();
    // Narrowing to float first drops the tiny excess of a double sum: 36.00000001 becomes 36 and
    // stays 36, where rounding up directly would give 37.
    return frame ? std::ceil(float(frame->unadjustedHeight())) : 0;
}

void TQPageView::invalidateRendering() {
    dropRendering();
    // Without a record, refreshChangedLines declines, so a plan that comes before the next
    // rendering is drawn whole.
    drawnRecord_.reset();
    clearAnnotationPane();
    update();
}

void TQPageView::setCompactViewMode(bool compact) {
    if (compact == compactViewMode_) return;
    compactViewMode_ = compact;
    // The page's rendering can stay, as compact view only changes its transform and the render
    // options. The pane can't: its height is the content's in compact view and the page's
    // otherwise.
    clearAnnotationPane();
    update();
}

void TQPageView::setAnnotationsPaneVisible(bool visible) {
    if (visible == annotationsPaneVisible_) return;
    annotationsPaneVisible_ = visible;
    clearAnnotationPane();
    update();
}

void TQPageView::setRevisionMarksVisible(bool visible) {
    if (visible == revisionMarksVisible_) return;
    revisionMarksVisible_ = visible;
    // Revision marks are put into the rendering when it is made, so showing or hiding them needs a
    // new one.
    dropRendering();
    drawnRecord_.reset();
    clearAnnotationPane();
}

void TQPageView::setSideMarksVisible(bool visible) {
    if (visible == sideMarksVisible_) return;
    sideMarksVisible_ = visible;
    dropRendering();
    drawnRecord_.reset();
    clearAnnotationPane();
}

// The one place where a rendering is made, on the first call after a drop; it needs a plan. Marks
// and indicators are placed before the record is taken, so the record describes the page as it
// will be drawn. The reference holds until dropRendering, which many setters call, so it should
// not be kept across them.
TQRenderedPage& TQPageView::pageRendering() {
    if (!rendering_) {
        rendering_ = plan_->makeRenderedPage();
        rendering_->setRenderingContainer(this);
        // Kept apart from the plan, whose offsets may change later; setPagePlan tells from it
        // whether this rendering still answers the right ones.
        renderedRange_ = {plan_->logicalOffset(), plan_->logicalLength()};
        const TQRevisionMarksInfoProvider* marks =
            revisionMarksVisible_ && owner_ ? owner_->revisionMarksInfoProvider() : nullptr;
        if (marks)
            rendering_->renderRevisionMarks(*marks);
        else
            rendering_->clearRevisionMarks();
        rendering_->renderGhostInlineIndicators();
        drawnRecord_ = TQRenderedPageRecord::of(*rendering_);
        lineDrawingsPending_ = true;
    }
    return *rendering_;
}

// ---- geometry

TQPageViewMeasurements TQPageView::measurementsForViewSize(Size viewSize, Size pageSize, const Rect& contentBounds,
                                                           const TQPageViewMeasurementOptions& options) {
    // Worked through for a 600 by 800 page with the pane, not compact, in a view 500 by 520: the
    // nominal width is 768, so s0 is 0.651 and the page would be 390.6 wide. Floored to 390, its
    // scale becomes 0.65 and its height 520. The page starts at x 110, and the pane takes the 110
    // to its left.
    TQPageViewMeasurements m;
    const Size nominal = TQNominalPageViewSize(pageSize, contentBounds.size,
                                               {.annotationsPaneVisible = options.annotationsPaneVisible,
                                                .marksStripVisible = options.marksStripVisible,
                                                .compactViewMode = options.compactViewMode});
    // With no width there is nothing to scale by; the measurements stay at their defaults, and
    // callers check the pane's scale before dividing by it.
    if (nominal.width <= 0) return m;
    const double s0 = viewSize.width / nominal.width;
    const Size base = options.compactViewMode ? contentBounds.size : pageSize;
    if (base.width <= 0) return m;
    const double shownWidth = std::floor(s0 * base.width);
    // Taken again from the floored width, so that the page fills whole units across and both axes
    // share one scale.
    const double s = shownWidth / base.width;
    const double shownHeight = base.height * s;
    const bool besideLeft = options.annotationsPaneVisible || (options.compactViewMode && options.marksStripVisible);
    const double x = besideLeft ? viewSize.width - shownWidth : 0;
    m.pageScale = s;
    m.pageAreaRect = MakeRect(x, viewSize.height - shownHeight, shownWidth, shownHeight);
    // In compact view the frame is that of the whole page, placed so that its content area falls
    // on pageAreaRect. With content starting at x 72, scale 0.5 and the area at x 10, the frame
    // starts at -26, outside the view.
    m.pageFrameRect = options.compactViewMode ? MakeRect(m.pageAreaRect.minX() - contentBounds.minX() * s,
                                                         m.pageAreaRect.minY() - contentBounds.minY() * s,
                                                         pageSize.width * s, pageSize.height * s)
                                              : m.pageAreaRect;
    if (options.annotationsPaneVisible) {
        const double width =
            options.compactViewMode ? std::floor(s0 * kAnnotationsPaneWidth) : viewSize.width - shownWidth;
        m.annotationsPaneRect = MakeRect(0, viewSize.height - shownHeight, width, shownHeight);
        m.annotationsPaneScale = s;
        m.annotationsPaneOffset = options.compactViewMode ? contentBounds.minY() : 0;
    }
    return m;
}

TQPageViewMeasurements TQPageView::measurements() const {
    const TQNewPageModel* model = plan_ ? plan_->pageModel().get() : nullptr;
    if (!model) return {};
    return measurementsForViewSize({double(width()), double(height())}, model->pageBounds().size,
                                   model->calcContentBounds(),
                                   {.annotationsPaneVisible = annotationsPaneVisible_,
                                    .marksStripVisible = sideMarksVisible_ || revisionMarksVisible_,
                                    .compactViewMode = compactViewMode_});
}

// Maps rendering coordinates to view coordinates. In compact view it takes off the scaled corner
// of the content area, the same shift pageFrameRect has, so that the content and not the page's
// margin lands on the shown area.
AffineTransform TQPageView::pageRenderingTransform() const {
    const TQPageViewMeasurements m = measurements();
    AffineTransform t = scaleThenMove(m.pageScale, m.pageAreaRect.origin);
    if (compactViewMode_ && plan_ && plan_->pageModel()) {
        const Rect content = plan_->pageModel()->calcContentBounds();
        t.tx -= content.minX() * m.pageScale;
        t.ty -= content.minY() * m.pageScale;
    }
    return t;
}

std::uint32_t TQPageView::renderOptions() const {
    std::uint32_t options = annotationsPaneVisible_ ? kTQRenderPageViewWithAnnotationsPane : kTQRenderPageView;
    // The line is left out for just the one hooter the overlay stands on; the other keeps its
    // line.
    if (hooterOverlay_) options |= hooterOverlayIsHeader_ ? kTQRenderNoHeaderLine : kTQRenderNoFooterLine;
    if (compactViewMode_) options |= kTQRenderCompactView;
    return options;
}

// ---- questions

Ref<TQDocumentTextRange> TQPageView::documentLocationAtPoint(Point point) {
    // A point on the body of a comment's bubble answers a place in the comment's own text.
    // Anything else, such as the bubble of a tracked change or an empty part of the pane, falls
    // through to the page at the end.
    if (TQAnnotationsPane* pane = annotationsPane()) {
        const TQPageViewMeasurements m = measurements();
        if (m.annotationsPaneRect.containsPoint(point) && m.annotationsPaneScale > 0) {
            const Point inPane{(point.x - m.annotationsPaneRect.minX()) / m.annotationsPaneScale,
                               (point.y - m.annotationsPaneRect.minY()) / m.annotationsPaneScale};
            const TQAnnotationsPaneElementSpec hit = pane->hitTestPoint(inPane);
            TQAnnotationBubble* bubble =
                hit.elementType == kTQAnnotationsPaneBubbleBody ? pane->getBubble(hit.bubbleSpec) : nullptr;
            if (bubble && bubble->location()->locationType() == TQAnnotationLocationAnnotation) {
                // Goes by way of window coordinates: a null view stands for the window in both
                // conversions.
                const TQCharacterEdge edge = bubble->hitTestContainerPoint(
                    bubble->transPointFromView(convertPointToView(point, nullptr), nullptr));
                const Ref<const TQDocumentTextRange> in =
                    bubble->location()->documentTextRange()->locationByMakingAnnotationWithID(
                        bubble->location()->annotationUniqueID());
                return in->locationBySettingCharacterEdge(edge)->copy();
            }
        }
    }
    return pageRendering().documentLocationAtPoint(inverted(pageRenderingTransform()).apply(point));
}

std::vector<TQStrikeContainer*> TQPageView::mainFlowContainers() { return pageRendering().mainFlowContainers(); }

// Only for callers that already hold a pane, since the pane is used without a null test.
Rect TQPageView::paneElementRectInView(const TQAnnotationsPaneElementSpec& element) {
    const TQPageViewMeasurements m = measurements();
    return scaledAndMoved(annotationsPane()->rectForElement(element), m.annotationsPaneScale,
                          m.annotationsPaneRect.origin);
}

// The index counts within the current bubble page, so bubbles on other bubble pages can't be asked
// for. Without a pane or a current bubble page the answer is an empty rectangle.
Rect TQPageView::annotationBubbleRect(std::uint64_t bubbleIndex) {
    TQAnnotationsPane* pane = annotationsPane();
    TQAnnotationBubblePage* page = pane ? pane->currentBubblePage() : nullptr;
    if (!page) return {};
    const TQPageViewMeasurements m = measurements();
    return scaledAndMoved(page->rectForElement(TQAnnotationsPaneElementSpecMake(
                              kTQAnnotationsPaneBubbleBody, pane->currentBubblePageIndex(), bubbleIndex)),
                          m.annotationsPaneScale, m.annotationsPaneRect.origin);
}

// Offers a press to the waiting picker, then to the hooter overlay, then to the pane, and answers
// true when one of them took it. False leaves the press to the caller, as for a click on the page
// or in the text of a comment.
bool TQPageView::checkAndHandleDirectClickClick(const TQMouseEvent& event) {
    // A press while the picker waits to show: a click shows it at once.
    if (const Ref<TQGhostInlineIndicator> indicator = scheduledIndicator_) {
        cancelScheduledGhostInlineIndicatorPopup();
        // If the wait ends in any way but the button going up, the picker stays closed, yet the
        // press still counts as handled.
        if (waitForMouseWithEventTimeout(event, -1) == kTQMouseWaitWentUp) popupGhostInlineIndicator(indicator);
        return true;
    }
    const Point p = convertPointFromWindow(event.locationInWindow);
    if (hooterOverlay_ && hooterOverlay_->hitTest(p)) {
        hooterOverlay_->trackMouse(event);
        return true;
    }
    TQAnnotationsPane* pane = annotationsPane();
    if (!pane) return false;
    const TQPageViewMeasurements m = measurements();
    if (!m.annotationsPaneRect.containsPoint(p) || m.annotationsPaneScale <= 0) return false;
    const Point inPane{(p.x - m.annotationsPaneRect.minX()) / m.annotationsPaneScale,
                       (p.y - m.annotationsPaneRect.minY()) / m.annotationsPaneScale};
    const TQAnnotationsPaneElementSpec hit = pane->hitTestPoint(inPane);
    switch (hit.elementType) {
    case kTQAnnotationsPaneNothing: return false;
    case kTQAnnotationsPaneBubbleBody: {
        TQAnnotationBubble* bubble = pane->getBubble(hit.bubbleSpec);
        // A comment's text is the editor's; a tracked change is selected as a whole.
        if (!bubble || bubble->location()->locationType() == TQAnnotationLocationAnnotation) return false;
        if (owner_) owner_->selectAnnotationLocation(*bubble->location());
        return true;
    }
    case kTQAnnotationsPaneRejectButton:
    case kTQAnnotationsPaneAcceptButton:
    case kTQAnnotationsPanePageUp:
    case kTQAnnotationsPanePageDown: {
        // Returns only after the button is released. Letting go outside the button does nothing,
        // but the press was the pane's, so it is not passed on.
        if (!trackPaneButton(hit)) return true;
        TQAnnotationBubble* bubble = pane->getBubble(hit.bubbleSpec);
        if (hit.elementType == kTQAnnotationsPaneRejectButton && bubble && owner_)
            owner_->rejectAnnotationLocation(*bubble->location());
        else if (hit.elementType == kTQAnnotationsPaneAcceptButton && bubble && owner_)
            owner_->acceptAnnotationLocation(*bubble->location());
        else if (hit.elementType == kTQAnnotationsPanePageUp)
            pane->pageUp();
        else if (hit.elementType == kTQAnnotationsPanePageDown)
            pane->pageDown();
        update();
        return true;
    }
    // Other elements of the pane take the press without acting on it, so it doesn't reach the page
    // behind.
    default: return true;
    }
}

// Runs its own event loop until the left button goes up, lighting the button while the pointer is
// on it, and answers whether the press counts as a click.
bool TQPageView::trackPaneButton(const TQAnnotationsPaneElementSpec& element) {
    TQAnnotationsPane* pane = annotationsPane();
    // Taken once for the whole press, so the loop tests against the place the button had at the
    // start.
    const Rect rect = paneElementRectInView(element);
    pane->setHilightForElement(true, element);
    update();
    TQMouseEventSource& source = mouseEventSource();
    for (;;) {
        const TQMouseEvent e = source.nextMouseEvent();
        if (e.type == TQMouseEventType::periodic) continue;
        const bool inside = rect.containsPoint(convertPointFromWindow(e.locationInWindow));
        if (e.type == TQMouseEventType::leftMouseUp) {
            // Read before it is cleared. It tells whether the pointer was inside at the event
            // before the release, so a click needs both that event and the release to be inside.
            const bool hit = pane->hilightForElement(element);
            pane->setHilightForElement(false, element);
            update();
            return hit && inside;
        }
        if (inside != pane->hilightForElement(element)) {
            pane->setHilightForElement(inside, element);
            update();
        }
    }
}

// ---- annotations pane

const TQStrikeContainer* TQPageView::annotationBubbleWithLocation(const TQDocumentTextRange& location) {
    TQAnnotationsPane* pane = annotationsPane();
    return pane ? pane->annotationBubbleWithLocation(location) : nullptr;
}

// Makes the pane on first use, from the locations the owner gives for this page, and answers null
// while it is hidden or there is no page model. Callers must ask again after clearAnnotationPane,
// since their pointer may be gone by then.
TQAnnotationsPane* TQPageView::annotationsPane() {
    if (!annotationsPaneVisible_ || !plan_ || !plan_->pageModel()) return nullptr;
    if (!annotationsPane_) {
        const TQNewPageModel& model = *plan_->pageModel();
        // The pane is laid out at scale 1; measurements gives the scale it is drawn at.
        const double height = compactViewMode_ ? model.calcContentBounds().height() : model.pageBounds().height();
        annotationsPane_ =
            makeRef<TQAnnotationsPane>(Size{kAnnotationsPaneWidth, height}, paneOwner_.get(),
                                       TQAnnotationBubbleHeader{.drawUserName = showAnnotationBubbleUserName(),
                                                                .drawDate = showAnnotationBubbleDate()});
        const std::vector<Ref<const TQAnnotationLocation>> locations = annotationLocations();
        if (!locations.empty())
            annotationsPane_->setAnnotationLocations(locations, measurements().annotationsPaneOffset);
        // Goes back to the bubble page shown before the last clear, and only after the locations
        // are set, as those are what fill the bubble pages.
        annotationsPane_->setCurrentBubblePageIndex(lastAnnotationPaneBubblePageIndex_);
    }
    return annotationsPane_.get();
}

void TQPageView::clearAnnotationPane() {
    // Kept for the next pane, so that a rebuild doesn't turn the reader back to the first bubble
    // page. If no pane exists at this point, the index becomes 0.
    lastAnnotationPaneBubblePageIndex_ = annotationsPane_ ? annotationsPane_->currentBubblePageIndex() : 0;
    annotationsPane_ = nullptr;
    drawnPane_.reset();
    invalidateFeatureZones();
}

void TQPageView::refreshAnnotationPaneSelection() {
    if (annotationsPane_) annotationsPane_->refreshSelection(true);
}

void TQPageView::refreshAnnotationPane() {
    clearAnnotationPane();
    update();
}

std::vector<Ref<const TQAnnotationLocation>>
TQPageView::annotationLocationsWithExtraLocation(const Ref<const TQAnnotationLocation>& extra) {
    // Gathers the owner's locations range by range in the order the page gives its text ranges,
    // each with its place on the page. The extra location, if there is one, goes in among those of
    // its own document part by its start.
    std::vector<Ref<const TQAnnotationLocation>> result;
    if (!owner_) return result;
    TQRenderedPage& page = pageRendering();
    const TQDocumentTextRange* extraRange = extra ? extra->documentTextRange().get() : nullptr;
    // No extra, or one without a range, counts as already placed, which switches off all the
    // placing below.
    bool extraPlaced = extraRange == nullptr;
    // Where the extra goes when every location of its part starts before it: after them.
    std::optional<std::size_t> afterItsPart;
    // The comment being edited shows its text so far, once.
    TQOverridingAnnotation overriding = owner_->getOverridingAnnotation();
    for (const Ref<TQDocumentTextRange>& range : page.collectTextRanges()) {
        const bool extrasPart = !extraPlaced && range->documentPart() && extraRange->documentPart() &&
                                range->documentPart()->isEqualToDocumentPart(*extraRange->documentPart());
        for (Ref<const TQAnnotationLocation> location :
             owner_->collectAnnotationLocationsForDocumentTextRange(*range)) {
            if (overriding.text && location->locationType() == TQAnnotationLocationAnnotation &&
                location->annotationUniqueID() == overriding.annotationID) {
                location = location->annotationLocationWithNewContents(overriding.text);
                overriding.text = nullptr;
            }
            TQCaretPoint caret;
            // A location whose start has no place on this page gets no bubble here.
            if (!page.pointForDocumentLocation(&caret, *location->documentTextRange()->startLocation())) continue;
            // Goes before the first location that starts at the same place or later: among starts
            // of 10, 20 and 30, an extra at 20 lands between 10 and 20. The exact match in
            // indexOfAnnotationLocationCorrespondingToDocumentTextRange relies on equal starts
            // coming after it.
            if (extrasPart && !extraPlaced &&
                TQTextLocationsCompare(location->documentTextRange()->location(), extraRange->location()) >= 0) {
                result.push_back(extra);
                extraPlaced = true;
            }
            // The owner's locations are const, so the place on the page is set on a new one made
            // from each.
            Ref<TQAnnotationLocation> placed =
                location->annotationLocationWithNewLocation(location->documentTextRange());
            placed->setLocationInPageDescentHeight(caret.point, caret.descent);
            result.emplace_back(std::move(placed));
        }
        if (extrasPart && !extraPlaced) afterItsPart = result.size();
    }
    // Reached when each location of the extra's part starts before it, or when the part has none.
    // If the page shows nothing of that part, the extra is left out.
    if (!extraPlaced && afterItsPart) result.insert(result.begin() + std::ptrdiff_t(*afterItsPart), extra);
    return result;
}

std::uint64_t
TQPageView::indexOfAnnotationLocationCorrespondingToDocumentTextRange(const Ref<const TQDocumentTextRange>& range,
                                                                      bool* exactMatch) {
    // Finds the index by putting a probe with this range among the page's locations and looking
    // where it landed. As many locations lie before the probe as its index says, so the index is
    // also that of the first real location starting at the range's start or later.
    if (exactMatch) *exactMatch = false;
    const Ref<const TQAnnotationLocation> probe =
        TQAnnotationLocation::revisionAnnotaionLocationWithType(0, range, nullptr, 0, QString(), false);
    const std::vector<Ref<const TQAnnotationLocation>> locations = annotationLocationsWithExtraLocation(probe);
    const auto at = std::find(locations.begin(), locations.end(), probe);
    // The probe is missing when there is no owner or when its document part is not on this page.
    if (at == locations.end()) {
        TQLog_imp(1, QStringLiteral("indexOfAnnotationLocationCorrespondingToDocumentTextRange: couldn't find "
                                    "corresponding location"));
        return 0;
    }
    // A location with an equal start comes right after the probe, so only that neighbour is
    // compared with the range.
    const auto next = at + 1;
    if (exactMatch && next != locations.end() && (*next)->documentTextRange() &&
        (*next)->documentTextRange()->isEqualToDocumentTextRange(range.get()))
        *exactMatch = true;
    return std::uint64_t(at - locations.begin());
}

// ---- drawing

void TQPageView::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    freeRetiredRenderingAfterPaint();
    TQRenderedPage& page = pageRendering();
    // Has to follow pageRendering, which sets the pending flag when it makes a new rendering.
    recordLineDrawingsAfterPaint();
    const TQPageViewMeasurements m = measurements();
    const Rect bounds = MakeRect(0, 0, width(), height());
    context.setTextMatrix({});
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(bounds);
    TQRenderingDelegate* delegate = owner_ ? owner_->renderingDelegate() : nullptr;
    const std::uint32_t options = renderOptions();
    // Only what lies in the dirty rectangle is drawn, and what an editor's overlay over an object
    // just outside it draws in.
    const AffineTransform toPage = pageRenderingTransform();
    const AffineTransform fromView = inverted(toPage);
    const Rect asked = (options & kTQRenderEditorOverlays)
                           ? RectInset(dirtyRect, -kTQEditorOverlayReach, -kTQEditorOverlayReach)
                           : dirtyRect;
    // Two opposite corners are enough, as the transform only scales and moves; the minimum and the
    // absolute difference put them in order whichever way the axes run. Clipping to the page
    // leaves nothing when only the pane is dirty, and the page is then skipped.
    const Point a = fromView.apply(asked.origin), b = fromView.apply({asked.maxX(), asked.maxY()});
    const Rect dirtyInPage =
        RectIntersection(MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)),
                         MakeRect(0, 0, page.pageBounds().width(), page.pageBounds().height()));
    {
        const TQGraphicsStateScope state(context);
        context.concatCTM(toPage);
        if (!dirtyInPage.isEmpty()) page.renderInRect(dirtyInPage, &context, options, delegate);
        drawTrackingGuides(context, page.pageBounds().origin);
    }
    if (hooterOverlay_) hooterOverlay_->drawInContext(context);
    if (TQAnnotationsPane* pane = annotationsPane()) {
        const Rect paneRect = m.annotationsPaneRect;
        const double scale = m.annotationsPaneScale;
        // The pane draws in its column, the full height of the view; the connections cross the page.
        if (RectIntersectsRect(dirtyRect, MakeRect(paneRect.minX(), 0, paneRect.width(), bounds.height()))) {
            const TQGraphicsStateScope state(context);
            context.translateCTM(paneRect.minX(), paneRect.minY());
            context.scaleCTM(scale, scale);
            pane->drawInContext(
                &context, MakeRect(0, -(paneRect.minY() / scale), paneRect.width() / scale, bounds.height() / scale),
                options, delegate);
        }
        // Outside the test for the pane's column, because a connection may cross a dirty part of
        // the page while the column itself is untouched.
        pane->drawConnectionsInContext(&context, {.pageRectInView = m.pageFrameRect,
                                                  .pageScaling = m.pageScale,
                                                  .bubblePageFrameInView = paneRect,
                                                  .bubblePageScaling = scale,
                                                  .pageLeftMargin = page.contentBounds().minX(),
                                                  .compactViewMode = compactViewMode_});
    }
}

namespace {

// What a guide's line covers in rendering coordinates (drawTrackingGuides), its width and more.
Rect trackingGuideRect(const TQTrackingGuideLocation& guide, Point pageOrigin) {
    // The line is stroked 0.5 wide, so it reaches 0.25 to each side of its position; this leaves
    // 0.75 to spare.
    constexpr double kHalfWidth = 1;
    const TQFloatRange limit = guide.limit();
    return guide.vertical() ? MakeRect(pageOrigin.x + guide.position() - kHalfWidth, pageOrigin.y + limit.location,
                                       2 * kHalfWidth, limit.length)
                            : MakeRect(pageOrigin.x + limit.location, pageOrigin.y + guide.position() - kHalfWidth,
                                       limit.length, 2 * kHalfWidth);
}

}  // namespace

// Only the lines that go or come are drawn again (a drag sets the guides at every step).
void TQPageView::setTrackingGuides(TQTrackingGuideLocations guides) {
    if (guides == trackingGuides_) return;
    const AffineTransform toView = pageRenderingTransform();
    const Point origin = pageRendering().pageBounds().origin;
    const auto redraw = [&] {
        for (const TQTrackingGuideLocation& guide : trackingGuides_)
            setNeedsDisplayInRect(TQRectApplyAffineTransform(trackingGuideRect(guide, origin), toView));
    };
    // Runs once over the old guides to wipe them and, after the exchange, once over the new ones
    // to show them.
    redraw();
    trackingGuides_ = std::move(guides);
    redraw();
}

// In rendering coordinates: the page's lies at its bounds origin.
void TQPageView::drawTrackingGuides(TQGraphicsContext& context, Point pageOrigin) const {
    if (trackingGuides_.empty()) return;
    const TQGraphicsStateScope state(context);
    context.setStrokeColor({0.14901961386203766, 0.4470588266849518, 0.95686274766922, 1});
    context.setLineWidth(0.5);
    for (const TQTrackingGuideLocation& guide : trackingGuides_) {
        const TQFloatRange limit = guide.limit();
        context.beginPath();
        // The position lies across the guide and the limit along it: a vertical guide at 100 with
        // a limit from 50 for 600 runs from (100, 50) to (100, 650), counted from the page's
        // origin.
        if (guide.vertical()) {
            context.moveTo({pageOrigin.x + guide.position(), pageOrigin.y + limit.location});
            context.lineTo({pageOrigin.x + guide.position(), pageOrigin.y + limit.location + limit.length});
        } else {
            context.moveTo({pageOrigin.x + limit.location, pageOrigin.y + guide.position()});
            context.lineTo({pageOrigin.x + limit.location + limit.length, pageOrigin.y + guide.position()});
        }
        context.strokePath();
    }
}

// ---- TQRenderingView: the window's coordinates have y down from its top-left corner.

Point TQPageView::convertPointToView(Point point, const TQRenderingView* view) const {
    const QPointF inWindow = mapTo(window(), convertPointToWidget(point));
    const Point p{inWindow.x(), inWindow.y()};
    // A null view, or one that is not a TQView, gets the point in window coordinates.
    if (const auto* other = dynamic_cast<const TQView*>(view)) return other->convertPointFromWindow(p);
    return p;
}

Point TQPageView::convertPointFromView(Point point, const TQRenderingView* view) const {
    // The reverse of convertPointToView: without a TQView to convert from, the point is taken to
    // be in window coordinates already.
    Point inWindow = point;
    if (const auto* other = dynamic_cast<const TQView*>(view)) {
        const QPointF w = other->mapTo(other->window(), other->convertPointToWidget(point));
        inWindow = {w.x(), w.y()};
    }
    return convertPointFromWindow(inWindow);
}

Rect TQPageView::convertRectToView(const Rect& rect, const TQRenderingView* view) const {
    const Point a = convertPointToView(rect.origin, view);
    const Point b = convertPointToView({rect.maxX(), rect.maxY()}, view);
    // The corners may change order on the way if the two views' axes run in opposite directions,
    // so the origin and size are taken anew.
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Rect TQPageView::convertRectFromView(const Rect& rect, const TQRenderingView* view) const {
    const Point a = convertPointFromView(rect.origin, view);
    const Point b = convertPointFromView({rect.maxX(), rect.maxY()}, view);
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

QRect TQPageView::widgetRect(const Rect& rect) const {
    // One pixel wider than the view on each side, so that rounding at its border doesn't lose a
    // row or column.
    const QRectF view = QRectF(QWidget::rect()).adjusted(-1, -1, 1, 1);
    const QRectF covered = convertRectToWidget(rect);
    // A rectangle of no number (the bounds of a line of an infinite height) may be anywhere: all
    // of the view. Else only the view's own pixels, so that one far past them is never rounded to
    // pixels out of an int's range.
    if (!std::isfinite(covered.x()) || !std::isfinite(covered.y()) || std::isnan(covered.width()) ||
        std::isnan(covered.height()))
        return view.toAlignedRect();
    const QRectF within = covered.intersected(view);
    // Rounded outward and grown by one more pixel for soft edges: 10.4 to 20.6 becomes 10 to 21,
    // then 9 to 22. A rectangle wholly off the view gives an empty one, which adds nothing to an
    // update or a union.
    return within.isEmpty() ? QRect() : within.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void TQPageView::setNeedsDisplayInRect(const Rect& rect) { update(widgetRect(rect)); }

void TQPageView::scrollToCenterRect(const Rect& rect, bool force) {
    // Both tests have to pass: the parent must convert coordinates as a TQView and scroll as a
    // TQCenteringView. Under any other parent the call does nothing.
    auto* parent = qobject_cast<TQView*>(parentWidget());
    auto* centering = dynamic_cast<TQCenteringView*>(parentWidget());
    if (!parent || !centering) return;
    // Adding the widget's position takes the rectangle from this widget's pixels to its parent's,
    // from where the parent converts it to its own view coordinates.
    const QRectF inParent = convertRectToWidget(rect).translated(pos());
    centering->scrollToCenterRect(parent->convertRectFromWidget(inParent), force);
}

AffineTransform TQPageView::fetchTransformAndViewForPageRendering(TQRenderingView** view, const TQRenderedPage*) const {
    // The interface asks through a const method but hands out a view that can be changed, hence
    // the cast. The page argument is ignored, as this view has one rendering at a time.
    if (view) *view = const_cast<TQPageView*>(this);
    return pageRenderingTransform();
}

}  // namespace kavrit
