/*
 * Draws a rounded frame, lets the mouse drag the window by it, and holds one content widget inside
 * it. Resizing runs down the chain: the window's resizeEvent calls layoutContent, which resizes
 * the frame view, whose own resizeEvent then recuts the mask. Until setContentView gets its first
 * non-null view there is no frame view, so frameView() returns null and layout does nothing.
 * Ctrl+W and the window system's close both end in performClose.
 */
#include "app/services/TQKavritBorderlessWindow.h"

#include "app/services/TQScreenAdditions.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace kavrit {

// ---- Frame view

TQKavritBorderlessWindowFrameView::TQKavritBorderlessWindowFrameView(QWidget* parent) : QWidget(parent) {}

void TQKavritBorderlessWindowFrameView::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void TQKavritBorderlessWindowFrameView::setBackgroundImage(const QImage& image) {
    image_ = image;
    update();
}

void TQKavritBorderlessWindowFrameView::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    updateMask();
    update();
}

void TQKavritBorderlessWindowFrameView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    painter.fillPath(path, background_);
    // The image is drawn at its own size from the top-left corner, not scaled; the clip keeps it
    // out of the corners, and the background colour shows where it is transparent or does not
    // reach.
    if (!image_.isNull()) {
        painter.setClipPath(path);
        painter.drawImage(QPointF(0, 0), image_);
    }
}

void TQKavritBorderlessWindowFrameView::resizeEvent(QResizeEvent*) { updateMask(); }

void TQKavritBorderlessWindowFrameView::updateMask() {
    QWidget* top = window();
    // Without a parent, window() is the frame view itself, and there is no enclosing window to
    // mask.
    if (!top || top == this) return;
    if (cornerRadius_ <= 0) {
        top->clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    top->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TQKavritBorderlessWindowFrameView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    pressLocation_ = event->position();
}

void TQKavritBorderlessWindowFrameView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    QWidget* top = window();
    const QPointF mouse = event->globalPosition();
    // The frame view fills the window, so its origin is the window's.
    const QRectF wanted(mouse - pressLocation_, QSizeF(top->size()));
    const Rect screenMouse = TQScreenRectFromQt(QRectF(mouse, QSizeF(0, 0)));
    QScreen* screen = findMouseScreen(screenMouse.origin);
    const Rect limited = limitWindowFrameTitleBarHeight(screen, TQScreenRectFromQt(wanted), 0);
    // The window's new corner is the mouse minus the press point: pressed at (30, 10) with the
    // mouse now at (500, 300), the wanted corner is (470, 290), before the limit is applied.
    top->move(TQQtRectFromScreenRect(limited).topLeft().toPoint());
}

void TQKavritBorderlessWindowFrameView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

// ---- Window

TQKavritBorderlessWindow::TQKavritBorderlessWindow(const QRect& contentRect, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(contentRect);
}

void TQKavritBorderlessWindow::setContentView(QWidget* view) {
    if (view == actualContentView_) return;
    if (!frameView_) {
        frameView_ = new TQKavritBorderlessWindowFrameView(this);
        frameView_->setGeometry(rect());
        frameView_->show();
    }
    if (actualContentView_) actualContentView_->setParent(nullptr);
    actualContentView_ = view;
    // The inset is copied here, so a later setContentInset does not shift the view on the next
    // resize.
    appliedInset_ = contentInset_;
    if (view) {
        // setParent hides a widget, so show must come after it.
        view->setParent(frameView_);
        view->show();
    }
    layoutContent();
}

void TQKavritBorderlessWindow::layoutContent() {
    if (!frameView_) return;
    frameView_->setGeometry(rect());
    if (actualContentView_) {
        // An inset of 9.6 rounds to 10, and a 400 by 300 window then leaves the content 380 by
        // 280.
        const int inset = qRound(appliedInset_);
        actualContentView_->setGeometry(frameView_->rect().adjusted(inset, inset, -inset, -inset));
    }
}

void TQKavritBorderlessWindow::resizeEvent(QResizeEvent*) { layoutContent(); }

void TQKavritBorderlessWindow::performClose() {
    hide();
    emit closed();
}

void TQKavritBorderlessWindow::keyPressEvent(QKeyEvent* event) {
    // Ctrl+W, the close command, is always enabled.
    if (event->matches(QKeySequence::Close)) {
        performClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TQKavritBorderlessWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window itself; performClose hides it and emits
    // closed instead.
    event->ignore();
    performClose();
}

}  // namespace kavrit
