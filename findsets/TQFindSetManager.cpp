/*
 * Keeps the list of find sets as an index held in memory and on disk, with the contents of each
 * set in a separate file. Methods that need the list go through data(), which reads, imports or
 * installs it once and afterwards hands out the same vector; saveData() writes that vector back
 * whole. Set contents are not cached: findSetWithID() reads the file on each call and
 * writeFindSet() replaces it. Both kinds of write end in writeFile(), which reports a failure and
 * fills the caller's error. Observers hear of changes to the list and of changes to a set's
 * contents through two separate notifications.
 */
#include "findsets/TQFindSetManager.h"

#include "findsets/TQFindActionManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "base/Log.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ReadLimits.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <set>

namespace kavrit {

namespace {

const QString kIndexName = QStringLiteral("data");
const QString kIndexExtension = QStringLiteral("data");

Error setStoreFailure(std::int64_t code, const QString& reason) { return Error(kTQFindSetsErrorDomain, code, reason); }

Error badSetIdentifier(const QString& identifier) {
    return setStoreFailure(kTQFindSetsBadIdentifierError,
                           QStringLiteral("\"%1\" cannot identify a find set").arg(identifier));
}

// A pipe or device in the file's place is refused at once, never waited on.
QByteArray readSetFile(const QString& path, Error* error) {
    Error readError;
    // The read is capped at kMaxReadFileSize. A failure gives an empty array, which looks the same
    // as an empty file, so the reason has to travel in error.
    std::optional<QByteArray> data = FileWrapper::contentsOfRegularFile(path, kMaxReadFileSize, &readError);
    if (!data) {
        TQSetError(error, setStoreFailure(kTQFindSetsUnreadableError,
                                          QStringLiteral("%1 cannot be opened: %2").arg(path, readError.text())));
        return {};
    }
    return std::move(*data);
}

}  // namespace

// Keeps references to the support manager and the action store, so both must outlive this object.
// Nothing is read here; the index loads at the first call that needs it.
TQFindSetManager::TQFindSetManager(const TQApplicationSupportResourceManager& support, TQFindActionManager& actions,
                                   QString factoryFolder)
    : support_(support), actions_(actions), factoryFolder_(std::move(factoryFolder)) {}

TQFindSetManager& TQFindSetManager::sharedManager() {
    static TQFindSetManager shared(TQApplicationSupportResourceManager::sharedManager(),
                                   TQFindActionManager::sharedManager());
    return shared;
}

QString TQFindSetManager::folderPath() const {
    return support_.composeReasourceFolderPathWhileCreatingFolders(kTQFindSetsFolder);
}

// Does not check the identifier: callers have tested it with isValidIdentifier or made it with
// generateUniqueID().
QString TQFindSetManager::setPath(const QString& identifier) const {
    return folderPath() + u'/' + identifier + u'.' + kTQFindSetExtension;
}

QString TQFindSetManager::indexPath() const { return folderPath() + u'/' + kIndexName + u'.' + kIndexExtension; }

// Tests candidates against the files on disk, not against the index, so an identifier counts as
// taken only once its set file exists.
QString TQFindSetManager::generateUniqueID() const {
    for (;;) {
        const QString identifier = QStringLiteral("FS-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        if (!QFileInfo::exists(setPath(identifier))) return identifier;
    }
}

void TQFindSetManager::report(const QString& message) {
    TQLog_imp(1, "%1", message);
    // Recorded before the notification is posted, so an observer that reads problems() in response
    // finds this message there.
    problems_ << message;
    const Ref<Dictionary> info = Dictionary::make();
    info->setObjectForKey(String::with(message), QStringLiteral("message"));
    NotificationCenter::defaultCenter().postNotificationName(kTQFindSetManagerStoreFailedNotification, this, info);
}

void TQFindSetManager::postSetsChanged() {
    NotificationCenter::defaultCenter().postNotificationName(kTQFindSetManagerSetsChanged, this);
}

// A failure goes two ways: report() gets the log text with path and reason, and the caller gets a
// kTQFindSetsWriteError. Callers that pass a null error therefore still leave a trace in
// problems().
bool TQFindSetManager::writeFile(const QString& path, const QByteArray& bytes, const QString& logText, Error* error) {
    Error failure;
    if (AtomicFileWriter::writeWhole(path, bytes, &failure)) return true;
    const QString reason = failure.text();
    report(QStringLiteral("%1 (%2: %3)").arg(logText, path, reason));
    TQSetError(error,
               setStoreFailure(kTQFindSetsWriteError, QStringLiteral("%1 cannot be written: %2").arg(path, reason)));
    return false;
}

// ---- The index

TQFindSetManager::Entries& TQFindSetManager::data() {
    if (data_) return *data_;
    // The empty index must exist before the steps below: importOldData() and installFactorySets()
    // fill it through a reference and then call saveData(), which writes nothing while data_ is
    // unset.
    data_.emplace();
    const QString path = indexPath();
    if (!QFileInfo::exists(path)) {
        // importOldData() answers false only when it found no old sets, so factory sets are never
        // mixed with imported ones.
        if (!importOldData(*data_)) installFactorySets(*data_);
        return *data_;
    }
    Error error;
    if (TQFindActionIndexWithFileData(readSetFile(path, &error), &*data_, &error)) {
        // Entries that cannot name a file are dropped from the listing, never made into paths.
        std::erase_if(*data_, [](const TQFindActionIndexEntry& entry) {
            return !TQFindActionManager::isValidIdentifier(entry.identifier);
        });
        return *data_;
    }
    data_->clear();
    QString aside;
    // Takes the first free name, so files set aside earlier survive: when "data (unreadable).data"
    // exists, n goes to 2 and gives "data (unreadable 2).data".
    for (int n = 1;; ++n) {
        aside = folderPath() + u'/' + kIndexName +
                (n == 1 ? QStringLiteral(" (unreadable)") : QStringLiteral(" (unreadable %1)").arg(n)) + u'.' +
                kIndexExtension;
        if (!QFileInfo::exists(aside)) break;
    }
    if (QFile::rename(path, aside))
        report(QStringLiteral("The find set index %1 could not be read (%2); it was moved to %3 and a new one started")
                   .arg(path, error.text(), aside));
    else
        report(QStringLiteral("The find set index %1 could not be read (%2) nor moved aside").arg(path, error.text()));
    // Writes the empty index at once. With an index file in place, the next start reads it rather
    // than importing old sets or installing the factory ones again.
    saveData(nullptr);
    return *data_;
}

bool TQFindSetManager::saveData(Error* error) {
    // An index that was never loaded has no changes to write, so the file is left alone and this
    // counts as success.
    if (!data_) return true;
    return writeFile(indexPath(), TQFindActionIndexFileData(*data_),
                     QStringLiteral("unable to save find set data file"), error);
}

bool TQFindSetManager::importOldData(Entries& into) {
    const std::vector<QString> names =
        support_.enumerateFilesInFolderExtension(kTQOldFindSetsFolder, kTQFindSetExtension)
            .value_or(std::vector<QString>());
    for (const QString& name : names) {
        const QString source = support_.composeFullResourceFilePathWithFolderFileExtension(kTQOldFindSetsFolder, name,
                                                                                           kTQFindSetExtension);
        // A name that cannot be an identifier is taken over under a new one, keeping it as the name.
        const QString identifier = TQFindActionManager::isValidIdentifier(name) ? name : generateUniqueID();
        const QString destination = setPath(identifier);
        // QFile::copy never overwrites: a set file already at the destination stays as it is, and
        // the entry added below refers to it.
        if (!QFile::copy(source, destination))
            TQLog_imp(1, "error copying find set %1 to %2 (%3)", source, destination,
                      QFile::exists(destination) ? QStringLiteral("the file exists")
                                                 : QStringLiteral("the copy failed"));
        into.push_back({.identifier = identifier, .name = name});
    }
    if (into.empty()) return false;
    if (!saveData(nullptr)) TQLog_imp(1, "unable to save imported find set data");
    return true;
}

// Turns each packed set into an ordinary one: its actions go into the action store, then the set's
// file is written, then its entry is added. A pack that does not read, or whose set file cannot be
// written, gets no entry, and the loop goes on with the next.
void TQFindSetManager::installFactorySets(Entries& into) {
    QStringList files;
    QDirIterator it(factoryFolder_, {QStringLiteral("*.") + kTQPackedFindSetExtension}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    // Name order, whatever order the folder lists them in.
    std::sort(files.begin(), files.end());
    const QDir base(factoryFolder_);
    for (const QString& file : files) {
        Error error;
        const Ref<const TQPackedFindSet> packed = TQPackedFindSetWithFileData(readSetFile(file, &error), &error);
        if (!packed) {
            report(QStringLiteral("The factory find set %1 could not be read (%2)").arg(file, error.text()));
            continue;
        }
        const Ref<const TQFindSet> set = packed->findSetByAddingPackedActionsToManager(actions_, true);
        // A null result is stored as a set without actions, so the pack still gets its entry in
        // the list.
        const Ref<const TQFindSet> stored = set ? set : makeRef<TQFindSet>(std::vector<QString>());
        const QString identifier = generateUniqueID();
        if (!writeFindSet(*stored, identifier, nullptr)) continue;
        // The name is the path below the factory folder without the dot and extension, so
        // subfolders stay part of it: "Cleanup/Spaces.pfs" loses 3 + 1 characters and becomes
        // "Cleanup/Spaces".
        QString name = base.relativeFilePath(file);
        name.chop(kTQPackedFindSetExtension.size() + 1);
        into.push_back({.identifier = identifier, .name = name});
    }
    // Saved even when no set was installed, so that an index file exists and the installation is
    // not repeated at the next start.
    if (!saveData(nullptr)) TQLog_imp(1, "unable to save imported find set data");
}

// ---- Sets

std::vector<QString> TQFindSetManager::allFindSets() {
    // The identifiers are copied out, so a caller may add, move or delete sets while it walks the
    // result.
    std::vector<QString> identifiers;
    for (const TQFindActionIndexEntry& entry : data()) identifiers.push_back(entry.identifier);
    return identifiers;
}

QString TQFindSetManager::findSetNameForIdentifier(const QString& identifier) {
    for (const TQFindActionIndexEntry& entry : data())
        if (entry.identifier == identifier) return entry.name;
    return {};
}

Ref<const TQFindSet> TQFindSetManager::findSetWithID(const QString& identifier, Error* error) const {
    if (!TQFindActionManager::isValidIdentifier(identifier)) {
        TQSetError(error, badSetIdentifier(identifier));
        return nullptr;
    }
    const QString path = setPath(identifier);
    // Tested before reading so that the reason can tell a missing file from one that cannot be
    // opened; both carry the same error code.
    if (!QFileInfo::exists(path)) {
        TQSetError(error, setStoreFailure(kTQFindSetsUnreadableError, QStringLiteral("%1 does not exist").arg(path)));
        return nullptr;
    }
    return TQFindSetWithFileData(readSetFile(path, error), error);
}

bool TQFindSetManager::writeFindSet(const TQFindSet& set, const QString& identifier, Error* error) {
    return writeFile(setPath(identifier), TQFindSetFileData(set),
                     QStringLiteral("Failed to write find set to path: %1").arg(setPath(identifier)), error);
}

// Leaves the index alone: order and names stay, and the identifier need not be listed. Observers
// are told only after the file was written, so they can read the new contents back through
// findSetWithID().
bool TQFindSetManager::setFindSet(const TQFindSet& set, const QString& identifier, Error* error) {
    if (!TQFindActionManager::isValidIdentifier(identifier))
        return TQSetError(error, badSetIdentifier(identifier)), false;
    const bool written = writeFindSet(set, identifier, error);
    if (written) {
        const Ref<Dictionary> info = Dictionary::make();
        info->setObjectForKey(String::with(identifier), QStringLiteral("id"));
        NotificationCenter::defaultCenter().postNotificationName(kTQFindSetManagerFindSetChanged, this, info);
    }
    return written;
}

bool TQFindSetManager::addFindSet(const TQFindSet& set, const QString& identifier, const QString& name,
                                  std::optional<std::size_t> index, Error* error) {
    if (!TQFindActionManager::isValidIdentifier(identifier))
        return TQSetError(error, badSetIdentifier(identifier)), false;
    Entries& entries = data();
    // Clamped to the end of the list: with 3 entries, index 1 stays 1, while index 7 or no index
    // gives 3, which appends.
    const std::size_t at = std::min(index.value_or(entries.size()), entries.size());
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), {.identifier = identifier, .name = name});
    const bool written = writeFindSet(set, identifier, error);
    // The index is saved even when the set's file failed, but then without error, so the caller
    // keeps the reason of the first failure.
    const bool saved = saveData(written ? error : nullptr);
    postSetsChanged();
    return written && saved;
}

bool TQFindSetManager::setNameForFindSetID(const QString& name, const QString& identifier, Error* error) {
    for (TQFindActionIndexEntry& entry : data())
        if (entry.identifier == identifier) {
            entry.name = name;
            const bool saved = saveData(error);
            // Posted even when the save failed, because the list in memory already carries the new
            // name.
            postSetsChanged();
            return saved;
        }
    return true;
}

bool TQFindSetManager::moveSetWithIDToIndex(const QString& identifier, std::size_t index, Error* error) {
    Entries& entries = data();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const TQFindActionIndexEntry& entry) { return entry.identifier == identifier; });
    if (it == entries.end()) return true;
    const auto from = static_cast<std::size_t>(it - entries.begin());
    // Copied before erase(), which invalidates the iterator and destroys the entry at the old
    // place.
    const TQFindActionIndexEntry moved = *it;
    entries.erase(it);
    // Removing the entry shifts those after it down by one, hence the correction for downward
    // moves. In A B C D, moving A to index 2 gives 1 and B A C D; moving D to index 1 stays 1 and
    // gives A D B C. Index 9 for A becomes 8 and is clamped to 3, the end.
    const std::size_t to = std::min(from < index ? index - 1 : index, entries.size());
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(to), moved);
    const bool saved = saveData(error);
    postSetsChanged();
    return saved;
}

bool TQFindSetManager::deleteSetWithID(const QString& identifier, bool deleteActions, Error* error) {
    if (!TQFindActionManager::isValidIdentifier(identifier))
        return TQSetError(error, badSetIdentifier(identifier)), false;
    Entries& entries = data();
    // The entry goes before the search for shared actions below, so the set being deleted does not
    // count as another set that lists them.
    std::erase_if(entries, [&](const TQFindActionIndexEntry& entry) { return entry.identifier == identifier; });
    bool ok = true;
    // Has to run while the set's file still exists, since the action list comes from there. When
    // the file does not read, no action is deleted.
    if (deleteActions)
        if (const Ref<const TQFindSet> set = findSetWithID(identifier)) {
            // Actions that another set still lists stay.
            std::set<QString> kept;
            for (const TQFindActionIndexEntry& other : entries)
                if (const Ref<const TQFindSet> otherSet = findSetWithID(other.identifier))
                    kept.insert(otherSet->findActions().begin(), otherSet->findActions().end());
            // The call stands to the left of "&& ok", so deletion goes on after one action failed.
            // error is passed only while ok holds, which keeps the first reason.
            for (const QString& action : set->findActions())
                if (!kept.contains(action)) ok = actions_.deleteFindActionWithID(action, ok ? error : nullptr) && ok;
        }
    QFile::remove(setPath(identifier));
    // Same pattern as for the actions: the index is saved whatever failed before, and an earlier
    // reason is not overwritten.
    ok = saveData(ok ? error : nullptr) && ok;
    postSetsChanged();
    return ok;
}

}  // namespace kavrit
