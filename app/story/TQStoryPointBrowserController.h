#pragma once
// The model behind the story points list: the rows built from the document's story point map and
// story record (filtered by text, tags and markers, sorted one of seven ways or grouped under the
// characters or locations they name), the selected rows and the one expanded row kept across every
// rebuild by the story points' runtime identifications, and the owner's redisplay requests held in
// a private trigger manager so that one call reaches the owner at most once per kind, highest
// priority first. Widget-free; main thread only.

#include "base/TQTriggerManager.h"
#include "maps/TQCitationAndStoryPointMaps.h"
#include "model/content/TQStory.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTagSet.h"
#include "platform/foundation/NotificationCenter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace kavrit {

class TQMarkerType;

// One row. Type 0 a story point (its map record's marker value and index; in grouped lists the
// group key it is listed under), 1 a character group header, 2 a location group header (the
// group's soup key; the empty key is the group of points that name none).
struct TQStoryPointBrowserItem {
    enum Type : int { kStoryPoint = 0, kCharacterHeader = 1, kLocationHeader = 2 };
    static constexpr std::uint64_t kNoIndex = std::numeric_limits<std::uint64_t>::max();

    int type = kStoryPoint;
    Ref<const TQStoryPoint> storyPoint;
    QString elementKey;
    std::int32_t marker = 0;
    std::uint64_t indexInStoryPointMap = kNoIndex;
    std::optional<QString> parent;

    bool isHeader() const { return type != kStoryPoint; }
    TQStoryPointBrowserItem withParent(std::optional<QString> key) const {
        TQStoryPointBrowserItem copy = *this;
        copy.parent = std::move(key);
        return copy;
    }
    // Type, marker, parent and index equal; story points by content, header keys by value.
    friend bool operator==(const TQStoryPointBrowserItem& a, const TQStoryPointBrowserItem& b);
};

using TQStoryPointBrowserItems = std::vector<TQStoryPointBrowserItem>;
// Null for no marker filter; otherwise the markers let through.
using TQStoryMarkerFilter = std::optional<std::vector<const TQMarkerType*>>;

// Filters equal for the lists: none and empty count as the same.
bool TQStoryTagFiltersEqual(const TQTagSet* a, const TQTagSet* b);
bool TQStoryMarkerFiltersEqual(const TQStoryMarkerFilter& a, const TQStoryMarkerFilter& b);

class TQStoryPointBrowserController;

// The redisplays the browser asks of its owner (the story points subpane); the owner must not
// change the browser from inside them.
class TQStoryPointBrowserControllerOwner {
public:
    virtual ~TQStoryPointBrowserControllerOwner() = default;
    virtual void reloadStoryPointDisplay(TQStoryPointBrowserController&) {}
    virtual void reloadStoryPointSelectionDisplay(TQStoryPointBrowserController&) {}
    virtual void reloadSortingTypeDisplay(TQStoryPointBrowserController&) {}
    virtual void adjustDisplayDetailsDisplay(TQStoryPointBrowserController&) {}
    virtual void adjustExpandStoryPointInlineDisplay(TQStoryPointBrowserController&) {}
    virtual void reloadExpandedItem(TQStoryPointBrowserController&) {}
    virtual void reloadFilterDisplay(TQStoryPointBrowserController&) {}
    virtual void reloadTagRepertoire(TQStoryPointBrowserController&) {}
};

class TQStoryPointBrowserController {
public:
    TQStoryPointBrowserController();
    ~TQStoryPointBrowserController();
    TQStoryPointBrowserController(const TQStoryPointBrowserController&) = delete;
    TQStoryPointBrowserController& operator=(const TQStoryPointBrowserController&) = delete;

    void setOwner(TQStoryPointBrowserControllerOwner* owner) { owner_ = owner; }
    TQStoryPointBrowserControllerOwner* owner() const { return owner_; }

    // Stored without a rebuild: set the story first, then the map.
    void setStory(Ref<const TQStory> story) { story_ = std::move(story); }
    const Ref<const TQStory>& story() const { return story_; }
    // Stores the map and rebuilds, also for the same map.
    void setStoryPointMap(Ref<const TQStoryPointMap> map);
    const Ref<const TQStoryPointMap>& storyPointMap() const { return map_; }

    // An equal filter is ignored; another rebuilds and asks for the filter display.
    void setTextFilter(const QString& filter);
    const QString& textFilter() const { return textFilter_; }
    void setTagFilter(Ref<const TQTagSet> filter);
    const Ref<const TQTagSet>& tagFilter() const { return tagFilter_; }
    void setMarkerFilter(TQStoryMarkerFilter filter);
    const TQStoryMarkerFilter& markerFilter() const { return markerFilter_; }

    // An equal selection is ignored; another asks for the selection display.
    void setSelectedStoryPointItems(TQStoryPointBrowserItems items);
    const TQStoryPointBrowserItems& selectedStoryPointItems() const { return selected_; }
    // Always stored, and the expanded display asked for.
    void setExpandedStoryPointItem(std::optional<TQStoryPointBrowserItem> item);
    const std::optional<TQStoryPointBrowserItem>& expandedStoryPointItem() const { return expanded_; }

    const TQStoryPointBrowserItems& storyPointItems() const { return items_; }
    bool showStoryPointDetails() const { return showDetails_; }
    bool expandStoryPointsInline() const { return expandInline_; }
    // The row of each selected item, in selection order, as a sorted set of rows.
    std::vector<std::size_t> selectedStoryPointItemsIndexes() const;
    // The row of the item, or -1.
    std::int64_t rowOfItem(const TQStoryPointBrowserItem& item) const;
    // Every tag of every story point of the map, by value, sorted; filters ignored.
    Ref<const TQTagSet> tagRepertoire() const;

    // Drops the story, the map, the rows, the selection and the expanded row, telling nobody.
    void purgeModel();

    // The rows of the map (null: none) for the sorting type (a value of TQStorySortingType).
    static TQStoryPointBrowserItems itemsForStoryPointMap(const TQStoryPointMap* map, std::int32_t sortingType,
                                                          const TQStory* story, const QString& textFilter,
                                                          const TQTagSet* tagFilter,
                                                          const TQStoryMarkerFilter& markerFilter);
    // The counterpart of an old item among the new ones: the same story point (by runtime
    // identification) under the same parent, else the last row of that story point; the same
    // header; none.
    static std::optional<TQStoryPointBrowserItem> counterpart(const TQStoryPointBrowserItem& old,
                                                              const TQStoryPointBrowserItems& items);

private:
    void rebuild();
    void setItems(TQStoryPointBrowserItems items, bool showDetails, bool expandInline);
    void request(const QString& key, unsigned priority,
                 void (TQStoryPointBrowserControllerOwner::*callback)(TQStoryPointBrowserController&));
    void storyObjectChanged(const Notification& notification);

    TQStoryPointBrowserControllerOwner* owner_ = nullptr;
    Ref<const TQStory> story_;
    Ref<const TQStoryPointMap> map_;
    TQStoryPointBrowserItems items_;
    bool showDetails_ = false;
    bool expandInline_ = false;
    TQStoryPointBrowserItems selected_;
    std::optional<TQStoryPointBrowserItem> expanded_;
    QString textFilter_;
    Ref<const TQTagSet> tagFilter_;
    TQStoryMarkerFilter markerFilter_;
    Ref<TQTriggerManager> triggers_;
    ObserverToken storyObserver_;
};

// ---- The details line under a story point row

struct TQStoryPointDetailsEntry {
    enum Kind : int { kImportance, kCharacters, kLocations, kTime };
    Kind kind = kImportance;
    std::optional<QString> text;
    bool locked = false;
    bool didReduce = false;
    // The text as drawn: with "..." once reduced.
    QString shownText() const;
};

// Importance, the characters' names, the locations' names (only when there are any; keys that
// name no record skipped) and the time in the short date and time formats.
std::vector<TQStoryPointDetailsEntry> TQStoryPointDetailsEntries(const TQStoryPoint& point, const TQStory* story);
// One step: the last name (and what follows it) of the unlocked entry with the most comma-separated
// parts goes, or the whole entry when it has one word left; false when nothing can go.
bool TQReduceStoryPointDetails(std::vector<TQStoryPointDetailsEntry>& entries);
// Reduces until the width the measure gives fits or nothing more can go.
void TQFitStoryPointDetails(std::vector<TQStoryPointDetailsEntry>& entries, double width,
                            const std::function<double(const std::vector<TQStoryPointDetailsEntry>&)>& measure);

}  // namespace kavrit
