/*
 * Wraps an object reference that may be null, so that "nothing" can itself be stored as an object.
 * Equality, hashing and XML coding all look through to the wrapped object and treat null as a
 * valid state.
 */
#include "model/vocabulary/TQOptional.h"

#include "model/vocabulary/TQDeepComparison.h"

#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

Ref<const TQOptional> TQOptional::optionalWithObjectOrNil(ObjectRef object) {
    return makeRef<TQOptional>(std::move(object));
}

bool TQOptional::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    // A null cast result means the other object is not an optional, which makes the two unequal.
    const auto* optional = dynamic_cast<const TQOptional*>(&other);
    return optional && TQObjectIsDeeplyEqual(object_.get(), optional->object_.get(), ignoreStyleIDs);
}

bool TQOptional::isEqual(const Object& other) const { return isDeeplyEqual(other, false); }

// Uses the deep hash because isEqual compares deeply; a shallow hash could give equal optionals
// different hashes. The constant serves all empty optionals.
std::size_t TQOptional::hash() const { return object_ ? TQHashMix(object_->deepHash()) : 0x6f707431; }

void TQOptional::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (object_) coder.encodeObjectWithTag(object_.get(), xml_object);
}

Ref<const TQOptional> TQOptional::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    return optionalWithObjectOrNil(coder.decodeObjectForKey(xml_object));
}

Ref<TQXMLObjectBuilding> TQOptional::xmlBuilderWithObjectBuilder(Ref<TQXMLObjectBuilding> builder) {
    TQXMLBuilderMap children;
    // With a null builder no child is registered.
    if (builder) children.insert(xml_object, std::move(builder));
    return TQXMLObjectBuilder::forClass<TQOptional>(std::move(children));
}

Ref<TQXMLObjectBuilding> TQOptional::xmlBuilder() {
    // There is no return after this, so the function relies on TQRaise never returning.
    TQRaise(kInternalInconsistencyException,
            QStringLiteral("%1 should not be called").arg(QStringLiteral("+[TQOptional xmlBuilder]")));
}

}  // namespace kavrit
