// The details line of a story point row.

#include "app/story/TQStoryPointDetailsView.h"

#include "app/controls/TQNewTableViewCellView.h"
#include "app/services/TQInterfaceImage.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kavrit {

namespace {

const QColor kDetailsColor(110, 110, 120);

// Importance has no picture: the empty name is returned for it, and paintEvent draws that mark
// itself as a circle around the number.
QString iconName(TQStoryPointDetailsEntry::Kind kind) {
    switch (kind) {
    case TQStoryPointDetailsEntry::kCharacters: return QStringLiteral("label_icon_character");
    case TQStoryPointDetailsEntry::kLocations: return QStringLiteral("label_icon_location");
    case TQStoryPointDetailsEntry::kTime: return QStringLiteral("label_icon_time");
    case TQStoryPointDetailsEntry::kImportance: break;
    }
    return {};
}

}  // namespace

TQStoryPointDetailsView::TQStoryPointDetailsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("storyPointDetails"));
    font_.setPointSizeF(11);
    resize(20, int(kRowHeight));
}

// Has to advance exactly as paintEvent does, or the fitting would pass lines that overrun. An
// entry without text followed by one whose text is 40 wide gives 12 + 9 + 12 + 6 + 40 = 79. The
// shown text is measured, so the "..." of a reduced list counts too.
double TQStoryPointDetailsView::widthOfEntries(const std::vector<TQStoryPointDetailsEntry>& entries) const {
    const QFontMetricsF metrics(font_);
    double width = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        width += kIconWidth;
        if (entries[i].text) width += kTextGap + metrics.horizontalAdvance(entries[i].shownText());
        if (i + 1 < entries.size()) width += kEntryGap;
    }
    return width;
}

// Starts from the point's full entries on each call and reduces that fresh copy, so names dropped
// at a narrow width come back when the row widens.
std::vector<TQStoryPointDetailsEntry> TQStoryPointDetailsView::entriesForWidth(double width) const {
    if (!point_) return {};
    std::vector<TQStoryPointDetailsEntry> entries = TQStoryPointDetailsEntries(*point_, story_.get());
    TQFitStoryPointDetails(entries, width, [this](const auto& e) { return widthOfEntries(e); });
    return entries;
}

bool TQStoryPointDetailsView::drawSelected() const {
    // The nearest enclosing cell decides, and cells further out are not asked. It has to be
    // selected, focused and of type 0; outside such a cell the normal color is used.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* cell = qobject_cast<TQNewTableViewCellView*>(up))
            return cell->selected() && cell->isFocused() && cell->type() == 0;
    return false;
}

void TQStoryPointDetailsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font_);
    const QColor color = drawSelected() ? QColor(Qt::white) : kDetailsColor;
    const QFontMetricsF metrics(font_);
    const double mid = height() / 2.0 + 2;
    double x = 0;
    // Without a point the list is empty, so the body may use point_ unchecked.
    for (const TQStoryPointDetailsEntry& entry : entriesForWidth(width())) {
        const QRectF icon(x, mid - kIconWidth / 2, kIconWidth, kIconWidth);
        if (entry.kind == TQStoryPointDetailsEntry::kImportance) {
            painter.setPen(color);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(icon.adjusted(1, 1, -1, -1));
            painter.drawText(icon, Qt::AlignCenter, QString::number(point_->importance()));
        } else if (const QImage* picture = TQInterfaceImage::named(iconName(entry.kind)).bestRepresentation(1)) {
            painter.drawImage(icon, *picture);
        }
        x += kIconWidth;
        if (entry.text) {
            x += kTextGap;
            const QString text = entry.shownText();
            const double w = metrics.horizontalAdvance(text);
            painter.setPen(color);
            // The rectangle is one unit wider than the measured text to leave room for rounding,
            // while x moves on by w alone to stay in step with widthOfEntries.
            painter.drawText(QRectF(x, mid - metrics.height() / 2, w + 1, metrics.height()), Qt::AlignVCenter, text);
            x += w;
        }
        x += kEntryGap;
    }
}

}  // namespace kavrit
