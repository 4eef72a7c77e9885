/*
 * Runs the side pane that lists the records of a document's indexes and lets the user filter,
 * open, rename, mark, move and delete them. The browser controller holds the state (index list,
 * current index, filters, rows, selection, opened record) and the owner supplies the document.
 * Widget events become calls on one of the two, and the browser's callbacks bring the widgets up
 * to date. Two kinds of row hold an editor whose cell is reused across table reloads: a row whose
 * name is edited in place and the opened record. Both can hold unwritten text, so commands call
 * flushChanges() before they change the model or the rows.
 */
#include "app/index/TQIndexPaneViewController.h"

#include "app/index/IndexTr.h"
#include "app/index/TQIndexAttributesEditor.h"
#include "app/index/TQIndexRecordPopovers.h"
#include "app/index/TQIndexRecordView.h"

#include "app/controls/TQModalPanels.h"
#include "app/controls/TQNewTableViewCellView.h"
#include "app/lists/TQListReturnKeyFilter.h"
#include "app/views/TQHooterRichTextField.h"
#include "app/views/TQHooterView.h"
#include "base/TQValueTypes.h"
#include "model/content/TQIndexEnums.h"
#include "model/content/TQSoup.h"

#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// Terminates a stored name. It is appended when a plain string is made into a record or index name
// and chopped off before the name is shown or edited, so a name typed as "Rose" is stored as
// "Rose" plus this character.
constexpr QChar kEndOfText(0x0003);
// The payload under this type is the controller's drag token followed by the record keys.
// dragDataForRecords() and draggedRecords() must agree on that order.
const QString kIndexRowsDragType = QStringLiteral("application/x-kavrit-index-rows");

// An index without a name gives an empty string. At most one terminator is removed, and a name
// that lacks it comes back whole.
QString paneIndexName(const TQIndex& index) {
    const Ref<const AttributedString> name = index.name();
    QString s = name ? name->string() : QString();
    if (s.endsWith(kEndOfText)) s.chop(1);
    return s;
}

// Looks at direct children only, not at deeper levels. The match is by key because the same record
// can be represented by different objects.
bool containerHoldsRecord(const TQIndexRecordContainer& container, const TQIndexRecord& record) {
    for (const Ref<const TQIndexRecord>& r : container.records())
        if (r->soupKey() == record.soupKey()) return true;
    return false;
}

}  // namespace

// The record row whose name is edited in place, with its name field.
class TQIndexPaneViewController::NameRow final : public TQNewTableViewCellTitleEditControllerContentView {
public:
    // The field wraps the edit field that belongs to the view, so the view must be non-null here
    // and has to stay alive as long as the field is used.
    explicit NameRow(TQIndexRecordView* view) : view_(view), field_(*view->editField()) {}
    QWidget* contentWidget() override { return view_; }
    TQRichTextField& editField() override { return field_; }
    // The width is ignored: a row whose name is being edited keeps the height of a collapsed
    // record view however long the name grows.
    double rowHeightForWidth(double) override { return TQIndexRecordView::kRowHeightForCollapsedView; }
    double minWidth() override { return TQIndexRecordView::kMinWidth; }
    TQIndexRecordView* view() const { return view_; }

private:
    // Not owned by this object. dropRecordNameEditor() takes the pointer out before the NameRow
    // goes and then disposes of the view itself.
    TQIndexRecordView* view_;
    TQHooterRichTextField field_;
};

// The drag token is a new random UUID for each controller, so draggedRecords() accepts only drags
// that began in this very pane. The marking callbacks capture this and read the selection when
// they are called, not now.
TQIndexPaneViewController::TQIndexPaneViewController()
    : TQSidePaneController(kTQSidePaneIndex, QStringLiteral("aux_header_index"), IndexTr::tr("Index")),
      nameGetter_(&TQModalStringGetterPanel::getName), dragToken_(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      browser_(new TQIndexRecordBrowserController(*this)),
      markingsClient_({.selectedMarkings = [this] { return selectedMarkings(); },
                       .applyMarker = [this](const TQMarkerType* marker) { applyMarker(marker); }}) {}

// The table loses its data source before the editors are gone, so that it cannot ask a
// half-destroyed controller for rows or cells.
TQIndexPaneViewController::~TQIndexPaneViewController() {
    dropRecordNameEditor();
    if (table_) table_->setDataSource(nullptr);
    editor_.reset();
}

// Replacing the browser discards the indexes, selection and filters held by the former one. The
// owner therefore belongs before makeView(), which fills the new browser through refresh().
void TQIndexPaneViewController::setOwner(TQIndexPaneViewControllerOwner* owner) {
    owner_ = owner;
    // The browser asks its undo manager once, when made.
    browser_.reset(new TQIndexRecordBrowserController(*this));
}

// The value changes when a record opens or closes, which is why expandIndexRecord() and
// collapseIndexRecord() tell the owner afterwards that the minimum width has changed.
unsigned TQIndexPaneViewController::minWidthForView() const {
    return browser_->expandedRecordItem() ? kMinWidthWithOpenRecord : kMinWidth;
}

// Builds the widgets and their connections first and fills them last. Until then the widget
// pointers are null, and the browser callbacks that need them return early, so a notice that
// arrives before the view exists does no harm.
QWidget* TQIndexPaneViewController::makeView() {
    auto* root = new QWidget;
    auto* layout = TQMakeSidePaneRoot(root, QStringLiteral("IndexPaneView"));

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 2, 0);
    indexesPopup_ = new QComboBox(root);
    indexesPopup_->setObjectName(QStringLiteral("documentIndexesPopup"));
    top->addWidget(indexesPopup_, 1);
    optionsButton_ = new QToolButton(root);
    optionsButton_->setObjectName(QStringLiteral("documentIndexOptionsButton"));
    optionsButton_->setText(QStringLiteral("\u2699"));
    optionsButton_->setToolTip(IndexTr::tr("Index Options"));
    // Its face is a picture: the name is what a screen reader says.
    optionsButton_->setAccessibleName(IndexTr::tr("Index Options"));
    optionsButton_->setPopupMode(QToolButton::InstantPopup);
    optionsButton_->setAutoRaise(true);
    top->addWidget(optionsButton_);
    layout->addLayout(top);
    auto* filters = new QHBoxLayout;
    filters->setContentsMargins(4, 2, 4, 2);
    filterField_ = new QLineEdit(root);
    filterField_->setObjectName(QStringLiteral("recordFilterField"));
    filterField_->setPlaceholderText(IndexTr::tr("Filter"));
    filterField_->setClearButtonEnabled(true);
    filters->addWidget(filterField_, 1);
    tagFilter_ = new TQTagFilter(root);
    tagFilter_->setOwner(this);
    filters->addWidget(tagFilter_);
    markerFilter_ = new TQMarkerFilter(root);
    filters->addWidget(markerFilter_);
    layout->addLayout(filters);

    browserPane_ = new QStackedWidget(root);
    auto* area = new QScrollArea;
    area->setWidgetResizable(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_ = new TQNewTableView;
    table_->setObjectName(QStringLiteral("recordsTable"));
    table_->setLeadingCellMargin(8);
    table_->setIndentLevelWidth(TQIndexRecordView::kIndentForCollapsedView);
    table_->setAllowMultipleSelection(true);
    table_->setDataSource(this);
    // Return pressed in the table starts editing the name of the selected record, by way of
    // insertNewline().
    auto* returnKey = new TQListReturnKeyFilter(table_);
    table_->installEventFilter(returnKey);
    connect(returnKey, &TQListReturnKeyFilter::returnPressed, this, [this] { insertNewline(); });
    area->setWidget(table_);
    // The page order matters: adjustBrowserBlocking() selects by number, with page 0 for the table
    // and page 1 for the caption that replaces it.
    browserPane_->addWidget(area);
    blockView_ = new QLabel;
    blockView_->setObjectName(QStringLiteral("browserBlockView"));
    blockView_->setAlignment(Qt::AlignCenter);
    blockView_->setWordWrap(true);
    blockView_->setMargin(10);
    QFont captionFont = blockView_->font();
    captionFont.setPointSize(22);
    blockView_->setFont(captionFont);
    QPalette captionPalette = blockView_->palette();
    captionPalette.setColor(QPalette::WindowText, QColor::fromRgbF(0.75, 0.75, 0.75));
    blockView_->setPalette(captionPalette);
    browserPane_->addWidget(blockView_);
    layout->addWidget(browserPane_, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    newRecordButton_ = new QPushButton(QStringLiteral("+"), root);
    newRecordButton_->setObjectName(QStringLiteral("newRecordButton"));
    newRecordButton_->setToolTip(IndexTr::tr("Add New Index Record"));
    newRecordButton_->setFlat(true);
    insertMarkButton_ = new QPushButton(IndexTr::tr("Mark"), root);
    insertMarkButton_->setObjectName(QStringLiteral("insertIndexMarkButton"));
    insertMarkButton_->setToolTip(IndexTr::tr("Insert Index Mark"));
    insertMarkButton_->setFlat(true);
    bar->addWidget(newRecordButton_);
    bar->addWidget(insertMarkButton_);
    bar->addStretch(1);
    layout->addLayout(bar);

    // Popup positions equal positions in the browser's index list because
    // refreshDocumentIndexesPopup() adds them in that order. The size check also covers the
    // placeholder item: it stands at 0 while the list is empty, and 0 >= 0 returns.
    connect(indexesPopup_, &QComboBox::activated, this, [this](int item) {
        const TQIndexList& indexes = browser_->documentIndexes();
        if (adjusting_ || item < 0 || std::size_t(item) >= indexes.size()) return;
        setCurrentDocumentIndex(indexes[std::size_t(item)].get());
    });
    // The adjusting_ test keeps text set by reloadFilterDisplay() from coming back as a new
    // filter. For text the user typed, pending edits are written first, since filtering can take
    // the edited row out of the list.
    connect(filterField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (adjusting_) return;
        flushChanges();
        browser_->setTextFilter(text);
    });
    // No chosen marker set becomes an empty list, which stands for no marker filter.
    // reloadFilterDisplay() makes the opposite conversion.
    connect(markerFilter_, &TQMarkerFilter::markerSetChosen, this,
            [this] { browser_->setMarkerFilter(markerFilter_->markerSet().value_or(TQIndexMarkerList{})); });
    connect(newRecordButton_, &QPushButton::clicked, this, [this] { newRecordButtonAction(); });
    connect(insertMarkButton_, &QPushButton::clicked, this, [this] { insertMarkForSelectedRecord(); });

    // Loads the indexes through the owner and does nothing without one. The calls that follow fill
    // the popup, table and buttons outright, whichever notices the browser sent while loading.
    refresh();
    if (browser_->currentDocumentIndex() == nullptr && !browser_->documentIndexes().empty())
        browser_->setCurrentDocumentIndex(browser_->documentIndexes().front().get());
    refreshDocumentIndexesPopup();
    reloadRecordDisplay(*browser_);
    adjustButtons();
    return root;
}

// ---- The document's side

void TQIndexPaneViewController::refresh() {
    if (!owner_) return;
    browser_->setDocumentIndexes(owner_->documentIndexes());
    // An identifier kept from a time when there were no indexes is tried before the fallback to
    // the first index, so the remembered choice wins over the default.
    if (!pendingIndexID_.isEmpty()) {
        // The member is emptied before the call because selectDocumentIndexWithID() stores the
        // identifier again if the list is still empty. Clearing it afterwards would lose it.
        const QString id = std::exchange(pendingIndexID_, {});
        selectDocumentIndexWithID(id);
    }
    if (!browser_->currentDocumentIndex() && !browser_->documentIndexes().empty())
        browser_->setCurrentDocumentIndex(browser_->documentIndexes().front().get());
}

// Unwritten text is dropped here, not flushed: both editors go without writing to the records they
// were opened on. The lists are then read again from the owner.
void TQIndexPaneViewController::purgeModel() {
    dropRecordNameEditor();
    browser_->purgeModel();
    dropRecordEditor();
    refresh();
}

// Writes the name edited in place and whatever the record editor still holds. Ending a name edit
// reloads the table and may change the record, so rows and record pointers read before this call
// should be looked up again or held by a Ref.
void TQIndexPaneViewController::flushChanges() {
    if (nameEditor_) finishRecordNameEditing(true);
    if (editor_) editor_->flushEditing();
}

// While no index is current this returns the identifier still waiting to be selected, so a choice
// made before the indexes arrived can be read back unchanged.
QString TQIndexPaneViewController::selectedDocumentIndexID() const {
    const Ref<const TQIndex>& index = browser_->currentDocumentIndex();
    return index ? index->soupKey() : pendingIndexID_;
}

// With an empty list the identifier is kept for the next refresh(). With a filled list an unknown
// identifier changes nothing, and the current index stays.
void TQIndexPaneViewController::selectDocumentIndexWithID(QString identifier) {
    const TQIndexList& indexes = browser_->documentIndexes();
    if (indexes.empty()) {
        pendingIndexID_ = std::move(identifier);
        return;
    }
    for (const Ref<const TQIndex>& index : indexes)
        if (index->soupKey() == identifier) {
            flushChanges();
            browser_->setCurrentDocumentIndex(index.get());
            return;
        }
}

void TQIndexPaneViewController::setCurrentDocumentIndex(const TQIndex* index) {
    flushChanges();
    browser_->setCurrentDocumentIndex(index);
}

// ---- Commands

Ref<const TQIndexRecord> TQIndexPaneViewController::newRecordButtonAction() {
    // The text selected in the document names the new record. If there is none, or no owner to
    // ask, a fixed title is used, whereas child and sibling records are made without a name.
    QString name = owner_ ? owner_->selectionAsFlattenedString(32) : QString();
    if (name.isEmpty()) name = IndexTr::tr("untitled record");
    return createRecordWithName(name);
}

Ref<const TQIndexRecord> TQIndexPaneViewController::createRecordWithName(const QString& name) {
    if (!owner_) return nullptr;
    // A document without indexes gets one first, so that the record has somewhere to go. If the
    // owner makes none, no index is current and the result is null.
    if (browser_->documentIndexes().empty()) {
        flushChanges();
        if (const Ref<const TQIndex> index = owner_->addNewDocumentIndex(IndexTr::tr("untitled index"))) {
            // The browser's list must contain the new index before it can be made the current one,
            // hence the refresh first.
            refresh();
            browser_->setCurrentDocumentIndex(index.get());
        }
    }
    // A Ref of its own, not a reference to the browser's member: the index stays alive and the
    // same even if flushing makes the browser change its current index.
    const Ref<const TQIndex> index = browser_->currentDocumentIndex();
    if (!index) return nullptr;
    flushChanges();
    return addNewRecordToParent(*index, name);
}

Ref<const TQIndexRecord> TQIndexPaneViewController::addNewRecordToParent(const TQIndexRecordContainer& parent,
                                                                         const QString& name) {
    // Records are made in the document's soup, so without an owner or a soup nothing is created.
    // An empty name skips setName() altogether and does not store a lone terminator.
    const Ref<TQSoup> soup = owner_ ? owner_->soup() : nullptr;
    if (!soup) return nullptr;
    const Ref<const TQIndexRecord> record = TQIndexRecord::indexRecordWithSoup(*soup);
    if (!name.isEmpty()) record->setName(AttributedString::make(name + kEndOfText));
    addRecordToParent(*record, parent);
    return record;
}

void TQIndexPaneViewController::addRecordToParent(const TQIndexRecord& record, const TQIndexRecordContainer& parent) {
    // The text filter is cleared because it could hide the new record. Tag and marker filters stay
    // in force, so the record may still have no row; then the selection is emptied and no editor
    // opens.
    browser_->setTextFilter(QString());
    parent.addRecord(record);
    // The browser rebuilds its rows on the change notice; the new row is then there.
    const TQIndexRecordItem item = browser_->recordItemForRecord(record);
    browser_->setSelectedRecordItems(item ? TQIndexRecordItemList{item} : TQIndexRecordItemList{});
    if (!item) return;
    expandIndexRecord(record);
    // The editor exists only if the reload inside expandIndexRecord() asked for the record's cell.
    // Without a table there is none, and the record is added but not opened for typing.
    if (editor_) editor_->editName();
}

void TQIndexPaneViewController::insertMarkForSelectedRecord() {
    // With several records selected, the mark is made for the first of them only.
    const TQIndexRecordItemList& selected = browser_->selectedRecordItems();
    if (selected.empty()) return;
    if (const TQIndexRecord* record = TQIndexRecordBrowserController::recordOfItem(*selected.front()))
        insertMarkForRecord(*record);
}

void TQIndexPaneViewController::insertMarkForRecord(const TQIndexRecord& record) {
    // A name still being typed is written before the owner reads the record for the mark.
    flushChanges();
    if (owner_) owner_->insertIndexMarkForIndexRecord(record);
}

// Finds the container by searching the current index from the top, and stops at the first one that
// has the record among its direct children. The result is null when no index is current or the
// record is not in it.
Ref<const TQIndexRecordContainer> TQIndexPaneViewController::parentOfRecord(const TQIndexRecord& record) const {
    const Ref<const TQIndex>& index = browser_->currentDocumentIndex();
    if (!index) return nullptr;
    Ref<const TQIndexRecordContainer> parent;
    index->walkStructureWithIndent(0, [&](std::int64_t, const TQIndexRecordContainer& container, bool* stop) {
        if (containerHoldsRecord(container, record)) {
            parent = Ref<const TQIndexRecordContainer>(&container);
            *stop = true;
        }
    });
    return parent;
}

void TQIndexPaneViewController::addChildRecord(const TQIndexRecord& record) {
    flushChanges();
    // The empty name leaves the record unnamed; addRecordToParent() then opens it with the name
    // ready for typing.
    addNewRecordToParent(record, QString());
}

void TQIndexPaneViewController::addSiblingRecord(const TQIndexRecord& record) {
    const Ref<const TQIndexRecordContainer> parent = parentOfRecord(record);
    if (!parent) return;
    flushChanges();
    addNewRecordToParent(*parent, QString());
}

void TQIndexPaneViewController::duplicateRecord(const TQIndexRecord& record) {
    // Flushing comes before the copy so that the duplicate includes edits that were not yet
    // written.
    flushChanges();
    const Ref<const TQIndexRecordContainer> parent = parentOfRecord(record);
    if (!parent) return;
    const auto copy = record.duplicate();
    const auto* duplicate = static_cast<const TQIndexRecord*>(copy.get());
    if (!duplicate) return;
    // The new name is built from plain text: "Rose" with its terminator becomes "Rose copy" with a
    // terminator. Attributes of the old name do not carry over to the copy's name.
    QString name = record.name() ? record.name()->string() : QString();
    if (name.endsWith(kEndOfText)) name.chop(1);
    duplicate->setName(AttributedString::make(name + IndexTr::tr(" copy") + kEndOfText));
    addRecordToParent(*duplicate, *parent);
}

void TQIndexPaneViewController::deleteRecord(const TQIndexRecord& record) {
    flushChanges();
    const Ref<const TQIndex> index = browser_->currentDocumentIndex();
    if (!index) return;
    // The editor goes before its record is removed, so that no notice of the change makes it
    // adjust to a record that has left the index.
    dropRecordEditor();
    index->removeRecords({Ref<const TQIndexRecord>(&record)});
    if (owner_) owner_->garbageCollectDocumentIndexes();
}

void TQIndexPaneViewController::expandIndexRecord(const TQIndexRecord& record) {
    flushChanges();
    // While the counter is above zero, reloadExpandedItem() ignores the browser's notice.
    // Otherwise the table would be reloaded once by the notice and once more below, with an editor
    // made and dropped in between.
    ++blockReloadExpandedItem_;
    browser_->setExpandedRecordItem(browser_->recordItemForRecord(record));
    --blockReloadExpandedItem_;
    // With editor_ empty, the reload that follows makes cellViewForRow() create a new editor for
    // the record now expanded.
    dropRecordEditor();
    if (table_) {
        reloadRecordsTable();
        table_->setSelection(browser_->selectedRecordIndexesSet());
        table_->scrollToShowSelection();
    }
    if (owner_) owner_->minWidthChangedForIndexPaneController(*this);
}

// Also called when no record is open, as after a drop. It then comes down to rebuilding the rows,
// restoring the browser's selection and telling the owner about the width.
void TQIndexPaneViewController::collapseIndexRecord() {
    flushChanges();
    ++blockReloadExpandedItem_;
    browser_->setExpandedRecordItem(nullptr);
    --blockReloadExpandedItem_;
    // The editor may be running the collapse; it goes once the table let its cell go.
    if (editor_) editor_.release()->deleteLater();
    if (table_) {
        reloadRecordsTable();
        table_->setSelection(browser_->selectedRecordIndexesSet());
    }
    if (owner_) owner_->minWidthChangedForIndexPaneController(*this);
}

// editor_ is empty at once, so the next reload can make a new editor, while the old object lives
// until control returns to the event loop because the call may come from inside it. Nothing is
// written here: a caller that wants to keep the text flushes first.
void TQIndexPaneViewController::dropRecordEditor() {
    if (editor_) editor_.release()->deleteLater();
}

QString TQIndexPaneViewController::titleForIndexRecordReference(const TQIndexRecordReference& reference) {
    // Scope value 1 is the one that counts paragraphs: a size of 1 reads "One Paragraph" and a
    // size of 3 reads "3 Paragraphs". Other scopes use their own description, and a missing scope
    // leaves its place in the title empty.
    QString scope;
    if (reference.scope && reference.scope->value() == 1)
        scope = reference.scopeSize == 1 ? IndexTr::tr("One Paragraph")
                                         : IndexTr::tr("%1 Paragraphs").arg(reference.scopeSize);
    else if (reference.scope)
        scope = reference.scope->stringDescription();
    // The three texts go in with a single arg() call, which replaces all places at once. A percent
    // sign with a digit inside one of the texts is therefore not taken for another place. Page 12
    // with three paragraphs and a type described as "Bold" gives "12 (Bold, 3 Paragraphs)".
    return IndexTr::tr("%1 (%2, %3)")
        .arg(reference.pageNumberString, reference.type ? reference.type->stringDescription() : QString(), scope);
}

// ---- Display

QString TQIndexPaneViewController::browserBlockingCaption() const {
    // An empty caption means that the table is shown, so any listed row settles the matter. With
    // no rows, the tests go from no indexes at all, to records that exist but are filtered out, to
    // an index that is really empty.
    if (!browser_->recordItems().empty()) return {};
    if (browser_->documentIndexes().empty()) return IndexTr::tr("No Indexes");
    const Ref<const TQIndex>& index = browser_->currentDocumentIndex();
    if (index && !index->records().empty()) return IndexTr::tr("No Filter Results");
    return IndexTr::tr("No Records in Index");
}

void TQIndexPaneViewController::adjustBrowserBlocking() {
    if (!browserPane_) return;
    const QString caption = browserBlockingCaption();
    blockView_->setText(caption);
    browserPane_->setCurrentIndex(caption.isEmpty() ? 0 : 1);
}

void TQIndexPaneViewController::adjustButtons() {
    // makeView() creates both buttons together with the rest of the pane, so this one pointer
    // tells whether either can be used.
    if (!newRecordButton_) return;
    newRecordButton_->setEnabled(browser_->currentDocumentIndex() != nullptr);
    insertMarkButton_->setEnabled(!browser_->selectedRecordItems().empty());
}

void TQIndexPaneViewController::refreshDocumentIndexesPopup() {
    if (!indexesPopup_) return;
    // Clearing and refilling moves the combo box's current item several times. Blocking its
    // signals keeps these steps from looking like changes to anyone connected.
    const QSignalBlocker block(indexesPopup_);
    indexesPopup_->clear();
    const TQIndexList& indexes = browser_->documentIndexes();
    if (indexes.empty()) {
        indexesPopup_->addItem(IndexTr::tr("<No Index>"));
        indexesPopup_->setEnabled(false);
        adjustDocumentIndexOptionsPopup();
        return;
    }
    indexesPopup_->setEnabled(true);
    // Falls back to the first item when no index is current or the current one is not in the list.
    int at = 0;
    const Ref<const TQIndex>& current = browser_->currentDocumentIndex();
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        indexesPopup_->addItem(paneIndexName(*indexes[i]));
        if (current && indexes[i]->isEqual(*current)) at = int(i);
    }
    indexesPopup_->setCurrentIndex(at);
    adjustDocumentIndexOptionsPopup();
}

// The menu is built anew each time because its titles carry the current index's name and its items
// are enabled according to what exists. With no current index the titles use a general word, and
// the rename and delete items are disabled.
void TQIndexPaneViewController::adjustDocumentIndexOptionsPopup() {
    if (!optionsButton_) return;
    const Ref<const TQIndex>& current = browser_->currentDocumentIndex();
    const QString name = current ? paneIndexName(*current) : IndexTr::tr("index");
    auto menu = std::make_unique<QMenu>();
    menu->setWindowTitle(IndexTr::tr("Index Options"));
    const auto add = [&](const QString& title, bool enabled, void (TQIndexPaneViewController::*command)()) {
        QAction* action = menu->addAction(title);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    };
    add(IndexTr::tr("New Index..."), true, &TQIndexPaneViewController::newDocumentIndexAsking);
    add(IndexTr::tr("Rename \"%1\"").arg(name), current != nullptr, &TQIndexPaneViewController::renameDocumentIndex);
    add(IndexTr::tr("Delete \"%1\"").arg(name), current != nullptr, &TQIndexPaneViewController::deleteDocumentIndex);
    menu->addSeparator();
    add(IndexTr::tr("Edit Index Attributes"), current != nullptr, &TQIndexPaneViewController::configureDocumentIndex);
    add(IndexTr::tr("Insert Index for \"%1\"").arg(name), !browser_->documentIndexes().empty(),
        &TQIndexPaneViewController::insertIndexForDocumentIndex);
    // The button receives the new menu before the assignment below destroys the former one, so it
    // does not hold a deleted menu in between.
    optionsButton_->setMenu(menu.get());
    optionsMenu_ = std::move(menu);
}

// ---- Index commands

void TQIndexPaneViewController::newDocumentIndex(bool ask) {
    if (!owner_) return;
    flushChanges();
    // Without asking, the default title is used as it is. When asking, it is only the panel's
    // initial text, and a cancelled panel or an empty name adds no index.
    std::optional<QString> name = IndexTr::tr("untitled index");
    if (ask) {
        TQStringPanelRequest request;
        request.initialString = *name;
        request.title = IndexTr::tr("New Index");
        name = nameGetter_ ? nameGetter_(request) : std::nullopt;
    }
    if (name && !name->isEmpty())
        if (const Ref<const TQIndex> index = owner_->addNewDocumentIndex(*name)) {
            refresh();
            browser_->setCurrentDocumentIndex(index.get());
        }
    refreshDocumentIndexesPopup();
}

void TQIndexPaneViewController::renameDocumentIndex() {
    // The Ref keeps the index alive while the name panel is open, whatever happens to the
    // browser's current index in the meantime.
    const Ref<const TQIndex> index = browser_->currentDocumentIndex();
    if (!index) return;
    flushChanges();
    TQStringPanelRequest request;
    request.initialString = paneIndexName(*index);
    request.title = IndexTr::tr("Rename Index");
    const std::optional<QString> name = nameGetter_ ? nameGetter_(request) : std::nullopt;
    if (!name) return;
    index->setName(AttributedString::make(*name + kEndOfText));
    refreshDocumentIndexesPopup();
}

void TQIndexPaneViewController::deleteDocumentIndex() {
    const Ref<const TQIndex> index = browser_->currentDocumentIndex();
    if (!index || !owner_) return;
    flushChanges();
    // The position has to be found now: this is a reference to the browser's own list, which is
    // replaced after the deletion.
    const TQIndexList& before = browser_->documentIndexes();
    std::size_t position = 0;
    while (position < before.size() && before[position].get() != index.get()) ++position;
    dropRecordEditor();
    owner_->deleteDocumentIndex(*index);
    // The list is set directly and not through refresh(), which can fall back to the first index
    // when none is current and so get ahead of the choice made below.
    browser_->setDocumentIndexes(owner_->documentIndexes());
    const TQIndexList& after = browser_->documentIndexes();
    const std::size_t n = after.size();
    // Selects the index that moves into the freed place, or the one before it if the last was
    // deleted. Of three, deleting position 0 selects the new 0; deleting position 2 leaves two,
    // and 2 >= 2 gives 1. Deleting the only one gives 0, which is not below 0 remaining, so none
    // is current.
    const std::size_t chosen = position > 0 && position >= n ? position - 1 : position;
    browser_->setCurrentDocumentIndex(chosen < n ? after[chosen].get() : nullptr);
    refreshDocumentIndexesPopup();
    adjustBrowserBlocking();
    adjustButtons();
}

void TQIndexPaneViewController::configureDocumentIndex() {
    const Ref<const TQIndex> index = browser_->currentDocumentIndex();
    if (!index || !owner_) return;
    flushChanges();
    const Ref<const Dictionary> attributes = index->indexDisplayAttributes();
    const Ref<const AttributedString> name = index->name();
    const std::optional<TQIndexAttributesEditor::Result> result = TQIndexAttributesEditor::editIndexAttributes(
        attributes ? *attributes : Dictionary(), owner_->styleEnvironment(), name ? *name : AttributedString(),
        owner_->baseDirection(), view() ? view()->window() : nullptr);
    // A cancelled editor leaves the index untouched. Otherwise attributes and name are both
    // written, and the name is stored as the editor returned it, with no terminator added here.
    if (!result) return;
    index->setDisplayAttributes(result->attributes.get());
    index->setName(result->name);
    refreshDocumentIndexesPopup();
}

// ---- Dragging

TQIndexSet TQIndexPaneViewController::filterDragRows(TQNewTableView&, TQIndexSet rows) {
    // An empty set leaves nothing to drag, so records can be moved only while no filter is on.
    return browser_->isFiltered() ? TQIndexSet{} : rows;
}

std::unique_ptr<QMimeData> TQIndexPaneViewController::dragDataForRows(TQNewTableView&, const TQIndexSet& rows) {
    TQIndexRecordList records;
    // Rows without a record are left out, and if none remain the null result offers no data to
    // drag.
    for (const std::uint64_t row : rows)
        if (const TQIndexRecord* record = recordAtRow(std::size_t(row))) records.emplace_back(record);
    return records.empty() ? nullptr : dragDataForRecords(records);
}

std::unique_ptr<QMimeData> TQIndexPaneViewController::dragDataForRecords(const TQIndexRecordList& records) const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    QStringList keys;
    for (const Ref<const TQIndexRecord>& record : records) keys << record->soupKey();
    // Keys travel instead of pointers, so the drop finds the records in the index as it stands at
    // that time, even if the rows were rebuilt during the drag.
    out << dragToken_ << keys;
    auto data = std::make_unique<QMimeData>();
    data->setData(kIndexRowsDragType, bytes);
    return data;
}

// Accepts a drag as a whole or not at all. The data must read without error, carry this
// controller's token and name at least one record, and every key must be found in the current
// index; one missing record refuses the rest too.
std::optional<TQIndexRecordList> TQIndexPaneViewController::draggedRecords(const QMimeData& data) const {
    const Ref<const TQIndex>& index = browser_->currentDocumentIndex();
    if (!index || !data.hasFormat(kIndexRowsDragType)) return std::nullopt;
    QDataStream in(data.data(kIndexRowsDragType));
    QString token;
    QStringList keys;
    in >> token >> keys;
    if (in.status() != QDataStream::Ok || token != dragToken_ || keys.isEmpty()) return std::nullopt;
    TQIndexRecordList records;
    for (const QString& key : keys) {
        const Ref<const TQIndexRecord> record = index->recordWithID(key);
        if (!record) return std::nullopt;
        records.push_back(record);
    }
    return records;
}

// Returns the position to use, or an empty one to refuse the drop. Nothing is changed here;
// acceptRecordDrop() reads the data again and repeats the tests it depends on.
TQNewTableViewDragPosition TQIndexPaneViewController::validateRecordDrop(TQNewTableViewDragPosition position,
                                                                         const QMimeData& data) {
    using Relative = TQNewTableViewDragPosition::Relative;
    const std::optional<TQIndexRecordList> dragged = draggedRecords(data);
    const Ref<const TQIndex>& index = browser_->currentDocumentIndex();
    const TQIndexRecordItemList& items = browser_->recordItems();
    if (!dragged || !index || position.row >= items.size()) return TQMakeEmptyDragPosition();
    switch (position.relativePosition) {
    case Relative::on: {
        const TQIndexRecord* target = recordAtRow(position.row);
        if (!target) return TQMakeEmptyDragPosition();
        // By the stored structure: a record shown under a duplicate is still below the original.
        for (const Ref<const TQIndexRecord>& record : *dragged)
            if (record->soupKey() == target->soupKey() || record->recordWithID(target->soupKey()))
                return TQMakeEmptyDragPosition();
        return position;
    }
    case Relative::above:
    case Relative::below: {
        // Gaps count only at the top level. With rows at levels 0, 1, 1, 0 a drop below row 2 or
        // above row 3 is the same gap and is accepted, since row 3 is at level 0. A drop above row
        // 1 would fall inside a record and is refused.
        const bool between = position.relativePosition == Relative::above
                                 ? items[position.row]->indentLevel() == 0
                                 : position.row + 1 == items.size() || items[position.row + 1]->indentLevel() == 0;
        // A drop into a gap brings records to the top level. If all dragged records are already
        // there the drop is refused, so at least one has to come from deeper down.
        const bool someBelowTheTop =
            std::any_of(dragged->begin(), dragged->end(),
                        [&](const Ref<const TQIndexRecord>& r) { return !containerHoldsRecord(*index, *r); });
        if (!between || !someBelowTheTop) return TQMakeEmptyDragPosition();
        position.indentLevel = 0;
        return position;
    }
    default: return TQMakeEmptyDragPosition();
    }
}

bool TQIndexPaneViewController::acceptRecordDrop(TQNewTableViewDragPosition position, const QMimeData& data) {
    using Relative = TQNewTableViewDragPosition::Relative;
    const std::optional<TQIndexRecordList> dragged = draggedRecords(data);
    const Ref<const TQIndex> index = browser_->currentDocumentIndex();
    if (!dragged || !index) return false;
    flushChanges();
    // A drop into a gap goes to the index itself. The records are then appended after its present
    // top-level records, whichever gap was hit.
    Ref<const TQIndexRecordContainer> target = index;
    if (position.relativePosition == Relative::on) {
        const TQIndexRecord* shown = recordAtRow(position.row);
        // The row shows its own object for the record, so the stored one is looked up by key. If
        // it cannot be found, the drop ends here with the index unchanged.
        target = shown ? Ref<const TQIndexRecordContainer>(index->recordWithID(shown->soupKey())) : nullptr;
        if (!target) return false;
        // A record must not become its own child or move below itself: it would be taken out of
        // its old parent and then hang only from its own subtree, out of reach from the index.
        for (const Ref<const TQIndexRecord>& record : *dragged)
            if (record->soupKey() == target->soupKey() || record->recordWithID(target->soupKey())) return false;
    }
    QSet<QString> keys;
    for (const Ref<const TQIndexRecord>& record : *dragged) keys.insert(record->soupKey());
    // Every container of the index, each once, before any changes.
    std::vector<Ref<const TQIndexRecordContainer>> containers;
    // The containers are collected before the loop below changes their lists, so the walk does not
    // run over a structure that is being altered.
    index->walkStructureWithIndent(
        0, [&](std::int64_t, const TQIndexRecordContainer& container, bool*) { containers.emplace_back(&container); });
    // The dragged records leave wherever they stand, inside each other too.
    for (const Ref<const TQIndexRecordContainer>& container : containers) {
        // If A holds B, B holds C, and both B and C are dragged to D, then A loses B and B loses
        // C. D receives B and C side by side.
        TQIndexRecordList kept;
        for (const Ref<const TQIndexRecord>& child : container->records())
            if (!keys.contains(child->soupKey())) kept.push_back(child);
        container->setRecords(kept);
    }
    // Read after the removal, so a record that was already in the target moves to the end and is
    // not listed twice. With children A, B, C, dragging A onto their parent gives B, C, A.
    TQIndexRecordList children = target->records();
    children.insert(children.end(), dragged->begin(), dragged->end());
    target->setRecords(children);
    // Closes an open record and rebuilds the rows for the new structure before the dropped records
    // are looked up and selected.
    collapseIndexRecord();
    TQIndexRecordItemList selected;
    for (const Ref<const TQIndexRecord>& record : *dragged)
        if (TQIndexRecordItem item = browser_->recordItemForRecord(*record)) selected.push_back(item);
    browser_->setSelectedRecordItems(selected);
    return true;
}

// Gives each marker once, in the order in which the selection first shows it; records without a
// marker or with value 0 add nothing. Markers are compared by pointer. Records marked red, none,
// red, blue give red and blue.
std::vector<const TQMarkerType*> TQIndexPaneViewController::selectedMarkings() const {
    std::vector<const TQMarkerType*> markers;
    for (const TQIndexRecordItem& item : browser_->selectedRecordItems()) {
        const TQIndexRecord* record = TQIndexRecordBrowserController::recordOfItem(*item);
        const TQMarkerType* marker = record ? record->marker() : nullptr;
        if (!marker || marker->value() == 0) continue;
        if (std::find(markers.begin(), markers.end(), marker) == markers.end()) markers.push_back(marker);
    }
    return markers;
}

void TQIndexPaneViewController::applyMarker(const TQMarkerType* marker) {
    flushChanges();
    // A copy of the list, since setting a marker can make the browser rebuild its rows and
    // selection while the loop is running.
    const TQIndexRecordItemList selected = browser_->selectedRecordItems();
    for (const TQIndexRecordItem& item : selected)
        if (const TQIndexRecord* record = TQIndexRecordBrowserController::recordOfItem(*item))
            record->setMarker(marker);
    if (table_) reloadRecordsTable();
}

void TQIndexPaneViewController::insertIndexForDocumentIndex() {
    if (owner_ && browser_->currentDocumentIndex())
        owner_->insertIndexForDocumentIndex(*browser_->currentDocumentIndex());
}

// ---- Table

const TQIndexRecord* TQIndexPaneViewController::recordAtRow(std::size_t row) const {
    // Null for a row past the end and for an item without a record. Callers rely on a non-null
    // result to prove that the row is a valid position in recordItems().
    const TQIndexRecordItemList& items = browser_->recordItems();
    return row < items.size() ? TQIndexRecordBrowserController::recordOfItem(*items[row]) : nullptr;
}

std::optional<std::size_t> TQIndexPaneViewController::rowOfRecord(const TQIndexRecord& record) const {
    // Records are compared by key: each reading of a list makes its own objects.
    const TQIndexRecordItemList& items = browser_->recordItems();
    // A record that is listed in several places gives the first of its rows.
    for (std::size_t row = 0; row < items.size(); ++row)
        if (const TQIndexRecord* shown = recordAtRow(row); shown && shown->soupKey() == record.soupKey()) return row;
    return std::nullopt;
}

double TQIndexPaneViewController::rowHeight(std::size_t row, TQNewTableView&) {
    const TQIndexRecordItemList& items = browser_->recordItems();
    const TQIndexRecordItem& expanded = browser_->expandedRecordItem();
    // The opened record is tested first and takes the height of its editor. Next comes the row
    // with a name edit, and all other rows share one height.
    if (expanded && row < items.size() && items[row]->isEqual(*expanded))
        return TQIndexRecordEditController::rowHeightForIndexRecord();
    // The name editor gets the width left beside the margin and the indentation. In a table 300
    // wide with the margin of 8, a row at level 2 and an indent width of, say, 12 leaves 300 - (8
    // + 24) = 268.
    if (nameEditor_ && nameRow_->view()->rowIndex() == row)
        return nameEditor_->rowHeightForWidth(
            table_ ? table_->width() - (table_->leadingCellMargin() +
                                        double(indentLevelForRow(row, *table_)) * table_->indentLevelWidth())
                   : 0);
    return kRowHeight;
}

std::size_t TQIndexPaneViewController::indentLevelForRow(std::size_t row, TQNewTableView&) {
    const TQIndexRecordItemList& items = browser_->recordItems();
    return row < items.size() ? std::size_t(items[row]->indentLevel()) : 0;
}

// Returns one of three cells: the record editor's for the opened record, the name editor's for the
// row being renamed, or a new plain one. The first two belong to their editors and come back at
// each reload.
TQNewTableViewCellView* TQIndexPaneViewController::cellViewForRow(std::size_t row, TQNewTableView&) {
    const TQIndexRecordItemList& items = browser_->recordItems();
    const TQIndexRecordItem& expanded = browser_->expandedRecordItem();
    const TQIndexRecord* record = recordAtRow(row);
    if (record && expanded && items[row]->isEqual(*expanded)) {
        // An editor already open on this record is used again, so a table reload does not throw
        // away what is being typed. Only a different record replaces it.
        if (!editor_ || !editor_->indexRecord()->isEqual(*record))
            editor_.reset(new TQIndexRecordEditController(*this, Ref<const TQIndexRecord>(record)));
        return editor_->cellView();
    }
    if (nameEditor_ && nameRow_->view()->rowIndex() == row) return nameEditor_->cellView();
    auto* cell = new TQNewTableViewCellView;
    cell->resize(200, 30);
    cell->setMinContentWidth(TQIndexRecordView::kMinWidth);
    auto* view = new TQIndexRecordView;
    if (record) {
        view->setRowIndex(row);
        view->setTitle(record->plainName());
        view->setIsAlias(!record->aliasTargetID().isEmpty());
        view->setTagIcon(TQIndexRecordIcon(*record));
        view->setMarker(record->marker());
    }
    cell->setContentView(view);
    return cell;
}

QString TQIndexPaneViewController::displayTextForRow(std::size_t row, TQNewTableView&) {
    const TQIndexRecord* record = recordAtRow(row);
    return record ? record->plainName() : QString();
}

QVariant TQIndexPaneViewController::decorationForRow(std::size_t row, TQNewTableView&) {
    const TQIndexRecord* record = recordAtRow(row);
    return record ? QVariant(TQIndexRecordIcon(*record)) : QVariant();
}

void TQIndexPaneViewController::cellRemoved(TQNewTableViewCellView* cell) {
    // The record editor keeps its cell.
    if (editor_ && editor_->cellView() == cell) return;
    // The name editor's cell is kept for the same reason: the next reload asks for it again, and
    // its editor disposes of it.
    if (nameEditor_ && nameEditor_->cellView() == cell) return;
    cell->deleteLater();
}

void TQIndexPaneViewController::selectionChanged(TQNewTableView&, const TQIndexSet&, const TQIndexSet& to) {
    // Carries the table's selection to the browser. The opposite way is refreshRecordDisplay(),
    // which sets the table's selection from the browser.
    browser_->selectRows(to);
    adjustButtons();
    markingsClient_.selectionDidChange();
}

bool TQIndexPaneViewController::handleClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
    // The second press of an Alt-double-click marks instead.
    if (!(event.modifiers & Qt::AltModifier) || event.clickCount != 1 || !table_ || !recordAtRow(row)) return false;
    table_->setSelection(TQIndexSet{row}, true);
    startEditingRecordNameAtRow(row);
    return true;
}

bool TQIndexPaneViewController::handleSoftClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
    TQNewTableViewCellView* cell = table_ ? table_->cellForRowIndex(row) : nullptr;
    auto* view = cell ? qobject_cast<TQIndexRecordView*>(cell->contentView()) : nullptr;
    // Only a click on the title itself starts an edit. The event is in table coordinates and is
    // mapped to the view first. A cell whose content is not a record view fails the cast, which
    // leaves the opened record's editor alone.
    if (!view || !view->hitTestTitle(view->mapFrom(table_, event.position.toPoint()))) return false;
    startEditingRecordNameAtRow(row);
    return true;
}

void TQIndexPaneViewController::insertNewline() {
    // With no row or several rows selected it is not clear which name is meant, so nothing
    // happens.
    if (!table_ || table_->selection().size() != 1) return;
    startEditingRecordNameAtRow(std::size_t(*table_->selection().begin()));
}

// ---- Name editing

void TQIndexPaneViewController::startEditingRecordNameAtRow(std::size_t row) {
    // A second request for the row already being edited keeps the edit and its text as they are.
    if (nameEditor_ && nameRow_->view()->rowIndex() == row) return;
    if (!table_ || !recordAtRow(row)) return;
    if (nameEditor_) finishRecordNameEditing(true);
    // The record is looked up only after the former edit has ended, because writing that name can
    // rebuild the rows and put another record, or none, at this position.
    const TQIndexRecord* record = recordAtRow(row);
    // The opened record edits its name in its editor.
    const TQIndexRecordItem& expanded = browser_->expandedRecordItem();
    if (!record || (expanded && browser_->recordItems()[row]->isEqual(*expanded))) return;
    auto* view = new TQIndexRecordView;
    view->setRowIndex(row);
    view->setTitle(record->plainName());
    view->setIsAlias(!record->aliasTargetID().isEmpty());
    view->setTagIcon(TQIndexRecordIcon(*record));
    view->setMarker(record->marker());
    view->setEditable(true);
    auto editor = std::make_unique<TQNewTableViewCellTitleEditController>();
    editor->setOwner(this);
    editor->setTitle(AttributedString::make(record->plainName() + kEndOfText));
    auto nameRow = std::make_unique<NameRow>(view);
    editor->setCellContentView(nameRow.get());
    // Both members are set before the reload, because cellViewForRow() finds the editor's cell
    // through them, and editing starts only once the cell stands in the table. They are set and
    // cleared together: code that finds nameEditor_ set uses nameRow_ without a test of its own.
    nameEditor_ = std::move(editor);
    nameRow_ = std::move(nameRow);
    reloadRecordsTable();
    nameEditor_->startEditing();
}

void TQIndexPaneViewController::finishRecordNameEditing(bool write) {
    if (!nameEditor_) return;
    QString name = nameEditor_->modifiedTitle()->string();
    if (name.endsWith(kEndOfText)) name.chop(1);
    // The row number comes from the view, so the record must be fetched before the editor is
    // dropped. The Ref keeps it alive through the reload.
    const Ref<const TQIndexRecord> record(recordAtRow(nameRow_->view()->rowIndex()));
    // The editor goes before the name is written. A notice caused by setName() then finds no edit
    // in progress, and a nested flushChanges() does not finish the same edit twice.
    dropRecordNameEditor();
    // An unchanged name writes nothing; the new one keeps the old one's first attributes.
    if (write && record && name != record->plainName()) {
        const Ref<const AttributedString> old = record->name();
        // The attributes at position 0 are applied to the whole new name, so a name with mixed
        // formatting becomes uniform once it is edited here.
        record->setName(old && old->length() > 0 ? AttributedString::make(name + kEndOfText, old->attributesAtIndex(0))
                                                 : AttributedString::make(name + kEndOfText));
    }
    if (table_) {
        reloadRecordsTable();
        table_->setSelection(browser_->selectedRecordIndexesSet());
        table_->scrollToShowSelection();
    }
}

void TQIndexPaneViewController::dropRecordNameEditor() {
    // The row's view, which may be handling the key that ended the edit, goes once control returns.
    const QPointer<TQIndexRecordView> view = nameRow_ ? nameRow_->view() : nullptr;
    // The editor is destroyed before the content view object it was given. The view is watched
    // through a QPointer because it may already be destroyed along with the editor's cell.
    nameEditor_.reset();
    nameRow_.reset();
    if (view) {
        view->hide();
        view->deleteLater();
    }
}

const TQStyleEnvironment*
TQIndexPaneViewController::styleEnvironmentForCellTitleEditController(TQNewTableViewCellTitleEditController&) {
    return owner_ ? owner_->styleEnvironment().get() : nullptr;
}

std::optional<bool>
TQIndexPaneViewController::cellTitleEditControllerDoCommandBySelector(TQNewTableViewCellTitleEditController&,
                                                                      TQCommandId command) {
    // Return writes the name and the cancel command discards it. Any other command gets false, and
    // the edit goes on.
    if (command != TQCommandId::CancelOperation && command != TQCommandId::InsertNewline) return false;
    finishRecordNameEditing(command == TQCommandId::InsertNewline);
    // The field that had the focus is gone, so the focus returns to the table and the keyboard
    // works on the rows again.
    if (table_) table_->setFocus(Qt::OtherFocusReason);
    return true;
}

void TQIndexPaneViewController::doubleClickRow(std::size_t row, const TQTableMouseEvent& event, TQNewTableView&) {
    const TQIndexRecord* record = recordAtRow(row);
    if (!record) return;
    // The first press of an Alt-double-click has already started a name edit;
    // insertMarkForRecord() ends it by flushing before the mark is made.
    if (event.modifiers & Qt::AltModifier) return insertMarkForRecord(*record);
    const TQIndexRecordItem& expanded = browser_->expandedRecordItem();
    if (expanded && browser_->recordItems()[row]->isEqual(*expanded))
        collapseIndexRecord();
    else
        expandIndexRecord(*record);
}

std::unique_ptr<QMenu> TQIndexPaneViewController::menuForRow(std::size_t row, TQNewTableView&) {
    const TQIndexRecord* found = recordAtRow(row);
    return found ? contextMenuForRecord(*found) : nullptr;
}

std::unique_ptr<QMenu> TQIndexPaneViewController::contextMenuForRecord(const TQIndexRecord& found) {
    // The menu's actions capture this Ref, so the record stays alive even if the rows it was taken
    // from are rebuilt while the menu is open.
    const Ref<const TQIndexRecord> record(&found);
    auto menu = std::make_unique<QMenu>();
    const bool open = editor_ && editor_->indexRecord()->isEqual(*record);
    if (open) {
        menu->addAction(IndexTr::tr("Close record"), this, [this] { collapseIndexRecord(); });
    } else {
        menu->addAction(IndexTr::tr("Open record"), this, [this, record] { expandIndexRecord(*record); });
        menu->addSeparator();
        menu->addAction(IndexTr::tr("Edit Record Name"), this, [this, record] {
            // The row is looked up when the action runs, not when the menu is made, since it may
            // have moved or been filtered out by then.
            if (const std::optional<std::size_t> row = rowOfRecord(*record)) startEditingRecordNameAtRow(*row);
        });
    }
    menu->addSeparator();
    menu->addAction(IndexTr::tr("Add child record"), this, [this, record] { addChildRecord(*record); });
    menu->addAction(IndexTr::tr("Add sibling record"), this, [this, record] { addSiblingRecord(*record); });
    menu->addAction(IndexTr::tr("Duplicate record"), this, [this, record] { duplicateRecord(*record); });
    menu->addSeparator();
    menu->addAction(IndexTr::tr("Delete record"), this, [this, record] { deleteRecord(*record); });
    menu->addSeparator();
    menu->addAction(IndexTr::tr("Manage Manually Entered Locators"), this, [this, record] {
        auto* popover = new TQManualLocatorsPopover;
        popover->setLocators(record->manualLocators());
        // The locators are written only when the popover reports completion. The popover is also
        // the connection's context object, so the handler goes away with it.
        connect(popover, &TQManualLocatorsPopover::completed, popover, [record, popover] {
            record->setManualLocators(popover->locators());
            popover->deleteLater();
        });
        // Points at the record's own cell when it has one, and otherwise at the table as a whole.
        QWidget* anchor = table_;
        if (const std::optional<std::size_t> row = rowOfRecord(*record))
            if (QWidget* cell = table_->cellForRowIndex(*row)) anchor = cell;
        popover->showForView(anchor);
    });
    menu->addSeparator();
    menu->addAction(IndexTr::tr("Insert Index Mark for record"), this,
                    [this, record] { insertMarkForRecord(*record); });
    // The marks are asked for once, while the menu is being built. Each action keeps its own
    // location, and without any marks there is no submenu.
    const std::vector<TQIndexRecordReference> references =
        owner_ ? owner_->indexRecordReferencesForIndexRecord(*record) : std::vector<TQIndexRecordReference>{};
    if (!references.empty()) {
        QMenu* marks = menu->addMenu(IndexTr::tr("Index Marks"));
        for (const TQIndexRecordReference& reference : references) {
            const Ref<const TQDocumentTextRange> location = reference.location;
            marks->addAction(titleForIndexRecordReference(reference), this, [this, location] {
                if (owner_ && location) owner_->jumpToIndexRecordReferenceAtLocation(*location);
            });
        }
    }
    return menu;
}

void TQIndexPaneViewController::deleteSelectedRows(TQNewTableView&) {
    const Ref<const TQIndex> index = browser_->currentDocumentIndex();
    // A copy, because flushing and dropping the editor can change the browser's selection before
    // the records are collected from it.
    const TQIndexRecordItemList selected = browser_->selectedRecordItems();
    // An empty selection is answered with a beep so that the key press does not seem to be lost.
    if (!index || selected.empty()) return TQSystemBeep();
    flushChanges();
    dropRecordEditor();
    TQIndexRecordList records;
    for (const TQIndexRecordItem& item : selected)
        if (const TQIndexRecord* r = TQIndexRecordBrowserController::recordOfItem(*item))
            records.push_back(Ref<const TQIndexRecord>(r));
    index->removeRecords(records);
    if (owner_) owner_->garbageCollectDocumentIndexes();
}

// ---- Browser

void TQIndexPaneViewController::refreshDocumentIndexDisplay(TQIndexRecordBrowserController&) {
    refreshDocumentIndexesPopup();
    adjustBrowserBlocking();
}

// The light update: cells stay, and only the selection, the open editor and the buttons are
// adjusted. When the rows themselves have changed, reloadRecordDisplay() rebuilds them.
void TQIndexPaneViewController::refreshRecordDisplay(TQIndexRecordBrowserController&) {
    if (!table_) return;
    table_->setSelection(browser_->selectedRecordIndexesSet());
    table_->update();
    if (editor_) editor_->adjustToRecord();
    adjustButtons();
    markingsClient_.selectionDidChange();
}

void TQIndexPaneViewController::reloadDocumentIndexDisplay(TQIndexRecordBrowserController&) {
    refreshDocumentIndexesPopup();
    adjustBrowserBlocking();
    adjustButtons();
}

// The one place that reloads the table, so the counter covers every reload. It does not test
// table_; callers do that first.
void TQIndexPaneViewController::reloadRecordsTable() {
    ++recordsTableReloads_;
    table_->reloadData();
}

void TQIndexPaneViewController::reloadRecordDisplay(TQIndexRecordBrowserController&) {
    if (!table_) return;
    reloadRecordsTable();
    // The selection is given as row numbers, so it can be set only once the new rows exist.
    // Scrolling to it comes last for the same reason.
    table_->setSelection(browser_->selectedRecordIndexesSet());
    adjustBrowserBlocking();
    adjustButtons();
    table_->scrollToShowSelection();
}

void TQIndexPaneViewController::reloadFilterDisplay(TQIndexRecordBrowserController&) {
    if (!filterField_) return;
    // While the counter is up, the filter field's textChanged handler returns at once; without it,
    // showing the browser's filter would set that filter again.
    ++adjusting_;
    // Text that already matches is left alone, because setText() would move the cursor to the end
    // while the user is typing in the middle.
    if (filterField_->text() != browser_->textFilter()) filterField_->setText(browser_->textFilter());
    tagFilter_->setTagSet(browser_->tagFilter());
    const TQIndexMarkerList& markers = browser_->markerFilter();
    markerFilter_->setMarkerSet(markers.empty() ? std::nullopt : std::optional<TQIndexMarkerList>(markers));
    --adjusting_;
}

void TQIndexPaneViewController::reloadExpandedItem(TQIndexRecordBrowserController&) {
    // The counter is raised by expandIndexRecord() and collapseIndexRecord(), which do this work
    // themselves. Only changes of the opened record that start elsewhere are handled here, and the
    // editor is then dropped without a flush.
    if (blockReloadExpandedItem_ > 0) return;
    dropRecordEditor();
    if (table_) reloadRecordsTable();
}

void TQIndexPaneViewController::reloadTagRepertoireDisplay(TQIndexRecordBrowserController&) {
    if (tagFilter_) tagFilter_->reloadRepertoire();
}

Ref<TQSoup> TQIndexPaneViewController::soupForRecordEditController(TQIndexRecordEditController&) {
    return owner_ ? owner_->soup() : nullptr;
}

// The tag filter reports here because makeView() made this controller its owner; the marker filter
// uses a signal instead.
void TQIndexPaneViewController::tagFilterChanged(TQTagFilter& filter) { browser_->setTagFilter(filter.tagSet()); }

}  // namespace kavrit
