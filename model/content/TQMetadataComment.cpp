#include "model/content/TQMetadataComment.h"

#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include <QHash>

namespace kavrit {

namespace {
const QString kContentTag = QStringLiteral("content");
}  // namespace

Ref<const TQMetadataComment> TQMetadataComment::comment() {
    static const Ref<const TQMetadataComment> empty = makeRef<TQMetadataComment>();
    return empty;
}

bool TQMetadataComment::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) && static_cast<const TQMetadataComment&>(other).content_ == content_;
}

std::size_t TQMetadataComment::hash() const { return qHash(content_); }

Ref<TQXMLObjectBuilding> TQMetadataComment::pooledObjectXMLBuilder() {
    static const Ref<TQXMLObjectBuilding> shared =
        TQXMLObjectBuilder::forClass<TQMetadataComment>({{kContentTag, stringXMLBuilder()}});
    return shared;
}

void TQMetadataComment::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeStringWithTag(content_, kContentTag);
}

void TQMetadataComment::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodePooledObjectReferenceForType(ObjectRef(this), pooledObjectTag());
}

Ref<const TQMetadataComment> TQMetadataComment::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    const auto* content = objectCast<const String>(coder.decodeObjectForKey(kContentTag).get());
    return metadataCommentWithContent(content ? content->string() : QString());
}

Ref<TQXMLObjectBuilding> TQMetadataComment::xmlBuilder() { return TQXMLPooledObjectReferenceBuilder::builder(); }

}  // namespace kavrit
