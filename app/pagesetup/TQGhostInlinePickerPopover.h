#pragma once
// The ghost inline picker: a popover over a page view's indicator listing the inlines that stand
// there, one 300 x 25 row each (picture and title), the first on top. A click on a row picks it,
// unless it comes within 0.1 s of the row's making (the click that opened the list); leaving the
// list closes it after 0.2 s unless the pointer comes back. It reports once: the pick, or none
// when it closed without one; the completion may free the picker. Main thread only.

#include "app/views/TQGhostInlinePicker.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace kavrit {

class TQMouseLoopClock;
class TQPopover;
class TQView;

// One row of the picker.
class TQGhostInlinePickerItemView final : public QWidget {
    Q_OBJECT
public:
    TQGhostInlinePickerItemView(TQGhostInlinePickerItem item, double showTime, const TQMouseLoopClock& clock,
                                QWidget* parent);
    const TQGhostInlinePickerItem& item() const { return item_; }
    bool hilight() const { return hilight_; }
    bool trackingClickIn() const { return trackingClickIn_; }

signals:
    // A click released on the row; a receiver may free the row.
    void picked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TQGhostInlinePickerItem item_;
    double showTime_;
    const TQMouseLoopClock& clock_;
    bool hilight_ = false;
    bool trackingClick_ = false;
    bool trackingClickIn_ = false;
};

class TQGhostInlinePickerPopover final : public TQGhostInlinePicker {
public:
    // The clock gives the row times and runs the delayed closing; null: the system clock.
    explicit TQGhostInlinePickerPopover(TQView& parent, std::shared_ptr<TQMouseLoopClock> clock = nullptr);
    ~TQGhostInlinePickerPopover() override;

    void setPickerItems(std::vector<TQGhostInlinePickerItem> items) override { items_ = std::move(items); }
    void setCompletion(Completion completion) override { completion_ = std::move(completion); }
    // point in the parent view's coordinates; only the first call shows.
    void showFromPoint(Point point) override;

    // The list of rows, made and filled on first use.
    QWidget& view();
    // The pointer entered (true) or left (false) the list.
    void mouseEnteredList(bool inside);
    void dismiss(const TQGhostInlinePickerItem* item);
    bool dismissScheduled() const { return dismissScheduled_; }

private:
    void scheduleDismiss();
    void cancelScheduledDismiss();

    QPointer<TQView> parent_;
    std::shared_ptr<TQMouseLoopClock> clock_;
    std::vector<TQGhostInlinePickerItem> items_;
    Completion completion_;
    std::unique_ptr<TQPopover> popover_;
    QPointer<QWidget> view_;
    bool dismissScheduled_ = false;
    bool reported_ = false;
};

}  // namespace kavrit
