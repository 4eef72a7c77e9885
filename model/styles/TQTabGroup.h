#pragma once
// The tab stops of a paragraph. TQTabGroup is an immutable list of tabs in the order given;
// TQMutableTabGroup is the editing form: it keeps its tabs sorted by position, numbers every added
// tab with a new identification and hands out an immutable copy to store.
//
// Combination tabs (types 0 and 1) come in pairs: a combo-margin and a combo-indent tab next to
// each other in the group's order, either way round, with nothing between them. The pairs cut the
// line into regions; the group answers between which positions a tab may be dragged and whether
// a new tab may be dropped at a position.

#include "model/vocabulary/TQStringDescribing.h"

#include "model/styles/TQTab.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Hash.h"
#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQTabGroup : public Object, public TQXMLCoding, public TQStringDescribing {
public:
    static inline const QString xml_tab_array = QStringLiteral("tab-array");

    using Tabs = std::vector<Ref<const TQTab>>;

    TQTabGroup() = default;
    // The tabs in the given order (not sorted); null entries are left out.
    explicit TQTabGroup(Tabs tabs);
    TQTabGroup(const TQTabGroup& other) = default;

    // A new group without tabs, each time.
    static Ref<TQTabGroup> emptyGroup() { return makeRef<TQTabGroup>(); }

    const Tabs& array() const { return tabs_; }
    std::size_t count() const { return tabs_.size(); }

    // The two lists equal tab by tab, in order.
    bool isEqualToTabGroup(const TQTabGroup& other) const;
    // The same object, or isEqualToTabGroup for an object of exactly the same class.
    bool isEqual(const Object& other) const override;
    // Of the tabs' hashes in order; kept by an immutable group, computed each time by a mutable one.
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool /*ignoreStyleIDs*/) const override { return isEqual(other); }

    // Index of the first tab with the identification, or kNotFound.
    std::size_t tabIndexWithIdentification(std::uint64_t identification) const;
    Ref<const TQTab> tabWithIdentification(std::uint64_t identification) const;
    // The tab just before the given one in the list (null when it is first or absent); *after gets
    // the tab just after it (null when it is last or absent).
    Ref<const TQTab> getTabBeforeAfter(const TQTab* tab, Ref<const TQTab>* after) const;
    // The nearest combination tab before the given one; *after gets the nearest one after it.
    Ref<const TQTab> getMarginOrIndentTabBeforeTabAfter(const TQTab* tab, Ref<const TQTab>* after) const;
    // The other tab of a combination pair; null (logged "Bad tab group") when the pairs are broken
    // before the target's pair is found, for a singular tab and for a tab not in the group.
    Ref<const TQTab> getMatchingTab(const TQTab* comboTab) const;
    Ref<const TQTab> getMatchingTabWithID(std::uint64_t identification) const;

    // The positions between which the tab may be dragged: from the nearest limiting tab before it
    // plus 0.01 (0.01 without one) to the nearest after it minus 0.01 (-1: no end limit). A
    // singular tab is limited by the combination tabs around it; a combination pair moves as a
    // unit between its outer neighbours. False, both limits 0, for an unknown identification
    // (logged "No such tab") and for a combination tab without a partner.
    bool getTabMovementRangeStartLimitEndLimit(std::uint64_t identification, double* startLimit,
                                               double* endLimit) const;
    // Whether a new tab may stand at the position (not inside a combination pair), with the limits
    // of the region that holds it. A position at a combination tab belongs to the region after it.
    bool canPlaceNewTabAtPositionStartLimitEndLimit(double position, double* startLimit, double* endLimit) const;

    // "No tabs", or the entries joined by ", ": "Combo 36.0+72.0", "Regular 100.0" ...
    QString stringDescription() const override;
    QString description() const override { return stringDescription(); }

    // One child "tab-array" holding one "tab-stop" per tab, in order.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The tabs read in file order (not sorted); no "tab-array" gives an empty group.
    static Ref<const TQTabGroup> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

protected:
    std::size_t indexOfTab(const TQTab* tab) const;
    // The hash with identifications left out and the combined identifications.
    std::size_t hashIgnoringIdentifications() const;
    std::size_t identificationsHash() const;
    static std::size_t combinedHash(std::size_t hashIgnoringIdentifications, std::size_t identificationsHash);

    Tabs tabs_;

private:
    CachedHash hashIgnoringIdentifications_;
    CachedHash identificationsHash_;
};

class TQMutableTabGroup final : public TQTabGroup {
public:
    TQMutableTabGroup() = default;
    // The tabs in the given order (not sorted), then calculateIdentificationSeed.
    explicit TQMutableTabGroup(Tabs tabs);
    explicit TQMutableTabGroup(const TQTabGroup& group) : TQMutableTabGroup(group.array()) {}

    static Ref<TQMutableTabGroup> emptyGroup() { return makeRef<TQMutableTabGroup>(); }

    std::size_t hash() const override;

    // The highest identification this group object has ever held.
    std::uint64_t identificationSeed() const { return identificationSeed_; }
    // Raises the seed to the largest identification among the tabs; never lowers it. A tab
    // without an identification is logged and skipped.
    void calculateIdentificationSeed();
    // Stable sort by position.
    void sortTabs();
    // The stable sort by position of `sorted` (sorted already) followed by `added`, in time linear
    // in the first: only the added tabs are sorted, then merged in.
    static Tabs sortedAfterAdding(const Tabs& sorted, Tabs added);
    // The other group's tabs in its order, then calculateIdentificationSeed.
    void setTabGroup(const TQTabGroup& group);
    Ref<const TQTabGroup> immutableTabGroup() const;

    // Appends a copy of the tab with the next identification, sorts, and answers the
    // identification.
    std::uint64_t addTab(const TQTab& tab);
    // Unknown identifications change nothing.
    void removeTabWithID(std::uint64_t identification);
    void removeAllTabs() { tabs_.clear(); }
    void removeAllTabsOfType(std::int32_t typeValue);
    // Replace the tab by a copy with the field changed, then sort; unknown identifications change
    // nothing.
    void setTabPosition(std::uint64_t identification, double position);
    void setTabLeaderType(std::uint64_t identification, const TQTabLeaderType* leaderType);
    void setTabAlignmentCharacter(std::uint64_t identification, char16_t alignmentCharacter);
    // Removes the singular tabs that stand inside a combination pair. Stops (logged) at two
    // combination tabs of the same kind in a row, leaving the rest unchanged.
    void enforceComboTabsExclusiveness();

private:
    void replaceTab(std::uint64_t identification, const std::function<Ref<const TQTab>(const TQTab&)>& change);

    std::uint64_t identificationSeed_ = 0;
    bool sorted_ = false;  // the tabs are in position order (known since the last sort)
};

}  // namespace kavrit
