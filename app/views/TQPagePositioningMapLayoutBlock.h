#pragma once
// The pieces of the page positioning map: a run of like pages (attribute range), a run of pages
// laid out with one element size and gap over whole slots (layout block), and the rules that size
// a page's element, its gap and a slot. Block geometry is relative to the block: slot and page
// indexes count from its first, points from its frame's origin. View coordinates, y down.

#include "base/TQValueTypes.h"
#include "platform/foundation/Geometry.h"

#include <cstdint>

namespace kavrit {

// TQSpreadMode values.
enum : std::int32_t {
    kTQSpreadModeOneUp = 0,
    kTQSpreadModeTwoUp = 1,
    kTQSpreadModeFourUp = 2,
    kTQSpreadModeSpread = 3,  // facing pages; an odd page takes the second place of its slot
};

// The width the annotation pane adds to a page view (compact view: its own width).
inline constexpr double kTQAnnotationPaneWidth = 168;
inline constexpr double kTQCompactAnnotationPaneWidth = 188;
// The marks strip of revision and side marks, in compact view only.
inline constexpr double kTQCompactMarksStripWidth = 20;

struct TQNominalPageViewOptions {
    bool annotationsPaneVisible = false;
    bool marksStripVisible = false;
    bool compactViewMode = false;
};

// The size a page view wants at scale 1: the page (the content area in compact view) widened by
// the pane or the marks strip.
Size TQNominalPageViewSize(Size pageSize, Size contentSize, const TQNominalPageViewOptions& options);

// Consecutive pages of one page size, content size and alternating parity.
struct TQPagePositioningMapAttributeRange {
    std::uint64_t firstPageIndex = 0;
    std::uint64_t pageCount = 0;
    Size pageSize;
    Size contentSize;
    bool firstPageIsOdd = false;
};

class TQPagePositioningMapLayoutBlock {
public:
    static std::uint64_t elementCountWithSpreadMode(std::int32_t mode);
    static TQInset elementGapWithSpreadModeCompactView(std::int32_t mode, bool compact);
    // floor(scale × nominal width) wide, the height following the aspect ratio rounded up; zero for a
    // page of no width.
    static Size elementSizeWithOptions(const TQNominalPageViewOptions& options, Size pageSize, Size contentSize,
                                       double scale);
    static Size effectiveSlotSizeWithElementSizeGapSizeSpreadMode(Size elementSize, TQInset gap, std::int32_t mode);

    double slotWidth = 0;
    std::int32_t spreadMode = kTQSpreadModeOneUp;
    std::uint64_t firstSlotIndex = 0;
    bool firstPageIsOdd = false;
    double verticalOrigin = 0;
    Size elementSize;
    TQInset elementGap{};
    Range pageRange;

    // Every field but the page count agrees: a page both blocks hold has the same frame in each.
    bool placesPagesAs(const TQPagePositioningMapLayoutBlock& other) const;

    Size slotSize() const;
    Rect frame() const;
    Range slotRange() const;
    Rect slotRectForSlotIndex(std::uint64_t slot) const;
    Rect pageRectForPageIndex(std::uint64_t page, bool rtl) const;
    std::uint64_t slotIndexAtPoint(Point point) const;
    std::uint64_t pageIndexForSlotIndex(std::uint64_t slot) const;
};

}  // namespace kavrit
