#pragma once
// The bookmarks map and the outline map. The bookmarks map lists the document's bookmarks as the
// pass after layout met them, in document order (a bookmark in a note stands at its note's place
// in the main text); the cross-reference map fills it. The outline map merges the autotitle map's
// elements and the bookmarks into the rows of the outline pane and of an exported outline, keeps
// each heading's open or closed state across updates (by the autotitle's identification), and
// converts between rows and autotitle or bookmark indexes.
//
// Failures: a bookmark without a target name is not recorded; an index past the rows or items (a
// stale index of the outline or an export) logs at level 1 and answers kNotFound or nothing, and
// aborts in debug builds. Threads: both live with their document and are used on one thread at a
// time; between updates the outline map reads the two maps' arrays, so update it whenever
// either map changes or is replaced.

#include "base/TQValueTypes.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class TQAutotitleMap;
class TQBookmark;
struct TQAutotitleMapElement;

// One bookmark as laid out.
struct TQBookmarksMapItem {
    // The bookmark's rendering (kept alive by the item) and the bookmark it shows.
    ObjectRef rendering;
    Ref<const TQBookmark> bookmark;
    std::int32_t marker = 0;
    // In the text of its part: the main text, or the note's text.
    TQTextLocation textLocation{};
    bool inNote = false;
    // Where the note sits in the main text, when in a note.
    TQTextLocation noteTextLocation{};
};

// Document order: -1, 0 or 1.
int TQBookmarksMapItemCompare(const TQBookmarksMapItem& a, const TQBookmarksMapItem& b);
// The item's place in the main text against a main-text location.
int TQBookmarksMapItemCompareWithTextLocation(const TQBookmarksMapItem& item, TQTextLocation location);

class TQBookmarksMap final : public Object {
public:
    static constexpr std::size_t kGrowth = 16;

    explicit TQBookmarksMap(std::size_t capacity = kGrowth) { items_.reserve(capacity); }

    // Files the bookmark after every item it does not precede (appends in a walk in document
    // order). A null bookmark or one without a target name is not recorded.
    void addBookmark(ObjectRef rendering, Ref<const TQBookmark> bookmark, TQTextLocation textLocation, bool inNote,
                     TQTextLocation noteTextLocation, std::int32_t marker);

    const std::vector<TQBookmarksMapItem>& items() const { return items_; }
    std::uint64_t count() const { return items_.size(); }
    // Nothing for an index past the items.
    std::optional<TQBookmarksMapItem> itemAtIndex(std::uint64_t index) const;

private:
    std::vector<TQBookmarksMapItem> items_;
};

// One outline row.
struct TQOutlineMapElement {
    bool fIsAutotitle = false;
    // The index in the autotitle map or in the bookmarks map.
    std::uint64_t fOriginalIndex = 0;
    // The autotitle, or the bookmark's rendering.
    ObjectRef fObject;
    std::int32_t marker = 0;
    // The autotitle's identification, or the bookmark's runtime identification.
    std::uint64_t fObjectIdentification = 0;
    // The autotitle's number; 0 for a bookmark.
    std::int64_t fGivenNumber = 0;
    TQAutotitleFlowSpec fSpec{};
    // The heading's children are shown.
    bool fIsOpen = true;
};

// The flow spec of a bookmark row.
inline constexpr TQAutotitleFlowSpec kTQOutlineBookmarkSpec{-2, 1};

class TQOutlineMap final : public Object {
public:
    // Rebuilds the rows when the counts changed, when forced, or when a row differs from the merge
    // (all but the open state); true when it rebuilt them. A structure heading keeps the open
    // state of the old row of its identification, a new one is open. Either map may be null.
    bool updateWithAutotitleMap(const TQAutotitleMap* autotitleMap, const TQBookmarksMap* bookmarksMap,
                                bool forceUpdate);

    // The merge of the maps last given, one row at a time (a bookmark before an autotitle only
    // when it precedes the autotitle's offset).
    void startReadIteration();
    bool readNextElement(TQOutlineMapElement& element);

    const std::vector<TQOutlineMapElement>& elements() const { return elements_; }
    std::uint64_t count() const { return elements_.size(); }

    std::vector<bool> disclosureStates() const;
    // Nothing unless there is one value a row.
    void setDisclosureStates(const std::vector<bool>& states);

    // Past the rows: the autotitle (bookmark) count of the last update; a row of the other kind
    // logs and answers 0.
    std::uint64_t autotitleMapIndexWithOutlineMapIndex(std::uint64_t row) const;
    std::uint64_t bookmarkMapIndexWithOutlineMapIndex(std::uint64_t row) const;
    // {0, 0} (logged) unless the range starts and ends at autotitle rows (or ends at the end).
    Range autotitleMapRangeWithOutlineMapRange(Range rows) const;
    // The first autotitle row of the index; the row count when none; 0 without rows.
    std::uint64_t outlineMapIndexWithAutotitleMapIndex(std::uint64_t index) const;
    Range outlineMapRangeWithAutotitleRange(Range range) const;
    // A structure heading with its whole section (up to the next heading of its level or higher);
    // any other row alone; {kNotFound, 0} past the rows.
    Range quantizeMapIndex(std::uint64_t row) const;
    // From the hint forward, then backward from before it; kNotFound when none.
    std::uint64_t outlineMapIndexWithObjectUniqueID(std::uint64_t identification, bool isAutotitle,
                                                    std::uint64_t indexHint) const;
    QString description() const override;

private:
    std::vector<TQOutlineMapElement> elements_;
    std::uint64_t autotitleMapMax_ = 0;
    std::uint64_t bookmarkMapMax_ = 0;
    const std::vector<TQAutotitleMapElement>* autotitleElements_ = nullptr;
    const std::vector<TQBookmarksMapItem>* bookmarkItems_ = nullptr;
    std::uint64_t autotitleReadIndex_ = 0;
    std::uint64_t bookmarkReadIndex_ = 0;
};

}  // namespace kavrit
