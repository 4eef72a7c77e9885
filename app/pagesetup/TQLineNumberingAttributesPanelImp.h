#pragma once
// The line-numbering panel of a section's controls: when numbering restarts (or "None": no
// numbering), the start value (only where the owner may change it), the increment, the notation,
// the counter channel, lines or paragraphs counted, how often a number shows and which lines always
// do, the numbers' position, distance and alignment, the separator rule and the numbers' character
// attributes. It keeps no settings: each edit sends the owner its current line numbering with one
// setting changed, and the controls show the owner's numbering again at the next adjust. Without
// numbering every control but the restart popup shows the defaults, disabled. Showing every line
// disables and clears the three boxes that pick lines out; without a separator rule its weight,
// colour and distance are disabled. Character attributes equal to the numbers' style are not kept
// as overrides. The window is made on the first showing and keeps its frame under
// "LineNumberingAttributes". Main thread only.

#include "app/controls/TQPageSetupPanels.h"

#include <QPointer>

#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace kavrit {

class TQCharacterAttributesButton;
class TQColorSwatchButton;
class TQEnumChoicePopupBase;
class TQEnumPopup;
class TQLineNumberingAttributes;
class TQLineThicknessCombo;
class TQPageSetupPanelWindow;
class TQStrokeTypePopup;
class UserDefaults;

class TQLineNumberingAttributesPanelImp final : public TQLineNumberingAttributesPanel {
public:
    explicit TQLineNumberingAttributesPanelImp(TQLineNumberingAttributesPanelOwner& owner);
    TQLineNumberingAttributesPanelImp(TQLineNumberingAttributesPanelOwner& owner, UserDefaults& defaults);
    ~TQLineNumberingAttributesPanelImp() override;
    TQLineNumberingAttributesPanelImp(const TQLineNumberingAttributesPanelImp&) = delete;
    TQLineNumberingAttributesPanelImp& operator=(const TQLineNumberingAttributesPanelImp&) = delete;

    void showPanel() override;
    // Nothing before the first showing.
    void adjust(bool enable) override;

    // The controls; null before the first showing. The integer and distance fields are spin boxes,
    // field and stepper in one.
    TQPageSetupPanelWindow* panel() const { return panel_; }
    TQEnumPopup* restartModePopup() const { return restartMode_; }
    QSpinBox* startAtField() const { return startAt_; }
    QLabel* startAtCaption() const { return startAtCaption_; }
    QSpinBox* incrementField() const { return increment_; }
    TQEnumChoicePopupBase* numberingTypePopup() const { return numberingType_; }
    TQEnumPopup* numberingChannelPopup() const { return channel_; }
    TQEnumPopup* numberWhatPopup() const { return numberWhat_; }
    QSpinBox* displayEveryField() const { return displayEvery_; }
    QLabel* displayEveryCaption() const { return displayEveryCaption_; }
    QCheckBox* alwaysDisplayFirstCheckbox() const { return alwaysFirst_; }
    QCheckBox* alwaysDisplayLastCheckbox() const { return alwaysLast_; }
    QCheckBox* onlyCountNumberedCheckbox() const { return onlyCountNumbered_; }
    QCheckBox* ignoreEmptyLinesCheckbox() const { return ignoreEmptyLines_; }
    TQEnumPopup* numberingPositionPopup() const { return position_; }
    QDoubleSpinBox* numberingDistanceFromLineField() const { return numberingDistance_; }
    TQEnumPopup* numberingAlignmentPopup() const { return alignment_; }
    TQStrokeTypePopup* seperatorLineTypePopup() const { return lineType_; }
    TQLineThicknessCombo* seperatorWeightCombo() const { return weight_; }
    TQColorSwatchButton* seperatorColorWell() const { return color_; }
    QDoubleSpinBox* seperatorDistanceFromLineField() const { return seperatorDistance_; }
    TQCharacterAttributesButton* characterAttributesButton() const { return characterAttributes_; }

private:
    using Change = std::function<Ref<const TQLineNumberingAttributes>(const TQLineNumberingAttributes& current)>;
    void loadPanel();
    void connectActions();
    void adjustToAttributes(const TQLineNumberingAttributes& a, bool enable);
    void restartModeChosen();
    void characterAttributesChosen();
    // The owner's numbering with the change made to its settings; nothing without numbering.
    void change(const Change& make);

    TQLineNumberingAttributesPanelOwner& owner_;
    UserDefaults& defaults_;
    bool adjusting_ = false;
    QPointer<TQPageSetupPanelWindow> panel_;
    TQEnumPopup* restartMode_ = nullptr;
    QSpinBox* startAt_ = nullptr;
    QLabel* startAtCaption_ = nullptr;
    QSpinBox* increment_ = nullptr;
    TQEnumChoicePopupBase* numberingType_ = nullptr;
    TQEnumPopup* channel_ = nullptr;
    TQEnumPopup* numberWhat_ = nullptr;
    QSpinBox* displayEvery_ = nullptr;
    QLabel* displayEveryCaption_ = nullptr;
    QCheckBox* alwaysFirst_ = nullptr;
    QCheckBox* alwaysLast_ = nullptr;
    QCheckBox* onlyCountNumbered_ = nullptr;
    QCheckBox* ignoreEmptyLines_ = nullptr;
    TQEnumPopup* position_ = nullptr;
    QDoubleSpinBox* numberingDistance_ = nullptr;
    TQEnumPopup* alignment_ = nullptr;
    TQStrokeTypePopup* lineType_ = nullptr;
    TQLineThicknessCombo* weight_ = nullptr;
    TQColorSwatchButton* color_ = nullptr;
    QDoubleSpinBox* seperatorDistance_ = nullptr;
    TQCharacterAttributesButton* characterAttributes_ = nullptr;
};

}  // namespace kavrit
