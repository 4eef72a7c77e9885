/*
 * Turns the current index into filtered, sorted rows and keeps the selection and the opened row on
 * their records while the rows are replaced. Index and filter setters lead to rebuildRows, which
 * hands a fresh list from flatItemsForDocumentIndex to setRecordItems, where selection and opened
 * row are carried over. Change notices for the current index take the same path through
 * setCurrentDocumentIndex. Undo snapshots hold positions, not records, so applySelectionState
 * rebuilds the rows under the stored filters before it reads those positions, and it calls the
 * owner directly instead of filing requests.
 */
#include "index/TQIndexRecordBrowserController.h"

#include "index/TQIndexStringComperator.h"

#include "model/content/TQSoupModelObject.h"

#include "platform/foundation/UndoManager.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace kavrit {

namespace {

// The four-iterator form also compares lengths, so a list never equals a longer one it begins.
// Order counts: the same two rows swapped are a different list.
bool sameItems(const TQIndexRecordItemList& a, const TQIndexRecordItemList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TQIndexRecordItem& x, const TQIndexRecordItem& y) { return x->isEqual(*y); });
}

// With a null on either side the result is true only if both are null. A null and an empty set
// therefore differ here.
bool sameTags(const TQTagSet* a, const TQTagSet* b) {
    if (!a || !b) return !a == !b;
    return a->isEqual(*b);
}

// An empty list gives null, not an empty set, so the record's filter test can tell that no marker
// filter is set.
Ref<const Set> markerSet(const TQIndexMarkerList& markers) {
    if (markers.empty()) return nullptr;
    auto set = Set::make();
    for (const TQMarkerType* m : markers)
        if (m) set->addObject(Ref<const TQMarkerType>(m));
    return set;
}

}  // namespace

TQIndexRecordBrowserController::TQIndexRecordBrowserController(TQIndexRecordBrowserControllerOwner& owner)
    : owner_(owner), triggerManager_(makeRef<TQTriggerManager>()),
      self_(std::make_shared<TQIndexRecordBrowserController*>(this)) {
    observer_.observe(QStringLiteral("TQIndexChanged"), nullptr, [this](const Notification& n) { indexChanged(n); });
    observer_.observe(QStringLiteral("TQIndexRecordChanged"), nullptr,
                      [this](const Notification& n) { recordChanged(n); });
    undoManager_ = owner_.undoManager();
    if (undoManager_) {
        // The will notices block the trigger manager and the did notices unblock it, so the
        // changes of one undo gather into one round of display calls. The two must stay paired: a
        // block left without its unblock would hold the display requests back.
        const auto start = [this](const Notification&) { triggerManager_->block(); };
        const auto end = [this](const Notification&) { triggerManager_->unblock(); };
        observer_.observe(kUndoManagerWillUndoChangeNotification, undoManager_, start);
        observer_.observe(kUndoManagerWillRedoChangeNotification, undoManager_, start);
        observer_.observe(kUndoManagerDidUndoChangeNotification, undoManager_, end);
        observer_.observe(kUndoManagerDidRedoChangeNotification, undoManager_, end);
    }
}

// Queued blocks capture this and reach the owner through it, so they are dropped before the
// members go.
TQIndexRecordBrowserController::~TQIndexRecordBrowserController() { triggerManager_->purge(); }

// Files no display request, so the owner isn't told. Clearing lastSelectionState_ also disarms an
// "apply-selection" trigger that is already queued: its block finds no state and returns.
void TQIndexRecordBrowserController::purgeModel() {
    documentIndexes_.clear();
    currentDocumentIndex_ = nullptr;
    recordItems_.clear();
    selectedRecordItems_.clear();
    expandedRecordItem_ = nullptr;
    lastSelectionState_.reset();
}

// ---- Display requests

void TQIndexRecordBrowserController::request(
    const QString& key, unsigned priority,
    void (TQIndexRecordBrowserControllerOwner::*call)(TQIndexRecordBrowserController&)) {
    // The block carries no data, only which owner method to call; the owner reads the controller's
    // state when the block runs. That is why requests under one key can merge without losing
    // anything. The priorities set the order: index list and tags (20) come before rows and opened
    // row (10), and those before the plain refreshes and the filter display (0).
    triggerManager_->doTriggerForKeyPriority([this, call] { (owner_.*call)(*this); }, key, priority);
}

void TQIndexRecordBrowserController::refreshRecordDisplay() {
    request(QStringLiteral("refreshRecordDisplay"), 0, &TQIndexRecordBrowserControllerOwner::refreshRecordDisplay);
}
void TQIndexRecordBrowserController::reloadRecordDisplay() {
    request(QStringLiteral("reloadRecordDisplay"), 10, &TQIndexRecordBrowserControllerOwner::reloadRecordDisplay);
}
void TQIndexRecordBrowserController::refreshDocumentIndexDisplay() {
    request(QStringLiteral("refreshDocumentIndexDisplay"), 0,
            &TQIndexRecordBrowserControllerOwner::refreshDocumentIndexDisplay);
}
void TQIndexRecordBrowserController::reloadDocumentIndexDisplay() {
    request(QStringLiteral("reloadDocumentIndexDisplay"), 20,
            &TQIndexRecordBrowserControllerOwner::reloadDocumentIndexDisplay);
}
void TQIndexRecordBrowserController::reloadTagRepertoire() {
    request(QStringLiteral("reloadTagRepertoire"), 20,
            &TQIndexRecordBrowserControllerOwner::reloadTagRepertoireDisplay);
}
void TQIndexRecordBrowserController::reloadFilterDisplay() {
    request(QStringLiteral("reloadFilterDisplay"), 0, &TQIndexRecordBrowserControllerOwner::reloadFilterDisplay);
}
void TQIndexRecordBrowserController::reloadExpandedItem() {
    request(QStringLiteral("reloadExpandedItem"), 10, &TQIndexRecordBrowserControllerOwner::reloadExpandedItem);
}

// ---- Indexes and filters

void TQIndexRecordBrowserController::setDocumentIndexes(const TQIndexList& indexes) {
    const bool same = std::equal(indexes.begin(), indexes.end(), documentIndexes_.begin(), documentIndexes_.end(),
                                 [](const auto& a, const auto& b) { return a->isEqual(*b); });
    if (same) return;
    triggerManager_->wrap([&] {
        documentIndexes_ = indexes;
        reloadDocumentIndexDisplay();
        // Looks the current index up again in the new list: its equal there takes over, or the
        // current index becomes none if it is gone. The filters stay.
        setCurrentDocumentIndex(currentDocumentIndex_.get(), false);
    });
}

void TQIndexRecordBrowserController::setCurrentDocumentIndex(const TQIndex* index, bool clearFilter) {
    // The match is held in a Ref of its own before the member is overwritten. Callers pass
    // currentDocumentIndex_.get(), and the assignment may release the very object that index
    // points to.
    Ref<const TQIndex> taken;
    if (index)
        for (const Ref<const TQIndex>& i : documentIndexes_)
            if (i->isEqual(*index)) taken = i;
    triggerManager_->wrap([&] {
        currentDocumentIndex_ = taken;
        // Cleared before rebuildRows, which reads the filter members, so the rows are built once
        // and already unfiltered.
        if (clearFilter) {
            textFilter_.clear();
            tagFilter_ = nullptr;
            markerFilter_.clear();
        }
        reloadDocumentIndexDisplay();
        reloadTagRepertoire();
        rebuildRows();
    });
}

// Reads the filter members, so setters must store the new value before calling it. setRecordItems
// compares the lists, so a filter change that leaves the same rows causes no row reload.
void TQIndexRecordBrowserController::rebuildRows() {
    setRecordItems(currentDocumentIndex_
                       ? flatItemsForDocumentIndex(*currentDocumentIndex_, textFilter_, tagFilter_.get(), markerFilter_)
                       : TQIndexRecordItemList{});
}

void TQIndexRecordBrowserController::setTextFilter(const QString& filter) {
    if (filter == textFilter_) return;
    textFilter_ = filter;
    rebuildRows();
    reloadFilterDisplay();
}

void TQIndexRecordBrowserController::setTagFilter(Ref<const TQTagSet> filter) {
    if (sameTags(filter.get(), tagFilter_.get())) return;
    tagFilter_ = std::move(filter);
    rebuildRows();
    reloadFilterDisplay();
}

// Markers are compared by pointer and in order, so the same two in reverse count as a change. The
// rows depend only on the set of markers.
void TQIndexRecordBrowserController::setMarkerFilter(const TQIndexMarkerList& filter) {
    if (filter == markerFilter_) return;
    markerFilter_ = filter;
    rebuildRows();
    reloadFilterDisplay();
}

// An empty tag set counts as no filter here, the same as null.
bool TQIndexRecordBrowserController::isFiltered() const {
    return !textFilter_.isEmpty() || (tagFilter_ && !tagFilter_->isEmpty()) || !markerFilter_.empty();
}

// ---- Rows and selection

void TQIndexRecordBrowserController::setRecordItems(const TQIndexRecordItemList& items) {
    if (sameItems(items, recordItems_)) return;
    triggerManager_->wrap([&] {
        // Must come first: recordItemForRecord searches recordItems_, and the selection has to
        // point at the new items. With rows A, B, C and both A and B selected, a filter that
        // leaves B, C keeps B selected, now at row 0, and drops A.
        recordItems_ = items;
        reloadRecordDisplay();
        TQIndexRecordItemList selected;
        for (const TQIndexRecordItem& old : selectedRecordItems_)
            if (const TQIndexRecord* r = recordOfItem(*old))
                if (TQIndexRecordItem now = recordItemForRecord(*r)) selected.push_back(std::move(now));
        // Only after the loop: the record pointers used in it belong to the old selected items,
        // which this call lets go.
        setSelectedRecordItems(selected);
        if (expandedRecordItem_) {
            const TQIndexRecord* r = recordOfItem(*expandedRecordItem_);
            // A record that is no longer among the rows leaves no opened row. The owner is asked
            // to reload the opened row in either case.
            setExpandedRecordItem(r ? recordItemForRecord(*r) : nullptr);
        }
    });
}

void TQIndexRecordBrowserController::setSelectedRecordItems(const TQIndexRecordItemList& items) {
    if (sameItems(items, selectedRecordItems_)) return;
    triggerManager_->wrap([&] {
        selectedRecordItems_ = items;
        refreshRecordDisplay();
    });
}

// Each selected item gives the position of the first row equal to it; an item without such a row
// gives nothing. The cost is selected items times rows.
TQIndexSet TQIndexRecordBrowserController::selectedRecordIndexesSet() const {
    TQIndexSet rows;
    for (const TQIndexRecordItem& s : selectedRecordItems_)
        for (std::size_t i = 0; i < recordItems_.size(); ++i)
            if (recordItems_[i]->isEqual(*s)) {
                rows.insert(i);
                break;
            }
    return rows;
}

void TQIndexRecordBrowserController::selectRows(const TQIndexSet& rows) {
    TQIndexRecordItemList items;
    for (const std::uint64_t row : rows)
        if (row < recordItems_.size()) items.push_back(recordItems_[row]);
    setSelectedRecordItems(items);
}

void TQIndexRecordBrowserController::setExpandedRecordItem(TQIndexRecordItem item) {
    expandedRecordItem_ = std::move(item);
    reloadExpandedItem();
}

// Null when the content is not an index record. The pointer is borrowed from the item's content,
// so keep the item while using it.
const TQIndexRecord* TQIndexRecordBrowserController::recordOfItem(const TQHierarchicalFlatListItem& item) {
    return objectCast<const TQIndexRecord>(item.content().get());
}

// Matches the record alone and not the indent, so a record moved from indent 0 to 1 is still
// found, with its new item. Null when the filters hide it.
TQIndexRecordItem TQIndexRecordBrowserController::recordItemForRecord(const TQIndexRecord& record) const {
    for (const TQIndexRecordItem& item : recordItems_)
        if (const TQIndexRecord* r = recordOfItem(*item); r && r->isEqual(record)) return item;
    return nullptr;
}

// Walks the index itself and not recordItems_, so tags of records hidden by the filters are
// included. The first of several equal tags is kept.
Ref<const TQTagSet> TQIndexRecordBrowserController::tagRepertoire() const {
    TQTagArray tags;
    if (currentDocumentIndex_)
        currentDocumentIndex_->walkStructureWithIndent(-1, [&](std::int64_t, const TQIndexRecordContainer& c, bool*) {
            const auto* r = objectCast<const TQIndexRecord>(&c);
            const Ref<const TQTagSet> set = r ? r->tags() : nullptr;
            if (!set) return;
            for (const Ref<const TQTag>& t : set->tags())
                if (std::none_of(tags.begin(), tags.end(), [&](const auto& k) { return k->isEqualToTag(*t); }))
                    tags.push_back(t);
        });
    const TQIndexLocaleComparator compare{QLocale()};
    // Stable, so tags whose values compare equal stay in the order the walk met them.
    std::stable_sort(tags.begin(), tags.end(),
                     [&](const auto& a, const auto& b) { return compare.compare(a->value(), b->value()) < 0; });
    return TQTagSet::tagSetWithTags(std::move(tags));
}

// ---- Flattening

namespace {

// Names compared by the locale, an empty name after every other.
int compareNames(const QString& x, const QString& y, const TQIndexLocaleComparator& compare) {
    // A positive result puts x after y: an empty x against "Apple" gives 1, the reverse -1. Past
    // this line both names are empty or neither is, so testing x alone is enough.
    if (x.isEmpty() != y.isEmpty()) return x.isEmpty() ? 1 : -1;
    if (x.isEmpty()) return 0;
    return compare.compare(x, y);
}

}  // namespace

// Strictly less, so two unnamed records come before each other in neither direction, as a sort
// predicate requires.
bool TQIndexRecordBrowserController::recordSortsBefore(const TQIndexRecord& a, const TQIndexRecord& b) {
    const TQIndexLocaleComparator compare{QLocale()};
    return compareNames(a.plainName(), b.plainName(), compare) < 0;
}

// Works in three steps on a tree of the index: filter, sort siblings, then flatten. Sorting before
// the walk keeps sub-records under their parent while siblings change places.
TQIndexRecordItemList TQIndexRecordBrowserController::flatItemsForDocumentIndex(const TQIndex& index,
                                                                                const QString& textFilter,
                                                                                const TQTagSet* tagFilter,
                                                                                const TQIndexMarkerList& markerFilter) {
    const Ref<const Set> markers = markerSet(markerFilter);
    const TQHierarchicalTreeNodeRef tree = index.treeRepresentation();
    // Each kept record's plain name, read once for the sort.
    QHash<const Object*, QString> names;
    const TQHierarchicalTreeNodeRef filtered = tree->filterWithBlock([&](TQHierarchicalTreeNode* node) -> std::int64_t {
        const auto* r = objectCast<const TQIndexRecord>(node->content().get());
        if (!r) return 0;  // the root
        // Stored before the filter test, so the comparator finds a name for any record that stays.
        // The keys are bare pointers, valid while the tree holds the records.
        names.insert(r, r->plainName());
        return r->evaluateTextFilter(textFilter, tagFilter, markers.get()) ? 0 : 1;
    });
    TQIndexRecordItemList items;
    // The filter may leave no tree at all, so null is tested before the sort and the walk.
    if (!filtered || filtered->subnodes().empty()) return items;
    const TQIndexLocaleComparator compare{QLocale()};
    filtered->sortUsingComparator([&](const TQHierarchicalTreeNode& a, const TQHierarchicalTreeNode& b) {
        return compareNames(names.value(a.content().get()), names.value(b.content().get()), compare);
    });
    // Starting at -1 gives the root -1, its records 0 and their sub-records 1. The cast below
    // passes over the root, which also keeps -1 out of the unsigned conversion.
    filtered->walkTreeWithIndent(-1, [&](std::int64_t indent, TQHierarchicalTreeNode* node, bool*) {
        if (objectCast<const TQIndexRecord>(node->content().get()))
            items.push_back(TQHierarchicalFlatListItem::itemWithContentIndentLevelHash(
                node->content(), static_cast<std::uint64_t>(indent), 0));
    });
    return items;
}

// ---- Change notices

void TQIndexRecordBrowserController::indexChanged(const Notification& n) {
    const auto* change = TQSoupModelObjectChangeDescription::fromNotificationUserInfo(n.userInfo.get());
    if (!change) return;
    triggerManager_->wrap([&] {
        // A change to the current index rebuilds its rows with the filters kept; a change to
        // another listed index only refreshes the index display.
        if (currentDocumentIndex_ && currentDocumentIndex_->soupKey() == change->soupKey())
            setCurrentDocumentIndex(currentDocumentIndex_.get(), false);
        if (std::any_of(documentIndexes_.begin(), documentIndexes_.end(),
                        [&](const auto& i) { return i->soupKey() == change->soupKey(); }))
            refreshDocumentIndexDisplay();
    });
}

// For the current index, a change of type 1 rebuilds the rows whether or not the record is shown.
// Another type only refreshes, and only for a shown record. Anything else is ignored.
void TQIndexRecordBrowserController::recordChanged(const Notification& n) {
    const auto* change = TQSoupModelObjectChangeDescription::fromNotificationUserInfo(n.userInfo.get());
    if (!change || !currentDocumentIndex_) return;
    const bool shown = std::any_of(recordItems_.begin(), recordItems_.end(), [&](const TQIndexRecordItem& item) {
        const TQIndexRecord* r = recordOfItem(*item);
        return r && r->soupKey() == change->soupKey();
    });
    // A structural change of a hidden record of the shown index rebuilds too: a rename may make
    // it match the filter.
    const bool structural = change->type() == 1 && (shown || currentDocumentIndex_->recordWithID(change->soupKey()));
    if (!shown && !structural) return;
    triggerManager_->wrap([&] {
        if (structural)
            setCurrentDocumentIndex(currentDocumentIndex_.get(), false);
        else
            refreshRecordDisplay();
        // After a rebuild this request is already filed; the shared key merges the two.
        reloadTagRepertoire();
    });
}

// ---- Selection states

TQIndexRecordBrowserSelectionState TQIndexRecordBrowserController::currentSelectionState() const {
    // Positions not found stay kNone. Without a current index the default state is returned, which
    // applySelectionState ignores altogether.
    TQIndexRecordBrowserSelectionState state;
    if (!currentDocumentIndex_) return state;
    for (std::size_t i = 0; i < documentIndexes_.size(); ++i)
        if (documentIndexes_[i]->isEqual(*currentDocumentIndex_)) state.currentDocumentIndexIndex = i;
    state.textFilter = textFilter_;
    state.tagFilter = tagFilter_;
    state.markerFilter = markerFilter_;
    if (expandedRecordItem_)
        for (std::size_t i = 0; i < recordItems_.size(); ++i)
            if (recordItems_[i]->isEqual(*expandedRecordItem_)) state.expandedRecordIndex = i;
    state.selectedRecordsIndexes = selectedRecordIndexesSet();
    return state;
}

void TQIndexRecordBrowserController::applySelectionState(const TQIndexRecordBrowserSelectionState& state) {
    if (state.currentDocumentIndexIndex == TQIndexRecordBrowserSelectionState::kNone) return;
    // A position past the end of the list gives no current index and so no rows, but the stored
    // filters are still taken.
    currentDocumentIndex_ = state.currentDocumentIndexIndex < documentIndexes_.size()
                                ? documentIndexes_[state.currentDocumentIndexIndex]
                                : nullptr;
    textFilter_ = state.textFilter;
    tagFilter_ = state.tagFilter;
    markerFilter_ = state.markerFilter;
    // The fields are set directly because setRecordItems would carry the old selection into the
    // new rows.
    recordItems_.clear();
    selectedRecordItems_.clear();
    expandedRecordItem_ = nullptr;
    if (currentDocumentIndex_)
        recordItems_ = flatItemsForDocumentIndex(*currentDocumentIndex_, textFilter_, tagFilter_.get(), markerFilter_);
    // Positions count within the filtered list, so they mean something only after the rebuild
    // above: row 2 under one filter may be another record under the next. kNone is the largest
    // value and fails this check too, leaving no opened row.
    if (state.expandedRecordIndex < recordItems_.size()) expandedRecordItem_ = recordItems_[state.expandedRecordIndex];
    for (const std::uint64_t row : state.selectedRecordsIndexes)
        if (row < recordItems_.size()) selectedRecordItems_.push_back(recordItems_[row]);
    owner_.reloadDocumentIndexDisplay(*this);
    owner_.reloadRecordDisplay(*this);
    owner_.reloadFilterDisplay(*this);
    owner_.reloadExpandedItem(*this);
}

void TQIndexRecordBrowserController::takeSnapshot(UndoManager& undoManager) { ensureState(std::nullopt, undoManager); }

// Registers the present state as the way back, then queues the given one; without a given state it
// only registers. Take a snapshot at S0, then select rows to reach S1: undo runs this with S0,
// registers S1 for redo and brings back S0.
void TQIndexRecordBrowserController::ensureState(const std::optional<TQIndexRecordBrowserSelectionState>& state,
                                                 UndoManager& undoManager) {
    const std::weak_ptr<TQIndexRecordBrowserController*> weak = self_;
    undoManager.registerUndoWithTarget(this, [weak, before = currentSelectionState(), manager = &undoManager] {
        if (const auto self = weak.lock()) (*self)->ensureState(before, *manager);
    });
    if (!state) return;
    // Several steps in one undo overwrite each other here, and the one run last is applied.
    // Application waits for the trigger, so during an undo the other changes are done before
    // positions are looked up. Priority 1000 puts it ahead of the display requests, which then
    // show the restored state.
    lastSelectionState_ = state;
    triggerManager_->doTriggerForKeyPriority(
        [this] {
            if (!lastSelectionState_) return;
            // Copied before the reset, which destroys the stored value. Resetting before applying
            // means one stored state is applied once.
            const TQIndexRecordBrowserSelectionState pending = *lastSelectionState_;
            lastSelectionState_.reset();
            applySelectionState(pending);
        },
        QStringLiteral("apply-selection"), 1000);
}

}  // namespace kavrit
