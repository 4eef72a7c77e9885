/*
 * Merges a series of edits into one range and one delta by mapping each new edit back to the text
 * before the first. A lone cosmetic range is held apart from this union until something else
 * arrives. Because every edit is read in the text left by the ones before it, edits must be added
 * in the order they happened.
 */
#include "model/strings/TQTextDemage.h"

#include <algorithm>

namespace kavrit {

namespace {

// Offsets and deltas are combined in unsigned 64-bit arithmetic, as the accumulator's callers
// count them.
std::uint64_t plus(std::uint64_t offset, std::int64_t delta) { return offset + static_cast<std::uint64_t>(delta); }

Range rangeOf(TQTextModelDemage demage) {
    return Range{demage.start, demage.end >= demage.start ? demage.end - demage.start : 0};
}

}  // namespace

void TQTextDemage::clear() {
    edits_ = 0;
    start_ = end_ = 0;
    delta_ = 0;
    cosmeticDemageActive_ = false;
    cosmeticDemageRange_ = Range{};
}

void TQTextDemage::addElement(Range range, std::int64_t delta) {
    // The pending cosmetic range came first, so it is merged first. The flag must be cleared
    // before the call, or the call would repeat itself without end.
    if (cosmeticDemageActive_) {
        cosmeticDemageActive_ = false;
        addElement(cosmeticDemageRange_, 0);
    }
    std::uint64_t s = range.location, e = range.location + range.length;
    if (edits_ > 0) {
        const std::uint64_t producedEnd = plus(end_, delta_);
        // After 5 characters are inserted at 10, start_ and end_ are 10 and producedEnd is 15. An
        // edit from 20 to 22 then maps back to 15 to 17, and one from 12 to 13 falls inside the
        // inserted text and maps to 10 and 10.
        if (s > start_) s = s < producedEnd ? start_ : plus(s, -delta_);
        if (e > start_) e = e < producedEnd ? end_ : plus(e, -delta_);
        s = std::min(start_, s);
        e = std::max(end_, e);
    }
    start_ = s;
    end_ = e;
    delta_ += delta;
    ++edits_;
}

void TQTextDemage::insertInRangeDelta(Range range, std::int64_t delta) { addElement(range, delta); }
void TQTextDemage::removeInRangeDelta(Range range, std::int64_t delta) { addElement(range, delta); }
void TQTextDemage::changeInRange(Range range) { addElement(range, 0); }

void TQTextDemage::cosmeticChangeInRange(Range range) {
    if (edits_ > 0) {
        changeInRange(range);
    } else if (cosmeticDemageActive_) {
        if (cosmeticDemageRange_ == range) return;
        changeInRange(range);  // the pending range becomes a change first
    } else {
        cosmeticDemageActive_ = true;
        cosmeticDemageRange_ = range;
    }
}

void TQTextDemage::addDemage(TQTextModelDemage demage) {
    const Range range = rangeOf(demage);
    // The cosmetic flag counts only when the delta is zero.
    if (demage.delta > 0)
        insertInRangeDelta(range, demage.delta);
    else if (demage.delta < 0)
        removeInRangeDelta(range, demage.delta);
    else if (demage.cosmetic)
        cosmeticChangeInRange(range);
    else
        changeInRange(range);
}

Range TQTextDemage::getDemageRangeIsCosmeticDemage(std::int64_t* delta, bool* cosmetic) const {
    if (cosmeticDemageActive_) {
        if (delta) *delta = 0;
        if (cosmetic) *cosmetic = true;
        return cosmeticDemageRange_;
    }
    if (cosmetic) *cosmetic = false;
    if (delta) *delta = edits_ > 0 ? delta_ : 0;
    if (edits_ == 0) return Range{};
    return Range{start_, end_ - start_};
}

TQTextModelDemage TQTextDemage::getDemage() const {
    TQTextModelDemage demage;
    const Range range = getDemageRangeIsCosmeticDemage(&demage.delta, &demage.cosmetic);
    demage.start = range.location;
    demage.end = range.location + range.length;
    return demage;
}

}  // namespace kavrit
