#pragma once
// Two small pieces of the page picture. The colour well: a button in the bottom corner of the page
// on its inner side whose click, released inside it, selects it and brings up the colour panel with
// the page's background colour; while it stays selected every new background colour is pushed to
// the panel again. The picks of the panel reach the picture as its colour action. The element
// button: a button drawn inside an element (not a widget) with its normal, hover and pressed looks,
// tracking one click. Main thread only.

#include "app/pagesetup/TQPageWidgetElement.h"

#include "app/services/TQInterfaceImage.h"

#include <QColor>
#include <QString>

namespace kavrit {

class TQView;

class TQElementButton final : public TQMouseOverTarget {
public:
    // The images "BASE_n", "BASE_mo" and "BASE_h"; the frame has the normal image's size.
    TQElementButton(const QString& baseImageName, TQPageWidgetElementOwner& owner);

    const Rect& frame() const { return frame_; }
    void setFrame(const Rect& frame) { frame_ = frame; }
    bool pressed() const { return pressed_; }
    bool mouseOver() const { return mouseOver_; }
    void setPressed(bool pressed);
    void setMouseOver(bool over) override;
    void drawInContext(TQGraphicsContext& context) const;
    // Until the button goes up; true when released inside the frame (a press dragged out and back
    // in counts).
    bool trackMouse(const TQMouseEvent& event);

private:
    QString baseImageName_;
    TQPageWidgetElementOwner& owner_;
    TQInterfaceImage normal_, over_, pressedImage_;
    Rect frame_{};
    bool pressed_ = false;
    bool mouseOver_ = false;
};

class TQPageWidgetColorWell final : public TQPageWidgetElement {
public:
    explicit TQPageWidgetColorWell(TQPageWidgetElementOwner& owner);

    // Only the origin moves: the size stays the image's.
    void setFrame(const Rect& frame);
    const Rect& frame() const { return frame_; }
    void setColor(const QColor& color);
    const QColor& color() const { return color_; }
    bool selected() const { return selected_; }
    bool hilighted() const { return hilighted_; }
    void setSelected(bool selected) { selected_ = selected; }
    void setHilight(bool hilight);

    // ---- TQPageWidgetElement
    void drawInContext(TQGraphicsContext& context) override;
    double hitTest(Point point) const override;
    void trackMouse(const TQMouseEvent& event) override;
    void resetSelection() override { setSelected(false); }

private:
    TQPageWidgetElementOwner& owner_;
    TQInterfaceImage normal_, hilightedImage_;
    Rect frame_{};
    QColor color_ = Qt::white;
    bool selected_ = false;
    bool hilighted_ = false;
};

}  // namespace kavrit
