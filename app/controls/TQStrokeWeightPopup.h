#pragma once
// The stroke weight popup: common absolute (points) and relative (percent of the font size)
// weights, one slot showing the last other weight, and "Other...", which asks for any weight in
// the absolute-or-relative panel, where switching the unit converts the number typed. Items carry
// TQAbsorelativeFloat weights, the any item the null marker. Main thread only.
#include "app/controls/TQModalPanels.h"
#include "app/services/TQPopupButton.h"

#include "model/vocabulary/TQAbsorelativeFloat.h"

class QComboBox;
class QLineEdit;

namespace kavrit {

struct TQAbsorelativeRequest {
    Ref<const TQAbsorelativeFloat> initialValue;
    QString title;
    QString caption;
    QString absoluteTitle;
    QString relativeTitle;
    double referenceFontSize = 0;  // points
    // The points 1 percent stands for are referenceFontSize * conversionFactor / 100.
    double conversionFactor = 0;
};

class TQAbsorelativeGetterPanel final : public TQModalPanel {
    Q_OBJECT
public:
    explicit TQAbsorelativeGetterPanel(QWidget* parent = nullptr);
    // The weight entered, absolute when the first unit is chosen; null when cancelled.
    Ref<const TQAbsorelativeFloat> getAbsorelativeFloat(const TQAbsorelativeRequest& request);

private:
    // Converts the number into the unit chosen (0 absolute, 1 relative); the number stays when
    // the reference size times the factor is not above 0.
    void unitChosen(int unit);

    QLineEdit* field_;
    QComboBox* unit_;
    QLabel* caption_;
    double referenceFontSize_ = 0;
    double conversionFactor_ = 0;
    bool lastIsAbsolute_ = true;
};

class TQStrokeWeightAbsorelativePopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQStrokeWeightAbsorelativePopup(QWidget* parent = nullptr);

    void buildMenu();
    void setAllowNilValue(bool allow);
    // Shown at the next rebuild.
    void setOtherValue(const Ref<const TQAbsorelativeFloat>& weight) { otherValue_ = weight; }
    const Ref<const TQAbsorelativeFloat>& otherValue() const { return otherValue_; }
    // Selects the weight's item; a weight without one becomes the other value. The null marker
    // selects the any item (none without it).
    void setStrokeWeight(const ObjectRef& weight);
    // The weight chosen, or the null marker for the any item. "Other..." asks the panel, from the
    // current weight, and shows what it answers, or the current weight when cancelled (then null
    // is answered).
    ObjectRef getStrokeWeightWithCurrentValue(const Ref<const TQAbsorelativeFloat>& current, double fontSize,
                                              double conversionFactor);

private:
    bool allowNilValue_ = false;
    Ref<const TQAbsorelativeFloat> otherValue_;
    ObjectRef otherMarker_;
};

}  // namespace kavrit
