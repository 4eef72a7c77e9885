/*
 * Implements the record of a tracked insertion or deletion: its kind, author and time, and
 * optionally the contents it holds while hidden. Methods that vary a record return a new one and
 * leave the original alone. There are two kinds of equality, one by author object and one by
 * author value, each with a hash to match. In XML the record sits in a pool, and
 * encodeWithTQXMLCoder writes only a reference to it.
 */
#include "model/content/TQCharacterInsertionDeletion.h"

#include "model/vocabulary/TQDeepComparison.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hash.h"

#include <array>
#include <functional>

namespace kavrit {

namespace {

const QString kTypeAttribute = QStringLiteral("type");
const QString kIsReplaceAttribute = QStringLiteral("is-replace");
const QString kAuthorAttribute = QStringLiteral("author");
const QString kTimeStampAttribute = QStringLiteral("time-stamp");
const QString kHiddenAttribute = QStringLiteral("hidden");

// The position of a name is the numeric value of its type, so the order must follow the
// enumeration. As a function-local static the list is built at first use, and is ready even if
// called while other static objects are being initialised.
const std::array<QString, 3>& typeValues() {
    static const std::array<QString, 3> values = {QStringLiteral("none"), QStringLiteral("insertion"),
                                                  QStringLiteral("deletion")};
    return values;
}

// Copying keeps a caller who goes on editing its own string from altering the record; null stays
// null and means no contents.
Ref<const AttributedString> copyOf(const AttributedString* s) {
    return s ? Ref<const AttributedString>(makeRef<AttributedString>(*s)) : Ref<const AttributedString>();
}

Ref<const Dictionary> copyOf(const Dictionary* d) {
    return d ? Ref<const Dictionary>(makeRef<Dictionary>(*d)) : Ref<const Dictionary>();
}

bool contentsEqual(const Ref<const AttributedString>& a, const Ref<const AttributedString>& b, bool ignoreStyleIDs) {
    // Also covers two nulls. If just one is null, the next line gives false before anything is
    // dereferenced.
    if (a.get() == b.get()) return true;
    return a && b && TQAttributedStringIsDeeplyEqual(*a, *b, ignoreStyleIDs);
}

bool yes(const Dictionary& a, const QString& key) {
    // "YES" counts as true; any other text, such as "true" or "1", is false.
    return a.stringForKey(key).compare(TQXMLYes, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString characterInsertionDeletionTypeToString(std::int32_t type) {
    // With three names, 0 to 2 pass while -1 and 3 raise. The test must come before the cast to
    // size_t, which would turn -1 into a huge index.
    if (type < 0 || type >= static_cast<std::int32_t>(typeValues().size()))
        TQRaise(kInternalInconsistencyException, QStringLiteral("unknown value for TQCharacterInsertionDeletionType"));
    return typeValues()[static_cast<std::size_t>(type)];
}

TQCharacterInsertionDeletionType characterInsertionDeletionTypeFromString(const QString& text) {
    // The match is exact: "deletion" is found at index 2 and becomes type 2, while "Deletion" or
    // empty text falls through to none. Unlike writing, reading does not raise on an unknown
    // value.
    for (std::size_t i = 0; i < typeValues().size(); ++i)
        if (text == typeValues()[i]) return static_cast<TQCharacterInsertionDeletionType>(i);
    return TQCharacterInsertionDeletionNone;
}

TQCharacterInsertionDeletion::TQCharacterInsertionDeletion(TQCharacterInsertionDeletionType type, bool isReplace,
                                                           Ref<const TQChangeAuthor> author, double timeStamp,
                                                           bool hidden, const AttributedString* contents,
                                                           const Dictionary* nextRangingAttributes)
    : type_(type), isReplace_(isReplace), author_(std::move(author)), timeStamp_(timeStamp), hidden_(hidden),
      contents_(copyOf(contents)), nextRangingAttributes_(copyOf(nextRangingAttributes)) {}

TQCharacterInsertionDeletion::TQCharacterInsertionDeletion(TQCharacterInsertionDeletionType type, bool isReplace,
                                                           Ref<const TQChangeAuthor> author, double timeStamp)
    : TQCharacterInsertionDeletion(type, isReplace, std::move(author), timeStamp, false, nullptr, nullptr) {}

Ref<const TQCharacterInsertionDeletion> TQCharacterInsertionDeletion::copyByRemovingContents() const {
    // The short constructor also clears the hidden flag and drops the next ranging attributes, so
    // this reverses copyBySettingContentsNextRangingAttributes. Type, replace flag, author and
    // time stay.
    return makeRef<TQCharacterInsertionDeletion>(type_, isReplace_, author_, timeStamp_);
}

Ref<const TQCharacterInsertionDeletion> TQCharacterInsertionDeletion::copyBySettingContentsNextRangingAttributes(
    const AttributedString* contents, const Dictionary* nextRangingAttributes) const {
    // The copy is hidden whatever this record was, even when both arguments are null.
    return makeRef<TQCharacterInsertionDeletion>(type_, isReplace_, author_, timeStamp_, true, contents,
                                                 nextRangingAttributes);
}

bool TQCharacterInsertionDeletion::isEqualToCharacterInsertionDeletion(
    const TQCharacterInsertionDeletion& other) const {
    // Authors are compared by address, so records holding separate but equal author objects differ
    // here yet can be deeply equal. Time stamps must match exactly, with no tolerance.
    return type_ == other.type_ && isReplace_ == other.isReplace_ && hidden_ == other.hidden_ &&
           author_.get() == other.author_.get() && timeStamp_ == other.timeStamp_ &&
           contentsEqual(contents_, other.contents_, false);
}

bool TQCharacterInsertionDeletion::isEqual(const Object& other) const {
    return &other == this || (isMemberOfClassOf(other) && isEqualToCharacterInsertionDeletion(
                                                              static_cast<const TQCharacterInsertionDeletion&>(other)));
}

std::size_t TQCharacterInsertionDeletion::hash() const {
    // The factor 4 leaves the two low bits for the flags, so no two combinations collide: a hidden
    // replacing deletion gives 2 * 4 + 2 + 1 = 11, a plain insertion 4. The author's address is
    // hashed because isEqual compares addresses.
    std::size_t h = TQHashCombine(static_cast<std::size_t>(type_) * 4 + (isReplace_ ? 2 : 0) + (hidden_ ? 1 : 0),
                                  std::hash<const void*>()(author_.get()));
    h = TQHashCombine(h, std::hash<double>()(timeStamp_));
    return contents_ ? TQHashCombine(h, contents_->hash()) : h;
}

bool TQCharacterInsertionDeletion::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    if (!isMemberOfClassOf(other)) return false;
    const auto& o = static_cast<const TQCharacterInsertionDeletion&>(other);
    // ignoreStyleIDs matters only to the contents; nothing else compared here refers to styles.
    return type_ == o.type_ && isReplace_ == o.isReplace_ && hidden_ == o.hidden_ &&
           TQObjectsOrNilsEqual(author_, o.author_) && timeStamp_ == o.timeStamp_ &&
           contentsEqual(contents_, o.contents_, ignoreStyleIDs);
}

std::size_t TQCharacterInsertionDeletion::deepHash() const {
    // Uses fewer fields than isDeeplyEqual, so deeply equal records still hash alike. The author's
    // address must stay out, since equal authors may be separate objects.
    return TQHashCombine(static_cast<std::size_t>(type_), std::hash<double>()(timeStamp_));
}

QString TQCharacterInsertionDeletion::description() const {
    // Passing the four texts in one arg call fills all places at once, so a percent sign in the
    // author's name is not taken for a place marker.
    return QStringLiteral("TQCharacterInsertionDeletion %1%2%3 %4")
        .arg(characterInsertionDeletionTypeToString(type_), isReplace_ ? QStringLiteral(" replace") : QString(),
             hidden_ ? QStringLiteral(" hidden") : QString(), author_ ? author_->name() : QStringLiteral("(none)"));
}

Ref<TQXMLObjectBuilding> TQCharacterInsertionDeletion::pooledObjectXMLBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQCharacterInsertionDeletion>();
    return shared;
}

void TQCharacterInsertionDeletion::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(kTypeAttribute, characterInsertionDeletionTypeToString(type_));
    coder.addAttributeBoolValue(kIsReplaceAttribute, isReplace_);
    // A record without an author gets no attribute, which withTQXMLCoder reads back as a null
    // author.
    if (author_)
        coder.addAttributeStringValue(
            kAuthorAttribute, coder.getPooledObjectReferenceForType(author_, TQChangeAuthor::pooledObjectTag()));
    coder.addAttributeDoubleValue(kTimeStampAttribute, timeStamp_);
    // The flag is written but the contents and next ranging attributes are not, and withTQXMLCoder
    // passes null for both. A hidden record therefore comes back hidden and without contents;
    // copyBySettingContentsNextRangingAttributes makes a copy that has them.
    coder.addAttributeBoolValue(kHiddenAttribute, hidden_);
}

void TQCharacterInsertionDeletion::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodePooledObjectReferenceForType(ObjectRef(this), pooledObjectTag());
}

Ref<const TQCharacterInsertionDeletion>
TQCharacterInsertionDeletion::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
    const Dictionary empty;
    const Dictionary& a = attributes ? *attributes : empty;
    const QString author = a.stringForKey(kAuthorAttribute);
    return makeRef<TQCharacterInsertionDeletion>(
        characterInsertionDeletionTypeFromString(a.stringForKey(kTypeAttribute)), yes(a, kIsReplaceAttribute),
        author.isEmpty() ? nullptr : refCast<const TQChangeAuthor>(coder.decodePooledObjectForReference(author)),
        TQStringDoubleValue(a.stringForKey(kTimeStampAttribute)), yes(a, kHiddenAttribute), nullptr, nullptr);
}

Ref<TQXMLObjectBuilding> TQCharacterInsertionDeletion::xmlBuilder() {
    // Reads the reference written by encodeWithTQXMLCoder; the record's own attributes are read
    // through pooledObjectXMLBuilder.
    return TQXMLPooledObjectReferenceBuilder::builder();
}

}  // namespace kavrit
