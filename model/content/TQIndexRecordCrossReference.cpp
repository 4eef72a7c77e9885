#include "model/content/TQIndexRecordCrossReference.h"

#include "model/content/TQIndexModelUtilities.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQDeepComparison.h"

#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include <QHash>

namespace kavrit {

namespace {
const QString kTypeTag = QStringLiteral("type");
const QString kDirectReferenceIDTag = QStringLiteral("direct-reference-id");
const QString kGenericTextTag = QStringLiteral("generic-text");
}  // namespace

TQIndexRecordCrossReference::TQIndexRecordCrossReference(const TQIndexRecordReferenceType* type,
                                                         std::optional<QString> directReferenceID,
                                                         Ref<const AttributedString> genericText)
    : type_(type ? type : TQIndexRecordReferenceType::defaultInstance()),
      directReferenceID_(std::move(directReferenceID)),
      genericText_(genericText ? makeRef<AttributedString>(*genericText) : nullptr) {}

Ref<const TQIndexRecordCrossReference> TQIndexRecordCrossReference::directReferenceWithRecordID(const QString& id) {
    return makeRef<TQIndexRecordCrossReference>(TQIndexRecordReferenceType::indexRecordReferenceTypeWithValue(0), id,
                                                nullptr);
}

Ref<const TQIndexRecordCrossReference>
TQIndexRecordCrossReference::genericReferenceWithText(Ref<const AttributedString> text) {
    return makeRef<TQIndexRecordCrossReference>(TQIndexRecordReferenceType::indexRecordReferenceTypeWithValue(1),
                                                std::nullopt, std::move(text));
}

bool TQIndexRecordCrossReference::isEqualToIndexRecordReference(const TQIndexRecordCrossReference& other) const {
    return type_ == other.type_ && directReferenceID_ == other.directReferenceID_ &&
           TQObjectIsDeeplyEqual(genericText_, other.genericText_, false);
}

bool TQIndexRecordCrossReference::isEqual(const Object& other) const {
    if (&other == this) return true;
    const auto* r = objectCast<const TQIndexRecordCrossReference>(&other);
    return r && isEqualToIndexRecordReference(*r);
}

std::size_t TQIndexRecordCrossReference::hash() const {
    return qHash(directReferenceID_.value_or(QString())) ^ static_cast<std::size_t>(type_->value());
}

void TQIndexRecordCrossReference::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeObjectWithTag(type_, kTypeTag);
    if (directReferenceID_ && !directReferenceID_->isEmpty())
        coder.encodeStringWithTag(*directReferenceID_, kDirectReferenceIDTag);
    if (genericText_ && genericText_->length() > 0)
        TQEncodeIndexModelTextWithTag(*genericText_, kGenericTextTag, kTQIndexTextEncodingFlags, coder);
}

Ref<const TQIndexRecordCrossReference> TQIndexRecordCrossReference::withTQXMLCoder(TQXMLDecoder& coder,
                                                                                   const Ref<const Dictionary>&) {
    const auto* id = objectCast<const String>(coder.decodeObjectForKey(kDirectReferenceIDTag).get());
    return makeRef<TQIndexRecordCrossReference>(
        objectCast<const TQIndexRecordReferenceType>(coder.decodeObjectForKey(kTypeTag).get()),
        id ? std::optional<QString>(id->string()) : std::nullopt,
        refCast<const AttributedString>(coder.decodeObjectForKey(kGenericTextTag)));
}

Ref<TQXMLObjectBuilding> TQIndexRecordCrossReference::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQIndexRecordCrossReference>({
        {kTypeTag, TQIndexRecordReferenceType::xmlBuilder()},
        {kDirectReferenceIDTag, TQXMLNSStringBuilder::builder()},
        {kGenericTextTag, TQStyleModelServices::modelTextBuilder(kTQIndexTextDecodingFlags)},
    });
    return shared;
}

}  // namespace kavrit
