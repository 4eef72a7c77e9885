#pragma once
// The geometry of text wrapping around floating elements and wrappable inline elements. A wrap
// zone is a rectangle (flipped coordinates: origin top left, y down) with a margin added on all
// sides and a wrap-around type. TQPageWrapZones holds the zones of one page and answers the zones
// that touch a column, moved into the column's coordinates; TQColumnWrappingZones holds those plus
// the auxiliary zones of the wrappable inlines placed in the column and answers, for one line, a
// TQLineWrappingZones: the free segments (left to right, wider than 1 point) the line may use, or
// a skip (the line must move down by a height, at least 0.1).
//
// Line queries collect the blocked ranges in a scratch array of the column zones object, so each
// layout has its own (two layouts may run at once); one object is used by one thread at a time.
// Segment and auxiliary-zone indexes out of range are misuse and raise ("TQLineWrappingZonesError",
// internal inconsistency). Line answers are immutable.

#include "base/TQFloatRangeArray.h"
#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kavrit {

class TQFloatingElement;

// The values of TQWrapAroundType.
enum TQWrapAroundTypeValue : std::int32_t {
    kTQWrapAroundNone = 0,
    kTQWrapAroundLeft = 1,  // text keeps to the left of the zone
    kTQWrapAroundRight = 2,
    kTQWrapAroundLeftAndRight = 3,
    kTQWrapAroundBiggerSide = 4,
    kTQWrapAroundSkipCenter = 5,
    kTQWrapAroundSkipAlignLeft = 6,
    kTQWrapAroundSkipAlignRight = 7,
};

inline constexpr double kTQMinimumSkipZoneHeight = 0.1;
// Free space between blocked ranges must be wider than this to be a segment.
inline constexpr double kTQMinimumWrapSegmentGap = 1.0;

inline const QString kTQLineWrappingZonesError = QStringLiteral("TQLineWrappingZonesError");

struct TQWrapZone {
    Rect rect;  // flipped: origin top left
    double margin = 0;
    std::int32_t type = kTQWrapAroundNone;
    friend constexpr bool operator==(const TQWrapZone&, const TQWrapZone&) = default;
};

// The rectangle grown by the margin on every side.
constexpr Rect TQGrownWrapZoneRect(const TQWrapZone& zone) {
    return Rect{{zone.rect.origin.x - zone.margin, zone.rect.origin.y - zone.margin},
                {zone.rect.size.width + 2 * zone.margin, zone.rect.size.height + 2 * zone.margin}};
}

class TQLineWrappingZones final : public Object {
public:
    // A skip height above 0 and below the minimum is stored as the minimum.
    TQLineWrappingZones(const TQFloatRange* segments, std::uint64_t segmentCount, double skipZoneHeight,
                        bool blockWouldHaveBeenTable);

    bool isSkipZone() const { return skipZoneHeight_ > 0; }
    double skipZoneHeight() const { return skipZoneHeight_; }
    bool blockWouldHaveBeenTable() const { return blockWouldHaveBeenTable_; }
    std::uint64_t segmentCount() const { return segmentCount_; }
    // Segment i in the line's direction: right to left, the stored segment count - 1 - i mirrored
    // across frameWidth, so index 0 is where the line starts. Raises past the count.
    TQFloatRange segmentAtIndex(std::uint64_t index, bool rtl, double frameWidth) const;
    // The blocked space after the last segment in the line's direction, in line-direction
    // coordinates; (0, 0) when there is none.
    TQFloatRange terminatingZoneWithFrameWidth(double frameWidth, bool rtl) const;

    bool isEqualToWrappingZones(const TQLineWrappingZones& other) const;
    // Two nulls are equal.
    static bool zonesEqual(const TQLineWrappingZones* a, const TQLineWrappingZones* b);
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString description() const override;
    QString className() const override { return QStringLiteral("TQLineWrappingZones"); }

private:
    const TQFloatRange& stored(std::uint64_t index) const {
        return index < baseSegments_.size() ? baseSegments_[index] : extensionSegments_[index - baseSegments_.size()];
    }

    double skipZoneHeight_;
    std::array<TQFloatRange, 2> baseSegments_{};
    std::vector<TQFloatRange> extensionSegments_;
    std::uint64_t segmentCount_;
    bool blockWouldHaveBeenTable_;
};

class TQColumnWrappingZones final : public Object {
public:
    TQColumnWrappingZones(const TQWrapZone* zones, std::uint64_t zoneCount, double frameWidth);

    double frameWidth() const { return frameWidth_; }
    const std::vector<TQWrapZone>& zones() const { return zones_; }
    const std::vector<TQWrapZone>& auxZones() const { return auxZones_; }

    // The answer for a line at top y of height h (column coordinates); null when it is free.
    Ref<TQLineWrappingZones> lineWrappingZonesAtLocation(double y, double height);
    // The skip that moves a block from y of height h below every zone it meets, and below the
    // zones the longer span then meets; height 0 when it meets none.
    Ref<TQLineWrappingZones> skipZoneAtLocation(double y, double startingHeight, bool blockWouldHaveBeenTable) const;
    bool isNotEmpty() const { return !zones_.empty() || !auxZones_.empty(); }
    bool isEmpty() const { return !isNotEmpty(); }
    // The auxiliary zones in range become the count zones given; a range past the zones raises.
    void replaceAuxWrappingZonesInRange(Range range, const TQWrapZone* zones, std::uint64_t count);

    QString className() const override { return QStringLiteral("TQColumnWrappingZones"); }

private:
    template <class F>
    void forEachZone(F&& f) const {
        for (const TQWrapZone& z : zones_) f(z);
        for (const TQWrapZone& z : auxZones_) f(z);
    }

    double frameWidth_;
    std::vector<TQWrapZone> zones_;
    std::vector<TQWrapZone> auxZones_;
    TQFloatRangeArray scratch_;
};

class TQPageWrapZones final : public Object {
public:
    TQPageWrapZones(const TQWrapZone* zones, std::uint64_t zoneCount);
    // One zone for each element whose wrap-around type is not none: its frame flipped on a page of
    // the height, its extra space as margin. Null without such elements.
    static Ref<TQPageWrapZones> withFloatingElements(const std::vector<const TQFloatingElement*>& elements,
                                                     double pageHeight);

    const std::vector<TQWrapZone>& zones() const { return zones_; }
    // The zones whose grown rectangles overlap or touch the column rectangle (flipped page
    // coordinates), moved into the column's coordinates; null when none does.
    Ref<TQColumnWrappingZones> columnWrapZoneForFlippedColumnRect(const Rect& column);

    QString className() const override { return QStringLiteral("TQPageWrapZones"); }

private:
    void addColumnZone(const TQWrapZone& zone);

    std::vector<TQWrapZone> zones_;
    std::vector<TQWrapZone> columnZones_;
};

}  // namespace kavrit
