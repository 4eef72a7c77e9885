#pragma once
// The combo box of line thicknesses in points, with its formatter: 0.05 point reads "Hairline",
// any other weight "v pt" with two significant digits in the user's number format. A typed text
// is read from its start ("Hairline", or a number followed by anything); text that reads as no
// number keeps the thickness shown before. Main thread only.
#include <QComboBox>

#include <functional>
#include <optional>

namespace kavrit {

class TQLineWeightFormatter {
public:
    static QString stringForValue(double points);
    // Nothing when the text starts with no number.
    static std::optional<double> valueForString(const QString& text);
};

class TQLineThicknessCombo final : public QComboBox {
    Q_OBJECT
public:
    // Editable, with the eleven weights from the hairline to 5 points.
    explicit TQLineThicknessCombo(QWidget* parent = nullptr);

    double lineThickness() const { return thickness_; }
    void setLineThickness(double points);

signals:
    // A weight was chosen from the list or typed and ended with Return.
    void lineThicknessChosen();

private:
    void take(const QString& text);

    double thickness_ = 1.0;
};

}  // namespace kavrit
