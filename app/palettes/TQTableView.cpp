/*
 * Draws a one-column list and turns mouse input into a selection or a drag, keeping little more
 * than a row count and a selected index; texts, colours and images are asked of the data source
 * again at each paint. reloadData() has to run when the data changes, since it refreshes the count
 * that sizing, painting and hit testing rely on. Selection changes go through setSelectedRow(),
 * which a press calls with notification on. The press also stores its point, which the move
 * handler needs to begin a drag. The drag picture and the normal painting share drawItemInRect().
 */
#include "app/palettes/TQTableView.h"

#include "app/controls/TQPlatformColors.h"
#include "app/services/TQDragRun.h"

#include "base/archive/TQColorValue.h"
#include "platform/graphics/TQCairoGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"
#include "render/TQStringDrawing.h"

#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

constexpr double kCheckColumnWidth = 10;
constexpr double kImageColumnWidth = 13;
constexpr double kRowTextSize = 10;

Ref<const TQColorValue> rowColorValue(const TQContextColor& c) {
    return TQColorValue::withRGBA(c.red, c.green, c.blue, c.alpha);
}

}  // namespace

// The attribute tells Qt not to clear the background first, so drawRect() must fill the whole
// dirty rectangle itself.
TQTableView::TQTableView(QWidget* parent) : TQView(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

TQTableView::~TQTableView() = default;

// Climbs through the ancestors because a scroll area's widget is a child of its viewport, not of
// the area. Null outside a scroll area.
QScrollArea* TQTableView::enclosingScrollArea() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    return nullptr;
}

void TQTableView::awake() {
    if (QScrollArea* area = enclosingScrollArea()) {
        QPalette palette = area->viewport()->palette();
        palette.setColor(QPalette::Window, Qt::white);
        area->viewport()->setPalette(palette);
        area->viewport()->setAutoFillBackground(true);
    }
    adjustSize();
}

void TQTableView::reloadData() {
    numberOfRows_ = dataSource_ ? dataSource_->numberOfRowsForTQTableView(*this) : 0;
    // The new count is already in place, so with 5 rows left a selection of 5 or more goes, as
    // does one whose row is now disabled.
    if (selectedRow_ >= 0 && (std::uint64_t(selectedRow_) >= numberOfRows_ ||
                              !(dataSource_ && dataSource_->tableViewRowEnabled(*this, selectedRow_)))) {
        setSelectedRow(-1, !blocksSelectionChangeWhenReloading_);
    }
    adjustSize();
    update();
}

void TQTableView::adjustSize() {
    const QScrollArea* area = enclosingScrollArea();
    const int w = area ? area->viewport()->width() : width();
    resize(w, int(kRowHeight * double(numberOfRows_)));
}

Rect TQTableView::itemRectForRowIndex(std::int64_t row) const {
    return MakeRect(0, double(row) * kRowHeight, width(), kRowHeight);
}

void TQTableView::redrawRow(std::int64_t row) {
    if (row >= 0) update(convertRectToWidget(itemRectForRowIndex(row)).toAlignedRect());
}

bool TQTableView::setSelectedRow(std::int64_t row, bool notify) {
    if (row != -1 && (!dataSource_ || !dataSource_->tableViewRowEnabled(*this, row) ||
                      !dataSource_->tableViewCanSelectRow(*this, row)))
        return false;
    // An already selected row counts as success without a second notification. It has passed the
    // checks above again, so a row disabled in the meantime gives false.
    if (row == selectedRow_) return true;
    redrawRow(selectedRow_);
    redrawRow(row);
    // Stored before the data source is told, so that a callback reading selectedRow() gets the new
    // row.
    selectedRow_ = row;
    repaint();
    if (notify && dataSource_) dataSource_->tableViewSelectedRowIndex(*this, row);
    return true;
}

void TQTableView::scrollToShowSelection() {
    if (selectedRow_ < 0) return;
    if (QScrollArea* area = enclosingScrollArea()) {
        const QRectF r = convertRectToWidget(itemRectForRowIndex(selectedRow_));
        // The row's centre with a margin of int(6.5) = 6 above and below brings the row into view:
        // for row 2 that is y 32, with 26 to 38 made visible.
        area->ensureVisible(int(r.center().x()), int(r.center().y()), 0, int(kRowHeight / 2));
    }
}

void TQTableView::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    update();
    adjustSize();
}

void TQTableView::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(dirtyRect);
    // A dirty range of y 20 to 45 gives first = trunc(1.54) = 1 and end = trunc(4.46) = 4, so rows
    // 1 to 3 are drawn. The clamps keep out negative rows and those past the last.
    const auto first = std::int64_t(std::max(0.0, std::trunc(dirtyRect.minY() / kRowHeight)));
    const auto end = std::min<std::int64_t>(std::int64_t(numberOfRows_),
                                            std::int64_t(std::trunc(dirtyRect.maxY() / kRowHeight + 1)));
    for (std::int64_t row = first; row < end; ++row)
        drawItemInRect(itemRectForRowIndex(row), row, row == selectedRow_ && enabled_, context);
}

void TQTableView::drawItemInRect(const Rect& rect, std::int64_t row, bool selected, TQGraphicsContext& context) {
    if (!dataSource_) return;
    const QString string = dataSource_->stringForRow(row, *this);
    const TQContextColor color = dataSource_->colorForRow(row, *this);
    const bool rowEnabled = dataSource_->tableViewRowEnabled(*this, row);
    const bool rtl = QGuiApplication::isRightToLeft();
    if (selected) {
        context.setFillColor(TQAlternateSelectedControlColor());
        context.fillRect(rect);
    }
    const double w = rect.width();
    const double checkWidth = drawsCheckmarks_ ? kCheckColumnWidth : 0;
    const double imageWidth = drawsImages_ ? kImageColumnWidth : 0;
    const double textWidth = w - checkWidth - imageWidth;
    // At width 200 with both columns on, left-to-right puts the mark at 0, the image at 10 and the
    // text at 23; right-to-left puts them at 190, 177 and 0.
    const double checkX = rtl ? w - checkWidth : 0;
    const double imageX = rtl ? checkX - imageWidth : checkWidth;
    const double textX = rtl ? 0 : checkWidth + imageWidth;

    const TQGraphicsStateScope state(context);
    context.setTextMatrix(AffineTransform{});
    // Moves the origin to the row's bottom left and turns y upward, so the y of 1, 2 or 3 used
    // below counts from the bottom edge. The highlight is filled before this because rect is in
    // view coordinates.
    context.translateCTM(rect.minX(), rect.maxY());
    context.scaleCTM(1, -1);
    if (!rowEnabled) context.setAlpha(0.5);
    // A disabled view leaves the marks out but keeps their column, so the text does not shift.
    if (drawsCheckmarks_ && enabled_) {
        const int cellState = dataSource_->cellStateForRow(row, *this);
        const QString base = cellState == 1    ? QStringLiteral("table_view_checkmark")
                             : cellState == -1 ? QStringLiteral("table_view_minus")
                                               : QString();
        if (!base.isEmpty()) {
            const TQInterfaceImage mark = TQInterfaceImage::named(selected ? base + QStringLiteral("_inv") : base);
            const double x = rtl ? checkX + checkWidth - mark.size().width - 1 : checkX + 2;
            mark.drawAtPoint(context, MakePoint(x, 3));
        }
    }
    if (drawsImages_) {
        const TQInterfaceImage image = dataSource_->imageForRow(row, *this);
        if (!image.isEmpty()) {
            const double x = rtl ? imageX + imageWidth - image.size().width - 1 : imageX + 2;
            image.drawAtPoint(context, MakePoint(x, 2), enabled_ ? 1.0 : 0.5);
        }
    }
    const TQContextColor textColor = selected   ? TQAlternateSelectedControlTextColor()
                                     : enabled_ ? color
                                                : TQDisabledControlTextColor();
    const TQInterfaceStringStyle style{.size = kRowTextSize, .rightToLeft = rtl, .color = rowColorValue(textColor)};
    const Point at = MakePoint(rtl ? textX + textWidth - 3 : textX + 3, 1);
    drawStringAtPoint(string, at, &context, style, {.extendLeft = rtl});
}

QImage TQTableView::dragImageForRow(std::int64_t row) {
    const Rect r = itemRectForRowIndex(row);
    QImage image(int(std::ceil(r.width())), int(kRowHeight), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const TQGraphicsPixelTarget target{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                                       image.bytesPerLine()};
    if (const std::unique_ptr<TQCairoGraphicsContext> context = TQCairoGraphicsContext::makeImageOnPixels(target, 1)) {
        // This flip and the one in drawItemInRect() cancel out: y goes to 13 - (13 - y) = y.
        context->translateCTM(0, kRowHeight);
        context->scaleCTM(1, -1);
        drawItemInRect(MakeRect(0, 0, r.width(), kRowHeight), row, false, *context);
        (void)context->finish();
    }
    return image;
}

void TQTableView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !enabled_) return;
    mouseDownAt_ = event->position();
    const auto row = std::int64_t(std::trunc(event->position().y() / kRowHeight));
    if (row >= 0 && std::uint64_t(row) < numberOfRows_) {
        if (!setSelectedRow(row, true)) return;
        // Qt's default double-click handler forwards to mousePressEvent(), so both kinds of press
        // arrive here and are told apart by their type.
        if (event->type() == QEvent::MouseButtonDblClick && dataSource_)
            dataSource_->tableViewDoubleClickInRowIndex(*this, selectedRow_);
    } else {
        setSelectedRow(-1, true);
    }
}

void TQTableView::mouseMoveEvent(QMouseEvent* event) {
    if (!enabled_ || selectedRow_ < 0 || !mouseDownAt_ || !(event->buttons() & Qt::LeftButton) || !dataSource_ ||
        !dataSource_->tableViewCanDragItems(*this))
        return;
    const QPointF moved = event->position() - *mouseDownAt_;
    if (std::hypot(moved.x(), moved.y()) < kDragDistance) return;
    // The pasteboard, the row drawn unselected, the pointer's place in the picture.
    auto* data = new QMimeData;
    dataSource_->tableViewWriteToDragPasteboard(*this, *data, selectedRow_);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(dragImageForRow(selectedRow_)));
    const QPointF rowTopLeft = convertRectToWidget(itemRectForRowIndex(selectedRow_)).topLeft();
    // Taken from the press point, not the present one: a press at (50, 30) on row 2, whose top is
    // 26, holds the picture at (50, 4).
    drag->setHotSpot((*mouseDownAt_ - rowTopLeft).toPoint());
    // Cleared before the drag runs, so that later move events cannot start another from the same
    // press.
    mouseDownAt_.reset();
    TQRunDrag(*drag, Qt::CopyAction | Qt::MoveAction);
}

void TQTableView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) mouseDownAt_.reset();
}

}  // namespace kavrit
