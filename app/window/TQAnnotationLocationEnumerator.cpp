/*
 * Hands out annotation locations one at a time, keeping a page, an index in it and that page's
 * loaded locations. Each call gives the current location and steps on, or moves to the next page,
 * until the place of the start is reached once more after the wrap. A start page out of range ends
 * the walk at once.
 */
#include "app/window/TQAnnotationLocationEnumerator.h"

namespace kavrit {

TQAnnotationLocationEnumerator::TQAnnotationLocationEnumerator(TQAnnotationLocationEnumeratorOwner& owner,
                                                               std::uint64_t pageIndex, std::int64_t indexInPage,
                                                               bool forward, bool supplyFirstItem)
    : owner_(owner), pageCount_(owner.annotationPageCount()), startPage_(std::int64_t(pageIndex)),
      startIndex_(indexInPage), forward_(forward), page_(startPage_), index_(startIndex_) {
    if (pageIndex >= pageCount_) {
        done_ = true;
        return;
    }
    load();
    if (!supplyFirstItem) step();
}

void TQAnnotationLocationEnumerator::load() { locations_ = owner_.annotationLocationsOfPage(std::uint64_t(page_)); }

bool TQAnnotationLocationEnumerator::backAtStart() const {
    // Forward from index 1 of a page with three locations, the walk gives 1 and 2, then the other
    // pages, then 0; at 1 it is done. Before the wrap the start place does not count.
    return wrapped_ && page_ == startPage_ && (forward_ ? index_ >= startIndex_ : index_ <= startIndex_);
}

void TQAnnotationLocationEnumerator::step() {
    index_ += forward_ ? 1 : -1;
    if (backAtStart()) done_ = true;
}

Ref<const TQAnnotationLocation> TQAnnotationLocationEnumerator::nextAnnotation() {
    while (!done_) {
        if (index_ >= 0 && index_ < std::int64_t(locations_.size())) {
            Ref<const TQAnnotationLocation> location = locations_[std::size_t(index_)];
            step();
            return location;
        }
        // Off this page: the next one in the direction, round the end once.
        page_ += forward_ ? 1 : -1;
        if (page_ < 0 || page_ >= std::int64_t(pageCount_)) {
            page_ = forward_ ? 0 : std::int64_t(pageCount_) - 1;
            wrapped_ = true;
        }
        if (wrapped_ && (forward_ ? page_ > startPage_ : page_ < startPage_)) break;
        load();
        index_ = forward_ ? 0 : std::int64_t(locations_.size()) - 1;
        if (backAtStart()) done_ = true;
    }
    done_ = true;
    return nullptr;
}

}  // namespace kavrit
