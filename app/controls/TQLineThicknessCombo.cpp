#include "app/controls/TQLineThicknessCombo.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace kavrit {

namespace {

constexpr double kHairline = 0.05;

QString hairline() { return QCoreApplication::translate("TQLineWeightFormatter", "Hairline"); }

}  // namespace

QString TQLineWeightFormatter::stringForValue(double points) {
    if (std::abs(points - kHairline) <= 0.0001) return hairline();
    return QCoreApplication::translate("TQLineWeightFormatter", "%1 pt").arg(QLocale().toString(points, 'g', 2));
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
    // Return in the field then reaches only the handler below, never the list's matching.
    setDuplicatesEnabled(true);
    for (double weight : {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 1.0, 2.0, 3.0, 4.0, 5.0})
        addItem(TQLineWeightFormatter::stringForValue(weight), weight);
    setLineThickness(thickness_);
    connect(this, &QComboBox::activated, this, [this](int index) {
        setLineThickness(itemData(index).toDouble());
        if (changed_) changed_();
    });
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { take(lineEdit()->text()); });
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
    if (value && changed_) changed_();
}

}  // namespace kavrit
