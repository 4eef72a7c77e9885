/*
 * Keeps an author's changeable fields behind a mutex and moves the author to and from XML in two
 * forms. Each getter and setter locks for its one field, and comparison, description and encoding
 * read those fields through the getters. encodeAsPooledObjectWithTQXMLCoder writes the full author
 * and withTQXMLCoder reads it, while encodeWithTQXMLCoder and xmlBuilder deal only in references
 * to it.
 */
#include "model/content/TQChangeAuthor.h"

#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"

namespace kavrit {

namespace {

const QString kMarkupVisibleAttribute = QStringLiteral("markup-visible");
const QString kAuthorIDAttribute = QStringLiteral("author-id");
const QString kColorAttribute = QStringLiteral("color");
const QString kNameTag = QStringLiteral("name");

// The constructor and setColor both pass through here, so color_ is never null and the encoder can
// dereference color() unchecked.
const TQAuthorColor* colorOrBlue(const TQAuthorColor* color) {
    return color ? color : TQAuthorColor::defaultInstance();
}

// The decimal text as an unsigned 64-bit number; 0 for anything else.
std::uint64_t authorIDFromText(const QString& text) {
    bool ok = false;
    // " 12 " gives 12; "12a" fails, as does 18446744073709551616, one past the largest 64-bit
    // number, and both end as 0.
    const qulonglong value = text.trimmed().toULongLong(&ok, 10);
    return ok ? value : 0;
}

}  // namespace

TQChangeAuthor::TQChangeAuthor(QString name, const TQAuthorColor* color, std::uint64_t authorID, bool markupVisible)
    : name_(std::move(name)), color_(colorOrBlue(color)), authorID_(authorID), markupVisible_(markupVisible) {}

QString TQChangeAuthor::name() const {
    // The returned copy is made while the lock is still held; a returned reference would let
    // setName change the string under its reader.
    const std::lock_guard lock(mutex_);
    return name_;
}

const TQAuthorColor* TQChangeAuthor::color() const {
    const std::lock_guard lock(mutex_);
    return color_;
}

bool TQChangeAuthor::markupVisible() const {
    const std::lock_guard lock(mutex_);
    return markupVisible_;
}

void TQChangeAuthor::setName(const QString& name) const {
    const std::lock_guard lock(mutex_);
    name_ = name;
}

void TQChangeAuthor::setColor(const TQAuthorColor* color) const {
    const std::lock_guard lock(mutex_);
    color_ = colorOrBlue(color);
}

void TQChangeAuthor::setMarkupVisible(bool visible) const {
    const std::lock_guard lock(mutex_);
    markupVisible_ = visible;
}

bool TQChangeAuthor::isEqualToChangeAuthor(const TQChangeAuthor& other) const {
    if (&other == this) return true;
    // Each getter releases its lock before the next is taken, so no thread holds two authors'
    // mutexes and opposite comparisons cannot deadlock. Do not call this with mutex_ held:
    // std::mutex cannot be locked again by its owner. authorID_ is const and needs no lock.
    return name() == other.name() && color() == other.color() && authorID_ == other.authorID_ &&
           markupVisible() == other.markupVisible();
}

bool TQChangeAuthor::isEqual(const Object& other) const {
    return &other == this ||
           (isMemberOfClassOf(other) && isEqualToChangeAuthor(static_cast<const TQChangeAuthor&>(other)));
}

std::size_t TQChangeAuthor::hash() const { return TQHashMix(authorID_); }

QString TQChangeAuthor::description() const {
    return QStringLiteral("TQChangeAuthor %1 (%2)").arg(name()).arg(authorID_);
}

Ref<TQXMLObjectBuilding> TQChangeAuthor::pooledObjectXMLBuilder() {
    // Built once, on the first call. Encoder, builder and withTQXMLCoder must agree on kNameTag,
    // or the name is not found on reading.
    static const Ref<TQXMLObjectBuilding> shared =
        TQXMLObjectBuilder::forClass<TQChangeAuthor>({{kNameTag, stringXMLBuilder()}});
    return shared;
}

void TQChangeAuthor::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeBoolValue(kMarkupVisibleAttribute, markupVisible());
    coder.addAttributeStringValue(kAuthorIDAttribute, QString::number(authorID_));
    coder.addAttributeStringValue(kColorAttribute, color()->tqxmlValue());
    coder.encodeStringWithTag(name(), kNameTag);
}

void TQChangeAuthor::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodePooledObjectReferenceForType(ObjectRef(this), pooledObjectTag());
}

Ref<const TQChangeAuthor> TQChangeAuthor::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
    // Stands in for null attributes and must outlive the reference a, which may be bound to it.
    const Dictionary empty;
    const Dictionary& a = attributes ? *attributes : empty;
    const bool markupVisible = a.stringForKey(kMarkupVisibleAttribute).compare(TQXMLYes, Qt::CaseInsensitive) == 0;
    const std::optional<QString> colorValue =
        a.containsKey(kColorAttribute) ? std::optional<QString>(a.stringForKey(kColorAttribute)) : std::nullopt;
    // Null when the child is missing or is not text; the name is then empty.
    const auto* name = objectCast<const String>(coder.decodeObjectForKey(kNameTag).get());
    return makeRef<TQChangeAuthor>(name ? name->string() : QString(), TQAuthorColor::instanceWithXMLValue(colorValue),
                                   authorIDFromText(a.stringForKey(kAuthorIDAttribute)), markupVisible);
}

Ref<TQXMLObjectBuilding> TQChangeAuthor::xmlBuilder() { return TQXMLPooledObjectReferenceBuilder::builder(); }

}  // namespace kavrit
