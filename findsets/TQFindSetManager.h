#pragma once
// The store of the user's find sets: their order, names and identifiers in the index "data.data"
// of the support folder's "New Find Sets", each set's list of action identifiers in a file of its
// own ("<identifier>.findset"). When no index exists yet, the sets of an older "FindSets" folder
// are taken over in name order; when there are none, the factory sets (packed sets in the
// program's resources) are installed under new "FS-" identifiers with their actions added to the
// find action store.
//
// Identifiers are file names (TQFindActionManager::isValidIdentifier): others are never turned
// into paths. Deleting a set with its actions deletes only actions no other set lists. An index
// that does not read is set aside as "data (unreadable).data", reported once, and a new index kept.
// Writes are atomic: a failed write keeps the old file and is reported (the log,
// kTQFindSetManagerStoreFailedNotification with "message", problems()).
//
// Sets are read from their files each time and written at every change; the index is read on first
// use. Main thread only.

#include "findsets/TQFindAction.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

namespace kavrit {

class TQApplicationSupportResourceManager;
class TQFindActionManager;

// userInfo "id": the identifier of the set written.
inline const QString kTQFindSetManagerFindSetChanged = QStringLiteral("TQFindSetManagerFindSetChanged");
// Posted whenever the index changes (sets added, renamed, moved or deleted).
inline const QString kTQFindSetManagerSetsChanged = QStringLiteral("TQFindSetManagerSetsChanged");
inline const QString kTQFindSetManagerStoreFailedNotification =
    QStringLiteral("TQFindSetManagerStoreFailedNotification");

inline const QString kTQFindSetsFolder = QStringLiteral("New Find Sets");
inline const QString kTQOldFindSetsFolder = QStringLiteral("FindSets");
inline const QString kTQFindSetExtension = QStringLiteral("findset");
inline const QString kTQPackedFindSetExtension = QStringLiteral("pfs");
// The program's factory sets.
inline const QString kTQFactoryFindSetsFolder = QStringLiteral(":/kavrit/findsets/factory_find_sets");

class TQFindSetManager {
public:
    TQFindSetManager(const TQApplicationSupportResourceManager& support, TQFindActionManager& actions,
                     QString factoryFolder = kTQFactoryFindSetsFolder);
    // Over the shared support folder and action store.
    static TQFindSetManager& sharedManager();

    // "FS-" and a new lower-case UUID no set file has.
    QString generateUniqueID() const;

    // Identifiers in the user's order.
    std::vector<QString> allFindSets();
    // Null for an identifier not listed.
    QString findSetNameForIdentifier(const QString& identifier);
    // Null (with the reason) when the set's file is missing or does not read.
    Ref<const TQFindSet> findSetWithID(const QString& identifier, Error* error = nullptr) const;

    // Each answers false with the reason when a file could not be written (the index in memory
    // keeps the change) or the identifier cannot name a file (nothing changes).
    // Writes the set's file; posts kTQFindSetManagerFindSetChanged.
    bool setFindSet(const TQFindSet& set, const QString& identifier, Error* error = nullptr);
    // At the index (none or past the end: at the end).
    bool addFindSet(const TQFindSet& set, const QString& identifier, const QString& name,
                    std::optional<std::size_t> index = std::nullopt, Error* error = nullptr);
    // An identifier not listed is ignored.
    bool setNameForFindSetID(const QString& name, const QString& identifier, Error* error = nullptr);
    // The target counts positions before the removal, as a drop does: an entry moved down lands
    // one before it. An identifier not listed is ignored.
    bool moveSetWithIDToIndex(const QString& identifier, std::size_t index, Error* error = nullptr);
    // With deleteActions, the set's actions that no other set lists are deleted from the store.
    bool deleteSetWithID(const QString& identifier, bool deleteActions, Error* error = nullptr);

    const QStringList& problems() const { return problems_; }
    QString folderPath() const;

private:
    using Entries = std::vector<TQFindActionIndexEntry>;
    Entries& data();
    bool importOldData(Entries& into);
    void installFactorySets(Entries& into);
    bool saveData(Error* error);
    bool writeFindSet(const TQFindSet& set, const QString& identifier, Error* error);
    QString setPath(const QString& identifier) const;
    QString indexPath() const;
    bool writeFile(const QString& path, const QByteArray& bytes, const QString& logText, Error* error);
    void report(const QString& message);
    void postSetsChanged();

    const TQApplicationSupportResourceManager& support_;
    TQFindActionManager& actions_;
    QString factoryFolder_;
    std::optional<Entries> data_;
    QStringList problems_;
};

}  // namespace kavrit
