#pragma once
// The tooltip and pointer rectangles of a view that shows laid-out text (a page view, the
// rich-text field), collected from the feature zones of what it draws: tooltips once a layout,
// pointer rectangles when the view resets them (each zone adds itself through the view's
// addCursorRect, cut to the limiting rectangle), then looked up by point, the first rectangle
// holding the point winning. Coordinates are the view's own. Main thread only.

#include "strikes/TQViewFeatureZone.h"

#include "platform/foundation/Geometry.h"

#include <QCursor>
#include <QString>

#include <vector>

namespace kavrit {

class TQRenderingView;

// Qt's shape for one of the program's pointer shapes (Qt's own stand in for the pictures).
QCursor TQQtCursorForCursor(const TQCursor& cursor);
// The rectangle the transform maps the rectangle to (its corners ordered again).
Rect TQTransformedRect(const AffineTransform& transform, const Rect& rect);

class TQViewZones {
public:
    // ---- tooltips
    bool tooltipsValid() const { return tooltipsValid_; }
    void invalidateTooltips() { tooltipsValid_ = false; }
    // Starts a new collection, valid from now on.
    void startTooltips();
    // The zones of the tooltip kind whose owner answers text, mapped into the view.
    void addTooltips(const TQViewFeatureZoneList& zones, const AffineTransform& toView);
    // Empty where none shows.
    QString toolTipAtPoint(Point point) const;

    // ---- pointer rectangles
    bool cursorRectsValid() const { return cursorRectsValid_; }
    void invalidateCursorRects() { cursorRectsValid_ = false; }
    void startCursorRects();
    // What the view's addCursorRect keeps.
    void addCursorRect(const Rect& rect, const TQCursor& cursor) { cursorRects_.push_back({rect, cursor}); }
    // The zones of the pointer kind, mapped into the view and added to it within the limit.
    static void addCursorZonesToView(const TQViewFeatureZoneList& zones, const AffineTransform& toView,
                                     TQRenderingView* view, const Rect& limit);
    // Null outside every rectangle.
    const TQCursor* cursorAtPoint(Point point) const;

private:
    struct TooltipZone {
        Rect rect;
        const TQTooltipOwner* owner = nullptr;
    };
    struct CursorZone {
        Rect rect;
        TQCursor cursor;
    };
    std::vector<TooltipZone> tooltips_;
    bool tooltipsValid_ = false;
    std::vector<CursorZone> cursorRects_;
    bool cursorRectsValid_ = false;
};

}  // namespace kavrit
