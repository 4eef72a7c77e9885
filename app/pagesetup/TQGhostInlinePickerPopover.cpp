/*
 * Shows a list of items in a popover and reports the chosen one, or none, through a completion.
 * showFromPoint builds one row per item and hands the list to the popover. A finished click on a
 * row, the popover's hiding and the delay after the pointer leaves all end in dismiss, which lets
 * only the first of them through. Items are to be set before showing, since the rows are made once
 * from them. One clock serves both the click guard and the delayed closing.
 */
#include "app/pagesetup/TQGhostInlinePickerPopover.h"

#include "app/controls/TQInterfaceColors.h"
#include "app/controls/TQPopover.h"
#include "app/services/TQMouseLoop.h"
#include "app/services/TQView.h"

#include <QEnterEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace kavrit {

namespace {

constexpr int kPickerRowWidth = 300;
constexpr int kPickerRowHeight = 25;
constexpr int kListMargin = 4;
constexpr double kClickGuardSeconds = 0.1;
constexpr double kDismissDelaySeconds = 0.2;

// The list: reports the pointer entering and leaving it.
class PickerListView final : public QWidget {
    Q_OBJECT

public:
    // Emptied by dismiss and by the picker's destructor, so both handlers test it: a late pointer
    // event then finds nothing to call.
    std::function<void(bool)> enterExit;

protected:
    void enterEvent(QEnterEvent*) override {
        if (enterExit) enterExit(true);
    }
    void leaveEvent(QEvent*) override {
        if (enterExit) enterExit(false);
    }
};

QColor rowSelectionColor() {
    const TQContextColor c = kavritTableSelectionBackgroundColor();
    return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

}  // namespace

TQGhostInlinePickerItemView::TQGhostInlinePickerItemView(TQGhostInlinePickerItem item, double showTime,
                                                         const TQMouseLoopClock& clock, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), showTime_(showTime), clock_(clock) {
    setFixedSize(kPickerRowWidth, kPickerRowHeight);
    setMouseTracking(true);
}

void TQGhostInlinePickerItemView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QColor text = Qt::black;
    QIcon::Mode mode = QIcon::Normal;
    if (trackingClickIn_) {
        painter.fillRect(rect(), QColor(Qt::lightGray));
    } else if (hilight_) {
        painter.fillRect(rect(), rowSelectionColor());
        text = Qt::white;
        mode = QIcon::Selected;
    }
    const QIcon icon = QIcon::fromTheme(item_.imageName, QIcon(QStringLiteral(":/kavrit/images/") + item_.imageName));
    icon.paint(&painter, QRect(4, height() / 2 - 8, 16, 16), Qt::AlignCenter, mode);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(text);
    // In a 300 x 25 row the title gets 266 points of width from x 32; a longer one ends in an
    // ellipsis.
    const QRect titleRect = rect().adjusted(2 + 30, 2, -2, -2);
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(item_.title, Qt::ElideRight, titleRect.width()));
}

void TQGhostInlinePickerItemView::enterEvent(QEnterEvent*) {
    hilight_ = true;
    update();
}

void TQGhostInlinePickerItemView::leaveEvent(QEvent*) {
    hilight_ = false;
    update();
}

void TQGhostInlinePickerItemView::mousePressEvent(QMouseEvent* event) {
    // Cleared first, so that a press within the guard leaves the following moves and release
    // without effect: with showTime_ at 10.00, a press at 10.05 is ignored and one at 10.20 is
    // tracked.
    trackingClick_ = false;
    // The press that opened the list lands within the guard: it picks nothing.
    if (clock_.now() - showTime_ > kClickGuardSeconds) {
        trackingClick_ = true;
        trackingClickIn_ = rect().contains(event->position().toPoint());
    }
    update();
}

void TQGhostInlinePickerItemView::mouseMoveEvent(QMouseEvent* event) {
    if (!trackingClick_) return;
    // Qt keeps sending moves to the pressed widget while the button is down, even from outside it,
    // so the row can lose its pressed look and regain it.
    const bool in = rect().contains(event->position().toPoint());
    if (in != trackingClickIn_) {
        trackingClickIn_ = in;
        update();
    }
}

void TQGhostInlinePickerItemView::mouseReleaseEvent(QMouseEvent*) {
    if (!trackingClick_) return;
    // Copied and reset before the signal, as the row may be gone after it. A release outside the
    // row picks nothing.
    const bool wasIn = trackingClickIn_;
    trackingClickIn_ = false;
    trackingClick_ = false;
    update();
    // A receiver may free the picker and this row with it.
    if (wasIn) emit picked();
}

TQGhostInlinePickerPopover::TQGhostInlinePickerPopover(TQView& parent, std::shared_ptr<TQMouseLoopClock> clock)
    : parent_(&parent), clock_(clock ? std::move(clock) : TQMakeSystemMouseLoopClock()) {}

TQGhostInlinePickerPopover::~TQGhostInlinePickerPopover() {
    // The tick captures this, so it is stopped first. With the completion cleared and the
    // callbacks of list and popover cut, destroying a picker that has not reported yet reports
    // nothing.
    cancelScheduledDismiss();
    completion_ = {};
    if (view_) static_cast<PickerListView*>(view_.data())->enterExit = {};
    if (popover_) {
        QObject::disconnect(popover_.get(), &TQPopover::hidden, nullptr, nullptr);
        popover_->dismiss();
    }
    // A list never handed to a popover has no owner but the picker.
    if (view_ && !view_->parent()) delete view_.data();
}

QWidget& TQGhostInlinePickerPopover::view() {
    if (view_) return *view_;
    auto* list = new PickerListView;
    list->setObjectName(QStringLiteral("ghostInlinePicker"));
    list->enterExit = [this](bool inside) { mouseEnteredList(inside); };
    const double now = clock_->now();
    // Three rows land at y 4, 29 and 54 and make the list 300 x 83; without items it is 0 x 8.
    int y = kListMargin;
    int width = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto* row = new TQGhostInlinePickerItemView(items_[i], now, *clock_, list);
        // The row passes its index, and dismiss gets a pointer into items_, so the items must stay
        // as they are once the list is made.
        QObject::connect(row, &TQGhostInlinePickerItemView::picked, row, [this, i] { dismiss(&items_[i]); });
        row->setObjectName(QStringLiteral("ghostInlinePickerRow"));
        row->move(0, y);
        y += row->height();
        width = std::max(width, row->width());
    }
    list->resize(width, y + kListMargin);
    view_ = list;
    return *list;
}

void TQGhostInlinePickerPopover::showFromPoint(Point point) {
    if (popover_ || !parent_) return;
    popover_ = std::make_unique<TQPopover>();
    popover_->setFrameStyle({.frameColor = QColor::fromRgbF(0.6784314, 0.6784314, 0.6784314, 1),
                             .frameWidth = 1,
                             .backgroundColor = QColor(Qt::white)});
    popover_->setParentView(parent_);
    popover_->setContentView(&view());
    const QPointF at = parent_->convertPointToWidget(point);
    // The popover is anchored to a 10 x 10 square centred on the point: (100, 40) gives (95, 35,
    // 10, 10).
    popover_->setRectInParent(QRectF(at.x() - 5, at.y() - 5, 10, 10));
    QObject::connect(popover_.get(), &TQPopover::hidden, popover_.get(), [this] { dismiss(nullptr); });
    popover_->show();
}

void TQGhostInlinePickerPopover::mouseEnteredList(bool inside) {
    if (inside)
        cancelScheduledDismiss();
    else
        scheduleDismiss();
}

void TQGhostInlinePickerPopover::scheduleDismiss() {
    if (dismissScheduled_) return;
    dismissScheduled_ = true;
    // The tick stops the clock itself, so it closes the list once. dismiss comes last because it
    // may free the picker.
    clock_->startTicks(kDismissDelaySeconds, 3600, [this] {
        dismissScheduled_ = false;
        clock_->stopTicks();
        dismiss(nullptr);
    });
}

void TQGhostInlinePickerPopover::cancelScheduledDismiss() {
    if (!dismissScheduled_) return;
    dismissScheduled_ = false;
    clock_->stopTicks();
}

void TQGhostInlinePickerPopover::dismiss(const TQGhostInlinePickerItem* item) {
    if (reported_) return;
    // Set before the popover is closed, so that whatever leads back here meanwhile returns at once
    // and the completion runs a single time.
    reported_ = true;
    if (view_) static_cast<PickerListView*>(view_.data())->enterExit = {};
    cancelScheduledDismiss();
    if (popover_) {
        QObject::disconnect(popover_.get(), &TQPopover::hidden, nullptr, nullptr);
        popover_->dismiss();
    }
    // Last, with copies: the completion may free the picker and its items.
    const std::optional<TQGhostInlinePickerItem> picked = item ? std::optional(*item) : std::nullopt;
    if (const Completion call = completion_) call(picked ? &*picked : nullptr);
}

}  // namespace kavrit

#include "TQGhostInlinePickerPopover.moc"
