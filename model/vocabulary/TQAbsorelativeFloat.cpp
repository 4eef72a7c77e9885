/*
 * Makes, compares, describes and codes a number together with a flag for absolute or relative.
 * Equality and hash rest on the same two fields, and the XML form writes both as attributes.
 * Reading ends in the same factory function that other callers use.
 */
#include "model/vocabulary/TQAbsorelativeFloat.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/StringFormat.h"

#include <functional>

namespace kavrit {

Ref<const TQAbsorelativeFloat> TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(double value,
                                                                                         bool isAbsolute) {
    return makeRef<TQAbsorelativeFloat>(value, isAbsolute);
}

bool TQAbsorelativeFloat::isEqualToAbsorelativeFloat(const TQAbsorelativeFloat& other) const {
    return other.value_ == value_ && other.isAbsolute_ == isAbsolute_;
}

bool TQAbsorelativeFloat::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) && isEqualToAbsorelativeFloat(static_cast<const TQAbsorelativeFloat&>(other));
}

std::size_t TQAbsorelativeFloat::hash() const {
    // 0.0 and -0.0 are equal, so both are hashed as 0.0 to keep equal objects on equal hashes. The
    // flag then flips the lowest bit.
    return std::hash<double>()(value_ == 0 ? 0.0 : value_) ^ std::size_t(isAbsolute_);
}

QString TQAbsorelativeFloat::description() const {
    // 12.5 relative ends in "value: 12.500 - Relative".
    return TQFormat(QStringLiteral("%1, value: %2 - %3"), Object::description(), QString::number(value_, 'f', 3),
                    isAbsolute_ ? QStringLiteral("Absolute") : QStringLiteral("Relative"));
}

void TQAbsorelativeFloat::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(TQXMLType, isAbsolute_ ? xml_absolute : xml_relative);
    coder.addAttributeFloatValue(TQXMLValue, value_);
}

Ref<const TQAbsorelativeFloat> TQAbsorelativeFloat::withTQXMLCoder(TQXMLDecoder&,
                                                                   const Ref<const Dictionary>& attributes) {
    const QString type = attributes ? attributes->stringForKey(TQXMLType) : QString();
    const QString value = attributes ? attributes->stringForKey(TQXMLValue) : QString();
    // Only the exact text "relative" clears the flag, so a missing type, an unknown one or null
    // attributes all give an absolute value.
    return absorelativeFloatWithValueIsAbsolute(TQStringFloatValue(value), type != xml_relative);
}

Ref<TQXMLObjectBuilding> TQAbsorelativeFloat::xmlBuilder() {
    return TQXMLObjectBuilder::forClass<TQAbsorelativeFloat>();
}

}  // namespace kavrit
