#pragma once
// Index records: the entries of a document index, soup records ("index-record", notice
// "TQIndexRecordChanged"; a change of the sub-records or the name can reorder lists) with a name
// (model text), a sort string, sub-records, cross references to other records, an alias target,
// manual locators, comment, tags, marker and the flag that leaves the record out of the generated
// index. The auxiliary information is kept and written back unchanged (not undoable).

#include "model/content/TQIndexManualLocator.h"
#include "model/content/TQIndexRecordContainer.h"
#include "model/content/TQIndexRecordCrossReference.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQTagSet.h"

#include "model/vocabulary/TQMarkerType.h"

#include "platform/foundation/AttributedString.h"

#include <QSet>
#include <QString>

#include <vector>

namespace kavrit {

class TQSoup;

inline const QString TQIndexRecordRecordsKey = QStringLiteral("records");
inline const QString TQIndexRecordNameKey = QStringLiteral("name");
inline const QString TQIndexRecordSortString = QStringLiteral("sort-string");
inline const QString TQIndexRecordComment = QStringLiteral("comment");
inline const QString TQIndexRecordTags = QStringLiteral("tags");
inline const QString TQIndexRecordMarker = QStringLiteral("marker");
inline const QString TQIndexRecordExcludeFromIndex = QStringLiteral("exclude-from-index");
inline const QString TQIndexRecordIndexAliasTarget = QStringLiteral("index-alias-target");
inline const QString TQIndexRecordIndexReferences = QStringLiteral("index-references");
inline const QString TQIndexRecordManualLocators = QStringLiteral("manual-locators");
inline const QString TQIndexRecordAuxiliaryInfo = QStringLiteral("aux-info");

using TQIndexRecordCrossReferenceList = std::vector<Ref<const TQIndexRecordCrossReference>>;
using TQIndexManualLocatorList = std::vector<Ref<const TQIndexManualLocator>>;

class TQIndexRecord final : public TQIndexRecordContainer {
public:
    using TQIndexRecordContainer::TQIndexRecordContainer;

    static const TQSoupModelClass& modelClass();
    const TQSoupModelClass& soupModelClass() const override { return modelClass(); }
    QString recordsKey() const override { return TQIndexRecordRecordsKey; }

    // A new record whose name is the end-of-text character alone.
    static Ref<const TQIndexRecord> indexRecordWithSoup(TQSoup& soup);

    Ref<const AttributedString> name() const;
    // Stored when not deeply equal to the stored name, style identifiers ignored.
    void setName(const Ref<const AttributedString>& name) const;
    // "" when nothing is stored.
    QString sortString() const;
    void setSortString(const QString& sortString) const;
    Ref<const TQMetadataComment> comment() const;
    void setComment(const Ref<const TQMetadataComment>& comment) const;
    Ref<const TQTagSet> tags() const;
    void setTags(const Ref<const TQTagSet>& tags) const;
    const TQMarkerType* marker() const;
    void setMarker(const TQMarkerType* marker) const;
    bool excludeFromIndex() const;
    void setExcludeFromIndex(bool exclude) const;

    // The stored key of the record this one stands for; the record itself when the key is not
    // empty and still resolves; a null target removes it.
    QString aliasTargetID() const;
    Ref<const TQIndexRecord> aliasTarget() const;
    void setAliasTarget(const TQIndexRecord* target) const;

    TQIndexRecordCrossReferenceList references() const;
    void setReferences(const TQIndexRecordCrossReferenceList& references) const;
    TQIndexManualLocatorList manualLocators() const;
    // An empty list removes the value.
    void setManualLocators(const TQIndexManualLocatorList& locators) const;

    // Its own key, then those of its sub-records.
    void collectReferredRecordIDs(std::vector<QString>& ids) const override;
    // Itself when its key is the id, else the search of its sub-records.
    Ref<const TQIndexRecord> recordWithID(const QString& id) const override;

    // Texts the plain name and the comment, the tags and the marker.
    bool evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter) const;
    // Drops the alias target and the direct cross references to any of the keys; generic
    // references and ones without an id stay.
    void clearNonStructureReferencesToRecordIDs(const QSet<QString>& recordIDs) const;

    // The plain name, then " subrecords: (" with the sub-records' descriptions and ")".
    QString description() const override;
    // The name without its end-of-text character.
    QString plainName() const;

private:
    QString describe(Visited& visited) const;
};

}  // namespace kavrit
