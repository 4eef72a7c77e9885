/*
 * Finds the shared instances of enumeration classes by number or XML word, answers their texts and
 * words, and fills printf-like formats with arguments. Each lookup is a linear scan of one class's
 * table, which arrives either as a span or through that class's getInstances function. Reading XML
 * runs from TQEnumBuilder to instanceWithXMLValueIn, and writing runs from encodeWithTQXMLCoder
 * through tqxmlValue, so both directions rest on the same table. Formatting is separate:
 * TQEnumFillFormat walks the format, parsePlaceholder recognizes one placeholder and argumentText
 * writes its argument.
 */
#include "model/vocabulary/TQEnum.h"

#include "base/Log.h"
#include "base/xml/TQXMLConstants.h"

#include <QCoreApplication>

#include <charconv>
#include <cmath>
#include <limits>

namespace kavrit {

TQEnumInstanceEntry TQEnumInstancesMake(std::int32_t value, const QString& xmlValue) {
    return {value, nullptr, xmlValue};
}

QString TQEnumLocalizedString(const char* english) { return QCoreApplication::translate("Localizable", english); }

namespace {

// Narrowing to float before the conversion gives the fewest digits that read back as the same
// float: a double that came from the float 0.1 prints as "0.1", not 0.10000000149011612.
QString shortestFloatText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

// The buffer holds the longest possible result: a sign, 309 digits before the point, the point and
// 99 decimals, the most parsePlaceholder lets through, make 410 characters.
QString fixedText(double value, int precision) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc()) return QString::number(value, 'g', 17);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

enum class Conversion { Object, Whole, Fixed };

// The placeholder starting at format[i] ("%" already seen): its kind, precision and length.
bool parsePlaceholder(const QString& format, qsizetype i, Conversion& kind, int& precision, qsizetype& length) {
    // The length counts from the percent sign, so "%ld" has 3. The outputs mean something only
    // when the answer is true, since precision may be set before a placeholder is rejected.
    const qsizetype n = format.size();
    qsizetype j = i + 1;
    if (j >= n) return false;
    const QChar first = format[j];
    if (first == QLatin1Char('@')) {
        kind = Conversion::Object;
        length = 2;
        return true;
    }
    if (first == QLatin1Char('d') || first == QLatin1Char('i')) {
        kind = Conversion::Whole;
        length = 2;
        return true;
    }
    if (first == QLatin1Char('l') && j + 1 < n &&
        (format[j + 1] == QLatin1Char('d') || format[j + 1] == QLatin1Char('i'))) {
        kind = Conversion::Whole;
        length = 3;
        return true;
    }
    // "%f" keeps 6, while a point resets the precision to 0 for "%.f". At most two digits are
    // read: "%.2f" gives precision 2 and length 4, but "%.123f" stops at the 3, finds no "f" and
    // is rejected.
    precision = 6;
    if (first == QLatin1Char('.')) {
        ++j;
        precision = 0;
        for (int digits = 0; j < n && digits < 2 && format[j].unicode() >= '0' && format[j].unicode() <= '9'; ++digits)
            precision = precision * 10 + (format[j++].unicode() - '0');
    }
    if (j < n && format[j] == QLatin1Char('f')) {
        kind = Conversion::Fixed;
        length = j + 1 - i;
        return true;
    }
    return false;
}

QString argumentText(const TQFormatArgument& argument, Conversion kind, int precision) {
    if (const auto* text = std::get_if<QString>(&argument)) return *text;
    const double number = std::get<double>(argument);
    switch (kind) {
    case Conversion::Object: return shortestFloatText(number);
    case Conversion::Whole: return TQWholeNumberText(number);
    case Conversion::Fixed: return fixedText(number, precision);
    }
    return QString();
}

}  // namespace

// The cast drops the fraction towards zero, so 2.9 gives "2" and -2.9 gives "-2". The limit lies a
// little below 2^63, about 9.223e18, which keeps the cast defined; numbers from 9.2e18 up,
// infinity included, already give the largest 64-bit value.
QString TQWholeNumberText(double number) {
    if (std::isnan(number)) return QStringLiteral("0");
    constexpr double limit = 9.2e18;
    if (number >= limit) return QString::number(std::numeric_limits<std::int64_t>::max());
    if (number <= -limit) return QString::number(std::numeric_limits<std::int64_t>::min());
    return QString::number(static_cast<std::int64_t>(number));
}

QString TQEnumFillFormat(const QString& format, std::initializer_list<TQFormatArgument> arguments) {
    QString out;
    auto next = arguments.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        // Tested before the placeholders, so that "%%" uses up no argument.
        if (i + 1 < format.size() && format[i + 1] == QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        Conversion kind = Conversion::Object;
        int precision = 0;
        qsizetype length = 0;
        // An argument is consumed only by a recognized placeholder: "%x %d" with the argument 3
        // gives "%x 3". Inserted text goes straight to the output and is not scanned again, so a
        // percent sign inside an argument is harmless to the filling.
        if (next != arguments.end() && parsePlaceholder(format, i, kind, precision, length)) {
            out += argumentText(*next++, kind, precision);
            // The loop's own increment steps over the placeholder's last character.
            i += length - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// Matches by identity rather than by value, so entries sharing a number still answer their own
// words.
QString TQEnum::tqxmlValue() const {
    for (const TQEnumInstanceEntry& entry : classInstances())
        if (entry.instance == this) return entry.xmlValue;
    return QString();
}

QString TQEnum::stringDescription() const { return QStringLiteral(""); }

QString TQEnum::imageDescription() const { return QString(); }

bool TQEnum::isDeeplyEqual(const Object& other, bool) const { return &other == this; }

QString TQEnum::description() const { return QStringLiteral("%1 value: %2").arg(Object::description()).arg(value_); }

void TQEnum::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    const QString word = tqxmlValue();
    // A value without a word writes no attribute, and reading such an element back yields the
    // class's first entry, not this value.
    if (!word.isNull()) coder.addAttributeStringValue(TQXMLValue, word);
}

QString TQEnum::localizedTextIn(std::initializer_list<Text> texts) const {
    for (const Text& text : texts)
        if (text.value == value_) return TQEnumLocalizedString(text.english);
    return QStringLiteral("");
}

QString TQEnum::localizedTextIn(std::span<const TQEnumRow> rows) const {
    // A matching row without text ends the search; later rows with the same value are not tried.
    for (const TQEnumRow& row : rows)
        if (row.value == value_) return row.text ? TQEnumLocalizedString(row.text) : QStringLiteral("");
    return QStringLiteral("");
}

TQEnumInstances TQEnum::getInstances() {
    TQLog_imp(1, QStringLiteral("TQEnum:getInstances:Should never get here!"));
    return {};
}

// With duplicate values the earlier entry wins, so the order of a table's rows matters. TQEnumKind
// casts the answer to its own class without a check, so the table must hold instances of that
// class only.
const TQEnum* TQEnum::lookupInstance(std::int32_t value, TQEnumInstances instances) {
    for (const TQEnumInstanceEntry& entry : instances)
        if (entry.value == value) return entry.instance;
    TQLog_imp(1, QStringLiteral("TQEnum:lookupInstance:Can't find instance"));
    return nullptr;
}

QString TQEnum::xmlValueWithInstanceIn(const Object* instance, TQEnumGetInstances theClass) {
    for (const TQEnumInstanceEntry& entry : theClass())
        if (entry.instance == instance) return entry.xmlValue;
    return QString();
}

const TQEnum* TQEnum::instanceWithXMLValueIn(const std::optional<QString>& xmlValue, TQEnumGetInstances theClass) {
    const TQEnumInstances entries = theClass();
    // Guards the fallback below, as front() of an empty span is undefined.
    if (entries.empty()) return nullptr;
    if (xmlValue) {
        // A null QString compares equal to an empty one. Without the null test, an empty attribute
        // would match an entry that has no word instead of falling back to the first entry.
        for (const TQEnumInstanceEntry& entry : entries)
            if (!entry.xmlValue.isNull() && entry.xmlValue == *xmlValue) return entry.instance;
    }
    return entries.front().instance;
}

std::vector<const TQEnum*> TQEnum::allInstancesIn(TQEnumGetInstances theClass) {
    const TQEnumInstances entries = theClass();
    std::vector<const TQEnum*> out;
    out.reserve(entries.size());
    for (const TQEnumInstanceEntry& entry : entries) out.push_back(entry.instance);
    return out;
}

// Missing attributes and a missing "value" both leave word unset, which selects the first entry.
// No new enumeration value is made here, so identity comparison keeps working after reading.
ObjectRef TQEnumBuilder::makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                                  TQKavritObjectBuildingParserContext*) const {
    std::optional<QString> word;
    if (attributes)
        if (const String* s = attributes->valueForKey<String>(TQXMLValue)) word = s->string();
    return ObjectRef(TQEnum::instanceWithXMLValueIn(word, theClass_));
}

}  // namespace kavrit
