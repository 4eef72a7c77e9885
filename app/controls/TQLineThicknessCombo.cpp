#include "app/controls/TQLineThicknessCombo.h"

#include "app/controls/ControlsTr.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>
#include <cstdio>

namespace kavrit {

namespace {

constexpr double kHairline = 0.05;

QString hairline() { return ControlsTr::tr("Hairline"); }

}  // namespace

QString TQLineWeightFormatter::stringForValue(double points) {
    if (std::abs(points - kHairline) <= 0.0001) return hairline();
    // Two significant digits as printf gives them, with the user's decimal separator.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2g", points);
    QString number = QString::fromLatin1(digits);
    number.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return ControlsTr::tr("%1 pt").arg(number);
}

std::optional<double> TQLineWeightFormatter::valueForString(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(hairline(), Qt::CaseInsensitive) == 0) return kHairline;
    // The longest start of the text that reads as a number.
    const QLocale locale;
    for (qsizetype length = trimmed.size(); length > 0; --length) {
        bool ok = false;
        const float value = locale.toFloat(trimmed.left(length), &ok);
        if (ok) return double(value);
    }
    return std::nullopt;
}

TQLineThicknessCombo::TQLineThicknessCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typed weights stay as typed: no completion onto an item.
    setCompleter(nullptr);
    for (double weight : {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 1.0, 2.0, 3.0, 4.0, 5.0})
        addItem(TQLineWeightFormatter::stringForValue(weight), weight);
    setLineThickness(thickness_);
    // A choice from the list, and Return on an item's text, arrive as an activation.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString text = lineEdit()->text();
        if (index >= 0 && text == itemText(index)) {
            setLineThickness(itemData(index).toDouble());
            emit lineThicknessChosen();
        } else {
            take(text);
        }
    });
    // Other typed text: the combo box passes a Return it leaves to the field again, so the text
    // once taken (shown formatted) is not taken twice.
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString text = lineEdit()->text();
        if (findText(text) < 0 && text != TQLineWeightFormatter::stringForValue(thickness_)) take(text);
    });
}

void TQLineThicknessCombo::setLineThickness(double points) {
    thickness_ = points;
    const QSignalBlocker block(this);
    setCurrentIndex(findData(points));
    setEditText(TQLineWeightFormatter::stringForValue(points));
}

void TQLineThicknessCombo::take(const QString& text) {
    const std::optional<double> value = TQLineWeightFormatter::valueForString(text);
    setLineThickness(value.value_or(thickness_));
    if (value) emit lineThicknessChosen();
}

}  // namespace kavrit
