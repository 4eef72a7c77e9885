#pragma once
// Override collections: the override entries of one attribute dictionary of model text (a run, a
// paragraph, a list, a section, a page range) or the whole attributes of a table cell, pooled by
// content in the archive and referred to by "over" (or "attributes" for cells). Equal entries of
// one kind share one pooled object; collections of different kinds are never equal. A pooled
// collection is read back as a plain dictionary keyed by internal keys, never as a collection.

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <vector>

namespace kavrit {

// The per-kind values of a collection class.
struct TQKavritXMLOverrideKind {
    // The keys taken from an attribute dictionary, in order; null for "every entry" (cells).
    const TQAttributeKeyGroup* (*allOverrides)();
    // Key to XML name (null: the keys are the XML names).
    const TQXMLTagMappings* (*internalToXMLMapping)();
    const TQXMLTagMappings* (*xmlToInternalMapping)();
    const TQXMLBuilderMap& (*attributeXMLBuilders)();
    const char* pooledObjectTag;
    const char* pooledObjectPrefix;
};

// The dictionary builder of a kind's pooled element.
Ref<TQXMLObjectBuilding> makePooledObjectXMLBuilder(const TQKavritXMLOverrideKind& kind);

class TQKavritXMLOverrideCollection : public Object, public TQXMLPooledObjectCoding {
public:
    // The entries held; empty when none was taken.
    const Dictionary& dict() const { return *dict_; }
    bool isEmpty() const { return isEmpty_; }
    virtual const TQKavritXMLOverrideKind& kind() const = 0;

    // Same class, same emptiness, and either both empty or equal entries.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString description() const override;

    // The reference as the current element's text.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // One child per entry, named by its XML name (the key where the kind has no mapping).
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;

protected:
    // Takes the entries of the kind's keys (or all of them) from the attributes.
    TQKavritXMLOverrideCollection(const Dictionary& attributes, const TQKavritXMLOverrideKind& kind);

private:
    Ref<const Dictionary> dict_;
    bool isEmpty_;
};

// The class-side of every kind: its values, the builder of its pooled element (a dictionary
// builder over the kind's builders and XML-to-internal table, made once), no element builder
// (collections are read only from the pooled section).
template <class Self, const TQKavritXMLOverrideKind& Kind>
class TQKavritXMLOverrideCollectionOf : public TQKavritXMLOverrideCollection {
public:
    explicit TQKavritXMLOverrideCollectionOf(const Dictionary& attributes)
        : TQKavritXMLOverrideCollection(attributes, Kind) {}
    static Ref<const Self> collectionWithAttributes(const Dictionary& attributes) { return makeRef<Self>(attributes); }

    const TQKavritXMLOverrideKind& kind() const override { return Kind; }
    QString className() const override { return QString::fromLatin1(Self::kClassName); }

    static QString pooledObjectTag() { return QString::fromLatin1(Kind.pooledObjectTag); }
    static QString pooledObjectPrefix() { return QString::fromLatin1(Kind.pooledObjectPrefix); }
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder() {
        static const Ref<TQXMLObjectBuilding> builder = makePooledObjectXMLBuilder(Kind);
        return builder;
    }
    static Ref<TQXMLObjectBuilding> xmlBuilder() { return nullptr; }
};

// The entries of attributes under the keys of group, one of the kinds' groups (character,
// paragraph, list level, section, page overrides), in the group's order. Looked up entry by
// entry: a dictionary of model text holds a few of its group's many keys.
std::vector<const Dictionary::Entry*> TQKavritXMLEntriesInGroupOrder(const Dictionary& attributes,
                                                                     const TQAttributeKeyGroup& group);

extern const TQKavritXMLOverrideKind kTQCharacterOverrideKind;
extern const TQKavritXMLOverrideKind kTQParagraphOverrideKind;
extern const TQKavritXMLOverrideKind kTQListOverrideKind;
extern const TQKavritXMLOverrideKind kTQSectionOverrideKind;
extern const TQKavritXMLOverrideKind kTQPageOverrideKind;
extern const TQKavritXMLOverrideKind kTQTableCellAttributeKind;

class TQKavritXMLCharacterOverrideCollection final
    : public TQKavritXMLOverrideCollectionOf<TQKavritXMLCharacterOverrideCollection, kTQCharacterOverrideKind> {
public:
    using TQKavritXMLOverrideCollectionOf::TQKavritXMLOverrideCollectionOf;
    static constexpr const char* kClassName = "TQKavritXMLCharacterOverrideCollection";
};

class TQKavritXMLParagraphOverrideCollection final
    : public TQKavritXMLOverrideCollectionOf<TQKavritXMLParagraphOverrideCollection, kTQParagraphOverrideKind> {
public:
    using TQKavritXMLOverrideCollectionOf::TQKavritXMLOverrideCollectionOf;
    static constexpr const char* kClassName = "TQKavritXMLParagraphOverrideCollection";
};

class TQKavritXMLListOverrideCollection final
    : public TQKavritXMLOverrideCollectionOf<TQKavritXMLListOverrideCollection, kTQListOverrideKind> {
public:
    using TQKavritXMLOverrideCollectionOf::TQKavritXMLOverrideCollectionOf;
    static constexpr const char* kClassName = "TQKavritXMLListOverrideCollection";
};

class TQKavritXMLSectionOverrideCollection final
    : public TQKavritXMLOverrideCollectionOf<TQKavritXMLSectionOverrideCollection, kTQSectionOverrideKind> {
public:
    using TQKavritXMLOverrideCollectionOf::TQKavritXMLOverrideCollectionOf;
    static constexpr const char* kClassName = "TQKavritXMLSectionOverrideCollection";
};

class TQKavritXMLPageOverrideCollection final
    : public TQKavritXMLOverrideCollectionOf<TQKavritXMLPageOverrideCollection, kTQPageOverrideKind> {
public:
    using TQKavritXMLOverrideCollectionOf::TQKavritXMLOverrideCollectionOf;
    static constexpr const char* kClassName = "TQKavritXMLPageOverrideCollection";
};

// Keeps the given dictionary whole and is never empty.
class TQKavritXMLTableCellAttributeCollection final
    : public TQKavritXMLOverrideCollectionOf<TQKavritXMLTableCellAttributeCollection, kTQTableCellAttributeKind> {
public:
    using TQKavritXMLOverrideCollectionOf::TQKavritXMLOverrideCollectionOf;
    static constexpr const char* kClassName = "TQKavritXMLTableCellAttributeCollection";
};

}  // namespace kavrit
