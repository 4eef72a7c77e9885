#include "base/archive/TQXMLCodingAdditions.h"

#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include <limits>

namespace kavrit {

void encodeWithTQXMLCoder(const Number& number, TQXMLEncoder& coder) {
    switch (number.kind()) {
    case Number::Kind::Bool: coder.addAttributeBoolValue(TQXMLValue, number.boolValue()); break;
    case Number::Kind::Int: coder.addAttributeIntValue(TQXMLValue, number.intValue()); break;
    case Number::Kind::UInt:
        if (number.unsignedValue() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            coder.addAttributeIntValue(TQXMLValue, number.intValue());
        else
            coder.addAttributeStringValue(TQXMLValue, QString::number(qulonglong(number.unsignedValue())));
        break;
    case Number::Kind::Double:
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
    return true;
}

Ref<TQXMLObjectBuilding> numberXMLBuilder() { return TQXMLNSNumberBuilder::builder(); }
Ref<TQXMLObjectBuilding> stringXMLBuilder() { return TQXMLNSStringBuilder::builder(); }

}  // namespace kavrit
