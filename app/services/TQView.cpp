/*
 * Joins Qt's widget world to view coordinates: Qt events come in at the top, and drawRect and
 * mouseDown overrides receive them in view terms. Conversions between two views pass through
 * window points, which run y down from the window's top-left corner. A paint event is cut into
 * rectangles, and drawInto renders each one into an image that is then copied to the widget. That
 * image is either image_, kept between paints, or a temporary one per rectangle. The mouse waits,
 * press events and pinning share one mouse loop, built on first use with whatever clock is set by
 * then.
 */
#include "app/services/TQView.h"

#include "platform/graphics/TQCairoGraphicsContext.h"
#include "strikes/TQStrike.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kavrit {

TQView::TQView(QWidget* parent) : QWidget(parent) {}

TQView::~TQView() = default;

void TQView::drawRect(TQGraphicsContext&, const Rect&) {}

void TQView::mouseDown(const TQMouseEvent&) {}

// Destroys the current loop so that the next mouseLoop() call builds one with the new clock. A
// reference obtained from mouseLoop() earlier dangles after this.
void TQView::setMouseLoopClock(std::shared_ptr<TQMouseLoopClock> clock) {
    clock_ = std::move(clock);
    mouseLoop_.reset();
}

TQMouseLoop& TQView::mouseLoop() {
    if (!mouseLoop_) mouseLoop_ = std::make_unique<TQMouseLoop>(this, clock_);
    return *mouseLoop_;
}

// ---- coordinates

Point TQView::convertPointFromWidget(QPointF p) const {
    // The same subtraction works in both directions: in a view 100 high, widget y 30 is view y 70,
    // and view y 70 is widget y 30.
    return isFlipped() ? Point{p.x(), p.y()} : Point{p.x(), double(height()) - p.y()};
}

QPointF TQView::convertPointToWidget(Point p) const {
    return isFlipped() ? QPointF(p.x, p.y) : QPointF(p.x, double(height()) - p.y);
}

Rect TQView::convertRectFromWidget(const QRectF& r) const {
    if (isFlipped()) return MakeRect(r.x(), r.y(), r.width(), r.height());
    // A rectangle's origin is its lowest y in view terms, which is its bottom edge in the widget
    // when y points up. At height 100, widget y 10 with height 20 ends at 30, so the view origin
    // is 100 - 10 - 20 = 70.
    return MakeRect(r.x(), double(height()) - r.y() - r.height(), r.width(), r.height());
}

QRectF TQView::convertRectToWidget(const Rect& r) const {
    if (isFlipped()) return QRectF(r.minX(), r.minY(), r.width(), r.height());
    return QRectF(r.minX(), double(height()) - r.maxY(), r.width(), r.height());
}

Rect TQView::convertViewRectToScreen(const Rect& rect) const {
    // Going through the widget rectangle first makes the mapped corner the visual top-left one,
    // even in a y-up view, where rect.origin is the bottom-left.
    const QRectF inWidget = convertRectToWidget(rect);
    const QPointF origin = mapToGlobal(inWidget.topLeft());
    return MakeRect(origin.x(), origin.y(), inWidget.width(), inWidget.height());
}

Point TQView::convertPointFromWindow(Point pointInWindow) const {
    return convertPointFromWidget(mapFrom(window(), QPointF(pointInWindow.x, pointInWindow.y)));
}

namespace {

Point pointInWindow(const TQView& view, Point point) {
    const QPointF p = view.mapTo(view.window(), view.convertPointToWidget(point));
    return {p.x(), p.y()};
}

// Builds a rectangle from two opposite corners in either order. Converting between a flipped and a
// y-up view swaps which corner has the smaller y: (10, 70) and (30, 50) still give origin (10, 50)
// and size 20 by 20.
Rect spanning(Point a, Point b) {
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

}  // namespace

Point TQView::convertPointToRenderingView(Point point, const TQRenderingView* view) const {
    const Point inWindow = pointInWindow(*this, point);
    // The cast also yields null for a null view, so that case returns window coordinates too.
    if (const auto* other = dynamic_cast<const TQView*>(view)) return other->convertPointFromWindow(inWindow);
    return inWindow;
}

Point TQView::convertPointFromRenderingView(Point point, const TQRenderingView* view) const {
    const auto* other = dynamic_cast<const TQView*>(view);
    return convertPointFromWindow(other ? pointInWindow(*other, point) : point);
}

Rect TQView::convertRectToRenderingView(const Rect& rect, const TQRenderingView* view) const {
    return spanning(convertPointToRenderingView(rect.origin, view),
                    convertPointToRenderingView({rect.maxX(), rect.maxY()}, view));
}

Rect TQView::convertRectFromRenderingView(const Rect& rect, const TQRenderingView* view) const {
    return spanning(convertPointFromRenderingView(rect.origin, view),
                    convertPointFromRenderingView({rect.maxX(), rect.maxY()}, view));
}

// ---- mouse

void TQView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // QWidget's default handler ignores the event, which lets it travel on to the parent
        // widget.
        QWidget::mousePressEvent(event);
        return;
    }
    TQMouseEvent down =
        mouseLoop().mouseEventFromQt(*this, event->position(), TQMouseEventType::leftMouseDown, event->modifiers());
    // QWidget's default double-click handler calls mousePressEvent, so the second press of a
    // double click arrives here with its own event type. The count never goes above 2.
    down.clickCount = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
    mouseDown(down);
}

TQMouseWaitResult TQView::waitForMouseWithEventTimeout(const TQMouseEvent& event, double timeout) {
    return waitForMouseWithEvent(mouseLoop(), event, timeout);
}

bool TQView::waitForMouseHoldOrDragTimeout(const TQMouseEvent& event, double timeout) {
    return waitForMouseHoldOrDrag(mouseLoop(), event, timeout);
}

bool TQView::waitForMouseUpOrMove(const TQMouseEvent& event) {
    // The qualifier is needed: inside the class the plain name finds this one-argument member,
    // which hides the free function. The same holds for the two methods below.
    return kavrit::waitForMouseUpOrMove(mouseLoop(), event);
}

bool TQView::waitMouseMovedMouseWentUp(const TQMouseEvent& event, bool* wentUp) {
    return kavrit::waitMouseMovedMouseWentUp(mouseLoop(), event, wentUp);
}

void TQView::trackEventWithTracker(const TQMouseEvent& event, TQTracker& tracker) {
    kavrit::trackEventWithTracker(event, tracker);
}

void TQView::autoscroll(const TQMouseEvent& event) {
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(ancestor);
        // An ancestor scroll area counts only if the view sits inside its viewport; a view used
        // as, say, a corner widget isn't scrolled content, so the search goes on outward.
        if (!area || !area->viewport()->isAncestorOf(this)) continue;
        const QWidget* viewport = area->viewport();
        const QPointF p = viewport->mapFrom(window(), QPointF(event.locationInWindow.x, event.locationInWindow.y));
        // Signed distance past the nearer edge, zero inside. For a viewport 200 wide, -15 gives
        // -15, 230 gives 30 and 120 gives 0.
        const auto overshoot = [](double v, double extent) { return v < 0 ? v : v > extent ? v - extent : 0.0; };
        const double dx = overshoot(p.x(), viewport->width()), dy = overshoot(p.y(), viewport->height());
        if (dx != 0) area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + int(std::lround(dx)));
        if (dy != 0) area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + int(std::lround(dy)));
        // Stops at the nearest matching area even when its scroll bars are already at their
        // limits; outer areas don't take over.
        return;
    }
}

void TQView::pinMouseToPoint(Point point) {
    // Only X11 lets a program move the pointer; the cursor is hidden while it jumps.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const QPointF inWidget = convertPointToWidget(point);
    const QPointF inWindow = mapTo(window(), inWidget);
    // Must come before setPos: the loop has to know the target before the jump produces a move
    // event, or the jump could be taken for the user's own movement.
    mouseLoop().ignoreNextMoveToWindowPoint({inWindow.x(), inWindow.y()});
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    QCursor::setPos(screen(), mapToGlobal(inWidget).toPoint());
    QGuiApplication::restoreOverrideCursor();
}

// ---- drawing

void TQView::setExtraDrawingHandler(TQExtraDrawingHandler* handler) {
    // Adds to the list instead of replacing, so a handler registered twice draws twice. Only the
    // raw pointer is stored; the handler must be removed before it is destroyed.
    if (handler) extraDrawingHandlers_.push_back(handler);
}

void TQView::removeExtraDrwingHandler(TQExtraDrawingHandler* handler) { std::erase(extraDrawingHandlers_, handler); }

void TQView::refreshExtraDrawingInRect(const Rect& rect) { update(convertRectToWidget(rect).toAlignedRect()); }

void TQView::setKeepsBackingImage(bool keeps) {
    keepsBackingImage_ = keeps;
    if (!keeps) image_ = QImage();
}

// Tells whether an image is kept at the present size, not just whether one was asked for. At a
// ratio of 2, a side of 16000 points needs 32000 pixels and fits, while 17000 needs 34000 and
// doesn't, so a resize or a change of screen can alter the answer.
bool TQView::keepsBackingImage() const {
    const qreal ratio = devicePixelRatioF();
    return keepsBackingImage_ && std::ceil(width() * ratio) <= kTQViewMostImageSide &&
           std::ceil(height() * ratio) <= kTQViewMostImageSide;
}

void TQView::ensureImage() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    // Both tests are needed: 100 points at ratio 2 and 200 points at ratio 1 have the same pixel
    // size but a different scale.
    if (image_.size() == pixels && image_.devicePixelRatio() == ratio) return;
    // Qt leaves these pixels uninitialised; they have meaning only where drawInto has since drawn.
    image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
}

bool TQView::drawInto(QImage& pixels, QPoint origin, const QRect& dirty) {
    const qreal ratio = pixels.devicePixelRatio();
    {
        // Source mode overwrites with transparency, where the default mode would blend and leave
        // the old pixels. The block ends this painter before Cairo writes to the same memory.
        QPainter clear(&pixels);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.fillRect(dirty.translated(-origin), Qt::transparent);
    }
    const TQGraphicsPixelTarget target{reinterpret_cast<std::uint32_t*>(pixels.bits()), pixels.width(), pixels.height(),
                                       pixels.bytesPerLine()};
    const std::unique_ptr<TQCairoGraphicsContext> context = TQCairoGraphicsContext::makeImageOnPixels(target, ratio);
    // By now the dirty rectangle has already been cleared, so a failure leaves it transparent in
    // the image.
    if (!context) return false;
    // The context's origin is the pixels' bottom-left corner, y up; the pixels' top-left corner
    // is the widget point origin.
    const double pixelsHeight = double(pixels.height()) / ratio;
    // Lines the image's top edge up with origin. With 20 rows at ratio 1, origin y 30 and height
    // 100, a flipped view's y 30 maps to 50 - 30 = 20, the top. A y-up view is shifted by 20 + 30
    // - 100 = -50, so its y 70, the same place, also maps to 20.
    if (isFlipped()) {
        context->translateCTM(-origin.x(), pixelsHeight + origin.y());
        context->scaleCTM(1, -1);
    } else {
        context->translateCTM(-origin.x(), pixelsHeight + origin.y() - double(height()));
    }
    const Rect dirtyRect = convertRectFromWidget(QRectF(dirty));
    // Keeps drawing that strays outside the dirty rectangle from altering the rest of a kept
    // image.
    context->clipToRect(dirtyRect);
    drawRect(*context, dirtyRect);
    for (TQExtraDrawingHandler* handler : extraDrawingHandlers_) handler->extraDrawingHandlerDrawInContext(*context);
    (void)context->finish();
    return true;
}

namespace {

// An exposure of up to this many rectangles draws each of them (each is a pass of the view's
// drawing, exact to the pixel as the whole one); any other draws the one around them.
constexpr int kMostExposedRects = 32;

QRegion drawnRegion(const QRegion& exposed) {
    return exposed.rectCount() <= kMostExposedRects ? exposed : QRegion(exposed.boundingRect());
}

}  // namespace

void TQView::paintEvent(QPaintEvent* event) {
    if (width() <= 0 || height() <= 0) return;
    const QRegion region = drawnRegion(event->region() & rect());
    if (region.isEmpty()) return;
    QPainter painter(this);
    if (keepsBackingImage()) {
        ensureImage();
        for (const QRect& dirty : region) {
            // A rectangle that fails is neither shown nor counted, and the others still go ahead.
            if (!drawInto(image_, QPoint(0, 0), dirty)) continue;
            pixelsDrawn_ += std::uint64_t(dirty.width()) * std::uint64_t(dirty.height());
            // The target is in widget points but the source is in image pixels: at ratio 2, a
            // rectangle at (10, 20) sized 30 by 40 reads from (20, 40) sized 60 by 80.
            painter.drawImage(dirty, image_,
                              QRectF(QPointF(dirty.topLeft()) * image_.devicePixelRatio(),
                                     QSizeF(dirty.size()) * image_.devicePixelRatio()));
        }
        return;
    }
    // Frees an image left from when the view was small enough to keep one.
    image_ = QImage();
    const qreal ratio = devicePixelRatioF();
    for (const QRect& dirty : region) {
        QImage exposed(QSize(int(std::ceil(dirty.width() * ratio)), int(std::ceil(dirty.height() * ratio))),
                       QImage::Format_ARGB32_Premultiplied);
        exposed.setDevicePixelRatio(ratio);
        if (!drawInto(exposed, dirty.topLeft(), dirty)) continue;
        pixelsDrawn_ += std::uint64_t(dirty.width()) * std::uint64_t(dirty.height());
        painter.drawImage(dirty.topLeft(), exposed);
    }
}

bool TQView::movePixels(const QRect& area, int dy) {
    if (!extraDrawingHandlers_.empty()) return false;
    if (dy == 0 || area.isEmpty()) return true;
    // The shown part only, as the window's pixels move.
    const QRect shown = area & visibleRegion().boundingRect();
    const qreal ratio = image_.devicePixelRatio();
    if (!image_.isNull() && !shown.isEmpty()) {
        // The destination is what stays inside the shown part, and the source is that moved back.
        // With 100 rows shown and dy 30, rows 0 to 69 go to rows 30 to 99. A move of 100 or more
        // leaves both empty, and nothing is copied.
        const QRect to = shown.translated(0, dy) & shown;
        const QRect from = to.translated(0, -dy);
        const auto pixels = [&](const QRect& r) {
            return QRect(QPoint(int(std::lround(r.left() * ratio)), int(std::lround(r.top() * ratio))),
                         QSize(int(std::lround(r.width() * ratio)), int(std::lround(r.height() * ratio))));
        };
        if (!from.isEmpty()) {
            // Source and destination usually overlap, so the pixels are copied out before the
            // image is painted over.
            const QImage moved = image_.copy(pixels(from));
            QPainter painter(&image_);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPointF(to.topLeft()), moved);
        }
    }
    // Until the paint this schedules, the uncovered strip of image_ still holds its old pixels.
    scroll(0, dy, area);
    return true;
}

void TQView::hideEvent(QHideEvent* event) {
    // Drawn again whole when shown.
    image_ = QImage();
    QWidget::hideEvent(event);
}

}  // namespace kavrit
