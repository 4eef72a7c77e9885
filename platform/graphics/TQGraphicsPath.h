#pragma once
// A path as a value that is kept and drawn later (the platform's Bezier path): its elements in the
// user space of the context it is drawn into, and the line width, cap and dash of its strokes.
// Stroking it saves and restores the context's state around the stroke.
//
// A path is a plain value: one thread at a time changes it; a const path may be drawn from any.

#include "platform/graphics/TQGraphicsContext.h"

#include <vector>

namespace kavrit {

class TQGraphicsPath {
public:
    void moveTo(Point p) { elements_.push_back({Element::move, {p}}); }
    void lineTo(Point p) { elements_.push_back({Element::line, {p}}); }
    void curveTo(Point control1, Point control2, Point end) {
        elements_.push_back({Element::curve, {control1, control2, end}});
    }
    void closePath() { elements_.push_back({Element::close, {}}); }
    void appendRect(const Rect& rect);
    bool isEmpty() const { return elements_.empty(); }
    void removeAllPoints() { elements_.clear(); }

    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    TQLineCap lineCap() const { return lineCap_; }
    void setLineCap(TQLineCap cap) { lineCap_ = cap; }
    const TQLineDash& lineDash() const { return lineDash_; }
    void setLineDash(TQLineDash dash) { lineDash_ = std::move(dash); }

    // Adds the elements to the context's current path.
    void addToContext(TQGraphicsContext* context) const;
    // Strokes in the context's stroke colour with the path's width, cap and dash; fills in the
    // context's fill (winding rule).
    void stroke(TQGraphicsContext* context) const;
    void fill(TQGraphicsContext* context) const;

private:
    struct Element {
        enum Kind { move, line, curve, close } kind;
        std::vector<Point> points;
    };
    std::vector<Element> elements_;
    double lineWidth_ = 1.0;
    TQLineCap lineCap_ = TQLineCap::butt;
    TQLineDash lineDash_{};
};

}  // namespace kavrit
