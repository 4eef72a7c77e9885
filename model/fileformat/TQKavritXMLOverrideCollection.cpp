#include "model/fileformat/TQKavritXMLOverrideCollection.h"

#include "model/fileformat/TQXMLMappings.h"

#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/StringFormat.h"

#include <typeinfo>

namespace kavrit {

namespace {

Ref<const Dictionary> takeEntries(const Dictionary& attributes, const TQKavritXMLOverrideKind& kind) {
    if (!kind.allOverrides) return makeRef<Dictionary>(attributes);
    auto entries = Dictionary::make();
    for (const QString& key : *kind.allOverrides())
        if (ObjectRef value = attributes.objectForKey(key)) entries->setObjectForKey(std::move(value), key);
    return entries;
}

const TQXMLTagMappings& noMapping() {
    static const TQXMLTagMappings none;
    return none;
}

const TQAttributeKeyGroup* characterKeys() { return &allCharacterOverrideKeys(); }
const TQAttributeKeyGroup* paragraphKeys() { return &allParagraphOverrideKeys(); }
const TQAttributeKeyGroup* listKeys() { return &allListLevelOverrideKeys(); }
const TQAttributeKeyGroup* sectionKeys() { return &allSectionOverrideKeys(); }
const TQAttributeKeyGroup* pageKeys() { return &allPageOverrideKeys(); }

}  // namespace

const TQKavritXMLOverrideKind kTQCharacterOverrideKind = {
    characterKeys,
    [] { return &character_internalToXMLMapping(); },
    [] { return &character_xmlToInternalMapping(); },
    character_attributeXMLBuilders,
    "character-overrides",
    "co",
};
const TQKavritXMLOverrideKind kTQParagraphOverrideKind = {
    paragraphKeys, nullptr, nullptr, paragraph_attributeXMLBuilders, "paragraph-overrides", "po",
};
const TQKavritXMLOverrideKind kTQListOverrideKind = {
    listKeys,
    [] { return &list_internalToXMLMapping(); },
    [] { return &list_xmlToInternalMapping(); },
    list_attributeXMLBuilders,
    "list-overrides",
    "lo",
};
const TQKavritXMLOverrideKind kTQSectionOverrideKind = {
    sectionKeys,
    [] { return &section_internalToXMLMapping(); },
    [] { return &section_xmlToInternalMapping(); },
    section_attributeXMLBuilders,
    "section-overrides",
    "so",
};
const TQKavritXMLOverrideKind kTQPageOverrideKind = {
    pageKeys,
    [] { return &page_internalToXMLMapping(); },
    [] { return &page_xmlToInternalMapping(); },
    page_attributeXMLBuilders,
    "page-overrides",
    "pgo",
};
const TQKavritXMLOverrideKind kTQTableCellAttributeKind = {
    nullptr, nullptr, nullptr, table_cell_attributeXMLBuilders, "cell-attributes", "ca",
};

TQKavritXMLOverrideCollection::TQKavritXMLOverrideCollection(const Dictionary& attributes,
                                                             const TQKavritXMLOverrideKind& kind)
    : dict_(takeEntries(attributes, kind)), isEmpty_(kind.allOverrides && dict_->isEmpty()) {}

bool TQKavritXMLOverrideCollection::isEqual(const Object& other) const {
    if (&other == this) return true;
    const auto* o = dynamic_cast<const TQKavritXMLOverrideCollection*>(&other);
    if (!o || typeid(*o) != typeid(*this) || o->isEmpty_ != isEmpty_) return false;
    return isEmpty_ || dict_->isEqual(*o->dict_);
}

std::size_t TQKavritXMLOverrideCollection::hash() const {
    return std::hash<const void*>()(&kind()) ^ (isEmpty_ ? 0 : dict_->hash());
}

QString TQKavritXMLOverrideCollection::description() const {
    return TQFormat(QStringLiteral("<%1> %2"), className(), dict_->description());
}

void TQKavritXMLOverrideCollection::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodePooledObjectReferenceForType(ObjectRef(this), QString::fromLatin1(kind().pooledObjectTag));
}

void TQKavritXMLOverrideCollection::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    const TQKavritXMLOverrideKind& k = kind();
    coder.encodeDictionaryKeyMappings(*dict_, k.internalToXMLMapping ? *k.internalToXMLMapping() : noMapping());
}

Ref<TQXMLObjectBuilding> makePooledObjectXMLBuilder(const TQKavritXMLOverrideKind& kind) {
    return TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
        kind.attributeXMLBuilders(), kind.xmlToInternalMapping ? *kind.xmlToInternalMapping() : noMapping());
}

}  // namespace kavrit
