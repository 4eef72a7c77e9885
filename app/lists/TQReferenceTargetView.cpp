// The reference target row.

#include "app/lists/TQReferenceTargetView.h"

#include "app/controls/TQNewTableViewCellView.h"

#include "model/vocabulary/TQMarkerType.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kavrit {

namespace {

// Draws the row from values that its setters store, each setter asking for a repaint. Geometry and
// selection are worked out anew at each paint, from the current size and the enclosing cell, so
// nothing has to be kept in step. For a selected row the icons go through a white tint.
QImage targetIconWhite(const QImage& image) {
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tinted);
    // SourceIn keeps the alpha of the icon and replaces its colour, so the fill whitens the shape
    // and leaves the transparent parts clear.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(tinted.rect(), Qt::white);
    return tinted;
}

}  // namespace

TQReferenceTargetView::TQReferenceTargetView(QWidget* parent) : QWidget(parent) {
    resize(200, static_cast<int>(kRowHeight));
}

void TQReferenceTargetView::setTypeIcon(QImage icon) {
    typeIcon_ = std::move(icon);
    update();
}

void TQReferenceTargetView::setTagIcon(QImage icon) {
    tagIcon_ = std::move(icon);
    update();
}

void TQReferenceTargetView::setTitle(QString title) {
    title_ = std::move(title);
    update();
}

void TQReferenceTargetView::setMarker(const TQMarkerType* marker) {
    // Only the pointer is kept and it is read at every paint, so the marker must live until
    // another one or null is set.
    marker_ = marker;
    update();
}

TQReferenceTargetView::Layout TQReferenceTargetView::viewLayout() const {
    const double x = 0, y = 0, h = height(), maxX = width(), midY = y + h / 2;
    Layout l;
    l.typeIcon = QRectF(x + 2, midY - 8, 16, 16);
    // Without a tag icon the rectangle has no width and sits at the right edge, so the title's
    // width follows from one formula. At width 200 the title is 174 wide without the icon and 156
    // with it, starting at 24 in both cases.
    l.tagIcon = tagIcon_.isNull() ? QRectF(maxX, y, 0, h) : QRectF(maxX - 18, midY - 8, 16, 16);
    l.title = QRectF(x + 24, y, l.tagIcon.x() - 2 - (x + 24), h);
    return l;
}

bool TQReferenceTargetView::drawSelected() const {
    // A view outside a table cell finds no cell and is drawn unselected.
    const TQNewTableViewCellView* cell = enclosingTableViewCellView(this);
    return cell && cell->selected() && cell->isFocused() && cell->type() == 0;
}

void TQReferenceTargetView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Layout l = viewLayout();
    const bool selected = drawSelected();
    if (!typeIcon_.isNull()) painter.drawImage(l.typeIcon, selected ? targetIconWhite(typeIcon_) : typeIcon_);
    if (!title_.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(13);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const double textHeight = metrics.height();
        // The text box is centred in the row by the font's height, and the bar takes the lowest 2
        // points of that box.
        const double top = l.title.y() + l.title.height() / 2 - textHeight / 2;
        if (marker_ && marker_->value() != 0) {
            const TQRGBAColor c = marker_->nsColor();
            const double barWidth = metrics.horizontalAdvance(title_);
            // The bar is painted before the text, so descenders stay visible over it.
            painter.fillRect(QRectF(l.title.x(), top + textHeight - 2, barWidth, 2),
                             QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue)));
        }
        painter.setPen(selected ? Qt::white : Qt::black);
        const QString shown = metrics.elidedText(title_, Qt::ElideRight, l.title.width());
        painter.drawText(QRectF(l.title.x(), top, l.title.width(), textHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         shown);
    }
    if (!tagIcon_.isNull()) painter.drawImage(l.tagIcon, selected ? targetIconWhite(tagIcon_) : tagIcon_);
}

}  // namespace kavrit
