/*
 * Implements the inline element that names a target and shows it through a format. A reference is
 * never changed in place: the referenceWith methods build a new one from the old fields, so
 * whoever holds the old one sees no change. modelString turns the reference into a run of
 * placeholder characters that carries the reference itself. For XML, the identifier, length and
 * target are written directly, while the format goes through the pool and only a reference to it
 * is stored.
 */
#include "model/content/TQReference.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"
#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"

#include <QHash>

namespace kavrit {

namespace {

const QString kFormatAttribute = QStringLiteral("format");
const QString kUniqueIDAttribute = QStringLiteral("unique-id");
const QString kModelStringLengthAttribute = QStringLiteral("model-string-length");
const QString kTargetIDTag = QStringLiteral("target-id");

}  // namespace

TQReference::TQReference(QString targetID, Ref<const TQReferenceFormat> format, QString uniqueID,
                         std::uint64_t modelStringLength)
    : targetID_(std::move(targetID)), format_(std::move(format)), uniqueID_(std::move(uniqueID)),
      modelStringLength_(modelStringLength) {}

QString TQReference::generateReferenceUniqueID() { return generateUUIDWithFormat(QStringLiteral("xr-%1")); }

Ref<const TQReference> TQReference::referenceWithNewModelLength(std::uint64_t length) const {
    return makeRef<TQReference>(targetID_, format_, uniqueID_, length);
}

Ref<const TQReference> TQReference::referenceWithNewTargetID(const QString& targetID) const {
    return makeRef<TQReference>(targetID, format_, uniqueID_, modelStringLength_);
}

Ref<const TQReference> TQReference::referenceWithNewUniqueID(const QString& uniqueID) const {
    return makeRef<TQReference>(targetID_, format_, uniqueID, modelStringLength_);
}

Ref<const TQReference> TQReference::referenceWithNewFormat(Ref<const TQReferenceFormat> format) const {
    return makeRef<TQReference>(targetID_, std::move(format), uniqueID_, modelStringLength_);
}

Ref<AttributedString> TQReference::modelString(const Dictionary& surroundingAttributes) const {
    // Attributes need characters to sit on, so a run of length 0 could not carry the reference.
    if (modelStringLength_ == 0) return nullptr;
    const Ref<Dictionary> attributes =
        TQInlineRunAttributesFromSurroundings(surroundingAttributes, TQInlineSurroundings::Tracked);
    return TQInlineRun(TQReferenceCharacter, modelStringLength_, *attributes, kInlineReferenceKey, *this);
}

// Copies from referenceWithNewModelLength stay equal to their source: a reference of 50 characters
// equals its copy of 3.
bool TQReference::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* r = objectCast<const TQReference>(&other);
    return r && r->targetID_ == targetID_ && TQObjectsOrNilsDeeplyEqual(format_, r->format_, ignoreStyleIDs) &&
           r->uniqueID_ == uniqueID_;
}

// The format is left out of the hash. Equal references still hash alike, even where their formats
// are equal only because style IDs are ignored.
std::size_t TQReference::deepHash() const { return TQHashCombine(qHash(targetID_), qHash(uniqueID_)); }

void TQReference::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    // A null format writes no attribute at all.
    if (format_)
        coder.addAttributeStringValue(
            kFormatAttribute, coder.getPooledObjectReferenceForType(format_, TQReferenceFormat::pooledObjectTag()));
    coder.addAttributeStringValue(kUniqueIDAttribute, uniqueID_);
    coder.addAttributeIntValue(kModelStringLengthAttribute, static_cast<std::int64_t>(modelStringLength_));
    // The target is a child element, encoded after the attributes, which XML keeps in the start
    // tag.
    coder.encodeStringWithTag(targetID_, kTargetIDTag);
}

Ref<const TQReference> TQReference::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
    // A missing child, or one that is not a string, gives null here, and the target then becomes a
    // null string.
    const auto* targetID = objectCast<const String>(coder.decodeObjectForKey(kTargetIDTag).get());
    const ObjectRef format =
        attributes ? coder.decodePooledObjectForReference(attributes->stringForKey(kFormatAttribute)) : ObjectRef();
    // Without attributes the reference is still made, with a null format and a null identifier.
    return makeRef<TQReference>(
        targetID ? targetID->string() : QString(), refCast<const TQReferenceFormat>(format),
        attributes ? attributes->stringForKey(kUniqueIDAttribute) : QString(),
        TQReadModelStringLength(attributes.get(), kDefaultModelStringLength, 0,
                                QStringLiteral("-[TQReference initWithTQXMLCoder:attributes:]")));
}

Ref<TQXMLObjectBuilding> TQReference::xmlBuilder() {
    // Only the child element needs a builder; the attributes reach withTQXMLCoder as a dictionary.
    return TQXMLObjectBuilder::forClass<TQReference>({{kTargetIDTag, stringXMLBuilder()}});
}

}  // namespace kavrit
