/*
 * Draws buttons whose look is a number worked out at each paint from the enabled, down and
 * mouse-over flags. In the rollover buttons paintEvent passes mode() to the virtual drawMode, and
 * sizeForMode tells how much room each look needs; the image and text buttons override both. The
 * block-based button passes state() to its callback and falls back to the normal look when
 * refused. The two numberings differ: pressed is mode 3 but state 1, and disabled is mode 0 but
 * state 3.
 */
#include "app/controls/TQRolloverButtons.h"

#include "app/services/TQMainWindowTracker.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kavrit {
namespace {

QFont systemFont12() {
    QFont font = QApplication::font();
    font.setPointSizeF(12);
    return font;
}

const QColor kGrey = QColor::fromRgbF(0.5, 0.5, 0.5);

}  // namespace

bool TQIsInBackgroundWindow(const QWidget* widget) {
    // A window that cannot become main is never counted as background, so buttons in it keep their
    // full strength.
    return TQMainWindowTracker::canBecomeMain(widget->window()) && !TQMainWindowTracker::shared().isMainWindow(widget);
}

TQRolloverButton::TQRolloverButton(QWidget* parent) : QAbstractButton(parent) {
    resize(20, 20);
    TQMainWindowTracker::redrawOnMainChanges(this);
}

int TQRolloverButton::mode() const {
    if (!isEnabled()) return 0;
    if (isDown()) return 3;
    return mouseOver_ ? 2 : 1;
}

QSizeF TQRolloverButton::sizeForMode(int) const { return {20, 20}; }

void TQRolloverButton::sizeToFit() {
    QSizeF largest;
    // Width and height grow separately: looks of 30 by 10 and 20 by 16 give 30 by 16. The button
    // then has room for every mode and need not resize when the mouse enters.
    for (int mode = 0; mode <= 3; ++mode) largest = largest.expandedTo(sizeForMode(mode));
    resize(static_cast<int>(std::ceil(largest.width())), static_cast<int>(std::ceil(largest.height())));
}

void TQRolloverButton::drawMode(QPainter& painter, int mode) {
    // Indexed by mode, which must be 0 to 3.
    static const QColor colors[] = {kGrey, Qt::black, Qt::blue, Qt::red};
    painter.fillRect(rect(), colors[mode]);
}

void TQRolloverButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Set before drawMode, so an override that changes the opacity must multiply it, not replace
    // it.
    if (TQIsInBackgroundWindow(this)) painter.setOpacity(0.5);
    drawMode(painter, mode());
}

void TQRolloverButton::setMouseOver(bool on) {
    if (on == mouseOver_) return;
    mouseOver_ = on;
    update();
}

void TQRolloverButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setMouseOver(true);
}

void TQRolloverButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setMouseOver(false);
}

void TQRolloverButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // A button moved to another parent may get no leave event and would otherwise stay lit.
    if (event->type() == QEvent::ParentChange) mouseOver_ = false;
}

void TQRolloverImageButton::setAlternateState(bool on) {
    alternate_ = on;
    update();
}

const QImage& TQRolloverImageButton::imageForMode(int mode) const {
    // A missing rollover or pressed image falls through to the alternate and normal ones. Mode 0
    // has no image of its own and is faded in drawMode.
    if (mode == 2 && !images_.rollover.isNull()) return images_.rollover;
    if (mode == 3 && !images_.pressed.isNull()) return images_.pressed;
    if (alternate_ && !images_.alternate.isNull()) return images_.alternate;
    return images_.normal;
}

QSizeF TQRolloverImageButton::sizeForMode(int mode) const {
    const QImage& image = imageForMode(mode);
    // From pixels to widget units: an image of 40 by 40 pixels with a ratio of 2 takes 20 by 20.
    return QSizeF(image.size()) / image.devicePixelRatio();
}

void TQRolloverImageButton::drawMode(QPainter& painter, int mode) {
    const QImage& image = imageForMode(mode);
    if (image.isNull()) return;
    const QSizeF size = sizeForMode(mode);
    const QPointF origin = QRectF(rect()).center() - QPointF(size.width() / 2, size.height() / 2);
    // Multiplied with the fading from paintEvent: a disabled button in a background window is
    // drawn at 0.5 * 0.5 = 0.25.
    painter.setOpacity(painter.opacity() * (mode == 0 ? 0.5 : 1.0));
    painter.drawImage(QRectF(origin, size), image);
}

void TQRolloverTextButton::setTitle(const QString& title) {
    title_ = title;
    update();
}

TQTextLook TQRolloverTextButton::resolvedLook(int mode) const {
    TQTextLook look;
    if (mode == 1) look = looks_.title;
    if (mode == 2) look = looks_.mouseOver;
    if (mode == 3) look = looks_.pressed;
    // The fallback replaces whole looks, not single fields: a pressed look with only a colour does
    // not take the title's font.
    if (look.isEmpty()) look = looks_.title;
    if (look.isEmpty()) look = {systemFont12(), kGrey};
    // Tests the look as it was set, since the local one has been filled by now. With a red title
    // look and no pressed look, the pressed title keeps its font but turns black.
    if (mode == 3 && looks_.pressed.isEmpty()) look.color = QColor(Qt::black);
    if (mode == 2 && looks_.mouseOver.isEmpty()) look.color = QColor(Qt::blue);
    if (mode == 0 && look.color) look.color->setAlphaF(look.color->alphaF() * 0.5f);
    return look;
}

QSizeF TQRolloverTextButton::measure(int mode) const {
    if (title_.isEmpty()) return {};
    const QFontMetricsF metrics(resolvedLook(mode).font.value_or(QApplication::font()));
    return {metrics.horizontalAdvance(title_), metrics.height()};
}

QRectF TQRolloverTextButton::textBoundsForMode(int mode) const {
    const QSizeF text = measure(mode);
    double x = 0;
    // The 8 is the margin of 4 on both sides, and the left one is added below. For a width of 100
    // and a text of 40, x ends up as 4 when left-aligned, 56 when right-aligned and 30 when
    // centred.
    if (alignment_ & Qt::AlignRight) x = width() - 8 - text.width();
    if (alignment_ & Qt::AlignHCenter) x = (width() - 8 - text.width()) / 2;
    return {x + 4, height() / 2.0 - text.height() / 2, text.width(), text.height()};
}

QSizeF TQRolloverTextButton::sizeForMode(int mode) const {
    const QSizeF text = measure(mode);
    return {std::ceil(text.width()) + 8, text.height() + 8};
}

void TQRolloverTextButton::drawMode(QPainter& painter, int mode) {
    if (title_.isEmpty()) return;
    const TQTextLook look = resolvedLook(mode);
    painter.setFont(look.font.value_or(QApplication::font()));
    painter.setPen(look.color.value_or(QColor(Qt::black)));
    // The rectangle is already placed by the alignment, so the text starts at its top left corner.
    painter.drawText(textBoundsForMode(mode), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title_);
}

TQBlockBasedButton::TQBlockBasedButton(QWidget* parent) : QAbstractButton(parent) {
    TQMainWindowTracker::redrawOnMainChanges(this);
}

int TQBlockBasedButton::state() const {
    if (!isEnabled()) return 3;
    // Tested before the pressed state, so such a button looks disabled even while held down; it
    // still takes clicks.
    if (disabledOnBackground_ && TQIsInBackgroundWindow(this)) return 3;
    if (isDown()) return 1;
    return mouseOver_ ? 2 : 0;
}

void TQBlockBasedButton::paintEvent(QPaintEvent*) {
    if (!drawBlock_) return;
    const int drawn = state();
    const QRectF bounds = rect();
    {
        // This painter must end before the next one begins, as a widget allows one active painter
        // at a time. The second attempt also starts without any pen or transform left by the
        // refused one.
        QPainter painter(this);
        if (drawBlock_(painter, bounds, drawn)) return;
    }
    QPainter painter(this);
    if (drawn != 3) {
        drawBlock_(painter, bounds, 0);
        return;
    }
    // The normal look at half strength, as one layer.
    QImage layer(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    // Lets the callback draw in the same coordinates as on the widget: a 20 by 20 button at ratio
    // 2 gets 40 by 40 pixels.
    layer.setDevicePixelRatio(devicePixelRatioF());
    // A new QImage has undefined pixels.
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        drawBlock_(layerPainter, bounds, 0);
    }
    // Fading the finished picture rather than each shape keeps overlapping shapes from showing
    // through one another.
    painter.setOpacity(0.5);
    painter.drawImage(QPointF(0, 0), layer);
}

void TQBlockBasedButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    mouseOver_ = true;
    update();
}

void TQBlockBasedButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    mouseOver_ = false;
    update();
}

void TQBlockBasedButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::ParentChange) mouseOver_ = false;
}

}  // namespace kavrit
