#pragma once
// A strip of nine circular marker bits, no marker then markers 1 to 8, aligned to the right edge,
// from which one marker is picked: the pick is the bit pressed when the mouse is released over it
// (dragging off and back counts), and every pick tells markerChosen, also of the chosen marker again.
// The gaps between bits are the largest of 4, 3, 2, 1 points for which the strip fits, else none.
// Main thread only.

#include "app/services/TQView.h"

namespace kavrit {

class TQMarkerType;

class TQMarkerSelectorView final : public TQView {
    Q_OBJECT
public:
    static constexpr double kBitSize = 13;

    explicit TQMarkerSelectorView(QWidget* parent = nullptr);

    const TQMarkerType* marker() const { return marker_; }
    // A different marker redraws.
    void setMarker(const TQMarkerType* marker);
    const TQMarkerType* trackedMarker() const { return tracked_; }
    bool trackingIn() const { return trackingIn_; }

    // The gap between bits for the current width.
    double gap() const;
    // The bit's hit rectangle (the hit rectangles tile the strip), or, with a size, its drawing
    // rectangle of that size.
    QRectF markerBitRect(std::int32_t value, QSizeF exactSize = {}) const;
    // The marker whose hit rectangle holds the point, or null.
    const TQMarkerType* hitTestMarkerBit(QPointF point) const;

    QSize sizeHint() const override { return {181, 20}; }
    bool isFlipped() const override { return true; }
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

signals:
    // A pick by the mouse, after marker() holds it.
    void markerChosen(const TQMarkerType* marker);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setTrackedMarker(const TQMarkerType* marker);
    void setTrackingIn(bool in);

    const TQMarkerType* marker_ = nullptr;
    const TQMarkerType* tracked_ = nullptr;
    bool trackingIn_ = false;
};

}  // namespace kavrit
