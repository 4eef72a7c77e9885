#pragma once
// The model behind the outline pane's list: it turns the document's outline map into titled
// sections of rows (the structure headings as a tree, one section per tag flow and one for the
// bookmarks while tag levels are shown apart), applies the text, tag and marker filters, keeps the
// sections' and headings' disclosure, the selection and the open item across rebuilds, converts
// between rows and outline map indexes and reads and writes the display state saved with the
// document ("outline-state"). It draws nothing.
//
// Failures: an element whose flow spec is neither a structure, a tag flow nor a bookmark raises
// kInternalInconsistencyException ("can't find type for element with spec %1"); lookups past the
// rows answer nothing, kNotFound or the section count. Main thread only.

#include "base/TQFoundationAdditions.h"
#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kavrit {

class TQAutotitle;
class TQBookmark;
class TQMarkerType;
class TQOutlineMap;
class TQTagSet;

// One row of the list.
struct TQOutlineItem {
    enum class Type : std::int32_t { sectionHeader = 0, structure = 1, tag = 2, bookmark = 3 };
    Type type = Type::sectionHeader;
    QString title;
    // The autotitle (structure and tag rows) or the bookmark; none for a header.
    ObjectRef object;
    // A header's section ID.
    QString sectionID;
    std::int32_t marker = 0;
    std::uint64_t indentLevel = 0;
    TQAutotitleFlowSpec spec{};
    std::uint64_t indexInOutlineMap = 0;
    std::uint64_t uniqueID = 0;
    bool hasSubnodes = false;
    bool isExpanded = false;

    bool isAutotitle() const { return type == Type::structure || type == Type::tag; }
    bool isHeader() const { return type == Type::sectionHeader; }
    const TQAutotitle* autotitle() const;
    const TQBookmark* bookmark() const;
    const TQMarkerType* markerType() const;
    // None for a header.
    QString comment() const;
    // The first of the object's tags with a picture; null for a header or without one.
    QImage tagIcon() const;
    // "type: %1, title: %2, id: %3, index in map: %4".
    QString description() const;
    friend bool operator==(const TQOutlineItem& a, const TQOutlineItem& b);
};

// A row's identity across rebuilds.
struct TQOutlineBrowserItemSpec {
    std::uint64_t uniqueID = 0;
    bool isAutotitle = false;
    // A search hint.
    std::uint64_t indexInOutlineMap = 0;
};

inline const QString kTQOutlineStructureSectionID = QStringLiteral("0:");
inline const QString kTQOutlineBookmarksSectionID = QStringLiteral("2:");
// "1:<level>:<index>".
QString TQOutlineFlowSectionID(TQAutotitleFlowSpec spec);

struct TQOutlineBrowserSection {
    QString sectionID;
    QString sectionTitle;
    // In outline map order; empty while closed.
    std::vector<TQOutlineItem> subitems;
    bool isOpen = true;

    std::size_t visibleItemCount() const { return subitems.size() + 1; }
    TQOutlineItem sectionHeaderItem() const;
    // 0 is the header; nothing past the rows.
    std::optional<TQOutlineItem> itemAtVisibleIndex(std::size_t index) const;
    std::size_t visibleIndexForItem(const TQOutlineItem& item) const;
    // Exact: the subitem of that map index; else the last at or before it. kNotFound when none.
    std::size_t visibleItemIndexWithOutlineMapIndex(std::uint64_t mapIndex, bool exact) const;
};

class TQOutlineBrowserController;

// What the browser asks of the document and tells its pane.
class TQOutlineBrowserControllerOwner {
public:
    virtual ~TQOutlineBrowserControllerOwner() = default;
    // The sections were replaced: reload all rows.
    virtual void reloadOutlineTable(TQOutlineBrowserController& browser) = 0;
    // displayTagsSeparately or showComments changed.
    virtual void refreshDisplayOptionsDisplay(TQOutlineBrowserController& browser) = 0;
    virtual TQIndexSet selectionIndexes(TQOutlineBrowserController& browser) = 0;
    virtual void setSelectionIndexes(const TQIndexSet& rows, TQOutlineBrowserController& browser) = 0;
    // The open item changed.
    virtual void reloadExpandedItem(TQOutlineBrowserController& browser) = 0;
    // ---- The document's answers
    virtual QString outlineCaptionForAutotitleMapIndex(std::uint64_t index) = 0;
    virtual QString flowNameForSpec(TQAutotitleFlowSpec spec) = 0;
    virtual Ref<const TQBookmark> bookmarkAtMapIndex(std::uint64_t index) = 0;
};

class TQOutlineBrowserController {
public:
    TQOutlineBrowserController(TQOutlineBrowserControllerOwner& owner, TQOutlineMap& outlineMap);

    TQOutlineMap& outlineMap() const { return map_; }
    const std::vector<TQOutlineBrowserSection>& outlineSections() const { return sections_; }

    // Rebuilds the sections from the map with the options and filters.
    void reloadFromMap();
    // Keeps the selection and the open item by identity across the change.
    void setOutlineSections(std::vector<TQOutlineBrowserSection> sections);

    // ---- Rows, numbered across the sections
    std::size_t itemCount() const;
    std::optional<TQOutlineItem> itemAtIndex(std::size_t row) const;
    std::size_t indexOfOutlineItem(const TQOutlineItem& item) const;
    // The section count past the rows.
    std::size_t sectionIndexForItemIndex(std::size_t row) const;
    std::size_t outlineMapIndexToOutlineItemIndex(std::uint64_t mapIndex) const;
    // First section only: the rows from the one at or before the range's start to the one at or
    // before location + length (deliberately not location + length - 1), both included.
    TQIndexSet indexesOfOutlineItemsWithOutlineMapRange(Range mapRange) const;
    // A first-section heading with the rows of its subtree; {0, 0} for row 0, other sections and
    // rows that are no heading.
    Range quantizeIndexToIncludeSubelements(std::size_t row) const;

    // ---- Options and filters (each change rebuilds)
    bool displayTagsSeparately() const { return displayTagsSeparately_; }
    void setDisplayTagsSeparately(bool on);
    bool showComments() const { return showComments_; }
    void setShowComments(bool on);
    void setTextFilter(const QString& text);
    void setTagFilter(Ref<const TQTagSet> tags);
    // Markers (TQMarkerType); none or empty for no filter.
    void setMarkerFilter(Ref<const Set> markers);
    bool isFiltered() const;
    // Every tag of the outline's autotitles and bookmarks once, by value.
    Ref<const TQTagSet> tagRepertoire() const;

    // ---- Open item and selection by identity
    const std::optional<TQOutlineItem>& expandedOutlineItem() const { return expanded_; }
    // Always tells the owner.
    void setExpandedOutlineItem(std::optional<TQOutlineItem> item);
    std::optional<TQOutlineBrowserItemSpec> expandedItemSpec() const;
    void setExpandedItemSpec(const std::optional<TQOutlineBrowserItemSpec>& spec);
    std::vector<TQOutlineBrowserItemSpec> selectionSpecsArray();
    void setSelectionSpecsArray(const std::vector<TQOutlineBrowserItemSpec>& specs);
    std::vector<TQOutlineBrowserItemSpec> itemSpecArrayForItemIndexSet(const TQIndexSet& rows) const;
    TQIndexSet itemIndexSetForItemSpecArray(const std::vector<TQOutlineBrowserItemSpec>& specs) const;

    // ---- Disclosure
    void setDisclosureState(bool open, const TQOutlineItem& item, bool recursive);
    bool disclosureStateForSectionID(const QString& sectionID) const;
    // Opens what hides the element and rebuilds when needed; its row, kNotFound when a filter hides
    // it or the map does not hold it (logged).
    std::size_t revealItemWithID(std::uint64_t uniqueID, bool isAutotitle);

    // ---- Saved state
    Ref<const Dictionary> stateDictionaryXML() const;
    // An empty or null dictionary changes nothing; else the flags, the headings' disclosure and
    // the sections' states are taken and the sections rebuilt.
    void setStateFromDictionaryXML(const Dictionary* state);
    Ref<const Array> tagDictionaries() const;
    void applyTagDictionaries(const Array& dictionaries);

private:
    std::vector<TQOutlineBrowserSection> buildSections() const;
    TQOutlineItem itemForElement(std::size_t position) const;
    bool lookAheadHasSubnodes(std::size_t position) const;
    bool passesFilters(std::size_t position) const;

    TQOutlineBrowserControllerOwner& owner_;
    TQOutlineMap& map_;
    std::vector<TQOutlineBrowserSection> sections_;
    std::optional<TQOutlineItem> expanded_;
    std::map<QString, bool> sectionStates_;
    bool displayTagsSeparately_ = false;
    bool showComments_ = false;
    QString textFilter_;
    Ref<const TQTagSet> tagFilter_;
    Ref<const Set> markerFilter_;
};

}  // namespace kavrit
