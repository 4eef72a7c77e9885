#pragma once
// A draggable edge line of the page picture with a grip handle in its middle: the margins of the
// text area, later the header and footer edges. It draws itself and says where its handle is; the
// element that owns it does the dragging, turns the handle's place into a value and moves it.
// View coordinates, y up. Main thread only.

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"

namespace kavrit {

class TQGraphicsContext;

class TQPageWidgetBorder {
public:
    // Enabled, black, solid, not selected.
    explicit TQPageWidgetBorder(bool horizontal) : isHorizontal_(horizontal) {}

    // The line from start along its axis, with faint extensions before and after it.
    void setStart(Point start, double length, double prefixLength, double suffixLength);
    void setColor(const TQRGBAColor& color) { borderColor_ = color; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void setIsDashed(bool dashed) { isDashed_ = dashed; }
    void setSelected(bool selected) { selected_ = selected; }

    bool isHorizontal() const { return isHorizontal_; }
    bool selected() const { return selected_; }
    bool enabled() const { return enabled_; }
    Point startPoint() const { return startPoint_; }
    double length() const { return length_; }
    double prefixLength() const { return prefixLength_; }
    double suffixLength() const { return suffixLength_; }

    // 11 x 5 points (5 x 11 when vertical) centred on the middle of the line.
    Rect handleFrame() const;
    // The handle frame's centre.
    Point referencePoint() const;
    // Whether the point lies in the handle frame, enabled or not.
    bool hitTest(Point point) const { return handleFrame().containsPoint(point); }
    void drawInContext(TQGraphicsContext& context) const;

private:
    TQRGBAColor borderColor_{0, 0, 0, 1};
    bool isHorizontal_;
    bool isDashed_ = false;
    Point startPoint_{};
    double length_ = 0;
    bool selected_ = false;
    bool enabled_ = true;
    double prefixLength_ = 0;
    double suffixLength_ = 0;
};

}  // namespace kavrit
