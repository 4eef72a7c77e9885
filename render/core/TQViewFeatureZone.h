#pragma once
// A zone a view collects from the render tree: a rectangle in the view's coordinates where the
// pointer changes shape (feature type 0) or a tooltip appears (feature type 1). Immutable.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

namespace kavrit {

class TQViewFeatureZone : public Object {
public:
    enum FeatureType : int { kCursor = 0, kTooltip = 1 };

    TQViewFeatureZone(int featureType, const Rect& rect) : featureType_(featureType), rect_(rect) {}
    int featureType() const { return featureType_; }
    const Rect& rect() const { return rect_; }
    QString className() const override { return QStringLiteral("TQViewFeatureZone"); }

private:
    int featureType_;
    Rect rect_;
};

}  // namespace kavrit
