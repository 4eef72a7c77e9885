/*
 * Lets the user find and pick one index record, first as a plain widget and then wrapped in a
 * popover with a Choose button. The controls and the table pass what the user does to browser_,
 * which holds the current index, the filters and the selection. The browser answers through the
 * refresh and reload callbacks, and these bring the widgets up to date and tell the owner. The
 * indexes, the target and the source record have to be set before reload(), which reads them all.
 * The source record is shown but can't be picked. The popover reports its outcome once, as chosen
 * or not.
 */
#include "app/index/TQIndexRecordPicker.h"

#include "app/index/IndexTr.h"
#include "app/index/TQIndexRecordView.h"

#include "app/controls/TQPopover.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// The stored name can end in U+0003, the end-of-text character, which would show up as a stray
// sign in the popup. A missing name gives an empty item, so popup positions still match the index
// list.
QString plainIndexName(const TQIndex& index) {
    const Ref<const AttributedString> name = index.name();
    QString s = name ? name->string() : QString();
    if (s.endsWith(QChar(0x0003))) s.chop(1);
    return s;
}

}  // namespace

TQIndexRecordPickerController::TQIndexRecordPickerController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("IndexRecordPicker"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    indexesPopup_ = new QComboBox(this);
    indexesPopup_->setObjectName(QStringLiteral("documentIndexesPopup"));
    layout->addWidget(indexesPopup_);
    auto* filters = new QHBoxLayout;
    textFilterField_ = new QLineEdit(this);
    textFilterField_->setObjectName(QStringLiteral("textFilterField"));
    textFilterField_->setPlaceholderText(IndexTr::tr("Filter"));
    textFilterField_->setClearButtonEnabled(true);
    filters->addWidget(textFilterField_, 1);
    tagFilter_ = new TQTagFilter(this);
    tagFilter_->setOwner(this);
    filters->addWidget(tagFilter_);
    markerFilter_ = new TQMarkerFilter(this);
    filters->addWidget(markerFilter_);
    layout->addLayout(filters);
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(false);
    area->setMinimumSize(240, 150);
    table_ = new TQNewTableView;
    table_->setObjectName(QStringLiteral("recordsTable"));
    table_->setLeadingCellMargin(4);
    table_->setIndentLevelWidth(TQIndexRecordView::kIndentForCollapsedView);
    // With a single selection, pickedIndexRecord() can take the first selected item as the pick.
    table_->setAllowMultipleSelection(false);
    table_->setDataSource(this);
    area->setWidget(table_);
    layout->addWidget(area, 1);

    connect(indexesPopup_, &QComboBox::activated, this, [this](int item) {
        // Popup items stand in the order of documentIndexes(), so the item number serves directly
        // as an index into that list. The range check covers -1 and a list that has become
        // shorter.
        if (adjusting_ || item < 0 || std::size_t(item) >= browser_.documentIndexes().size()) return;
        browser_.setCurrentDocumentIndex(browser_.documentIndexes()[std::size_t(item)].get());
    });
    connect(textFilterField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!adjusting_) browser_.setTextFilter(text);
    });
    connect(markerFilter_, &TQMarkerFilter::markerSetChosen, this,
            [this] { browser_.setMarkerFilter(markerFilter_->markerSet().value_or(TQIndexMarkerList{})); });
}

// The table is a child widget and is deleted only by the QWidget destructor, when this class's
// members are already gone. Without its data source it can't ask for rows in between.
TQIndexRecordPickerController::~TQIndexRecordPickerController() { table_->setDataSource(nullptr); }

void TQIndexRecordPickerController::setControlsEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(indexesPopup_), static_cast<QWidget*>(textFilterField_),
                       static_cast<QWidget*>(tagFilter_), static_cast<QWidget*>(markerFilter_)})
        w->setEnabled(enabled);
}

// The index list goes in first, because showCurrentIndex() falls back on its first entry. Without
// a target record the key is empty, which clears the selection.
void TQIndexRecordPickerController::reload() {
    browser_.setDocumentIndexes(documentIndexes_.value_or(TQIndexList{}));
    showCurrentIndex();
    selectRecordWithID(targetRecord_ ? targetRecord_->soupKey() : QString());
}

void TQIndexRecordPickerController::showCurrentIndex() {
    // The index set by the caller wins, then the first of the list; with an empty list the browser
    // gets null.
    const TQIndexList& indexes = browser_.documentIndexes();
    browser_.setCurrentDocumentIndex(documentIndex_    ? documentIndex_.get()
                                     : indexes.empty() ? nullptr
                                                       : indexes.front().get());
}

// Shows the index that holds the record and selects the record there. An empty key clears the
// selection, and a key found in no index leaves the index and the selection as they are. Without
// an index list the controls are disabled and nothing is searched.
void TQIndexRecordPickerController::selectRecordWithID(const QString& soupKey) {
    setControlsEnabled(documentIndexes_.has_value());
    if (!documentIndexes_) return;
    if (soupKey.isEmpty()) {
        showCurrentIndex();
        browser_.setSelectedRecordItems({});
        table_->scrollToShowSelection();
        return;
    }
    // The caller's index is searched first and then the others, each once. With indexes A, B and C
    // and B as the caller's, the order is B, A, C.
    TQIndexList order;
    if (documentIndex_) order.push_back(documentIndex_);
    for (const Ref<const TQIndex>& index : browser_.documentIndexes())
        if (!documentIndex_ || !index->isEqual(*documentIndex_)) order.push_back(index);
    for (const Ref<const TQIndex>& index : order) {
        const Ref<const TQIndexRecord> record = index->recordWithID(soupKey);
        if (!record) continue;
        // Switched before the item is asked for, so that the browser is showing the index that
        // holds the record.
        browser_.setCurrentDocumentIndex(index.get());
        const TQIndexRecordItem item = browser_.recordItemForRecord(*record);
        const bool isSource = sourceRecord_ && record->isEqual(*sourceRecord_);
        // The source record's index is opened, but the record itself is not selected, since it may
        // not be picked. A record without an item in the browser also leaves the selection empty.
        browser_.setSelectedRecordItems(item && !isSource ? TQIndexRecordItemList{item} : TQIndexRecordItemList{});
        table_->scrollToShowSelection();
        return;
    }
}

Ref<const TQIndexRecord> TQIndexRecordPickerController::pickedIndexRecord() const {
    const TQIndexRecordItemList& selected = browser_.selectedRecordItems();
    if (selected.empty()) return nullptr;
    return Ref<const TQIndexRecord>(TQIndexRecordBrowserController::recordOfItem(*selected.front()));
}

void TQIndexRecordPickerController::tellOwner() {
    if (owner_) owner_->adjustForIndexRecordPicker(*this);
}

void TQIndexRecordPickerController::setupDocumentIndexesPopup() {
    // Clearing and filling a combo box changes its current item. The blocked signals keep that
    // from looking like a choice of the user.
    const QSignalBlocker block(indexesPopup_);
    indexesPopup_->clear();
    for (const Ref<const TQIndex>& index : browser_.documentIndexes()) indexesPopup_->addItem(plainIndexName(*index));
}

void TQIndexRecordPickerController::adjustDocumentIndexesPopup() {
    const QSignalBlocker block(indexesPopup_);
    const TQIndexList& indexes = browser_.documentIndexes();
    // Falls back to the first item when there is no current index or it isn't in the list. If the
    // third index is current, at becomes 2.
    int at = 0;
    if (const Ref<const TQIndex>& current = browser_.currentDocumentIndex())
        for (std::size_t i = 0; i < indexes.size(); ++i)
            if (indexes[i]->isEqual(*current)) at = int(i);
    if (indexesPopup_->count() > 0) indexesPopup_->setCurrentIndex(at);
}

void TQIndexRecordPickerController::showBrowserSelection() {
    // The browser's selection is the one that counts, and the table is made to follow it.
    table_->setSelection(browser_.selectedRecordIndexesSet());
}

// ---- Table

std::size_t TQIndexRecordPickerController::rowCount(TQNewTableView&) { return browser_.recordItems().size(); }

std::size_t TQIndexRecordPickerController::indentLevelForRow(std::size_t row, TQNewTableView&) {
    const TQIndexRecordItemList& items = browser_.recordItems();
    // The row count comes from the same list, but a row can be asked for after the list has become
    // shorter; such a row gets no indent.
    return row < items.size() ? std::size_t(items[row]->indentLevel()) : 0;
}

QString TQIndexRecordPickerController::displayTextForRow(std::size_t row, TQNewTableView&) {
    const TQIndexRecordItemList& items = browser_.recordItems();
    const TQIndexRecord* record =
        row < items.size() ? TQIndexRecordBrowserController::recordOfItem(*items[row]) : nullptr;
    return record ? record->plainName() : QString();
}

TQNewTableViewCellView* TQIndexRecordPickerController::cellViewForRow(std::size_t row, TQNewTableView&) {
    auto* cell = new TQNewTableViewCellView;
    // The cell takes every press for itself; the table picks the row.
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    cell->resize(200, 30);
    auto* view = new TQIndexRecordView;
    const TQIndexRecordItemList& items = browser_.recordItems();
    if (row < items.size())
        if (const TQIndexRecord* record = TQIndexRecordBrowserController::recordOfItem(*items[row])) {
            view->setRowIndex(row);
            view->setTitle(record->plainName());
            // Judged by the stored target key, so an alias whose target can't be found is still
            // shown as an alias.
            view->setIsAlias(!record->aliasTargetID().isEmpty());
            view->setTagIcon(TQIndexRecordIcon(*record));
            view->setMarker(record->marker());
            // Only greys the row of the source record. What keeps it from being selected is
            // filterNewSelection().
            view->setRowEnabled(!(sourceRecord_ && record->isEqual(*sourceRecord_)));
        }
    cell->setContentView(view);
    return cell;
}

// Removes the source record and rows without a record from a selection before it takes effect. If
// the source is in row 5, {2, 5} becomes {2} and {5} becomes empty. erase() returns the next
// position, so the loop steps on by itself only when it keeps a row.
TQIndexSet TQIndexRecordPickerController::filterNewSelection(TQIndexSet selection, TQNewTableView&) {
    if (!sourceRecord_) return selection;
    const TQIndexRecordItemList& items = browser_.recordItems();
    for (auto it = selection.begin(); it != selection.end();) {
        const TQIndexRecord* r =
            *it < items.size() ? TQIndexRecordBrowserController::recordOfItem(*items[*it]) : nullptr;
        it = (!r || r->isEqual(*sourceRecord_)) ? selection.erase(it) : std::next(it);
    }
    return selection;
}

void TQIndexRecordPickerController::selectionChanged(TQNewTableView&, const TQIndexSet&, const TQIndexSet& to) {
    browser_.selectRows(to);
}

void TQIndexRecordPickerController::doubleClickRow(std::size_t, const TQTableMouseEvent&, TQNewTableView&) {
    // Goes by the browser's selection and not by the row clicked, so a double click that selects
    // nothing, as on the source record, doesn't end the picking.
    if (!browser_.selectedRecordItems().empty() && owner_) owner_->pickingComplete(*this);
}

// ---- Browser

void TQIndexRecordPickerController::refreshRecordDisplay(TQIndexRecordBrowserController&) {
    // For changes that keep the rows: the selection is set again and the table repainted, without
    // making new cells.
    showBrowserSelection();
    table_->update();
    tellOwner();
}

void TQIndexRecordPickerController::reloadDocumentIndexDisplay(TQIndexRecordBrowserController&) {
    // The popup has to be filled before its current item can be set.
    setupDocumentIndexesPopup();
    adjustDocumentIndexesPopup();
    table_->update();
    tellOwner();
}

void TQIndexRecordPickerController::reloadRecordDisplay(TQIndexRecordBrowserController&) {
    // The rows are reloaded before the selection is set, because the selected row numbers refer to
    // the new list.
    table_->reloadData();
    showBrowserSelection();
    tellOwner();
}

void TQIndexRecordPickerController::reloadFilterDisplay(TQIndexRecordBrowserController&) {
    // While the counter is above zero the text field's handler ignores changes, so a filter that
    // comes from the browser isn't sent back to it.
    ++adjusting_;
    // setText() puts the cursor at the end. Skipping it for an equal text leaves the cursor in
    // place while the user types in the middle of the filter.
    if (textFilterField_->text() != browser_.textFilter()) textFilterField_->setText(browser_.textFilter());
    tagFilter_->setTagSet(browser_.tagFilter());
    const TQIndexMarkerList& markers = browser_.markerFilter();
    markerFilter_->setMarkerSet(markers.empty() ? std::nullopt : std::optional<TQIndexMarkerList>(markers));
    --adjusting_;
}

void TQIndexRecordPickerController::reloadTagRepertoireDisplay(TQIndexRecordBrowserController&) {
    tagFilter_->reloadRepertoire();
}

void TQIndexRecordPickerController::tagFilterChanged(TQTagFilter& filter) { browser_.setTagFilter(filter.tagSet()); }

// ---- The picker popover

TQIndexRecordPickerPopover::TQIndexRecordPickerPopover() = default;

TQIndexRecordPickerPopover::~TQIndexRecordPickerPopover() {
    // Set first, so that a popover hiding during the destruction can't emit completed() any more.
    // The view is deleted here only if it was built without a popover; otherwise it has been
    // handed to popover_ as its content.
    completed_ = true;
    if (popover_)
        QObject::disconnect(popover_.get(), &TQPopover::hidden, nullptr, nullptr);
    else
        delete view_.data();
}

// Builds the content once and returns the same widget afterwards. picker_ and chooseButton_ exist
// only after the first call.
QWidget* TQIndexRecordPickerPopover::view() {
    if (view_) return view_;
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("IndexRecordPickerPopover"));
    auto* layout = new QVBoxLayout(view_);
    picker_ = new TQIndexRecordPickerController(view_);
    picker_->setOwner(this);
    layout->addWidget(picker_, 1);
    chooseButton_ = new QPushButton(IndexTr::tr("Choose"), view_);
    chooseButton_->setObjectName(QStringLiteral("chooseButton"));
    chooseButton_->setAutoDefault(false);
    // Stays off until adjustForIndexRecordPicker() finds a pick.
    chooseButton_->setEnabled(false);
    layout->addWidget(chooseButton_, 0, Qt::AlignRight);
    connect(chooseButton_, &QPushButton::clicked, this, [this] { complete(true); });
    view_->resize(280, 260);
    return view_;
}

void TQIndexRecordPickerPopover::showForView(QWidget* anchor, const TQIndexList& indexes, Ref<const TQIndex> index,
                                             Ref<const TQIndexRecord> target, Ref<const TQIndexRecord> source) {
    // Does nothing if a popover already exists or there is no widget to anchor it to; in that case
    // completed() is not emitted.
    if (popover_ || !anchor) return;
    popover_ = std::make_unique<TQPopover>();
    // view() has to run before the lines below, because it creates picker_.
    popover_->setContentView(view());
    picker_->setDocumentIndexes(indexes);
    picker_->setDocumentIndex(std::move(index));
    picker_->setTargetRecord(std::move(target));
    picker_->setSourceRecord(std::move(source));
    picker_->reload();
    // Any way of closing other than Choose or a finished pick ends up here as not chosen.
    connect(popover_.get(), &TQPopover::hidden, this, [this] { complete(false); });
    popover_->setParentView(anchor);
    popover_->setRectInParent(QRectF(anchor->rect()));
    popover_->show();
}

void TQIndexRecordPickerPopover::dismiss() {
    if (popover_) popover_->dismiss();
}

void TQIndexRecordPickerPopover::complete(bool chosen) {
    // Once: the caller releases the popover on completion, which hides its window again.
    if (!std::exchange(completed_, true)) emit completed(chosen);
}

void TQIndexRecordPickerPopover::adjustForIndexRecordPicker(TQIndexRecordPickerController& picker) {
    // The picker reports after each change of its display, so the button follows the selection and
    // goes off again when a filter or another index leaves nothing selected.
    chooseButton_->setEnabled(bool(picker.pickedIndexRecord()));
}

}  // namespace kavrit
