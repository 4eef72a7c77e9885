#pragma once
// What document indexes and index records share: a tree of index records, each level stored as an
// identifier array of soup keys under the kind's records key. Walks visit each record once, so a
// tree a file made circular ends.

#include "model/content/TQSoupModelObject.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kavrit {

class TQIndexRecord;

using TQIndexRecordList = std::vector<Ref<const TQIndexRecord>>;

class TQIndexRecordContainer : public TQSoupModelObject {
public:
    using TQSoupModelObject::TQSoupModelObject;

    // The storage key of the child records; the base raises kInternalInconsistencyException ("%s
    // must be defined by subclass").
    virtual QString recordsKey() const;

    // The child records; deleted ones are skipped.
    TQIndexRecordList records() const;
    void addRecord(const TQIndexRecord& record) const;
    // Nothing is stored when the list equals the stored one; an empty list removes the key.
    void setRecords(const TQIndexRecordList& records) const;
    // Removes every record of the collection wherever it stands below the receiver, each child's
    // own sub-records first; each level's list is stored once, only when a child went. Answers
    // whether the receiver itself is not in the collection.
    bool removeRecords(const TQIndexRecordList& records) const;
    // The soup keys of every record below the receiver, depth first in stored order.
    virtual void collectReferredRecordIDs(std::vector<QString>& ids) const;
    // The first record below with the key, depth first; null when none.
    virtual Ref<const TQIndexRecord> recordWithID(const QString& id) const;

    // Depth first: the receiver with the indent when it is 0 or more, its children with indent + 1
    // and so on; setting *stop ends the walk at once.
    using WalkBlock = std::function<void(std::int64_t indent, const TQIndexRecordContainer& container, bool* stop)>;
    void walkStructureWithIndent(std::int64_t indent, const WalkBlock& block) const;

protected:
    using Visited = QSet<QString>;
    void doWalkStructureWithIndentStop(std::int64_t indent, bool* stop, const WalkBlock& block, Visited& visited) const;
    void collectChildIDs(std::vector<QString>& ids, Visited& visited) const;
    Ref<const TQIndexRecord> findChild(const QString& id, Visited& visited) const;

private:
    bool removeRecordsVisited(const QSet<QString>& keys, Visited& visited) const;
};

}  // namespace kavrit
