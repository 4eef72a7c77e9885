#pragma once
// The painted background view of panes, strips, popovers and windows. It draws, over its whole
// bounds and in this order: a background colour (another one while its window is not main) or a
// two-colour gradient, a stretched background image, a three-part image, a one-point bottom
// border, a frame with optional rounded corners, one-point stripes down from the top edge, and
// then its delegate's drawing. Each item is off until set. Not flipped. Main thread only.
#include "app/services/TQInterfaceImage.h"
#include "app/services/TQView.h"

#include <QMetaObject>

#include <array>
#include <optional>
#include <vector>

namespace kavrit {

class TQSimpleColorView;

class TQSimpleColorViewDelegate {
public:
    virtual ~TQSimpleColorViewDelegate() = default;
    // Last, over everything the view draws; the rectangle is the one being drawn.
    virtual void drawSimpleColorView(TQSimpleColorView& view, TQGraphicsContext& context, const Rect& rect) = 0;
};

class TQSimpleColorView : public TQView {
    Q_OBJECT
public:
    explicit TQSimpleColorView(QWidget* parent = nullptr);
    ~TQSimpleColorView() override;

    // These redraw.
    void setBackgroundColor(std::optional<TQContextColor> color);
    // Also follows the window's main state while a colour is set, and stops when it is cleared.
    void setBackgroundColorForBackgroundWindow(std::optional<TQContextColor> color);
    void setFrameColor(std::optional<TQContextColor> color);
    void setFrameWidth(double width);
    void setCornerRadius(double radius);
    void setTopBarColors(std::vector<TQContextColor> colors);
    // These only store: the owner sets them before the view first draws or asks for a redraw.
    void setBottomBorderColor(std::optional<TQContextColor> color) { bottomBorderColor_ = color; }
    void setBackgroundGradient(TQContextColor from, TQContextColor to, bool horizontal);
    void setBackgroundImage(TQInterfaceImage image) { backgroundImage_ = std::move(image); }
    // The images "BASE_l", "BASE_m" and "BASE_r"; an empty name for none.
    void setThreeImagesBaseName(const QString& baseName, bool vertical);
    void setDelegate(TQSimpleColorViewDelegate* delegate) { delegate_ = delegate; }  // not owned

    // Whether the view follows its window's main state (redrawing when it changes).
    void setDrawsDifferentlyOnBackgroundWindow(bool on);
    bool drawsDifferentlyOnBackgroundWindow() const { return drawsDifferently_; }

    const std::optional<TQContextColor>& backgroundColor() const { return backgroundColor_; }
    double frameWidth() const { return frameWidth_; }
    double cornerRadius() const { return cornerRadius_; }

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

private:
    Rect bounds() const { return MakeRect(0, 0, width(), height()); }
    std::optional<TQContextColor> backgroundColor_;
    std::optional<TQContextColor> backgroundColorForBackgroundWindow_;
    std::optional<TQContextColor> gradientFrom_, gradientTo_;
    bool gradientHorizontal_ = false;
    std::optional<TQContextColor> bottomBorderColor_;
    std::optional<TQContextColor> frameColor_;
    double frameWidth_ = 0;
    double cornerRadius_ = 0;
    std::vector<TQContextColor> topBarColors_;
    TQInterfaceImage backgroundImage_;
    TQThreePartImages threeParts_;
    bool hasThreeParts_ = false;
    bool threePartVertical_ = false;
    TQSimpleColorViewDelegate* delegate_ = nullptr;
    bool drawsDifferently_ = false;
    std::array<QMetaObject::Connection, 2> mainStateConnections_;
};

}  // namespace kavrit
