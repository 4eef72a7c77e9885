#pragma once
// The text area of the page picture: the page less its four margins, shown as four border lines
// (top, bottom, left, right; that order for drawing, hit tests and selection), each margin changed
// by dragging the handle in the middle of its line or by the arrow keys while its line is selected.
// Every change goes to the owner as complete margins; the frame shows the margins the owner hands
// back, limited to leave 10 points between opposite margins. Main thread only.

#include "app/pagesetup/TQPageWidgetBorder.h"
#include "app/pagesetup/TQPageWidgetElement.h"

#include <array>

namespace kavrit {

class TQPageWidgetContentFrame final : public TQPageWidgetElement {
public:
    explicit TQPageWidgetContentFrame(TQPageWidgetElementOwner& owner);

    // The page's rectangle in the view, its displayed size in points, the inner side.
    void setPageRectInView(const Rect& pageRect, Size pageSize, bool innerSideOnLeft);
    // Stored limited (TQNewPageModel::limitPageMargins with the page size).
    void setMargins(const TQPageMargins& margins);
    const TQPageMargins& margins() const { return margins_; }

    // View points a page point, (x, y).
    Point scale() const;
    // The text area in the view, widened to whole coordinates.
    const Rect& contentRect() const { return contentRect_; }
    enum Side { top = 0, bottom = 1, left = 2, right = 3 };
    TQPageWidgetBorder& border(Side side) { return borders_[side]; }
    const TQPageWidgetBorder& border(Side side) const { return borders_[side]; }
    // The first border, in border order, whose handle holds the point.
    TQPageWidgetBorder* getHitBorder(Point point);
    // Null deselects all.
    void selectBorder(TQPageWidgetBorder* border);
    TQPageWidgetBorder* selectedBorder();
    // A border's handle at the reference point (view coordinates) made margins for the owner.
    void sendValueChangeOfBorder(const TQPageWidgetBorder& border, Point referencePoint);

    // ---- TQPageWidgetElement
    void drawInContext(TQGraphicsContext& context) override;
    double hitTest(Point point) const override;
    void trackMouse(const TQMouseEvent& event) override;
    void resetSelection() override { selectBorder(nullptr); }
    bool keyDown(const TQKeyEvent& event) override;
    void addViewFeatureZones(std::vector<Ref<const TQViewFeatureZone>>& zones) const override;

private:
    void positionBorders();
    double leftSideMargin() const;
    double rightSideMargin() const;

    TQPageWidgetElementOwner& owner_;
    TQPageMargins margins_{};
    Rect pageRectInView_{};
    Size pageSize_{};
    bool innerSideOnLeft_ = true;
    Rect contentRect_{};
    std::array<TQPageWidgetBorder, 4> borders_{TQPageWidgetBorder(true), TQPageWidgetBorder(true),
                                               TQPageWidgetBorder(false), TQPageWidgetBorder(false)};
};

}  // namespace kavrit
