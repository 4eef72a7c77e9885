#pragma once
// The model behind the characters list and the locations list: the story's elements of one kind,
// filtered by text (name and comment), tags and markers and sorted by the story's sorting type for
// that kind, as flat items (content the element, indent 0, hash its geometry change count); the
// selected items and the one expanded item kept by element across every rebuild; the owner's
// redisplay requests held in a private trigger manager, blocked during an undo or redo of the
// owner's undo manager, so that one change reaches the owner at most once per kind, highest
// priority first. Any structural change of an element of the story rebuilds the list, also for an
// element the filter hid. Widget-free; main thread only.

#include "app/story/TQStoryPointBrowserController.h"

#include "base/TQHierarchicalTreeNode.h"
#include "base/TQTriggerManager.h"
#include "maps/TQCitationAndStoryPointMaps.h"
#include "model/content/TQStory.h"
#include "model/content/TQStoryElement.h"
#include "model/content/TQTagSet.h"
#include "platform/foundation/NotificationCenter.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <vector>

namespace kavrit {

class UndoManager;

using TQStoryElementItems = std::vector<Ref<const TQHierarchicalFlatListItem>>;

class TQStoryElementBrowserController;

// The redisplays the browser asks of its pane; the pane must not change the browser from inside
// them.
class TQStoryElementBrowserControllerOwner {
public:
    virtual ~TQStoryElementBrowserControllerOwner() = default;
    // The rows' selection or contents changed, not their number or order.
    virtual void refreshStoryElementDisplay(TQStoryElementBrowserController&) {}
    virtual void reloadStoryElementDisplay(TQStoryElementBrowserController&) {}
    virtual void reloadExpandedItem(TQStoryElementBrowserController&) {}
    virtual void reloadTagRepertoireDisplay(TQStoryElementBrowserController&) {}
    virtual void reloadFilterDisplay(TQStoryElementBrowserController&) {}
    virtual void reloadSortingTypeDisplay(TQStoryElementBrowserController&) {}
    virtual void adjustExpandStoryPointInlineDisplay(TQStoryElementBrowserController&) {}
    // The document's undo manager, asked once when the browser is made; none: no blocking.
    virtual UndoManager* undoManager() { return nullptr; }
};

// The filter, selection and expansion of a browser, for the pane's undo snapshots; never stored.
struct TQStoryElementBrowserSelectionState {
    static constexpr std::uint64_t kNoExpandedItem = std::numeric_limits<std::uint64_t>::max();
    QString textFilter;
    Ref<const TQTagSet> tagFilter;
    TQStoryMarkerFilter markerFilter;
    std::uint64_t expandedStoryElementIndex = kNoExpandedItem;
    std::vector<std::size_t> selectedStoryElementIndexes;
};

class TQStoryElementBrowserController {
public:
    enum Type : std::int32_t { kCharacters = 0, kLocations = 1 };

    // Any type but 0 lists locations.
    TQStoryElementBrowserController(std::int32_t type, TQStoryElementBrowserControllerOwner* owner);
    ~TQStoryElementBrowserController();
    TQStoryElementBrowserController(const TQStoryElementBrowserController&) = delete;
    TQStoryElementBrowserController& operator=(const TQStoryElementBrowserController&) = delete;

    std::int32_t type() const { return type_; }
    bool listsCharacters() const { return type_ == kCharacters; }
    TQStoryElementBrowserControllerOwner* owner() const { return owner_; }

    // Stores the story, drops the filter when asked, asks for the tag, sorting and inline
    // displays and rebuilds.
    void setStory(Ref<const TQStory> story, bool clearFilter = true);
    const Ref<const TQStory>& story() const { return story_; }
    // Stores the map and rebuilds with the filter kept.
    void setStoryPointMap(Ref<const TQStoryPointMap> map);
    const Ref<const TQStoryPointMap>& storyPointMap() const { return map_; }

    // An equal filter is ignored; another rebuilds and asks for the filter display.
    void setTextFilter(const QString& filter);
    const QString& textFilter() const { return textFilter_; }
    void setTagFilter(Ref<const TQTagSet> filter);
    const Ref<const TQTagSet>& tagFilter() const { return tagFilter_; }
    void setMarkerFilter(TQStoryMarkerFilter filter);
    const TQStoryMarkerFilter& markerFilter() const { return markerFilter_; }

    const TQStoryElementItems& storyElementItems() const { return items_; }
    // An equal selection is ignored; another asks for the row refresh.
    void setSelectedStoryElementItems(TQStoryElementItems items);
    const TQStoryElementItems& selectedStoryElementItems() const { return selected_; }
    // The rows of the selected items, sorted.
    std::vector<std::size_t> selectedStoryElementIndexes() const;
    // Stored without a redisplay.
    void setExpandedStoryElementItemQuietly(Ref<const TQHierarchicalFlatListItem> item) { expanded_ = std::move(item); }
    // Stored, and the expanded display asked for.
    void setExpandedStoryElementItem(Ref<const TQHierarchicalFlatListItem> item);
    const Ref<const TQHierarchicalFlatListItem>& expandedStoryElementItem() const { return expanded_; }

    // The item of the element, or null.
    Ref<const TQHierarchicalFlatListItem> storyElementItemForStoryElement(const TQStoryElement& element) const;
    // The row of the item, or -1.
    std::int64_t rowOfItem(const TQHierarchicalFlatListItem& item) const;
    // Every tag of every element of the kind, once, by value; the filter does not narrow it.
    Ref<const TQTagSet> tagRepertoire() const;

    TQStoryElementBrowserSelectionState currentSelectionState() const;
    // Deferred as the "applySelectionState" trigger: rebuilds with the state's filter and takes its
    // expanded and selected rows that lie inside the new list, then reloads the list, the filter
    // and the expanded item at once.
    void applySelectionState(TQStoryElementBrowserSelectionState state);

    // Drops the story, the map, the items, the selection and the expanded item, telling nobody.
    void purgeModel();

    // The sorted items of the story's elements of the type that pass the filter.
    static TQStoryElementItems flatItemsForStory(const TQStory* story, std::int32_t type, const TQStoryPointMap* map,
                                                 const QString& textFilter, const TQTagSet* tagFilter,
                                                 const TQStoryMarkerFilter& markerFilter);

private:
    using Callback = void (TQStoryElementBrowserControllerOwner::*)(TQStoryElementBrowserController&);
    void request(const QString& key, unsigned priority, Callback callback);
    void rebuild();
    void setStoryElementItems(TQStoryElementItems items);
    void storyChanged(const Notification& notification);
    void elementChanged(const Notification& notification);
    bool storyHasElement(const QString& soupKey) const;

    std::int32_t type_;
    TQStoryElementBrowserControllerOwner* owner_;
    Ref<const TQStory> story_;
    Ref<const TQStoryPointMap> map_;
    QString textFilter_;
    Ref<const TQTagSet> tagFilter_;
    TQStoryMarkerFilter markerFilter_;
    TQStoryElementItems items_;
    TQStoryElementItems selected_;
    Ref<const TQHierarchicalFlatListItem> expanded_;
    Ref<TQTriggerManager> triggers_;
    // Set from an undo's or redo's start to its end.
    bool blockedByUndo_ = false;
    ObserverToken observers_;
};

}  // namespace kavrit
