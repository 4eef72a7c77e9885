#pragma once
// The controls that show and change the character attributes of one client: main and secondary
// fonts, line, background, glyph fill, outline and line stroke, direction, super- and subscript,
// ligatures, kashida, baseline shift, tracking, case and OpenType features. It is no widget: the
// owner makes the controls (the outlets, any of which may be missing) and hands them over; every
// control's action becomes one call on the target client. In the ordinary mode every attribute has
// a value; in the nil-capable mode (a client that supports nil attributes) an attribute may be not
// set, shown by the any-checkboxes (checked means not set) and the popups' any items.
// Main thread only.
#include "app/controls/TQPopover.h"
#include "app/services/TQCharacterAttributesUIClient.h"

#include "model/styles/TQAppliedCharacterAttributes.h"

#include <QColor>
#include <QPointer>
#include <QPushButton>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QMenu;
class QSlider;
class QSpinBox;
class QToolButton;

namespace kavrit {

class TQBlockBasedButton;
class TQFacePopup;
class TQFamilyPopup;
class TQSizePopup;
class TQStrokeTypePopup;
class TQStrokeWeightAbsorelativePopup;
class TQEnumChoicePopupBase;

// A colour well: a swatch whose click opens the colour dialog; an accepted colour is shown and
// reported by colorChosen. No colour (an invalid one) shows an empty swatch crossed out.
class TQColorSwatchButton final : public QPushButton {
    Q_OBJECT
public:
    using Chooser = std::function<std::optional<QColor>(const QColor& current)>;
    explicit TQColorSwatchButton(QWidget* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // QColorDialog unless replaced (tests).
    void setColorChooser(Chooser chooser) { chooser_ = std::move(chooser); }

signals:
    // The colour dialog was accepted.
    void colorChosen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_ = Qt::black;
    Chooser chooser_;
};

// The controls of one owner; a null outlet is skipped.
struct TQCharacterAttributesOutlets {
    TQFamilyPopup* main_font = nullptr;
    TQFacePopup* main_face = nullptr;
    TQSizePopup* main_size = nullptr;
    TQEnumChoicePopupBase* second_script = nullptr;
    TQFamilyPopup* second_font = nullptr;
    TQFacePopup* second_face = nullptr;
    QSlider* second_sizeSlider = nullptr;
    QLineEdit* second_sizeField = nullptr;
    QLineEdit* second_realSize = nullptr;
    QCheckBox* second_size_any = nullptr;
    TQEnumChoicePopupBase* appear_line = nullptr;
    TQEnumChoicePopupBase* background_type_popup = nullptr;
    QCheckBox* background_color_any_checkbox = nullptr;
    TQColorSwatchButton* background_color_well = nullptr;
    TQEnumChoicePopupBase* fill_type_popup = nullptr;
    QCheckBox* fill_color_any_checkbox = nullptr;
    TQColorSwatchButton* fill_color_well = nullptr;
    TQStrokeTypePopup* stroke_type_popup = nullptr;
    TQStrokeWeightAbsorelativePopup* stroke_weight_popup = nullptr;
    QCheckBox* stroke_color_any_checkbox = nullptr;
    TQColorSwatchButton* stroke_color_well = nullptr;
    TQStrokeTypePopup* line_stroke_type_popup = nullptr;
    TQStrokeWeightAbsorelativePopup* line_stroke_weight_popup = nullptr;
    QCheckBox* line_stroke_color_any_checkbox = nullptr;
    TQColorSwatchButton* line_stroke_color_well = nullptr;
    TQEnumChoicePopupBase* appear_direction = nullptr;
    TQEnumChoicePopupBase* appear_supersubType = nullptr;
    QCheckBox* appear_ligatures = nullptr;
    QCheckBox* appear_kashida = nullptr;
    QLineEdit* appear_baselineField = nullptr;
    QDoubleSpinBox* appear_baselineStepper = nullptr;
    QCheckBox* appear_baseline_any = nullptr;
    QLineEdit* appear_trackingField = nullptr;
    QSpinBox* appear_trackingStepper = nullptr;
    QCheckBox* appear_tracking_any = nullptr;
    TQEnumChoicePopupBase* appear_caseType = nullptr;
    QToolButton* opentype_popup = nullptr;
    TQBlockBasedButton* stroke_and_line_button = nullptr;
    QWidget* stroke_and_line_popover_view = nullptr;
    TQBlockBasedButton* script_options_button = nullptr;
    QWidget* script_options_popover_view = nullptr;
};

class TQCharacterAttributesUIController {
public:
    TQCharacterAttributesUIController();
    virtual ~TQCharacterAttributesUIController();
    TQCharacterAttributesUIController(const TQCharacterAttributesUIController&) = delete;
    TQCharacterAttributesUIController& operator=(const TQCharacterAttributesUIController&) = delete;

    // Takes the controls, connects their actions and sets them up (the OpenType menu, the
    // steppers' ranges, the mode's layout, the popover buttons).
    virtual void awakeFromNib(const TQCharacterAttributesOutlets& outlets);
    const TQCharacterAttributesOutlets& outlets() const { return o_; }

    // Not retained; forgets the last snapshot and switches the mode to the client's.
    void setTargetEditor(TQCharacterAttributesUIClient* client);
    TQCharacterAttributesUIClient* targetEditor() const { return target_; }
    void adjustToAppliedAttributes(Ref<const TQAppliedCharacterAttributes> attributes);
    void adjustToLastAttributes();
    const Ref<const TQAppliedCharacterAttributes>& lastAttributes() const { return last_; }
    void clearLastAttributes() { last_ = nullptr; }
    bool enabled() const { return enabled_; }
    // Shows the controls again only when the flag changed.
    void setEnabled(bool enabled);
    bool allowNilAttributes() const { return allowNil_; }
    void adjustForAllowNilAttributes();
    // The main size of the snapshot; 12 without one.
    double referenceFontSize() const;
    double lastSize() const { return lastSize_; }

    // The check marks of the OpenType menu.
    void adjustOpenTypeFeatures(std::uint32_t bits);
    QMenu* opentypeMenu() const { return opentypeMenu_.get(); }

    // The two popovers, shown while they are held.
    TQPopover* strokeAndLinePopover() const { return strokeAndLinePopover_; }
    TQPopover* scriptOptionsPopover() const { return scriptOptionsPopover_; }

private:
    void connectActions();
    void setupOpentypeMenu();
    void setOpentypeFeatureAction(std::uint32_t value, bool checked);
    void disableWithoutAttributes();
    void showAttributes(const TQAppliedCharacterAttributes& a);
    void setColor(const TQAppliedCharacterAttributes& a, const QString& key, const Ref<const TQColorValue>& color,
                  TQColorSwatchButton* well, QCheckBox* any);
    void showPopover(QPointer<TQPopover>& popover, TQBlockBasedButton* button, QWidget* view);
    void setupPopoverButton(TQBlockBasedButton* button, const QString& title);

    // The actions.
    void set(const QString& key, const ObjectRef& value);
    void mainSizeAction();
    void strokeWeightAction(TQStrokeWeightAbsorelativePopup* popup, const QString& key, bool line);
    void secondSizeFieldAction(bool fromField);
    void colorAnyAction(QCheckBox* box, const QString& key, bool white);
    void colorWellAction(TQColorSwatchButton* well, const QString& key);
    void enumAction(TQEnumChoicePopupBase* popup, const QString& key);
    void faceAction(TQFamilyPopup* family, TQFacePopup* face, const QString& key);

    TQCharacterAttributesOutlets o_;
    TQCharacterAttributesUIClient* target_ = nullptr;
    Ref<const TQAppliedCharacterAttributes> last_;
    double lastSize_ = 0;
    bool enabled_ = true;
    bool allowNil_ = false;
    std::unique_ptr<QMenu> opentypeMenu_;
    QPointer<TQPopover> strokeAndLinePopover_;
    QPointer<TQPopover> scriptOptionsPopover_;
    // Holds the popover views while no popover shows them.
    std::unique_ptr<QWidget> popoverViewHolder_;
};

}  // namespace kavrit
