/*
 * Small container widgets: a view that moves its children by resize masks, a background that
 * reports clicks, a splitter with coloured dividers and a tree that offers keys to a delegate
 * first. The resizing view records its bounds and child frames once, then works out each later
 * layout from that record. Its frames have their origin at the bottom left, so they are flipped on
 * the way from and to Qt geometry.
 */
#include "app/controls/TQContainerViews.h"

#include "app/controls/TQInterfaceColors.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

const char* const kMaskProperty = "kavritAutoresizingMask";

}  // namespace

void TQSetAutoresizingMask(QWidget* view, unsigned mask) { view->setProperty(kMaskProperty, mask); }

// A widget without a mask has no such property, and the invalid variant reads as 0: no margin and
// no size may stretch.
unsigned TQAutoresizingMaskOf(const QWidget* view) { return view->property(kMaskProperty).toUInt(); }

// Fixed margins are measured in the initial layout and applied to the new bounds, while an edge
// with a flexible margin starts from the current frame. Take x 10 and width 50 in bounds 100 wide,
// growing to 160. With only the width sizable the edges become 10 and 120; with only the left
// margin flexible the right edge is 120 and the left 70.
Rect TQPseudoAutoresizedFrame(unsigned mask, const Rect& f, const Rect& ib, const Rect& b, const Rect& current) {
    double left = current.minX(), right = current.maxX(), bottom = current.minY(), top = current.maxY();
    if (!(mask & kTQViewMinXMargin)) left = b.minX() + (f.minX() - ib.minX());
    if (!(mask & kTQViewMaxXMargin)) right = b.maxX() - (ib.maxX() - f.maxX());
    // A fixed width overrides one edge: the right one if the right margin is flexible, otherwise
    // the left. With mask 0 the right margin is therefore kept and the left one gives way.
    if (!(mask & kTQViewWidthSizable)) {
        if (mask & kTQViewMaxXMargin)
            right = left + f.size.width;
        else
            left = right - f.size.width;
    }
    if (!(mask & kTQViewMinYMargin)) bottom = b.minY() + (f.minY() - ib.minY());
    if (!(mask & kTQViewMaxYMargin)) top = b.maxY() - (ib.maxY() - f.maxY());
    if (!(mask & kTQViewHeightSizable)) {
        if (mask & kTQViewMaxYMargin)
            top = bottom + f.size.height;
        else
            bottom = top - f.size.height;
    }
    // If the bounds shrink until the edges cross, the size becomes zero and not negative: left 10
    // and right 4 give x 4, width 0.
    const double x = std::min(left, right), y = std::min(bottom, top);
    return MakeRect(x, y, right - x, top - y);
}

TQPseudoAutoresizingView::TQPseudoAutoresizingView(QWidget* parent) : TQSimpleColorView(parent) {}

Rect TQPseudoAutoresizingView::frameOf(const QWidget* subview) const {
    const QRect g = subview->geometry();
    return MakeRect(g.x(), height() - g.y() - g.height(), g.width(), g.height());
}

// Takes the present layout as the new baseline. Children added later do not move until this runs
// again, and child windows such as dialogs are left out.
void TQPseudoAutoresizingView::resetPseudoAutoresizing() {
    initialBounds_ = MakeRect(0, 0, width(), height());
    initialLayout_.clear();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) initialLayout_.push_back({child, frameOf(child)});
}

void TQPseudoAutoresizingView::setPseudoAutoresizingEnabled(bool enabled) {
    // Enabling twice must not take a new baseline from an already resized layout.
    if (enabled == !disabled_) return;
    disabled_ = !enabled;
    if (enabled) resetPseudoAutoresizing();
}

void TQPseudoAutoresizingView::resizeEvent(QResizeEvent* event) {
    TQSimpleColorView::resizeEvent(event);
    if (disabled_) return;
    const Rect bounds = MakeRect(0, 0, width(), height());
    for (const Recorded& recorded : initialLayout_) {
        if (!recorded.view) continue;
        const Rect frame = TQPseudoAutoresizedFrame(TQAutoresizingMaskOf(recorded.view), recorded.frame, initialBounds_,
                                                    bounds, frameOf(recorded.view));
        const int x = int(std::lround(frame.origin.x)), w = int(std::lround(frame.size.width));
        const int h = int(std::lround(frame.size.height));
        // Uses the rounded height, so the bottom edge lands on the rounded origin instead of
        // drifting by a pixel.
        const int y = height() - int(std::lround(frame.origin.y)) - h;
        recorded.view->setGeometry(x, y, w, h);
    }
}

TQBackgroundControlView::TQBackgroundControlView(QWidget* parent) : TQView(parent) {}

// Tracks the mouse in its own loop and returns only after the button is released. Periodic events
// match neither test and leave the state as it was.
void TQBackgroundControlView::mouseDown(const TQMouseEvent&) {
    TQMouseEventSource& source = mouseEventSource();
    source.startPeriodicEvents(0.1, 0.01);
    // A press released without any drag counts as a click; otherwise the last drag position
    // decides.
    bool inside = true;
    for (;;) {
        const TQMouseEvent event = source.nextMouseEvent();
        if (event.type == TQMouseEventType::leftMouseUp) break;
        if (event.type == TQMouseEventType::leftMouseDragged)
            inside = MakeRect(0, 0, width(), height()).containsPoint(convertPointFromWindow(event.locationInWindow));
    }
    source.stopPeriodicEvents();
    // Emitted after the periodic events have stopped, so slots do not run while they are still
    // being produced.
    if (inside) emit clicked();
}

namespace {

// Q_OBJECT in a source file needs the .moc include at the end of this file.
class ColouredSplitterHandle final : public QSplitterHandle {
    Q_OBJECT
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override {
        const TQContextColor c = TQSplitView::dividerColor();
        QPainter(this).fillRect(rect(), QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)));
    }
};

}  // namespace

TQSplitView::TQSplitView(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {}

TQContextColor TQSplitView::dividerColor() { return splitSeparatorColor(); }

QSplitterHandle* TQSplitView::createHandle() { return new ColouredSplitterHandle(orientation(), this); }

TQNSOutlineViewWithKeyDownOverride::TQNSOutlineViewWithKeyDownOverride(QWidget* parent) : QTreeView(parent) {}

void TQNSOutlineViewWithKeyDownOverride::keyPressEvent(QKeyEvent* event) {
    // Keys that produce no text skip the delegate, and a key it declines still gets the tree's
    // normal handling.
    if (!event->text().isEmpty() && delegate_ && delegate_->outlineViewReceivedKeyDown(*this, *event)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

}  // namespace kavrit

#include "TQContainerViews.moc"
