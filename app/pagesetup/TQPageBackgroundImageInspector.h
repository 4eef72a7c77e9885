#pragma once
// The small floating panel that edits a page's background image: its opacity (in percent, a field
// and a slider) and its positioning. A tool window of the picture's window, usable while the page
// style editor's session runs, shown centred over the image and hidden (kept) when the image is
// deselected or gone. Every edit goes to the owner as a changed copy of its image; what the
// controls show comes from the owner's image. Main thread only.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <QPointer>

#include <functional>

class QLineEdit;
class QSlider;
class QWidget;

namespace kavrit {

class TQPageBackgroundImage;
class TQEnumChoicePopupBase;

class TQPageBackgroundImageInspectorOwner {
public:
    virtual ~TQPageBackgroundImageInspectorOwner() = default;
    virtual Ref<const TQPageBackgroundImage> backgroundImageForInspector() const = 0;
    virtual void setBackgroundImageFromInspector(Ref<const TQPageBackgroundImage> image) = 0;
};

class TQPageBackgroundImageInspector {
public:
    explicit TQPageBackgroundImageInspector(TQPageBackgroundImageInspectorOwner& owner) : owner_(owner) {}
    ~TQPageBackgroundImageInspector();
    TQPageBackgroundImageInspector(const TQPageBackgroundImageInspector&) = delete;
    TQPageBackgroundImageInspector& operator=(const TQPageBackgroundImageInspector&) = delete;

    // The panel is made on first use, a tool window of the parent's window. imageRect is in screen
    // coordinates (y down): the panel's centre goes over its centre, its bottom edge 10 points
    // above the rectangle's.
    void showWindowForImageRect(const Rect& imageRect, QWidget* parent);
    // The controls take the owner's image.
    void adjust();
    void hideWindow();

    // Null until shown once.
    QWidget* panel() const { return panel_; }
    QLineEdit* opacityField() const { return opacityField_; }
    QSlider* opacitySlider() const { return opacitySlider_; }
    TQEnumChoicePopupBase* positioningPopup() const { return positioningPopup_; }

    // ---- the controls' actions
    void opacityEdited(double percent);
    void positioningChosen();

private:
    void makePanel(QWidget* parent);

    TQPageBackgroundImageInspectorOwner& owner_;
    QPointer<QWidget> panel_;
    QLineEdit* opacityField_ = nullptr;
    QSlider* opacitySlider_ = nullptr;
    TQEnumChoicePopupBase* positioningPopup_ = nullptr;
};

}  // namespace kavrit
