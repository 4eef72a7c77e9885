#pragma once
// The controls of one spread part on its tab of the page palette: which part is edited ("Editing:
// All Pages" until odd and even pages differ, then "Editing: Odd Page"), header and footer shown
// and their heights (in the user's unit, steppers of 4 points between 2 and 500), the page colour
// and the background image with its name, positioning and opacity in percent. It shows the last
// attributes its owner gave and sends every edit to the owner as one odd-page key and its value.
// Turning the image on asks for a file (the file dialog); a cancelled or unreadable choice leaves
// the image off and sends nothing. The positioning, opacity and choose controls act only on a real
// image. A change of the user's unit shows both heights in the new unit at once. Main thread only.

#include "app/controls/TQPageSetupPanels.h"

#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include "platform/foundation/NotificationCenter.h"

#include <QPointer>

#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace kavrit {

class TQColorSwatchButton;
class TQEnumChoicePopupBase;
class TQPageBackgroundImage;

class TQSpreadPartAttributesUIControllerImp final : public TQSpreadPartAttributesUIController {
public:
    // The path of the chosen picture file, empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;
    // The message that a chosen file holds no picture.
    using Alert = std::function<void(QWidget* parent, const QString& path)>;

    explicit TQSpreadPartAttributesUIControllerImp(TQSpreadPartAttributesUIControllerOwner& owner);
    ~TQSpreadPartAttributesUIControllerImp() override;

    QWidget* view() override { return view_; }
    void setSpreadPartAttributes(Ref<const TQSpreadPartAttributes> attributes, bool separateOddEven,
                                 bool enable) override;
    // Fills every control from the attributes, the flag and the enabling last given.
    void reAdjust();
    // Asks for a picture file; the image made from it, or null when cancelled or unreadable.
    Ref<const TQPageBackgroundImage> selectBackgroundImage(const TQBackgroundImagePositioning* positioning,
                                                           double alpha);
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    void setAlert(Alert alert) { alert_ = std::move(alert); }

    QLabel* editingCaption() const { return editingCaption_; }
    QCheckBox* headerCheckbox() const { return headerCheckbox_; }
    QCheckBox* footerCheckbox() const { return footerCheckbox_; }
    QLineEdit* headerHeightField() const { return headerHeight_; }
    QLineEdit* footerHeightField() const { return footerHeight_; }
    QDoubleSpinBox* headerHeightStepper() const { return headerStepper_; }
    QDoubleSpinBox* footerHeightStepper() const { return footerStepper_; }
    QCheckBox* imageCheckbox() const { return imageCheckbox_; }
    QPushButton* imageSelectButton() const { return imageSelect_; }
    QLabel* imageNameCaption() const { return imageName_; }
    TQEnumChoicePopupBase* imagePositioningPopup() const { return positioning_; }
    QLineEdit* imageAlphaField() const { return alphaField_; }
    QSlider* imageAlphaSlider() const { return alphaSlider_; }
    TQColorSwatchButton* backgroundColorWell() const { return colorWell_; }

private:
    void buildView();
    void connectActions();
    // The attributes' image when it is a real one (named), else null.
    const TQPageBackgroundImage* realImage() const;
    void heightEntered(QLineEdit* field, const QString& key);
    void alphaChosen(double percent);
    void imageCheckboxClicked(bool on);
    void chooseAnotherImage();

    QPointer<QWidget> view_;
    Ref<const TQSpreadPartAttributes> attributes_;
    bool separateOddEven_ = false;
    bool enabled_ = false;
    bool adjusting_ = false;
    TQMeasureUnitFormatter formatter_;
    ObserverToken observers_;
    FileChooser chooser_;
    Alert alert_;
    QLabel* editingCaption_ = nullptr;
    QCheckBox* headerCheckbox_ = nullptr;
    QCheckBox* footerCheckbox_ = nullptr;
    QLineEdit* headerHeight_ = nullptr;
    QLineEdit* footerHeight_ = nullptr;
    QDoubleSpinBox* headerStepper_ = nullptr;
    QDoubleSpinBox* footerStepper_ = nullptr;
    QCheckBox* imageCheckbox_ = nullptr;
    QPushButton* imageSelect_ = nullptr;
    QLabel* imageName_ = nullptr;
    TQEnumChoicePopupBase* positioning_ = nullptr;
    QLineEdit* alphaField_ = nullptr;
    QSlider* alphaSlider_ = nullptr;
    TQColorSwatchButton* colorWell_ = nullptr;
};

}  // namespace kavrit
