/*
 * Holds a set of attribute overrides as a value that can be pooled, compared and written as XML. A
 * TQKavritXMLOverrideKind describes each sort of override: the keys it accepts, the name mappings
 * in both directions and the builders for its values. The constructor filters the given attributes
 * by that key group, encodeWithTQXMLCoder writes a reference to the pooled object, and
 * encodeAsPooledObjectWithTQXMLCoder writes the entries themselves. makePooledObjectXMLBuilder is
 * the reading side and uses the reverse mapping of the same kind.
 */
#include "model/fileformat/TQKavritXMLOverrideCollection.h"

#include "model/fileformat/TQXMLMappings.h"

#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/StringFormat.h"

#include <QHash>

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kavrit {

namespace {

// Returned by reference from a static, so a coder or builder can be given it just like a real
// mapping.
const TQXMLTagMappings& noMapping() {
    static const TQXMLTagMappings none;
    return none;
}

// The kinds below store these functions rather than the groups, so a group is fetched when it is
// needed and not while the static kinds are being set up.
const TQAttributeKeyGroup* characterKeys() { return &allCharacterOverrideKeys(); }
const TQAttributeKeyGroup* paragraphKeys() { return &allParagraphOverrideKeys(); }
const TQAttributeKeyGroup* listKeys() { return &allListLevelOverrideKeys(); }
const TQAttributeKeyGroup* sectionKeys() { return &allSectionOverrideKeys(); }
const TQAttributeKeyGroup* pageKeys() { return &allPageOverrideKeys(); }

// Each key's first place in its group.
using KeyPlaces = QHash<QString, qsizetype>;

KeyPlaces placesIn(const TQAttributeKeyGroup& group) {
    KeyPlaces places;
    places.reserve(qsizetype(group.size()));
    // For a group a, b, a the result is a at 0 and b at 1; the repeated a does not move it.
    for (qsizetype i = 0; i < qsizetype(group.size()); ++i)
        if (!places.contains(group[std::size_t(i)])) places.insert(group[std::size_t(i)], i);
    return places;
}

// The groups of the kinds are static tables: their places are made once, on first use. Another
// group is a fault of the caller (std::out_of_range).
const KeyPlaces& placesOf(const TQAttributeKeyGroup* group) {
    static const std::unordered_map<const TQAttributeKeyGroup*, KeyPlaces> places = [] {
        std::unordered_map<const TQAttributeKeyGroup*, KeyPlaces> made;
        for (const TQAttributeKeyGroup* g : {characterKeys(), paragraphKeys(), listKeys(), sectionKeys(), pageKeys()})
            made.emplace(g, placesIn(*g));
        return made;
    }();
    // Found by address, not by content: even an exact copy of a group throws.
    return places.at(group);
}

Ref<const Dictionary> takeEntries(const Dictionary& attributes, const TQKavritXMLOverrideKind& kind) {
    // A kind without a key group takes all attributes, unfiltered.
    if (!kind.allOverrides) return makeRef<Dictionary>(attributes);
    auto entries = Dictionary::make();
    for (const Dictionary::Entry* entry : TQKavritXMLEntriesInGroupOrder(attributes, *kind.allOverrides()))
        entries->setObjectForKey(entry->second, entry->first);
    return entries;
}

}  // namespace

// Gives the entries in the order of the group, whatever order the dictionary has, so the same
// overrides come out the same way each time. With the group a, b, c and attributes c, x, a, the
// places taken are 2 and 0, x is dropped, and the result is a, c. The pointers lead into
// attributes, so they hold only while that dictionary lives and is unchanged.
std::vector<const Dictionary::Entry*> TQKavritXMLEntriesInGroupOrder(const Dictionary& attributes,
                                                                     const TQAttributeKeyGroup& group) {
    const KeyPlaces& places = placesOf(&group);
    std::vector<std::pair<qsizetype, const Dictionary::Entry*>> taken;
    taken.reserve(attributes.count());
    for (const Dictionary::Entry& entry : attributes) {
        const auto place = places.constFind(entry.first);
        // An entry without a value is dropped like a key outside the group.
        if (place != places.constEnd() && entry.second) taken.emplace_back(*place, &entry);
    }
    // No two entries share a place, as each key occurs once in the dictionary, so the sort has
    // just one possible result.
    std::sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Dictionary::Entry*> entries;
    entries.reserve(taken.size());
    for (const auto& [place, entry] : taken) entries.push_back(entry);
    return entries;
}

const TQKavritXMLOverrideKind kTQCharacterOverrideKind = {
    characterKeys,
    [] { return &character_internalToXMLMapping(); },
    [] { return &character_xmlToInternalMapping(); },
    character_attributeXMLBuilders,
    "character-overrides",
    "co",
};
// Has no mappings, so both coding directions fall back to noMapping().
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
// Has no key group either: the attributes are taken as they are, and the collection does not count
// as empty even with no entries.
const TQKavritXMLOverrideKind kTQTableCellAttributeKind = {
    nullptr, nullptr, nullptr, table_cell_attributeXMLBuilders, "cell-attributes", "ca",
};

TQKavritXMLOverrideCollection::TQKavritXMLOverrideCollection(const Dictionary& attributes,
                                                             const TQKavritXMLOverrideKind& kind)
    : dict_(takeEntries(attributes, kind)), isEmpty_(kind.allOverrides && dict_->isEmpty()) {}

bool TQKavritXMLOverrideCollection::isEqual(const Object& other) const {
    if (&other == this) return true;
    const auto* o = dynamic_cast<const TQKavritXMLOverrideCollection*>(&other);
    // The exact class must match, so overrides of two different classes are unequal even with the
    // same entries.
    if (!o || typeid(*o) != typeid(*this) || o->isEmpty_ != isEmpty_) return false;
    return isEmpty_ || dict_->isEqual(*o->dict_);
}

std::size_t TQKavritXMLOverrideCollection::hash() const {
    // Follows isEqual: an empty collection adds 0 instead of its dictionary's hash. The kind goes
    // in by address, so the value holds within one run and must not be stored.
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
    // The mapping used here and the one in makePooledObjectXMLBuilder must undo each other, or a
    // key would come back under another name.
    coder.encodeDictionaryKeyMappings(*dict_, k.internalToXMLMapping ? *k.internalToXMLMapping() : noMapping());
}

Ref<TQXMLObjectBuilding> makePooledObjectXMLBuilder(const TQKavritXMLOverrideKind& kind) {
    return TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
        kind.attributeXMLBuilders(), kind.xmlToInternalMapping ? *kind.xmlToInternalMapping() : noMapping());
}

}  // namespace kavrit
