/*
 * Turns lengths in points into text in a unit and typed text back into points. Both directions
 * choose the unit the same way, the formatter's own or the user's, except that a suffix in the
 * typed text takes precedence when units are shown. Output is written with the user's locale but
 * without grouping, and input is first rewritten as plain ASCII so that a single locale-free
 * conversion can read it.
 */
#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMeasureUnit.h"

#include "base/TQSpecialStrings.h"
#include "base/TQStringValues.h"

#include <QLocale>

#include <algorithm>
#include <optional>
#include <string>

namespace kavrit {

namespace {

// The unit a formatter works in: its own, or the user's; nothing when there is no default unit.
std::optional<std::int32_t> unitValue(bool usesSingleUnit, std::int32_t measureUnit) {
    // The formatter's own value is passed on unchecked; formatting tests its range afterwards.
    if (usesSingleUnit) return measureUnit;
    if (const TQMeasureUnit* unit = TQMeasureUnit::defaultMeasureUnit()) return unit->value();
    return std::nullopt;
}

// Reads a number at the start of the text (after white space) the way the user's locale writes it:
// an optional sign, digits, the locale's decimal separator and digits, an optional exponent.
// Answers the number in single precision and where the text after it starts.
std::optional<float> scanFloat(const QString& text, qsizetype* end) {
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    // Collects the number in a neutral form: ASCII digits, '.' as separator, '-' only when
    // negative.
    std::string ascii;
    // The plain hyphen is accepted beside the locale's minus sign, which in some locales is
    // another character that keyboards do not offer.
    if (text.mid(i).startsWith(minus) || text.mid(i).startsWith(QLatin1Char('-'))) {
        ascii += '-';
        i += text.mid(i).startsWith(minus) ? minus.size() : 1;
    } else if (text.mid(i).startsWith(plus) || text.mid(i).startsWith(QLatin1Char('+'))) {
        i += text.mid(i).startsWith(plus) ? plus.size() : 1;
    }
    // Appends a run of digits and answers its length. Decimal digits of other scripts are
    // converted by their value.
    auto digits = [&] {
        std::size_t count = 0;
        while (i < n && text[i].isDigit() && text[i].digitValue() >= 0) {
            ascii += static_cast<char>('0' + text[i].digitValue());
            ++i;
            ++count;
        }
        return count;
    };
    std::size_t mantissaDigits = digits();
    // Digits are needed on one side of the separator only: with a decimal comma, ",5" and "5," are
    // numbers while "," alone is not.
    if (!decimal.isEmpty() && text.mid(i).startsWith(decimal)) {
        const qsizetype separatorAt = i;
        i += decimal.size();
        ascii += '.';
        const std::size_t fraction = digits();
        if (fraction == 0 && mantissaDigits == 0) i = separatorAt;
        mantissaDigits += fraction;
    }
    if (mantissaDigits == 0) return std::nullopt;
    // An 'e' counts as an exponent only with digits after it. For "2em" the position and the
    // collected text are both put back, leaving 2 as the number and "em" as the rest.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        const qsizetype exponentAt = i;
        const std::size_t before = ascii.size();
        ascii += 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            ascii += static_cast<char>(text[i++].unicode());
        if (digits() == 0) {  // not an exponent after all
            i = exponentAt;
            ascii.resize(before);
        }
    }
    *end = i;
    // The text is plain ASCII now: read in the C locale (overflow gives an infinity).
    return TQStringFloatValue(QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size())));
}

}  // namespace

TQMeasureUnitFormatter::TQMeasureUnitFormatter() : TQMeasureUnitFormatter(TQMeasureUnitFormatterOptions{}) {}

// Zero trimming is not among the options; it is on until setDontTrimZeros turns it off.
TQMeasureUnitFormatter::TQMeasureUnitFormatter(const TQMeasureUnitFormatterOptions& options)
    : usesSingleUnit_(options.usesSingleUnit), showsUnit_(options.showsUnit), precision_(options.precision),
      canBeNegative_(options.canBeNegative), measureUnit_(options.measureUnit) {}

// The initializers have to stay in the order in which the options struct declares its members, as
// the language demands.
TQMeasureUnitFormatter::TQMeasureUnitFormatter(std::int32_t measureUnit, bool usesSingleUnit, bool showsUnit,
                                               std::uint64_t precision, bool canBeNegative)
    : TQMeasureUnitFormatter({.measureUnit = measureUnit,
                              .usesSingleUnit = usesSingleUnit,
                              .showsUnit = showsUnit,
                              .precision = precision,
                              .canBeNegative = canBeNegative}) {}

QString TQMeasureUnitFormatter::stringForObjectValue(const Object* object) const {
    if (const auto* number = objectCast<const Number>(object)) return stringForPointValue(number->doubleValue());
    if (const auto* value = objectCast<const TQFloat>(object)) return stringForPointValue(value->tqfloatValue());
    return QString();
}

QString TQMeasureUnitFormatter::stringForPointValue(double points) const {
    const std::optional<std::int32_t> unit = unitValue(usesSingleUnit_, measureUnit_);
    // Relies on the unit values being the consecutive numbers 0 to 2.
    if (!unit || *unit < TQMeasureUnit::kPoints || *unit > TQMeasureUnit::kInches) return QString();
    QLocale locale;
    // The reader above does not accept group separators, so a grouped 1,234.5 could not be typed
    // back.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // A double has at most 1074 fraction digits; more would only add zeros.
    const int digits = static_cast<int>(std::min<std::uint64_t>(precision_, 1074));
    // With centimetres and precision 3, 28.346456 points become "1.000", are trimmed to "1" and
    // shown as "1 cm". Trimming has to precede the suffix, as it works on the end of the text.
    QString text = locale.toString(points / TQMeasureUnit::pointsPerUnitForValue(*unit), 'f', digits);
    // Only zeros after a decimal separator go: "100" keeps its zeros at precision 0.
    if (!dontTrimZeros_) text = substringByRemovingTrailingZerosAndDecimalPoint(text);
    if (showsUnit_) text = QStringLiteral("%1 %2").arg(text, TQMeasureUnit::suffixForValue(*unit));
    return text;
}

bool TQMeasureUnitFormatter::getObjectValue(ObjectRef* object, const QString& string, QString* errorDescription) const {
    qsizetype end = 0;
    const std::optional<float> number = scanFloat(string, &end);
    if (!number) {
        if (errorDescription) *errorDescription = QStringLiteral("Couldn't convert to tqfloat_t");
        return false;
    }
    // The sign is tested on the number, so "-0" passes even when negative values are refused.
    if (*number < 0 && !canBeNegative_) {
        if (errorDescription) *errorDescription = QStringLiteral("Negative Values are not allowed");
        return false;
    }
    std::optional<std::int32_t> unit;
    if (showsUnit_) {
        const QString rest = string.mid(end);
        // The first suffix found wins, in this order and whatever the case: "2.5 CM" is read as
        // 2.5 * 28.346456, about 70.866 points.
        for (std::int32_t candidate : {TQMeasureUnit::kCentimeters, TQMeasureUnit::kInches, TQMeasureUnit::kPoints}) {
            const QString suffix = TQMeasureUnit::suffixForValue(candidate);
            // An empty suffix has to be skipped, since every text contains the empty string.
            if (!suffix.isEmpty() && rest.contains(suffix, Qt::CaseInsensitive)) {
                unit = candidate;
                break;
            }
        }
    }
    // No recognised suffix, or units not shown: the number counts in the formatter's unit, and as
    // points if there is no default unit either.
    if (!unit) unit = unitValue(usesSingleUnit_, measureUnit_);
    const double points = static_cast<double>(*number) * TQMeasureUnit::pointsPerUnitForValue(unit.value_or(0));
    // The product is computed in double and narrowed only here, so the result is rounded to single
    // precision once more at the end.
    if (object) *object = Number::withDouble(static_cast<float>(points));
    if (errorDescription) errorDescription->clear();
    return true;
}

}  // namespace kavrit
