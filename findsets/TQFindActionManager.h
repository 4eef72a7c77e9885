#pragma once
// The store of find actions: the user's saved actions (an identifier and a name each, listed by
// name) and the recent searches of the find strips (the ten newest), one ".findact" file an action
// in the support folder's "New Find Actions", with the index files "data", "recent actions" and
// "deleted actions" (".data"). The names of deleted saved actions are kept for the sets that still
// list them. An older "Find Actions" folder is taken over, in name order, the first time no saved
// index exists.
//
// Identifiers are file names: only letters, digits, "-", "_" and "." without a leading dot
// (isValidIdentifier). Others are never turned into paths: they read as absent, and actions taken
// over under such a name get a new identifier.
//
// Each list is read on first use and written at every change. An index file that does not read is
// set aside as "<name> (unreadable).data" (numbered when that exists), reported once, and a new
// index kept in its place. Writes are atomic: a failed write keeps the old file and is reported.
// Reports go to the log and, as kTQFindActionManagerStoreFailedNotification with the message
// under "message", to whoever shows them; problems() keeps them.
//
// Main thread only; a find set run resolves its actions before it starts.

#include "findsets/TQFindAction.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kavrit {

class TQApplicationSupportResourceManager;

inline const QString kTQFindActionManagerActionsChanged = QStringLiteral("TQFindActionManagerActionsChanged");
// userInfo "id": the identifier of the action replaced.
inline const QString kTQFindActionManagerFindActionChanged = QStringLiteral("TQFindActionManagerFindActionChanged");
inline const QString kTQFindActionManagerRecentFindActionsChanged =
    QStringLiteral("TQFindActionManagerRecentFindActionsChagned");
inline const QString kTQFindActionManagerStoreFailedNotification =
    QStringLiteral("TQFindActionManagerStoreFailedNotification");

inline const QString kTQFindActionsFolder = QStringLiteral("New Find Actions");
inline const QString kTQOldFindActionsFolder = QStringLiteral("Find Actions");
inline const QString kTQFindActionExtension = QStringLiteral("findact");
inline const QString kTQFindActionIndexExtension = QStringLiteral("data");
inline const QString kTQFindActionSavedIndexName = QStringLiteral("data");
inline const QString kTQFindActionRecentIndexName = QStringLiteral("recent actions");
inline const QString kTQFindActionDeletedIndexName = QStringLiteral("deleted actions");

class TQFindActionManager {
public:
    explicit TQFindActionManager(const TQApplicationSupportResourceManager& support);
    // Over the shared support folder.
    static TQFindActionManager& sharedManager();

    static bool isValidIdentifier(const QString& identifier);
    // "FA-" and a new upper-case UUID no action file has.
    QString generateUniqueID() const;
    // "find <=> replace" of the plain texts, the find text alone, or "empty Find Action".
    static QString generateNameForFindAction(const TQFindAction& action);

    // ---- Saved actions
    std::vector<QString> allActions();
    // Null when the identifier is not saved.
    QString findActionNameWithID(const QString& identifier);
    // Any stored action, saved or recent; null (with the reason) when it does not read.
    Ref<const TQFindAction> findActionWithID(const QString& identifier, Error* error = nullptr) const;
    bool hasFindActionWithID(const QString& identifier) const;
    // Each answers false with the reason when a file could not be written (the list in memory keeps
    // the change) or the identifier cannot name a file (nothing changes).
    bool addFindAction(const TQFindAction& action, const QString& identifier, const QString& name,
                       Error* error = nullptr);
    bool setFindAction(const TQFindAction& action, const QString& identifier, Error* error = nullptr);
    // Re-sorts; posts nothing. An identifier not saved is ignored.
    bool setNameForFindActionWithID(const QString& name, const QString& identifier, Error* error = nullptr);
    // An identifier not saved is ignored.
    bool deleteFindActionWithID(const QString& identifier, Error* error = nullptr);
    QString deletedActionNameForID(const QString& identifier);

    // ---- Recent searches
    // Keeps the action unless its find expression is empty or it equals the newest recent search;
    // the oldest beyond maxRecentFindActions goes with its file.
    bool addRecentFindAction(const TQFindAction& action, Error* error = nullptr);
    // Newest first.
    std::vector<QString> recentFindActions();
    QString recentFindActionNameWithID(const QString& identifier);
    Ref<const TQFindAction> recentFindActionWithID(const QString& identifier, Error* error = nullptr);
    Ref<const TQFindAction> lastRecentFindAction();

    int maxRecentFindActions() const { return maxRecent_; }
    // Every problem reported so far, oldest first.
    const QStringList& problems() const { return problems_; }
    QString folderPath() const;

private:
    using Entries = std::vector<TQFindActionIndexEntry>;

    Entries& data();
    Entries& recentActionsData();
    Entries& deletedActionNames();
    // The index read, or the unreadable file set aside and an empty index written.
    Entries loadIndex(const QString& name);
    void importOldData(Entries& into);
    void sortData();
    bool saveData(Error* error);
    bool saveRecentActionsData(Error* error);
    bool writeIndex(const QString& name, const Entries& entries, Error* error);
    bool writeFindAction(const TQFindAction& action, const QString& identifier, Error* error);
    void deleteFindActionFile(const QString& identifier) const;
    QString actionPath(const QString& identifier) const;
    QString indexPath(const QString& name) const;
    bool writeFile(const QString& path, const QByteArray& data, const QString& logText, Error* error);
    void report(const QString& message);

    const TQApplicationSupportResourceManager& support_;
    int maxRecent_ = 10;
    std::optional<Entries> data_;
    std::optional<Entries> recent_;
    std::optional<Entries> deleted_;
    QStringList problems_;
};

}  // namespace kavrit
