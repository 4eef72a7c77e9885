// The characters and locations lists' model: building and sorting the items, keeping the selection
// and expansion across rebuilds, and coalescing the owner's redisplays.

#include "app/story/TQStoryElementBrowserController.h"

#include "model/content/TQSoupModelObject.h"
#include "model/content/TQStorySortingType.h"
#include "model/vocabulary/TQMarkerType.h"
#include "platform/foundation/UndoManager.h"

#include <QCollator>

#include <algorithm>

namespace kavrit {

namespace {

// Each key names one kind of deferred work in triggers_, and requests of a kind are collapsed by
// key, so a new kind of redisplay needs a key of its own.
const QString kElementsApplySelectionState = QStringLiteral("applySelectionState");
const QString kElementsReloadStoryElementDisplay = QStringLiteral("reloadStoryElementDisplay");
const QString kElementsReloadExpandedItem = QStringLiteral("reloadExpandedItem");
const QString kElementsReloadTagRepertoire = QStringLiteral("reloadTagRepertoire");
const QString kElementsReloadSortingTypeDisplay = QStringLiteral("reloadSortingTypeDisplay");
const QString kElementsAdjustExpandStoryPointInlineDisplay = QStringLiteral("adjustExpandStoryPointInlineDisplay");
const QString kElementsRefreshStoryElementDisplay = QStringLiteral("refreshStoryElementDisplay");
const QString kElementsReloadFilterDisplay = QStringLiteral("reloadFilterDisplay");

// Letter case ignored, accents not: "anna" and "Anna" are equal names.
QCollator& nameCollator() {
    // Built on first use and shared from then on by the name order and the tag order; a setting
    // changed through the returned reference would alter both.
    static QCollator c = [] {
        QCollator made;
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return c;
}

// Names in collation order, the empty name after every other.
int compareNames(const QString& a, const QString& b) {
    // With only a empty the result is 1 - 0 = 1, so a goes last; with only b empty it is 0 - 1 =
    // -1; two empty names give 0 and count as equal.
    if (a.isEmpty() || b.isEmpty()) return int(a.isEmpty()) - int(b.isEmpty());
    return nameCollator().compare(a, b);
}

// Copies the references into one vector of the base type, so callers treat both kinds alike. The
// story's order is kept, and the sorts below fall back on it for ties.
std::vector<Ref<const TQStoryElement>> elementsOf(const TQStory& story, std::int32_t type) {
    std::vector<Ref<const TQStoryElement>> out;
    if (type == TQStoryElementBrowserController::kCharacters)
        for (const auto& c : story.characters()) out.push_back(c);
    else
        for (const auto& l : story.locations()) out.push_back(l);
    return out;
}

// An element without a marker counts as 0, so it sorts among the elements whose marker has the
// value 0.
std::int32_t markerValue(const TQStoryElement& element) {
    const TQMarkerType* marker = element.marker();
    return marker ? marker->value() : 0;
}

// Length and order both count: the same items in another order are not the same list.
bool sameItems(const TQStoryElementItems& a, const TQStoryElementItems& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x->isEqual(*y); });
}

// The new item of the old item's element, or null.
Ref<const TQHierarchicalFlatListItem> counterpart(const TQHierarchicalFlatListItem& old,
                                                  const TQStoryElementItems& items) {
    // Matching goes by the element and leaves the item's hash out, so a selection survives a
    // change of the element's geometry change count.
    for (const auto& item : items)
        if (item->content() && old.content() && item->content()->isEqual(*old.content())) return item;
    // Null means the element has left the list, through the filter or the story; the caller then
    // drops it from the selection or clears the expansion.
    return nullptr;
}

}  // namespace

TQStoryElementBrowserController::TQStoryElementBrowserController(std::int32_t type,
                                                                 TQStoryElementBrowserControllerOwner* owner)
    : type_(type == kCharacters ? kCharacters : kLocations), owner_(owner), triggers_(makeRef<TQTriggerManager>()) {
    // No sender is given, so changes of other stories arrive as well; storyChanged picks out its
    // own by soup key.
    observers_.observe(TQStory::modelClass().changeNotificationName(), nullptr,
                       [this](const Notification& n) { storyChanged(n); });
    // Only the class of the listed kind is observed, so this observer of a characters list hears
    // nothing of locations.
    const TQSoupModelClass& elementClass =
        listsCharacters() ? TQStoryCharacter::modelClass() : TQStoryLocation::modelClass();
    observers_.observe(elementClass.changeNotificationName(), nullptr,
                       [this](const Notification& n) { elementChanged(n); });
    // The owner is called from inside this constructor, so it must already be able to answer
    // undoManager() when it creates the browser.
    if (UndoManager* undo = owner_ ? owner_->undoManager() : nullptr) {
        const auto started = [this](const Notification&) {
            // The flag pairs each block with one unblock: a second start before an end must not
            // block again, or the single unblock would leave the triggers held.
            if (blockedByUndo_) return;
            blockedByUndo_ = true;
            triggers_->block();
        };
        const auto ended = [this](const Notification&) {
            // An end without a start, as when the browser was made in the middle of an undo, must
            // not unblock what was never blocked.
            if (!blockedByUndo_) return;
            blockedByUndo_ = false;
            triggers_->unblock();
        };
        // Undo and redo share the two handlers and the flag; naming the manager as sender keeps
        // other documents' undos out.
        observers_.observe(kUndoManagerWillUndoChangeNotification, undo, started);
        observers_.observe(kUndoManagerWillRedoChangeNotification, undo, started);
        observers_.observe(kUndoManagerDidUndoChangeNotification, undo, ended);
        observers_.observe(kUndoManagerDidRedoChangeNotification, undo, ended);
    }
}

// Queued callbacks hold a bare this, so they are dropped before the members they use are
// destroyed.
TQStoryElementBrowserController::~TQStoryElementBrowserController() { triggers_->purge(); }

void TQStoryElementBrowserController::request(const QString& key, unsigned priority, Callback callback) {
    triggers_->doTriggerForKeyPriority(
        [this, callback] {
            // The owner is checked when the trigger runs, not when it is queued, and gets the
            // browser's state of that later moment.
            if (owner_) (owner_->*callback)(*this);
        },
        key, priority);
}

// ---- Building

TQStoryElementItems TQStoryElementBrowserController::flatItemsForStory(const TQStory* story, std::int32_t type,
                                                                       const TQStoryPointMap* map,
                                                                       const QString& textFilter,
                                                                       const TQTagSet* tagFilter,
                                                                       const TQStoryMarkerFilter& markerFilter) {
    if (!story) return {};
    const bool characters = type == kCharacters;
    Ref<Set> markers;
    // An absent and an empty filter both leave markers null, so evaluateTextFilter sees the same
    // argument for either; the tag filter below is reduced in the same way.
    if (markerFilter && !markerFilter->empty()) {
        markers = Set::make();
        for (const TQMarkerType* marker : *markerFilter)
            if (marker) markers->addObject(ObjectRef(marker));
    }
    const TQTagSet* tags = tagFilter && !tagFilter->isEmpty() ? tagFilter : nullptr;

    // The name is fetched once per element instead of at each comparison. The two indexes are
    // filled only for sortings 1 and 2 and otherwise stay kNotFound.
    struct Entry {
        Ref<const TQStoryElement> element;
        QString name;
        std::uint64_t first = kNotFound;
        std::uint64_t earliest = kNotFound;
    };
    std::vector<Entry> entries;
    for (const Ref<const TQStoryElement>& element : elementsOf(*story, type))
        if (element->evaluateTextFilter(textFilter, tags, markers.get())) entries.push_back({element, element->name()});
    if (entries.empty()) return {};

    const TQStorySortingType* sortingType = characters ? story->charactersSortingType() : story->locationsSortingType();
    // A story without a sorting type is sorted by name, as for value 0.
    const std::int32_t sorting = sortingType ? sortingType->value() : 0;
    // The map's lookups take 0 for characters and 1 for locations; type itself may be any number
    // here, so it is reduced first.
    const std::int32_t mapType = characters ? 0 : 1;
    const auto byName = [](const Entry& a, const Entry& b) { return compareNames(a.name, b.name) < 0; };
    // Needs a map and an index below recordCount(). The sort for value 2 keeps to this by dealing
    // with kNotFound first, which is what every entry has when there is no map. A record without a
    // story point counts as time 0.
    const auto timeAt = [map](std::uint64_t index) {
        const TQStoryPointMapRecord& record = map->records()[index];
        return record.storyPoint ? record.storyPoint->time() : 0.0;
    };
    switch (sorting) {
    // The sorts are stable, so equal names such as "anna" and "Anna" stay in the story's order and
    // do not swap places between rebuilds.
    case 0: std::stable_sort(entries.begin(), entries.end(), byName); break;
    case 1:
    case 2:
        for (Entry& e : entries) {
            // Without a map every index stays kNotFound, all entries tie, and the list ends up in
            // name order.
            if (!map) continue;
            const QString& key = e.element->soupKey();
            if (sorting == 1)
                e.first = map->firstStoryPointIndexForStoryPointWithElement(key, mapType);
            else
                e.earliest = map->earliestStoryPointIndexForStoryPointWithElement(key, mapType);
            // timeAt indexes records() directly, so an index past the end is turned into kNotFound
            // here: with 5 records, 4 is kept and 5 is not.
            if (e.first != kNotFound && e.first >= map->recordCount()) e.first = kNotFound;
            if (e.earliest != kNotFound && e.earliest >= map->recordCount()) e.earliest = kNotFound;
        }
        if (sorting == 1) {
            std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
                // Elements that share their first story point, say both at index 3, are ordered by
                // name.
                return a.first != b.first ? a.first < b.first : byName(a, b);
            });
        } else {
            std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
                // The order of the tests matters. Equal indexes, two kNotFound included, go by
                // name; after that at most one side can be kNotFound, and it goes last; only then
                // may timeAt be called.
                if (a.earliest == b.earliest) return byName(a, b);
                if (a.earliest == kNotFound || b.earliest == kNotFound) return b.earliest == kNotFound;
                // Story time decides, not position: index 7 at time 1.0 comes before index 4 at
                // time 2.0. Different story points at the same time fall back to the name.
                const double ta = timeAt(a.earliest), tb = timeAt(b.earliest);
                return ta != tb ? ta < tb : byName(a, b);
            });
        }
        break;
    case 3:
        // Highest importance first, ties in the story's order: 5, 9, 5 becomes 9, 5, 5 with the
        // two fives unswapped.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.element->importance() > b.element->importance();
        });
        break;
    case 4:
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return markerValue(*a.element) < markerValue(*b.element);
        });
        break;
    default: break;  // the story's own order
    }

    // Every call makes new item objects, so items from different builds must be compared with
    // isEqual or by element, never by pointer.
    TQStoryElementItems items;
    items.reserve(entries.size());
    for (const Entry& e : entries)
        items.push_back(TQHierarchicalFlatListItem::itemWithContentIndentLevelHash(
            e.element, 0, std::uint32_t(e.element->geometryChangeCount())));
    return items;
}

// Reads the stored fields, so a caller has to store the new story, map or filter before calling
// it.
void TQStoryElementBrowserController::rebuild() {
    setStoryElementItems(
        flatItemsForStory(story_.get(), type_, map_.get(), textFilter_, tagFilter_.get(), markerFilter_));
}

void TQStoryElementBrowserController::setStoryElementItems(TQStoryElementItems items) {
    // An unchanged list stops here: no reload is asked for, and the selection and expansion keep
    // their items.
    if (sameItems(items, items_)) return;
    triggers_->wrap([&] {
        // Assigned before the lookups below, which search items_ for the successors of the old
        // items.
        items_ = std::move(items);
        request(kElementsReloadStoryElementDisplay, 10,
                &TQStoryElementBrowserControllerOwner::reloadStoryElementDisplay);
        // With A, B and C selected and B filtered out, A and C are carried over as items of the
        // new list, in their old order.
        TQStoryElementItems carried;
        for (const auto& old : selected_)
            if (auto now = counterpart(*old, items_)) carried.push_back(std::move(now));
        setSelectedStoryElementItems(std::move(carried));
        // The expanded element may be gone, which stores null; the expanded display is asked for
        // either way.
        if (expanded_) setExpandedStoryElementItem(counterpart(*expanded_, items_));
    });
}

// ---- Story, map and filter

void TQStoryElementBrowserController::setStory(Ref<const TQStory> story, bool clearFilter) {
    triggers_->wrap([&] {
        // Callers pass story_ itself to reload the same story. The parameter is a copy, so moving
        // it back leaves the story alive.
        story_ = std::move(story);
        // Has to precede rebuild(), so that a new story is listed without the previous one's
        // filter.
        if (clearFilter) {
            textFilter_.clear();
            tagFilter_ = nullptr;
            markerFilter_.reset();
        }
        // Asked for even if rebuild() finds the same items, because the tags or the sorting type
        // can change without altering the list. Priority 20 puts these ahead of the list's reload
        // at 10.
        request(kElementsReloadTagRepertoire, 20, &TQStoryElementBrowserControllerOwner::reloadTagRepertoireDisplay);
        request(kElementsReloadSortingTypeDisplay, 20, &TQStoryElementBrowserControllerOwner::reloadSortingTypeDisplay);
        request(kElementsAdjustExpandStoryPointInlineDisplay, 20,
                &TQStoryElementBrowserControllerOwner::adjustExpandStoryPointInlineDisplay);
        rebuild();
    });
}

void TQStoryElementBrowserController::setStoryPointMap(Ref<const TQStoryPointMap> map) {
    // The map decides the order for sortings 1 and 2, so a new one takes the same path as a reload
    // of the current story.
    map_ = std::move(map);
    setStory(story_, false);
}

void TQStoryElementBrowserController::setTextFilter(const QString& filter) {
    // The comparison is exact, so changing only the letter case of the filter still rebuilds.
    if (filter == textFilter_) return;
    triggers_->wrap([&] {
        textFilter_ = filter;
        rebuild();
        // At priority 0 the filter display follows the list's reload at 10.
        request(kElementsReloadFilterDisplay, 0, &TQStoryElementBrowserControllerOwner::reloadFilterDisplay);
    });
}

void TQStoryElementBrowserController::setTagFilter(Ref<const TQTagSet> filter) {
    if (TQStoryTagFiltersEqual(filter.get(), tagFilter_.get())) return;
    triggers_->wrap([&] {
        tagFilter_ = std::move(filter);
        rebuild();
        request(kElementsReloadFilterDisplay, 0, &TQStoryElementBrowserControllerOwner::reloadFilterDisplay);
    });
}

void TQStoryElementBrowserController::setMarkerFilter(TQStoryMarkerFilter filter) {
    if (TQStoryMarkerFiltersEqual(filter, markerFilter_)) return;
    triggers_->wrap([&] {
        markerFilter_ = std::move(filter);
        rebuild();
        request(kElementsReloadFilterDisplay, 0, &TQStoryElementBrowserControllerOwner::reloadFilterDisplay);
    });
}

// ---- Selection and expansion

void TQStoryElementBrowserController::setSelectedStoryElementItems(TQStoryElementItems items) {
    // Order counts here too: the same items handed over in another sequence are stored and
    // refreshed as a new selection.
    if (sameItems(items, selected_)) return;
    triggers_->wrap([&] {
        selected_ = std::move(items);
        request(kElementsRefreshStoryElementDisplay, 0,
                &TQStoryElementBrowserControllerOwner::refreshStoryElementDisplay);
    });
}

std::int64_t TQStoryElementBrowserController::rowOfItem(const TQHierarchicalFlatListItem& item) const {
    const auto at = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i->isEqual(item); });
    return at == items_.end() ? -1 : std::int64_t(at - items_.begin());
}

std::vector<std::size_t> TQStoryElementBrowserController::selectedStoryElementIndexes() const {
    std::vector<std::size_t> rows;
    // An item that is no longer in the list has row -1 and is left out.
    for (const auto& item : selected_)
        if (const std::int64_t row = rowOfItem(*item); row >= 0) rows.push_back(std::size_t(row));
    std::sort(rows.begin(), rows.end());
    // std::unique removes only neighbours, so the sort must come first: 4, 1, 4 becomes 1, 4, 4
    // and then 1, 4.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TQStoryElementBrowserController::setExpandedStoryElementItem(Ref<const TQHierarchicalFlatListItem> item) {
    // There is no test for an equal item, so setting the same one again still asks for the
    // expanded display.
    expanded_ = std::move(item);
    request(kElementsReloadExpandedItem, 10, &TQStoryElementBrowserControllerOwner::reloadExpandedItem);
}

Ref<const TQHierarchicalFlatListItem>
TQStoryElementBrowserController::storyElementItemForStoryElement(const TQStoryElement& element) const {
    for (const auto& item : items_)
        if (item->content() && item->content()->isEqual(element)) return item;
    return nullptr;
}

Ref<const TQTagSet> TQStoryElementBrowserController::tagRepertoire() const {
    // Gathers the tags in order of first appearance, testing each against those already kept;
    // without a story the set is empty.
    TQTagArray tags;
    if (story_)
        for (const Ref<const TQStoryElement>& element : elementsOf(*story_, type_))
            for (const Ref<const TQTag>& tag : element->tags()->tags())
                if (std::none_of(tags.begin(), tags.end(),
                                 [&](const Ref<const TQTag>& t) { return t->isEqualToTag(*tag); }))
                    tags.push_back(tag);
    // Values that differ only in letter case compare as equal here and keep the order in which
    // they were found.
    std::stable_sort(tags.begin(), tags.end(), [](const Ref<const TQTag>& a, const Ref<const TQTag>& b) {
        return nameCollator().compare(a->value(), b->value()) < 0;
    });
    return TQTagSet::tagSetWithTags(std::move(tags));
}

// ---- Selection states

TQStoryElementBrowserSelectionState TQStoryElementBrowserController::currentSelectionState() const {
    // Rows have a meaning only against a list built with the same filter, so the filter is
    // recorded beside them.
    TQStoryElementBrowserSelectionState state{
        .textFilter = textFilter_, .tagFilter = tagFilter_, .markerFilter = markerFilter_};
    // An expanded item outside the current list leaves kNoExpandedItem in the state.
    if (expanded_)
        if (const std::int64_t row = rowOfItem(*expanded_); row >= 0) state.expandedStoryElementIndex = row;
    state.selectedStoryElementIndexes = selectedStoryElementIndexes();
    return state;
}

void TQStoryElementBrowserController::applySelectionState(TQStoryElementBrowserSelectionState state) {
    // Priority 1000 puts the restore ahead of the other requests, which use 0 to 20. The state is
    // moved into the callback because that can run after this call has returned.
    triggers_->doTriggerForKeyPriority(
        [this, state = std::move(state)] {
            // The fields are set directly: the setters would carry the old selection over and
            // queue redisplays of their own, while here the owner is called at once.
            textFilter_ = state.textFilter;
            tagFilter_ = state.tagFilter;
            markerFilter_ = state.markerFilter;
            // Built after the filter is in place, because the state's rows count within the
            // filtered list.
            items_ = flatItemsForStory(story_.get(), type_, map_.get(), textFilter_, tagFilter_.get(), markerFilter_);
            // kNoExpandedItem is the largest 64-bit value, so the bounds test turns it into null,
            // as it does a stale row: with 3 items, row 2 is the last one and row 3 gives null.
            expanded_ =
                state.expandedStoryElementIndex < items_.size() ? items_[state.expandedStoryElementIndex] : nullptr;
            selected_.clear();
            for (const std::size_t row : state.selectedStoryElementIndexes)
                if (row < items_.size()) selected_.push_back(items_[row]);
            if (!owner_) return;
            owner_->reloadStoryElementDisplay(*this);
            owner_->reloadFilterDisplay(*this);
            owner_->reloadExpandedItem(*this);
        },
        kElementsApplySelectionState, 1000);
}

void TQStoryElementBrowserController::purgeModel() {
    // The filter and the observers stay, but with no story both change handlers return early until
    // setStory is called again.
    story_ = nullptr;
    map_ = nullptr;
    items_.clear();
    selected_.clear();
    expanded_ = nullptr;
}

// ---- Changes

bool TQStoryElementBrowserController::storyHasElement(const QString& soupKey) const {
    if (!story_) return false;
    // Looks at the story's elements before filtering, unlike a search of items_.
    const std::vector<Ref<const TQStoryElement>> elements = elementsOf(*story_, type_);
    return std::any_of(elements.begin(), elements.end(), [&](const auto& e) { return e->soupKey() == soupKey; });
}

void TQStoryElementBrowserController::storyChanged(const Notification& notification) {
    const auto* change = TQSoupModelObjectChangeDescription::fromNotificationUserInfo(notification.userInfo.get());
    // Changes that arrive while the triggers are being flushed are ignored, so a redisplay that
    // causes one does not set off another round.
    if (!change || !story_ || change->soupKey() != story_->soupKey() || triggers_->isFlushing()) return;
    setStory(story_, false);
}

void TQStoryElementBrowserController::elementChanged(const Notification& notification) {
    const auto* change = TQSoupModelObjectChangeDescription::fromNotificationUserInfo(notification.userInfo.get());
    if (!change || !story_ || triggers_->isFlushing()) return;
    const QString& key = change->soupKey();
    // Items hold general content, so the cast comes first; content that is not a story element
    // never matches.
    const bool listed = std::any_of(items_.begin(), items_.end(), [&](const auto& item) {
        const auto* element = objectCast<const TQStoryElement>(item->content().get());
        return element && element->soupKey() == key;
    });
    // A structural change of an element the filter hides may make it pass: it is looked at too.
    if (!listed && !storyHasElement(key)) return;
    triggers_->wrap([&] {
        // Type 1 is the structural change and rebuilds the list with the filter kept; other types
        // only refresh the rows, and only if the element is listed.
        if (change->type() == 1)
            setStory(story_, false);
        else if (listed)
            request(kElementsRefreshStoryElementDisplay, 0,
                    &TQStoryElementBrowserControllerOwner::refreshStoryElementDisplay);
        // The repertoire also covers elements the filter hides, so it is asked for even when the
        // changed one has no row.
        request(kElementsReloadTagRepertoire, 20, &TQStoryElementBrowserControllerOwner::reloadTagRepertoireDisplay);
    });
}

}  // namespace kavrit
