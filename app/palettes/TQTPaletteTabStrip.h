#pragma once
// The tab strip down a palette heap's right edge: one tab item a palette, stacked from the top,
// all of one size. A click selects the tab's palette; a press and a move of more than 2 points
// hands the tab to the heap, which drags it. During a drag the strip keeps a drop gap, leaves the
// dragged tab out of the stacking and lets the drag move it. Tabs that do not fit get one smaller
// height, and each tab shrinks its margins, icon and title by a fixed order of steps. The strip
// and its tabs are y-up views; frames are laid out in y-up strip coordinates and animated with
// property animations. Main thread only.
#include "app/palettes/TQTPalette.h"
#include "app/services/TQView.h"

#include <QTimer>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQTPaletteTabItem;

// Whole points.
struct TQTPaletteTabMetrics {
    std::int64_t leftMargin = 0, contentWidth = 0, rightMargin = 0, lockInsetX = 4;
    // From the top down.
    std::int64_t topMargin = 0, iconHeight = 0, iconTextGap = 0, textHeight = 0, fontSize = 0, bottomMargin = 0,
                 lockInsetY = 4;

    std::int64_t height() const { return topMargin + iconHeight + iconTextGap + textHeight + bottomMargin; }
    friend bool operator==(const TQTPaletteTabMetrics&, const TQTPaletteTabMetrics&) = default;
};

// The metrics of a tab that must fit the height: margins, icon, gap and title shrunk in the fixed
// order of steps, never below a total of 17 points when margins shrink.
TQTPaletteTabMetrics TQTPaletteFitTabMetrics(TQTPaletteTabMetrics metrics, double height);

// How a title is tightened to fit its width: kerning (thousandths of the font size) first, down to
// -80, then the font size one point at a time down to 7.
struct TQTPaletteTitleFit {
    double fontSize = 0;
    double kerning = 0;  // thousandths of the font size
};
// width(fontSize, kerningInPoints) measures the title.
TQTPaletteTitleFit TQTPaletteFitTitle(double contentWidth, double fontSize,
                                      const std::function<double(double, double)>& width);

class TQTPaletteTabDelegate {
public:
    virtual ~TQTPaletteTabDelegate() = default;
    virtual const std::vector<TQTPalette*>& palettes() const = 0;
    virtual TQTPalette* selectedPalette() const = 0;
    virtual void setSelectedPaletteIndex(std::int64_t index) = 0;
    // The press on the tab became a drag; the delta is the press point less the tab's origin.
    virtual void handleDragOfPaletteTabWithIndex(std::int64_t index, Point delta) = 0;
};

class TQTPaletteTabItem final : public TQView {
    Q_OBJECT
public:
    explicit TQTPaletteTabItem(QWidget* parent = nullptr);
    ~TQTPaletteTabItem() override;

    static TQTPaletteTabMetrics tabMeasurmentsWithDisplayMode(TQTPaletteTabDisplayMode mode,
                                                              TQTPaletteTabDisplaySize size);
    static Size tabSizeForTabDisplayMode(TQTPaletteTabDisplayMode mode, TQTPaletteTabDisplaySize size);

    struct DrawOptions {
        TQTPaletteTabDisplayMode mode = kTQTPaletteTabIconAndText;
        TQTPaletteTabDisplaySize size = kTQTPaletteTabNormal;
        bool selected = false;
        bool dragged = false;
    };
    // What a tab in the rectangle draws: the fitted metrics, the opacity and the title's fit.
    struct TabDrawing {
        TQTPaletteTabMetrics metrics;
        double alpha = 1;
        TQTPaletteTitleFit title;
        Rect iconRect;  // empty without an icon
        Rect textBox;   // empty without a title
    };
    static TabDrawing tabDrawing(const TQTPalette& palette, const Rect& rect, const DrawOptions& options);

    TQTPalette* palette() const { return palette_; }
    void setPalette(TQTPalette* palette);
    TQTPaletteTabDisplayMode displayMode() const { return displayMode_; }
    void setDisplayMode(TQTPaletteTabDisplayMode mode);
    TQTPaletteTabDisplaySize displaySize() const { return displaySize_; }
    void setDisplaySize(TQTPaletteTabDisplaySize size);
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool selected);
    bool isBeingDragged() const { return isBeingDragged_; }
    void setIsBeingDragged(bool dragged) { isBeingDragged_ = dragged; }
    // With a delay, redraws only after it (the tab glides back before it turns opaque).
    void setIsBeingDragged(bool dragged, double delay);
    bool inDelay() const { return inDelay_; }
    // Whether the last drawing showed the tab dragged (75 % opacity).
    bool drawnDragged() const { return drawnDragged_; }

    // The frame in the strip's y-up coordinates, the last one asked for (animations run to it).
    Rect frame() const { return frame_; }
    void setFrame(const Rect& frame, bool animate);

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void killDelayedRefresh();

    TQTPalette* palette_ = nullptr;
    TQTPaletteTabDisplayMode displayMode_ = kTQTPaletteTabIconAndText;
    TQTPaletteTabDisplaySize displaySize_ = kTQTPaletteTabNormal;
    bool isSelected_ = false;
    bool isBeingDragged_ = false;
    bool inDelay_ = false;
    bool drawnDragged_ = false;
    Rect frame_;
    QTimer delayedRefresh_;
};

class TQTPaletteTabStrip final : public TQView {
    Q_OBJECT
public:
    TQTPaletteTabStrip(TQTPaletteTabDisplayMode mode, TQTPaletteTabDisplaySize size, QWidget* parent = nullptr);
    ~TQTPaletteTabStrip() override;

    // Owned by the strip's heap, its parent.
    void setDelegate(TQTPaletteTabDelegate* delegate) { delegate_ = delegate; }
    TQTPaletteTabDelegate* delegate() const { return delegate_; }
    TQTPaletteTabDisplayMode displayMode() const { return displayMode_; }
    TQTPaletteTabDisplaySize displaySize() const { return displaySize_; }
    const std::vector<TQTPaletteTabItem*>& tabItems() const { return tabItems_; }
    std::int64_t cursorIndex() const { return cursorIndex_; }

    // The strip's y-up frame in its heap; set by the heap.
    Rect frame() const { return frame_; }
    void setFrame(const Rect& frame);
    Rect bounds() const { return MakeRect(0, 0, frame_.size.width, frame_.size.height); }

    Size effectiveTabSizeForPaletteCount(std::size_t count) const;
    Rect tabRectForTabIndex(std::int64_t index) const;
    std::int64_t hitTestTabAtLocation(Point point) const;
    void reload(bool animate);
    void updateTabItemList();
    void layoutTabItems(bool animate);
    void setCursorIndex(std::int64_t index);
    void setDraggedTabIndex(std::int64_t index, double delay);
    TQTPaletteTabItem* draggedTabItem() const;
    void setDraggedTabLocation(Point point);
    void setFrontView(QWidget* view);
    void setDisplayMode(TQTPaletteTabDisplayMode mode, bool animate);
    void setDisplaySize(TQTPaletteTabDisplaySize size, bool animate);
    void refreshViews();

    void mouseDown(const TQMouseEvent& event) override;

private:
    void finishDisplayChange(bool animate);

    TQTPaletteTabDelegate* delegate_ = nullptr;
    TQTPaletteTabDisplayMode displayMode_;
    TQTPaletteTabDisplaySize displaySize_;
    std::int64_t cursorIndex_ = -1;
    std::vector<TQTPaletteTabItem*> tabItems_;
    Rect frame_;
};

// A child's y-up frame as the widget geometry of its parent of that height.
QRect TQWidgetRectFromYUp(const Rect& frame, double parentHeight);

}  // namespace kavrit
