#pragma once
// A plain image well: one image, scaled into the bounds or centred at its own size; when editable
// it takes a dropped image file (read within the picture data's size and allocation limits) and
// runs its action callback. Clicks and double clicks run their own callbacks. Main thread only.
#include "app/services/TQInterfaceImage.h"
#include "app/services/TQView.h"

#include <functional>

class QMimeData;

namespace kavrit {

class TQImageData;

// The displayable picture of image data as an interface image; the empty image when the data
// cannot be shown (missing, corrupt or of no size).
TQInterfaceImage TQInterfaceImageOfImageData(const TQImageData& data);
// The picture data of the first dropped or pasted image file, read within the limits; null when
// there is no image file name or the file does not load as a picture.
Ref<const TQImageData> TQImageDataOfFirstImageFile(const QMimeData& data);

class TQSimpleImageView final : public TQView {
    Q_OBJECT
public:
    explicit TQSimpleImageView(QWidget* parent = nullptr);
    ~TQSimpleImageView() override;

    const TQInterfaceImage& image() const { return image_; }
    void setImage(TQInterfaceImage image);
    bool editable() const { return editable_; }
    void setEditable(bool editable);
    bool scaleToFit() const { return scaleToFit_; }
    void setScaleToFit(bool on) { scaleToFit_ = on; }
    bool dragIndication() const { return dragIndication_; }
    void setDragIndication(bool on);

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

signals:
    // An image was dropped and is shown.
    void imageDropped();
    void clicked();
    void doubleClicked();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TQInterfaceImage image_;
    bool editable_ = false;
    bool scaleToFit_ = true;
    bool dragIndication_ = false;
    bool doubleClick_ = false;
};

}  // namespace kavrit
