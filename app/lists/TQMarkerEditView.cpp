// The marker editor row.

#include "app/lists/TQMarkerEditView.h"

#include "app/lists/ListsTr.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QMouseEvent>

#include <cmath>

namespace kavrit {

TQMarkerEditView::TQMarkerEditView(QWidget* parent) : TQView(parent) {
    resize(100, static_cast<int>(kRowHeight));
    nameField_ = new QLineEdit(this);
    nameField_->setFrame(false);
    nameField_->setAccessibleName(ListsTr::tr("Marker Name"));
    connect(nameField_, &QLineEdit::editingFinished, this, [this] { nameEditingEnded(); });
    chooser_ = [](const QColor& initial, QWidget* parent) {
        return QColorDialog::getColor(initial, parent, ListsTr::tr("Marker Colour"));
    };
    // Places the field before the first real resize event; the null event makes resizeEvent skip
    // the base class.
    resizeEvent(nullptr);
}

// Centred on the height: in a row of 24 points the middle is 12, so the swatch is 16 by 16 at (14,
// 4).
QRectF TQMarkerEditView::swatchRect() const {
    const double midY = height() / 2.0;
    return QRectF(std::round(14.0), std::round(midY - 8), 16, 16);
}

// Starting at 44 with a width of 52 less than the row leaves 8 points on the right: a row of 100
// gives a field from 44 to 92.
QRectF TQMarkerEditView::nameFieldRect() const {
    const double midY = height() / 2.0;
    return QRectF(std::round(44.0), std::round(midY - 8), width() - 52, 16);
}

void TQMarkerEditView::resizeEvent(QResizeEvent* event) {
    if (event) TQView::resizeEvent(event);
    nameField_->setGeometry(nameFieldRect().toRect());
}

// setMarkerName only stores the name, so the field keeps its old text until this runs.
void TQMarkerEditView::adjust() { nameField_->setText(markerName_); }

void TQMarkerEditView::setMarkerColor(const QColor& color) {
    markerColor_ = color;
    update();
}

// The name is stored before the signal, so a listener reads the new one, and a second
// editingFinished for the same text stops at the comparison.
void TQMarkerEditView::nameEditingEnded() {
    if (nameField_->text() == markerName_) return;
    markerName_ = nameField_->text();
    emit applied();
}

void TQMarkerEditView::setHilight(bool on) {
    if (on == hilight_) return;
    hilight_ = on;
    update();
}

// A press outside the swatch leaves tracking_ false, which makes the following moves and release
// do nothing.
void TQMarkerEditView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !swatchRect().contains(event->position())) return;
    tracking_ = true;
    setHilight(true);
}

void TQMarkerEditView::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_) setHilight(swatchRect().contains(event->position()));
}

void TQMarkerEditView::mouseReleaseEvent(QMouseEvent* event) {
    if (!tracking_) return;
    // Tracking and highlight end before the chooser runs, since a dialog spins its own event loop
    // and the row must not look pressed meanwhile.
    tracking_ = false;
    setHilight(false);
    if (!swatchRect().contains(event->position()) || !chooser_) return;
    const QColor chosen = chooser_(markerColor_, this);
    // An invalid colour means the choice was cancelled: the old colour stays and nothing is
    // applied.
    if (!chosen.isValid()) return;
    setMarkerColor(chosen);
    emit applied();
}

void TQMarkerEditView::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    (void)dirtyRect;
    // The half-point inset puts the one-point stroke on whole points: a swatch from 14 to 30 is
    // stroked along 14.5 and 29.5.
    const QRectF s = swatchRect().adjusted(0.5, 0.5, -0.5, -0.5);
    const Rect swatch = MakeRect(s.x(), s.y(), s.width(), s.height());
    context.setFillColor({markerColor_.redF(), markerColor_.greenF(), markerColor_.blueF(), 1});
    context.fillRect(swatch);
    context.setStrokeColor({151 / 255.0, 151 / 255.0, 151 / 255.0, 1});
    context.setLineWidth(1);
    context.strokeRect(swatch);
    if (hilight_) {
        context.setFillColor({0, 0, 0, 0.5});
        context.fillRect(swatch);
    }
    // The frame lies just outside the field: with the field at 44 the line runs along 43.5 and
    // covers 43 to 44.
    const QRectF f = nameFieldRect().adjusted(-1, -1, 1, 1);
    context.setStrokeColor({177 / 255.0, 177 / 255.0, 177 / 255.0, 1});
    context.strokeRect(MakeRect(f.x() + 0.5, f.y() + 0.5, f.width() - 1, f.height() - 1));
}

}  // namespace kavrit
