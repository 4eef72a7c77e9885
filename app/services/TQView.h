#pragma once
// The base of the windows' custom views: a QWidget that draws each exposed rectangle through the
// Cairo graphics context into pixels of that rectangle's size, in view coordinates (points; y up,
// or y down for a flipped view), then draws its extra drawing handlers in the order they were
// registered. A view told to keep its pixels (setKeepsBackingImage) draws onto a QImage it keeps
// while it is shown and its size and device pixel ratio stay the same. An exposure of up to 32
// rectangles draws each of them, not the area around them. It is the view of its mouse trackers:
// its mouse loop (TQMouseLoop, with an injectable clock) runs trackers and the waits that tell a
// click from a drag or a hold, it autoscrolls its enclosing scroll area and pins the mouse
// (warping the cursor on X11; nothing on other platforms). Main thread only.

#include "app/services/TQMouseLoop.h"

#include "editing/TQTracker.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

class TQRenderingView;

// The longest side of pixels the graphics context draws into.
inline constexpr int kTQViewMostImageSide = 32767;

class TQView : public QWidget, public TQTrackingView, public TQExtraDrawingView {
    Q_OBJECT
public:
    explicit TQView(QWidget* parent = nullptr);
    ~TQView() override;

    // y grows downward from the top-left corner; otherwise upward from the bottom-left one.
    virtual bool isFlipped() const { return false; }
    // Draws the rect (view coordinates) of the view; the context is in view coordinates.
    virtual void drawRect(TQGraphicsContext& context, const Rect& dirtyRect);
    // The view's mouse-down; the default does nothing.
    virtual void mouseDown(const TQMouseEvent& event);

    // Before the first event; the default is the system clock.
    void setMouseLoopClock(std::shared_ptr<TQMouseLoopClock> clock);
    TQMouseLoop& mouseLoop();

    // ---- view and widget coordinates
    Point convertPointFromWidget(QPointF point) const;
    QPointF convertPointToWidget(Point point) const;
    Rect convertRectFromWidget(const QRectF& rect) const;
    QRectF convertRectToWidget(const Rect& rect) const;
    // In screen coordinates (y down from the screen's top-left corner).
    Rect convertViewRectToScreen(const Rect& rect) const;
    // To and from another view of the window through window coordinates; a view that is not a
    // TQView counts as the window. The rendering views drawn by a TQView answer their conversions
    // with these.
    Point convertPointToRenderingView(Point point, const TQRenderingView* view) const;
    Point convertPointFromRenderingView(Point point, const TQRenderingView* view) const;
    Rect convertRectToRenderingView(const Rect& rect, const TQRenderingView* view) const;
    Rect convertRectFromRenderingView(const Rect& rect, const TQRenderingView* view) const;
    bool isFirstResponder() const { return hasFocus(); }

    // ---- mouse waits and tracking
    TQMouseWaitResult waitForMouseWithEventTimeout(const TQMouseEvent& event, double timeout);
    bool waitForMouseHoldOrDragTimeout(const TQMouseEvent& event, double timeout);
    bool waitForMouseUpOrMove(const TQMouseEvent& event);
    bool waitMouseMovedMouseWentUp(const TQMouseEvent& event, bool* wentUp);
    void trackEventWithTracker(const TQMouseEvent& event, TQTracker& tracker);

    // ---- TQTrackingView
    TQMouseEventSource& mouseEventSource() override { return mouseLoop(); }
    Point convertPointFromWindow(Point pointInWindow) const override;
    // Scrolls the nearest enclosing scroll area by how far the event lies outside its viewport.
    void autoscroll(const TQMouseEvent& event) override;
    void pinMouseToPoint(Point point) override;

    // ---- TQExtraDrawingView
    void setExtraDrawingHandler(TQExtraDrawingHandler* handler) override;
    void removeExtraDrwingHandler(TQExtraDrawingHandler* handler) override;
    void refreshExtraDrawingInRect(const Rect& rect) override;

    // The pixels of the drawing passes since the view was shown or resized (ARGB32
    // premultiplied, at the device pixel ratio); null for a view that keeps none.
    const QImage& backingImage() const { return image_; }
    // Off (the default): every exposure is drawn afresh into pixels of its own size, as each
    // exposure is drawn whole either way and the window's backing store holds what is shown. A
    // view larger than one image (kTQViewMostImageSide pixels a side) keeps none all the same.
    void setKeepsBackingImage(bool keeps);
    bool keepsBackingImage() const;
    // Moves the pixels shown in area (widget coordinates) dy down (up when negative), its kept
    // image alike, and draws again what the move uncovers in area (QWidget::scroll): for content
    // that moved as a whole. False, and nothing done, while extra drawing handlers draw over the
    // view, which do not move with it.
    bool movePixels(const QRect& area, int dy);
    // The area drawn since the view was made, in widget pixels (device-independent), each
    // exposure's rectangles summed.
    std::uint64_t pixelsDrawn() const { return pixelsDrawn_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ensureImage();
    // Draws the dirty rectangle (widget coordinates) into pixels whose top-left corner is at
    // origin (widget coordinates).
    bool drawInto(QImage& pixels, QPoint origin, const QRect& dirty);

    QImage image_;
    bool keepsBackingImage_ = false;
    std::uint64_t pixelsDrawn_ = 0;
    std::shared_ptr<TQMouseLoopClock> clock_;
    std::unique_ptr<TQMouseLoop> mouseLoop_;
    std::vector<TQExtraDrawingHandler*> extraDrawingHandlers_;
};

}  // namespace kavrit
