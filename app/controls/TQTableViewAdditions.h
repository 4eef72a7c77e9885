#pragma once
// Extensions of Qt's item views and menus that panels and lists share: a table view that offers
// every key press to its delegate first, a table view that starts renaming a row in place after
// a slow second click on the selected row (0.2 s after the release, through an injectable
// scheduler), an item delegate that draws an image before the text and keeps it out of the
// editing area, and contextual action items made into menu items. Main thread only.
#include "app/services/TQKeyEvent.h"

#include "editing/TQContextualActionItem.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <variant>
#include <vector>

class QAction;
class QMenu;

namespace kavrit {

class TQNSTableViewWithKeyDownOverride : public QTableView {
    Q_OBJECT
public:
    // Whether the delegate handled the key (its characters as the editing views read them).
    using KeyDownDelegate = std::function<bool(QTableView&, const TQKeyEvent&)>;
    explicit TQNSTableViewWithKeyDownOverride(QWidget* parent = nullptr) : QTableView(parent) {}
    void setKeyDownDelegate(KeyDownDelegate delegate) { keyDownDelegate_ = std::move(delegate); }

protected:
    // A key with characters goes to the delegate first; the rest to the table view.
    void keyPressEvent(QKeyEvent* event) override;

private:
    KeyDownDelegate keyDownDelegate_;
};

class NSTableViewWithSoftEdit : public QTableView {
    Q_OBJECT
public:
    static constexpr double kSoftEditDelay = 0.2;
    // Runs the callback once after the delay (seconds); QTimer unless replaced.
    using Scheduler = std::function<void(double delay, std::function<void()> callback)>;
    // Whether the row may be renamed in place; unset answers yes.
    using CanEditRow = std::function<bool(QTableView&, int row)>;

    explicit NSTableViewWithSoftEdit(QWidget* parent = nullptr);
    void setScheduler(Scheduler scheduler) { scheduler_ = std::move(scheduler); }
    void setCanEditRow(CanEditRow canEditRow) { canEditRow_ = std::move(canEditRow); }
    bool renamePending() const { return timerValid_; }
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void forgetPendingRename();
    void handleTimer();
    int selectedRow() const;

    Scheduler scheduler_;
    CanEditRow canEditRow_;
    int lastClickRow_ = -1;
    int lastClickColumn_ = -1;
    bool clickRemembered_ = false;
    bool timerValid_ = false;
    bool ignoreNextClick_ = false;
    int timerGeneration_ = 0;
};

// An image (the item's decoration) before the text, the text elided in the middle; editing
// covers only the text.
class TQTextAndImageCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TQTextAndImageCell(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    // (cell x, cell y, image width + 4, cell height); 4 wide without an image.
    static QRect imageRectWithCellRect(const QRect& cell, const QImage& image);
    static QRect textRectWithCellRect(const QRect& cell, const QImage& image);
    static QImage imageOf(const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

// A contextual action item, or a ready menu item (added as it is).
using TQMenuElement = std::variant<Ref<TQContextualActionItem>, QAction*>;

// addContextualActionItems: each item validated; separators, submenus of any depth, check states;
// choosing an item performs its action.
void TQMenuAddContextualActionItems(QMenu& menu, const std::vector<TQMenuElement>& elements);

}  // namespace kavrit
