/*
 * Makes text comments, hands out their identifiers and moves them to and from the archive. On
 * reading, the model-text decoder passes the text and the element's attributes to makeRead, which
 * resolves the author and builds the comment. On writing, the author and time stamp go out as
 * attributes and the text through the installed text coder. Where a comment is used, a reference
 * into the pool is written instead. The identifier counter is shared by the whole process.
 */
#include "model/content/TQAnnotation.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include <atomic>
#include <functional>
#include <limits>

namespace kavrit {

namespace {

const QString kAuthorAttribute = QStringLiteral("author");
const QString kTimeStampAttribute = QStringLiteral("time-stamp");
// Paragraphs and lists, no style references.
constexpr std::uint32_t kContentEncodingFlags = 6;
// The same, the text ended with the end-of-text character.
constexpr std::uint32_t kContentDecodingFlags = 14;

std::atomic<std::uint64_t> gAnnotationIDs{0};

std::uint64_t newAnnotationID() {
    // Zero is how the constructor is asked for a new identifier, so it can't be one itself, and
    // the largest value is kept out too. Around a wrap the counter gives 2^64-2, then the two
    // rejected values, then 1.
    std::uint64_t id = 0;
    do {
        id = TQAnnotation::generateUniqueElementID();
    } while (id == 0 || id == std::numeric_limits<std::uint64_t>::max());
    return id;
}

// Never returns null, so the comment's other methods dereference content_ without a check.
Ref<const AttributedString> contentOrEOT(const AttributedString* content) {
    return content ? makeRef<AttributedString>(*content) : AttributedString::make(QString(QChar(TQEndOfTextCharacter)));
}

// The comment of an element read: its author, time stamp and text.
ObjectRef makeRead(const Ref<const AttributedString>& text, const Ref<const Dictionary>& attributes,
                   TQKavritObjectBuildingParserContext* context) {
    Ref<const TQChangeAuthor> author;
    double timeStamp = 0;
    if (attributes) {
        const QString reference = attributes->stringForKey(kAuthorAttribute);
        if (!reference.isEmpty() && context)
            author = refCast<const TQChangeAuthor>(context->getPooledObjectForReference(reference));
        timeStamp = TQStringDoubleValue(attributes->stringForKey(kTimeStampAttribute));
    }
    return makeRef<TQAnnotation>(std::move(author), timeStamp, text.get());
}

}  // namespace

// annotationIDString_ is made from annotationID_, so the identifier must stay declared before it:
// members are initialized in declaration order, not in the order written here.
TQAnnotation::TQAnnotation(Ref<const TQChangeAuthor> author, double timeStamp, const AttributedString* content,
                           std::uint64_t annotationID)
    : author_(std::move(author)), timeStamp_(timeStamp), content_(contentOrEOT(content)),
      annotationID_(annotationID != 0 ? annotationID : newAnnotationID()),
      annotationIDString_(QString::number(annotationID_)) {}

std::uint64_t TQAnnotation::generateUniqueElementID() {
    // fetch_add returns the old value; adding 1 gives this caller's own number. Relaxed order
    // suffices because no other data is passed along with it.
    return gAnnotationIDs.fetch_add(1, std::memory_order_relaxed) + 1;
}

Ref<const TQAnnotation> TQAnnotation::annotationBySettingContent(const AttributedString& content) const {
    return makeRef<TQAnnotation>(author_, timeStamp_, &content, annotationID_);
}

int TQAnnotation::compareToAnnotation(const TQAnnotation& other) const {
    // Compared, not subtracted: a 64-bit unsigned difference would not fit the int result.
    if (annotationID_ < other.annotationID_) return -1;
    return annotationID_ > other.annotationID_ ? 1 : 0;
}

bool TQAnnotation::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* a = objectCast<const TQAnnotation>(&other);
    return a && TQObjectsOrNilsEqual(author_, a->author_) && timeStamp_ == a->timeStamp_ &&
           TQAttributedStringIsDeeplyEqual(*content_, *a->content_, ignoreStyleIDs);
}

// Hashes the time stamp alone, which deeply equal comments share. The identifier must stay out,
// since comments with different identifiers can be deeply equal.
std::size_t TQAnnotation::deepHash() const { return std::hash<double>()(timeStamp_); }

QString TQAnnotation::description() const {
    return QStringLiteral("TQAnnotation %1 %2").arg(annotationIDString_, content_->string());
}

Ref<TQXMLObjectBuilding> TQAnnotation::pooledObjectXMLBuilder() {
    return TQStyleModelServices::modelTextContainerBuilder(&makeRead, kContentDecodingFlags);
}

void TQAnnotation::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (author_)
        coder.addAttributeStringValue(
            kAuthorAttribute, coder.getPooledObjectReferenceForType(author_, TQChangeAuthor::pooledObjectTag()));
    coder.addAttributeDoubleValue(kTimeStampAttribute, timeStamp_);
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        textCoder->encodeString(*content_, coder, kContentEncodingFlags);
}

void TQAnnotation::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodePooledObjectReferenceForType(ObjectRef(this), pooledObjectTag());
}

Ref<TQXMLObjectBuilding> TQAnnotation::xmlBuilder() { return TQXMLPooledObjectReferenceBuilder::builder(); }

}  // namespace kavrit
