#pragma once
// A document index: a soup record ("index", notice "TQIndexChanged"; a change of its top-level
// records can reorder lists) with a name (model text), its display attributes (the index style
// under "index-style" and overrides, read by the index generator) and its tree of index records.

#include "model/content/TQIndexRecordContainer.h"

#include "base/TQHierarchicalTreeNode.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

namespace kavrit {

class TQSoup;

inline const QString TQIndexName = QStringLiteral("name");
inline const QString TQIndexDisplayAttributesKey = QStringLiteral("index-display-attributes");
inline const QString TQIndexRecordsKey = QStringLiteral("records");
// The display attribute holding the index style.
inline const QString kTQIndexStyleDisplayAttributeKey = QStringLiteral("index-style");

class TQIndex final : public TQIndexRecordContainer {
public:
    using TQIndexRecordContainer::TQIndexRecordContainer;

    static const TQSoupModelClass& modelClass();
    const TQSoupModelClass& soupModelClass() const override { return modelClass(); }
    QString recordsKey() const override { return TQIndexRecordsKey; }
    // Registers the index and index record kinds.
    static void registerSoupModels();

    // A new index holding copies of the name and the display attributes.
    static Ref<const TQIndex> indexWithSoupNameIndexDisplayAttributes(TQSoup& soup, const AttributedString* name,
                                                                      const Dictionary* displayAttributes);

    Ref<const AttributedString> name() const;
    // Always stores.
    void setName(const Ref<const AttributedString>& name) const;
    Ref<const Dictionary> indexDisplayAttributes() const;
    // Stores a copy when different.
    void setDisplayAttributes(const Dictionary* displayAttributes) const;
    // The index's own value of the key, else its index style's (both missing: logged, null).
    ObjectRef indexDisplayAttributeForKey(const QString& key) const;

    // A node holding the index whose sub-nodes mirror the record tree.
    TQHierarchicalTreeNodeRef treeRepresentation() const;
    QString description() const override;
};

}  // namespace kavrit
