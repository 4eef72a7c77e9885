/*
 * Implements key forwarding, renaming by a slow click, image cells and menu building. A rename
 * takes three steps: mousePressEvent remembers a left click on the row that is already selected,
 * mouseReleaseEvent schedules a callback, and handleTimer checks that the click still counts
 * before it opens the editor. A new press, a double click or a drag in between forgets the click,
 * so the callback then does nothing. The image cell takes its painting and its editor geometry
 * from the same text rectangle.
 */
#include "app/controls/TQTableViewAdditions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace kavrit {

void TQNSTableViewWithKeyDownOverride::keyPressEvent(QKeyEvent* event) {
    const TQKeyEvent key = TQKeyEventFromQt(*event);
    if (!key.characters.isEmpty() && keyDownDelegate_ && keyDownDelegate_(*this, key)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

NSTableViewWithSoftEdit::NSTableViewWithSoftEdit(QWidget* parent) : QTableView(parent) {
    // Double click is left out of Qt's own triggers, so the slow click is the one mouse gesture
    // that starts a rename.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    scheduler_ = [this](double delay, std::function<void()> callback) {
        // Seconds become milliseconds (0.2 gives 200). With the view as context object, the
        // callback is dropped if the view is destroyed first.
        QTimer::singleShot(int(delay * 1000), this, std::move(callback));
    };
}

// Selecting a row yields one index per column, so equal rows are accepted. No selection model, no
// selection or two different rows all give -1.
int NSTableViewWithSoftEdit::selectedRow() const {
    if (!selectionModel()) return -1;
    int row = -1;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (row >= 0 && index.row() != row) return -1;
        row = index.row();
    }
    return row;
}

void NSTableViewWithSoftEdit::forgetPendingRename() {
    timerValid_ = false;
    clickRemembered_ = false;
    lastClickRow_ = lastClickColumn_ = -1;
}

void NSTableViewWithSoftEdit::focusInEvent(QFocusEvent* event) {
    // The click that brings the focus arrives here before its press; the flag keeps that click
    // from counting as the second, slow one.
    if (event->reason() == Qt::MouseFocusReason) ignoreNextClick_ = true;
    QTableView::focusInEvent(event);
}

void NSTableViewWithSoftEdit::mousePressEvent(QMouseEvent* event) {
    forgetPendingRename();
    if (event->button() == Qt::LeftButton && !ignoreNextClick_) {
        const QModelIndex index = indexAt(event->position().toPoint());
        const int columns = model() ? model()->columnCount() : 0;
        const bool rtl = QApplication::isRightToLeft();
        const bool qualifies = index.isValid() && (index.column() == 0 || (rtl && index.column() == columns - 1));
        // Compared before the base class handles the press, because that call moves the selection
        // to the clicked row and every click would then qualify.
        if (qualifies && index.row() == selectedRow()) {
            lastClickRow_ = index.row();
            lastClickColumn_ = index.column();
            clickRemembered_ = true;
        }
    }
    QTableView::mousePressEvent(event);
}

void NSTableViewWithSoftEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (clickRemembered_) {
        timerValid_ = true;
        // Marks earlier callbacks as stale. With releases at 0 and 0.15 s, the callback at 0.2 s
        // carries the old number and is ignored; the one at 0.35 s acts. Without it the second
        // click would be answered after 0.05 s.
        const int generation = ++timerGeneration_;
        scheduler_(kSoftEditDelay, [this, generation] {
            if (generation == timerGeneration_) handleTimer();
        });
    }
    ignoreNextClick_ = false;
}

void NSTableViewWithSoftEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    forgetPendingRename();
    QTableView::mouseDoubleClickEvent(event);
}

void NSTableViewWithSoftEdit::startDrag(Qt::DropActions supportedActions) {
    forgetPendingRename();
    QTableView::startDrag(supportedActions);
}

void NSTableViewWithSoftEdit::handleTimer() {
    // The selection may have moved during the delay, from the keyboard or from code, so the row is
    // compared again. A remembered row is 0 or more, so an empty selection (-1) cannot match.
    const bool valid = timerValid_ && clickRemembered_ && lastClickRow_ == selectedRow();
    timerValid_ = false;
    if (!valid || (canEditRow_ && !canEditRow_(*this, lastClickRow_))) return;
    const QModelIndex index = model()->index(lastClickRow_, lastClickColumn_);
    // AllEditTriggers forces the editor open although the constructor enabled the edit key alone;
    // the item must still be editable.
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

QImage TQTextAndImageCell::imageOf(const QModelIndex& index) {
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QImage>()) return decoration.value<QImage>();
    return {};
}

QRect TQTextAndImageCell::imageRectWithCellRect(const QRect& cell, const QImage& image) {
    return QRect(cell.x(), cell.y(), (image.isNull() ? 0 : image.width()) + 4, cell.height());
}

// For a cell at x 10, 100 wide, and an image 16 wide, the text gets x 26 and width 84, while the
// image rectangle spans 20.
QRect TQTextAndImageCell::textRectWithCellRect(const QRect& cell, const QImage& image) {
    if (image.isNull() || image.width() <= 0) return cell;
    return cell.adjusted(image.width(), 0, 0, 0);
}

void TQTextAndImageCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QImage image = imageOf(index);
    QStyleOptionViewItem textOption(option);
    initStyleOption(&textOption, index);
    textOption.textElideMode = Qt::ElideMiddle;
    textOption.features &= ~QStyleOptionViewItem::HasDecoration;
    textOption.icon = QIcon();
    if (!image.isNull()) {
        const QRect imageRect = imageRectWithCellRect(option.rect, image);
        if (option.backgroundBrush.style() != Qt::NoBrush) painter->fillRect(imageRect, option.backgroundBrush);
        // Centred with whole-number halves: an image 16 high in a cell 21 high starts 10 - 8 = 2
        // below the top.
        painter->drawImage(QPoint(imageRect.x(), imageRect.y() + imageRect.height() / 2 - image.height() / 2), image);
        textOption.rect = textRectWithCellRect(option.rect, image);
    }
    QStyledItemDelegate::paint(painter, textOption, index);
}

QSize TQTextAndImageCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QImage image = imageOf(index);
    if (!image.isNull()) size.rwidth() += image.width() + 4;
    return size;
}

void TQTextAndImageCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
    QStyleOptionViewItem textOption(option);
    textOption.rect = textRectWithCellRect(option.rect, imageOf(index));
    QStyledItemDelegate::updateEditorGeometry(editor, textOption, index);
}

void TQMenuAddContextualActionItems(QMenu& menu, const std::vector<TQMenuElement>& elements) {
    for (const TQMenuElement& element : elements) {
        if (QAction* const* ready = std::get_if<QAction*>(&element)) {
            if (*ready) menu.addAction(*ready);
            continue;
        }
        const Ref<TQContextualActionItem>& item = std::get<Ref<TQContextualActionItem>>(element);
        // Runs before the title, enabled flag and state are read, so that the menu shows what
        // validation left.
        item->validate();
        if (item->isSeperator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (!item->subitems().empty()) {
            std::vector<TQMenuElement> subitems(item->subitems().begin(), item->subitems().end());
            QMenu* submenu = menu.addMenu(item->title());
            TQMenuAddContextualActionItems(*submenu, subitems);
            action = submenu->menuAction();
        } else {
            action = menu.addAction(item->title());
            action->setEnabled(item->enabled());
            // The lambda copies the Ref, since the element may sit in the temporary subitems
            // vector, which is gone before the user chooses anything.
            QObject::connect(action, &QAction::triggered, action, [item] { item->performAction(); });
        }
        // Any state other than 0 shows as checked, so 1 and -1 look the same.
        action->setCheckable(item->state() != 0);
        action->setChecked(item->state() != 0);
    }
}

}  // namespace kavrit
