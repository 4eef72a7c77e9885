/*
 * Implements the non-template helpers for dictionaries, colour names, hexadecimal text, boxed
 * geometry and day counts. They are mostly independent conversions that build a new value and
 * leave their arguments unchanged. Colour texts are translated first and filled with percentages
 * afterwards, while boxed geometry keeps both kinds in one rectangle and tells them apart by a
 * tag.
 */
#include "base/TQFoundationAdditions.h"

#include "base/TQStringValues.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>
#include <functional>

namespace kavrit {

double tqfloatValue(const String& s) { return TQStringDoubleValue(s.string()); }

Ref<Dictionary> dictionaryByAddingEntriesFromDictionary(const Dictionary& d, const Dictionary& other) {
    // Entries are merged into a copy, so d itself keeps its contents.
    Ref<Dictionary> copy = makeRef<Dictionary>(d);
    copy->addEntriesFromDictionary(other);
    return copy;
}

// ---- Colours ----------------------------------------------------------------------------------

namespace {

// The application's main string table, with the English text as key.
QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

QString percent(double component) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", component * 100);  // no decimal point: locale-free
    return QString::fromLatin1(buffer);
}

// Replaces each "%.0f" of a (translated) format by the next value and "%%" by "%"; anything else
// is kept as it is, so a faulty translation cannot misuse an argument.
QString format_percentages(const QString& format, std::initializer_list<double> values) {
    QString out;
    auto next = values.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        // The doubled sign is tested first so that it is consumed as a pair. "grey %.0f%%" with
        // 0.5 becomes "grey 50%".
        if (format[i] == QLatin1Char('%') && i + 1 < format.size() && format[i + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
        } else if (format.mid(i, 4) == QLatin1String("%.0f") && next != values.end()) {
            out += percent(*next++);
            i += 3;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace

QString stringDescription(TQRGBColor c) {
    const double r = c.Red, g = c.Green, b = c.Blue;
    // Names need exact components: 1, 0, 0 is "red", but 0.99, 0, 0 falls through to the
    // percentages.
    if (r == 1 && g == 0 && b == 0) return localized("red");
    if (r == 0 && g == 1 && b == 0) return localized("green");
    if (r == 0 && g == 0 && b == 1) return localized("blue");
    if (r == g && g == b) {
        if (r == 0) return localized("black");
        if (r == 1) return localized("white");
        return format_percentages(localized("grey %.0f%%"), {r});
    }
    return format_percentages(localized("red: %.0f%%, green: %.0f%%, blue: %.0f%%"), {r, g, b});
}

// ---- Data -------------------------------------------------------------------------------------

QString sixteenCharAlphabetRepresentationWithAlphabet(const QByteArray& data, const char* alphabet) {
    QString s;
    s.reserve(data.size() * 2);
    for (const char ch : data) {
        // char may be signed; without the cast, a byte of 0x80 or above could give a negative
        // index. 0xAF selects entries 10 and 15, so the alphabet must hold at least 16 characters.
        const auto byte = static_cast<unsigned char>(ch);
        s += QLatin1Char(alphabet[byte >> 4]);
        s += QLatin1Char(alphabet[byte & 0xF]);
    }
    return s;
}

QString hexStringRepresentation(const QByteArray& data) {
    return sixteenCharAlphabetRepresentationWithAlphabet(data, "0123456789ABCDEF");
}

// ---- Boxed sizes and rectangles ---------------------------------------------------------------

Ref<const TQGeometryValue> TQGeometryValue::withSize(Size s) {
    // The size is stored as a rectangle at the origin, so only the kind separates it from a boxed
    // rectangle with the same numbers.
    return makeRef<TQGeometryValue>(Kind::Size, Rect{{}, s});
}

Ref<const TQGeometryValue> TQGeometryValue::withRect(Rect r) { return makeRef<TQGeometryValue>(Kind::Rect, r); }

bool TQGeometryValue::isEqual(const Object& other) const {
    // The cast yields null for another class, which then compares unequal.
    const auto* o = dynamic_cast<const TQGeometryValue*>(&other);
    return o && o->kind_ == kind_ && o->rect_ == rect_;
}

std::size_t TQGeometryValue::hash() const {
    const std::hash<double> h;
    // The kind is left out, so a size and a rectangle with equal numbers share a hash; isEqual
    // still separates them. The shifts make the position of each number count, so swapping width
    // and height normally changes the result.
    return h(rect_.origin.x) ^ (h(rect_.origin.y) << 1) ^ (h(rect_.size.width) << 2) ^ (h(rect_.size.height) << 3);
}

namespace {

// Uses the fewest digits that read back as the same double, so 0.1 prints as "0.1".
QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

}  // namespace

QString TQGeometryValue::description() const {
    if (kind_ == Kind::Size)
        return QStringLiteral("{%1, %2}").arg(shortest(rect_.size.width), shortest(rect_.size.height));
    return NSStringFromCGRect(rect_);
}

Size tq_CGSizeValue(const Object* value) {
    // A dynamic_cast of a null pointer gives null, so null and foreign objects both end in the
    // zero size.
    const auto* v = dynamic_cast<const TQGeometryValue*>(value);
    return v ? v->sizeValue() : Size{};
}

Rect tq_CGRectValue(const Object* value) {
    const auto* v = dynamic_cast<const TQGeometryValue*>(value);
    return v ? v->rectValue() : Rect{};
}

QString NSStringFromCGRect(Rect r) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(shortest(r.origin.x), shortest(r.origin.y), shortest(r.size.width), shortest(r.size.height));
}

// ---- Dates ------------------------------------------------------------------------------------

std::int64_t countDaysSinceDate(const QDateTime& date, const QDateTime& other) {
    // Both instants are converted to local time first, so that calendar dates and clock times are
    // compared in the same zone.
    const QDateTime to = date.toLocalTime();
    const QDateTime from = other.toLocalTime();
    // This counts date changes only, whatever the time of day. From Monday 18:00 to Wednesday
    // 09:00 it gives 2; adding two days lands on Wednesday 18:00, past the target, so the result
    // drops to 1. Negative counts mirror this towards zero.
    std::int64_t days = from.date().daysTo(to.date());
    // Only whole days count: step back when the last day is not complete.
    if (days > 0 && from.addDays(days) > to)
        --days;
    else if (days < 0 && from.addDays(days) < to)
        ++days;
    return days;
}

}  // namespace kavrit
