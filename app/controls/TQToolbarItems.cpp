/*
 * Fills a toolbar from a list of identifiers, remembers the user's choice in the user defaults,
 * and supplies the customizing dialog and the popup menu pieces. showItems is the one place that
 * builds the toolbar: it asks the delegate for each action and tags it with its identifier.
 * itemIdentifiers reads those tags back, and both saving and the dialog rely on them. Accepting
 * the dialog goes through setItemIdentifiers, which shows the new order and stores it;
 * setDefaultItemIdentifiers reads it again later.
 */
#include "app/controls/TQToolbarItems.h"

#include "app/controls/ControlsTr.h"

#include "platform/foundation/UserDefaults.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavrit {

namespace {

const char* const kIdentifierProperty = "kavritToolbarItemIdentifier";

QImage imageAtScale(const TQInterfaceImage& image, double scale) {
    const QImage* rep = image.bestRepresentation(scale);
    if (!rep) return {};
    QImage copy = *rep;
    // The ratio is set on a copy, so the image's own representation stays unchanged. Without a
    // representation the result is a null image, which the painter skips.
    copy.setDevicePixelRatio(image.scaleOf(*rep));
    return copy;
}

}  // namespace

void TQSetToolbarItemIdentifier(QAction* item, const QString& identifier) {
    item->setProperty(kIdentifierProperty, identifier);
}

QString TQToolbarItemIdentifier(const QAction* item) { return item->property(kIdentifierProperty).toString(); }

TQNormalToolbar::TQNormalToolbar(const QString& identifier, TQNormalToolbarDelegate* delegate, QWidget* parent)
    : QToolBar(parent), identifier_(identifier), delegate_(delegate) {
    setObjectName(identifier);
}

QString TQNormalToolbar::configurationKey() const {
    return QStringLiteral("TQNormalToolbar Configuration ") + identifier_;
}

// A stored choice wins over the identifiers passed in, even an empty one, which leaves the toolbar
// empty. The defaults themselves are never written here, so they apply until the user chooses.
// Stored entries that aren't strings are skipped.
void TQNormalToolbar::setDefaultItemIdentifiers(const QStringList& identifiers) {
    const Ref<const Array> stored = UserDefaults::standardUserDefaults().arrayForKey(configurationKey());
    if (!stored) {
        showItems(identifiers);
        return;
    }
    QStringList chosen;
    for (std::size_t i = 0; i < stored->count(); ++i)
        if (const auto* s = dynamic_cast<const String*>(stored->objectAtIndex(i).get())) chosen.append(s->string());
    showItems(chosen);
}

void TQNormalToolbar::setItemIdentifiers(const QStringList& identifiers) {
    showItems(identifiers);
    auto stored = makeRef<Array>();
    // Stores what is now shown, not what was asked for, so showItems has to run first. Asked for
    // A, B and C with no item from the delegate for B, it stores A and C.
    for (const QString& identifier : itemIdentifiers()) stored->addObject(String::with(identifier));
    UserDefaults::standardUserDefaults().setObjectForKey(stored, configurationKey());
}

void TQNormalToolbar::showItems(const QStringList& identifiers) {
    for (QAction* action : actions()) {
        removeAction(action);
        // Only actions the toolbar owns are deleted; the others belong to someone else and may be
        // shown again. Deletion waits for the event loop, so an action whose own signal led here
        // outlives its handler.
        if (action->parent() == this) action->deleteLater();
    }
    if (!delegate_) return;
    for (const QString& identifier : identifiers) {
        QAction* item = delegate_->toolbarItemForIdentifier(*this, identifier);
        if (!item) continue;
        // An action without a parent is adopted here, which is what lets the next rebuild delete
        // it.
        if (!item->parent()) item->setParent(this);
        TQSetToolbarItemIdentifier(item, identifier);
        addAction(item);
    }
    // Sizes are set on the item views, so views that were just added need the current mode applied
    // again.
    setSizeMode(sizeMode_);
}

QStringList TQNormalToolbar::itemIdentifiers() const {
    QStringList identifiers;
    for (const QAction* action : actions()) identifiers.append(TQToolbarItemIdentifier(action));
    return identifiers;
}

QAction* TQNormalToolbar::toolbarItemWithIdentifier(const QString& identifier) const {
    for (QAction* action : actions())
        if (TQToolbarItemIdentifier(action) == identifier) return action;
    return nullptr;
}

void TQNormalToolbar::setSizeMode(TQToolbarSizeMode mode) {
    for (QAction* action : actions()) {
        QWidget* view = widgetForAction(action);
        const auto* sized = dynamic_cast<const TQNormalToolbarItemView*>(view);
        // Skips plain buttons and actions without a widget, for which the cast gives null; they
        // keep their own size.
        if (!sized) continue;
        view->setFixedSize(sized->sizeForSizeMode(mode));
    }
    sizeMode_ = mode;
}

void TQNormalToolbar::setToolbarVisible(bool visible) {
    setVisible(visible);
    if (delegate_) delegate_->toolbarWillChangeVisibilityTQ(*this, visible);
}

void TQNormalToolbar::runCustomizationPalette() {
    TQToolbarCustomizationDialog dialog(*this);
    dialog.exec();
}

TQToolbarCustomizationDialog::TQToolbarCustomizationDialog(TQNormalToolbar& toolbar)
    : QDialog(toolbar.window()), toolbar_(toolbar), list_(new QListWidget(this)) {
    setWindowTitle(ControlsTr::tr("Customize Toolbar"));
    const QStringList shown = toolbar.itemIdentifiers();
    // Shown items come first in toolbar order, then the remaining allowed ones. With C and A shown
    // and A, B and C allowed, the rows are C, A, B, with C and A ticked.
    QStringList order = shown;
    for (const QString& identifier : toolbar.allowedItemIdentifiers())
        if (!order.contains(identifier)) order.append(identifier);
    for (const QString& identifier : order) {
        // A shown item that isn't allowed gets no row, so accepting the dialog takes it off the
        // toolbar.
        if (!toolbar.allowedItemIdentifiers().contains(identifier)) continue;
        const QAction* shownItem = toolbar.toolbarItemWithIdentifier(identifier);
        QString label =
            toolbar.delegate_ ? toolbar.delegate_->paletteLabelForItemIdentifier(toolbar, identifier) : QString();
        // The label falls back from the delegate's palette label to the text of the shown action,
        // then to the bare identifier.
        if (label.isEmpty()) label = shownItem ? shownItem->text() : identifier;
        auto* row = new QListWidgetItem(label, list_);
        row->setData(Qt::UserRole, identifier);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(shown.contains(identifier) ? Qt::Checked : Qt::Unchecked);
    }
    auto* up = new QPushButton(ControlsTr::tr("Move Up"), this);
    auto* down = new QPushButton(ControlsTr::tr("Move Down"), this);
    connect(up, &QPushButton::clicked, this, [this] { moveRow(list_->currentRow(), -1); });
    connect(down, &QPushButton::clicked, this, [this] { moveRow(list_->currentRow(), 1); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* moves = new QVBoxLayout;
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(list_);
    body->addLayout(moves);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
}

void TQToolbarCustomizationDialog::moveRow(int row, int by) {
    const int to = row + by;
    // Without a current row, row is -1 and nothing moves; neither does the first row go up or the
    // last one down.
    if (row < 0 || row >= list_->count() || to < 0 || to >= list_->count()) return;
    // takeItem hands the row over to the caller and insertItem gives it back to the list. Making
    // it current again lets repeated clicks move the same row.
    QListWidgetItem* item = list_->takeItem(row);
    list_->insertItem(to, item);
    list_->setCurrentRow(to);
}

QStringList TQToolbarCustomizationDialog::chosenItemIdentifiers() const {
    QStringList chosen;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked) chosen.append(list_->item(i)->data(Qt::UserRole).toString());
    return chosen;
}

void TQToolbarCustomizationDialog::accept() {
    // Cancel goes through reject and never gets here, so ticks and moves have no effect on the
    // toolbar until now.
    toolbar_.setItemIdentifiers(chosenItemIdentifiers());
    QDialog::accept();
}

TQPopupMenuIconView::TQPopupMenuIconView(QWidget* parent) : QToolButton(parent) {
    // Inside a constructor this virtual call uses this class's sizes, not those of a derived
    // class.
    setFixedSize(sizeForSizeMode(TQToolbarSizeMode::regular));
}

QSize TQPopupMenuIconView::sizeForSizeMode(TQToolbarSizeMode mode) const {
    return mode == TQToolbarSizeMode::regular ? QSize(37, 32) : QSize(29, 24);
}

void TQPopupMenuIconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The size mode isn't stored in the view; it is read from the height, so the 32 here must
    // match sizeForSizeMode. Any other height draws the small layout.
    const bool large = height() == 32;
    const int side = large ? 32 : 24;
    const double scale = devicePixelRatioF();
    // The view is laid out y up: the icon sits in the bottom-left square.
    if (!image_.isEmpty()) painter.drawImage(QRectF(0, height() - side, side, side), imageAtScale(image_, scale));
    const TQInterfaceImage triangle = TQInterfaceImage::named(QStringLiteral("toolbar_popup_triangle"));
    if (triangle.isEmpty()) return;
    const Size size = triangle.size();
    const double bottom = large ? 5 : 3;
    // Right-aligned, and raised from the bottom edge. A triangle of 8 by 4 in the 37 by 32 view
    // lands at x 29 and y 32 - 5 - 4 = 23.
    painter.drawImage(QRectF(width() - size.width, height() - bottom - size.height, size.width, size.height),
                      imageAtScale(triangle, scale));
}

void TQPopupMenuIconView::mousePressEvent(QMouseEvent* event) {
    if (!menu_ || event->button() != Qt::LeftButton) {
        // An ignored press travels on to the parent widget.
        event->ignore();
        return;
    }
    // One point right of and 5.5 points below the view's bottom-left corner.
    menu_->popup(mapToGlobal(QPointF(1, height() + 5.5)).toPoint());
    event->accept();
}

NSLabeledSeperatorMenuItem* NSLabeledSeperatorMenuItem::itemWithTitle(const QString& title, QObject* parent) {
    return new NSLabeledSeperatorMenuItem(title, parent);
}

NSLabeledSeperatorMenuItem::NSLabeledSeperatorMenuItem(const QString& title, QObject* parent) : QAction(title, parent) {
    setEnabled(false);
    // Whoever enables it (a menu's validation), it turns itself off again at once.
    connect(this, &QAction::changed, this, [this] {
        // Disabling raises changed again; the nested call finds the item disabled and stops there.
        if (isEnabled()) setEnabled(false);
    });
}

int TQPopupMenuHelper::popupMenu(QMenu& menu, QPoint globalPoint, int selectedItemIndex) {
    const QList<QAction*> items = menu.actions();
    QAction* selected =
        selectedItemIndex >= 0 && selectedItemIndex < items.size() ? items.at(selectedItemIndex) : nullptr;
    // Shown as the active item, so that Return chooses it as a click would.
    const QMetaObject::Connection activate = QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, selected] {
        if (selected) menu.setActiveAction(selected);
    });
    // Qt places the menu so that the selected item lies at the point; an index out of range gives
    // null and the menu opens with its corner there.
    QAction* chosen = menu.exec(globalPoint, selected);
    // The lambda holds this call's selection, so it must not run when the same menu is opened
    // again.
    QObject::disconnect(activate);
    // Gives -1 when the menu is dismissed, and also for an item chosen in a submenu, since the
    // list holds top-level items only.
    return chosen ? int(items.indexOf(chosen)) : -1;
}

}  // namespace kavrit
