#pragma once
// A palette heap: one stack of floating palettes in a palette group's window. It shows its
// selected palette's selected surface in its left area, one tab a palette in the strip down its
// right edge, and a title bar with a close box, one title tab a surface and the menu button. It
// keeps the palettes' order and the selection, builds the heap menu, tracks the close box, hands
// title-bar presses to its group and starts tab drags. A y-up view of a fixed size for the tab
// display mode and size. Main thread only.
#include "app/palettes/TQTPalette.h"
#include "app/palettes/TQTPaletteTabStrip.h"
#include "app/services/TQView.h"

#include <QObject>
#include <QPointer>

#include <limits>

#include <memory>
#include <vector>

class QMenu;

class QScrollArea;

namespace kavrit {

class TQTPaletteHeap;
class TQTPaletteHeapGroup;

// What a heap asks of its group.
class TQTPaletteHeapDelegate : public QObject {
    Q_OBJECT
public:
    // The group itself.
    virtual TQTPaletteHeapGroup* heapGroup() = 0;
    // Only the topmost heap of a group shows a close box.
    virtual bool heapIsTopmostInGroup(const TQTPaletteHeap* heap) const = 0;
    virtual void heapCloseButtonPressed(TQTPaletteHeap* heap) = 0;
    // A press in the title bar that switches no surface; the point in heap coordinates.
    virtual void handleHeapTitleBarClick(TQTPaletteHeap* heap, const TQMouseEvent& event, Point delta) = 0;
    virtual void killHeap(TQTPaletteHeap* heap) = 0;
    // A torn-out heap in a new group at the screen point (y-up); the group takes the heap.
    virtual void packHeap(std::unique_ptr<TQTPaletteHeap> heap, Point frameOrigin) = 0;
    virtual void hideHeap(TQTPaletteHeap* heap) = 0;
    virtual bool canDragPalettesOutOfHeap(const TQTPaletteHeap* heap) const = 0;
    virtual bool canRemoveLastPaletteFromHeap(const TQTPaletteHeap* heap) const = 0;
    // The heap's size changed with the surface it shows: the group lays its heaps out again.
    virtual void heapDidChangeSize(TQTPaletteHeap* /*heap*/) {}
};

// The heap menu's palettes and the manager's display commands, as the heap sees them.
class TQTPaletteHeapServices {
public:
    virtual ~TQTPaletteHeapServices() = default;
    virtual std::vector<TQTPalette*> allAvailablePalettes() const = 0;
    virtual TQTPaletteHeap* heapForPalette(const TQTPalette* palette) const = 0;
    virtual void setTabDisplayMode(TQTPaletteTabDisplayMode mode, bool animate) = 0;
    virtual void setTabDisplaySize(TQTPaletteTabDisplaySize size, bool animate) = 0;
};
// The palette manager, bound by it; the heap menu offers no palettes and no display change while
// unbound.
TQTPaletteHeapServices* TQTPaletteHeapServicesShared();
void TQTPaletteSetHeapServices(TQTPaletteHeapServices* services);

class TQTPaletteHeap final : public TQView, public TQTPaletteTabDelegate {
    Q_OBJECT
public:
    TQTPaletteHeap(TQTPaletteTabDisplayMode mode, TQTPaletteTabDisplaySize size, QWidget* parent = nullptr);
    ~TQTPaletteHeap() override;

    // The standard size: the tab strip beside a surface area of the heap metrics.
    static Size paletteHeapSizeForTabDisplayMode(TQTPaletteTabDisplayMode mode, TQTPaletteTabDisplaySize size);
    // The standard size, grown to what the selected surface needs at the interface font: as wide
    // as its layout's minimum width, as high as its minimum height but no higher than the screen
    // allows nor than the height limit, and never lower than the standard height (a surface
    // higher than that scrolls, with room for the scroll bar).
    Size fittingSize() const { return fittingSizeWithin(heightLimit_); }
    Size fittingSizeWithin(double heightLimit) const;
    // The width the group gives every heap (at least the fitting width); the height is the heap's.
    void setGroupWidth(int width);
    // The height the group's room leaves the heap; none (infinity) by default.
    void setHeightLimit(double limit) { heightLimit_ = limit; }
    double heightLimit() const { return heightLimit_; }

    TQTPaletteHeapDelegate* delegate() const { return delegate_; }
    void setDelegate(TQTPaletteHeapDelegate* delegate) { delegate_ = delegate; }
    TQTPaletteTabStrip* tabView() const { return tabView_; }

    // ---- the list and the selection
    const std::vector<TQTPalette*>& palettes() const override { return palettes_; }
    TQTPalette* selectedPalette() const override;
    std::int64_t selectedPaletteIndex() const { return selectedPaletteIndex_; }
    void setSelectedPaletteIndex(std::int64_t index) override;
    void setSelectedPalette(TQTPalette* palette);
    void addPalette(TQTPalette* palette, bool animate);
    void insertPalette(TQTPalette* palette, std::int64_t index, bool animate);
    void removePalette(TQTPalette* palette, bool animate);
    bool canRemovePalette(const TQTPalette* palette) const;
    // A new heap holding only the palette, taken out of this one; the caller owns it.
    std::unique_ptr<TQTPaletteHeap> newDetachPalette(TQTPalette* palette);
    // To is a gap of the list before the move; answers the palette's final index.
    std::int64_t movePaletteFromIndex(std::int64_t from, std::int64_t to);
    void removeSelectedPaletteSurface();
    // The selected palette's surface in the surface area, its top below the title bar, as wide as
    // the area and at least as high; a surface higher than the area scrolls in it.
    void addSelectedPaletteSurface();
    QScrollArea* surfaceArea() const { return surfaceArea_; }
    void killHeap();

    // ---- display
    void setTabDisplayMode(TQTPaletteTabDisplayMode mode, bool animate);
    void setTabDisplaySize(TQTPaletteTabDisplaySize size, bool animate);
    void refreshViews() { tabView_->refreshViews(); }

    // ---- geometry (heap coordinates, y up)
    Rect bounds() const { return MakeRect(0, 0, width(), height()); }
    Rect titleBarRect() const;
    Rect closeBoxRect() const;
    Rect menuButtonRect() const;
    Rect titleTabRectForTabIndex(std::int64_t index, std::int64_t surfaceCount) const;
    std::int64_t hitTestTitleTab(Point point) const;
    std::int64_t hilightedTitleTabIndex() const { return hilightedTitleTabIndex_; }
    bool closeBoxHilight() const { return closeBoxHilight_; }

    // ---- tab drags
    TQTPaletteHeapDropSpot heapDropSpotForMouseLocation(Point point);
    void setDropCursorIndex(std::int64_t index) { tabView_->setCursorIndex(index); }
    void setDraggedPaletteIndex(std::int64_t index, double delay) { tabView_->setDraggedTabIndex(index, delay); }
    void setDraggedTabLocation(Point point);
    Rect tabRectForPaletteIndex(std::int64_t index) const;
    void handleDragOfPaletteTabWithIndex(std::int64_t index, Point delta) override;

    // ---- the heap menu
    // The palettes of other heaps that may leave them, in the manager's order.
    std::vector<TQTPalette*> allOtherPalettes() const;
    std::unique_ptr<QMenu> heapMenu();
    void addPaletteAction(TQTPalette* palette);
    void removePaletteAction(TQTPalette* palette);

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    void mouseDown(const TQMouseEvent& event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool trackCloseBoxClick(const TQMouseEvent& event);
    void handleMenuButtonClick();
    void drawTitleTab(TQGraphicsContext& context, const Rect& rect, bool rightmost, const TQInterfaceImage* icon,
                      const QString& title, bool selected, bool hilight);
    void placeTabStrip();
    void placeSurfaceArea();
    // Resized to the fitting size (at least the group's width) and the group told.
    void fitToSurface();
    void updateHover(Point point);
    void setCloseBoxHilight(bool on);
    void selectNeighbourOfSelected(std::int64_t index);

    QPointer<TQTPaletteHeapDelegate> delegate_;
    TQTPaletteTabStrip* tabView_ = nullptr;
    std::vector<TQTPalette*> palettes_;
    std::int64_t selectedPaletteIndex_ = -1;
    std::int64_t hilightedTitleTabIndex_ = -1;
    QScrollArea* surfaceArea_ = nullptr;
    int groupWidth_ = 0;
    double heightLimit_ = std::numeric_limits<double>::infinity();
    QPointer<QWidget> shownSurface_;
    bool closeBoxMouseOver_ = false;
    bool closeBoxHilight_ = false;
    bool menuButtonHilight_ = false;
    bool menuButtonMouseOver_ = false;
};

}  // namespace kavrit
