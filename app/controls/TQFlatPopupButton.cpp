#include "app/controls/TQFlatPopupButton.h"

#include "app/services/TQInterfaceImage.h"
#include "app/services/TQMainWindowTracker.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kavrit {

TQFlatPopupButton::TQFlatPopupButton(QWidget* parent) : QToolButton(parent) {
    TQMainWindowTracker::redrawOnMainChanges(this);
}

void TQFlatPopupButton::setImage(const QImage& image) {
    image_ = image;
    update();
}

void TQFlatPopupButton::setPopupMenu(const QMenu* menu) {
    menu_.clear();
    hasMenu_ = menu != nullptr;
    if (menu)
        for (QAction* action : menu->actions()) menu_.append(action);
}

void TQFlatPopupButton::setShowsMouseOver(bool on) {
    if (on == showsMouseOver_) return;
    showsMouseOver_ = on;
    if (!on) mouseOver_ = false;
    update();
}

QList<QAction*> TQFlatPopupButton::offeredActions() const {
    QList<QAction*> offered;
    for (qsizetype i = 1; i < menu_.size(); ++i)
        if (menu_[i]) offered.append(menu_[i]);
    return offered;
}

void TQFlatPopupButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnabled() || !hasMenu_ || menu_.isEmpty()) return;
    pressed_ = true;
    repaint();
    QMenu popup;
    popup.addActions(offeredActions());
    popup.exec(mapToGlobal(QPoint(5, height())));
    pressed_ = false;
    mouseOver_ = false;
    update();
    emit menuClosed();
}

void TQFlatPopupButton::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void TQFlatPopupButton::enterEvent(QEnterEvent* event) {
    QToolButton::enterEvent(event);
    if (showsMouseOver_ && !mouseOver_) {
        mouseOver_ = true;
        update();
    }
}

void TQFlatPopupButton::leaveEvent(QEvent* event) {
    QToolButton::leaveEvent(event);
    if (mouseOver_) {
        mouseOver_ = false;
        update();
    }
}

void TQFlatPopupButton::paintEvent(QPaintEvent*) {
    if (image_.isNull() && title_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = isEnabled() && !TQIsInBackgroundWindow(this);
    if (!active) painter.setOpacity(0.5);
    const QRectF bounds = rect();
    if (active && (mouseOver_ || pressed_)) {
        QPainterPath highlight;
        highlight.addRoundedRect(bounds, 4, 4);
        painter.fillPath(highlight, QColor::fromRgbF(0, 0, 0, pressed_ ? 0.2f : 0.1f));
    }
    const double imageOpacity = painter.opacity() * (active ? 1.0 : 0.5);
    if (!image_.isNull()) {
        const QSizeF size = QSizeF(image_.size()) / image_.devicePixelRatio();
        const QPointF origin(std::round(bounds.center().x() - size.width() / 2),
                             std::round(bounds.center().y() - size.height() / 2));
        painter.setOpacity(imageOpacity);
        painter.drawImage(QRectF(origin, size), image_);
        return;
    }
    const double a = bounds.height() - 6;
    const TQInterfaceImage arrows = TQInterfaceImage::named(QStringLiteral("flat_popup_arrows"));
    if (const QImage* arrowImage = arrows.bestRepresentation(devicePixelRatioF())) {
        const double textOpacity = painter.opacity();
        painter.setOpacity(imageOpacity);
        painter.drawImage(QRectF(bounds.width() - 4 - a, 3, a, a), *arrowImage);
        painter.setOpacity(textOpacity);
    }
    painter.setFont(titleLook_.font.value_or(QApplication::font()));
    painter.setPen(titleLook_.color.value_or(QColor(Qt::black)));
    painter.drawText(QRectF(4, 3, bounds.width() - a - 8, a), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     title_);
}

}  // namespace kavrit
