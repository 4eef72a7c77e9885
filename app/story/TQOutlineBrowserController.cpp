// The outline list's sections, filters, disclosure and saved state over the outline map.

#include "app/story/TQOutlineBrowserController.h"

#include "app/lists/TQTagManager.h"
#include "app/story/StoryTr.h"

#include "base/Log.h"

#include "maps/TQOutlineMap.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQTagSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMarkerType.h"

#include "platform/foundation/Exception.h"

#include <QCollator>

#include <algorithm>

namespace kavrit {

namespace {

// Turns the flat outline map into the sections and rows of a table and translates between map
// positions, rows and item specs. A changed filter, display option or disclosure state ends in
// reloadFromMap: buildSections makes a new list, and setOutlineSections puts it in place, carrying
// the selection and the expanded row across as specs because row numbers change. The open state of
// headings lives in the map, that of whole sections in sectionStates_. The state dictionary saves
// both together with the display options.
constexpr const char* kDisplayTagsSeparatelyKey = "display-tags-separately";
constexpr const char* kShowCommentsKey = "show-comments";
constexpr const char* kDisclosureStatesKey = "disclosure-states";
constexpr const char* kTagDictionariesKey = "tag-dictionaries";

// Also the tail of a flow's section ID, which sectionKey parses, so the two formats must stay in
// step.
QString specText(TQAutotitleFlowSpec spec) { return QStringLiteral("%1:%2").arg(spec.level).arg(spec.index); }

// The structure test comes first, because headings carry a level too and would otherwise be taken
// for tags. A bookmark is recognised only at a level below zero, and a spec that fits nothing
// raises.
TQOutlineItem::Type typeForSpec(TQAutotitleFlowSpec spec) {
    if (TQAutotitleFlowSpecIsStructure(spec)) return TQOutlineItem::Type::structure;
    if (spec.level >= 0) return TQOutlineItem::Type::tag;
    if (spec.level == kTQOutlineBookmarkSpec.level) return TQOutlineItem::Type::bookmark;
    TQRaise(kInternalInconsistencyException,
            QStringLiteral("can't find type for element with spec %1").arg(specText(spec)));
}

// Two nulls count as the same, a null and an object do not.
bool sameObject(const Object* a, const Object* b) { return a == b || (a && b && a->isEqual(*b)); }

// The autotitle or the bookmark behind a row.
const TQTagSet* tagsOf(const Object* object, bool isAutotitle) {
    if (!object) return nullptr;
    // The cast is unchecked: the flag must come from the same element as the object. A section
    // header's object is a String, so callers turn headers away first.
    return isAutotitle ? static_cast<const TQAutotitle*>(object)->tags().get()
                       : static_cast<const TQBookmark*>(object)->tags().get();
}

const TQMetadataComment* commentOf(const Object* object, bool isAutotitle) {
    if (!object) return nullptr;
    return isAutotitle ? static_cast<const TQAutotitle*>(object)->comment().get()
                       : static_cast<const TQBookmark*>(object)->comment().get();
}

// The section an item goes to, the order key of a section ID.
struct SectionKey {
    // The ID's first digit: 0 for the structure, 1 for a flow, 2 for the bookmarks. The parts are
    // compared as numbers, so flow "1:0:9" comes before "1:0:10", which a comparison of the texts
    // would reverse.
    int category = 0;
    std::int64_t level = 0, index = 0;
    friend bool operator<(const SectionKey& a, const SectionKey& b) {
        return std::tie(a.category, a.level, a.index) < std::tie(b.category, b.level, b.index);
    }
};

// "1:2:3" gives category 1, level 2 and index 3. An empty ID counts as category 0, and a flow ID
// without exactly two parts keeps level and index 0.
SectionKey sectionKey(const QString& sectionID) {
    SectionKey key;
    key.category = sectionID.isEmpty() ? 0 : sectionID.at(0).digitValue();
    if (key.category == 1) {
        const QStringList parts = sectionID.mid(2).split(QLatin1Char(':'));
        if (parts.size() == 2) key.level = parts[0].toLongLong(), key.index = parts[1].toLongLong();
    }
    return key;
}

// The inverse of sectionIDForSpec. The structure section has no flow of its own, so {-1, -1}
// stands for it in the saved state.
TQAutotitleFlowSpec specForSectionID(const QString& sectionID) {
    if (sectionID == kTQOutlineStructureSectionID) return {-1, -1};
    if (sectionID == kTQOutlineBookmarksSectionID) return kTQOutlineBookmarkSpec;
    const SectionKey key = sectionKey(sectionID);
    return {key.level, key.index};
}

// Both fixed sections must be matched before the last line, which would make a flow ID out of
// their specs.
QString sectionIDForSpec(TQAutotitleFlowSpec spec) {
    if (spec.level == -1 && spec.index == -1) return kTQOutlineStructureSectionID;
    if (spec.level == kTQOutlineBookmarkSpec.level && spec.index == kTQOutlineBookmarkSpec.index)
        return kTQOutlineBookmarksSectionID;
    return TQOutlineFlowSectionID(spec);
}

// A missing key or a value that is no flag reads as false.
bool boolForKey(const Dictionary& dictionary, const QString& key) {
    const auto* flag = dictionary.valueForKey<TQBool>(key);
    return flag && flag->boolValue();
}

ObjectRef boolObject(bool on) { return ObjectRef(on ? TQBool::yes() : TQBool::no()); }

}  // namespace

// The leading 1 is the category that sectionKey reads: the spec {0, 3} gives "1:0:3".
QString TQOutlineFlowSectionID(TQAutotitleFlowSpec spec) { return QStringLiteral("1:") + specText(spec); }

// ---- TQOutlineItem

const TQAutotitle* TQOutlineItem::autotitle() const {
    // The type decides whether the cast is valid, since the same field holds a String for a header
    // and a bookmark for a bookmark row.
    return isAutotitle() ? static_cast<const TQAutotitle*>(object.get()) : nullptr;
}

const TQBookmark* TQOutlineItem::bookmark() const {
    return type == Type::bookmark ? static_cast<const TQBookmark*>(object.get()) : nullptr;
}

const TQMarkerType* TQOutlineItem::markerType() const { return TQMarkerType::markerTypeWithValue(marker); }

QString TQOutlineItem::comment() const {
    // A header's object is the String of its section ID, which commentOf would cast to the wrong
    // class.
    if (isHeader()) return {};
    const TQMetadataComment* c = commentOf(object.get(), isAutotitle());
    return c ? c->content() : QString();
}

QImage TQOutlineItem::tagIcon() const {
    if (isHeader()) return {};
    const TQTagSet* tags = tagsOf(object.get(), isAutotitle());
    if (!tags) return {};
    // The first tag with a picture wins; tags without one are passed over, and the result is a
    // null image when none has one.
    for (const Ref<const TQTag>& tag : tags->tags()) {
        QImage image = TQTagManager::sharedManager().tagImageForTagValue(tag->value());
        if (!image.isNull()) return image;
    }
    return {};
}

QString TQOutlineItem::description() const {
    static const char* const names[] = {"Section Header", "Structure Element", "Tag Element", "Plain Bookmark"};
    const auto t = static_cast<std::int32_t>(type);
    // A type outside 1 to 3 takes the first name, so the table is never read past its end.
    return QStringLiteral("type: %1, title: %2, id: %3, index in map: %4")
        .arg(QLatin1String(names[t >= 1 && t <= 3 ? t : 0]), title)
        .arg(uniqueID)
        .arg(indexInOutlineMap);
}

// Indent, subnodes and expansion count as well. A copy of an item taken before its heading was
// opened therefore no longer equals the row after the reload, which is why selections are carried
// across as specs.
bool operator==(const TQOutlineItem& a, const TQOutlineItem& b) {
    return a.type == b.type && a.title == b.title && sameObject(a.object.get(), b.object.get()) &&
           a.sectionID == b.sectionID && a.marker == b.marker && a.indentLevel == b.indentLevel &&
           TQAutotitleFlowSpecsEqual(a.spec, b.spec) && a.indexInOutlineMap == b.indexInOutlineMap &&
           a.uniqueID == b.uniqueID && a.hasSubnodes == b.hasSubnodes && a.isExpanded == b.isExpanded;
}

// ---- TQOutlineBrowserSection

TQOutlineItem TQOutlineBrowserSection::sectionHeaderItem() const {
    // Made anew for each request, so it follows isOpen. A header copied before the section was
    // opened or closed does not match the present one.
    TQOutlineItem header;
    header.title = sectionTitle;
    header.sectionID = sectionID;
    header.object = String::with(sectionID);
    header.hasSubnodes = true;
    header.isExpanded = isOpen;
    return header;
}

// Index 0 is the header and the subitems follow from 1: with three subitems, index 3 is
// subitems[2] and index 4 is nothing. The header returns first, so index - 1 cannot wrap around.
std::optional<TQOutlineItem> TQOutlineBrowserSection::itemAtVisibleIndex(std::size_t index) const {
    if (index == 0) return sectionHeaderItem();
    if (index - 1 < subitems.size()) return subitems[index - 1];
    return std::nullopt;
}

// A header is found only in its own section, because the comparison includes the section ID.
std::size_t TQOutlineBrowserSection::visibleIndexForItem(const TQOutlineItem& item) const {
    if (item.isHeader()) return item == sectionHeaderItem() ? 0 : kNotFound;
    const auto it = std::find(subitems.begin(), subitems.end(), item);
    return it == subitems.end() ? kNotFound : std::size_t(it - subitems.begin()) + 1;
}

// The binary search needs the subitems in rising map order, which buildSections keeps by appending
// them in that order. With subitems at map indexes 0, 2 and 5, index 4 gives visible index 2 when
// inexact, the row of map index 2, and nothing when exact.
std::size_t TQOutlineBrowserSection::visibleItemIndexWithOutlineMapIndex(std::uint64_t mapIndex, bool exact) const {
    if (subitems.empty()) return kNotFound;
    // The first subitem past the map index.
    const auto after =
        std::upper_bound(subitems.begin(), subitems.end(), mapIndex,
                         [](std::uint64_t m, const TQOutlineItem& i) { return m < i.indexInOutlineMap; });
    // Every subitem lies after the map index, so there is no earlier row to fall back on.
    if (after == subitems.begin()) return kNotFound;
    const std::size_t position = std::size_t(after - subitems.begin()) - 1;
    if (exact && subitems[position].indexInOutlineMap != mapIndex) return kNotFound;
    return position + 1;
}

// ---- TQOutlineBrowserController

TQOutlineBrowserController::TQOutlineBrowserController(TQOutlineBrowserControllerOwner& owner, TQOutlineMap& outlineMap)
    : owner_(owner), map_(outlineMap) {}

// Fills in what the element itself knows. Indent, subnodes and expansion depend on the neighbours
// and the filters, so buildSections sets them.
TQOutlineItem TQOutlineBrowserController::itemForElement(std::size_t position) const {
    const TQOutlineMapElement& element = map_.elements()[position];
    TQOutlineItem item;
    item.type = typeForSpec(element.fSpec);
    item.marker = element.marker;
    item.indexInOutlineMap = position;
    item.uniqueID = element.fObjectIdentification;
    item.spec = element.fSpec;
    if (element.fIsAutotitle) {
        item.object = element.fObject;
        // The original index counts in the map the element came from, not in the outline map, so
        // the position would be the wrong number here.
        item.title = owner_.outlineCaptionForAutotitleMapIndex(element.fOriginalIndex);
    } else {
        const Ref<const TQBookmark> bookmark = owner_.bookmarkAtMapIndex(element.fOriginalIndex);
        item.object = bookmark;
        // The owner may have no bookmark at that index; the row then stays without object and
        // title.
        if (bookmark) item.title = bookmark->xRefTargetID();
    }
    return item;
}

// The next heading decides: level 1 followed by level 2 has subnodes, level 1 followed by level 1
// has none. While tags are listed among the headings, an element with an index of 1 or more before
// that heading is enough. At the end of the map the answer is no.
bool TQOutlineBrowserController::lookAheadHasSubnodes(std::size_t position) const {
    const std::vector<TQOutlineMapElement>& elements = map_.elements();
    const std::int64_t level = elements[position].fSpec.level;
    for (std::size_t i = position + 1; i < elements.size(); ++i) {
        const TQAutotitleFlowSpec spec = elements[i].fSpec;
        if (TQAutotitleFlowSpecIsStructure(spec)) return spec.level > level;
        if (!displayTagsSeparately_ && spec.index >= 1) return true;
    }
    return false;
}

bool TQOutlineBrowserController::passesFilters(std::size_t position) const {
    const TQOutlineMapElement& element = map_.elements()[position];
    Ref<const Object> object = element.fObject;
    if (!element.fIsAutotitle) object = owner_.bookmarkAtMapIndex(element.fOriginalIndex);
    // An element without an object cannot match and is left out of a filtered list.
    if (!object) return false;
    const auto& inlineElement = static_cast<const TQInlineElement&>(*object);
    // An empty set is passed on as null, in line with isFiltered, which does not count it as a
    // filter either.
    const Set* markers = markerFilter_ && markerFilter_->count() > 0 ? markerFilter_.get() : nullptr;
    const TQTagSet* tags = tagFilter_ && !tagFilter_->tags().empty() ? tagFilter_.get() : nullptr;
    return inlineElement.evaluateTextFilter(textFilter_, tags, markers,
                                            TQMarkerType::markerTypeWithValue(element.marker));
}

// Without a filter the rows follow the headings' open states. With one, each match is listed with
// the headings above it, whether these are open or closed. Both ways collect the rows by section
// ID first; the sections are then ordered, titled and, where closed, left without rows. An empty
// map gives no sections at all.
std::vector<TQOutlineBrowserSection> TQOutlineBrowserController::buildSections() const {
    const std::vector<TQOutlineMapElement>& elements = map_.elements();
    if (elements.empty()) return {};
    std::map<QString, std::vector<TQOutlineItem>> bySection;
    const auto separateSectionID = [](TQAutotitleFlowSpec spec) {
        return spec.level == kTQOutlineBookmarkSpec.level ? kTQOutlineBookmarksSectionID : TQOutlineFlowSectionID(spec);
    };
    const bool filtered = isFiltered();
    if (!filtered) {
        // The level of the closed heading whose contents are being skipped. For headings of levels
        // 1 (closed), 2, 3 and 1, the middle two are deeper than 1 and left out, and the last one
        // ends the skipping.
        std::optional<std::int64_t> hiding;
        std::int64_t lastLevel = 0;
        for (std::size_t p = 0; p < elements.size(); ++p) {
            const TQAutotitleFlowSpec spec = elements[p].fSpec;
            if (!TQAutotitleFlowSpecIsStructure(spec)) {
                // Tags go with their closed heading only when they are listed among the headings;
                // in sections of their own they are independent of it.
                if (!displayTagsSeparately_ && hiding) continue;
                TQOutlineItem item = itemForElement(p);
                if (displayTagsSeparately_) {
                    item.indentLevel = 1;
                    bySection[separateSectionID(spec)].push_back(std::move(item));
                } else {
                    // One deeper than the last heading shown, or 1 before the first heading.
                    item.indentLevel = std::uint64_t(lastLevel + 1);
                    bySection[kTQOutlineStructureSectionID].push_back(std::move(item));
                }
                continue;
            }
            if (hiding && spec.level > *hiding) continue;
            TQOutlineItem item = itemForElement(p);
            item.isExpanded = elements[p].fIsOpen;
            lastLevel = spec.level;
            item.hasSubnodes = lookAheadHasSubnodes(p);
            // Set anew by each heading that is shown: an open one ends the skipping, a closed one
            // starts it at its own level.
            hiding = elements[p].fIsOpen ? std::nullopt : std::optional<std::int64_t>(spec.level);
            item.indentLevel = std::uint64_t(spec.level);
            bySection[kTQOutlineStructureSectionID].push_back(std::move(item));
        }
    } else {
        // Map positions of the headings above the present element that have not been listed yet.
        // They become rows only once something under them matches.
        std::vector<std::size_t> chain;
        for (std::size_t p = 0; p < elements.size(); ++p) {
            const TQAutotitleFlowSpec spec = elements[p].fSpec;
            const bool structure = TQAutotitleFlowSpecIsStructure(spec);
            // A heading ends the branches of its own level and deeper. For levels 1, 2 and 2 with
            // only the last matching, the first level 2 is dropped here and the list shows the
            // level 1 and the second level 2.
            if (structure)
                while (!chain.empty() && elements[chain.back()].fSpec.level >= spec.level) chain.pop_back();
            if (!passesFilters(p)) {
                // A heading that does not match may still stand above a match; a tag or bookmark
                // cannot, so it is simply passed over.
                if (structure) chain.push_back(p);
                continue;
            }
            // A match in its own section needs no headings above it. The chain is kept for later
            // matches in the structure.
            if (displayTagsSeparately_ && !structure) {
                TQOutlineItem item = itemForElement(p);
                item.indentLevel = 1;
                bySection[separateSectionID(spec)].push_back(std::move(item));
                continue;
            }
            chain.push_back(p);
            std::int64_t runLevel = 0;
            for (std::size_t c = 0; c < chain.size(); ++c) {
                TQOutlineItem item = itemForElement(chain[c]);
                if (TQAutotitleFlowSpecIsStructure(item.spec)) {
                    // A heading with a further chain entry has a match below it and is shown open.
                    // This touches only the row: the state in the map stays as it was.
                    const bool open = c + 1 < chain.size() || lookAheadHasSubnodes(chain[c]);
                    item.hasSubnodes = item.isExpanded = open;
                    item.indentLevel = std::uint64_t(item.spec.level);
                    runLevel = item.spec.level;
                } else {
                    item.indentLevel = std::uint64_t(runLevel + 1);
                }
                bySection[kTQOutlineStructureSectionID].push_back(std::move(item));
            }
            // The listed headings leave the chain, so a second match under the same heading does
            // not list that heading again.
            chain.clear();
        }
    }

    // The map orders its IDs as text, so they are sorted again by their numeric keys: the
    // structure first, then the flows by level and index, then the bookmarks.
    std::vector<std::pair<SectionKey, QString>> ids;
    for (const auto& entry : bySection) ids.emplace_back(sectionKey(entry.first), entry.first);
    std::sort(ids.begin(), ids.end());
    std::vector<TQOutlineBrowserSection> sections;
    for (const auto& [key, id] : ids) {
        TQOutlineBrowserSection section;
        section.sectionID = id;
        if (key.category == 0)
            section.sectionTitle = StoryTr::tr("Structure");
        else if (key.category == 2)
            section.sectionTitle = StoryTr::tr("Bookmarks");
        else
            section.sectionTitle = owner_.flowNameForSpec({key.level, key.index});
        const auto stored = sectionStates_.find(id);
        // While a filter is on, each section is open, so that no match stays hidden; the stored
        // state is kept for later. A section without a stored state is open.
        section.isOpen = filtered || stored == sectionStates_.end() || stored->second;
        // A closed section keeps its header but gets no subitems, so searches for its rows find
        // nothing.
        if (section.isOpen) section.subitems = std::move(bySection[id]);
        sections.push_back(std::move(section));
    }
    return sections;
}

void TQOutlineBrowserController::reloadFromMap() { setOutlineSections(buildSections()); }

// The order matters. The specs are worked out from the old sections, so they are taken before
// these are replaced. The table reloads before the selection is set, because the new indexes refer
// to the new rows. Items that have no row any more drop out of the selection.
void TQOutlineBrowserController::setOutlineSections(std::vector<TQOutlineBrowserSection> sections) {
    const std::optional<TQOutlineBrowserItemSpec> expanded = expandedItemSpec();
    const std::vector<TQOutlineBrowserItemSpec> selection = selectionSpecsArray();
    sections_ = std::move(sections);
    owner_.reloadOutlineTable(*this);
    setSelectionSpecsArray(selection);
    setExpandedItemSpec(expanded);
}

std::size_t TQOutlineBrowserController::itemCount() const {
    std::size_t count = 0;
    for (const TQOutlineBrowserSection& section : sections_) count += section.visibleItemCount();
    return count;
}

// Each section passed takes its count off the row. With sections of 3 and 2 rows, row 4 becomes
// row 1 of the second, its first subitem.
std::optional<TQOutlineItem> TQOutlineBrowserController::itemAtIndex(std::size_t row) const {
    for (const TQOutlineBrowserSection& section : sections_) {
        if (row < section.visibleItemCount()) return section.itemAtVisibleIndex(row);
        row -= section.visibleItemCount();
    }
    return std::nullopt;
}

// The opposite way: the counts of the sections before are added to the visible index within the
// item's own section.
std::size_t TQOutlineBrowserController::indexOfOutlineItem(const TQOutlineItem& item) const {
    std::size_t base = 0;
    for (const TQOutlineBrowserSection& section : sections_) {
        const std::size_t visible = section.visibleIndexForItem(item);
        if (visible != kNotFound) return base + visible;
        base += section.visibleItemCount();
    }
    return kNotFound;
}

// A row past the end gives the number of sections, not kNotFound, so callers compare with that.
std::size_t TQOutlineBrowserController::sectionIndexForItemIndex(std::size_t row) const {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        if (row < sections_[s].visibleItemCount()) return s;
        row -= sections_[s].visibleItemCount();
    }
    return sections_.size();
}

// The search is exact: an element hidden by a closed heading or a filter gives kNotFound instead
// of the row before it.
std::size_t TQOutlineBrowserController::outlineMapIndexToOutlineItemIndex(std::uint64_t mapIndex) const {
    std::size_t base = 0;
    for (const TQOutlineBrowserSection& section : sections_) {
        const std::size_t visible = section.visibleItemIndexWithOutlineMapIndex(mapIndex, true);
        if (visible != kNotFound) return base + visible;
        base += section.visibleItemCount();
    }
    return kNotFound;
}

// Searches the first section only. Inexact lookups take the nearest earlier row, so a position
// without a row marks the one above it. With rows 1 and 2 at map indexes 0 and 3, the range {1, 1}
// gives row 1 alone.
TQIndexSet TQOutlineBrowserController::indexesOfOutlineItemsWithOutlineMapRange(Range mapRange) const {
    if (sections_.empty()) return {};
    const TQOutlineBrowserSection& first = sections_.front();
    const std::size_t from = first.visibleItemIndexWithOutlineMapIndex(mapRange.location, false);
    // location + length on purpose: a caret range {n, 0} and a range that ends where the next
    // heading starts both reach that heading's row only when it lies inside.
    const std::size_t to = first.visibleItemIndexWithOutlineMapIndex(mapRange.location + mapRange.length, false);
    // An end that lies before the section's first subitem has no row, and then nothing is
    // returned.
    if (from == kNotFound || to == kNotFound) return {};
    TQIndexSet rows;
    for (std::size_t r = from; r <= to; ++r) rows.insert(r);
    return rows;
}

// Gives a heading's row together with the rows below it down to the next heading of its level or
// higher. For levels 1, 2, 2 and 1 in rows 1 to 4, row 1 gives {1, 3}. A header, a row outside the
// first section and a row that is no heading give {0, 0}.
Range TQOutlineBrowserController::quantizeIndexToIncludeSubelements(std::size_t row) const {
    if (row == 0 || sections_.empty() || row >= sections_.front().visibleItemCount()) return {0, 0};
    const std::vector<TQOutlineItem>& items = sections_.front().subitems;
    const TQOutlineItem& item = items[row - 1];
    if (item.type != TQOutlineItem::Type::structure) return {0, 0};
    // Rows count from 1 and items from 0, so the same number already points at the item after the
    // row.
    std::size_t end = row;
    while (end < items.size()) {
        const TQOutlineItem& next = items[end];
        if (next.type == TQOutlineItem::Type::structure && next.spec.level <= item.spec.level) break;
        ++end;
    }
    return {row, end - row + 1};
}

// The option decides which section a tag belongs to, so the sections are built again before the
// owner updates its display of the options.
void TQOutlineBrowserController::setDisplayTagsSeparately(bool on) {
    if (displayTagsSeparately_ == on) return;
    displayTagsSeparately_ = on;
    reloadFromMap();
    owner_.refreshDisplayOptionsDisplay(*this);
}

void TQOutlineBrowserController::setShowComments(bool on) {
    if (showComments_ == on) return;
    showComments_ = on;
    // buildSections does not read this option; the rebuild makes the owner reload its table, and
    // the selection is carried across.
    reloadFromMap();
    owner_.refreshDisplayOptionsDisplay(*this);
}

void TQOutlineBrowserController::setTextFilter(const QString& text) {
    if (textFilter_ == text) return;
    textFilter_ = text;
    reloadFromMap();
}

void TQOutlineBrowserController::setTagFilter(Ref<const TQTagSet> tags) {
    // Compares contents, so an equal set in another object does not cause a rebuild.
    if (sameObject(tagFilter_.get(), tags.get())) return;
    tagFilter_ = std::move(tags);
    reloadFromMap();
}

void TQOutlineBrowserController::setMarkerFilter(Ref<const Set> markers) {
    if (sameObject(markerFilter_.get(), markers.get())) return;
    markerFilter_ = std::move(markers);
    reloadFromMap();
}

// An empty tag or marker set is no filter. buildSections chooses its way by this answer, and
// passesFilters drops empty sets by the same test.
bool TQOutlineBrowserController::isFiltered() const {
    return !textFilter_.isEmpty() || (tagFilter_ && !tagFilter_->tags().empty()) ||
           (markerFilter_ && markerFilter_->count() > 0);
}

// Collects the distinct tags of the whole map, whatever filter is set. An element without object
// or tags is skipped, and of equal tags the first one stays.
Ref<const TQTagSet> TQOutlineBrowserController::tagRepertoire() const {
    TQTagArray tags;
    for (std::size_t p = 0; p < map_.elements().size(); ++p) {
        const TQOutlineMapElement& element = map_.elements()[p];
        Ref<const Object> object = element.fObject;
        if (!element.fIsAutotitle) object = owner_.bookmarkAtMapIndex(element.fOriginalIndex);
        const TQTagSet* set = tagsOf(object.get(), element.fIsAutotitle);
        if (!set) continue;
        for (const Ref<const TQTag>& tag : set->tags())
            if (std::none_of(tags.begin(), tags.end(), [&](const Ref<const TQTag>& t) { return t->isEqual(*tag); }))
                tags.push_back(tag);
    }
    QCollator collator;
    // Sorted by the locale's order; the stable sort leaves values that compare as equal in map
    // order.
    std::stable_sort(tags.begin(), tags.end(), [&](const Ref<const TQTag>& a, const Ref<const TQTag>& b) {
        return collator.compare(a->value(), b->value()) < 0;
    });
    return TQTagSet::tagSetWithTags(std::move(tags));
}

// No item means that no row is expanded. The owner is told on each call, even when the item is the
// same as before.
void TQOutlineBrowserController::setExpandedOutlineItem(std::optional<TQOutlineItem> item) {
    expanded_ = std::move(item);
    owner_.reloadExpandedItem(*this);
}

// The expanded item is a stored copy, looked up by equality in the present rows. It has to be
// asked for before the sections change, as setOutlineSections does.
std::optional<TQOutlineBrowserItemSpec> TQOutlineBrowserController::expandedItemSpec() const {
    if (!expanded_) return std::nullopt;
    const std::size_t row = indexOfOutlineItem(*expanded_);
    if (row == kNotFound) return std::nullopt;
    const std::vector<TQOutlineBrowserItemSpec> specs = itemSpecArrayForItemIndexSet({row});
    return specs.empty() ? std::nullopt : std::optional(specs.front());
}

// When the spec leads to no visible row, the expansion is dropped, not remembered for later.
void TQOutlineBrowserController::setExpandedItemSpec(const std::optional<TQOutlineBrowserItemSpec>& spec) {
    std::optional<TQOutlineItem> item;
    if (spec) {
        const TQIndexSet rows = itemIndexSetForItemSpecArray({*spec});
        if (!rows.empty()) item = itemAtIndex(*rows.begin());
    }
    setExpandedOutlineItem(std::move(item));
}

// The selection itself is kept by the owner, which reports it as rows of the present sections.
std::vector<TQOutlineBrowserItemSpec> TQOutlineBrowserController::selectionSpecsArray() {
    return itemSpecArrayForItemIndexSet(owner_.selectionIndexes(*this));
}

void TQOutlineBrowserController::setSelectionSpecsArray(const std::vector<TQOutlineBrowserItemSpec>& specs) {
    owner_.setSelectionIndexes(itemIndexSetForItemSpecArray(specs), *this);
}

// Rows past the end are left out. A header stands for no element of the map and gets a default
// spec.
std::vector<TQOutlineBrowserItemSpec>
TQOutlineBrowserController::itemSpecArrayForItemIndexSet(const TQIndexSet& rows) const {
    std::vector<TQOutlineBrowserItemSpec> specs;
    for (std::uint64_t row : rows) {
        const std::optional<TQOutlineItem> item = itemAtIndex(row);
        if (!item) continue;
        if (item->isHeader())
            specs.push_back({});
        else
            specs.push_back({item->uniqueID, item->isAutotitle(), item->indexInOutlineMap});
    }
    return specs;
}

// Goes from the spec to the map position and from there to the row. A spec is dropped when its
// object has left the map or its element has no row at present.
TQIndexSet
TQOutlineBrowserController::itemIndexSetForItemSpecArray(const std::vector<TQOutlineBrowserItemSpec>& specs) const {
    TQIndexSet rows;
    for (const TQOutlineBrowserItemSpec& spec : specs) {
        const std::uint64_t position =
            map_.outlineMapIndexWithObjectUniqueID(spec.uniqueID, spec.isAutotitle, spec.indexInOutlineMap);
        if (position == kNotFound) continue;
        const std::size_t row = outlineMapIndexToOutlineItemIndex(position);
        if (row != kNotFound) rows.insert(row);
    }
    return rows;
}

// Works on a copy of all the flags, one for each map element, and hands the whole list back. A
// section's own state is kept apart in sectionStates_.
void TQOutlineBrowserController::setDisclosureState(bool open, const TQOutlineItem& item, bool recursive) {
    std::vector<bool> states = map_.disclosureStates();
    const std::vector<TQOutlineMapElement>& elements = map_.elements();
    // Only headings are changed, so the flags of tags and bookmarks in the range keep their value.
    // A range that reaches past the flags is cut off.
    const auto setRange = [&](Range range) {
        for (std::uint64_t p = range.location; p < range.location + range.length && p < states.size(); ++p)
            if (TQAutotitleFlowSpecIsStructure(elements[p].fSpec)) states[p] = open;
    };
    if (item.isHeader()) {
        sectionStates_[item.sectionID] = open;
        // Only the structure section holds headings, so for the other sections the recursion has
        // nothing to do.
        if (recursive && item.sectionID == kTQOutlineStructureSectionID) setRange({0, states.size()});
    } else if (item.indexInOutlineMap < states.size()) {
        if (recursive)
            setRange(map_.quantizeMapIndex(item.indexInOutlineMap));
        else
            states[item.indexInOutlineMap] = open;
    }
    // Has to precede the reload, which reads the open states from the map's elements.
    map_.setDisclosureStates(states);
    reloadFromMap();
}

// A section that has never been opened or closed counts as open.
bool TQOutlineBrowserController::disclosureStateForSectionID(const QString& sectionID) const {
    const auto stored = sectionStates_.find(sectionID);
    return stored == sectionStates_.end() || stored->second;
}

// Opens whatever hides the element, which are the headings above it and its section, and returns
// its row. The element's own state is left alone when it is a heading.
std::size_t TQOutlineBrowserController::revealItemWithID(std::uint64_t uniqueID, bool isAutotitle) {
    const std::uint64_t position = map_.outlineMapIndexWithObjectUniqueID(uniqueID, isAutotitle, 0);
    if (position == kNotFound) {
        TQLogMessage(1, QStringLiteral("%1 unable to find index for object with id %2")
                            .arg(QLatin1String(Q_FUNC_INFO))
                            .arg(uniqueID));
        return kNotFound;
    }
    const std::vector<TQOutlineMapElement>& elements = map_.elements();
    const TQAutotitleFlowSpec spec = elements[position].fSpec;
    const bool structure = TQAutotitleFlowSpecIsStructure(spec);
    std::vector<bool> states = map_.disclosureStates();
    bool changed = false;
    // A tag or bookmark in a section of its own is not hidden by closed headings, so none need
    // opening for it.
    if (!displayTagsSeparately_ || structure) {
        std::optional<std::size_t> start;
        if (structure || position == 0) {
            start = position;
        } else {
            // For a tag or bookmark the nearest heading before it comes first. That heading must
            // itself be open, while a heading that is the target needs only those above it to be
            // open. The loop counts from position - 1 down to 0 without the unsigned index going
            // below zero.
            for (std::size_t p = position; p-- > 0;)
                if (TQAutotitleFlowSpecIsStructure(elements[p].fSpec)) {
                    start = p;
                    break;
                }
            if (start && !states[*start]) states[*start] = true, changed = true;
        }
        if (start) {
            std::int64_t level = elements[*start].fSpec.level;
            // Climbs by falling level. For headings of levels 1, 2, 2 and 3 with the last as
            // target, it opens the second level 2, skips the first one, since 2 is not below 2,
            // and opens the level 1.
            for (std::size_t p = *start; p-- > 0;) {
                const TQAutotitleFlowSpec s = elements[p].fSpec;
                if (!TQAutotitleFlowSpecIsStructure(s) || s.level >= level) continue;
                if (!states[p]) states[p] = true, changed = true;
                level = s.level;
            }
        }
    }
    if (changed) map_.setDisclosureStates(states);
    QString sectionID = kTQOutlineStructureSectionID;
    // Must pick the same section as buildSections, otherwise the wrong one would be opened.
    if (displayTagsSeparately_ && !structure)
        sectionID = spec.level >= 0 ? TQOutlineFlowSectionID(spec) : kTQOutlineBookmarksSectionID;
    // The rows are rebuilt once at most, and not at all when nothing was closed.
    if (!disclosureStateForSectionID(sectionID)) {
        sectionStates_[sectionID] = true;
        reloadFromMap();
    } else if (changed) {
        reloadFromMap();
    }
    // Looked up after the reload, since opening headings moves the rows. It can still be kNotFound
    // when a filter leaves the element out.
    return outlineMapIndexToOutlineItemIndex(position);
}

// Holds only the sections with a stored state; the others are open by default and need no entry.
// The structure section is written with level and index -1.
Ref<const Array> TQOutlineBrowserController::tagDictionaries() const {
    Ref<Array> dictionaries = Array::make();
    for (const auto& [id, open] : sectionStates_) {
        const TQAutotitleFlowSpec spec = specForSectionID(id);
        Ref<Dictionary> d = Dictionary::make();
        d->setObjectForKey(Number::withInt(spec.level), QStringLiteral("tag-level"));
        d->setObjectForKey(Number::withInt(spec.index), QStringLiteral("tag-index"));
        d->setObjectForKey(boolObject(open), QStringLiteral("tag-tree-open"));
        dictionaries->addObject(d);
    }
    return dictionaries;
}

// Entries are merged into the present states, and sections they do not name keep theirs. An entry
// that is no dictionary or lacks its level or index is skipped.
void TQOutlineBrowserController::applyTagDictionaries(const Array& dictionaries) {
    for (const ObjectRef& entry : dictionaries) {
        const auto* d = dynamic_cast<const Dictionary*>(entry.get());
        if (!d) continue;
        const auto* level = d->valueForKey<Number>(QStringLiteral("tag-level"));
        const auto* index = d->valueForKey<Number>(QStringLiteral("tag-index"));
        if (!level || !index) continue;
        // An entry without the open flag closes its section, because a missing flag reads as
        // false.
        sectionStates_[sectionIDForSpec({level->intValue(), index->intValue()})] =
            boolForKey(*d, QStringLiteral("tag-tree-open"));
    }
}

// The disclosure flags are a plain list in map order without any IDs, so they fit only a map with
// the same sequence of elements. Filters, selection and the expanded row are not part of the
// state.
Ref<const Dictionary> TQOutlineBrowserController::stateDictionaryXML() const {
    Ref<Dictionary> state = Dictionary::make();
    state->setObjectForKey(boolObject(displayTagsSeparately_), QLatin1String(kDisplayTagsSeparatelyKey));
    state->setObjectForKey(boolObject(showComments_), QLatin1String(kShowCommentsKey));
    Ref<Array> disclosure = Array::make();
    for (bool open : map_.disclosureStates()) disclosure->addObject(boolObject(open));
    state->setObjectForKey(disclosure, QLatin1String(kDisclosureStatesKey));
    state->setObjectForKey(tagDictionaries(), QLatin1String(kTagDictionariesKey));
    return state;
}

void TQOutlineBrowserController::setStateFromDictionaryXML(const Dictionary* state) {
    // No state or an empty one changes nothing. In any other, a missing display option reads as
    // false, while a missing list leaves the present states alone.
    if (!state || state->count() == 0) return;
    // The members are set directly, because each setter would rebuild the sections; one reload at
    // the end covers everything.
    displayTagsSeparately_ = boolForKey(*state, QLatin1String(kDisplayTagsSeparatelyKey));
    showComments_ = boolForKey(*state, QLatin1String(kShowCommentsKey));
    if (const auto* disclosure = state->valueForKey<Array>(QLatin1String(kDisclosureStatesKey))) {
        std::vector<bool> states;
        for (const ObjectRef& value : *disclosure) {
            const auto* flag = dynamic_cast<const TQBool*>(value.get());
            // A value that is no flag counts as closed but still takes its place, so the flags
            // after it stay with their elements.
            states.push_back(flag && flag->boolValue());
        }
        map_.setDisclosureStates(states);
    }
    if (const auto* tags = state->valueForKey<Array>(QLatin1String(kTagDictionariesKey))) applyTagDictionaries(*tags);
    reloadFromMap();
}

}  // namespace kavrit
