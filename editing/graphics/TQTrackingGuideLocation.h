#pragma once
// A snapping guide: a line of a page (x of a vertical line, y of a horizontal one) with the stretch
// of it that counts, its tests against a dragged frame or a resized edge, and the collection of a
// page's guides (its edges and centre lines, the content area, every column, every other floating
// element). Page space throughout (y up, the rendered page's coordinates). Plain values; guides are
// made afresh by every tracking step that asks for them.

#include "editing/graphics/TQRectPart.h"

#include "base/TQValueTypes.h"
#include "platform/foundation/Geometry.h"

#include <QString>

#include <vector>

namespace kavrit {

class TQRenderedPage;

// The built-in tolerance of shouldSnapToRect.
inline constexpr double kTQGuideDragSnapTolerance = 5.0;

class TQTrackingGuideLocation {
public:
    TQTrackingGuideLocation() = default;
    // limit: along y for a vertical guide, along x for a horizontal one.
    static TQTrackingGuideLocation trackingGuideLocationWithPositionLimitVertical(double position, TQFloatRange limit,
                                                                                  bool vertical) {
        return TQTrackingGuideLocation(position, limit, vertical);
    }

    double position() const { return position_; }
    void setPosition(double position) { position_ = position; }
    TQFloatRange limit() const { return limit_; }
    void setLimit(TQFloatRange limit) { limit_ = limit; }
    bool vertical() const { return vertical_; }
    void setVertical(bool vertical) { vertical_ = vertical; }

    // Whether a dragged frame that overlaps the limit (strictly) has its min, mid or max line on the
    // guide's axis, tried in that order, strictly within 5 points; delta becomes the distance to add
    // to the frame's origin. Untouched when NO.
    bool shouldSnapToRect(const Rect& rect, double* delta) const;
    // Whether the edge the part moves on this guide's axis lies strictly within the tolerance and
    // overlaps the limit; distance (when given) is 0, then the absolute distance on YES.
    bool shouldSnapRectPart(std::int32_t part, const Rect& rect, double tolerance, double* distance) const;
    // The frame with the part's edge moved onto the guide.
    Rect snapRectPart(std::int32_t part, const Rect& rect, bool constrain) const;
    // Whether this guide makes the other redundant: the same line, a strictly longer limit that
    // holds the other's.
    bool isBetterThenGuide(const TQTrackingGuideLocation& other) const;

    bool isEqualToTrackingGuideLocation(const TQTrackingGuideLocation& other) const;
    friend bool operator==(const TQTrackingGuideLocation& a, const TQTrackingGuideLocation& b) {
        return a.isEqualToTrackingGuideLocation(b);
    }

private:
    TQTrackingGuideLocation(double position, TQFloatRange limit, bool vertical)
        : position_(position), limit_(limit), vertical_(vertical) {}

    double position_ = 0;
    TQFloatRange limit_{};
    bool vertical_ = false;
};

using TQTrackingGuideLocations = std::vector<TQTrackingGuideLocation>;

// A guide added to a collection replaces the first entry it is better than, else it is appended.
void TQAddTrackingGuideLocation(TQTrackingGuideLocations& guides, const TQTrackingGuideLocation& guide);

// The page's guides: the page rectangle, the content bounds and every column (each three vertical
// then three horizontal guides limited to itself), then every floating element but the one whose
// identification is leftOut (none for a null string), its lines running across the whole page.
TQTrackingGuideLocations possibleTrackingGuideLocations(const TQRenderedPage& page, const QString& leftOut = QString());

}  // namespace kavrit
