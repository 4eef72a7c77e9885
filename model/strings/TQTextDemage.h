#pragma once
// Damage: what edits of a model text touched, so that layout lays out only the lines that changed.
// TQTextDemage collects the damage of any number of edits in the order they happened (insertions,
// removals, changes of attributes that can move text, and cosmetic changes that move nothing) and
// merges it into one TQTextModelDemage in the coordinates of the text before the first edit.
// A string model keeps one per outermost modification; the editable text model keeps one between
// text flows. Values of one owner; not shared between threads.

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <vector>

namespace kavrit {

// TQTextModelDemage (base/TQValueTypes.h): offsets start to end are in the text before the edits;
// afterwards the same stretch is end - start + delta characters long. Cosmetic only when the sole
// damage is one change of attributes that move no text (layout then keeps every cached line).
constexpr bool TQTextModelDemagesEqual(TQTextModelDemage a, TQTextModelDemage b) {
    return a.start == b.start && a.end == b.end && a.delta == b.delta && a.cosmetic == b.cosmetic;
}

// One collected edit: start to end in the text just before it; afterwards start to end + delta.
struct TQTextDemageElement {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::int64_t delta = 0;
};

class TQTextDemage {
public:
    void clear();
    // No element and no cosmetic range.
    bool isClear() const { return elements_.empty() && !cosmeticDemageActive_; }

    // The range is in the text before the edit; the delta the characters inserted (positive) or
    // removed (negative).
    void insertInRangeDelta(Range range, std::int64_t delta);
    void removeInRangeDelta(Range range, std::int64_t delta);
    void changeInRange(Range range);
    // Kept as the one cosmetic range while nothing else was collected; the same range again is
    // nothing new; another range or any other damage turns the cosmetic range into a change.
    void cosmeticChangeInRange(Range range);
    // A merged damage received from elsewhere, dispatched by its delta and cosmetic flag.
    void addDemage(TQTextModelDemage demage);

    // The merge: the union of every element mapped back before the first, the summed delta and
    // whether the damage is only the cosmetic range.
    Range getDemageRangeIsCosmeticDemage(std::int64_t* delta, bool* cosmetic) const;
    TQTextModelDemage getDemage() const;

    // Maps start and end, given in the coordinates after element level - 1, back before element
    // 0: a position inside what an earlier edit produced widens to that edit's range, one after it
    // moves back by its delta.
    void translateStartEndFromLevel(std::uint64_t* start, std::uint64_t* end, std::size_t level) const;

    const std::vector<TQTextDemageElement>& elements() const { return elements_; }

private:
    void addElement(Range range, std::int64_t delta);

    std::vector<TQTextDemageElement> elements_;
    bool cosmeticDemageActive_ = false;
    Range cosmeticDemageRange_;
};

}  // namespace kavrit
