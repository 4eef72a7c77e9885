// The preferences' tag list.

#include "app/lists/TQTagListController.h"

#include "app/lists/ListsTr.h"
#include "app/lists/TQTagInfoCellView.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavrit {

// Keeps the rows of the tag list, headings and definitions mixed in one vector, and serves them to
// the table as its data source. A save or delete of any definition starts a zero-length timer, so
// several signals in one turn of the event loop end in a single rebuild. An index into rows_ is
// also the table's row index, which is why the vector and the table are refreshed together in
// reloadTags.
TQTagListController::TQTagListController(TQTagManager& manager, QObject* parent) : QObject(parent), manager_(manager) {
    // A row may be the sender (its delete button): the list is rebuilt once control returns.
    reloadTimer_.setSingleShot(true);
    reloadTimer_.setInterval(0);
    connect(&reloadTimer_, &QTimer::timeout, this, [this] { reloadTags(); });
    auto later = [this] { reloadTimer_.start(); };
    connect(&TQTagInfoChanges::shared(), &TQTagInfoChanges::tagInfoModified, this, later);
    connect(&TQTagInfoChanges::shared(), &TQTagInfoChanges::tagInfoDeleted, this, later);
}

TQTagListController::~TQTagListController() {
    // Detached first, so the table can't call back into this controller while the view is being
    // destroyed.
    if (table_) table_->setDataSource(nullptr);
    delete view_;
}

QWidget* TQTagListController::view() {
    if (view_) return view_;
    view_ = new QWidget;
    auto* layout = new QVBoxLayout(view_);
    layout->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(view_);
    area_->setWidgetResizable(false);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_ = new TQNewTableView;
    table_->setSeparatorWidth(0);
    table_->setDataSource(this);
    // The scroll area takes ownership of the table, which was made without a parent.
    area_->setWidget(table_);
    layout->addWidget(area_, 1);
    auto* buttons = new QHBoxLayout;
    addButton_ = new QToolButton(view_);
    addButton_->setText(QStringLiteral("+"));
    addButton_->setAccessibleName(ListsTr::tr("Add Tag"));
    addButton_->setToolTip(ListsTr::tr("Add Tag"));
    connect(addButton_, &QToolButton::clicked, this, [this] { addTag(); });
    buttons->addWidget(addButton_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Runs last because it needs table_ and its data source in place to fill the list.
    reloadTags();
    return view_;
}

void TQTagListController::reloadTags() {
    // A direct call also settles a reload still waiting in the timer.
    reloadTimer_.stop();
    rows_.clear();
    rows_.emplace_back(ListsTr::tr("Default Tags"));
    // User definitions are held back until the second heading is in place. Built-in a, user b,
    // built-in c become heading, a, c, heading, b; the order within each group is kept.
    std::vector<TQTagInfoRef> user;
    for (TQTagInfoRef& info : manager_.allTagInfos()) {
        if (info->isBuiltIn())
            rows_.emplace_back(std::move(info));
        else
            user.push_back(std::move(info));
    }
    rows_.emplace_back(ListsTr::tr("Custom Tags"));
    for (TQTagInfoRef& info : user) rows_.emplace_back(std::move(info));
    // Before the view is made there is no table, and only the rows are filled.
    if (table_) table_->reloadData();
}

TQTagInfoCellView* TQTagListController::rowViewForIdentification(const QString& identification) const {
    if (!table_) return nullptr;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const auto* info = std::get_if<TQTagInfoRef>(&rows_[r]);
        // Headings hold a string instead of a definition, so get_if gives null and they are
        // skipped.
        if (!info || (*info)->identification() != identification) continue;
        TQNewTableViewCellView* cell = table_->cellForRowIndex(r);
        return cell ? qobject_cast<TQTagInfoCellView*>(cell->contentView()) : nullptr;
    }
    return nullptr;
}

void TQTagListController::addTag() {
    // Ends an open edit first, so its text is saved before the reload replaces the rows.
    if (QWidget* focus = view_ ? view_->window()->focusWidget() : nullptr) focus->clearFocus();
    const TQTagInfoRef info = manager_.addUserTagInfo();
    if (!info) return;
    reloadTags();  // stands for the reload the save asked for
    if (!table_) return;
    // The two headings are always present after a reload, so the subtraction can't wrap around.
    // The row to edit is then found by identification, not by position.
    table_->scrollToShowRowAtIndex(rows_.size() - 1);
    if (TQTagInfoCellView* row = rowViewForIdentification(info->identification())) row->startEditing();
}

double TQTagListController::rowHeight(std::size_t, TQNewTableView&) { return TQTagInfoCellView::kCellHeight; }

// The row must be below the row count, as it indexes the vector directly. Each call makes a fresh
// cell with a new row view inside.
TQNewTableViewCellView* TQTagListController::cellViewForRow(std::size_t row, TQNewTableView&) {
    auto* cell = new TQNewTableViewCellView;
    if (const auto* heading = std::get_if<QString>(&rows_[row]))
        cell->setContentView(new TQTagInfoCellView(*heading));
    else
        cell->setContentView(new TQTagInfoCellView(std::get<TQTagInfoRef>(rows_[row])));
    return cell;
}

QString TQTagListController::displayTextForRow(std::size_t row, TQNewTableView&) {
    if (row >= rows_.size()) return {};
    if (const auto* heading = std::get_if<QString>(&rows_[row])) return *heading;
    // A deleted definition whose row still awaits the reload gives an empty text here.
    return std::get<TQTagInfoRef>(rows_[row])->tagValue();
}

QVariant TQTagListController::decorationForRow(std::size_t row, TQNewTableView&) {
    if (row >= rows_.size() || std::holds_alternative<QString>(rows_[row])) return {};
    const QImage image = std::get<TQTagInfoRef>(rows_[row])->tagImage();
    return image.isNull() ? QVariant() : QVariant(image);
}

// Answers with an empty set whatever was proposed, so no row gets selected.
TQIndexSet TQTagListController::filterNewSelection(TQIndexSet, TQNewTableView&) { return {}; }

}  // namespace kavrit
