#pragma once
// Frameless buttons drawn by the program in four looks: the rollover buttons (one image or text
// look per mode) and the button drawn by its owner's callback. A click tells clicked when it is
// released inside (dragging out and back in counts); buttons of a window that can be main but is
// not are drawn faded, and redraw when their window becomes or stops being main. Main thread only.
#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>

#include <functional>
#include <optional>

namespace kavrit {

// Whether the widget's window could be the main window but is not.
bool TQIsInBackgroundWindow(const QWidget* widget);

// Modes: 0 disabled, 1 normal, 2 under the mouse, 3 pressed (before under the mouse).
class TQRolloverButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TQRolloverButton(QWidget* parent = nullptr);

    int mode() const;
    bool isMouseOver() const { return mouseOver_; }
    // The largest width and height the modes need.
    void sizeToFit();
    virtual QSizeF sizeForMode(int mode) const;

protected:
    // The base fills the bounds grey, black, blue or red.
    virtual void drawMode(QPainter& painter, int mode);
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setMouseOver(bool on);

    bool mouseOver_ = false;
};

class TQRolloverImageButton final : public TQRolloverButton {
    Q_OBJECT
public:
    using TQRolloverButton::TQRolloverButton;
    struct Images {
        QImage normal, rollover, pressed, alternate;
    };
    void setImages(Images images) { images_ = std::move(images); }
    bool alternateState() const { return alternate_; }
    void setAlternateState(bool on);
    // The rollover and pressed images where set, else the alternate one in the alternate state,
    // else the normal one.
    const QImage& imageForMode(int mode) const;
    QSizeF sizeForMode(int mode) const override;

protected:
    void drawMode(QPainter& painter, int mode) override;

private:
    Images images_;
    bool alternate_ = false;
};

// What a text button draws its title with; an absent look adds nothing.
struct TQTextLook {
    std::optional<QFont> font;
    std::optional<QColor> color;
    bool isEmpty() const { return !font && !color; }
};

class TQRolloverTextButton final : public TQRolloverButton {
    Q_OBJECT
public:
    using TQRolloverButton::TQRolloverButton;
    struct Looks {
        TQTextLook title, mouseOver, pressed;
    };
    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    void setLooks(const Looks& looks) { looks_ = looks; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    // The mode's own look, else the title look, else the 12-point system font in grey; pressed and
    // under the mouse without their own look turn black and blue; disabled at half alpha.
    TQTextLook resolvedLook(int mode) const;
    QRectF textBoundsForMode(int mode) const;
    QSizeF sizeForMode(int mode) const override;

protected:
    void drawMode(QPainter& painter, int mode) override;

private:
    QSizeF measure(int mode) const;

    QString title_;
    Looks looks_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

// States the callback is asked for: 0 normal, 1 pressed, 2 under the mouse, 3 disabled. A callback
// answering false for a state has the normal look drawn instead (at half strength when disabled).
class TQBlockBasedButton final : public QAbstractButton {
    Q_OBJECT
public:
    using DrawBlock = std::function<bool(QPainter&, const QRectF& bounds, int state)>;
    explicit TQBlockBasedButton(QWidget* parent = nullptr);

    void setDrawBlock(DrawBlock block) { drawBlock_ = std::move(block); }
    // Drawn disabled while the window could be main but is not.
    void setDrawDisabledOnBackgroundWindow(bool on) { disabledOnBackground_ = on; }
    int state() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    DrawBlock drawBlock_;
    bool mouseOver_ = false;
    bool disabledOnBackground_ = false;
};

}  // namespace kavrit
