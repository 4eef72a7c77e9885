/*
 * Compares, hashes and stores a line numbering value by passing the work on to its settings
 * object. Off is a null settings pointer throughout, so each method handles null or gives it to a
 * helper that does.
 */
#include "model/styles/TQLineNumbering.h"

#include "model/styles/TQStyleModelServices.h"

#include "base/xml/TQXMLObjectBuilder.h"

namespace kavrit {

namespace {
const QString kAttributes = QStringLiteral("attributes");
}

bool TQLineNumbering::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (this == &other) return true;
    const auto* o = dynamic_cast<const TQLineNumbering*>(&other);
    return o && TQObjectsOrNilsDeeplyEqual(attributes_, o->attributes_, ignoreStyleIDs);
}

// Demands the same class and then compares with style IDs included.
bool TQLineNumbering::isEqual(const Object& other) const {
    if (this == &other) return true;
    return isMemberOfClassOf(other) && isDeeplyEqual(other, false);
}

// Off values all hash to 0, in line with their being equal.
std::size_t TQLineNumbering::hash() const { return attributes_ ? attributes_->hash() : 0; }

void TQLineNumbering::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (attributes_) coder.encodeObjectWithTag(attributes_.get(), kAttributes);
}

// A missing child gives null settings and therefore off, which mirrors what the encoder writes.
Ref<const TQLineNumbering> TQLineNumbering::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    return lineNumberingWithAttributes(refCast<const TQLineNumberingAttributes>(coder.decodeObjectForKey(kAttributes)));
}

Ref<TQXMLObjectBuilding> TQLineNumbering::xmlBuilder() {
    return TQXMLObjectBuilder::forClass<TQLineNumbering>({{kAttributes, TQLineNumberingAttributes::xmlBuilder()}});
}

}  // namespace kavrit
