/*
 * Stores find actions as one file each in a single folder, beside three index files that hold the
 * identifiers and names of the saved, the recent and the deleted ones. The accessors data(),
 * recentActionsData() and deletedActionNames() read an index on first use and keep the list in
 * memory; later calls work on that list. A change to a list is made in memory first, then written,
 * and it stays in memory when the write fails. Failed writes pass through writeFile, which reports
 * them and fills the caller's error. Saved and recent actions share the folder and the file
 * format, so the same functions read and write both.
 */
#include "findsets/TQFindActionManager.h"

#include "findsets/FindSetsTr.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "base/Log.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ReadLimits.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <algorithm>

namespace kavrit {

namespace {

Error storeFailure(std::int64_t code, const QString& reason) { return Error(kTQFindSetsErrorDomain, code, reason); }

Error badIdentifier(const QString& identifier) {
    return storeFailure(kTQFindSetsBadIdentifierError,
                        QStringLiteral("\"%1\" cannot identify a find action").arg(identifier));
}

// The first entry with the identifier wins. An unknown identifier gives a null string, which
// isEmpty() does not tell from an entry stored with an empty name.
QString lookupActionName(const QString& identifier, const std::vector<TQFindActionIndexEntry>& entries) {
    for (const TQFindActionIndexEntry& entry : entries)
        if (entry.identifier == identifier) return entry.name;
    return {};
}

// A pipe or device in the file's place is refused at once, never waited on.
QByteArray readAll(const QString& path, Error* error) {
    Error readError;
    std::optional<QByteArray> data = FileWrapper::contentsOfRegularFile(path, kMaxReadFileSize, &readError);
    if (!data) {
        TQSetError(error, storeFailure(kTQFindSetsUnreadableError,
                                       QStringLiteral("%1 cannot be opened: %2").arg(path, readError.text())));
        // The null array is the failure mark that findActionWithID tests for; the reason is
        // already in error by then.
        return {};
    }
    return std::move(*data);
}

}  // namespace

TQFindActionManager::TQFindActionManager(const TQApplicationSupportResourceManager& support) : support_(support) {}

TQFindActionManager& TQFindActionManager::sharedManager() {
    static TQFindActionManager shared(TQApplicationSupportResourceManager::sharedManager());
    return shared;
}

// An identifier becomes a file name in actionPath, so separators and a leading dot are refused:
// "a.b" and "FA-1" pass, while "", "..", ".a", "a/b" and "a b" do not. The ranges are spelled out
// because QChar's own letter test would also admit letters outside ASCII.
bool TQFindActionManager::isValidIdentifier(const QString& identifier) {
    if (identifier.isEmpty() || identifier.startsWith(u'.')) return false;
    return std::all_of(identifier.begin(), identifier.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
               c == u'_' || c == u'.';
    });
}

// Uniqueness is tested against the files in the folder, not against the lists, and nothing is
// reserved: the identifier counts as taken once its action file is written. "FA-" and an
// upper-case UUID contain just letters, digits and hyphens, so the result passes
// isValidIdentifier.
QString TQFindActionManager::generateUniqueID() const {
    for (;;) {
        const QString identifier = QStringLiteral("FA-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        if (!QFileInfo::exists(actionPath(identifier))) return identifier;
    }
}

QString TQFindActionManager::generateNameForFindAction(const TQFindAction& action) {
    const QString find = action.findExpression()->plainTextRepresentation(true);
    const QString replace = action.replaceExpression()->plainTextRepresentation(true);
    // Find text "a" and replacement "b" give "a <=> b". Both go in through one arg call, since
    // with chained calls a "%1" inside the find text would be filled with the replacement.
    if (!find.isEmpty() && !replace.isEmpty()) return QStringLiteral("%1 <=> %2").arg(find, replace);
    if (!find.isEmpty()) return find;
    // Also reached when there is a replacement but no find text.
    return FindSetsTr::tr("empty Find Action");
}

QString TQFindActionManager::folderPath() const {
    return support_.composeReasourceFolderPathWhileCreatingFolders(kTQFindActionsFolder);
}

QString TQFindActionManager::actionPath(const QString& identifier) const {
    return folderPath() + u'/' + identifier + u'.' + kTQFindActionExtension;
}

QString TQFindActionManager::indexPath(const QString& name) const {
    return folderPath() + u'/' + name + u'.' + kTQFindActionIndexExtension;
}

// A problem is kept in problems_ as well as posted, so it can still be found when nobody observed
// the notification.
void TQFindActionManager::report(const QString& message) {
    TQLog_imp(1, "%1", message);
    problems_ << message;
    const Ref<Dictionary> info = Dictionary::make();
    info->setObjectForKey(String::with(message), QStringLiteral("message"));
    NotificationCenter::defaultCenter().postNotificationName(kTQFindActionManagerStoreFailedNotification, this, info);
}

bool TQFindActionManager::writeFile(const QString& path, const QByteArray& data, const QString& logText, Error* error) {
    Error failure;
    if (AtomicFileWriter::writeWhole(path, data, &failure)) return true;
    const QString reason = failure.text();
    report(QStringLiteral("%1 (%2: %3)").arg(logText, path, reason));
    TQSetError(error,
               storeFailure(kTQFindSetsWriteError, QStringLiteral("%1 cannot be written: %2").arg(path, reason)));
    return false;
}

// ---- Lists

TQFindActionManager::Entries TQFindActionManager::loadIndex(const QString& name) {
    const QString path = indexPath(name);
    Entries entries;
    Error error;
    if (TQFindActionIndexWithFileData(readAll(path, &error), &entries, &error)) return entries;
    // Set aside, so that what it held stays on disk for the user.
    QString aside;
    // Looks for a free name so that an index set aside earlier is kept: the first gets "
    // (unreadable)", the next " (unreadable 2)", then " (unreadable 3)".
    for (int n = 1;; ++n) {
        aside = folderPath() + u'/' + name +
                (n == 1 ? QStringLiteral(" (unreadable)") : QStringLiteral(" (unreadable %1)").arg(n)) + u'.' +
                kTQFindActionIndexExtension;
        if (!QFileInfo::exists(aside)) break;
    }
    if (QFile::rename(path, aside))
        report(QStringLiteral("The find action index %1 could not be read (%2); it was moved to %3 and a new one "
                              "started")
                   .arg(path, error.text(), aside));
    else
        report(
            QStringLiteral("The find action index %1 could not be read (%2) nor moved aside").arg(path, error.text()));
    return {};
}

TQFindActionManager::Entries& TQFindActionManager::data() {
    if (data_) return *data_;
    // Set before anything is loaded, because sortData and saveData skip a list that is unset, and
    // importOldData relies on the sorting.
    data_.emplace();
    // A missing saved index stands for a first start, and just then are the old actions taken
    // over.
    if (!QFileInfo::exists(indexPath(kTQFindActionSavedIndexName))) {
        importOldData(*data_);
        return *data_;
    }
    *data_ = loadIndex(kTQFindActionSavedIndexName);
    // The index is gone here when loadIndex moved it aside. Writing an empty one at once keeps the
    // next start from taking its absence for a first start and importing again. If the move
    // failed, the file still exists and is not overwritten at this point.
    if (!QFileInfo::exists(indexPath(kTQFindActionSavedIndexName))) saveData(nullptr);
    return *data_;
}

TQFindActionManager::Entries& TQFindActionManager::recentActionsData() {
    if (recent_) return *recent_;
    recent_.emplace();
    if (QFileInfo::exists(indexPath(kTQFindActionRecentIndexName))) *recent_ = loadIndex(kTQFindActionRecentIndexName);
    if (!QFileInfo::exists(indexPath(kTQFindActionRecentIndexName))) saveRecentActionsData(nullptr);
    return *recent_;
}

TQFindActionManager::Entries& TQFindActionManager::deletedActionNames() {
    if (deleted_) return *deleted_;
    deleted_.emplace();
    if (QFileInfo::exists(indexPath(kTQFindActionDeletedIndexName)))
        *deleted_ = loadIndex(kTQFindActionDeletedIndexName);
    // saveData writes the saved index too when that list is loaded; deleted_ is already set, so
    // the new deleted index is among the files written.
    if (!QFileInfo::exists(indexPath(kTQFindActionDeletedIndexName))) saveData(nullptr);
    return *deleted_;
}

// Expects into to be *data_, since sortData orders the member and not the argument. The old files
// are copied, not moved.
void TQFindActionManager::importOldData(Entries& into) {
    const std::vector<QString> names =
        support_.enumerateFilesInFolderExtension(kTQOldFindActionsFolder, kTQFindActionExtension)
            .value_or(std::vector<QString>());
    for (const QString& name : names) {
        const QString source = support_.composeFullResourceFilePathWithFolderFileExtension(
            kTQOldFindActionsFolder, name, kTQFindActionExtension);
        // A name that cannot be an identifier is taken over under a new one.
        const QString identifier = isValidIdentifier(name) ? name : generateUniqueID();
        const QString destination = actionPath(identifier);
        // QFile::copy does not overwrite, so an action file already present under this identifier
        // stays as it is. The entry is listed in either case.
        if (!QFile::copy(source, destination))
            TQLog_imp(1, "error copying find action %1 to %2 (%3)", source, destination,
                      QFile::exists(destination) ? QStringLiteral("the file exists")
                                                 : QStringLiteral("the copy failed"));
        into.push_back({.identifier = identifier, .name = name});
    }
    sortData();
    // Written even when there was nothing to import, because the existence of this file is what
    // stops data() from importing again.
    if (!writeIndex(kTQFindActionSavedIndexName, into, nullptr))
        TQLog_imp(1, "unable to save imported find action data");
}

void TQFindActionManager::sortData() {
    if (!data_) return;
    // The C locale has no language's alphabetical order, so English stands in for it.
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so names that differ just in case, such as "Dash" and "dash", keep their order from
    // one sort to the next.
    std::stable_sort(data_->begin(), data_->end(),
                     [&collator](const auto& a, const auto& b) { return collator.compare(a.name, b.name) < 0; });
}

bool TQFindActionManager::writeIndex(const QString& name, const Entries& entries, Error* error) {
    return writeFile(indexPath(name), TQFindActionIndexFileData(entries),
                     name == kTQFindActionRecentIndexName
                         ? QStringLiteral("unable to save recnet find action data file")
                         : QStringLiteral("unable to save find action data file"),
                     error);
}

bool TQFindActionManager::saveData(Error* error) {
    bool written = true;
    if (data_) written = writeIndex(kTQFindActionSavedIndexName, *data_, error);
    // The call stands before "&& written" so that the deleted index is written even when the saved
    // one failed. error keeps the first failure: the second write gets it just when the first
    // succeeded.
    if (deleted_) written = writeIndex(kTQFindActionDeletedIndexName, *deleted_, written ? error : nullptr) && written;
    return written;
}

bool TQFindActionManager::saveRecentActionsData(Error* error) {
    // A list that was never loaded has no changes to write, so this counts as success.
    return !recent_ || writeIndex(kTQFindActionRecentIndexName, *recent_, error);
}

bool TQFindActionManager::writeFindAction(const TQFindAction& action, const QString& identifier, Error* error) {
    const QString path = actionPath(identifier);
    return writeFile(path, TQFindActionFileData(action),
                     QStringLiteral("Failed to write find action to path: %1").arg(path), error);
}

void TQFindActionManager::deleteFindActionFile(const QString& identifier) const {
    // Identifiers in the lists come from index files, so they are checked before one becomes a
    // path to remove. A file that is already gone is ignored.
    if (isValidIdentifier(identifier)) QFile::remove(actionPath(identifier));
}

// ---- Saved actions

std::vector<QString> TQFindActionManager::allActions() {
    std::vector<QString> identifiers;
    for (const TQFindActionIndexEntry& entry : data()) identifiers.push_back(entry.identifier);
    return identifiers;
}

QString TQFindActionManager::findActionNameWithID(const QString& identifier) {
    return lookupActionName(identifier, data());
}

// Goes by the file alone and asks no list, so it reads saved and recent actions alike.
Ref<const TQFindAction> TQFindActionManager::findActionWithID(const QString& identifier, Error* error) const {
    if (!isValidIdentifier(identifier)) {
        TQSetError(error, badIdentifier(identifier));
        return nullptr;
    }
    const QByteArray bytes = readAll(actionPath(identifier), error);
    if (bytes.isNull()) return nullptr;
    return TQFindActionWithFileData(bytes, error);
}

bool TQFindActionManager::hasFindActionWithID(const QString& identifier) const {
    return isValidIdentifier(identifier) && QFileInfo::exists(actionPath(identifier));
}

// Appends without looking for the identifier in the list, so it is meant for a new one; an action
// already listed is rewritten with setFindAction.
bool TQFindActionManager::addFindAction(const TQFindAction& action, const QString& identifier, const QString& name,
                                        Error* error) {
    if (!isValidIdentifier(identifier)) {
        TQSetError(error, badIdentifier(identifier));
        return false;
    }
    data().push_back({.identifier = identifier, .name = name});
    bool written = writeFindAction(action, identifier, error);
    sortData();
    // The index is saved even when the action file failed, and error then keeps the reason of that
    // first failure.
    written = saveData(written ? error : nullptr) && written;
    NotificationCenter::defaultCenter().postNotificationName(kTQFindActionManagerActionsChanged, this);
    return written;
}

// Rewrites the action file and leaves the lists alone, so the name shown for the action does not
// follow its new content.
bool TQFindActionManager::setFindAction(const TQFindAction& action, const QString& identifier, Error* error) {
    if (!isValidIdentifier(identifier)) {
        TQSetError(error, badIdentifier(identifier));
        return false;
    }
    const bool written = writeFindAction(action, identifier, error);
    const Ref<Dictionary> info = Dictionary::make();
    info->setObjectForKey(String::with(identifier), QStringLiteral("id"));
    NotificationCenter::defaultCenter().postNotificationName(kTQFindActionManagerFindActionChanged, this, info);
    return written;
}

bool TQFindActionManager::setNameForFindActionWithID(const QString& name, const QString& identifier, Error* error) {
    Entries& entries = data();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const TQFindActionIndexEntry& entry) { return entry.identifier == identifier; });
    if (it == entries.end()) return true;
    // The name is set before sorting, as sortData moves the entries and the iterator may then
    // point to another one.
    it->name = name;
    sortData();
    return saveData(error);
}

bool TQFindActionManager::deleteFindActionWithID(const QString& identifier, Error* error) {
    Entries& entries = data();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const TQFindActionIndexEntry& entry) { return entry.identifier == identifier; });
    if (it == entries.end()) return true;
    // Copies the entry before erase destroys it. The deleted names are a separate list, so loading
    // or extending it leaves the iterator valid.
    deletedActionNames().push_back(*it);
    entries.erase(it);
    deleteFindActionFile(identifier);
    const bool written = saveData(error);
    NotificationCenter::defaultCenter().postNotificationName(kTQFindActionManagerActionsChanged, this);
    return written;
}

QString TQFindActionManager::deletedActionNameForID(const QString& identifier) {
    return lookupActionName(identifier, deletedActionNames());
}

// ---- Recent searches

bool TQFindActionManager::addRecentFindAction(const TQFindAction& action, Error* error) {
    // An action that searches for nothing is not recorded, which counts as success.
    if (action.findExpression()->isEmpty()) return true;
    // Compares with the newest entry alone: searching A, A, B, A records A, B, A. When the newest
    // file cannot be read the result is null and the action is recorded.
    if (const Ref<const TQFindAction> newest = lastRecentFindAction(); newest && newest->isEqualToFindAction(action))
        return true;
    Entries& recent = recentActionsData();
    const QString identifier = generateUniqueID();
    recent.push_back({.identifier = identifier, .name = generateNameForFindAction(action)});
    bool written = writeFindAction(action, identifier, error);
    // New entries go to the back, so the front is the oldest. With maxRecent_ at 3 and three
    // entries, a fourth makes the size 4 and the front one is dropped with its file. At most one
    // entry goes per call.
    if (recent.size() > static_cast<std::size_t>(maxRecent_)) {
        deleteFindActionFile(recent.front().identifier);
        recent.erase(recent.begin());
    }
    written = saveRecentActionsData(written ? error : nullptr) && written;
    NotificationCenter::defaultCenter().postNotificationName(kTQFindActionManagerRecentFindActionsChanged, this);
    return written;
}

std::vector<QString> TQFindActionManager::recentFindActions() {
    std::vector<QString> identifiers;
    const Entries& recent = recentActionsData();
    // The list is stored oldest first and answered newest first.
    for (auto it = recent.rbegin(); it != recent.rend(); ++it) identifiers.push_back(it->identifier);
    return identifiers;
}

QString TQFindActionManager::recentFindActionNameWithID(const QString& identifier) {
    return lookupActionName(identifier, recentActionsData());
}

Ref<const TQFindAction> TQFindActionManager::recentFindActionWithID(const QString& identifier, Error* error) {
    return findActionWithID(identifier, error);
}

// Null both when there are no recent searches and when the newest action's file does not read.
Ref<const TQFindAction> TQFindActionManager::lastRecentFindAction() {
    const Entries& recent = recentActionsData();
    if (recent.empty()) return nullptr;
    return findActionWithID(recent.back().identifier);
}

}  // namespace kavrit
