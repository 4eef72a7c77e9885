/*
 * Narrows wrap zones from a page to a column to a single line, and answers with the free segments
 * of that line or the height it has to move down. The page object filters its zones and shifts
 * them into a new column object, which keeps its own copy, so auxiliary zones added there do not
 * touch the page. Page and column store rectangles ungrown and apply the margin when comparing, so
 * it is counted once. The line query and the page's column query reuse member buffers and are
 * therefore not const.
 */
#include "layout/TQWrappingZones.h"

#include "model/content/TQFloatingElement.h"

#include "platform/foundation/Exception.h"

#include <algorithm>
#include <functional>

namespace kavrit {

namespace {

double storedSkip(double height) {
    return height > 0 && height < kTQMinimumSkipZoneHeight ? kTQMinimumSkipZoneHeight : height;
}

}  // namespace

// ---- line

TQLineWrappingZones::TQLineWrappingZones(const TQFloatRange* segments, std::uint64_t segmentCount,
                                         double skipZoneHeight, bool blockWouldHaveBeenTable)
    : skipZoneHeight_(storedSkip(skipZoneHeight)), segmentCount_(segments ? segmentCount : 0),
      blockWouldHaveBeenTable_(blockWouldHaveBeenTable) {
    // The first two segments go into the inline array and the rest into the vector, the split
    // stored() relies on: with three segments, index 2 is extensionSegments_[0].
    for (std::uint64_t i = 0; i < segmentCount_; ++i) {
        if (i < baseSegments_.size())
            baseSegments_[i] = segments[i];
        else
            extensionSegments_.push_back(segments[i]);
    }
}

TQFloatRange TQLineWrappingZones::segmentAtIndex(std::uint64_t index, bool rtl, double frameWidth) const {
    if (index >= segmentCount_)
        TQRaise(kTQLineWrappingZonesError,
                QStringLiteral("segmentAtIndex: index (%1) out of bounds (%2)").arg(index).arg(segmentCount_));
    if (!rtl) return stored(index);
    // Width 100 with stored (0, 30) and (60, 40): right-to-left index 0 takes (60, 40) and becomes
    // (0, 40), index 1 becomes (70, 30).
    const TQFloatRange s = stored(segmentCount_ - 1 - index);
    return TQFloatRangeMake(frameWidth - (s.location + s.length), s.length);
}

TQFloatRange TQLineWrappingZones::terminatingZoneWithFrameWidth(double frameWidth, bool rtl) const {
    if (segmentCount_ == 0) return {};
    // A right-to-left line ends at the left edge, so its terminating space lies before the first
    // stored segment. Width 100 with (20, 30) and (60, 30) gives (90, 10) left to right and (80,
    // 20) right to left.
    const double space = rtl ? stored(0).location : frameWidth - TQFloatRangeMax(stored(segmentCount_ - 1));
    return space > 0 ? TQFloatRangeMake(frameWidth - space, space) : TQFloatRange{};
}

// The table flag is not compared: answers that differ in blockWouldHaveBeenTable() alone are
// equal.
bool TQLineWrappingZones::isEqualToWrappingZones(const TQLineWrappingZones& other) const {
    if (skipZoneHeight_ != other.skipZoneHeight_ || segmentCount_ != other.segmentCount_) return false;
    for (std::uint64_t i = 0; i < segmentCount_; ++i)
        if (!TQFloatRangesEqual(stored(i), other.stored(i))) return false;
    return true;
}

bool TQLineWrappingZones::zonesEqual(const TQLineWrappingZones* a, const TQLineWrappingZones* b) {
    if (!a || !b) return a == b;
    return a == b || a->isEqualToWrappingZones(*b);
}

bool TQLineWrappingZones::isEqual(const Object& other) const {
    const auto* zones = dynamic_cast<const TQLineWrappingZones*>(&other);
    return zones && isEqualToWrappingZones(*zones);
}

std::size_t TQLineWrappingZones::hash() const {
    // Lengths are left out of the hash, so answers with the same locations but other lengths share
    // a value and are told apart by isEqual().
    std::size_t h = std::hash<double>()(skipZoneHeight_) ^ (segmentCount_ << 1);
    for (std::uint64_t i = 0; i < segmentCount_; ++i) h = h * 31 + std::hash<double>()(stored(i).location);
    return h;
}

QString TQLineWrappingZones::description() const {
    QString s = QStringLiteral("<TQLineWrappingZones skip=%1").arg(skipZoneHeight_);
    for (std::uint64_t i = 0; i < segmentCount_; ++i)
        s += QStringLiteral(" (%1, %2)").arg(stored(i).location).arg(stored(i).length);
    return s + QStringLiteral(">");
}

// ---- column

TQColumnWrappingZones::TQColumnWrappingZones(const TQWrapZone* zones, std::uint64_t zoneCount, double frameWidth)
    : frameWidth_(frameWidth),
      zones_(zones ? std::vector<TQWrapZone>(zones, zones + zoneCount) : std::vector<TQWrapZone>{}) {}

Ref<TQLineWrappingZones> TQColumnWrappingZones::lineWrappingZonesAtLocation(double y, double height) {
    if (isEmpty()) return {};
    scratch_.clear();
    const double W = frameWidth_;
    // The span's bottom moves down when a skip zone is met, so zones visited after it are tested
    // against the longer span.
    double bottom = y + height;
    double skip = 0;
    double minDistance = 0;
    bool anyRange = false;
    forEachZone([&](const TQWrapZone& zone) {
        const Rect g = TQGrownWrapZoneRect(zone);
        const double top = g.origin.y;
        const double zoneBottom = g.origin.y + g.size.height;
        // The overlap is strict: a line from 10 to 20 is not affected by a zone that starts at 20
        // or ends at 10.
        if (!(bottom > top) || !(zoneBottom > y)) return;
        const double x = g.origin.x;
        const double width = g.size.width;
        TQFloatRange blocked{};
        std::int32_t type = zone.type;
        // Resolved to a plain side by comparing the free space: in a width of 300, a zone at 200
        // that is 50 wide leaves 50 at the right and 200 at the left, so text keeps left. A tie
        // goes to the right.
        if (type == kTQWrapAroundBiggerSide) type = W - (x + width) < x ? kTQWrapAroundLeft : kTQWrapAroundRight;
        switch (type) {
        case kTQWrapAroundLeft: blocked = TQFloatRangeMake(x, W - x); break;
        case kTQWrapAroundRight: blocked = TQFloatRangeMake(0, x + width); break;
        case kTQWrapAroundLeftAndRight: blocked = TQFloatRangeMake(x, width); break;
        case kTQWrapAroundSkipCenter:
        case kTQWrapAroundSkipAlignLeft:
        case kTQWrapAroundSkipAlignRight: {
            // Measured from the line's top, not from the zone's: y 100 and a zone bottom of 130
            // give a skip of 30. The largest skip wins.
            const double d = zoneBottom - y;
            if (d > skip) {
                skip = d;
                bottom = y + d;
            }
            return;
        }
        default: return;
        }
        const double distance = zoneBottom - y;
        // The nearest bottom among the side zones is kept for the case below where they leave no
        // usable gap.
        if (distance > 0 && (minDistance == 0 || distance < minDistance)) minDistance = distance;
        if (blocked.length > 0 && skip == 0) {
            scratch_.addRange(blocked);
            anyRange = true;
        }
    });
    // A skip overrides whatever ranges were collected before it was found, because the line leaves
    // this height altogether.
    if (skip > 0) return makeRef<TQLineWrappingZones>(nullptr, 0, skip, false);
    if (!anyRange) return {};
    std::uint64_t count = 0;
    const TQFloatRange* gaps = scratch_.inverseRangesArray(&count, kTQMinimumWrapSegmentGap, W);
    if (count > 0) return makeRef<TQLineWrappingZones>(gaps, count, 0, false);
    // Moving past the nearest bottom may already free enough width. If one zone blocks 0 to 160
    // for 20 more points and another 150 to 300 for 50, the skip is 20, and a query from there
    // sees the second zone alone.
    return makeRef<TQLineWrappingZones>(nullptr, 0, minDistance, false);
}

Ref<TQLineWrappingZones> TQColumnWrappingZones::skipZoneAtLocation(double y, double startingHeight,
                                                                   bool blockWouldHaveBeenTable) const {
    // Unlike a line, a block is moved below side-wrapping zones too. For y 0 and height 50, a zone
    // from 40 to 80 moves the end to 80, which then meets a zone from 70 to 120, so the skip is
    // 120.
    double end = y + startingHeight;
    double best = y;
    // Each round either ends or moves the end down to a zone's bottom: at most one round a zone.
    for (std::size_t rounds = zones_.size() + auxZones_.size() + 1; rounds > 0; --rounds) {
        forEachZone([&](const TQWrapZone& zone) {
            if (zone.type == kTQWrapAroundNone) return;
            const Rect g = TQGrownWrapZoneRect(zone);
            const double zoneBottom = g.origin.y + g.size.height;
            if (g.origin.y < end && zoneBottom > y) best = std::max(best, zoneBottom);
        });
        if (best > end)
            end = best;
        else
            break;
    }
    return makeRef<TQLineWrappingZones>(nullptr, 0, best - y, blockWouldHaveBeenTable);
}

void TQColumnWrappingZones::replaceAuxWrappingZonesInRange(Range range, const TQWrapZone* zones, std::uint64_t count) {
    // The length is compared with what remains after the location, so a huge range cannot wrap
    // around in an addition. An empty range at the end is valid and appends.
    if (range.location > auxZones_.size() || range.length > auxZones_.size() - range.location)
        TQRaise(kInternalInconsistencyException, QStringLiteral("TQColumnWrappingZones range out of bounds"));
    const std::uint64_t logical = auxZones_.size() - range.length + count;
    // Capacity grows in steps of four: 5 zones reserve 8. This has to precede taking the iterator,
    // which a reallocation would invalidate; for the same reason the given zones must not point
    // into auxZones_.
    if (logical > auxZones_.capacity()) auxZones_.reserve((logical + 3) / 4 * 4);
    const auto first = auxZones_.begin() + std::ptrdiff_t(range.location);
    auxZones_.erase(first, first + std::ptrdiff_t(range.length));
    if (count > 0 && zones) auxZones_.insert(auxZones_.begin() + std::ptrdiff_t(range.location), zones, zones + count);
}

// ---- page

TQPageWrapZones::TQPageWrapZones(const TQWrapZone* zones, std::uint64_t zoneCount)
    : zones_(zones ? std::vector<TQWrapZone>(zones, zones + zoneCount) : std::vector<TQWrapZone>{}) {}

Ref<TQPageWrapZones> TQPageWrapZones::withFloatingElements(const std::vector<const TQFloatingElement*>& elements,
                                                           double pageHeight) {
    std::vector<TQWrapZone> zones;
    for (const TQFloatingElement* element : elements) {
        if (!element || element->wrapAroundType() == kTQWrapAroundNone) continue;
        const Rect frame = element->frame();
        // Element frames have y pointing up: on a page 800 high, a frame at y 100 with height 200
        // gets the flipped top 500.
        zones.push_back({Rect{{frame.origin.x, pageHeight - (frame.origin.y + frame.size.height)}, frame.size},
                         element->wrapAroundExtraSpace(), element->wrapAroundType()});
    }
    if (zones.empty()) return {};
    return makeRef<TQPageWrapZones>(zones.data(), zones.size());
}

void TQPageWrapZones::addColumnZone(const TQWrapZone& zone) {
    if (columnZones_.capacity() == 0) columnZones_.reserve(2);
    columnZones_.push_back(zone);
}

Ref<TQColumnWrappingZones> TQPageWrapZones::columnWrapZoneForFlippedColumnRect(const Rect& column) {
    columnZones_.clear();
    for (const TQWrapZone& zone : zones_) {
        if (zone.type == kTQWrapAroundNone) continue;
        const Rect g = TQGrownWrapZoneRect(zone);
        if (g.minX() > column.maxX() || column.minX() > g.maxX() || g.minY() > column.maxY() ||
            column.minY() > g.maxY())
            continue;
        TQWrapZone moved = zone;
        // Just the origin moves; the margin travels along unapplied, since the column's queries
        // grow the rectangle themselves.
        moved.rect.origin.x -= column.origin.x;
        moved.rect.origin.y -= column.origin.y;
        addColumnZone(moved);
    }
    if (columnZones_.empty()) return {};
    // The new object copies the buffer, so the next call can clear columnZones_ without disturbing
    // it.
    return makeRef<TQColumnWrappingZones>(columnZones_.data(), columnZones_.size(), column.size.width);
}

}  // namespace kavrit
