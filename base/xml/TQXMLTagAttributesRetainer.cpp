/*
 * Turns the attributes of an XML tag into an object, in one of two ways. One builder hands back
 * the attribute dictionary itself; the other looks up a single attribute and parses its text into
 * a boolean, floating-point, signed or unsigned number. Both take a parser context and ignore it,
 * so the result depends on the attributes alone.
 */
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLConstants.h"

#include <array>
#include <limits>

namespace kavrit {

namespace {
// A digit followed by an exponent mark, as "%0.17g" writes 1e+17.
bool hasExponent(const QString& text) {
    // Starts at 1 so that text[i - 1] exists. Only a lower-case 'e' counts, so the caller lowers
    // the text first; in "1e+17" the match is at index 1.
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == u'e' && text[i - 1] >= u'0' && text[i - 1] <= u'9') return true;
    return false;
}
}  // namespace

Ref<TQXMLTagAttributesRetainer> TQXMLTagAttributesRetainer::builder() { return makeRef<TQXMLTagAttributesRetainer>(); }

ObjectRef TQXMLTagAttributesRetainer::makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                                               TQKavritObjectBuildingParserContext*) const {
    // Absent attributes give an empty dictionary, not a null result.
    return attributes ? ObjectRef(attributes) : ObjectRef(Dictionary::make());
}

Ref<TQXMLNSNumberBuilder> TQXMLNSNumberBuilder::builder() {
    static const Ref<TQXMLNSNumberBuilder> shared = makeRef<TQXMLNSNumberBuilder>();
    return shared;
}

// Null, empty and one-character non-digit values all read as 0. The short forms are tried first,
// before the cost of trimming and lowering a copy.
Ref<const Number> TQXMLNSNumberBuilder::numberFromValue(const QString* value) {
    static const std::array<Ref<const Number>, 10> kDigits = [] {
        std::array<Ref<const Number>, 10> digits;
        for (int i = 0; i < 10; ++i) digits[static_cast<std::size_t>(i)] = Number::withInt(i);
        return digits;
    }();
    if (!value || value->isEmpty()) return kDigits[0];
    const QString& v = *value;
    if (v.size() == 1) {
        const char16_t c = v[0].unicode();
        return c >= u'0' && c <= u'9' ? kDigits[c - u'0'] : kDigits[0];
    }
    if (v.size() == 2 && v.compare(TQXMLNo, Qt::CaseInsensitive) == 0) return Number::withBool(false);
    if (v.size() == 3 && v.compare(TQXMLYes, Qt::CaseInsensitive) == 0) return Number::withBool(true);
    qsizetype from = 0, to = v.size();
    while (from < to && (v[from] == u' ' || v[from] == u'\t')) ++from;
    while (to > from && (v[to - 1] == u' ' || v[to - 1] == u'\t')) --to;
    const QString text = v.mid(from, to - from).toLower();
    if (text == TQXMLYes) return Number::withBool(true);
    if (text == TQXMLNo) return Number::withBool(false);
    // "%0.17g" writes large and small values with an exponent and no full stop.
    if (text.contains(u'.') || hasExponent(text)) return Number::withDouble(TQStringFloatValue(text));
    // Integers are read exactly in 64 bits; a decimal beyond the signed range that fits in 64
    // unsigned bits reads as an unsigned number.
    bool allDigits = !text.isEmpty();
    for (QChar c : text) allDigits = allDigits && c >= u'0' && c <= u'9';
    // The signed maximum, 9223372036854775807, has 19 digits, so anything shorter fits.
    // 9223372036854775808 becomes unsigned; text with a minus sign, or too large for 64 unsigned
    // bits, goes on to the signed reading below.
    if (allDigits && text.size() >= 19) {
        bool ok = false;
        const qulonglong u = text.toULongLong(&ok);
        if (ok && u > qulonglong(std::numeric_limits<std::int64_t>::max())) return Number::withUInt(u);
    }
    return Number::withInt(TQStringIntegerValue(text));
}

ObjectRef TQXMLNSNumberBuilder::makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                                         TQKavritObjectBuildingParserContext*) const {
    // A missing dictionary or value passes null on, which reads as 0.
    const auto* value = attributes ? attributes->valueForKey<String>(TQXMLValue) : nullptr;
    return numberFromValue(value ? &value->string() : nullptr);
}

}  // namespace kavrit
