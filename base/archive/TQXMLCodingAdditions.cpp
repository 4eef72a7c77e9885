/*
 * Writes foundation values into the element the encoder currently has open, and converts
 * four-character codes to and from text. TQXMLEncodeFoundationValue picks the overload by runtime
 * type; arrays and sets hand each member back to the coder, so nested values recurse through it.
 * The two code functions keep no state and agree on two forms, told apart by length: four
 * characters, or "0x" with eight hex digits.
 */
#include "base/archive/TQXMLCodingAdditions.h"

#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include <limits>

namespace kavrit {

// The value becomes an attribute, so the element must be open and still without content when this
// runs.
void encodeWithTQXMLCoder(const Number& number, TQXMLEncoder& coder) {
    switch (number.kind()) {
    case Number::Kind::Bool: coder.addAttributeBoolValue(TQXMLValue, number.boolValue()); break;
    case Number::Kind::Int: coder.addAttributeIntValue(TQXMLValue, number.intValue()); break;
    case Number::Kind::UInt:
        // The integer attribute takes a signed 64-bit value. Anything larger, such as
        // 9223372036854775808, goes out as decimal text, since a cast would make it negative.
        if (number.unsignedValue() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            coder.addAttributeIntValue(TQXMLValue, number.intValue());
        else
            coder.addAttributeStringValue(TQXMLValue, QString::number(qulonglong(number.unsignedValue())));
        break;
    case Number::Kind::Double:
        // Narrowing to float first limits the stored value to float precision: 0.1 is passed on as
        // about 0.100000001.
        coder.addAttributeFloatValue(TQXMLValue, static_cast<double>(static_cast<float>(number.doubleValue())));
        break;
    }
}

void encodeWithTQXMLCoder(const String& string, TQXMLEncoder& coder) { coder.pushString(string.string()); }

void encodeWithTQXMLCoder(const Array& array, TQXMLEncoder& coder) {
    for (const ObjectRef& member : array) coder.encodeObjectWithTag(member.get(), TQGenericArrayAlementTag);
}

void encodeWithTQXMLCoder(const Set& set, TQXMLEncoder& coder) {
    for (const ObjectRef& member : set) coder.encodeObjectWithTag(member.get(), TQGenericArrayAlementTag);
}

void encodeWithTQXMLCoder(const Dictionary& dictionary, TQXMLEncoder& coder) {
    // With no mappings, each key itself names its element, so keys must be valid XML names.
    coder.encodeDictionaryKeyMappings(dictionary, {});
}

bool TQXMLEncodeFoundationValue(const Object& value, TQXMLEncoder& coder) {
    if (const auto* n = objectCast<const Number>(&value))
        encodeWithTQXMLCoder(*n, coder);
    else if (const auto* s = objectCast<const String>(&value))
        encodeWithTQXMLCoder(*s, coder);
    else if (const auto* a = objectCast<const Array>(&value))
        encodeWithTQXMLCoder(*a, coder);
    else if (const auto* d = objectCast<const Dictionary>(&value))
        encodeWithTQXMLCoder(*d, coder);
    else if (const auto* set = objectCast<const Set>(&value))
        encodeWithTQXMLCoder(*set, coder);
    else
        return false;
    // False is returned before anything is written, so the caller can still try another form.
    return true;
}

Ref<TQXMLObjectBuilding> numberXMLBuilder() { return TQXMLNSNumberBuilder::builder(); }
Ref<TQXMLObjectBuilding> stringXMLBuilder() { return TQXMLNSStringBuilder::builder(); }

namespace {

constexpr int kHexFormLength = 10;  // "0x" and eight digits

// XML 1.0 permits only tab, line feed and carriage return below 0x20.
bool isXMLCharacterByte(std::uint8_t byte) { return byte >= 0x20 || byte == 0x09 || byte == 0x0A || byte == 0x0D; }

}  // namespace

QString TQXMLFourCharCodeText(std::uint32_t code) {
    QString text(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i) {
        const auto byte = std::uint8_t(code >> (24 - 8 * i));
        // One unprintable byte switches the whole code to hex: 0x0000001F gives "0x0000001F".
        // Padding keeps the length at ten, which the reader requires.
        if (!isXMLCharacterByte(byte))
            return QStringLiteral("0x") + QString::number(code, 16).rightJustified(8, u'0').toUpper();
        text[i] = QChar(char16_t(byte));
    }
    return text;
}

std::optional<std::uint32_t> TQXMLFourCharCodeFromText(const QString& text) {
    if (text.size() == 4) {
        std::uint32_t code = 0;
        // The first character lands in the top byte, so "TEXT" gives 0x54455854.
        for (int i = 0; i < 4; ++i) code += std::uint32_t(text[i].unicode()) << (24 - 8 * i);
        return code;
    }
    if (text.size() != kHexFormLength || !text.startsWith(QLatin1String("0x"))) return std::nullopt;
    std::uint32_t code = 0;
    for (int i = 2; i < kHexFormLength; ++i) {
        const char16_t c = text[i].unicode();
        std::uint32_t digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            return std::nullopt;
        // Exactly eight digits fill the 32 bits, so no digit is shifted out.
        code = code << 4 | digit;
    }
    return code;
}

}  // namespace kavrit
