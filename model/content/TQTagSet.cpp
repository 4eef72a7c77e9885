/*
 * Implements immutable tags and ordered tag sets, with comparison by value and their XML coding. A
 * set writes its tags as child elements when it is stored in the pool, and elsewhere writes just a
 * reference to that entry. On reading, TQTagSetBuilder attaches a fresh Reader to the element,
 * hands each tag child to the tag builder, and the Reader gathers the results into a new set.
 */
#include "model/content/TQTagSet.h"

#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLNSStringBuilder.h"

#include "platform/foundation/Hash.h"

#include <QHash>

#include <algorithm>

namespace kavrit {

namespace {
// The encoder and builderForChild share this name; if they differed, written tags would not be
// recognised on reading.
const QString kTagTag = QStringLiteral("tag");
}  // namespace

// ---- TQTag

bool TQTag::isEqual(const Object& other) const {
    // The class test must come first, because the static_cast is valid only for a TQTag.
    return isMemberOfClassOf(other) && isEqualToTag(static_cast<const TQTag&>(other));
}

std::size_t TQTag::hash() const { return qHash(value_); }

void TQTag::encodeWithTQXMLCoder(TQXMLEncoder& coder) const { coder.addAttributeStringValue(TQXMLValue, value_); }

Ref<const TQTag> TQTag::withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>&) { return nullptr; }

Ref<TQXMLObjectBuilding> TQTag::xmlBuilder() { return TQXMLTQTagBuilder::builder(); }

Ref<TQXMLTQTagBuilder> TQXMLTQTagBuilder::builder() {
    static const Ref<TQXMLTQTagBuilder> shared = makeRef<TQXMLTQTagBuilder>();
    return shared;
}

ObjectRef TQXMLTQTagBuilder::makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                                      TQKavritObjectBuildingParserContext*) const {
    // The dictionary itself may be null and is tested before the lookup; the element still yields
    // a tag.
    return TQTag::tagWithValue(attributes ? attributes->stringForKey(TQXMLValue) : QString());
}

// ---- TQTagSet

Ref<const TQTagSet> TQTagSet::tagSet() {
    // Other empty sets can exist as separate objects, for instance after toggling the last tag
    // off, so test with isEmpty rather than by comparing with this reference.
    static const Ref<const TQTagSet> empty = makeRef<TQTagSet>();
    return empty;
}

bool TQTagSet::isEqualToTagSet(const TQTagSet& other) const {
    // The form of std::equal with both end iterators returns false for different lengths, so no
    // size check is needed.
    return std::equal(tags_.begin(), tags_.end(), other.tags_.begin(), other.tags_.end(),
                      [](const Ref<const TQTag>& a, const Ref<const TQTag>& b) { return a->isEqualToTag(*b); });
}

bool TQTagSet::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) && isEqualToTagSet(static_cast<const TQTagSet&>(other));
}

std::size_t TQTagSet::hash() const {
    // Tags are folded in by value and in stored order, the same things isEqualToTagSet compares,
    // so equal sets hash alike.
    std::size_t h = tags_.size();
    for (const Ref<const TQTag>& tag : tags_) h = TQHashCombine(h, tag->hash());
    return h;
}

bool TQTagSet::containsTag(const TQTag& tag) const {
    return std::any_of(tags_.begin(), tags_.end(), [&](const Ref<const TQTag>& t) { return t->isEqualToTag(tag); });
}

bool TQTagSet::intersectsWithSet(const TQTagSet& other) const {
    // Walk the shorter set, the receiver's when both are as long.
    const TQTagSet& walked = other.tags_.size() < tags_.size() ? other : *this;
    // Which set is walked does not affect the answer, since tag equality is symmetric.
    const TQTagSet& searched = &walked == this ? other : *this;
    return std::any_of(walked.tags_.begin(), walked.tags_.end(),
                       [&](const Ref<const TQTag>& tag) { return searched.containsTag(*tag); });
}

std::optional<QString> TQTagSet::allTagsString() const {
    // Keeps a set without tags apart from a set whose only tag has an empty value, which gives an
    // empty string.
    if (tags_.empty()) return std::nullopt;
    QString joined;
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        if (i > 0) joined += QLatin1Char(' ');
        // Values are not escaped: the single tag "a b" and the two tags "a" and "b" give the same
        // string.
        joined += tags_[i]->value();
    }
    return joined;
}

Ref<const TQTagSet> TQTagSet::tagSetByTogglingTag(const Ref<const TQTag>& tag) const {
    // Works on a copy, as the receiver is immutable. Toggling a in {a, b, a} gives {b}; toggling
    // it again gives {b, a}, so two toggles need not restore the original. The tag must not be
    // null.
    TQTagArray tags = tags_;
    if (containsTag(*tag))
        std::erase_if(tags, [&](const Ref<const TQTag>& t) { return t->isEqualToTag(*tag); });
    else
        tags.push_back(tag);
    return tagSetWithTags(std::move(tags));
}

Ref<TQXMLObjectBuilding> TQTagSet::pooledObjectXMLBuilder() { return makeRef<TQTagSetBuilder>(); }

void TQTagSet::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    for (const Ref<const TQTag>& tag : tags_) coder.encodeObjectWithTag(tag.get(), kTagTag);
}

void TQTagSet::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodePooledObjectReferenceForType(ObjectRef(this), pooledObjectTag());
}

Ref<const TQTagSet> TQTagSet::withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>&) { return nullptr; }

Ref<TQXMLObjectBuilding> TQTagSet::xmlBuilder() { return TQXMLPooledObjectReferenceBuilder::builder(); }

// ---- TQTagSetBuilder

class TQTagSetBuilder::Reader final : public TQXMLNestingReader {
public:
    using TQXMLNestingReader::TQXMLNestingReader;
    ObjectRef makeObject(TQKavritObjectBuildingParserContext*) override {
        // Moves the gathered tags out, so it is meant to run once, after the children have been
        // read.
        return TQTagSet::tagSetWithTags(std::move(tags_));
    }

protected:
    bool didBuildChild(const QString&, ObjectRef object) override {
        // A child object that is not a tag is dropped without stopping the read, as the result is
        // true either way. Duplicate tags are kept.
        if (const auto* tag = objectCast<const TQTag>(object.get())) tags_.push_back(Ref<const TQTag>(tag));
        return true;
    }

private:
    TQTagArray tags_;
};

std::unique_ptr<TQXMLElementReader> TQTagSetBuilder::attachToParserAttributes(TQXMLParser& parser,
                                                                              const Ref<const Dictionary>&) const {
    // Each element gets its own Reader, so gathered tags never mix between sets. The Reader is
    // given a counted reference to this builder.
    return attach(parser, std::make_unique<Reader>(Ref<const TQXMLNestingBuilder>(this)));
}

const TQXMLObjectBuilding* TQTagSetBuilder::builderForChild(const QString& tag) const {
    // The returned pointer is not owned by the caller; it stays valid while this builder lives.
    return tag == kTagTag ? tagBuilder_.get() : nullptr;
}

}  // namespace kavrit
