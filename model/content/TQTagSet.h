#pragma once
// Tags and tag sets: the short words users file autotitles, bookmarks, story points and records
// under, and filter the outline and story panes by. Both are immutable values; a tag set keeps its
// tags in the order they were added, and the order is part of its value. Tag sets are pooled in
// the archive ("tag-set", references "ts-<n>"): each distinct set is written once.

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <optional>
#include <vector>

namespace kavrit {

class TQTag final : public Object, public TQXMLCoding {
public:
    explicit TQTag(QString value) : value_(std::move(value)) {}
    static Ref<const TQTag> tagWithValue(const QString& value) { return makeRef<TQTag>(value); }

    // Compared exactly: case matters.
    const QString& value() const { return value_; }
    QString description() const override { return value_; }

    bool isEqualToTag(const TQTag& other) const { return value_ == other.value_; }
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    std::size_t deepHash() const override { return hash(); }

    // The attribute "value" with the tag's text.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Never used: tags are made by their builder.
    static Ref<const TQTag> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // The shared TQXMLTQTagBuilder.
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    QString value_;
};

// Reads one tag element: a tag of the attribute "value" (the empty text when it is missing).
class TQXMLTQTagBuilder final : public TQXMLTagAttributesRetainer {
public:
    static Ref<TQXMLTQTagBuilder> builder();
    ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                       TQKavritObjectBuildingParserContext* context) const override;
};

using TQTagArray = std::vector<Ref<const TQTag>>;

class TQTagSet final : public Object, public TQXMLPooledObjectCoding {
public:
    explicit TQTagSet(TQTagArray tags = {}) : tags_(std::move(tags)) {}
    static Ref<const TQTagSet> tagSetWithTags(TQTagArray tags) { return makeRef<TQTagSet>(std::move(tags)); }
    // The shared empty set.
    static Ref<const TQTagSet> tagSet();

    // The tags in the order they were added.
    const TQTagArray& tags() const { return tags_; }
    bool isEmpty() const { return tags_.empty(); }

    // Equal tags in the same order: {a, b} differs from {b, a}.
    bool isEqualToTagSet(const TQTagSet& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    std::size_t deepHash() const override { return hash(); }

    bool containsTag(const TQTag& tag) const;
    // Some tag of one set equals some tag of the other; false when either is empty.
    bool intersectsWithSet(const TQTagSet& other) const;
    // The values joined by one space, in order; nothing for a set without tags.
    std::optional<QString> allTagsString() const;
    QString description() const override { return allTagsString().value_or(QString()); }
    // Without the tag (every copy of it) when the set holds it, else with the tag at the end.
    Ref<const TQTagSet> tagSetByTogglingTag(const Ref<const TQTag>& tag) const;

    // ---- Pooled coding
    static QString pooledObjectTag() { return QStringLiteral("tag-set"); }
    static QString pooledObjectPrefix() { return QStringLiteral("ts"); }
    // A TQTagSetBuilder.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    // One child "tag" per tag, in order.
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The set's pooled reference as the element's text.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Never used: sets are made by their builder.
    static Ref<const TQTagSet> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // Resolves a reference to a pooled set.
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    TQTagArray tags_;
};

// Reads the pooled tag-set element: a set of its "tag" children (the empty set without any).
class TQTagSetBuilder final : public TQXMLNestingBuilder {
public:
    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override;
    const TQXMLObjectBuilding* builderForChild(const QString& tag) const override;

private:
    class Reader;
    Ref<TQXMLObjectBuilding> tagBuilder_ = TQTag::xmlBuilder();
};

}  // namespace kavrit
