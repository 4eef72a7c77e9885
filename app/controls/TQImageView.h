#pragma once
// The image well of the story editors: a bordered box with a prompt when empty, which takes an
// image dropped on it or chosen in an open dialog, shows it cropped to fill the box, offers small
// buttons to hide, show and delete it, and opens a magnified view of it in a popover window when
// clicked. Every change of the image runs the action; a change of visibility runs the visibility
// callback. Empty or unreadable pictures count as none. Main thread only.
#include "app/controls/TQPopover.h"
#include "app/services/TQView.h"

#include "model/content/TQImageData.h"

#include <QPointer>

#include <functional>

class QToolButton;

namespace kavrit {

class TQImageView final : public TQView, public TQPopoverWindowDelegate {
    Q_OBJECT
public:
    // The file a person chose, or empty; a modal QFileDialog of the image formats unless replaced.
    using OpenPanel = std::function<QString(QWidget* parent)>;

    explicit TQImageView(QWidget* parent = nullptr);
    ~TQImageView() override;

    const Ref<const TQImageData>& imageData() const { return imageData_; }
    // Data that cannot be shown is taken as none. notify runs the action.
    void setImageData(Ref<const TQImageData> data, bool notify = false);
    bool hideImage() const { return hideImage_; }
    void setHideImage(bool hide);
    bool clickHilight() const { return clickHilight_; }
    void setClickHilight(bool on);
    bool dragIndication() const { return dragIndication_; }
    void setDragIndication(bool on);
    void setOpenPanel(OpenPanel panel) { openPanel_ = std::move(panel); }

    void browseForImage();
    void showMagnificationWindow();
    void dismissPopover();
    TQPopoverWindow* popoverWindow() const { return popoverWindow_; }
    // The visible frame of the window's screen inset by 10 (y-up screen space); empty without one.
    Rect screenFrame() const;
    // Grown to cover twice the view, then shrunk to fit the screen frame.
    static Size sizeForMagnifiedImage(Size imageSize, Size viewSize, Size screenFrameSize);

    void toggleShowImageAction();
    void deleteButtonAction() { setImageData(nullptr, true); }
    QToolButton* hideButton() const { return hideButton_; }
    QToolButton* showButton() const { return showButton_; }
    QToolButton* deleteButton() const { return deleteButton_; }

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    void popoverWindowWillHide(TQPopoverWindow* window) override;

signals:
    // The image was chosen, dropped or deleted, or set with notify.
    void imageChanged();
    // The user showed or hid the image.
    void visibilityChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupButtons();
    void placeButtons();
    void drawPrompt(TQGraphicsContext& context) const;

    Ref<const TQImageData> imageData_;
    bool hideImage_ = false;
    bool clickHilight_ = false;
    bool dragIndication_ = false;
    bool pressed_ = false;
    bool inside_ = false;
    OpenPanel openPanel_;
    QPointer<TQPopoverWindow> popoverWindow_;
    QToolButton* hideButton_ = nullptr;
    QToolButton* showButton_ = nullptr;
    QToolButton* deleteButton_ = nullptr;
};

}  // namespace kavrit
