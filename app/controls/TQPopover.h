#pragma once
// The program's own popover: a content view in a frameless tool window of the parent view's
// window, beside an anchor of the parent view, in a rounded frame whose arrow points at the
// anchor. The window hides when its owner dismisses it, on a click in the parent window (the
// parent never sees that press) or, unless palette clicks are allowed, in a palette window, when
// it stops being the active window, and on Return or Enter its controls leave. Without a
// compositor the window is shaped by a mask; there is no shadow and no show or hide animation.
// Main thread only.
#include "app/controls/TQPopoverGeometry.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace kavrit {

class TQPopoverWindow;

// Told by a popover window after it has shown (and become active) and after it has hidden.
class TQPopoverWindowDelegate {
public:
    virtual ~TQPopoverWindowDelegate() = default;
    virtual void popoverWindowWillDisplay(TQPopoverWindow*) {}
    virtual void popoverWindowWillHide(TQPopoverWindow*) {}
};

struct TQPopoverFrameStyle {
    std::optional<QColor> frameColor;       // black when none
    double frameWidth = 0;                  // 0: no outline
    std::optional<QColor> backgroundColor;  // white 232/255 when none
};

// Draws the frame and its arrow and holds the content view at (10, 10): it is 20 wider and 20
// taller than the content.
class TQPopoverFrameView final : public QWidget {
    Q_OBJECT
public:
    explicit TQPopoverFrameView(QWidget* contentView, QWidget* parent = nullptr);

    QWidget* contentView() const { return content_; }
    TQPopoverArrow arrow() const { return arrow_; }
    void setArrow(TQPopoverArrow arrow);
    const TQPopoverFrameStyle& style() const { return style_; }
    void setStyle(const TQPopoverFrameStyle& style);
    // The frame in the view's own coordinates (y down), outline included: the window's shape.
    QPainterPath outlinePath() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPainterPath framePath() const;
    void updateShape();

    QPointer<QWidget> content_;
    TQPopoverArrow arrow_;
    TQPopoverFrameStyle style_;
};

class TQPopoverWindow final : public QWidget {
    Q_OBJECT
public:
    // The window is a tool window of the parent window's, sized to the view it holds.
    TQPopoverWindow(QWidget* view, QWidget* parentWindow);
    ~TQPopoverWindow() override;

    QWidget* view() const { return view_; }
    // The delegate reads as none once its owner has gone.
    void setDelegate(QObject* owner, TQPopoverWindowDelegate* delegate);
    bool makeKeyWhenShown() const { return makeKeyWhenShown_; }
    void setMakeKeyWhenShown(bool on) { makeKeyWhenShown_ = on; }
    bool allowPaletteClicks() const { return allowPaletteClicks_; }
    void setAllowPaletteClicks(bool on) { allowPaletteClicks_ = on; }

    bool isDisplayed() const { return displayed_; }
    // Shows at the frame origin (y-up screen space) or hides; showing while shown and hiding while
    // hidden do nothing.
    void setDisplayed(bool displayed, Point origin);
    void setOrigin(Point origin);
    // Gives the window its view's size, keeping its centre.
    void sizeToFitView();
    void dismissForClick() { setDisplayed(false, {}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void displayComplete();
    void dismissComplete();
    TQPopoverWindowDelegate* delegate() const { return delegateOwner_ ? delegate_ : nullptr; }

    QPointer<QWidget> parentWindow_;
    QPointer<QWidget> view_;
    QPointer<QObject> delegateOwner_;
    TQPopoverWindowDelegate* delegate_ = nullptr;
    bool makeKeyWhenShown_ = true;
    bool allowPaletteClicks_ = false;
    bool displayed_ = false;
    bool hadFocus_ = false;
};

// The controller an owner configures and shows once; owners make a new one for each showing.
class TQPopover final : public QObject, public TQPopoverWindowDelegate {
    Q_OBJECT
public:
    TQPopover() = default;
    ~TQPopover() override;

    QWidget* parentView() const { return parentView_; }
    void setParentView(QWidget* view) { parentView_ = view; }
    // The anchor, in the parent view's own coordinates.
    const QRectF& rectInParent() const { return rectInParent_; }
    // Moves a shown popover and its arrow, keeping its size.
    void setRectInParent(const QRectF& rect);
    // Its size is the content size, read by show. The popover owns a content view without a parent;
    // its window takes it over.
    QWidget* contentView() const { return contentView_; }
    void setContentView(QWidget* view) { contentView_ = view; }
    const TQPopoverFrameStyle& frameStyle() const { return style_; }
    void setFrameStyle(const TQPopoverFrameStyle& style) { style_ = style; }
    void setAllowPaletteClicks(bool on) { allowPaletteClicks_ = on; }
    // The placement may cover the palettes.
    void setAllowOverPalettes(bool on) { allowOverPalettes_ = on; }

    // Shows the popover; nothing when it has been shown before.
    void show();
    void dismiss();

    TQPopoverWindow* window() const { return window_; }
    // The anchor and the content rectangle in y-up screen space.
    Rect focusRectInScreen() const;
    Rect bestPopoverRect() const;

    void popoverWindowWillHide(TQPopoverWindow*) override;

signals:
    // Every time the window has hidden, whatever hid it.
    void hidden();

private:
    Point windowOrigin(const Rect& best) const;

    QPointer<QWidget> parentView_;
    QRectF rectInParent_;
    QPointer<QWidget> contentView_;
    TQPopoverFrameStyle style_;
    bool allowPaletteClicks_ = false;
    bool allowOverPalettes_ = false;
    QPointer<TQPopoverWindow> window_;
    QPointer<TQPopoverFrameView> frame_;
    bool shown_ = false;
};

}  // namespace kavrit
