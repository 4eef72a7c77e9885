#pragma once
// The zones a view collects from the render tree whenever it resets its cursor rectangles: a
// rectangle in the view's coordinates where the pointer changes shape (TQCursorRect, feature
// type 0) or where a tooltip appears (TQTooltipRect, feature type 1); and the character
// rectangles of one visual line that caret movement asks for the edge nearest a position
// (TQCharacterRectsArray).
//
// Zones are immutable and may be read by any thread. The cursors are one constant table, made
// before first use and kept for the program's life. A character-rectangle array is a plain value
// changed by one thread at a time.

#include "strikes/TQStrike.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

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

// A pointer shape as the render tree names it; the view that registers it makes the platform
// cursor: a system shape (no picture name) or the named picture of the resources with its hot
// spot (in the picture's points, from its top-left corner).
struct TQCursor {
    enum SystemShape : int { kPicture = -1, kArrow = 0, kPointingHand = 1, kIBeam = 2 };
    int cursorType = 0;
    int systemShape = kArrow;
    QString pictureName{};
    Point hotSpot{};
    friend bool operator==(const TQCursor&, const TQCursor&) = default;
};

enum TQCursorType : int {
    kTQCursorArrow = 0,
    kTQCursorPointingHand = 1,
    kTQCursorIBeam = 2,
    kTQCursorColumnEdge = 3,  // dragging a vertical edge sideways
    kTQCursorRowEdge = 4,     // dragging a horizontal edge up or down
    kTQCursorTableLeadingSpaceRTL = 5,
    kTQCursorTableLeadingSpaceLTR = 6,
    kTQCursorResizeTopLeftBottomRight = 7,
    kTQCursorResizeTopRightBottomLeft = 8,
    kTQCursorVerticalPicture = 9,
    kTQCursorHorizontalPicture = 10,
};

class TQCursorRect final : public TQViewFeatureZone {
public:
    TQCursorRect(int cursorType, const Rect& rect) : TQViewFeatureZone(kCursor, rect), cursorType_(cursorType) {}
    static Ref<const TQCursorRect> cursorRectWithCursorType(int cursorType, const Rect& rect) {
        return makeRef<TQCursorRect>(cursorType, rect);
    }
    int cursorType() const { return cursorType_; }

    // The cursor of types 0 to 10; null for any other type.
    static const TQCursor* cursorForCursorType(int cursorType);
    // Registers the zone cut to the limiting rectangle with the view, when the cut has a height
    // (a zone outside the limit, or only touching it, adds nothing) and the type has a cursor.
    void addToView(TQRenderingView* view, const Rect& limitingRect) const;

    QString className() const override { return QStringLiteral("TQCursorRect"); }

private:
    int cursorType_;
};

// Adopted by the owners of tooltip zones: the view asks the text when the tooltip is about to show,
// with the point in the view's coordinates.
class TQTooltipOwner {
public:
    virtual ~TQTooltipOwner() = default;
    virtual QString stringForToolTip(Point point) const = 0;
};

class TQTooltipRect final : public TQViewFeatureZone {
public:
    // The owner answers the tooltip's text (TQTooltipOwner); not retained.
    TQTooltipRect(const Rect& rect, const Object* tooltipOwner)
        : TQViewFeatureZone(kTooltip, rect), tooltipOwner_(tooltipOwner) {}
    static Ref<const TQTooltipRect> tooltipRectWithRect(const Rect& rect, const Object* tooltipOwner) {
        return makeRef<TQTooltipRect>(rect, tooltipOwner);
    }
    const Object* tooltipOwner() const { return tooltipOwner_; }

    QString className() const override { return QStringLiteral("TQTooltipRect"); }

private:
    const Object* tooltipOwner_;
};

// One character rectangle of a visual line: the edges at its left and right sides and their x.
struct TQCharacterRect {
    TQCharacterEdge leftEdge{};
    double leftX = 0;
    TQCharacterEdge rightEdge{};
    double rightX = 0;
    double centre() const { return (leftX + rightX) / 2; }
};

// The character rectangles of one visual line, ordered by their centres (ascending; equal
// centres in the order added).
class TQCharacterRectsArray {
public:
    void addCharacterRect(const TQCharacterRect& rect);
    std::size_t count() const { return rects_.size(); }
    // Raises kRangeException for an index out of bounds.
    const TQCharacterRect& rectAtIndex(std::size_t index) const;
    // The first record with the edge at either side; kNotFound when none.
    std::uint64_t indexForEdge(TQCharacterEdge edge) const;
    // The x of the first side with the edge (left before right); 0 when none.
    double positionForEdge(TQCharacterEdge edge) const;
    // The edge whose x is nearest x; a tie keeps the edge found first; (kNotFound, leading) when
    // empty.
    TQCharacterEdge edgeForPosition(double x) const;
    // The right edge of the first record whose right x is greater than x; (kNotFound, trailing)
    // when none.
    TQCharacterEdge rightEdgeForPosition(double x) const;
    // The left edge of the last record whose left x is smaller than x; (kNotFound, trailing) when
    // none.
    TQCharacterEdge leftEdgeForPosition(double x) const;

private:
    std::vector<TQCharacterRect> rects_;
};

}  // namespace kavrit
