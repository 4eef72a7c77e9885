/*
 * Sizes a page's element, its gap and its slot, and answers where slots and pages lie within one
 * layout block. The static rules take all they need as arguments; the queries work from the
 * block's public fields at each call and cache nothing, so a changed field counts at once. Slot
 * counts come from slotRange and heights from slotSize, while the spread mode and the parity of
 * the first page decide how pages fall into slots.
 */
#include "app/views/TQPagePositioningMapLayoutBlock.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

Size TQNominalPageViewSize(Size pageSize, Size contentSize, const TQNominalPageViewOptions& options) {
    if (!options.compactViewMode)
        return {pageSize.width + (options.annotationsPaneVisible ? kTQAnnotationPaneWidth : 0), pageSize.height};
    double width = contentSize.width;
    // The pane takes the place of the marks strip: with both on, a content area 400 wide wants
    // 588, not 608.
    if (options.annotationsPaneVisible)
        width += kTQCompactAnnotationPaneWidth;
    else if (options.marksStripVisible)
        width += kTQCompactMarksStripWidth;
    return {width, contentSize.height};
}

std::uint64_t TQPagePositioningMapLayoutBlock::elementCountWithSpreadMode(std::int32_t mode) {
    switch (mode) {
    case kTQSpreadModeTwoUp:
    case kTQSpreadModeSpread: return 2;
    case kTQSpreadModeFourUp: return 4;
    default: return 1;
    }
}

TQInset TQPagePositioningMapLayoutBlock::elementGapWithSpreadModeCompactView(std::int32_t mode, bool compact) {
    const bool oneUp = elementCountWithSpreadMode(mode) == 1;
    const double vertical = compact ? 2 : 20;
    // Neighbours in a slot each bring half the one-up gap: 10 + 10 leaves 20 between two pages, 5
    // + 5 leaves 10 in compact view.
    const double horizontal = compact ? (oneUp ? 10 : 5) : (oneUp ? 20 : 10);
    return TQInset{.top = vertical, .bottom = vertical, .leading = horizontal, .trailing = horizontal};
}

Size TQPagePositioningMapLayoutBlock::elementSizeWithOptions(const TQNominalPageViewOptions& options, Size pageSize,
                                                             Size contentSize, double scale) {
    const Size nominal = TQNominalPageViewSize(pageSize, contentSize, options);
    if (!(nominal.width > 0)) return {};
    // The height follows the floored width, not the scale: a 612 by 792 page at 1.3 is 795 wide
    // (from 795.6) and 795 / 612 * 792 = 1028.8, so 1029 high.
    const double width = std::floor(scale * nominal.width);
    return {width, std::ceil(width / nominal.width * nominal.height)};
}

Size TQPagePositioningMapLayoutBlock::effectiveSlotSizeWithElementSizeGapSizeSpreadMode(Size elementSize, TQInset gap,
                                                                                        std::int32_t mode) {
    const double n = double(elementCountWithSpreadMode(mode));
    return {n * (elementSize.width + TQInsetTotalWidth(gap)), elementSize.height + TQInsetTotalHeight(gap)};
}

Size TQPagePositioningMapLayoutBlock::slotSize() const {
    return {slotWidth, elementSize.height + TQInsetTotalHeight(elementGap)};
}

Range TQPagePositioningMapLayoutBlock::slotRange() const {
    const std::uint64_t count = pageRange.length;
    std::uint64_t slotCount;
    if (spreadMode == kTQSpreadModeSpread) {
        // An odd first page leaves the first place empty: 4 pages fill 3 slots, as (-, 0), (1, 2),
        // (3, -). From an even first page they fill 2.
        slotCount = count / 2 + ((firstPageIsOdd || count % 2 == 1) ? 1 : 0);
    } else {
        const std::uint64_t n = elementCountWithSpreadMode(spreadMode);
        slotCount = (count + n - 1) / n;
    }
    return MakeRange(firstSlotIndex, slotCount);
}

Rect TQPagePositioningMapLayoutBlock::frame() const {
    const Size slot = slotSize();
    return MakeRect(0, verticalOrigin, slotWidth, double(slotRange().length) * slot.height);
}

Rect TQPagePositioningMapLayoutBlock::slotRectForSlotIndex(std::uint64_t slot) const {
    const Size size = slotSize();
    return MakeRect(0, double(slot) * size.height, size.width, size.height);
}

Rect TQPagePositioningMapLayoutBlock::pageRectForPageIndex(std::uint64_t page, bool rtl) const {
    const std::uint64_t n = elementCountWithSpreadMode(spreadMode);
    const std::uint64_t i = page + ((spreadMode == kTQSpreadModeSpread && firstPageIsOdd) ? 1 : 0);
    const double s = double(i / n), k = double(i % n);
    const double step = elementSize.width + TQInsetTotalWidth(elementGap);
    // Centres the row in a slot that may be wider than it needs. With slotWidth 300, elements 100
    // wide and gaps of 10, two-up has step 120 and inset 30: the places start at 40 and 160, and
    // rtl swaps them.
    const double inset = std::floor((slotWidth - double(n) * step) / 2);
    const double x = rtl ? slotWidth - inset - k * step - elementGap.leading - elementSize.width
                         : inset + k * step + elementGap.leading;
    return MakeRect(x, s * slotSize().height + elementGap.top, elementSize.width, elementSize.height);
}

std::uint64_t TQPagePositioningMapLayoutBlock::slotIndexAtPoint(Point point) const {
    const std::uint64_t count = slotRange().length;
    const double height = slotSize().height;
    // A y that is negative or not a number answers the first slot; one past the end is held to the
    // last.
    if (!(point.y >= 0) || count == 0 || !(height > 0)) return 0;
    return std::min(std::uint64_t(std::floor(point.y / height)), count - 1);
}

std::uint64_t TQPagePositioningMapLayoutBlock::pageIndexForSlotIndex(std::uint64_t slot) const {
    const std::uint64_t first = elementCountWithSpreadMode(spreadMode) * slot;
    // Takes back the empty first place: with an odd first page, slot 1 begins at page 1, not 2.
    // Slot 0 answers page 0 either way.
    return (spreadMode == kTQSpreadModeSpread && slot > 0 && firstPageIsOdd) ? first - 1 : first;
}

bool TQPagePositioningMapLayoutBlock::placesPagesAs(const TQPagePositioningMapLayoutBlock& other) const {
    const auto sameGap = [](const TQInset& a, const TQInset& b) {
        return a.top == b.top && a.bottom == b.bottom && a.leading == b.leading && a.trailing == b.trailing;
    };
    return slotWidth == other.slotWidth && spreadMode == other.spreadMode && firstSlotIndex == other.firstSlotIndex &&
           firstPageIsOdd == other.firstPageIsOdd && verticalOrigin == other.verticalOrigin &&
           elementSize == other.elementSize && sameGap(elementGap, other.elementGap) &&
           pageRange.location == other.pageRange.location;
}

}  // namespace kavrit
