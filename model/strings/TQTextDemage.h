#pragma once
// Damage: what edits of a model text touched, so that layout lays out only the lines that changed.
// TQTextDemage collects the damage of any number of edits in the order they happened (insertions,
// removals, changes of attributes that can move text, and cosmetic changes that move nothing) and
// merges it into one TQTextModelDemage in the coordinates of the text before the first edit.
// A string model keeps one per outermost modification; the editable text model keeps one between
// text flows. Values of one owner; not shared between threads.

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"

#include <cstddef>
#include <cstdint>

namespace kavrit {

// TQTextModelDemage (base/TQValueTypes.h): offsets start to end are in the text before the edits;
// afterwards the same stretch is end - start + delta characters long. Cosmetic only when the sole
// damage is one change of attributes that move no text (layout then keeps every cached line).
constexpr bool TQTextModelDemagesEqual(TQTextModelDemage a, TQTextModelDemage b) {
    return a.start == b.start && a.end == b.end && a.delta == b.delta && a.cosmetic == b.cosmetic;
}

class TQTextDemage {
public:
    void clear();
    // No edit and no cosmetic range.
    bool isClear() const { return edits_ == 0 && !cosmeticDemageActive_; }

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

    // The merge: the union of every edit mapped back before the first, the summed delta and
    // whether the damage is only the cosmetic range.
    Range getDemageRangeIsCosmeticDemage(std::int64_t* delta, bool* cosmetic) const;
    TQTextModelDemage getDemage() const;

    // Edits collected (a cosmetic range still kept apart is none).
    std::size_t editCount() const { return edits_; }

private:
    // Merges one edit, given in the text just before it, into the running union. A position of
    // that text inside what the edits so far produced widens to their union; one after it moves
    // back by their delta; one before it stays. (Mapping back through each edit in turn gives the
    // same union: every edit's stretch lies inside it.) So each edit costs the same however many
    // came before.
    void addElement(Range range, std::int64_t delta);

    std::size_t edits_ = 0;
    std::uint64_t start_ = 0, end_ = 0;  // the union, in the text before the first edit
    std::int64_t delta_ = 0;
    bool cosmeticDemageActive_ = false;
    Range cosmeticDemageRange_;
};

}  // namespace kavrit
