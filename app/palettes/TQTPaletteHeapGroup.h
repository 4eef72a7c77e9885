#pragma once
// A palette group: one floating window holding palette heaps stacked from the top. The palette
// manager owns the groups and is their delegate. A group is dragged by its top heap's title bar
// and snaps under another group, which then takes its heaps (docking); a drag of a lower heap's
// title bar splits the group there first. The group carries out what its heaps ask (close, hide,
// remove or tear out a heap) and fades in and out around tab drags.
//
// The window is a frameless Qt::Tool window transient for the main window, shown without
// activation; its frame is kept in the y-up screen space, its size and place within its room (the
// free part of its screen) whenever its heaps are laid out. An Escape that its controls leave
// unanswered goes to the main window (activated), whose document answers it. The fade animates the window's opacity;
// the freeze shows a grabbed picture of the window in front of its heaps. A group the manager lets
// go is deleted once control returns to the event loop, or when its fade-out ends. Main thread only.
#include "app/controls/TQPaletteManagerAccess.h"
#include "app/palettes/TQTPalette.h"
#include "app/palettes/TQTPaletteHeap.h"
#include "platform/foundation/Hook.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPropertyAnimation;

namespace kavrit {

class TQTPaletteHeapGroup;
class TQView;

// The fade of a palette window, in seconds.
inline constexpr double kTQTPaletteFadeDuration = 0.2;

// What a group asks of the palette manager.
class TQTPaletteHeapGroupDelegate : public QObject {
    Q_OBJECT
public:
    virtual void registerHeapGroup(TQTPaletteHeapGroup* group) = 0;
    virtual void unregisterHeapGroup(TQTPaletteHeapGroup* group) = 0;
    // The group to snap under for the frame (y-up screen space), or none.
    virtual TQTPaletteHeapGroup* paletteHeapGroupToSnapFrameTo(const Rect& frame, const TQTPaletteHeapGroup* group) = 0;
    virtual bool paletteHeapGroupBelongsToFullScreen(const TQTPaletteHeapGroup* group) const = 0;
};

// Called before each wait for the next mouse event of a palette drag (title bar or tab); tests
// script the mouse with it, posting the next event where the windows are then.
Hook<std::function<void()>>& TQTPaletteDragStepHook();
void TQTPaletteDragStep();
// The next left-button event of the loop, the drags that arrived in one pass of the event loop
// taken as their last one; a release behind them is kept for the next call (*pendingUp).
TQMouseEvent TQTPaletteNextCoalescedEvent(TQMouseLoop& loop, bool* pendingUp);
// The height limits of a group's heaps in a room of that height: none (infinity) while the heights
// the heaps want fit; else the higher ones cut to one limit, so that together they fill the room,
// none below its least height (when even those do not fit, every heap has its least).
std::vector<double> TQTPaletteFitHeapHeights(const std::vector<double>& wanted, const std::vector<double>& least,
                                             double room);
// A point of a window (Qt's coordinates, y down) in the y-up screen space.
Point TQTPaletteScreenPointFromWindow(const QWidget* window, Point pointInWindow);

// The window the palette groups are transient for and live over: the innermost modal dialog that
// keeps them live (TQTPalettesLiveOver), else the main window; null for none.
QWidget* TQTPaletteOwnerWindow();

// While it lives, the palette groups are transient for the dialog (shown first), so that its
// modality blocks neither them nor their keys, and raised above it; afterwards they are the
// window's they were before it. Scopes nest. Main thread only.
class TQTPalettesLiveOver {
public:
    explicit TQTPalettesLiveOver(QWidget& dialog);
    ~TQTPalettesLiveOver();
    TQTPalettesLiveOver(const TQTPalettesLiveOver&) = delete;
    TQTPalettesLiveOver& operator=(const TQTPalettesLiveOver&) = delete;

private:
    QPointer<QWidget> dialog_;
};

class TQTPaletteHeapGroup final : public TQTPaletteHeapDelegate {
    Q_OBJECT
public:
    TQTPaletteHeapGroup();
    ~TQTPaletteHeapGroup() override;

    // A new group for the heap at the origin, registered with the delegate and not shown.
    static TQTPaletteHeapGroup* packHeap(std::unique_ptr<TQTPaletteHeap> heap, Point frameOrigin,
                                         TQTPaletteHeapGroupDelegate* delegate);

    const std::vector<QPointer<TQTPaletteHeap>>& heaps() const { return heaps_; }
    QWidget* window() const { return window_.get(); }
    TQTPaletteHeapGroupDelegate* delegate() const { return delegate_; }
    void setDelegate(TQTPaletteHeapGroupDelegate* delegate) { delegate_ = delegate; }

    // In the y-up screen space.
    Rect frame() const { return frame_; }
    void setFrame(const Rect& frame);
    void setFrameOrigin(Point origin) { setFrame(Rect{origin, frame_.size}); }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    // Where the group is kept whole (y-up screen space): the free part of its screen
    // (availableGeometry) unless set; its heaps scroll their surfaces to fit the room's height.
    Rect room() const;
    void setRoom(std::optional<Rect> room);
    // Whether the window is in front of the other's: the one shown or raised later (Qt has no
    // stacking order of its own).
    bool isOrderedBefore(const TQTPaletteHeapGroup& other) const { return orderStamp_ > other.orderStamp_; }

    // The group takes the heap.
    void addHeap(TQTPaletteHeap* heap);
    TQTPaletteHeapGroup* splitGroupAtIndex(std::size_t index);
    TQTPaletteHeapGroup* detachHeap(TQTPaletteHeap* heap);
    void appendGroup(TQTPaletteHeapGroup* other);
    TQTPaletteHeap* heapForPalette(const TQTPalette* palette) const;
    std::size_t paletteCount() const;
    QString firstPlatteIdentification() const;
    void refreshViews();
    // The window titled by the palettes it shows: each heap's selected palette, top to bottom.
    void updateWindowTitle();
    void setTabDisplayMode(TQTPaletteTabDisplayMode mode, bool animate);
    void setTabDisplaySize(TQTPaletteTabDisplaySize size, bool animate);

    // The mouse at the screen point (y up); moves the group and answers the group it snaps to.
    TQTPaletteHeapGroup* mouseDraggedWithDelta(Point mouse, Point delta);
    // A whole title-bar drag through the view's mouse loop; the delta in window coordinates, y up
    // from the window's bottom-left corner.
    void dragByTitleBarWithDelta(TQView& source, const TQMouseEvent& press, Point delta);
    // The point in the window's y-up coordinates.
    TQTPaletteHeapDropSpot heapDropSpotForMouseLocation(Point point);

    void fadeIn();
    void fadeOut();
    void freezeContentView();
    bool isFrozen() const { return frozen_ != nullptr; }
    void killAnimation();
    QPropertyAnimation* fadeAnimation() const { return fade_; }
    // The manager let the group go: deleted when idle, or when its fade-out ends.
    void releaseGroup();

    // ---- TQTPaletteHeapDelegate
    TQTPaletteHeapGroup* heapGroup() override { return this; }
    bool heapIsTopmostInGroup(const TQTPaletteHeap* heap) const override;
    void heapCloseButtonPressed(TQTPaletteHeap* heap) override;
    void handleHeapTitleBarClick(TQTPaletteHeap* heap, const TQMouseEvent& event, Point delta) override;
    void killHeap(TQTPaletteHeap* heap) override;
    void packHeap(std::unique_ptr<TQTPaletteHeap> heap, Point frameOrigin) override;
    void hideHeap(TQTPaletteHeap* heap) override;
    bool canDragPalettesOutOfHeap(const TQTPaletteHeap* heap) const override;
    bool canRemoveLastPaletteFromHeap(const TQTPaletteHeap* heap) const override;
    void heapDidChangeSize(TQTPaletteHeap* heap) override;

signals:
    // Around the window's showing and hiding by setVisible; the manager relays them for its groups.
    void willShow();
    void didShow();
    void willHide();
    void didHide();

private:
    bool isFullScreenGroup() const;
    void layoutHeaps();
    std::size_t indexOfHeap(const TQTPaletteHeap* heap) const;
    void animationDidEnd(bool fadeIn);

    QPointer<TQTPaletteHeapGroupDelegate> delegate_;
    std::vector<QPointer<TQTPaletteHeap>> heaps_;
    std::unique_ptr<QWidget> window_;
    TQView* baseView_ = nullptr;
    QLabel* frozen_ = nullptr;
    QPropertyAnimation* fade_ = nullptr;
    Rect frame_;
    std::optional<Rect> room_;
    bool visible_ = false;
    bool released_ = false;
    std::uint64_t orderStamp_ = 0;
};

}  // namespace kavrit
