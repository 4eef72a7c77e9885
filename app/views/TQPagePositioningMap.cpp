/*
 * Turns a sequence of pages into stacked layout blocks and answers which page or slot lies where.
 * Pages are first collected into runs of equal size and alternating parity: the current* fields
 * hold the open run, attributeRanges_ the closed ones. didEndAddingPages() closes the last run and
 * lays the ranges out, joining neighbours whose scaled elements agree into one block. The ranges
 * outlive the layout, so setViewOptions() can rebuild the blocks without the pages being added
 * again. Lookups find a block by binary search, ask it in its own coordinates and add its origin
 * or first index.
 */
#include "app/views/TQPagePositioningMap.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPlannedPage.h"

#include "base/Log.h"
#include "base/TQFoundationAdditions.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

using Block = TQPagePositioningMapLayoutBlock;

void TQPagePositioningMap::willStartAddingPages() {
    resetLayout();
    attributeRanges_.clear();
    currentPageSize_ = {};
    currentContentSize_ = {};
    currentFirstPageIsOdd_ = false;
    currentPageCount_ = 0;
    currentTotalPageCount_ = 0;
    maxPageSize_ = {};
    maxContentSize_ = {};
}

// Keeps the pages before first and drops the rest; the result is the number kept, less than first
// if the map was shorter. With ranges of 10 and 5 pages and first 12, it replays 10 and then
// min(5, 12 - 10) = 2 and returns 12. The last range stays open, so a matching next page extends
// it. Collection must have ended before, since a run still open is not in attributeRanges_ and
// would be lost.
std::uint64_t TQPagePositioningMap::willStartAddingPagesFrom(std::uint64_t first) {
    const std::vector<TQPagePositioningMapAttributeRange> ranges = std::move(attributeRanges_);
    willStartAddingPages();
    // Neighbouring ranges never continue each other, so each replays as one run.
    for (const TQPagePositioningMapAttributeRange& range : ranges) {
        if (range.firstPageIndex >= first) break;
        addPages(range.pageSize, range.contentSize, range.firstPageIsOdd,
                 std::min(range.pageCount, first - range.firstPageIndex));
    }
    return currentTotalPageCount_ + currentPageCount_;
}

void TQPagePositioningMap::addPages(Size pageSize, Size contentBoundsSize, bool firstOdd, std::uint64_t count) {
    if (count == 0) return;
    addPageWithPageSizeContentBoundsSizeOdd(pageSize, contentBoundsSize, firstOdd);
    currentPageCount_ += count - 1;
}

void TQPagePositioningMap::addPlannedPage(const TQPlannedPage& page) {
    const TQNewPageModel* model = page.pageModel().get();
    if (!model) {
        // A page without a model still takes an index, as an even page of no size, so the pages
        // after it keep their numbers.
        addPageWithPageSizeContentBoundsSizeOdd({}, {}, false);
        return;
    }
    addPageWithPageSizeContentBoundsSizeOdd(model->pageBounds().size, model->contentBoundsSize(), model->isOddPage());
}

void TQPagePositioningMap::addPageWithPageSizeContentBoundsSizeOdd(Size pageSize, Size contentBoundsSize, bool odd) {
    // Parity must alternate within a run. If the run began odd and holds 1 page, the next must be
    // even: (true != true) is false; with 2 pages it must be odd again.
    const bool continuesParity = odd == ((currentPageCount_ % 2 == 1) != currentFirstPageIsOdd_);
    if (currentPageCount_ > 0 && pageSize == currentPageSize_ && contentBoundsSize == currentContentSize_ &&
        continuesParity) {
        ++currentPageCount_;
        return;
    }
    flushCurrentAttributeRange();
    currentPageSize_ = pageSize;
    currentContentSize_ = contentBoundsSize;
    currentFirstPageIsOdd_ = odd;
    // Width and height are maximised separately, so pages of 600 by 800 and 800 by 600 give 800 by
    // 800. Pages that extend a run cannot change this.
    maxPageSize_ = {std::max(maxPageSize_.width, pageSize.width), std::max(maxPageSize_.height, pageSize.height)};
    maxContentSize_ = {std::max(maxContentSize_.width, contentBoundsSize.width),
                       std::max(maxContentSize_.height, contentBoundsSize.height)};
    currentPageCount_ = 1;
}

// The open count is left as it is, so the caller must set it afterwards: to 1 for a new run, to 0
// at the end.
void TQPagePositioningMap::flushCurrentAttributeRange() {
    if (currentPageCount_ == 0) return;
    attributeRanges_.push_back({.firstPageIndex = currentTotalPageCount_,
                                .pageCount = currentPageCount_,
                                .pageSize = currentPageSize_,
                                .contentSize = currentContentSize_,
                                .firstPageIsOdd = currentFirstPageIsOdd_});
    currentTotalPageCount_ += currentPageCount_;
}

void TQPagePositioningMap::didEndAddingPages() {
    flushCurrentAttributeRange();
    // The range stays open in the collection state; a later page must not extend it twice.
    currentPageCount_ = 0;
    calculateLayout();
}

bool TQPagePositioningMap::setViewOptions(const TQPagePositioningViewOptions& options) {
    std::int32_t mode = options.spreadMode;
    if (mode < kTQSpreadModeOneUp || mode > kTQSpreadModeSpread) {
        TQLog_imp(1, QStringLiteral("page positioning: spread mode %1 is not defined, one-up used"), mode);
        mode = kTQSpreadModeOneUp;
    }
    if (mode == spreadMode_ && options.nominalZoomPercent == double(nominalZoomPercent_) &&
        options.compactViewMode == compactViewMode_ && options.annotationsPaneVisible == annotationsPaneVisible_ &&
        options.revisionMarksVisible == revisionMarksVisible_ && options.sideMarksVisible == sideMarksVisible_ &&
        options.fittingSize == fittingSize_)
        return false;
    spreadMode_ = mode;
    // The fraction is cut off, and a negative value, which the unsigned type cannot hold, becomes
    // 0.
    nominalZoomPercent_ = options.nominalZoomPercent > 0 ? std::uint64_t(options.nominalZoomPercent) : 0;
    compactViewMode_ = options.compactViewMode;
    annotationsPaneVisible_ = options.annotationsPaneVisible;
    revisionMarksVisible_ = options.revisionMarksVisible;
    sideMarksVisible_ = options.sideMarksVisible;
    fittingSize_ = options.fittingSize;
    calculateLayout();
    return true;
}

// Compares an earlier copy of the blocks with the present ones and returns the first page whose
// place may differ. If blocks of 10 and 5 pages become 10 and 7 and both still place their pages
// alike, the result is 10 + min(5, 7) = 15. Without a difference it is the number of pages that
// both lists cover.
std::uint64_t TQPagePositioningMap::firstPageMovedSince(const std::vector<Block>& before) const {
    std::uint64_t page = 0;
    for (std::size_t i = 0; i < before.size() && i < layoutBlocks_.size(); ++i) {
        const Block& was = before[i];
        const Block& is = layoutBlocks_[i];
        if (!is.placesPagesAs(was)) return page;
        // A block of another length moves the blocks after it.
        page += std::min(was.pageRange.length, is.pageRange.length);
        if (was.pageRange.length != is.pageRange.length) return page;
    }
    return page;
}

TQNominalPageViewOptions TQPagePositioningMap::nominalOptions() const {
    return {.annotationsPaneVisible = annotationsPaneVisible_,
            .marksStripVisible = revisionMarksVisible_ || sideMarksVisible_,
            .compactViewMode = compactViewMode_};
}

// The attribute ranges and view options are left alone, as calculateLayout() rebuilds from them.
void TQPagePositioningMap::resetLayout() {
    layoutBlocks_.clear();
    effectiveScale_ = 0;
    layoutPageCount_ = 0;
    layoutFirstPageIsOdd_ = false;
    layoutElementSize_ = {};
    layoutElementGap_ = TQInsetZero();
    totalPageCount_ = 0;
    totalSlotCount_ = 0;
    totalSize_ = {};
}

void TQPagePositioningMap::calculateLayout() {
    startBlockLayout();
    for (const TQPagePositioningMapAttributeRange& range : attributeRanges_) addAttributeRangeToLayout(range);
    finishBlockLayout();
}

void TQPagePositioningMap::startBlockLayout() {
    resetLayout();
    // The scale must be known before the slot width, which is computed from it.
    effectiveScale_ = calculateEffectiveScale();
    totalSize_ = {calculateMaxSlotWidth(), 0};
}

void TQPagePositioningMap::addAttributeRangeToLayout(const TQPagePositioningMapAttributeRange& range) {
    const Size element =
        Block::elementSizeWithOptions(nominalOptions(), range.pageSize, range.contentSize, effectiveScale_);
    // Parity matters in spread mode alone; in the other modes ranges that differ just in parity
    // fall into one block.
    const bool continuesParity = spreadMode_ != kTQSpreadModeSpread ||
                                 range.firstPageIsOdd == ((layoutPageCount_ % 2 == 1) != layoutFirstPageIsOdd_);
    if (layoutPageCount_ == 0 || element != layoutElementSize_ || !continuesParity) {
        flushCurrentLayoutBlock();
        layoutPageCount_ = 0;
        layoutFirstPageIsOdd_ = range.firstPageIsOdd;
        layoutElementSize_ = element;
        layoutElementGap_ = Block::elementGapWithSpreadModeCompactView(spreadMode_, compactViewMode_);
    }
    layoutPageCount_ += range.pageCount;
}

void TQPagePositioningMap::flushCurrentLayoutBlock() {
    if (layoutPageCount_ == 0) return;
    Block block;
    block.slotWidth = totalSize_.width;
    block.spreadMode = spreadMode_;
    // The running totals are the place where this block starts: after 300 of height, its origin is
    // 300. They are advanced below once the block's fields are set, because its slot range and
    // frame are derived from those fields.
    block.firstSlotIndex = totalSlotCount_;
    block.firstPageIsOdd = layoutFirstPageIsOdd_;
    block.verticalOrigin = totalSize_.height;
    block.elementSize = layoutElementSize_;
    block.elementGap = layoutElementGap_;
    block.pageRange = MakeRange(totalPageCount_, layoutPageCount_);
    totalPageCount_ += layoutPageCount_;
    totalSlotCount_ += block.slotRange().length;
    totalSize_.height += block.frame().size.height;
    layoutBlocks_.push_back(block);
    layoutPageCount_ = 0;
}

double TQPagePositioningMap::calculateEffectiveScale() const {
    if (nominalZoomPercent_ != kTQZoomFitWidth && nominalZoomPercent_ != kTQZoomFitPage)
        return double(nominalZoomPercent_) / 100;
    const double n = double(Block::elementCountWithSpreadMode(spreadMode_));
    const TQInset gap = Block::elementGapWithSpreadModeCompactView(spreadMode_, compactViewMode_);
    // The elements of a slot share the width, each with its own gap. For a width of 1000, two
    // elements and a gap of 20, that is (1000 - 40) / 2 = 480, and a unit 600 wide then gets the
    // scale 0.8.
    const double availableWidth = std::floor((fittingSize_.width - n * TQInsetTotalWidth(gap)) / n);
    const double availableHeight = fittingSize_.height - TQInsetTotalHeight(gap);
    // Measured at scale 1 from the largest page, so that one scale serves the whole document.
    const Size unit = Block::elementSizeWithOptions(nominalOptions(), maxPageSize_, maxContentSize_, 1.0);
    // No pages leave no unit; a fitting size below the gaps leaves no room.
    const auto ratio = [](double available, double length) {
        const double r = length > 0 ? available / length : 1.0;
        return std::isfinite(r) ? std::max(r, kTQMinimumFitScale) : 1.0;
    };
    const double widthScale = ratio(availableWidth, unit.width);
    if (nominalZoomPercent_ == kTQZoomFitWidth) return widthScale;
    return std::min(widthScale, ratio(availableHeight, unit.height));
}

Size TQPagePositioningMap::nominalSlotSize() const {
    const Size element =
        Block::elementSizeWithOptions(nominalOptions(), maxPageSize_, maxContentSize_, effectiveScale_);
    return Block::effectiveSlotSizeWithElementSizeGapSizeSpreadMode(
        element, Block::elementGapWithSpreadModeCompactView(spreadMode_, compactViewMode_), spreadMode_);
}

double TQPagePositioningMap::calculateMaxSlotWidth() const {
    // One width serves all blocks: a slot of 640 in a view of 1000 becomes 1000, while one of 1280
    // stays 1280 and is wider than the view.
    return std::max(fittingSize_.width, nominalSlotSize().width);
}

const Block* TQPagePositioningMap::layoutBlockForSlotIndex(std::uint64_t slot) const {
    // The scan relies on blocks being in ascending order. 2 says the slot lies before the block, 1
    // after it and 0 inside; the end is exclusive, so a slot equal to it belongs to the next
    // block.
    return binaryScanWithBlock(layoutBlocks_, [slot](const Block& block) {
        const Range r = block.slotRange();
        return slot < r.location ? 2 : slot >= r.end() ? 1 : 0;
    });
}

const Block* TQPagePositioningMap::layoutBlockForPageIndex(std::uint64_t page) const {
    return binaryScanWithBlock(layoutBlocks_, [page](const Block& block) {
        const Range r = block.pageRange;
        return page < r.location ? 2 : page >= r.end() ? 1 : 0;
    });
}

const Block* TQPagePositioningMap::layoutBlockForPoint(Point point) const {
    // Only the vertical position counts, so a point left or right of the pages still finds its
    // block.
    return binaryScanWithBlock(layoutBlocks_, [point](const Block& block) {
        const Rect f = block.frame();
        return point.y < f.origin.y ? 2 : point.y >= f.origin.y + f.size.height ? 1 : 0;
    });
}

Rect TQPagePositioningMap::frameForPageWithIndexRtl(std::uint64_t index, bool rtl) const {
    const Block* block = layoutBlockForPageIndex(index);
    if (!block) return {};
    // The block counts from its own first page: index 12 in a block that starts at page 10 is its
    // page 2.
    Rect r = block->pageRectForPageIndex(index - block->pageRange.location, rtl);
    r.origin.y += block->verticalOrigin;
    return r;
}

Rect TQPagePositioningMap::rectForSlotAtIndex(std::uint64_t index) const {
    const Block* block = layoutBlockForSlotIndex(index);
    if (!block) return {};
    Rect r = block->slotRectForSlotIndex(index - block->firstSlotIndex);
    r.origin.y += block->verticalOrigin;
    return r;
}

std::uint64_t TQPagePositioningMap::slotIndexAtPoint(Point point) const {
    // 0 is also the answer when there are no slots, so it does not prove that slot 0 exists.
    if (totalSlotCount_ == 0) return 0;
    if (const Block* block = layoutBlockForPoint(point))
        return block->firstSlotIndex + block->slotIndexAtPoint({point.x, point.y - block->verticalOrigin});
    // Points outside the layout are clamped to the first or the last slot.
    return point.y < 0 ? 0 : totalSlotCount_ - 1;
}

std::uint64_t TQPagePositioningMap::pageIndexForSlotIndex(std::uint64_t slot) const {
    const Block* block = layoutBlockForSlotIndex(slot);
    // A slot beyond the layout gives the page count, one past the last valid index.
    if (!block) return totalPageCount_;
    return block->pageRange.location + block->pageIndexForSlotIndex(slot - block->firstSlotIndex);
}

}  // namespace kavrit
