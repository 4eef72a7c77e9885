/*
 * Answers questions about an ordered list of paragraph tabs and, in the mutable form, edits that
 * list. Lookups go from an identification or a tab object to an index, and the drag limits are
 * then read from the neighbours at that index. Pair matching, placement and clean-up each walk the
 * list once, remembering the half of a combination pair that is still open, so their answers
 * depend on list order and not only on positions. Edits find a tab by identification, swap in a
 * changed copy and restore position order. The tabs themselves are immutable and shared between
 * groups, so copying a group copies references only.
 */
#include "model/styles/TQTabGroup.h"

#include "model/vocabulary/TQEnum.h"

#include "base/Log.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Geometry.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kavrit {

namespace {

// The half of a combination pair already met in a walk and still waiting for its partner; None
// while the walk is outside a pair.
enum class Pending { None, Margin, Indent };

bool isMarginTab(const TQTab& tab) { return tab.type()->value() == 0; }

// Object identity settles most cases cheaply; otherwise both must be present and equal. One null
// against a tab is a mismatch, so a null target matches nothing.
bool sameTab(const TQTab* a, const TQTab* b) { return a == b || (a && b && a->isEqual(*b)); }

void logBadTabGroup() { TQLog_imp(1, QStringLiteral("Bad tab group")); }

QString fillOneDecimal(const char* english, double number) {
    return TQEnumFillFormat(TQEnumLocalizedString(english), {number});
}

QString fillCombo(double first, double second) {
    return TQEnumFillFormat(TQEnumLocalizedString("Combo %.1f+%.1f"), {first, second});
}

// Text for one singular tab. Types other than 2 to 6 give an empty string, so combination tabs
// must be handled by the caller, which prints them as pairs.
QString singularTabText(const TQTab& tab) {
    switch (tab.type()->value()) {
    case 2: return fillOneDecimal("Regular %.1f", tab.position());
    case 3: return fillOneDecimal("Indent %.1f", tab.position());
    case 4: return fillOneDecimal("Opposite %.1f", tab.position());
    case 5: return fillOneDecimal("Centre %.1f", tab.position());
    case 6: return fillOneDecimal("Decimal %.1f", tab.position());
    default: return QString();
    }
}

// Positions in a total order for sorting: an unordered position after every other.
bool positionLess(const Ref<const TQTab>& a, const Ref<const TQTab>& b) {
    const double x = a->position();
    const double y = b->position();
    // A plain < would make NaN equivalent to every position, which is not a valid ordering for the
    // standard sort and merge algorithms. These two tests put NaN last and make two NaNs
    // equivalent.
    if (std::isnan(x)) return false;
    if (std::isnan(y)) return true;
    return x < y;
}

}  // namespace

// ---- TQTabGroup ---------------------------------------------------------------------------------

TQTabGroup::TQTabGroup(Tabs tabs) : tabs_(std::move(tabs)) {
    // The other methods dereference entries without a check, so nulls have to go here, for the
    // mutable form too, which constructs through this.
    std::erase_if(tabs_, [](const Ref<const TQTab>& tab) { return !tab; });
}

bool TQTabGroup::isEqualToTabGroup(const TQTabGroup& other) const {
    if (tabs_.size() != other.tabs_.size()) return false;
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (!tabs_[i]->isEqual(*other.tabs_[i])) return false;
    return true;
}

bool TQTabGroup::isEqual(const Object& other) const {
    if (&other == this) return true;
    return isMemberOfClassOf(other) && isEqualToTabGroup(static_cast<const TQTabGroup&>(other));
}

// Starts from the count and folds in the tabs in order, so the same tabs in another order normally
// hash differently.
std::size_t TQTabGroup::hashIgnoringIdentifications() const {
    std::size_t h = TQHashMix(tabs_.size());
    for (const Ref<const TQTab>& tab : tabs_) h = TQHashCombine(h, tab->hashIgnoringIdentification());
    return h;
}

std::size_t TQTabGroup::identificationsHash() const {
    std::size_t h = 0;
    for (const Ref<const TQTab>& tab : tabs_) h = TQHashCombine(h, tab->identification());
    return h;
}

// Must follow the same switch as tab equality: while identifications are ignored, two groups
// differing only in them compare equal and so need equal hashes.
std::size_t TQTabGroup::combinedHash(std::size_t hashIgnoringIdentifications, std::size_t identificationsHash) {
    return TQTab::ignoreTabIdentificationWhenComparing()
               ? hashIgnoringIdentifications
               : TQHashCombine(hashIgnoringIdentifications, identificationsHash);
}

std::size_t TQTabGroup::hash() const {
    // Both parts are kept, so the class-wide switch may change between uses.
    return combinedHash(hashIgnoringIdentifications_.get([this] { return hashIgnoringIdentifications(); }),
                        identificationsHash_.get([this] { return identificationsHash(); }));
}

// Looks for the very object first and only then for an equal one. With equal tabs in the list, a
// single pass could stop at an earlier twin and give the caller the wrong neighbours.
std::size_t TQTabGroup::indexOfTab(const TQTab* tab) const {
    if (!tab) return kNotFound;
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].get() == tab) return i;
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i]->isEqual(*tab)) return i;
    return kNotFound;
}

// Passing 0 finds the first tab that has no identification yet, if there is one.
std::size_t TQTabGroup::tabIndexWithIdentification(std::uint64_t identification) const {
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i]->identification() == identification) return i;
    return kNotFound;
}

Ref<const TQTab> TQTabGroup::tabWithIdentification(std::uint64_t identification) const {
    const std::size_t index = tabIndexWithIdentification(identification);
    return index == kNotFound ? nullptr : tabs_[index];
}

Ref<const TQTab> TQTabGroup::getTabBeforeAfter(const TQTab* tab, Ref<const TQTab>* after) const {
    const std::size_t index = indexOfTab(tab);
    if (after) *after = index != kNotFound && index + 1 < tabs_.size() ? tabs_[index + 1] : nullptr;
    return index != kNotFound && index > 0 ? tabs_[index - 1] : nullptr;
}

Ref<const TQTab> TQTabGroup::getMarginOrIndentTabBeforeTabAfter(const TQTab* tab, Ref<const TQTab>* after) const {
    const std::size_t index = indexOfTab(tab);
    Ref<const TQTab> before;
    Ref<const TQTab> next;
    if (index != kNotFound) {
        // Counts down from index - 1 to 0; the test comes before the decrement, so the unsigned
        // index does not run below zero inside the loop, and index 0 skips it.
        for (std::size_t i = index; i-- > 0;)
            if (!tabs_[i]->isSingularTab()) {
                before = tabs_[i];
                break;
            }
        for (std::size_t i = index + 1; i < tabs_.size(); ++i)
            if (!tabs_[i]->isSingularTab()) {
                next = tabs_[i];
                break;
            }
    }
    if (after) *after = next;
    return before;
}

// Walks the pairs from the start and compares the target with both halves of each completed one.
// With margin 36, indent 72, regular 100, indent 150, margin 180 and the last tab as target, the
// first pair fails, 100 is passed over, and 180 completes the second pair, so 150 is returned.
Ref<const TQTab> TQTabGroup::getMatchingTab(const TQTab* comboTab) const {
    Pending pending = Pending::None;
    Ref<const TQTab> previous;
    for (const Ref<const TQTab>& current : tabs_) {
        if (current->isSingularTab()) {
            // A singular tab inside an open pair breaks the structure; the search gives up even if
            // the target's pair stands intact further on.
            if (pending != Pending::None) break;
            previous = current;
            continue;
        }
        const Pending kind = isMarginTab(*current) ? Pending::Margin : Pending::Indent;
        if (pending == Pending::None) {
            pending = kind;
            previous = current;
            continue;
        }
        if (pending == kind) break;
        // A completed pair: previous and current.
        if (sameTab(previous.get(), comboTab)) return current;
        if (sameTab(current.get(), comboTab)) return previous;
        pending = Pending::None;
        previous = current;
    }
    logBadTabGroup();
    return nullptr;
}

// An unknown identification becomes a null target, which matches no pair and ends in the logged
// null result.
Ref<const TQTab> TQTabGroup::getMatchingTabWithID(std::uint64_t identification) const {
    return getMatchingTab(tabWithIdentification(identification).get());
}

bool TQTabGroup::getTabMovementRangeStartLimitEndLimit(std::uint64_t identification, double* startLimit,
                                                       double* endLimit) const {
    if (startLimit) *startLimit = 0;
    if (endLimit) *endLimit = 0;
    const std::size_t index = tabIndexWithIdentification(identification);
    if (index == kNotFound) {
        TQLog_imp(1, QStringLiteral("No such tab"));
        return false;
    }
    const Ref<const TQTab>& tab = tabs_[index];
    Ref<const TQTab> before;
    Ref<const TQTab> after;
    if (tab->isSingularTab()) {
        // Other singular tabs do not limit the drag: with combination tabs at 72 and 200 around a
        // singular tab at 100, the limits are 72.01 and 199.99, whatever singular tabs lie
        // between.
        before = getMarginOrIndentTabBeforeTabAfter(tab.get(), &after);
    } else {
        const Ref<const TQTab> partner = getMatchingTab(tab.get());
        if (!partner) return false;
        Ref<const TQTab> unused;
        // Whichever half was named, the limits come from the tab before the first half and the tab
        // after the second, singular ones included. For regular 20, margin 36, indent 72, regular
        // 100, both halves give 20.01 and 99.99.
        if (indexOfTab(partner.get()) > index) {
            before = getTabBeforeAfter(tab.get(), &unused);
            getTabBeforeAfter(partner.get(), &after);
        } else {
            before = getTabBeforeAfter(partner.get(), &unused);
            getTabBeforeAfter(tab.get(), &after);
        }
    }
    if (startLimit) *startLimit = before ? before->position() + 0.01 : 0.01;
    if (endLimit) *endLimit = after ? after->position() - 0.01 : -1;
    return true;
}

bool TQTabGroup::canPlaceNewTabAtPositionStartLimitEndLimit(double position, double* startLimit,
                                                            double* endLimit) const {
    double start = 0;
    double end = 0;
    Pending pending = Pending::None;
    // Every return goes through here, so the limits are written on refusal as well.
    auto answer = [&](bool result) {
        if (startLimit) *startLimit = start;
        if (endLimit) *endLimit = end;
        return result;
    };
    // Here start is the last combination tab passed and end the one being looked at. With a pair
    // at 36 and 72, position 50 stops at 72 with the pair open: false, limits 36.01 and 71.99.
    // Position 72 is not below either tab, so the walk runs out: true, limits 72.01 and -1.
    for (const Ref<const TQTab>& tab : tabs_) {
        if (tab->isSingularTab()) {
            if (pending != Pending::None) {
                logBadTabGroup();
                // At this point both limits hold the bare position of the open combination tab,
                // without the 0.01 step.
                return answer(false);
            }
            continue;
        }
        const double q = tab->position();
        end = q;
        if (q > position && position >= start) {
            start += 0.01;
            end = q - 0.01;
            // An open pair means the position lies between its halves, where no new tab may stand.
            return answer(pending == Pending::None);
        }
        start = q;
        const Pending kind = isMarginTab(*tab) ? Pending::Margin : Pending::Indent;
        if (pending == Pending::None) {
            pending = kind;
        } else if (pending != kind) {
            pending = Pending::None;
        } else {
            TQLog_imp(1, QStringLiteral("Shouldn't happen"));
            return answer(false);
        }
    }
    if (pending != Pending::None) {
        logBadTabGroup();
        return answer(false);
    }
    start += 0.01;
    end = -1;
    return answer(true);
}

// A pair is printed when its second half arrives, in list order. A combination tab followed by
// another of its kind is replaced as the pending one and leaves no text, as does one still pending
// at the end.
QString TQTabGroup::stringDescription() const {
    if (tabs_.empty()) return TQEnumLocalizedString("No tabs");
    QStringList entries;
    const TQTab* pendingCombo = nullptr;
    for (const Ref<const TQTab>& tab : tabs_) {
        if (tab->isSingularTab()) {
            entries << singularTabText(*tab);
        } else if (pendingCombo && isMarginTab(*pendingCombo) != isMarginTab(*tab)) {
            entries << fillCombo(pendingCombo->position(), tab->position());
            pendingCombo = nullptr;
        } else {
            pendingCombo = tab.get();
        }
    }
    return entries.join(QStringLiteral(", "));
}

// An empty group still writes its array element, just without children.
void TQTabGroup::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.startChildWithTag(xml_tab_array);
    for (const Ref<const TQTab>& tab : tabs_) tab->encodeWithTQXMLCoder(coder);
    coder.endChild();
}

// Array members that are not tabs are skipped. File order is kept because pairing depends on it.
Ref<const TQTabGroup> TQTabGroup::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    Tabs tabs;
    if (const auto array = refCast<const Array>(coder.decodeObjectForKey(xml_tab_array))) {
        tabs.reserve(array->count());
        for (const ObjectRef& member : *array)
            if (auto tab = refCast<const TQTab>(member)) tabs.push_back(std::move(tab));
    }
    return makeRef<TQTabGroup>(std::move(tabs));
}

// The key must be the tag used in encoding and decoding, as the decoder looks the finished array
// up under it.
Ref<TQXMLObjectBuilding> TQTabGroup::xmlBuilder() {
    return TQXMLObjectBuilder::forClass<TQTabGroup>(
        {{xml_tab_array,
          TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(TQTab::xmlBuilder(), TQTab::xml_tab_stop)}});
}

// ---- TQMutableTabGroup --------------------------------------------------------------------------

TQMutableTabGroup::TQMutableTabGroup(Tabs tabs) : TQTabGroup(std::move(tabs)) { calculateIdentificationSeed(); }

// The tabs can change between calls, so the kept hashes of the base class would go stale here.
std::size_t TQMutableTabGroup::hash() const {
    return combinedHash(hashIgnoringIdentifications(), identificationsHash());
}

// Identifications 3 and 7 give a seed of 7, so the next added tab gets 8.
void TQMutableTabGroup::calculateIdentificationSeed() {
    for (const Ref<const TQTab>& tab : tabs_) {
        if (tab->identification() == 0) {
            TQLog_imp(1, QStringLiteral("calculateIdentificationSeed:Ilegal identification"));
            continue;
        }
        identificationSeed_ = std::max(identificationSeed_, tab->identification());
    }
}

void TQMutableTabGroup::sortTabs() {
    std::stable_sort(tabs_.begin(), tabs_.end(), positionLess);
    sorted_ = true;
}

// Expects no null in `added`, and `sorted` already in positionLess order, which the merge relies
// on.
TQTabGroup::Tabs TQMutableTabGroup::sortedAfterAdding(const Tabs& sorted, Tabs added) {
    // The added tabs sorted as plain keys, their index breaking ties: the order positionLess gives
    // stably, without moving the tabs themselves at every step.
    struct Key {
        bool unordered;
        double position;
        std::size_t index;
    };
    std::vector<Key> keys(added.size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        const double position = added[i]->position();
        keys[i] = {std::isnan(position), position, i};
    }
    const auto less = [](const Key& a, const Key& b) {
        // If just one position is NaN, the other key comes first; if both are, the index decides.
        if (a.unordered || b.unordered) return a.unordered == b.unordered ? a.index < b.index : b.unordered;
        return a.position != b.position ? a.position < b.position : a.index < b.index;
    };
    // Tabs come mostly in rising or falling order: the order is a total one, so a sequence in it
    // is the sorted one.
    if (!std::is_sorted(keys.begin(), keys.end(), less)) {
        // Falling distinct positions such as 90, 70, 50 are in order once reversed and need no
        // sort. For 90, 50, 50 the reversal leaves the equal pair with indices 2, 1, so the full
        // sort runs and restores 1, 2.
        std::reverse(keys.begin(), keys.end());
        if (!std::is_sorted(keys.begin(), keys.end(), less)) std::sort(keys.begin(), keys.end(), less);
    }
    Tabs tail;
    tail.reserve(added.size());
    for (const Key& key : keys) tail.push_back(std::move(added[key.index]));
    if (sorted.empty()) return tail;
    added = std::move(tail);
    Tabs merged;
    merged.reserve(sorted.size() + added.size());
    // Of equal positions the merge takes the first range's first: the tabs added earlier.
    std::merge(sorted.begin(), sorted.end(), std::make_move_iterator(added.begin()),
               std::make_move_iterator(added.end()), std::back_inserter(merged), positionLess);
    return merged;
}

void TQMutableTabGroup::setTabGroup(const TQTabGroup& group) {
    tabs_ = group.array();
    // The incoming order is unknown, so the next addTab must sort before it can search by
    // position. The seed is kept, so numbers given out earlier are not reused for added tabs.
    sorted_ = false;
    calculateIdentificationSeed();
}

// The copy shares the tab objects, but later edits replace entries in this group's list only and
// do not reach it.
Ref<const TQTabGroup> TQMutableTabGroup::immutableTabGroup() const { return makeRef<TQTabGroup>(tabs_); }

// The seed rises first, so the first tab added to a fresh group gets 1 and 0 stays free to mean
// none. The identification of the tab passed in is ignored.
std::uint64_t TQMutableTabGroup::addTab(const TQTab& tab) {
    ++identificationSeed_;
    // Where sorting the group with it would place it (after the tabs of its position), in linear
    // time: a paragraph may bring thousands of tabs one at a time.
    Ref<const TQTab> made = TQTab::withTabIdentification(tab, identificationSeed_);
    // The binary search below needs sorted input, and a group built from a given list has not been
    // sorted yet.
    if (!sorted_) sortTabs();
    tabs_.insert(std::upper_bound(tabs_.begin(), tabs_.end(), made, positionLess), std::move(made));
    return identificationSeed_;
}

void TQMutableTabGroup::removeTabWithID(std::uint64_t identification) {
    const std::size_t index = tabIndexWithIdentification(identification);
    // Erasing keeps the remaining order, so sorted_ need not change; the seed stays too, and the
    // removed number is not handed out again.
    if (index != kNotFound) tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Types 0 and 1 are the two halves of pairs: removing just one of them leaves the other half
// without partners, and pair lookups then fail.
void TQMutableTabGroup::removeAllTabsOfType(std::int32_t typeValue) {
    std::erase_if(tabs_, [typeValue](const Ref<const TQTab>& tab) { return tab->type()->value() == typeValue; });
}

// The change function must not return null, because the sort that follows reads the position of
// every entry. A tab may move in that sort, so an index held from before is no longer valid.
void TQMutableTabGroup::replaceTab(std::uint64_t identification,
                                   const std::function<Ref<const TQTab>(const TQTab&)>& change) {
    const std::size_t index = tabIndexWithIdentification(identification);
    if (index == kNotFound) return;
    tabs_[index] = change(*tabs_[index]);
    sortTabs();
}

void TQMutableTabGroup::setTabPosition(std::uint64_t identification, double position) {
    replaceTab(identification, [position](const TQTab& tab) { return TQTab::withTabPosition(tab, position); });
}

void TQMutableTabGroup::setTabLeaderType(std::uint64_t identification, const TQTabLeaderType* leaderType) {
    replaceTab(identification, [leaderType](const TQTab& tab) { return TQTab::withTabLeaderType(tab, leaderType); });
}

void TQMutableTabGroup::setTabAlignmentCharacter(std::uint64_t identification, char16_t alignmentCharacter) {
    replaceTab(identification, [alignmentCharacter](const TQTab& tab) {
        return TQTab::withTabAlignmentCharacter(tab, alignmentCharacter);
    });
}

// Works on the list order as it stands and does not sort first. Margin 36, regular 50, indent 72,
// regular 100 loses only the tab at 50. A pair that is never closed counts as open to the end, so
// every singular tab after its lone half is removed.
void TQMutableTabGroup::enforceComboTabsExclusiveness() {
    Pending pending = Pending::None;
    std::size_t index = 0;
    while (index < tabs_.size()) {
        const TQTab& tab = *tabs_[index];
        if (tab.isSingularTab()) {
            // After an erase the next tab has moved into this index, so the index advances only
            // when the tab is kept.
            if (pending != Pending::None)
                tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(index));
            else
                ++index;
            continue;
        }
        const Pending kind = isMarginTab(tab) ? Pending::Margin : Pending::Indent;
        if (pending == Pending::None) {
            pending = kind;
        } else if (pending != kind) {
            pending = Pending::None;
        } else {
            TQLog_imp(
                1, kind == Pending::Margin
                       ? QStringLiteral("enforceComboTabsExclusiveness bad stuff here, got two margins tabs in a row")
                       : QStringLiteral("enforceComboTabsExclusiveness bad stuff here, got two indents tabs in a row"));
            return;
        }
        ++index;
    }
}

}  // namespace kavrit
