#pragma once
// A walk over the annotation locations of a document page by page, forward or backward, from a
// place on one page round the whole document (wrapping once) until it is back there.

#include "model/strings/TQAnnotationLocation.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQAnnotationLocationEnumeratorOwner {
public:
    virtual ~TQAnnotationLocationEnumeratorOwner() = default;
    virtual std::uint64_t annotationPageCount() = 0;
    // The page's locations in document order.
    virtual std::vector<Ref<const TQAnnotationLocation>> annotationLocationsOfPage(std::uint64_t pageIndex) = 0;
};

class TQAnnotationLocationEnumerator {
public:
    // Starts at the location of the page at indexInPage when supplyFirstItem holds, else at the one
    // after it in the direction; the walk ends before coming to that place again. The index may lie
    // one before the page's first location or one past its last.
    TQAnnotationLocationEnumerator(TQAnnotationLocationEnumeratorOwner& owner, std::uint64_t pageIndex,
                                   std::int64_t indexInPage, bool forward, bool supplyFirstItem);
    // Null once the walk is back at its start.
    Ref<const TQAnnotationLocation> nextAnnotation();

private:
    void load();
    void step();
    bool backAtStart() const;

    TQAnnotationLocationEnumeratorOwner& owner_;
    std::uint64_t pageCount_;
    std::int64_t startPage_;
    std::int64_t startIndex_;
    bool forward_;
    std::int64_t page_;
    std::int64_t index_;
    bool wrapped_ = false;
    bool done_ = false;
    std::vector<Ref<const TQAnnotationLocation>> locations_;
};

}  // namespace kavrit
