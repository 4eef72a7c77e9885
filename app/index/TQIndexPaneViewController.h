#pragma once
// The index side pane of a document window: a popup of the document's indexes, a filter bar (text,
// tags, markers), the current index's records as an indented list, and the new-record and
// insert-mark buttons. One record at a time opens into the record editor inside its row. Records
// are added, duplicated and deleted straight in the index model, which makes the changes
// undoable; the record browser turns the model's notices into redisplays. A caption takes the
// list's place when it has no rows. Main thread only.

#include "app/index/TQIndexRecordEditController.h"

#include "app/controls/TQSidePaneController.h"
#include "app/lists/TQFilterButtons.h"
#include "app/lists/TQNewTableView.h"
#include "app/services/TQListMarkingsClient.h"
#include "app/views/TQNewTableViewCellTitleEditController.h"
#include "controller/TQDocumentIndexRecords.h"
#include "index/TQIndexRecordBrowserController.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kavrit {

class TQIndexPaneViewController;
class TQParagraphDirection;
class TQSoup;
class TQStyleEnvironment;
struct TQStringPanelRequest;

// The document's side of the pane.
class TQIndexPaneViewControllerOwner {
public:
    virtual ~TQIndexPaneViewControllerOwner() = default;
    virtual TQIndexList documentIndexes() = 0;
    virtual Ref<TQSoup> soup() = 0;
    virtual UndoManager* undoManager() = 0;
    // A new index of the name (with the default index style) added to the document, undoable.
    virtual Ref<const TQIndex> addNewDocumentIndex(const QString& name) = 0;
    // Deletes the records no index refers to, with their marks.
    virtual void garbageCollectDocumentIndexes() = 0;
    // A regular word mark of the record at the selection, when a mark may go there.
    virtual void insertIndexMarkForIndexRecord(const TQIndexRecord& record) = 0;
    // The record's marks in the main text, by page.
    virtual std::vector<TQIndexRecordReference> indexRecordReferencesForIndexRecord(const TQIndexRecord& record) = 0;
    // Selects the mark there and opens its editor.
    virtual void jumpToIndexRecordReferenceAtLocation(const TQDocumentTextRange& location) = 0;
    // The selected text as plain text, cut at a word to at most that many characters.
    virtual QString selectionAsFlattenedString(std::size_t maximumLength) = 0;
    // The pane's least width changed.
    virtual void minWidthChangedForIndexPaneController(TQIndexPaneViewController&) = 0;
    // Removes the index from the document, undoable, and collects the records no index reaches.
    virtual void deleteDocumentIndex(const TQIndex& index) = 0;
    // The generated index at the selection (the document's Insert Index).
    virtual void insertIndexForDocumentIndex(const TQIndex& index) = 0;
    // What the index attributes panel edits the styles of and draws its previews in.
    virtual Ref<TQStyleEnvironment> styleEnvironment() = 0;
    virtual const TQParagraphDirection* baseDirection() = 0;
};

class TQIndexPaneViewController final : public QObject,
                                        public TQSidePaneController,
                                        private TQNewTableViewDataSource,
                                        private TQIndexRecordBrowserControllerOwner,
                                        private TQIndexRecordEditControllerOwner,
                                        private TQTagFilterOwner,
                                        private TQNewTableViewCellTitleEditControllerOwner {
    Q_OBJECT
public:
    static constexpr unsigned kMinWidthWithOpenRecord = 270;
    static constexpr unsigned kMinWidth = 170;
    static constexpr double kRowHeight = 32;

    TQIndexPaneViewController();
    ~TQIndexPaneViewController() override;

    // Before the view is made: the browser follows the owner's undo manager.
    void setOwner(TQIndexPaneViewControllerOwner* owner);
    unsigned minWidthForView() const override;
    // Hands the browser the document's indexes.
    void refresh();
    void purgeModel() override;
    // Writes the opened record's pending edits.
    void flushChanges();
    void takeSnapshot(UndoManager& undoManager) { browser_->takeSnapshot(undoManager); }

    const Ref<const TQIndex>& selectedDocumentIndex() const { return browser_->currentDocumentIndex(); }
    QString selectedDocumentIndexID() const;
    // The first index of the key becomes current; an unknown key changes nothing. Kept until the
    // indexes arrive.
    void selectDocumentIndexWithID(QString identifier);

    // ---- Commands
    // A record named after the selected text (or "untitled record"); null when none could be made.
    Ref<const TQIndexRecord> newRecordButtonAction();
    // A new record of the current index (an "untitled index" is made when the document has none),
    // selected and opened with its name being edited; none without an index.
    Ref<const TQIndexRecord> createRecordWithName(const QString& name);
    void insertMarkForSelectedRecord();
    void insertMarkForRecord(const TQIndexRecord& record);
    void addChildRecord(const TQIndexRecord& record);
    void addSiblingRecord(const TQIndexRecord& record);
    void duplicateRecord(const TQIndexRecord& record);
    void deleteRecord(const TQIndexRecord& record);
    void expandIndexRecord(const TQIndexRecord& record);
    void collapseIndexRecord();
    void setCurrentDocumentIndex(const TQIndex* index);
    // The index commands of the options menu; each but the first acts on the current index.
    // Asking, the name comes from the name panel ("untitled index" proposed); none changes nothing.
    void newDocumentIndex(bool ask);
    void renameDocumentIndex();
    // The neighbour before it becomes current when it was the last, else the one in its place.
    void deleteDocumentIndex();
    // The index attributes panel over the index; Save stores its attributes and name.
    void configureDocumentIndex();
    void insertIndexForDocumentIndex();
    // ---- Dragging records under other records (siblings stay sorted by name): the drag data
    // names this pane and the records; nothing drags while a filter is set.
    std::unique_ptr<QMimeData> dragDataForRecords(const TQIndexRecordList& records) const;
    // The records of this pane's drag data; none for another pane's or other data.
    std::optional<TQIndexRecordList> draggedRecords(const QMimeData& data) const;
    // The position a drop may take: onto a record outside the dragged records' subtrees, or
    // between top-level rows (to the top level) for records below it; a refused one is empty.
    TQNewTableViewDragPosition validateRecordDrop(TQNewTableViewDragPosition position, const QMimeData& data);
    // The dragged records become the last children of the target (the index for the top level).
    bool acceptRecordDrop(TQNewTableViewDragPosition position, const QMimeData& data);

    // ---- Renaming a record in its row (the context menu's Edit Record Name, Return on the one
    // selected row, Alt-click, a soft click on the name): Return writes a changed name, Escape
    // and an unchanged name write nothing.
    void startEditingRecordNameAtRow(std::size_t row);
    TQNewTableViewCellTitleEditController* recordNameEditController() const { return nameEditor_.get(); }

    // ---- Markers (the markings palette's client while the list has the focus): the distinct
    // markers of the selected records in selection order, none left out; the marker given to
    // every selected record.
    std::vector<const TQMarkerType*> selectedMarkings() const;
    void applyMarker(const TQMarkerType* marker);
    TQListMarkingsClient& markingsClient() { return markingsClient_; }
    // Asks a name for a new or renamed index; TQModalStringGetterPanel's unless replaced.
    using NameGetter = std::function<std::optional<QString>(const TQStringPanelRequest& request)>;
    void setNameGetter(NameGetter getter) { nameGetter_ = std::move(getter); }

    TQIndexRecordBrowserController& browser() { return *browser_; }
    TQIndexRecordEditController* recordEditor() const { return editor_.get(); }
    // Of the view, made on first use.
    QComboBox* documentIndexesPopup() { return view() ? indexesPopup_ : nullptr; }
    QLineEdit* recordFilterField() { return view() ? filterField_ : nullptr; }
    TQNewTableView* recordsTable() { return view() ? table_ : nullptr; }
    // How often the records table was reloaded whole.
    std::uint64_t recordsTableReloads() const { return recordsTableReloads_; }
    QPushButton* newRecordButton() { return view() ? newRecordButton_ : nullptr; }
    QPushButton* insertIndexMarkButton() { return view() ? insertMarkButton_ : nullptr; }
    // The options button's menu: New Index..., Rename, Delete, Edit Index Attributes, Insert Index.
    QToolButton* documentIndexOptionsButton() { return view() ? optionsButton_ : nullptr; }
    // The context menu of a record's row.
    std::unique_ptr<QMenu> contextMenuForRecord(const TQIndexRecord& record);
    // The title of a mark's item in a record's context menu: page, type and scope.
    static QString titleForIndexRecordReference(const TQIndexRecordReference& reference);
    // The caption shown in the list's place; empty while the list shows.
    QString browserBlockingCaption() const;

protected:
    QWidget* makeView() override;

private:
    // The records table reloaded whole, counted.
    void reloadRecordsTable();
    const TQIndexRecord* recordAtRow(std::size_t row) const;
    std::optional<std::size_t> rowOfRecord(const TQIndexRecord& record) const;
    Ref<const TQIndexRecordContainer> parentOfRecord(const TQIndexRecord& record) const;
    Ref<const TQIndexRecord> addNewRecordToParent(const TQIndexRecordContainer& parent, const QString& name);
    void addRecordToParent(const TQIndexRecord& record, const TQIndexRecordContainer& parent);
    void refreshDocumentIndexesPopup();
    void adjustDocumentIndexOptionsPopup();
    void newDocumentIndexAsking() { newDocumentIndex(true); }
    void adjustBrowserBlocking();
    void adjustButtons();
    void dropRecordEditor();
    void finishRecordNameEditing(bool write);
    void dropRecordNameEditor();
    void insertNewline();

    // ---- Table
    std::size_t rowCount(TQNewTableView&) override { return browser_->recordItems().size(); }
    double rowHeight(std::size_t row, TQNewTableView&) override;
    TQNewTableViewCellView* cellViewForRow(std::size_t row, TQNewTableView&) override;
    // The record's name and tag picture.
    QString displayTextForRow(std::size_t row, TQNewTableView&) override;
    QVariant decorationForRow(std::size_t row, TQNewTableView&) override;
    std::size_t indentLevelForRow(std::size_t row, TQNewTableView&) override;
    void cellRemoved(TQNewTableViewCellView* cell) override;
    void selectionChanged(TQNewTableView&, const TQIndexSet& from, const TQIndexSet& to) override;
    void doubleClickRow(std::size_t row, const TQTableMouseEvent& event, TQNewTableView&) override;
    bool handleClickOnRow(std::size_t row, const TQTableMouseEvent& event) override;
    bool handleSoftClickOnRow(std::size_t row, const TQTableMouseEvent& event) override;
    std::unique_ptr<QMenu> menuForRow(std::size_t row, TQNewTableView&) override;
    void deleteSelectedRows(TQNewTableView&) override;
    TQIndexSet filterDragRows(TQNewTableView&, TQIndexSet rows) override;
    bool canDragRows() const override { return true; }
    std::unique_ptr<QMimeData> dragDataForRows(TQNewTableView&, const TQIndexSet& rows) override;
    bool acceptsDrops() const override { return true; }
    TQNewTableViewDragPosition validateDropPosition(TQNewTableViewDragPosition position,
                                                    const QMimeData& data) override {
        return validateRecordDrop(position, data);
    }
    bool acceptDrop(TQNewTableViewDragPosition position, const QMimeData& data) override {
        return acceptRecordDrop(position, data);
    }
    void tableViewDidBecomeFirstResponder(TQNewTableView&) override { markingsClient_.listDidTakeFocus(); }
    void tableViewDidResignFirstResponder(TQNewTableView& table) override { markingsClient_.listDidLoseFocus(table); }

    // ---- Browser
    void refreshDocumentIndexDisplay(TQIndexRecordBrowserController&) override;
    void refreshRecordDisplay(TQIndexRecordBrowserController&) override;
    void reloadDocumentIndexDisplay(TQIndexRecordBrowserController&) override;
    void reloadRecordDisplay(TQIndexRecordBrowserController&) override;
    void reloadFilterDisplay(TQIndexRecordBrowserController&) override;
    void reloadExpandedItem(TQIndexRecordBrowserController&) override;
    void reloadTagRepertoireDisplay(TQIndexRecordBrowserController&) override;
    UndoManager* undoManager() override { return owner_ ? owner_->undoManager() : nullptr; }

    // ---- Record editor
    Ref<TQSoup> soupForRecordEditController(TQIndexRecordEditController&) override;
    TQIndexList documentIndexesForRecordEditController(TQIndexRecordEditController&) override {
        return browser_->documentIndexes();
    }
    Ref<const TQIndex> currentDocumentIndexForRecordEditController(TQIndexRecordEditController&) override {
        return browser_->currentDocumentIndex();
    }
    void recordEditCellControllerCollapse(TQIndexRecordEditController&) override { collapseIndexRecord(); }

    // ---- Tag filter
    Ref<const TQTagSet> tagRepertoireForTagFilter(TQTagFilter&) override { return browser_->tagRepertoire(); }
    void tagFilterChanged(TQTagFilter& filter) override;

    // ---- Record name editor
    const TQStyleEnvironment*
    styleEnvironmentForCellTitleEditController(TQNewTableViewCellTitleEditController&) override;
    void flushEditingForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {
        finishRecordNameEditing(true);
    }
    void adjustHeightForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {}
    TQTrackChangesInfoProvider*
    trackChangesInfoProviderForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {
        return nullptr;
    }
    std::optional<bool> cellTitleEditControllerDoCommandBySelector(TQNewTableViewCellTitleEditController&,
                                                                   TQCommandId command) override;

    TQIndexPaneViewControllerOwner* owner_ = nullptr;
    QString pendingIndexID_;
    QComboBox* indexesPopup_ = nullptr;
    QToolButton* optionsButton_ = nullptr;
    std::unique_ptr<QMenu> optionsMenu_;
    NameGetter nameGetter_;
    // Names this pane's drags.
    QString dragToken_;
    QLineEdit* filterField_ = nullptr;
    TQTagFilter* tagFilter_ = nullptr;
    TQMarkerFilter* markerFilter_ = nullptr;
    QStackedWidget* browserPane_ = nullptr;
    TQNewTableView* table_ = nullptr;
    QLabel* blockView_ = nullptr;
    QPushButton* newRecordButton_ = nullptr;
    QPushButton* insertMarkButton_ = nullptr;
    std::unique_ptr<TQIndexRecordEditController> editor_;
    class NameRow;
    std::unique_ptr<TQNewTableViewCellTitleEditController> nameEditor_;
    std::unique_ptr<NameRow> nameRow_;
    int adjusting_ = 0;  // the controls being shown from the browser
    std::uint64_t recordsTableReloads_ = 0;
    int blockReloadExpandedItem_ = 0;  // the pane changes the opened row itself
    std::unique_ptr<TQIndexRecordBrowserController> browser_;
    // Last: it lets go of the palette before the rest goes.
    TQListMarkingsClient markingsClient_;
};

}  // namespace kavrit
