// The outline row's layout, height and drawing.

#include "app/story/TQOutlineItemView.h"

#include "model/vocabulary/TQMarkerType.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Side of the square that disclosureButtonRect centres in the icon column. Painting and click
// testing both start from that rect, so a change here moves the drawn triangle and its click
// target together.
constexpr double kDisclosureSize = 10;

// Rounds up so that fractional metrics never cut off the last line. The wrapped case measures in a
// box of practically unlimited height, and empty text is measured as a space so that it still
// takes one line.
double textHeight(const QFont& font, const QString& text, double width, bool singleLine) {
    const QFontMetricsF metrics(font);
    if (singleLine || width <= 0) return std::ceil(metrics.height());
    const QRectF box =
        metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text.isEmpty() ? QStringLiteral(" ") : text);
    return std::ceil(std::max(box.height(), metrics.height()));
}

}  // namespace

TQOutlineItemView::TQOutlineItemView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// Halves round away from zero, so 2.5 gives 3. The insets and gaps go through here to land on
// whole units.
double TQOutlineItemView::nearest(double x) { return double(std::lroundf(float(x))); }

double TQOutlineItemView::topInset(int type, double fs) {
    return type == sectionHeader ? nearest(fs) : nearest(0.15 * fs);
}

double TQOutlineItemView::bottomInset(int type, double fs) {
    return type == sectionHeader ? nearest(0.5 * fs) : nearest(0.15 * fs);
}

// Stops growing at size 14: size 12 gives 13.2, so 13, while 14 and anything larger give 15.
double TQOutlineItemView::iconColumnWidth(double fs) { return nearest(std::min(fs, 14.0) * 1.1); }

QFont TQOutlineItemView::titleFont(double fs, bool isSectionHeader) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Headers are 11% larger, rounded to half a point: at 12, 2 * 1.11 * 12 = 26.64 rounds to 27,
    // giving 13.5.
    font.setPointSizeF(isSectionHeader ? nearest(2 * 1.11 * fs) / 2 : fs);
    font.setBold(isSectionHeader);
    return font;
}

QFont TQOutlineItemView::commentFont(double fs) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The floor matters for sizes of 2 and below, as QFont rejects a point size that is not
    // positive.
    font.setPointSizeF(std::max(1.0, fs - 2));
    font.setItalic(true);
    return font;
}

// Works from its arguments alone, so a row's height can be found before its view holds the
// content. The insets, the 4 units taken off the remark's width and the 0.24 gap must stay in step
// with titleRect, commentHeight and paintEvent, or the remark is cut off or overlaps. At size 12 a
// plain row adds 2 + 2 to its text, and a remark adds its own height plus 3.
double TQOutlineItemView::heightForViewWithTitle(const QString& title, const QString& comment, bool hasTagIcon,
                                                 int type, double width, double fs, bool singleLineTitle) {
    const double zone = std::max(width, kMinWidth) - (iconColumnWidth(fs) + tagColumnWidth(hasTagIcon));
    double height = textHeight(titleFont(fs, type == sectionHeader), title, zone, singleLineTitle);
    if (!comment.isEmpty()) height += textHeight(commentFont(fs), comment, zone - 4, false) + nearest(0.24 * fs);
    return height + topInset(type, fs) + bottomInset(type, fs);
}

// Like the setters below, this only schedules a repaint. The widget's height is left alone, so a
// change that affects the layout also needs a new height from heightForViewWithTitle.
void TQOutlineItemView::setType(int type) { type_ = type, update(); }
void TQOutlineItemView::setTitle(const QString& title) { title_ = title, update(); }
void TQOutlineItemView::setComment(const QString& comment) { comment_ = comment, update(); }
void TQOutlineItemView::setTagIcon(const QImage& icon) { tagIcon_ = icon, update(); }
void TQOutlineItemView::setMarker(std::int32_t marker) { marker_ = marker, update(); }
void TQOutlineItemView::setFontSize(double size) { fontSize_ = size, update(); }
void TQOutlineItemView::setSingleLineTitle(bool on) { singleLine_ = on, update(); }
void TQOutlineItemView::setHasSubnodes(bool on) { hasSubnodes_ = on, update(); }
void TQOutlineItemView::setIsExpanded(bool on) { expanded_ = on, update(); }
void TQOutlineItemView::setIsRTL(bool rtl) { rtl_ = rtl, update(); }
void TQOutlineItemView::setSelectedLook(bool on) { selectedLook_ = on, update(); }

// Measured from the top and not from the row's middle, so the icons stay beside the first line
// when the title wraps. At size 12 this is 7.8 + 2 = 9.8, or 19.8 for a header.
double TQOutlineItemView::iconCenterY() const { return 0.65 * fontSize_ + topInset(type_, fontSize_); }

QRectF TQOutlineItemView::disclosureButtonRect() const {
    const double icon = iconColumnWidth(fontSize_);
    const double x = rtl_ ? width() - icon : 0;
    return {x + (icon - kDisclosureSize) / 2, nearest(iconCenterY() - kDisclosureSize / 2), kDisclosureSize,
            kDisclosureSize};
}

// Includes the gap above the remark, so a row without one reserves nothing.
double TQOutlineItemView::commentHeight(double zoneWidth) const {
    if (comment_.isEmpty()) return 0;
    return textHeight(commentFont(fontSize_), comment_, zoneWidth - 4, false) + nearest(0.24 * fontSize_);
}

// The title gets the height left after the insets and the remark. Right to left, the icon and tag
// columns swap sides; the clamps keep a very small widget from giving a negative size.
QRectF TQOutlineItemView::titleRect() const {
    const double icon = iconColumnWidth(fontSize_);
    const double tagColumn = tagColumnWidth(!tagIcon_.isNull());
    const double left = rtl_ ? tagColumn : icon;
    const double zone = std::max(0.0, width() - icon - tagColumn);
    const double top = topInset(type_, fontSize_);
    const double bottom = bottomInset(type_, fontSize_) + commentHeight(zone);
    return {left, top, zone, std::max(0.0, height() - top - bottom)};
}

bool TQOutlineItemView::hitTestTitle(QPointF point, bool textOnly) const {
    QRectF rect = titleRect();
    if (textOnly) {
        // Measured as one unwrapped line, so a title that wraps or is elided keeps the whole rect.
        // A shorter one shrinks toward the edge it is aligned to.
        const double text = QFontMetricsF(titleFont(fontSize_, type_ == sectionHeader)).horizontalAdvance(title_);
        if (text < rect.width()) {
            if (rtl_)
                rect.setLeft(rect.right() - text);
            else
                rect.setWidth(text);
        }
    }
    return rect.contains(point);
}

void TQOutlineItemView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = selectedLook_ ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    const bool header = type_ == sectionHeader;
    // The disclosure triangle of headers and headings with children, else the row's icon.
    const QRectF disclosure = disclosureButtonRect();
    if (header || (type_ == structure && hasSubnodes_)) {
        QPainterPath triangle;
        const QPointF c = disclosure.center();
        const double r = disclosure.width() / 2 - 1;
        if (expanded_) {
            triangle.moveTo(c.x() - r, c.y() - r / 2);
            triangle.lineTo(c.x() + r, c.y() - r / 2);
            triangle.lineTo(c.x(), c.y() + r * 0.8);
        } else {
            // Mirrors the closed triangle so that it points in the reading direction.
            const double s = rtl_ ? -1 : 1;
            triangle.moveTo(c.x() - s * r / 2, c.y() - r);
            triangle.lineTo(c.x() + s * r * 0.8, c.y());
            triangle.lineTo(c.x() - s * r / 2, c.y() + r);
        }
        triangle.closeSubpath();
        // A factor of 100 leaves the colour unchanged, so only the headings' triangles are
        // lightened.
        painter.fillPath(triangle, ink.lighter(header ? 100 : 130));
    } else if (type_ == tag || type_ == bookmark) {
        painter.setPen(QPen(ink, 1));
        const QRectF icon = disclosure.adjusted(1, 1, -1, -1);
        if (type_ == bookmark) {
            QPainterPath flag;
            flag.moveTo(icon.left() + 1, icon.top());
            flag.lineTo(icon.right() - 1, icon.top());
            flag.lineTo(icon.right() - 1, icon.bottom());
            flag.lineTo(icon.center().x(), icon.bottom() - icon.height() / 3);
            flag.lineTo(icon.left() + 1, icon.bottom());
            flag.closeSubpath();
            painter.drawPath(flag);
        } else {
            painter.drawEllipse(icon.center(), icon.width() / 3, icon.width() / 3);
        }
    }
    // The title, underlined in the marker's colour.
    const QRectF titleBox = titleRect();
    painter.setFont(titleFont(fontSize_, header));
    painter.setPen(ink);
    const int flags = (rtl_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | (singleLine_ ? 0 : Qt::TextWordWrap);
    QString shown = title_;
    // drawText does not shorten text itself, so the ellipsis is put in beforehand.
    if (singleLine_)
        shown =
            QFontMetricsF(painter.font()).elidedText(title_, rtl_ ? Qt::ElideLeft : Qt::ElideRight, titleBox.width());
    // Receives the bounds of the text as laid out, so the marker line spans the words and not the
    // whole column.
    QRectF drawn;
    painter.drawText(titleBox, flags, shown, &drawn);
    if (marker_ != 0 && !header) {
        const TQRGBColor c = TQMarkerType::rgbColorWithMarkerTypeValue(marker_);
        painter.setPen(QPen(QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue)), 2));
        // Text taller than its box reports a bottom below it; the clamp keeps the line out of the
        // remark. The 1 is half the pen's width.
        const double y = std::min(drawn.bottom(), titleBox.bottom()) - 1;
        painter.drawLine(QPointF(drawn.left(), y), QPointF(drawn.right(), y));
    }
    // The remark under the title.
    if (!comment_.isEmpty()) {
        painter.setFont(commentFont(fontSize_));
        painter.setPen(selectedLook_ ? ink : QColor(110, 110, 110));
        const double top = titleBox.bottom() + nearest(0.24 * fontSize_);
        // The 4 units come off the leading side in both directions: right to left, the left edge
        // stays and the narrower width pulls in the right one.
        const QRectF box(titleBox.left() + (rtl_ ? 0 : 4), top, titleBox.width() - 4, height() - top);
        painter.drawText(box, (rtl_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap, comment_);
    }
    if (!tagIcon_.isNull()) {
        // The picture is 16 wide and sits 8 from the trailing edge, hence 24.
        const double x = rtl_ ? 8 : width() - 24;
        painter.drawImage(QRectF(x, iconCenterY() - 8, 16, 16), tagIcon_);
    }
}

void TQOutlineItemView::mousePressEvent(QMouseEvent* event) {
    // Without a listener the press is not consumed, even on the triangle. The margin of 3 widens
    // the 10 unit square to a 16 unit target.
    if (isSignalConnected(QMetaMethod::fromSignal(&TQOutlineItemView::disclosureClicked)) &&
        (type_ == sectionHeader || hasSubnodes_) &&
        disclosureButtonRect().adjusted(-3, -3, 3, 3).contains(event->position())) {
        emit disclosureClicked(event->modifiers() & Qt::AltModifier);
        event->accept();
        return;
    }
    // An ignored press goes on to the parent widget, which can then handle it.
    event->ignore();
}

}  // namespace kavrit
