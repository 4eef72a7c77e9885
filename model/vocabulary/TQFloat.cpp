/*
 * Implements the immutable number object: equality and hashing for use in collections, display
 * texts, and the XML form with its single "value" attribute. The double is written as it is, but
 * TQXMLTQFloatBuilder reads it back through a single-precision conversion, so a round trip can
 * lose digits. Reading goes through that builder, not through withTQXMLCoder, which answers null.
 */
#include "model/vocabulary/TQFloat.h"

#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLConstants.h"

#include "platform/foundation/StringFormat.h"

#include <functional>

namespace kavrit {

Ref<const TQFloat> TQFloat::zero() {
    static const Ref<const TQFloat> shared = makeRef<TQFloat>(0.0);
    return shared;
}

Ref<const TQFloat> TQFloat::floatWithNumber(double number) { return makeRef<TQFloat>(number); }

bool TQFloat::isEqual(const Object& other) const {
    // The class test must come first, because it makes the cast valid.
    return isMemberOfClassOf(other) && isEqualToFloat(static_cast<const TQFloat&>(other));
}

// Negative zero equals zero, so both are hashed as 0.0; equal objects must have equal hashes.
std::size_t TQFloat::hash() const { return std::hash<double>()(number_ == 0 ? 0.0 : number_); }

QString TQFloat::description() const {
    return TQFormat(QStringLiteral("%1, value: %2"), Object::description(), QString::number(number_, 'f', 3));
}

QString TQFloat::stringValueWithMesureUnits() const {
    return TQMeasureUnitFormatter().stringForPointValue(static_cast<float>(number_));
}

void TQFloat::encodeWithTQXMLCoder(TQXMLEncoder& coder) const { coder.addAttributeFloatValue(TQXMLValue, number_); }

Ref<const TQFloat> TQFloat::withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>&) { return nullptr; }

Ref<TQXMLObjectBuilding> TQFloat::xmlBuilder() { return TQXMLTQFloatBuilder::builder(); }

Ref<TQXMLTQFloatBuilder> TQXMLTQFloatBuilder::builder() {
    static const Ref<TQXMLTQFloatBuilder> shared = makeRef<TQXMLTQFloatBuilder>();
    return shared;
}

ObjectRef TQXMLTQFloatBuilder::makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                                        TQKavritObjectBuildingParserContext*) const {
    const QString value = attributes ? attributes->stringForKey(TQXMLValue) : QString();
    return TQFloat::floatWithNumber(TQStringFloatValue(value));
}

}  // namespace kavrit
