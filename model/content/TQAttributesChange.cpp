/*
 * Records what a run's attributes were before a tracked change and carries that record through the
 * archive. Each kind supplies its key, the attributes it extracts and its XML coding; the base
 * class does the comparing, hashing, writing and the common part of reading. A new record starts
 * from extract, which picks the kind's attributes out of the run's full dictionary. A record read
 * back goes through readArchived, then the kind's convertArchived, which only the page kind
 * replaces, and then the constructor.
 */
#include "model/content/TQAttributesChange.h"

#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQListLevel.h"
#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLNSStringBuilder.h"

#include "platform/foundation/Hash.h"

#include <functional>

namespace kavrit {

namespace {

const QString kAuthorAttribute = QStringLiteral("author");
const QString kTimeStampAttribute = QStringLiteral("time-stamp");
const QString kListLevelTag = QStringLiteral("list-level");

// The last format whose page overrides are of the form before 2.9.
constexpr std::uint64_t kLastPre29FormatVersion = 15;

}  // namespace

// Copies the dictionary and turns null into an empty one, so a record always has original
// attributes: comparing, hashing and writing dereference them unchecked.
TQAttributesChange::TQAttributesChange(Ref<const TQChangeAuthor> author, double timeStamp,
                                       const Dictionary* originalAttributes)
    : author_(std::move(author)), timeStamp_(timeStamp),
      originalAttributes_(originalAttributes ? makeRef<Dictionary>(*originalAttributes) : Dictionary::make()) {}

bool TQAttributesChange::isEqualToAttributesChange(const TQAttributesChange& other) const {
    return timeStamp_ == other.timeStamp_ && TQObjectsOrNilsEqual(author_, other.author_) &&
           originalAttributes_->isEqual(*other.originalAttributes_);
}

// The class test comes before the cast, both to make the static_cast valid and to keep the kinds
// apart: a list record and a section record with equal contents are not equal.
bool TQAttributesChange::isEqual(const Object& other) const {
    return &other == this ||
           (isMemberOfClassOf(other) && isEqualToAttributesChange(static_cast<const TQAttributesChange&>(other)));
}

// Built from the same three fields as isEqual, so equal records hash alike. A null author counts
// as 0. The kind is not mixed in, so records of two kinds with the same contents share a hash
// without being equal.
std::size_t TQAttributesChange::hash() const {
    const std::size_t h = TQHashCombine(std::hash<double>()(timeStamp_), author_ ? author_->hash() : 0);
    return TQHashCombine(h, originalAttributes_->hash());
}

bool TQAttributesChange::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    if (!isMemberOfClassOf(other)) return false;
    const auto& o = static_cast<const TQAttributesChange&>(other);
    return timeStamp_ == o.timeStamp_ && TQObjectsOrNilsEqual(author_, o.author_) &&
           originalAttributes_->isDeeplyEqual(*o.originalAttributes_, ignoreStyleIDs);
}

QString TQAttributesChange::description() const {
    return QStringLiteral("%1 %2 %3")
        .arg(className(), author_ ? author_->name() : QStringLiteral("(none)"), originalAttributes_->description());
}

void TQAttributesChange::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (author_)
        coder.addAttributeStringValue(
            kAuthorAttribute, coder.getPooledObjectReferenceForType(author_, TQChangeAuthor::pooledObjectTag()));
    coder.addAttributeDoubleValue(kTimeStampAttribute, timeStamp_);
    // The kind's internalToXML names the child elements, so its xmlToInternal must undo the same
    // names on reading.
    coder.encodeDictionaryWithTagKeyMappings(*originalAttributes_, originalAttributesTag(),
                                             kindAttributeCoding().internalToXML);
}

void TQAttributesChange::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodePooledObjectReferenceForType(ObjectRef(this), kindPooledObjectTag());
}

Ref<TQXMLObjectBuilding> TQAttributesChange::xmlBuilder() { return TQXMLPooledObjectReferenceBuilder::builder(); }

TQAttributesChange::Archived TQAttributesChange::readArchived(TQXMLDecoder& coder,
                                                              const Ref<const Dictionary>& attributes) {
    Archived archived;
    if (attributes) {
        const QString author = attributes->stringForKey(kAuthorAttribute);
        // Without an author attribute the author stays null, matching a record that was written
        // without one.
        if (!author.isEmpty())
            archived.author = refCast<const TQChangeAuthor>(coder.decodePooledObjectForReference(author));
        archived.timeStamp = TQStringDoubleValue(attributes->stringForKey(kTimeStampAttribute));
    }
    archived.originalAttributes = refCast<const Dictionary>(coder.decodeObjectForKey(originalAttributesTag()));
    // An element without the child yields an empty dictionary, so convertArchived is handed a
    // non-null one.
    if (!archived.originalAttributes) archived.originalAttributes = Dictionary::make();
    return archived;
}

Ref<TQXMLObjectBuilding>
TQAttributesChange::originalAttributesBuilder(std::function<TQStyleModelServices::AttributeCoding()> coding) {
    return TQStyleModelServices::attributesDictionaryBuilder(std::move(coding));
}

// Writer, reader and child builder share this name. If they disagreed, readArchived would not find
// the child and would fall back to an empty dictionary.
const QString& TQAttributesChange::originalAttributesTag() {
    static const QString tag = QStringLiteral("original-attributes");
    return tag;
}

// ---- The kinds

const QString& TQCharacterAttributesChange::key() { return kCharacterAttributesChange; }
Ref<Dictionary> TQCharacterAttributesChange::extract(const Dictionary& fullAttributes) {
    return dictionaryByExtractingCharacterAttributes(fullAttributes);
}
TQStyleModelServices::AttributeCoding TQCharacterAttributesChange::attributeCoding() {
    return TQStyleModelServices::characterAttributeCoding();
}

const QString& TQParagraphAttributesChange::key() { return kParagraphAttributesChange; }
Ref<Dictionary> TQParagraphAttributesChange::extract(const Dictionary& fullAttributes) {
    Ref<Dictionary> original = TQDictionaryByExtractingAttributeKeyGroup(fullAttributes, allParagraphAttributeKeys());
    // The level is not taken from the paragraph key group but copied here on its own. A run
    // without one leaves the key out, so its absence is recorded too.
    if (ObjectRef level = fullAttributes.objectForKey(kListLevel))
        original->setObjectForKey(std::move(level), kListLevel);
    return original;
}
TQStyleModelServices::AttributeCoding TQParagraphAttributesChange::attributeCoding() {
    // The paragraph builders (with the character ones, which no paragraph record holds) and the
    // list level.
    TQStyleModelServices::AttributeCoding coding;
    // Only the builders come from the shared coding, not its name maps. The level needs an entry
    // in all three tables: kListLevel is written as list-level, the builder under that tag reads
    // the element, and xmlToInternal turns the tag back into kListLevel.
    coding.builders = TQStyleModelServices::paragraphAndCharacterAttributeCoding().builders;
    coding.builders.insert(kListLevelTag, TQListLevel::xmlBuilder());
    coding.internalToXML.insert(kListLevel, kListLevelTag);
    coding.xmlToInternal.insert(kListLevelTag, kListLevel);
    return coding;
}

const QString& TQListAttributesChange::key() { return kListAttributesChange; }
// Passing false leaves out the list level, which the paragraph record keeps instead.
Ref<Dictionary> TQListAttributesChange::extract(const Dictionary& fullAttributes) {
    return TQDictionaryByExtractingAttributeKeyGroup(fullAttributes, allListAttributeKeys(false));
}
TQStyleModelServices::AttributeCoding TQListAttributesChange::attributeCoding() {
    return TQStyleModelServices::listAttributeCoding();
}

const QString& TQSectionAttributesChange::key() { return kSectionAttributesChange; }
Ref<Dictionary> TQSectionAttributesChange::extract(const Dictionary& fullAttributes) {
    return TQDictionaryByExtractingAttributeKeyGroup(fullAttributes, allSectionAttributeKeys());
}
TQStyleModelServices::AttributeCoding TQSectionAttributesChange::attributeCoding() {
    return TQStyleModelServices::sectionAttributeCoding();
}

const QString& TQPageAttributesChange::key() { return kPageAttributesChange; }
Ref<Dictionary> TQPageAttributesChange::extract(const Dictionary& fullAttributes) {
    return TQDictionaryByExtractingAttributeKeyGroup(fullAttributes, allPageAttributeKeys());
}
TQStyleModelServices::AttributeCoding TQPageAttributesChange::attributeCoding() {
    return TQStyleModelServices::pageAttributeCoding();
}

// Hides the template's pass-through, which is reached as Kind::convertArchived. It is not virtual,
// so its name and parameters must keep fitting that call.
Ref<const Dictionary> TQPageAttributesChange::convertArchived(const Ref<const Dictionary>& archived,
                                                              std::uint64_t version) {
    // Version 15 is still converted, while 16 is returned as read. The null test also guards the
    // lookup below.
    if (version > kLastPre29FormatVersion || !archived) return archived;
    // Without a page style there is nothing to convert by: the overrides are kept as read.
    const auto* pageStyle = archived->valueForKey<TQPageStyle>(kPageStyleKey);
    return pageStyle ? Ref<const Dictionary>(pageStyle->convertOverridesFromPre29(*archived)) : archived;
}

}  // namespace kavrit
