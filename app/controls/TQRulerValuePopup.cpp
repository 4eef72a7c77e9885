/*
 * Shows and edits a measure in a popover, and supplies the guide line and the cursor of a drag.
 * The popup object makes its view and window on first use and passes the view's signals on as its
 * own. The view holds a value in points and an optional typed text, which replaces the value on
 * screen while it exists. Return parses that text back into points before the signal goes out;
 * Escape only sends its signal and leaves closing to the listener. When the text changes size, the
 * view resizes itself and then has its window follow.
 */
#include "app/controls/TQRulerValuePopup.h"

#include "app/controls/TQPlatformColors.h"
#include "app/controls/TQPopover.h"
#include "app/services/TQInterfaceImage.h"
#include "app/services/TQScreenAdditions.h"

#include "base/TQValueTypes.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "render/TQStringDrawing.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace kavrit {
namespace {

constexpr double kValueTextSize = 10;

TQMeasureUnitFormatter valueFormatter(bool withUnit) {
    TQMeasureUnitFormatter formatter;
    formatter.setShowsUnit(withUnit);
    formatter.setDontTrimZeros(true);
    return formatter;
}

TQInterfaceStringStyle valueTextStyle() { return {.size = kValueTextSize}; }

}  // namespace

TQRulerValuePopupView::TQRulerValuePopupView(QWidget* parent) : TQView(parent) { setFocusPolicy(Qt::StrongFocus); }

void TQRulerValuePopupView::setValue(double points, bool updateDisplay) {
    // valueSet_ lets the first call through even for 0, which value_ already holds. A typed text
    // also lets an equal value through, so that the text is dropped.
    if (points == value_ && !typed_ && valueSet_) return;
    typed_.reset();
    value_ = points;
    valueSet_ = true;
    if (updateDisplay) {
        adjustFrameSize();
        update();
    }
}

QString TQRulerValuePopupView::valueString(bool withUnit) const {
    return valueFormatter(withUnit).stringForPointValue(static_cast<float>(value_));
}

QString TQRulerValuePopupView::presentationString() const { return typed_ ? *typed_ : valueString(true); }

Size TQRulerValuePopupView::calculateFrameSize() const {
    const Size text = sizeWithSystemFont(presentationString(), valueTextStyle());
    // Leaves the margin of 2 on each side that drawRect uses when it places the text at (2, 2).
    return MakeSize(text.width + 4, text.height + 4);
}

void TQRulerValuePopupView::adjustFrameSize() {
    const Size size = calculateFrameSize();
    const QSize pixels(int(std::ceil(size.width)), int(std::ceil(size.height)));
    if (pixels == this->size()) return;
    resize(pixels);
    // The cast gives null while the view is not in a popover; then only the view is resized.
    if (auto* window = qobject_cast<TQPopoverWindow*>(this->window())) window->sizeToFitView();
}

void TQRulerValuePopupView::insertText(const QString& text) {
    // The first key starts from an empty text, so typing replaces the shown value, whereas
    // deleteBackward starts from the value itself.
    if (!typed_) typed_ = QString();
    const QString separator = QLocale().decimalPoint();
    const bool digit = text.size() == 1 && text.front() >= QLatin1Char('0') && text.front() <= QLatin1Char('9');
    // Only one separator is taken: where it is a point, a second point after "1.2" beeps and
    // changes nothing.
    const bool decimal = text == separator && !typed_->contains(separator);
    if (!digit && !decimal) {
        TQSystemBeep();
        return;
    }
    typed_->append(text);
    adjustFrameSize();
    update();
}

void TQRulerValuePopupView::deleteBackward() {
    // The unit is left out so that the first press removes a digit: 1.250 with its unit becomes
    // 1.25.
    if (!typed_) typed_ = valueString(false);
    if (typed_->isEmpty()) {
        TQSystemBeep();
        return;
    }
    typed_->chop(1);
    adjustFrameSize();
    update();
}

void TQRulerValuePopupView::insertNewline() {
    if (typed_) {
        // Text that does not parse leaves the old value in place, and the commit still goes ahead.
        double points = value_;
        ObjectRef parsed;
        QString error;
        if (valueFormatter(true).getObjectValue(&parsed, *typed_, &error))
            if (const auto* number = dynamic_cast<const Number*>(parsed.get()))
                points = static_cast<float>(number->doubleValue());
        // The text is still set here, which gets the call past the early return even when the
        // value is unchanged. The size and drawing are not refreshed.
        setValue(points, false);
        typed_.reset();
    }
    // Sent after the value is stored, so a listener can read it, and also when nothing was typed.
    emit committed();
}

void TQRulerValuePopupView::cancelOperation() { emit cancelled(); }

void TQRulerValuePopupView::keyPressEvent(QKeyEvent* event) {
    if (!inputEnabled_) {
        // An ignored key event goes on to the parent widget.
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: insertNewline(); break;
    case Qt::Key_Escape: cancelOperation(); break;
    case Qt::Key_Backspace: deleteBackward(); break;
    default:
        // Keys without text, such as Shift or the arrows, are left to others instead of beeping.
        if (event->text().isEmpty()) {
            event->ignore();
            return;
        }
        insertText(event->text());
    }
    event->accept();
}

void TQRulerValuePopupView::drawRect(TQGraphicsContext& context, const Rect&) {
    const Rect b = MakeRect(0, 0, width(), height());
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(b);
    context.setStrokeColor({0.5, 0.5, 0.5, 1});
    context.setLineWidth(1);
    // Inset by half a unit, so that the line of width 1 fills the outermost row and column instead
    // of straddling the edge.
    context.strokeRect(MakeRect(0.5, 0.5, b.width() - 1, b.height() - 1));
    const QString text = presentationString();
    const Size size = sizeWithSystemFont(text, valueTextStyle());
    const Rect textRect = MakeRect(2, 2, size.width, size.height);
    // The selection colour behind the text shows that typing will act on it.
    if (inputEnabled_) {
        context.setFillColor(TQSelectedTextBackgroundColor());
        context.fillRect(textRect);
    }
    drawStringAtPoint(text, textRect.origin, &context, valueTextStyle(), {});
}

TQRulerValuePopup::TQRulerValuePopup(QWidget* parentView) : parentView_(parentView) {}

TQRulerValuePopup::~TQRulerValuePopup() {
    close();
    // The window may have been destroyed already; the QPointer is then null and the delete does
    // nothing.
    delete window_.data();
}

TQRulerValuePopupView& TQRulerValuePopup::popoverView() {
    if (!view_) {
        view_ = new TQRulerValuePopupView;
        connect(view_, &TQRulerValuePopupView::committed, this, &TQRulerValuePopup::committed);
        connect(view_, &TQRulerValuePopupView::cancelled, this, &TQRulerValuePopup::escaped);
        view_->adjustFrameSize();
    }
    return *view_;
}

TQPopoverWindow& TQRulerValuePopup::popoverWindow() {
    if (!window_) window_ = new TQPopoverWindow(&popoverView(), parentView_ ? parentView_->window() : nullptr);
    return *window_;
}

void TQRulerValuePopup::setValue(double points) { popoverView().setValue(points, true); }

// Reads 0 before the view exists, rather than creating it.
double TQRulerValuePopup::value() const { return view_ ? view_->value() : 0; }

void TQRulerValuePopup::setInputEnabled(bool on) { popoverView().setInputEnabled(on); }

Point TQRulerValuePopup::calculatePopupOrigin() {
    // Without a window the size is empty and the origin is the position itself. With a window of
    // 60 by 20 centred on (300, 200), the frame starts at (270, 190) in Qt's y-down space, before
    // the conversion.
    const QSizeF size = window_ ? QSizeF(window_->size()) : QSizeF();
    const QPointF centre = parentView_ ? parentView_->mapToGlobal(position_) : position_;
    const QRectF frame(centre - QPointF(size.width() / 2, size.height() / 2), size);
    return TQScreenRectFromQt(frame).origin;
}

void TQRulerValuePopup::setPopupPosition(QPointF position) {
    position_ = position;
    // Before the first show the position is only stored; show() applies it.
    if (window_) window_->setOrigin(calculatePopupOrigin());
}

void TQRulerValuePopup::show() {
    TQPopoverWindow& window = popoverWindow();
    // Must come before the origin is computed, as centring depends on the final size.
    window.sizeToFitView();
    window.setDisplayed(true, calculatePopupOrigin());
}

void TQRulerValuePopup::close() {
    // Only hides the window; a later show() uses it again.
    if (window_) window_->setDisplayed(false, {});
}

TQTrackingGuideView::TQTrackingGuideView(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to the widget below, so the overlay does not interrupt the drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TQTrackingGuideView::setGuidePosition(double x) {
    if (x == position_) return;
    position_ = x;
    update();
}

void TQTrackingGuideView::setGuideHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    update();
}

// Halves round away from zero, so 10.5 gives 11; a whole x keeps the line from being spread over
// two columns.
double TQTrackingGuideView::lineX() const { return std::round(static_cast<float>(position_)); }

void TQTrackingGuideView::paintEvent(QPaintEvent*) {
    if (hidden_) return;
    QPainter painter(this);
    painter.fillRect(QRectF(lineX(), 0, 1, height()), QColor::fromRgbF(0, 0, 1, 0.5));
}

const QCursor& TQMoveTabCursor() {
    // Made at the first call, which must come after the application object exists, since QPixmap
    // and QCursor need it.
    static const QCursor cursor = [] {
        const TQInterfaceImage image = TQInterfaceImage::named(QStringLiteral("tab_cursor_move"));
        const QImage* pixels = image.bestRepresentation(1);
        // Falls back to the standard horizontal resize cursor when the image has no representation
        // to offer.
        if (!pixels) return QCursor(Qt::SizeHorCursor);
        return QCursor(QPixmap::fromImage(*pixels), 7, 8);
    }();
    return cursor;
}

}  // namespace kavrit
