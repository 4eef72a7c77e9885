#pragma once
// A flat button that pops up a menu when pressed and then tells menuClosed, whether or not an item
// was chosen (the items carry their own actions). Like a pull-down, the menu's first item is its
// title and is not offered. It shows an image, or a title followed by two small arrows, and a soft
// dark highlight while pressed and, when it shows mouse-over, under the mouse. Without a menu, or
// with an empty one, a press pops up nothing and tells nothing. Main thread only.
#include "app/controls/TQRolloverButtons.h"

#include <QList>
#include <QToolButton>

class QMenu;
class QAction;

namespace kavrit {

class TQFlatPopupButton final : public QToolButton {
    Q_OBJECT
public:
    explicit TQFlatPopupButton(QWidget* parent = nullptr);

    void setTitle(const QString& title) { title_ = title; }
    void setTitleLook(const TQTextLook& look) { titleLook_ = look; }
    void setImage(const QImage& image);
    // A copy: later changes to the menu do not reach the button; its actions are shared.
    void setPopupMenu(const QMenu* menu);
    void setShowsMouseOver(bool on);
    bool isMouseOver() const { return mouseOver_; }
    bool isPressed() const { return pressed_; }
    // The actions a popup offers: all but the first.
    QList<QAction*> offeredActions() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

signals:
    void menuClosed();

private:
    QString title_;
    TQTextLook titleLook_;
    QImage image_;
    QList<QPointer<QAction>> menu_;
    bool hasMenu_ = false;
    bool showsMouseOver_ = false;
    bool mouseOver_ = false;
    bool pressed_ = false;
};

}  // namespace kavrit
