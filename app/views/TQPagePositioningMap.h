#pragma once
// Where every page of a document sits in the scrolling document view and how large it is drawn.
// Pages are shown in slots, rows stacked top to bottom, each holding the elements of its spread
// mode (one-up 1, two-up 2, four-up 4, facing pages 2). The map takes the pages of a layout in
// order (their page size, content size and parity) and the view options, computes one scale for
// the whole document, groups the pages into layout blocks of one element size, and answers page
// frames, slot rectangles, the slot under a point, the first page of a slot and the total size.
// It stores runs, not pages: each query is a binary search over the blocks.
//
// View coordinates: the origin is the top-left corner of the first slot, y grows downward.
// Between willStartAddingPages and didEndAddingPages the map answers as an empty map. An empty map
// has no slots and height 0; its slot at any point is 0. Lookups outside the map answer zero
// rectangles, or the total page count for the first page of a slot. Main thread only.

#include "app/views/TQPagePositioningMapLayoutBlock.h"

#include "app/controls/TQZoomManager.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQPlannedPage;

// Nominal zoom percents that name the fit modes (kTQZoomFitWidth, kTQZoomFitPage of the zoom
// manager); any other value is a percentage.
// The least scale of the fit modes (a fitting size smaller than the gaps, or no pages).
inline constexpr double kTQMinimumFitScale = 0.01;

struct TQPagePositioningViewOptions {
    std::int32_t spreadMode = kTQSpreadModeOneUp;  // outside 0-3: one-up, logged
    double nominalZoomPercent = 0;                 // stored truncated to a whole number
    bool compactViewMode = false;
    bool annotationsPaneVisible = false;
    bool revisionMarksVisible = false;
    bool sideMarksVisible = false;
    Size fittingSize;  // the content size of the scroll view
};

class TQPagePositioningMap {
public:
    void willStartAddingPages();
    // As willStartAddingPages, keeping the pages before first as the last adding ended with them
    // (at most all of them): answers how many it kept, the index of the next page to add.
    // Outside an adding only.
    std::uint64_t willStartAddingPagesFrom(std::uint64_t first);
    // The page's model: its page bounds' size (zero without a model), content size and parity.
    void addPlannedPage(const TQPlannedPage& page);
    void addPageWithPageSizeContentBoundsSizeOdd(Size pageSize, Size contentBoundsSize, bool odd);
    void didEndAddingPages();

    // NO (and nothing done) when every option equals the stored one; otherwise stores them, lays
    // the pages out again and answers YES. A fractional percent compares unequal every time.
    bool setViewOptions(const TQPagePositioningViewOptions& options);

    Rect frameForPageWithIndexRtl(std::uint64_t index, bool rtl) const;
    Rect rectForSlotAtIndex(std::uint64_t index) const;
    std::uint64_t slotIndexAtPoint(Point point) const;
    std::uint64_t pageIndexForSlotIndex(std::uint64_t slot) const;
    std::uint64_t slotCount() const { return totalSlotCount_; }
    // The first page whose frame may differ from the one it had in the blocks before.
    std::uint64_t firstPageMovedSince(const std::vector<TQPagePositioningMapLayoutBlock>& before) const;
    Size totalSize() const { return totalSize_; }
    // The slot the largest page needs at the effective scale.
    Size nominalSlotSize() const;
    double effectiveScale() const { return effectiveScale_; }

    std::int32_t spreadMode() const { return spreadMode_; }
    std::uint64_t nominalZoomPercent() const { return nominalZoomPercent_; }
    bool compactViewMode() const { return compactViewMode_; }
    bool annotationsPaneVisible() const { return annotationsPaneVisible_; }
    bool revisionMarksVisible() const { return revisionMarksVisible_; }
    bool sideMarksVisible() const { return sideMarksVisible_; }

    const std::vector<TQPagePositioningMapAttributeRange>& attributeRanges() const { return attributeRanges_; }
    const std::vector<TQPagePositioningMapLayoutBlock>& layoutBlocks() const { return layoutBlocks_; }

private:
    void flushCurrentAttributeRange();
    // count pages of one size, alternating parity from firstOdd.
    void addPages(Size pageSize, Size contentBoundsSize, bool firstOdd, std::uint64_t count);
    void calculateLayout();
    void resetLayout();
    void startBlockLayout();
    void addAttributeRangeToLayout(const TQPagePositioningMapAttributeRange& range);
    void flushCurrentLayoutBlock();
    void finishBlockLayout() { flushCurrentLayoutBlock(); }
    double calculateEffectiveScale() const;
    double calculateMaxSlotWidth() const;
    TQNominalPageViewOptions nominalOptions() const;
    const TQPagePositioningMapLayoutBlock* layoutBlockForSlotIndex(std::uint64_t slot) const;
    const TQPagePositioningMapLayoutBlock* layoutBlockForPageIndex(std::uint64_t page) const;
    const TQPagePositioningMapLayoutBlock* layoutBlockForPoint(Point point) const;

    std::int32_t spreadMode_ = kTQSpreadModeOneUp;
    bool compactViewMode_ = false;
    bool annotationsPaneVisible_ = false;
    bool revisionMarksVisible_ = false;
    bool sideMarksVisible_ = false;
    std::uint64_t nominalZoomPercent_ = 0;
    Size fittingSize_;

    std::vector<TQPagePositioningMapAttributeRange> attributeRanges_;
    std::vector<TQPagePositioningMapLayoutBlock> layoutBlocks_;

    // The block being built and the blocks made.
    double effectiveScale_ = 0;
    std::uint64_t layoutPageCount_ = 0;
    bool layoutFirstPageIsOdd_ = false;
    Size layoutElementSize_;
    TQInset layoutElementGap_{};
    std::uint64_t totalPageCount_ = 0;
    std::uint64_t totalSlotCount_ = 0;
    Size totalSize_;

    // The range being collected and the ranges made.
    Size currentPageSize_;
    Size currentContentSize_;
    bool currentFirstPageIsOdd_ = false;
    std::uint64_t currentPageCount_ = 0;
    std::uint64_t currentTotalPageCount_ = 0;
    Size maxPageSize_;
    Size maxContentSize_;
};

}  // namespace kavrit
