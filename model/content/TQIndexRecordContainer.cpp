#include "model/content/TQIndexRecordContainer.h"

#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"

#include "base/Log.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

namespace kavrit {

QString TQIndexRecordContainer::recordsKey() const {
    TQRaise(kInternalInconsistencyException,
            TQFormat(QStringLiteral("%1 must be defined by subclass"), "+[TQIndexRecordContainer recordsKey]"));
}

TQIndexRecordList TQIndexRecordContainer::records() const {
    return TQSoupModelObjectsOfKind<TQIndexRecord>(modelObjectsArrayForIDArrayWithKey(recordsKey()));
}

void TQIndexRecordContainer::addRecord(const TQIndexRecord& record) const {
    addModelObjectToIDArrayWithKey(record, recordsKey());
}

void TQIndexRecordContainer::setRecords(const TQIndexRecordList& records) const {
    std::vector<QString> keys;
    keys.reserve(records.size());
    for (const Ref<const TQIndexRecord>& r : records) keys.push_back(r->soupKey());
    const QString key = recordsKey();
    const bool stored = storageValueForKey(key) != nullptr;
    if (keys.empty()) {
        if (stored) setStorageValueForKey(nullptr, key);
        return;
    }
    if (stored && keys == idArrayWithKey(key)) return;
    setIDArrayWithKey(keys, key);
}

bool TQIndexRecordContainer::removeRecords(const TQIndexRecordList& records) const {
    QSet<QString> keys;
    for (const Ref<const TQIndexRecord>& r : records)
        if (r && r->soupID() == soupID()) keys.insert(r->soupKey());
    Visited visited{soupKey()};
    return removeRecordsVisited(keys, visited);
}

bool TQIndexRecordContainer::removeRecordsVisited(const QSet<QString>& keys, Visited& visited) const {
    const std::vector<QString> stored = idArrayWithKey(recordsKey());
    const TQSoup* s = soup();
    std::vector<QString> kept;
    kept.reserve(stored.size());
    for (const QString& childKey : stored) {
        bool keep = !keys.contains(childKey);
        if (!visited.contains(childKey)) {
            visited.insert(childKey);
            if (const auto child = s ? refCast<const TQIndexRecord>(s->modelObjectForKey(childKey)) : nullptr)
                keep = child->removeRecordsVisited(keys, visited);
        }
        if (keep) kept.push_back(childKey);
    }
    if (kept.size() != stored.size()) {
        if (kept.empty())
            setStorageValueForKey(nullptr, recordsKey());
        else
            setIDArrayWithKey(kept, recordsKey());
    }
    return !keys.contains(soupKey());
}

void TQIndexRecordContainer::collectReferredRecordIDs(std::vector<QString>& ids) const {
    Visited visited{soupKey()};
    collectChildIDs(ids, visited);
}

void TQIndexRecordContainer::collectChildIDs(std::vector<QString>& ids, Visited& visited) const {
    for (const Ref<const TQIndexRecord>& child : records()) {
        if (visited.contains(child->soupKey())) {
            // Only a file makes a cycle (or a second parent): the record is listed once.
            TQLog_imp(1, QStringLiteral("%1 index record %2 met again in the record tree, listed once"),
                      "-[TQIndexRecordContainer walkStructureWithIndent:]", child->soupKey());
            continue;
        }
        visited.insert(child->soupKey());
        ids.push_back(child->soupKey());
        child->collectChildIDs(ids, visited);
    }
}

Ref<const TQIndexRecord> TQIndexRecordContainer::recordWithID(const QString& id) const {
    Visited visited{soupKey()};
    return findChild(id, visited);
}

Ref<const TQIndexRecord> TQIndexRecordContainer::findChild(const QString& id, Visited& visited) const {
    for (const Ref<const TQIndexRecord>& child : records()) {
        if (visited.contains(child->soupKey())) {
            // Only a file makes a cycle (or a second parent): the record is listed once.
            TQLog_imp(1, QStringLiteral("%1 index record %2 met again in the record tree, listed once"),
                      "-[TQIndexRecordContainer walkStructureWithIndent:]", child->soupKey());
            continue;
        }
        visited.insert(child->soupKey());
        if (child->soupKey() == id) return child;
        if (Ref<const TQIndexRecord> found = child->findChild(id, visited)) return found;
    }
    return nullptr;
}

void TQIndexRecordContainer::walkStructureWithIndent(std::int64_t indent, const WalkBlock& block) const {
    bool stop = false;
    Visited visited{soupKey()};
    doWalkStructureWithIndentStop(indent, &stop, block, visited);
}

void TQIndexRecordContainer::doWalkStructureWithIndentStop(std::int64_t indent, bool* stop, const WalkBlock& block,
                                                           Visited& visited) const {
    if (indent >= 0) {
        block(indent, *this, stop);
        if (*stop) return;
    }
    for (const Ref<const TQIndexRecord>& child : records()) {
        if (visited.contains(child->soupKey())) {
            // Only a file makes a cycle (or a second parent): the record is listed once.
            TQLog_imp(1, QStringLiteral("%1 index record %2 met again in the record tree, listed once"),
                      "-[TQIndexRecordContainer walkStructureWithIndent:]", child->soupKey());
            continue;
        }
        visited.insert(child->soupKey());
        child->doWalkStructureWithIndentStop(indent + 1, stop, block, visited);
        if (*stop) return;
    }
}

}  // namespace kavrit
