/*
 * Shows a content widget in a frameless window with an arrow pointing at a rectangle of a parent
 * view. TQPopover::show works out the place, wraps the content in a frame view and that in a
 * window, and displays it. The window closes itself on certain clicks, on loss of focus or on
 * Return, and reports through its delegate to the popover, which emits hidden. Placement and the
 * frame's path use y-up coordinates while Qt's widgets are y-down, so positions are converted
 * where the two meet.
 */
#include "app/controls/TQPopover.h"

#include "app/controls/TQPaletteManagerAccess.h"
#include "app/services/TQScreenAdditions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QScreen>
#include <QWindow>

namespace kavrit {
namespace {

const QColor kDefaultFill = QColor::fromRgbF(232 / 255.0, 232 / 255.0, 232 / 255.0, 1);

}  // namespace

TQPopoverFrameView::TQPopoverFrameView(QWidget* contentView, QWidget* parent) : QWidget(parent), content_(contentView) {
    const QSize contentSize = contentView ? contentView->size() : QSize();
    const int margin = static_cast<int>(kTQPopoverFrameMargin);
    resize(contentSize + QSize(2 * margin, 2 * margin));
    if (contentView) {
        contentView->setParent(this);
        contentView->setGeometry(QRect(QPoint(margin, margin), contentSize));
        // setParent() hides a widget, so it has to be shown again.
        contentView->show();
    }
}

// The arrow is part of the outline, so both the painting and the window's mask must follow it.
void TQPopoverFrameView::setArrow(TQPopoverArrow arrow) {
    arrow_ = arrow;
    update();
    updateShape();
}

void TQPopoverFrameView::setStyle(const TQPopoverFrameStyle& style) {
    style_ = style;
    update();
    updateShape();
}

QPainterPath TQPopoverFrameView::framePath() const {
    // The stroke is centred on the path, so half its width is taken off the inset. With a frame
    // width of 2 the stroke runs from margin - 2 to margin, and its inner edge just meets the
    // content.
    const double inset = kTQPopoverFrameMargin - style_.frameWidth / 2;
    const Rect bounds = RectInset(MakeRect(0, 0, width(), height()), inset, inset);
    return TQPopoverFramePath(arrow_, kTQPopoverCornerRadius, kTQPopoverArrowSize, bounds);
}

QPainterPath TQPopoverFrameView::outlinePath() const {
    QPainterPath path = framePath();
    if (style_.frameWidth > 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(style_.frameWidth);
        // Adds the outer half of the stroke, which the mask would otherwise cut off.
        path = path.united(stroker.createStroke(path));
    }
    // The frame is drawn y-up.
    return QTransform(1, 0, 0, -1, 0, height()).map(path);
}

void TQPopoverFrameView::updateShape() {
    QWidget* top = window();
    // Without a parent the frame is its own window and there is nothing to mask yet.
    if (top == this) return;
    const QPoint offset = mapTo(top, QPoint(0, 0));
    top->setMask(QRegion(outlinePath().translated(offset).toFillPolygon().toPolygon()));
}

void TQPopoverFrameView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateShape();
}

void TQPopoverFrameView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode replaces the old pixels with transparent ones; drawing transparent in the usual
    // SourceOver mode would leave them as they were.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    // These two steps flip the painter to y-up, matching the flip in outlinePath, so that painting
    // and mask agree.
    painter.translate(0, height());
    painter.scale(1, -1);
    const QPainterPath path = framePath();
    painter.fillPath(path, style_.backgroundColor.value_or(kDefaultFill));
    if (style_.frameWidth > 0) {
        QPen pen(style_.frameColor.value_or(Qt::black));
        pen.setWidthF(style_.frameWidth);
        painter.strokePath(path, pen);
    }
}

TQPopoverWindow::TQPopoverWindow(QWidget* view, QWidget* parentWindow)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint), parentWindow_(parentWindow), view_(view) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (view) {
        view->setParent(this);
        view->move(0, 0);
        view->show();
        resize(view->size());
    }
    // Filtering at the application lets the window see clicks meant for other windows before their
    // widgets do.
    qApp->installEventFilter(this);
    // Qt counts a tool window active while its parent is: losing key status is another window (or
    // none) taking the focus after this one had it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        // Focus changes before this window first had the focus are ignored, or the popover could
        // close while it is still opening.
        if (!displayed_) return;
        if (focus && focus == windowHandle())
            hadFocus_ = true;
        else if (hadFocus_)
            setDisplayed(false, {});
    });
}

TQPopoverWindow::~TQPopoverWindow() { qApp->removeEventFilter(this); }

void TQPopoverWindow::setDelegate(QObject* owner, TQPopoverWindowDelegate* delegate) {
    delegateOwner_ = owner;
    delegate_ = delegate;
}

// The origin is the lower left corner in y-up space. Qt's top left corner depends on the height as
// well, so the window must have its final size before this is called.
void TQPopoverWindow::setOrigin(Point origin) {
    const QRectF frame = TQQtRectFromScreenRect(Rect{origin, MakeSize(width(), height())});
    move(frame.topLeft().toPoint());
}

// Resizes about the centre: a 100 x 100 window at (0, 0) with a 60 x 40 view moves to (20, 30).
void TQPopoverWindow::sizeToFitView() {
    if (!view_ || view_->size() == size()) return;
    const QPointF centre = QRectF(geometry()).center();
    const QSizeF newSize = view_->size();
    setGeometry(QRectF(centre - QPointF(newSize.width() / 2, newSize.height() / 2), newSize).toRect());
    update();
}

// Asking for the current state does nothing, so the delegate hears of each change once. The origin
// is ignored when hiding.
void TQPopoverWindow::setDisplayed(bool displayed, Point origin) {
    if (displayed == displayed_) return;
    if (displayed) {
        setOrigin(origin);
        // Set before show(), so the focus handler already counts the window as displayed when it
        // gains the focus.
        displayed_ = true;
        show();
        raise();
        displayComplete();
    } else {
        dismissComplete();
    }
}

void TQPopoverWindow::displayComplete() {
    if (makeKeyWhenShown_) activateWindow();
    if (TQPopoverWindowDelegate* d = delegate()) d->popoverWindowWillDisplay(this);
}

void TQPopoverWindow::dismissComplete() {
    // Both flags are cleared before hide(), which may itself move the focus; the focus handler
    // then returns at once instead of dismissing again.
    displayed_ = false;
    hadFocus_ = false;
    hide();
    if (TQPopoverWindowDelegate* d = delegate()) d->popoverWindowWillHide(this);
}

bool TQPopoverWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!displayed_ || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick))
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    // The filter also receives events for objects that are not widgets, such as QWindow; those
    // pass through.
    if (!widget) return false;
    const QWidget* window = widget->window();
    const bool inParent = window == parentWindow_;
    const bool inPalette = !allowPaletteClicks_ && TQPaletteManagerAccessShared().isPaletteWindow(window);
    // Clicks inside the popover itself, or in windows that are neither the parent nor a palette,
    // go on to their target.
    if (!inParent && !inPalette) return false;
    dismissForClick();
    // Swallows the click, so the one that closes the popover does not also press what lies under
    // it.
    return true;
}

void TQPopoverWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        setDisplayed(false, {});
        return;
    }
    QWidget::keyPressEvent(event);
}

TQPopover::~TQPopover() {
    // Deletes the content only if it was never framed and has no parent; once framed it belongs to
    // the frame.
    if (contentView_ && !frame_ && !contentView_->parent()) delete contentView_.data();
    if (window_) {
        // Cut off first, so that hiding does not call back into a popover being destroyed.
        // Deletion is deferred because the window may still be handling an event.
        window_->setDelegate(nullptr, nullptr);
        window_->hide();
        window_->deleteLater();
    }
}

// Maps the corner to Qt's screen coordinates, then the whole rectangle to y-up space; empty
// without a parent view.
Rect TQPopover::focusRectInScreen() const {
    if (!parentView_) return {};
    const QPointF topLeft = parentView_->mapToGlobal(rectInParent_.topLeft());
    return TQScreenRectFromQt(QRectF(topLeft, rectInParent_.size()));
}

// The area is the screen's available part, less the shown palettes unless the popover may cover
// them. It stays empty when there is no screen.
Rect TQPopover::bestPopoverRect() const {
    Rect area{};
    if (QScreen* screen = parentView_ ? parentView_->window()->screen() : nullptr) {
        area = TQScreenRectFromQt(screen->availableGeometry());
        if (!allowOverPalettes_) area = TQPaletteManagerAccessShared().visibleFrameMinusPalettes(area);
    }
    const QSize size = contentView_ ? contentView_->size() : QSize();
    return TQPopoverContentRect(size.width(), size.height(), TQPopoverSide::bottom, area, focusRectInScreen());
}

// The window is larger than the content by one frame margin on each side, so its corner lies that
// far left of and below the content's.
Point TQPopover::windowOrigin(const Rect& best) const {
    return MakePoint(best.origin.x - kTQPopoverFrameMargin, best.origin.y - kTQPopoverFrameMargin);
}

void TQPopover::show() {
    // Neither dismiss() nor the hide callback clears shown_, so a popover shows once and later
    // calls do nothing.
    if (shown_ || !parentView_ || !contentView_) return;
    shown_ = true;
    // A content view never given a size takes its layout's, not the default size of a widget
    // never shown.
    if (!contentView_->testAttribute(Qt::WA_Resized)) contentView_->resize(contentView_->sizeHint());
    const Rect best = bestPopoverRect();
    const TQPopoverArrow arrow = TQPopoverArrowForRect(kTQPopoverArrowLeastDistance, best, focusRectInScreen());
    frame_ = new TQPopoverFrameView(contentView_);
    frame_->setStyle(style_);
    window_ = new TQPopoverWindow(frame_, parentView_->window());
    window_->setDelegate(this, this);
    window_->setAllowPaletteClicks(allowPaletteClicks_);
    window_->sizeToFitView();
    // Waits until the frame sits in the window, because updateShape can only then set the mask,
    // which also takes in the style given above.
    frame_->setArrow(arrow);
    window_->setDisplayed(true, windowOrigin(best));
}

// Goes through the window's own hiding, so hidden is emitted just as when a click or a key closes
// it.
void TQPopover::dismiss() {
    if (window_) window_->setDisplayed(false, {});
}

void TQPopover::setRectInParent(const QRectF& rect) {
    rectInParent_ = rect;
    // Before show() the rectangle is only stored; afterwards the place and the arrow are worked
    // out again and the window moves along.
    if (!window_) return;
    const Rect best = bestPopoverRect();
    if (frame_) frame_->setArrow(TQPopoverArrowForRect(kTQPopoverArrowLeastDistance, best, focusRectInScreen()));
    window_->setOrigin(windowOrigin(best));
}

void TQPopover::popoverWindowWillHide(TQPopoverWindow*) { emit hidden(); }

}  // namespace kavrit
