/*
 * Paints one index record row and keeps its two optional child widgets, an edit field and a
 * content view, in place over it. The setters that change what is drawn store a value and request
 * a repaint; paintEvent then draws the icon, the marker bar and the name from the stored values.
 * Geometry is computed y-up by the rectangle methods and passes through flipped() at each point
 * where it meets widget coordinates. Child geometry is recomputed on resize and whenever a child
 * is set or made.
 */
#include "app/index/TQIndexRecordView.h"

#include "app/controls/TQNewTableViewCellView.h"
#include "app/lists/TQTagManager.h"
#include "app/services/TQInterfaceImage.h"
#include "app/views/TQHooterView.h"

#include "model/content/TQIndexRecord.h"
#include "model/vocabulary/TQMarkerType.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kavrit {

QImage TQIndexRecordIcon(const TQIndexRecord& record) {
    // A record without a tag set skips the loop and gets the fallback picture, as does one whose
    // tags all yield null images.
    if (const Ref<const TQTagSet> tags = record.tags())
        for (const Ref<const TQTag>& tag : tags->tags()) {
            QImage image = TQTagManager::sharedManager().tagImageForTagValue(tag->value());
            if (!image.isNull()) return image;
        }
    const TQInterfaceImage fallback = TQInterfaceImage::named(TQIndexRecordDefaultRecordIconName);
    const QImage* best = fallback.bestRepresentation(2);
    // The image is returned by value, so the caller never holds a pointer obtained from the local
    // fallback; without a representation the result is a null image, which paintEvent skips.
    return best ? *best : QImage();
}

namespace {

QImage tintedWhite(const QImage& image) {
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tinted);
    // SourceIn keeps the destination's alpha and replaces its colour: a half transparent black
    // pixel becomes half transparent white, so the icon keeps its shape and soft edges.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(tinted.rect(), Qt::white);
    return tinted;
}

}  // namespace

TQIndexRecordView::TQIndexRecordView(QWidget* parent) : QWidget(parent) {
    resize(200, int(kRowHeightForCollapsedView));
}

TQIndexRecordView::~TQIndexRecordView() = default;

void TQIndexRecordView::setTitle(QString title) {
    title_ = std::move(title);
    update();
}
void TQIndexRecordView::setIsAlias(bool alias) {
    isAlias_ = alias;
    update();
}
void TQIndexRecordView::setTagIcon(QImage icon) {
    tagIcon_ = std::move(icon);
    update();
}
void TQIndexRecordView::setMarker(const TQMarkerType* marker) {
    marker_ = marker;
    update();
}
void TQIndexRecordView::setRowEnabled(bool enabled) {
    enabled_ = enabled;
    update();
}

QFont TQIndexRecordView::nameFont() const {
    QFont font;
    font.setPixelSize(12);
    font.setItalic(isAlias_);
    return font;
}

QRectF TQIndexRecordView::iconRect() const {
    const double h = height();
    // Both branches give the bottom edge of a 16-point icon, y-up. In a 32-point row, offset 0
    // gives 32 / 2 - 8 = 8; offset 10 gives 32 - 10 - 8 = 14, which flips to a top of 2 and a
    // centre 10 below the top edge.
    const double y = iconVerticalOffset_ == 0 ? h / 2 - 8 : h - iconVerticalOffset_ - 8;
    return {0, std::round(y), 16, 16};
}
QRectF TQIndexRecordView::titleRect() const { return {24, 0, width() - 24.0, double(height())}; }
// Starts where the title does but stops 16 points short of the right edge: 24 to 184 in a
// 200-point row.
QRectF TQIndexRecordView::contentRect() const { return {24, 0, width() - 40.0, double(height())}; }
QRectF TQIndexRecordView::editFieldRect() const {
    const QRectF title = titleRect();
    const QFontMetricsF metrics(nameFont());
    // The field is one text line high and centred in the row, so the edited text sits about where
    // the painted name does. It depends on nameFont(), hence on the alias italics.
    const double line = metrics.ascent() + metrics.descent() + metrics.leading();
    return {title.x(), title.y() + (title.height() - line) / 2, title.width() - 10, line};
}

bool TQIndexRecordView::hitTestTitle(QPointF point) const { return flipped(titleRect()).contains(point); }

bool TQIndexRecordView::drawSelected() const {
    const TQNewTableViewCellView* cell = enclosingTableViewCellView(this);
    return cell && cell->selected() && cell->isFocused() && cell->type() == 0;
}

void TQIndexRecordView::setContentView(QWidget* view) {
    if (view == contentView_) return;
    // The old view is detached, not deleted; from here on it has no parent to own it.
    if (contentView_) contentView_->setParent(nullptr);
    contentView_ = view;
    if (view) {
        view->setParent(this);
        // Reparenting hides a widget, so it has to be shown again.
        view->show();
    }
    positionSubviews();
}

TQHooterView* TQIndexRecordView::editField() {
    // An existing field is returned even if the row is no longer editable. The pointer clears
    // itself when the field is deleted, so a later request makes a new one.
    if (editField_ || !editable_) return editField_;
    auto* field = new TQHooterView(this);
    field->setFlags({.allowEditingCharacterAttributes = false,
                     .allowEditingParagraphAttributes = false,
                     .allowNormalInlines = false,
                     .allowCustomInlines = false,
                     .allowMultipleParagraphs = false,
                     .tabMovesToNextField = true,
                     .singleLine = true});
    field->setHorizontalMarginVerticalMargin(0, 0);
    field->setClearsBackground(true);
    field->setEnabled(true);
    editField_ = field;
    positionSubviews();
    field->show();
    return field;
}

void TQIndexRecordView::positionSubviews() {
    if (editField_) editField_->setGeometry(flipped(editFieldRect()).toRect());
    if (contentView_) contentView_->setGeometry(flipped(contentRect()).toRect());
}

void TQIndexRecordView::resizeEvent(QResizeEvent*) { positionSubviews(); }

void TQIndexRecordView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool selected = drawSelected();
    if (!tagIcon_.isNull()) painter.drawImage(flipped(iconRect()), selected ? tintedWhite(tagIcon_) : tagIcon_);
    if (title_.isEmpty()) return;
    // Disabled is tested first, so a disabled row stays light grey even when selected.
    const QColor text = !enabled_ ? QColor(Qt::lightGray) : selected ? QColor(Qt::white) : QColor(Qt::black);
    const QFont font = nameFont();
    const QFontMetricsF metrics(font);
    const QRectF title = flipped(titleRect());
    const double h = metrics.height();
    const QRectF line(title.x(), title.center().y() - h / 2, title.width(), h);
    // The bar is painted before the text, so descenders stay visible on top of it.
    if (marker_ && marker_->value() != 0) {
        // The bar spans the whole measured name, also when the drawn name is cut.
        const TQRGBAColor c = marker_->nsColor();
        painter.fillRect(QRectF(line.x(), line.bottom() - 2, metrics.horizontalAdvance(title_), 2),
                         QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue)));
    }
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(title_, Qt::ElideRight, line.width()));
}

}  // namespace kavrit
