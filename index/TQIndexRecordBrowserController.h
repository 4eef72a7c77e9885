#pragma once
// The model behind every list of index records (the index pane, the record picker): the document's
// indexes, the one shown, a text, tag and marker filter, and the shown index's records as a flat
// list of indented rows (parents before children, siblings by their names under the user's locale,
// unnamed records last). The selection and the opened row are kept by record identity across
// rebuilds. It follows the index and record change notices and the owner's undo manager; every
// display request goes through a trigger manager, so a burst of changes (a command, an undo) tells
// the owner once per request kind, the highest priority first. It draws nothing and never changes
// the index model. Main thread only: what the owner does inside a display callback must not call
// the controller's setters.

#include "base/TQHierarchicalTreeNode.h"
#include "base/TQTriggerManager.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQTagSet.h"
#include "model/vocabulary/TQMarkerType.h"

#include "base/TQFoundationAdditions.h"
#include "platform/foundation/NotificationCenter.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

class TQIndexRecordBrowserController;
class UndoManager;

using TQIndexList = std::vector<Ref<const TQIndex>>;
using TQIndexMarkerList = std::vector<const TQMarkerType*>;
// A row: content is the TQIndexRecord, indent level its depth below the index, hash 0.
using TQIndexRecordItem = Ref<const TQHierarchicalFlatListItem>;
using TQIndexRecordItemList = std::vector<TQIndexRecordItem>;

// Told what to show again. The order of the members is the order of the request table.
class TQIndexRecordBrowserControllerOwner {
public:
    virtual ~TQIndexRecordBrowserControllerOwner() = default;
    // Index names may have changed.
    virtual void refreshDocumentIndexDisplay(TQIndexRecordBrowserController&) = 0;
    // The selection or row contents changed; the rows did not.
    virtual void refreshRecordDisplay(TQIndexRecordBrowserController&) = 0;
    // The list of indexes or the current index changed.
    virtual void reloadDocumentIndexDisplay(TQIndexRecordBrowserController&) = 0;
    virtual void reloadRecordDisplay(TQIndexRecordBrowserController&) = 0;
    virtual void reloadFilterDisplay(TQIndexRecordBrowserController&) = 0;
    virtual void reloadExpandedItem(TQIndexRecordBrowserController&) = 0;
    virtual void reloadTagRepertoireDisplay(TQIndexRecordBrowserController&) = 0;
    // The undo manager whose undo and redo the controller follows; asked once, at creation.
    virtual UndoManager* undoManager() = 0;
};

// A snapshot by position: the current index's place in the index list, the filters, the opened
// row and the selected rows.
struct TQIndexRecordBrowserSelectionState {
    static constexpr std::uint64_t kNone = ~std::uint64_t(0);
    std::uint64_t currentDocumentIndexIndex = kNone;
    QString textFilter;
    Ref<const TQTagSet> tagFilter;
    TQIndexMarkerList markerFilter;
    std::uint64_t expandedRecordIndex = kNone;
    TQIndexSet selectedRecordsIndexes;
};

class TQIndexRecordBrowserController {
public:
    explicit TQIndexRecordBrowserController(TQIndexRecordBrowserControllerOwner& owner);
    ~TQIndexRecordBrowserController();
    TQIndexRecordBrowserController(const TQIndexRecordBrowserController&) = delete;
    TQIndexRecordBrowserController& operator=(const TQIndexRecordBrowserController&) = delete;

    // Drops the indexes, rows, selection, opened row and pending state; the filters stay.
    void purgeModel();

    const TQIndexList& documentIndexes() const { return documentIndexes_; }
    void setDocumentIndexes(const TQIndexList& indexes);
    const Ref<const TQIndex>& currentDocumentIndex() const { return currentDocumentIndex_; }
    // Never compares: asking for the current index again rebuilds the rows. An index not in the
    // list makes the current index none.
    void setCurrentDocumentIndex(const TQIndex* index, bool clearFilter = true);

    const QString& textFilter() const { return textFilter_; }
    void setTextFilter(const QString& filter);
    const Ref<const TQTagSet>& tagFilter() const { return tagFilter_; }
    void setTagFilter(Ref<const TQTagSet> filter);
    const TQIndexMarkerList& markerFilter() const { return markerFilter_; }
    void setMarkerFilter(const TQIndexMarkerList& filter);
    bool isFiltered() const;

    const TQIndexRecordItemList& recordItems() const { return recordItems_; }
    void setRecordItems(const TQIndexRecordItemList& items);
    const TQIndexRecordItemList& selectedRecordItems() const { return selectedRecordItems_; }
    void setSelectedRecordItems(const TQIndexRecordItemList& items);
    // The rows of the selected items.
    TQIndexSet selectedRecordIndexesSet() const;
    // Selects the rows in range; others are skipped.
    void selectRows(const TQIndexSet& rows);
    const TQIndexRecordItem& expandedRecordItem() const { return expandedRecordItem_; }
    // Does not compare.
    void setExpandedRecordItem(TQIndexRecordItem item);

    TQIndexRecordItem recordItemForRecord(const TQIndexRecord& record) const;
    static const TQIndexRecord* recordOfItem(const TQHierarchicalFlatListItem& item);
    // The tags the current index's records use, sorted by their values.
    Ref<const TQTagSet> tagRepertoire() const;

    // The rows of an index under the filters.
    static TQIndexRecordItemList flatItemsForDocumentIndex(const TQIndex& index, const QString& textFilter,
                                                           const TQTagSet* tagFilter,
                                                           const TQIndexMarkerList& markerFilter);
    // Siblings' order: names by the user's locale ignoring case, an empty name after every other.
    static bool recordSortsBefore(const TQIndexRecord& a, const TQIndexRecord& b);

    // ---- Display requests (through the trigger manager)
    void refreshRecordDisplay();
    void reloadRecordDisplay();
    void refreshDocumentIndexDisplay();
    void reloadDocumentIndexDisplay();
    void reloadTagRepertoire();
    void reloadFilterDisplay();
    void reloadExpandedItem();

    // ---- Undo snapshots
    TQIndexRecordBrowserSelectionState currentSelectionState() const;
    // Positions beyond the current lists are skipped.
    void applySelectionState(const TQIndexRecordBrowserSelectionState& state);
    // Registers the step that brings back the current state on undo (and the state before the
    // undo on redo).
    void takeSnapshot(UndoManager& undoManager);

    TQTriggerManager& triggerManager() { return *triggerManager_; }

private:
    void ensureState(const std::optional<TQIndexRecordBrowserSelectionState>& state, UndoManager& undoManager);
    void request(const QString& key, unsigned priority,
                 void (TQIndexRecordBrowserControllerOwner::*call)(TQIndexRecordBrowserController&));
    void rebuildRows();
    void indexChanged(const Notification& n);
    void recordChanged(const Notification& n);

    TQIndexRecordBrowserControllerOwner& owner_;
    Ref<TQTriggerManager> triggerManager_;
    UndoManager* undoManager_ = nullptr;
    TQIndexList documentIndexes_;
    Ref<const TQIndex> currentDocumentIndex_;
    QString textFilter_;
    Ref<const TQTagSet> tagFilter_;
    TQIndexMarkerList markerFilter_;
    TQIndexRecordItemList recordItems_;
    TQIndexRecordItemList selectedRecordItems_;
    TQIndexRecordItem expandedRecordItem_;
    std::optional<TQIndexRecordBrowserSelectionState> lastSelectionState_;
    // Undo steps hold it weakly: a step run after the controller went does nothing.
    std::shared_ptr<TQIndexRecordBrowserController*> self_;
    ObserverToken observer_;
};

}  // namespace kavrit
