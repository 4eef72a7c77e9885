/*
 * Ties an index object to its record in a soup. The object is built from a soup ID and a key, so
 * its getters read stored values and its setters can be const, because they write to storage and
 * not to members. IndexClass describes that record: its name, its change notice and how its values
 * go to and from XML. New indexes are made by adding the storage first and then wrapping the key
 * it returns. The remaining methods combine stored values, as in the attribute lookup that falls
 * back to the index style.
 */
#include "model/content/TQIndex.h"

#include "model/content/TQIndexModelUtilities.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"

#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQStyleModelServices.h"

#include "base/Log.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"

#include "platform/foundation/StringFormat.h"

namespace kavrit {

namespace {

// Holds no state of its own, so the one instance returned by TQIndex::modelClass() can serve all
// indexes.
class IndexClass final : public TQSoupModelClass {
public:
    QString modelClassName() const override { return QStringLiteral("index"); }
    QString changeNotificationName() const override { return QStringLiteral("TQIndexChanged"); }
    QString className() const override { return QStringLiteral("TQIndex"); }
    // One reader for each stored key. Records are read as an array of plain strings, not as record
    // objects. The text decoding flags here are the counterpart of the encoding flags used when
    // the name is written below.
    TQXMLBuilderMap xmlBuildersDictionary() const override {
        return {
            {TQIndexName, TQStyleModelServices::modelTextBuilder(kTQIndexTextDecodingFlags)},
            {TQIndexDisplayAttributesKey,
             TQXMLDictionaryBuilder::builderWithElementBuilders(TQIndexDisplayAttributeXMLBuilders())},
            {TQIndexRecordsKey, TQXMLNSArrayBuilder::builderWithElementBuilder(TQXMLNSStringBuilder::builder())},
        };
    }
    std::int32_t changeTypeForKey(const QString& key) const override { return key == TQIndexRecordsKey ? 1 : 0; }
    // Handles the two keys whose values need a special form in XML. Other keys, the records among
    // them, go to the base class.
    void encodeDataObjectWithKeyEncoder(const Object& value, const QString& key, TQXMLEncoder& coder) const override {
        if (key == TQIndexName) {
            if (const auto* text = objectCast<const AttributedString>(&value))
                TQEncodeIndexModelTextWithTag(*text, key, kTQIndexTextEncodingFlags, coder);
            // Returns even if the value was not attributed text, so such a value writes nothing
            // and does not reach the base encoder.
            return;
        }
        if (key == TQIndexDisplayAttributesKey) {
            if (const auto* attributes = objectCast<const Dictionary>(&value)) {
                // The converted dictionary is kept in a local reference because the encoder is
                // handed a raw pointer, which must stay valid during the call.
                const Ref<Dictionary> encodable = TQDictionaryByConvertingIndexAttributesToEncodableTypes(*attributes);
                coder.encodeObjectWithTag(encodable.get(), key);
            }
            return;
        }
        TQSoupModelClass::encodeDataObjectWithKeyEncoder(value, key, coder);
    }
    Ref<const TQSoupModelObject> makeRecord(std::uint64_t soupID, const QString& soupKey) const override {
        return makeRef<TQIndex>(soupID, soupKey);
    }
};

}  // namespace

const TQSoupModelClass& TQIndex::modelClass() {
    // Built on the first call and then shared, so callers may keep the reference.
    static const IndexClass shared;
    return shared;
}

void TQIndex::registerSoupModels() {
    registerSoupModelClassForClassName(modelClass(), modelClass().modelClassName());
    registerSoupModelClassForClassName(TQIndexRecord::modelClass(), TQIndexRecord::modelClass().modelClassName());
}

Ref<const TQIndex> TQIndex::indexWithSoupNameIndexDisplayAttributes(TQSoup& soup, const AttributedString* name,
                                                                    const Dictionary* displayAttributes) {
    // Only values that were given get an entry; a null name or null attributes leave their key out
    // of the initial data.
    Dictionary data;
    if (name) data.setObjectForKey(makeRef<AttributedString>(*name), TQIndexName);
    if (displayAttributes) data.setObjectForKey(makeRef<Dictionary>(*displayAttributes), TQIndexDisplayAttributesKey);
    const QString key = soup.addStorageWithModelClassData(modelClass(), &data);
    return makeRef<TQIndex>(soup.soupID(), key);
}

Ref<const AttributedString> TQIndex::name() const {
    return refCast<const AttributedString>(storageValueForKey(TQIndexName));
}

void TQIndex::setName(const Ref<const AttributedString>& name) const {
    // Stores a copy, so later changes to the caller's string don't reach the index. A null name is
    // passed on as a null value.
    setStorageValueForKey(name ? makeRef<AttributedString>(*name) : nullptr, TQIndexName);
}

Ref<const Dictionary> TQIndex::indexDisplayAttributes() const {
    return refCast<const Dictionary>(storageValueForKey(TQIndexDisplayAttributesKey));
}

void TQIndex::setDisplayAttributes(const Dictionary* displayAttributes) const {
    const Ref<const Dictionary> stored = indexDisplayAttributes();
    // Comparing first avoids a write, and whatever a write sets off, when nothing would change;
    // setName has no such check.
    if (TQObjectsOrNilsEqual(static_cast<const Object*>(displayAttributes), stored.get())) return;
    setStorageValueForKey(displayAttributes ? makeRef<Dictionary>(*displayAttributes) : nullptr,
                          TQIndexDisplayAttributesKey);
}

// Looks in two places, the index's own attributes first and the style second. If the index has its
// own value for a key, the style is not consulted, even if it holds a different one. Asking for
// the style's key returns the style itself from the first lookup.
ObjectRef TQIndex::indexDisplayAttributeForKey(const QString& key) const {
    const Ref<const Dictionary> attributes = indexDisplayAttributes();
    if (attributes)
        if (ObjectRef own = attributes->objectForKey(key)) return own;
    const auto* style = attributes ? attributes->valueForKey<TQIndexStyle>(kTQIndexStyleDisplayAttributeKey) : nullptr;
    // Reached with a null style both when there are no display attributes at all and when they
    // lack a style entry.
    if (!style) {
        TQLog_imp(1, QStringLiteral("%1 missing style in index display attributes"),
                  "-[TQIndex indexDisplayAttributeForKey:]");
        return nullptr;
    }
    ObjectRef value = style->attributes()->objectForKey(key);
    if (!value)
        TQLog_imp(1, QStringLiteral("%1 missing %2 attribute in index style %3"),
                  "-[TQIndex indexDisplayAttributeForKey:]", key, style->description());
    return value;
}

// Rebuilds the tree from a flat walk that reports only an indent for each container. This relies
// on parents being visited before their children and siblings in order, since a new node goes
// under the most recently added node of the level above.
TQHierarchicalTreeNodeRef TQIndex::treeRepresentation() const {
    TQHierarchicalTreeNodeRef root = TQHierarchicalTreeNode::hierarchicalTreeNodeWithContent(Ref<const TQIndex>(this));
    walkStructureWithIndent(-1, [&](std::int64_t indent, const TQIndexRecordContainer& container, bool*) {
        TQHierarchicalTreeNode* parent = root.get();
        // Steps down through the last sub-node once per indent level: indent 0 adds to the root,
        // indent 2 adds to the last child of the root's last child. The empty check ends the
        // descent early, so back() is not called on an empty list.
        for (std::int64_t i = 0; i < indent && !parent->subnodes().empty(); ++i)
            parent = parent->subnodes().back().get();
        parent->addSubnode(
            TQHierarchicalTreeNode::hierarchicalTreeNodeWithContent(Ref<const TQIndexRecordContainer>(&container)));
    });
    return root;
}

QString TQIndex::description() const {
    const Ref<const AttributedString> n = name();
    const Ref<const Dictionary> attributes = indexDisplayAttributes();
    QStringList records;
    for (const Ref<const TQIndexRecord>& r : this->records()) records.append(r->description());
    // A missing name prints as an empty string, while missing attributes print as (null).
    return TQFormat(QStringLiteral("TQIndex. name = %1, indexDisplayAttributes=%2, records=%3"),
                    n ? n->string() : QString(), attributes ? attributes->description() : QStringLiteral("(null)"),
                    records.join(QStringLiteral(", ")));
}

}  // namespace kavrit
