/*
 * Drives a modal picker for stored find actions and paints the progress well of a find set run. In
 * the picker the chosen identifier, not the list's selection, is the state that counts: user
 * clicks are turned into an identifier, and adjust() writes that identifier back to the list and
 * to the Load button. A change of set or filter drops the cached identifiers and rebuilds the rows
 * from them. Signals that the code's own list changes cause are ignored through a shared flag. The
 * progress widget is independent of the picker; its setters store a value and request a repaint
 * only when it would show.
 */
#include "app/findui/TQLoadFindActionPanel.h"

#include "app/findui/FindUITr.h"
#include "app/findui/TQFindStripPopups.h"

#include "findsets/TQFindActionManager.h"
#include "findsets/TQFindSetManager.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavrit {

// ---- TQLoadFindActionPanel

TQLoadFindActionPanel::TQLoadFindActionPanel(TQFindActionManager& actions, TQFindSetManager& sets, QWidget* parent)
    : QDialog(parent), actions_(actions), sets_(sets) {
    setObjectName(QStringLiteral("loadFindActionPanel"));
    setWindowTitle(FindUITr::tr("Load Find Action"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    setPopup_ = new TQFindSetPopup(sets_, this);
    filterField_ = new QLineEdit(this);
    filterField_->setObjectName(QStringLiteral("findActionFilter"));
    filterField_->setPlaceholderText(FindUITr::tr("Filter"));
    form->addRow(FindUITr::tr("Find Set:"), setPopup_);
    form->addRow(FindUITr::tr("Filter:"), filterField_);
    layout->addLayout(form);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("findActionsList"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setMinimumSize(320, 200);
    layout->addWidget(list_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    load_ = buttons->addButton(FindUITr::tr("Load"), QDialogButtonBox::AcceptRole);
    load_->setObjectName(QStringLiteral("loadFindAction"));
    load_->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    // accept() doesn't go through the Load button, so its disabled state gives no protection here
    // and the identifier has to be tested again.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (!findActionID_.isEmpty()) accept();
    });
    connect(filterField_, &QLineEdit::textChanged, this, [this](const QString& text) { setFilter(text); });
    // activated comes only from a user's choice, so the setPopup_->setFindSetID() call inside
    // setFindSetID() doesn't lead back here.
    connect(setPopup_, &QComboBox::activated, this, [this] {
        setFindSetID(setPopup_->findSetID());
        validateFindActionSelection();
        adjust();
    });
    // Must come after load_ and list_ exist, because reload() ends in adjust(), which uses both.
    reload();
}

void TQLoadFindActionPanel::setFindActionID(const QString& identifier) {
    findActionID_ = identifier;
    adjust();
}

// Keeps the chosen action even if the new set doesn't list it; the popup's handler calls
// validateFindActionSelection() afterwards to drop such an action.
void TQLoadFindActionPanel::setFindSetID(const QString& identifier) {
    findSetID_ = identifier;
    setPopup_->setFindSetID(identifier);
    listValid_ = false;
    reload();
}

void TQLoadFindActionPanel::setFilter(const QString& filter) {
    if (filter == filter_) return;
    filter_ = filter;
    // setText() emits textChanged, which calls setFilter() again. That inner call returns at once
    // because filter_ already holds the new text, so the assignment must stay ahead of this line.
    if (filterField_->text() != filter) filterField_->setText(filter);
    listValid_ = false;
    reload();
    validateFindActionSelection();
    adjust();
}

// Builds the list on demand and keeps it until the set or the filter changes; a change in the
// stores alone doesn't refresh it. The reference points at the member, so its content changes with
// the next rebuild. An identifier of a set that isn't found gives an empty list, not every action.
const std::vector<QString>& TQLoadFindActionPanel::findActionsList() {
    if (listValid_) return listed_;
    listValid_ = true;
    std::vector<QString> source;
    if (!findSetID_.isEmpty()) {
        if (const Ref<const TQFindSet> set = sets_.findSetWithID(findSetID_)) source = set->findActions();
    } else {
        source = actions_.allActions();
    }
    listed_.clear();
    for (const QString& identifier : source) {
        if (filter_.isEmpty()) {
            listed_.push_back(identifier);
            continue;
        }
        const auto holds = [this](const QString& text) { return text.contains(filter_, Qt::CaseInsensitive); };
        // The name is tried first, so the action itself is looked up only when its name doesn't
        // match. An identifier without an action is then left out.
        if (holds(actions_.findActionNameWithID(identifier))) {
            listed_.push_back(identifier);
            continue;
        }
        const Ref<const TQFindAction> action = actions_.findActionWithID(identifier);
        if (action && (holds(action->comment()) || holds(action->findExpression()->plainTextRepresentation(true)) ||
                       holds(action->replaceExpression()->plainTextRepresentation(true))))
            listed_.push_back(identifier);
    }
    return listed_;
}

void TQLoadFindActionPanel::reload() {
    // Clearing a list with a selection emits itemSelectionChanged; without the flag
    // selectionChanged() would empty findActionID_ and the choice would be lost on each rebuild.
    // adjust() selects the row again afterwards.
    reloading_ = true;
    list_->clear();
    for (const QString& identifier : findActionsList()) {
        QString name = actions_.findActionNameWithID(identifier);
        // Falls back from the saved name to the name kept for a deleted action, then to the bare
        // identifier, so each listed entry gets a row.
        if (name.isNull()) name = actions_.deletedActionNameForID(identifier);
        auto* item = new QListWidgetItem(name.isNull() ? identifier : name, list_);
        item->setData(Qt::UserRole, identifier);
    }
    reloading_ = false;
    adjust();
}

void TQLoadFindActionPanel::selectCurrentFindAction() {
    reloading_ = true;
    if (findActionID_.isEmpty()) {
        list_->clearSelection();
    } else {
        for (int row = 0; row < list_->count(); ++row)
            if (list_->item(row)->data(Qt::UserRole).toString() == findActionID_) {
                list_->clearSelection();
                list_->item(row)->setSelected(true);
                // NoUpdate moves the keyboard position to the row without touching the selection
                // just made.
                list_->setCurrentRow(row, QItemSelectionModel::NoUpdate);
                break;
            }
    }
    reloading_ = false;
}

void TQLoadFindActionPanel::adjust() {
    selectCurrentFindAction();
    load_->setEnabled(!findActionID_.isEmpty());
}

// Run after the list's source has changed: an action that is no longer listed can't stay chosen.
// The callers follow with adjust() to bring the button in line.
void TQLoadFindActionPanel::validateFindActionSelection() {
    const std::vector<QString>& listed = findActionsList();
    if (std::find(listed.begin(), listed.end(), findActionID_) == listed.end()) findActionID_.clear();
}

void TQLoadFindActionPanel::selectionChanged() {
    if (reloading_) return;
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // Only a single selected row counts as a choice. With two rows selected the identifier becomes
    // empty, and adjust() then clears the selection and disables Load.
    findActionID_ = selected.size() == 1 ? selected.front()->data(Qt::UserRole).toString() : QString();
    adjust();
}

bool TQLoadFindActionPanel::run() {
    adjust();
    filterField_->setFocus();
    return exec() == QDialog::Accepted && !findActionID_.isEmpty();
}

// ---- TQFindSetProgressDisplay

TQFindSetProgressDisplay::TQFindSetProgressDisplay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("findSetProgressDisplay"));
    resize(sizeHint());
}

// Counts requests, not paint events: Qt may merge several update() calls into one paintEvent().
void TQFindSetProgressDisplay::redraw() {
    ++repaints_;
    update();
}

void TQFindSetProgressDisplay::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    redraw();
}

void TQFindSetProgressDisplay::setDetail(const QString& detail) {
    if (detail == detail_) return;
    detail_ = detail;
    redraw();
}

// The value is stored even while no run is in process; the repaint in setInProcess(true) then
// shows the latest one.
void TQFindSetProgressDisplay::setProgress(double progress) {
    if (progress == progress_) return;
    progress_ = progress;
    if (inProcess_) redraw();
}

void TQFindSetProgressDisplay::setInProcess(bool flag) {
    if (flag == inProcess_) return;
    inProcess_ = flag;
    redraw();
}

// At the default 496 by 34 the inner area is 494 by 32, so progress 50 gives a bar 247 wide.
// Values outside 0 to 100 are limited here only; progress() still returns what was set.
QRectF TQFindSetProgressDisplay::barRect() const {
    const QRectF inner = QRectF(rect()).adjusted(1, 1, -1, -1);
    return {inner.x(), inner.y(), inner.width() * std::clamp(progress_, 0.0, 100.0) / 100.0, inner.height()};
}

void TQFindSetProgressDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The well: a rounded, sunken band.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The half-pixel inset of the bounds puts the one-pixel outline on pixel centres, inside the
    // widget.
    QLinearGradient well(bounds.topLeft(), bounds.bottomLeft());
    well.setColorAt(0, QColor(214, 214, 214));
    well.setColorAt(1, QColor(246, 246, 246));
    painter.setPen(QColor(160, 160, 160));
    painter.setBrush(well);
    painter.drawRoundedRect(bounds, 5, 5);
    if (inProcess_) {
        const QRectF bar = barRect();
        QLinearGradient fill(bar.topLeft(), bar.topRight());
        // An alpha of 63 out of 255 lets about three quarters of the well show through the bar.
        fill.setColorAt(0, QColor(63, 126, 189, 63));
        fill.setColorAt(1, QColor(82, 139, 205, 63));
        QPainterPath clip;
        clip.addRoundedRect(bar, 4, 4);
        painter.fillPath(clip, fill);
    }
    // With a height of 34 the area runs from 2 to 32, so each line of text gets 15 pixels. Both
    // are drawn after the bar to lie on top of it.
    const QRectF area = QRectF(rect()).adjusted(0, 2, 0, -2);
    const auto drawLine = [&](const QString& text, bool bold, QRectF half) {
        if (text.isEmpty()) return;
        QFont font = painter.font();
        font.setPointSizeF(10);
        // The font stays set on the painter between calls, so bold has to be switched off
        // explicitly for the detail line.
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(half.adjusted(9, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    };
    drawLine(caption_, true, QRectF(area.x(), area.y(), area.width(), area.height() / 2));
    drawLine(detail_, false, QRectF(area.x(), area.y() + area.height() / 2, area.width(), area.height() / 2));
}

}  // namespace kavrit
