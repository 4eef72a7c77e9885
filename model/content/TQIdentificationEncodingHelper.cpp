/*
 * Wraps a single identification string so that it can be written as an attribute and read back
 * from either an attribute or element text.
 */
#include "model/content/TQIdentificationEncodingHelper.h"

#include "base/xml/TQXMLObjectBuilder.h"

namespace kavrit {

namespace {
const QString kIdentification = QStringLiteral("identification");
}  // namespace

void TQIdentificationEncodingHelper::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(kIdentification, identification_);
}

// Created on the first call and shared afterwards; no child builders are needed, as the value is
// never in a child element.
Ref<TQXMLObjectBuilding> TQIdentificationEncodingHelper::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> builder = TQXMLObjectBuilder::forClass<TQIdentificationEncodingHelper>();
    return builder;
}

Ref<const TQIdentificationEncodingHelper>
TQIdentificationEncodingHelper::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
    QString identification = attributes ? attributes->stringForKey(kIdentification) : QString();
    // Covers null attributes, a missing attribute and an empty one alike. If there is no text
    // either, the result holds an empty string.
    if (identification.isEmpty()) identification = coder.contentsString().value_or(QString());
    return makeRef<TQIdentificationEncodingHelper>(std::move(identification));
}

bool TQIdentificationEncodingHelper::isEqual(const Object& other) const {
    const auto* o = objectCast<const TQIdentificationEncodingHelper>(&other);
    return o && o->identification_ == identification_;
}

}  // namespace kavrit
