/*
 * Stores a typed-in locator and converts it to and from XML, with the mark type as an attribute
 * and the text as the element's contents.
 */
#include "model/content/TQIndexManualLocator.h"

#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLObjectBuilder.h"

namespace kavrit {

namespace {
const QString kTypeAttribute = QStringLiteral("type");
}  // namespace

TQIndexManualLocator::TQIndexManualLocator(const TQIndexMarkType* type, QString content)
    : type_(type ? type : TQIndexMarkType::defaultInstance()), content_(std::move(content)) {}

bool TQIndexManualLocator::isEqual(const Object& other) const {
    if (&other == this) return true;
    // Another class of object gives null and so compares as unequal.
    const auto* l = objectCast<const TQIndexManualLocator>(&other);
    return l && isEqualToIndexManualLocator(*l);
}

void TQIndexManualLocator::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(kTypeAttribute, type_->tqxmlValue());
    coder.pushString(content_);
}

// Unlike the format elements, the type comes from the element's attributes, which may be null. A
// missing type is passed on as no value, and missing contents become an empty string.
Ref<const TQIndexManualLocator> TQIndexManualLocator::withTQXMLCoder(TQXMLDecoder& coder,
                                                                     const Ref<const Dictionary>& attributes) {
    const auto* type = attributes ? attributes->valueForKey<String>(kTypeAttribute) : nullptr;
    return makeRef<TQIndexManualLocator>(
        TQIndexMarkType::instanceWithXMLValue(type ? std::optional<QString>(type->string()) : std::nullopt),
        coder.contentsString().value_or(QString(QStringLiteral(""))));
}

Ref<TQXMLObjectBuilding> TQIndexManualLocator::xmlBuilder() {
    // No child builders are given, since the element has only an attribute and text.
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQIndexManualLocator>();
    return shared;
}

}  // namespace kavrit
