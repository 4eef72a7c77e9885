// The story points list's rows, their selection and expansion, and the details line's entries.

#include "app/story/TQStoryPointBrowserController.h"

#include "model/content/TQSoup.h"
#include "model/content/TQSoupModelObject.h"
#include "model/content/TQStoryElement.h"
#include "model/vocabulary/TQMarkerType.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <QTimeZone>

#include <algorithm>
#include <map>

namespace kavrit {

namespace {

// Turns a story point map into a flat list of rows, filtered and then sorted or grouped under
// header rows, and keeps the selection and the expanded row across each rebuild. A new map, a
// changed filter or a change of the story leads to rebuild, which computes the rows and passes
// them to setItems; that compares them with the old ones and looks up the counterparts of the
// selected rows. The owner is told through requests handed to triggers_ under the keys below. The
// last part is separate from the controller: it builds the entries of a point's details line and
// shortens them until they fit a width.
const QString kReloadStoryPointDisplay = QStringLiteral("reloadStoryPointDisplay");
const QString kReloadStoryPointSelectionDisplay = QStringLiteral("reloadStoryPointSelectionDisplay");
const QString kReloadSortingTypeDisplay = QStringLiteral("reloadSortingTypeDisplay");
const QString kAdjustDisplayDetailsDisplay = QStringLiteral("adjustDisplayDetailsDisplay");
const QString kAdjustExpandStoryPointInlineDisplay = QStringLiteral("adjustExpandStoryPointInlineDisplay");
const QString kReloadExpandedItem = QStringLiteral("reloadExpandedItem");
const QString kReloadFilterDisplay = QStringLiteral("reloadFilterDisplay");
const QString kReloadTagRepertoire = QStringLiteral("reloadTagRepertoire");

// One collator serves names and tags. Numeric mode puts "Part 2" before "Part 10". Names that
// differ only in case compare as equal, so a sort that needs a fixed order must break the tie
// itself.
QCollator& collator() {
    static QCollator c = [] {
        QCollator made;
        made.setCaseSensitivity(Qt::CaseInsensitive);
        made.setNumericMode(true);
        return made;
    }();
    return c;
}

// Gives an empty name when the story, its soup or the record is absent, or when the record is not
// a TQStoryElement. Group sorting relies on this, since a key may have no element behind it.
QString elementName(const TQStory* story, const QString& key) {
    if (!story || key.isEmpty()) return {};
    const TQSoup* soup = story->soup();
    if (!soup) return {};
    const Ref<const TQSoupModelObject> record = soup->modelObjectForKey(key);
    const auto* element = objectCast<const TQStoryElement>(record.get());
    return element ? element->name() : QString();
}

// Two null points are equal through the pointer test, which is what lets header rows compare
// equal. The deep comparison runs only for two different objects.
bool sameStoryPoint(const Ref<const TQStoryPoint>& a, const Ref<const TQStoryPoint>& b) {
    if (a.get() == b.get()) return true;
    return a && b && a->isDeeplyEqual(*b, false);
}

}  // namespace

// A null set and an empty one both mean no filter and count as equal, so going from one to the
// other causes no rebuild. Past the second test both pointers are known to be set.
bool TQStoryTagFiltersEqual(const TQTagSet* a, const TQTagSet* b) {
    const bool aEmpty = !a || a->isEmpty();
    const bool bEmpty = !b || b->isEmpty();
    if (aEmpty || bEmpty) return aEmpty == bEmpty;
    return a->isEqualToTagSet(*b);
}

bool TQStoryMarkerFiltersEqual(const TQStoryMarkerFilter& a, const TQStoryMarkerFilter& b) {
    const bool aEmpty = !a || a->empty();
    const bool bEmpty = !b || b->empty();
    if (aEmpty || bEmpty) return aEmpty == bEmpty;
    return *a == *b;
}

// The map index takes part, so a point that moved within the map makes a different row even if its
// content is the same. The deep comparison of the points comes last and is skipped once a cheaper
// field differs.
bool operator==(const TQStoryPointBrowserItem& a, const TQStoryPointBrowserItem& b) {
    return a.type == b.type && a.marker == b.marker && a.indexInStoryPointMap == b.indexInStoryPointMap &&
           a.parent == b.parent && a.elementKey == b.elementKey && sameStoryPoint(a.storyPoint, b.storyPoint);
}

TQStoryPointBrowserController::TQStoryPointBrowserController() : triggers_(makeRef<TQTriggerManager>()) {
    // The observer is not tied to one story; storyObjectChanged sorts out the changes that concern
    // story_.
    storyObserver_.observe(TQStory::modelClass().changeNotificationName(), nullptr,
                           [this](const Notification& n) { storyObjectChanged(n); });
}

// Queued requests capture this controller, so they are dropped before its members go away.
TQStoryPointBrowserController::~TQStoryPointBrowserController() { triggers_->purge(); }

// The owner is looked up when the trigger runs, not when it is queued. An owner replaced in
// between gets the call, and with none the call is dropped.
void TQStoryPointBrowserController::request(
    const QString& key, unsigned priority,
    void (TQStoryPointBrowserControllerOwner::*callback)(TQStoryPointBrowserController&)) {
    triggers_->doTriggerForKeyPriority(
        [this, callback] {
            if (owner_) (owner_->*callback)(*this);
        },
        key, priority);
}

void TQStoryPointBrowserController::setStoryPointMap(Ref<const TQStoryPointMap> map) {
    map_ = std::move(map);
    triggers_->wrap([this] { rebuild(); });
}

// The three settings requests are made before the rows are compared, because setItems may return
// early and a changed setting must still reach the owner. Without a story the rows keep the map's
// order and both display flags are off.
void TQStoryPointBrowserController::rebuild() {
    request(kReloadSortingTypeDisplay, 20, &TQStoryPointBrowserControllerOwner::reloadSortingTypeDisplay);
    request(kAdjustDisplayDetailsDisplay, 20, &TQStoryPointBrowserControllerOwner::adjustDisplayDetailsDisplay);
    request(kAdjustExpandStoryPointInlineDisplay, 20,
            &TQStoryPointBrowserControllerOwner::adjustExpandStoryPointInlineDisplay);
    const std::int32_t sorting = story_ ? story_->pointsSortingType()->value() : 1;
    TQStoryPointBrowserItems items =
        itemsForStoryPointMap(map_.get(), sorting, story_.get(), textFilter_, tagFilter_.get(), markerFilter_);
    setItems(std::move(items), story_ && story_->showStoryPointDetails(), story_ && story_->expandStoryPointsInline());
}

void TQStoryPointBrowserController::setItems(TQStoryPointBrowserItems items, bool showDetails, bool expandInline) {
    // Equal rows and flags leave the selection, the expansion and the display untouched.
    if (showDetails == showDetails_ && expandInline == expandInline_ && items == items_) return;
    triggers_->wrap([&] {
        items_ = std::move(items);
        showDetails_ = showDetails;
        expandInline_ = expandInline;
        request(kReloadStoryPointDisplay, 100, &TQStoryPointBrowserControllerOwner::reloadStoryPointDisplay);
        request(kReloadTagRepertoire, 0, &TQStoryPointBrowserControllerOwner::reloadTagRepertoire);
        // Two old rows can lead to the same new one, which is then kept once. Example: a point
        // selected under two character headers has a single row after a change to map order, so
        // carried gets one item. The search runs on items_, which therefore has to hold the new
        // rows already.
        TQStoryPointBrowserItems carried;
        for (const TQStoryPointBrowserItem& old : selected_)
            if (auto now = counterpart(old, items_))
                if (std::find(carried.begin(), carried.end(), *now) == carried.end()) carried.push_back(*now);
        setSelectedStoryPointItems(std::move(carried));
        // An expanded row without a counterpart becomes nullopt, which collapses it.
        if (expanded_) setExpandedStoryPointItem(counterpart(*expanded_, items_));
    });
}

// The filter is stored before rebuild, which reads the member. The filter display is requested
// even if the same rows pass the new filter, a case in which setItems asks for nothing.
void TQStoryPointBrowserController::setTextFilter(const QString& filter) {
    if (filter == textFilter_ || (filter.isEmpty() && textFilter_.isEmpty())) return;
    triggers_->wrap([&] {
        textFilter_ = filter;
        rebuild();
        request(kReloadFilterDisplay, 0, &TQStoryPointBrowserControllerOwner::reloadFilterDisplay);
    });
}

void TQStoryPointBrowserController::setTagFilter(Ref<const TQTagSet> filter) {
    if (TQStoryTagFiltersEqual(filter.get(), tagFilter_.get())) return;
    triggers_->wrap([&] {
        tagFilter_ = std::move(filter);
        rebuild();
        request(kReloadFilterDisplay, 0, &TQStoryPointBrowserControllerOwner::reloadFilterDisplay);
    });
}

void TQStoryPointBrowserController::setMarkerFilter(TQStoryMarkerFilter filter) {
    if (TQStoryMarkerFiltersEqual(filter, markerFilter_)) return;
    triggers_->wrap([&] {
        markerFilter_ = std::move(filter);
        rebuild();
        request(kReloadFilterDisplay, 0, &TQStoryPointBrowserControllerOwner::reloadFilterDisplay);
    });
}

// The comparison includes the order, so the same rows in another order count as a new selection.
// Whether the items are present in items_ is not checked here; selectedStoryPointItemsIndexes
// leaves out those that are not.
void TQStoryPointBrowserController::setSelectedStoryPointItems(TQStoryPointBrowserItems items) {
    if (items == selected_) return;
    selected_ = std::move(items);
    request(kReloadStoryPointSelectionDisplay, 90,
            &TQStoryPointBrowserControllerOwner::reloadStoryPointSelectionDisplay);
}

// Nothing is compared here, so setting the same item again still requests a reload of the expanded
// row.
void TQStoryPointBrowserController::setExpandedStoryPointItem(std::optional<TQStoryPointBrowserItem> item) {
    expanded_ = std::move(item);
    request(kReloadExpandedItem, 10, &TQStoryPointBrowserControllerOwner::reloadExpandedItem);
}

// Needs full equality, so an item kept from before an edit or a move gives -1; counterpart is the
// lookup that tolerates such changes.
std::int64_t TQStoryPointBrowserController::rowOfItem(const TQStoryPointBrowserItem& item) const {
    const auto at = std::find(items_.begin(), items_.end(), item);
    return at == items_.end() ? -1 : std::int64_t(at - items_.begin());
}

std::vector<std::size_t> TQStoryPointBrowserController::selectedStoryPointItemsIndexes() const {
    std::vector<std::size_t> rows;
    for (const TQStoryPointBrowserItem& item : selected_)
        if (const std::int64_t row = rowOfItem(item); row >= 0) rows.push_back(std::size_t(row));
    // Rows come back ascending and without repeats, whatever the order of the selection: 4, 1, 4
    // becomes 1, 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Reads the whole map and not the filtered rows, so the tags on offer do not shrink as a filter is
// applied. Of equal tags the first one met is kept, and a null map gives an empty set.
Ref<const TQTagSet> TQStoryPointBrowserController::tagRepertoire() const {
    TQTagArray tags;
    if (map_)
        for (const TQStoryPointMapRecord& record : map_->records()) {
            if (!record.storyPoint || !record.storyPoint->tags()) continue;
            for (const Ref<const TQTag>& tag : record.storyPoint->tags()->tags())
                if (std::none_of(tags.begin(), tags.end(),
                                 [&](const Ref<const TQTag>& t) { return t->isEqualToTag(*tag); }))
                    tags.push_back(tag);
        }
    // A stable sort keeps tags whose values compare as equal in the order in which the map brought
    // them.
    std::stable_sort(tags.begin(), tags.end(), [](const Ref<const TQTag>& a, const Ref<const TQTag>& b) {
        return collator().compare(a->value(), b->value()) < 0;
    });
    return TQTagSet::tagSetWithTags(std::move(tags));
}

// Clears the members directly and sends no request to the owner. The filters stay and apply to the
// next map.
void TQStoryPointBrowserController::purgeModel() {
    story_ = nullptr;
    map_ = nullptr;
    items_.clear();
    selected_.clear();
    expanded_.reset();
}

void TQStoryPointBrowserController::storyObjectChanged(const Notification& notification) {
    const auto* change = TQSoupModelObjectChangeDescription::fromNotificationUserInfo(notification.userInfo.get());
    if (!change || !story_ || change->soupKey() != story_->soupKey()) return;
    // A change that arrives while the triggers are being flushed is ignored, so an owner callback
    // that writes to the story does not set off another rebuild from here.
    if (triggers_->isFlushing()) return;
    triggers_->wrap([this] { rebuild(); });
}

// Works from its arguments alone. The filters run first. Then types 5 and 6 group by character and
// by location, 1 keeps the map's order, and 0, 2, 3 and 4 sort by name, time, importance and
// marker.
TQStoryPointBrowserItems TQStoryPointBrowserController::itemsForStoryPointMap(
    const TQStoryPointMap* map, std::int32_t sortingType, const TQStory* story, const QString& textFilter,
    const TQTagSet* tagFilter, const TQStoryMarkerFilter& markerFilter) {
    TQStoryPointBrowserItems items;
    if (!map) return items;
    Ref<Set> markers;
    if (markerFilter && !markerFilter->empty()) {
        markers = Set::make();
        for (const TQMarkerType* marker : *markerFilter)
            if (marker) markers->addObject(ObjectRef(marker));
    }
    const TQTagSet* tags = tagFilter && !tagFilter->isEmpty() ? tagFilter : nullptr;
    std::uint64_t index = 0;
    for (const TQStoryPointMapRecord& record : map->records()) {
        // Counted before any record is skipped, so it is the position in the map and not in the
        // result: if the second of three records is filtered out, the rows carry 0 and 2.
        const std::uint64_t at = index++;
        if (!record.storyPoint) continue;
        const TQMarkerType* marker = TQMarkerType::markerTypeWithValue(record.marker);
        if (!record.storyPoint->evaluateTextFilter(textFilter, tags, markers.get(), marker)) continue;
        items.push_back({.type = TQStoryPointBrowserItem::kStoryPoint,
                         .storyPoint = record.storyPoint,
                         .marker = record.marker,
                         .indexInStoryPointMap = at});
    }
    if (items.empty()) return items;

    if (sortingType == 5 || sortingType == 6) {
        const bool characters = sortingType == 5;
        // The empty key collects the points that have no list or an empty one. Within a group the
        // members stay in map order, since items is walked in that order.
        std::map<QString, TQStoryPointBrowserItems> groups;
        for (const TQStoryPointBrowserItem& item : items) {
            const auto& keys = characters ? item.storyPoint->storyCharacters() : item.storyPoint->storyLocations();
            if (!keys || keys->empty()) {
                groups[QString()].push_back(item.withParent(QString()));
                continue;
            }
            std::vector<QString> seen;
            for (const QString& key : *keys) {
                // Each key counts once per point: keys A, B, A give one row under A and one under
                // B.
                if (key.isEmpty() || std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
                seen.push_back(key);
                groups[key].push_back(item.withParent(key));
            }
        }
        std::vector<QString> order;
        for (const auto& [key, members] : groups)
            if (!key.isEmpty()) order.push_back(key);
        std::stable_sort(order.begin(), order.end(), [story](const QString& a, const QString& b) {
            const int byName = collator().compare(elementName(story, a), elementName(story, b));
            // Elements with equal or missing names are ordered by key, so headers do not change
            // places between rebuilds.
            return byName != 0 ? byName < 0 : a < b;
        });
        // The group without an element is held back from the sort and always closes the list.
        if (groups.count(QString())) order.push_back(QString());
        // Example: point 0 has keys A and B, point 1 has none. The result is header A, point 0,
        // header B, point 0, header with the empty key, point 1.
        TQStoryPointBrowserItems grouped;
        for (const QString& key : order) {
            grouped.push_back({.type = characters ? TQStoryPointBrowserItem::kCharacterHeader
                                                  : TQStoryPointBrowserItem::kLocationHeader,
                               .elementKey = key});
            for (TQStoryPointBrowserItem& member : groups[key]) grouped.push_back(std::move(member));
        }
        return grouped;
    }
    if (sortingType == 1) return items;

    // std::sort does not keep equal elements in order, so ties are settled by map position, which
    // is unique among these rows.
    const auto byIndex = [](const TQStoryPointBrowserItem& a, const TQStoryPointBrowserItem& b) {
        return a.indexInStoryPointMap < b.indexInStoryPointMap;
    };
    std::function<int(const TQStoryPointBrowserItem&, const TQStoryPointBrowserItem&)> compare;
    switch (sortingType) {
    case 0:
        compare = [](const auto& a, const auto& b) {
            return collator().compare(a.storyPoint->name(), b.storyPoint->name());
        };
        break;
    case 2:
        compare = [](const auto& a, const auto& b) {
            const double x = a.storyPoint->time(), y = b.storyPoint->time();
            return x < y ? -1 : (x > y ? 1 : 0);
        };
        break;
    case 3:
        compare = [](const auto& a, const auto& b) {
            const auto x = a.storyPoint->importance(), y = b.storyPoint->importance();
            // Reversed against the other cases: the higher importance comes first.
            return x > y ? -1 : (x < y ? 1 : 0);
        };
        break;
    case 4:
        compare = [](const auto& a, const auto& b) { return a.marker < b.marker ? -1 : (a.marker > b.marker ? 1 : 0); };
        break;
    // An unknown type makes every pair a tie, which leaves the map's order.
    default: compare = [](const auto&, const auto&) { return 0; }; break;
    }
    std::sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        const int c = compare(a, b);
        return c != 0 ? c < 0 : byIndex(a, b);
    });
    return items;
}

// Finds the new row for an old one by identity instead of content, so an edited or moved point is
// still found. The first pass wants the same type and the same parent, with headers matched by
// elementKey.
std::optional<TQStoryPointBrowserItem>
TQStoryPointBrowserController::counterpart(const TQStoryPointBrowserItem& old, const TQStoryPointBrowserItems& items) {
    const auto sameIdentity = [&](const TQStoryPointBrowserItem& x) {
        return x.storyPoint && old.storyPoint &&
               x.storyPoint->runtimeIdentification() == old.storyPoint->runtimeIdentification();
    };
    for (const TQStoryPointBrowserItem& x : items) {
        if (x.type != old.type || x.parent != old.parent) continue;
        if (old.type == TQStoryPointBrowserItem::kStoryPoint ? sameIdentity(x) : x.elementKey == old.elementKey)
            return x;
    }
    if (old.type != TQStoryPointBrowserItem::kStoryPoint) return std::nullopt;
    // The point has left its old group or the grouping has changed, so the last row that shows it
    // under any parent is taken. Example: a point selected under A that now stands under B and C
    // continues under C. A header has no such fallback.
    for (auto x = items.rbegin(); x != items.rend(); ++x)
        if (x->type == TQStoryPointBrowserItem::kStoryPoint && sameIdentity(*x)) return *x;
    return std::nullopt;
}

// ---- Details

QString TQStoryPointDetailsEntry::shownText() const {
    if (!text) return {};
    return didReduce ? QStringLiteral("%1...").arg(*text) : *text;
}

// Builds the entries in display order. Importance and time are locked, which keeps
// TQReduceStoryPointDetails away from them, and characters and locations are left out when no name
// is found.
std::vector<TQStoryPointDetailsEntry> TQStoryPointDetailsEntries(const TQStoryPoint& point, const TQStory* story) {
    std::vector<TQStoryPointDetailsEntry> entries;
    entries.push_back({.kind = TQStoryPointDetailsEntry::kImportance, .locked = true});
    // Keys that lead to no TQStoryElement are skipped, so the joined text has no empty places
    // between commas.
    const auto names = [story](const TQStoryPoint::Identifications& keys) {
        QStringList list;
        const TQSoup* soup = story ? story->soup() : nullptr;
        if (keys && soup)
            for (const QString& key : *keys)
                if (const Ref<const TQSoupModelObject> record = soup->modelObjectForKey(key))
                    if (const auto* element = objectCast<const TQStoryElement>(record.get())) list << element->name();
        return list;
    };
    if (const QStringList characters = names(point.storyCharacters()); !characters.isEmpty())
        entries.push_back(
            {.kind = TQStoryPointDetailsEntry::kCharacters, .text = characters.join(QStringLiteral(", "))});
    if (const QStringList locations = names(point.storyLocations()); !locations.isEmpty())
        entries.push_back({.kind = TQStoryPointDetailsEntry::kLocations, .text = locations.join(QStringLiteral(", "))});
    // Seconds since 1 January 2001 UTC, shown in local time.
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // Converted to whole milliseconds: 86400 becomes 86400000, which is 2 January 2001, 00:00 UTC,
    // before the change to local time.
    const QDateTime when = reference.addMSecs(qint64(point.time() * 1000)).toLocalTime();
    entries.push_back({.kind = TQStoryPointDetailsEntry::kTime,
                       .text = QLocale().toString(when, QLocale::ShortFormat),
                       .locked = true});
    return entries;
}

namespace {

// A word that may end a shortened list: it begins with a letter, a digit, an ampersand, an
// ideograph or the object replacement character (not kana, spaces or punctuation).
bool beginsWithWordCharacter(QStringView word) {
    if (word.isEmpty()) return false;
    // Decoding to UCS-4 makes a character stored as a surrogate pair count as one code point.
    const char32_t c = word.toUcs4().front();
    if (c == U'&' || c == 0xFFFC) return true;
    const QChar::Script script = QChar::script(c);
    // Kana also belong to the letter categories tested below, so they have to be turned away
    // first.
    if (script == QChar::Script_Hiragana || script == QChar::Script_Katakana) return false;
    return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Letter_Other;
}

}  // namespace

// Takes one step: it cuts the last word from the entry with the most comma-separated parts or
// removes that entry. "Inn, Old Mill" becomes "Inn, Old", then "Inn", and the third call removes
// it. False means that no unlocked entry with text is left.
bool TQReduceStoryPointDetails(std::vector<TQStoryPointDetailsEntry>& entries) {
    std::size_t picked = entries.size();
    qsizetype mostParts = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TQStoryPointDetailsEntry& e = entries[i];
        if (e.locked || !e.text) continue;
        const qsizetype parts = e.text->count(QLatin1Char(',')) + 1;
        // The strict comparison gives a tie to the earlier entry, so with equal counts the
        // characters are shortened before the locations.
        if (parts > mostParts) {
            mostParts = parts;
            picked = i;
        }
    }
    if (picked == entries.size()) return false;
    TQStoryPointDetailsEntry& entry = entries[picked];
    const QString& text = *entry.text;
    // The starts of the words (and of the runs between them), in order.
    std::vector<qsizetype> starts{0};
    // The start 0 is entered by hand and the end of the text is left out. "Inn, Old" gives 0, 3, 4
    // and 5, for the word, the comma, the space and the second word.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary())
        starts.push_back(at);
    // Walk back from the last word to the nearest that begins with a word character.
    for (std::size_t w = starts.size(); w-- > 1;) {
        const qsizetype start = starts[w];
        const qsizetype end = w + 1 < starts.size() ? starts[w + 1] : text.size();
        if (!beginsWithWordCharacter(QStringView(text).mid(start, end - start))) continue;
        // Everything before the word is kept, less the commas and spaces that would otherwise
        // stand before the dots added by shownText.
        QString kept = text.left(start);
        while (!kept.isEmpty() && (kept.back().isSpace() || kept.back() == QLatin1Char(','))) kept.chop(1);
        // Only separators stood before the word, so there is nothing to show and the entry is
        // removed below.
        if (kept.isEmpty()) break;
        // text refers to this same string, so it must not be read as the old value from here on.
        entry.text = kept;
        entry.didReduce = true;
        return true;
    }
    entries.erase(entries.begin() + std::ptrdiff_t(picked));
    return true;
}

// Measures again after each step. The loop ends because each successful step shortens a text or
// removes an entry; when only locked entries remain it stops, even if they are still wider than
// width.
void TQFitStoryPointDetails(std::vector<TQStoryPointDetailsEntry>& entries, double width,
                            const std::function<double(const std::vector<TQStoryPointDetailsEntry>&)>& measure) {
    while (measure(entries) > width)
        if (!TQReduceStoryPointDetails(entries)) break;
}

}  // namespace kavrit
