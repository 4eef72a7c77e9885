#pragma once
// The base of the windows' custom views: a QWidget that draws through the Cairo graphics context
// onto a QImage it keeps while its size and device pixel ratio stay the same, in view coordinates
// (points; y up, or y down for a flipped view), then draws its extra drawing handlers in the order
// they were registered. It is the view of its mouse trackers: its mouse loop (TQMouseLoop, with an
// injectable clock) runs trackers and the waits that tell a click from a drag or a hold, it
// autoscrolls its enclosing scroll area and pins the mouse (warping the cursor on X11; nothing on
// other platforms). Main thread only.

#include "app/services/TQMouseLoop.h"

#include "editing/TQTracker.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

namespace kavrit {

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

    // The pixels of the last drawing pass (ARGB32 premultiplied, at the device pixel ratio).
    const QImage& backingImage() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ensureImage();

    QImage image_;
    std::shared_ptr<TQMouseLoopClock> clock_;
    std::unique_ptr<TQMouseLoop> mouseLoop_;
    std::vector<TQExtraDrawingHandler*> extraDrawingHandlers_;
};

}  // namespace kavrit
