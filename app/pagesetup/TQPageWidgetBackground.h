#pragma once
// The page itself in the page picture: the page's rectangle filled with its background colour and
// outlined, its background image drawn at the picture's scale as it prints (clipped to the page),
// or, without an image, an image well in the middle that invites a click (an open dialog for a
// picture file) or a drop (the picture runs the drag and turns the well's drop look on and off). A
// click on the image selects it; the selected image shows a close button (removes the image) and
// an inspector button (opacity and positioning). Every change goes to the owner as a new image.
// View coordinates, y up. Main thread only.

#include "app/pagesetup/TQPageBackgroundImageInspector.h"
#include "app/pagesetup/TQPageWidgetColorWell.h"
#include "app/pagesetup/TQPageWidgetElement.h"

#include "app/services/TQInterfaceImage.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

namespace kavrit {

class TQPageWidgetBackground final : public TQPageWidgetElement,
                                     public TQMouseOverTarget,
                                     public TQPageBackgroundImageInspectorOwner {
public:
    explicit TQPageWidgetBackground(TQPageWidgetElementOwner& owner);
    ~TQPageWidgetBackground() override;

    void setPageRectInView(const Rect& pageRect, Size pageSize);
    const Rect& pageRectInView() const { return pageRectInView_; }
    void setBackground(const QColor& color, Ref<const TQPageBackgroundImage> image);
    const QColor& backgroundColor() const { return backgroundColor_; }
    const Ref<const TQPageBackgroundImage>& backgroundImage() const { return backgroundImage_; }
    // An image that is not the null image.
    bool hasImage() const;

    void setDropIndicator(bool on);
    bool dropIndicator() const { return dropIndicator_; }
    void setMouseOver(bool over) override;
    bool mouseOver() const { return mouseOver_; }
    void setPressed(bool pressed);
    bool pressed() const { return pressed_; }
    void setImageSelected(bool selected);
    bool imageSelected() const { return imageSelected_; }

    // Centred on the page, at whole coordinates, of the well picture's size.
    Rect imageWellRect() const;
    // The image's rectangle in the view, clipped to the page.
    Rect getBackgroundImageRect() const;
    // Exist only while there is an image.
    TQElementButton* closeButton() const { return closeButton_.get(); }
    TQElementButton* inspectorButton() const { return inspectorButton_.get(); }
    TQPageBackgroundImageInspector& imageInspector();
    // The well's picture and its text for the state (empty for none).
    QString imageWellImageName() const;
    QString imageWellText() const;

    // The picture file the well's click chooses; empty for none. By default Qt's open dialog.
    using FileChooser = std::function<QString(QWidget* parent)>;
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    // The image made from a chosen file: named after it, centred, opaque; null (the reason shown)
    // for a file that holds no picture, or when nothing was chosen.
    Ref<const TQPageBackgroundImage> selectBackgroundImage();
    void showImageInspector();

    // ---- TQPageWidgetElement
    void drawInContext(TQGraphicsContext& context) override;
    double hitTest(Point point) const override;
    void trackMouse(const TQMouseEvent& event) override;
    void setupTrackingAreas() override;
    void mouseEntered(const TQHoverArea& area) override;
    void mouseExited(const TQHoverArea& area) override;
    void resetSelection() override;

    // ---- TQPageBackgroundImageInspectorOwner
    Ref<const TQPageBackgroundImage> backgroundImageForInspector() const override { return backgroundImage_; }
    void setBackgroundImageFromInspector(Ref<const TQPageBackgroundImage> image) override;

    // Qt's open dialog for one picture file of a kind the program shows.
    static QString chooseImageFile(QWidget* parent);

private:
    void positionButtons();
    void hover(const TQHoverArea& area, bool over);

    TQPageWidgetElementOwner& owner_;
    Rect pageRectInView_{};
    Size pageSize_{};
    QColor backgroundColor_ = Qt::white;
    Ref<const TQPageBackgroundImage> backgroundImage_;
    bool mouseOver_ = false;
    bool pressed_ = false;
    bool dropIndicator_ = false;
    bool imageSelected_ = false;
    std::unique_ptr<TQElementButton> closeButton_;
    std::unique_ptr<TQElementButton> inspectorButton_;
    std::unique_ptr<TQPageBackgroundImageInspector> imageInspector_;
    FileChooser chooser_;
};

}  // namespace kavrit
