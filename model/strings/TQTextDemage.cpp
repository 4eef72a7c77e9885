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
    elements_.clear();
    cosmeticDemageActive_ = false;
    cosmeticDemageRange_ = Range{};
}

void TQTextDemage::addElement(Range range, std::int64_t delta) {
    if (cosmeticDemageActive_) {
        cosmeticDemageActive_ = false;
        addElement(cosmeticDemageRange_, 0);
    }
    elements_.push_back({range.location, range.location + range.length, delta});
}

void TQTextDemage::insertInRangeDelta(Range range, std::int64_t delta) { addElement(range, delta); }
void TQTextDemage::removeInRangeDelta(Range range, std::int64_t delta) { addElement(range, delta); }
void TQTextDemage::changeInRange(Range range) { addElement(range, 0); }

void TQTextDemage::cosmeticChangeInRange(Range range) {
    if (!elements_.empty()) {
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
    if (demage.delta > 0)
        insertInRangeDelta(range, demage.delta);
    else if (demage.delta < 0)
        removeInRangeDelta(range, demage.delta);
    else if (demage.cosmetic)
        cosmeticChangeInRange(range);
    else
        changeInRange(range);
}

void TQTextDemage::translateStartEndFromLevel(std::uint64_t* start, std::uint64_t* end, std::size_t level) const {
    std::uint64_t s = *start, e = *end;
    for (std::size_t i = std::min(level, elements_.size()); i-- > 0;) {
        const TQTextDemageElement& element = elements_[i];
        const std::uint64_t producedEnd = plus(element.end, element.delta);
        if (s > element.start) s = s < producedEnd ? element.start : plus(s, -element.delta);
        if (e > element.start) e = e < producedEnd ? element.end : plus(e, -element.delta);
    }
    *start = s;
    *end = e;
}

Range TQTextDemage::getDemageRangeIsCosmeticDemage(std::int64_t* delta, bool* cosmetic) const {
    if (cosmeticDemageActive_) {
        if (delta) *delta = 0;
        if (cosmetic) *cosmetic = true;
        return cosmeticDemageRange_;
    }
    if (cosmetic) *cosmetic = false;
    if (delta) *delta = 0;
    if (elements_.empty()) return Range{};
    std::uint64_t start = elements_[0].start, end = elements_[0].end;
    std::int64_t total = elements_[0].delta;
    for (std::size_t k = 1; k < elements_.size(); ++k) {
        std::uint64_t s = elements_[k].start, e = elements_[k].end;
        translateStartEndFromLevel(&s, &e, k);
        start = std::min(start, s);
        end = std::max(end, e);
        total += elements_[k].delta;
    }
    if (delta) *delta = total;
    return Range{start, end - start};
}

TQTextModelDemage TQTextDemage::getDemage() const {
    TQTextModelDemage demage;
    const Range range = getDemageRangeIsCosmeticDemage(&demage.delta, &demage.cosmetic);
    demage.start = range.location;
    demage.end = range.location + range.length;
    return demage;
}

}  // namespace kavrit
