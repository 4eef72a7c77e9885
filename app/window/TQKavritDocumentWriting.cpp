// Writing the document: the package (zipped unless packages are asked for), the save commands,
// the three autosave modes and the backup copies.

#include "app/window/TQKavritDocument.h"
#include "app/window/WindowTr.h"

#include "app/services/TQAnalytics.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "base/Log.h"
#include "base/TQUndoManager.h"
#include "base/zip/TQFileWrapperAdditions.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ScopeGuard.h"
#include "platform/foundation/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <mutex>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrit {

namespace {

// The backup names in use, each with the path of the document that took it (for the run).
struct BackupNames {
    std::mutex mutex;
    // Guarded by the mutex above. The key is the bare name without its folder or extension, the
    // value the path handed to TQClaimBackupName.
    std::map<QString, QString> owners;
};

BackupNames& backupNames() {
    static BackupNames names;
    return names;
}

// Whether the backup name is the path's in the folder, for every process: the first to claim it
// leaves the path in ".NAME.owner" beside the backups; a folder where no owner can be written
// leaves the name to whoever takes it.
bool ownsBackupName(const QString& folder, const QString& name, const QString& ownerPath) {
    const QByteArray owner = QFile::encodeName(QDir(folder).filePath(u'.' + name + QStringLiteral(".owner")));
    const QByteArray wanted = ownerPath.toUtf8();
    // O_EXCL makes creating the owner file the claim itself: when two processes try the same name
    // at once, just one open succeeds. The other gets EEXIST and is judged by the content below.
    const UniqueFd created(::open(owner.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (created) return ::write(created.get(), wanted.constData(), std::size_t(wanted.size())) == wanted.size();
    // Read straight after the failed open, before another call can change errno. Any failure other
    // than an existing file counts as owning the name, so a folder that takes no owner file still
    // gets backups.
    if (errno != EEXIST) return true;
    const auto held = FileWrapper::contentsOfRegularFile(QFile::decodeName(owner), 4096, nullptr);
    // The same path means this document claimed the name earlier, perhaps in a former run, so it
    // gets its old backup name back.
    return held && *held == wanted;
}

}  // namespace

// Walks the candidates until one belongs to the path: for the stem "report" these are "report~",
// "report~2", "report~3" and so on. If a document in one folder took "report~", a second "report"
// from another folder finds a different owner and goes on to "report~2". The lock is held over the
// whole search, file access included, so two threads cannot settle on one name.
QString TQClaimBackupName(const QString& folder, const QString& stem, const QString& ownerPath) {
    BackupNames& names = backupNames();
    const std::lock_guard lock(names.mutex);
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? stem + u'~' : QStringLiteral("%1~%2").arg(stem).arg(n);
        auto [it, inserted] = names.owners.try_emplace(name, ownerPath);
        if (!inserted && it->second != ownerPath) continue;
        // A name already entered for this path is returned without touching the disk. A new entry
        // has to pass the check against other processes first.
        if (!inserted || ownsBackupName(folder, name, ownerPath)) return name;
        // Another process owns the name on disk, so the provisional entry goes; the map holds just
        // the names this process may use.
        names.owners.erase(it);
    }
}

namespace {

// Every save, autosaves included, is one usage event (nothing while analytics are off).
void postSaveEvent(std::uint64_t textLength) {
    const Dictionary dimensions{{QStringLiteral("document-type"), String::with(QStringLiteral("kavrit"))}};
    TQAnalyticsEvent::postEventWithCategoryActionLabelValueDimensionsMetrics(
        QStringLiteral("general"), QStringLiteral("load-save"), QStringLiteral("save"), std::int64_t(textLength),
        &dimensions);
}

// Forgets the names in memory only. The ".owner" files stay in the backup folder, so the same path
// can claim its name again later.
void releaseBackupNames(const QString& ownerPath) {
    BackupNames& names = backupNames();
    const std::lock_guard lock(names.mutex);
    std::erase_if(names.owners, [&](const auto& entry) { return entry.second == ownerPath; });
}

// Zipped unless the folder is asked for, then written atomically.
Error writePackage(Ref<FileWrapper> package, const QString& path, bool folder) {
    if (!folder) {
        // Runs on the worker thread of autosaveInPlace(). An Exception from the zipping is turned
        // into an Error here, so that the caller gets it as a result and not thrown from the
        // future.
        try {
            package = fileWrapperByZipping(*package);
        } catch (const Exception& e) {
            TQLog_imp(1, QStringLiteral("fileWrapperOfType, zipping failed: %1"), e.reason());
            return kavritDocumentErrorWithCodeAndReason(kTQKavritDocumentZipError, e.reason());
        }
    }
    Error error;
    // An unset Error means success to waitForBackgroundSave(), so a write that fails without
    // giving a reason must be given one here.
    if (!package->writeToPath(path, true, &error) && !error.isSet())
        error = Error(FileWrapper::kErrorDomain, 0, WindowTr::tr("%1 cannot be written").arg(path));
    return error;
}

}  // namespace

// The preference at the time of saving decides, not the type the document was opened with; a save
// can therefore change the document's type, which saveToPathReporting() passes on to setFile().
QString TQKavritDocument::writableType() const {
    return preferences_.saveDocumentsAsPackages() ? TQKavritDocumentDocumentType : TQKavritZippedDocumentDocumentType;
}

Ref<FileWrapper> TQKavritDocument::fileWrapperOfType(const QString& type, const Dictionary* supplement,
                                                     WrapperOptions options, Error* error) {
    TQSetError(error, Error());
    // An unknown type gives null with the error left unset; writeToPath() then fills in the
    // undefined error. The type is only checked here: whether the package is zipped follows from
    // the option and the preference below.
    if (type != TQKavritDocumentDocumentType && type != TQKavritZippedDocumentDocumentType) return nullptr;
    Ref<FileWrapper> package = model_->archivedFileWrapper(supplement, error);
    if (!package || options.forceSaveAsPackage || preferences_.saveDocumentsAsPackages()) return package;
    try {
        return fileWrapperByZipping(*package);
    } catch (const Exception& e) {
        TQLog_imp(1, QStringLiteral("fileWrapperOfType, zipping failed: %1"), e.reason());
        TQSetError(error, kavritDocumentErrorWithCodeAndReason(kTQKavritDocumentZipError, e.reason()));
        return nullptr;
    }
}

// Only writes: path, change count and disk stamp of the document are left alone, which is why the
// backups can use it too. On failure the error passed to the caller is set in each case, with a
// general one where the lower level gave none.
bool TQKavritDocument::writeToPath(const QString& path, const QString& type, Error* error) {
    Error failure;
    const Ref<FileWrapper> wrapper = fileWrapperOfType(type, nullptr, {}, &failure);
    if (!wrapper) {
        if (!failure.isSet()) failure = kavritDocumentErrorWithCode(kTQKavritDocumentUndefinedError);
        TQSetError(error, failure);
        return false;
    }
    if (wrapper->writeToPath(path, true, &failure)) return true;
    if (!failure.isSet()) failure = Error(FileWrapper::kErrorDomain, 0, WindowTr::tr("%1 cannot be written").arg(path));
    TQSetError(error, failure);
    return false;
}

// Brings edits still held in the view, the outline panes and the document part override into the
// model, so that an archive made afterwards contains them. It has to run before isDocumentEdited()
// is asked or changeCount_ is read, since flushing may itself change the document.
void TQKavritDocument::flushPendingEdits() {
    if (view_) view_->flushEventQueue();
    panes_->flushOutlineChanges();
    model_->editor().flushDocumentPartOverride(false);
    model_->undoManager().closeAllOpenGroups();
}

// Returns before the save has happened. A caller that needs the outcome uses saveDocumentNow(),
// which does the same work without going back to the event loop. The timer is bound to context_,
// so the call is dropped if that object is gone by then.
void TQKavritDocument::saveDocument() {
    flushPendingEdits();
    // The flushed edits are processed first.
    QTimer::singleShot(0, &context_, [this] { doSaveDocument(false); });
}

void TQKavritDocument::saveDocumentAs() {
    flushPendingEdits();
    QTimer::singleShot(0, &context_, [this] { doSaveDocument(true); });
}

// Works out the path and passes it to saveToPath(). An untitled document is treated as Save As,
// since it has no file to write to. An empty path from the host means that no file was chosen, and
// nothing is saved.
void TQKavritDocument::doSaveDocument(bool saveAs) {
    QString path = filePath_;
    if (saveAs || isUntitled()) {
        const QString suggested =
            isUntitled() ? WindowTr::tr("Untitled.%1").arg(TQKavritDocumentExtension) : QFileInfo(filePath_).fileName();
        path = host_.savePathForDocument(*this, suggested);
        if (path.isEmpty()) return;
        // The extension is added, not exchanged: "plan.txt" keeps its ".txt" and gets the document
        // extension after it. Case is ignored, so a name typed with the extension in capitals
        // stays as it is.
        if (QFileInfo(path).suffix().compare(TQKavritDocumentExtension, Qt::CaseInsensitive) != 0)
            path += u'.' + TQKavritDocumentExtension;
    } else if (!mayOverwriteChangedFile()) {
        return;
    }
    saveToPath(path);
}

bool TQKavritDocument::saveDocumentNow() {
    flushPendingEdits();
    doSaveDocument(false);
    // doSaveDocument() returns nothing, so the outcome is read from the change state: a cancelled
    // or failed save leaves an edited document edited.
    return !isDocumentEdited();
}

bool TQKavritDocument::saveDocumentAsNow() {
    flushPendingEdits();
    doSaveDocument(true);
    return !isDocumentEdited();
}

// Asks the user nothing: trouble is handed back through the error. An edited untitled document
// gives false with the error unset, because there is no path to save it to.
bool TQKavritDocument::saveInPlaceBeforeClosing(Error* error) {
    TQSetError(error, Error());
    autosaveTimer_.stop();
    // Must come before fileChangedOnDisk(): a running autosave replaces the file, and diskStamp_
    // follows only when that save is finished here. Otherwise this process's own write would look
    // like another program's.
    waitForBackgroundSave();
    flushPendingEdits();
    if (isUntitled() || !isDocumentEdited()) return !isDocumentEdited();
    if (fileChangedOnDisk()) {
        TQSetError(error, Error(FileWrapper::kErrorDomain, FileWrapper::kFileWriteUnknownError,
                                WindowTr::tr("%1 was changed by another program since it was opened or saved; "
                                             "it is not written over.")
                                    .arg(filePath_)));
        return false;
    }
    return saveToPathReporting(filePath_, error);
}

// The lock is a hidden file beside the document: "docs/plan.txt" gives "docs/.plan.txt-lock".
QString TQKavritDocument::fileLockPath(const QString& documentPath) {
    const QFileInfo file(documentPath);
    return file.dir().filePath(u'.' + file.fileName() + QStringLiteral("-lock"));
}

namespace {

// "PID HOST" of this process.
QByteArray lockOwner() {
    // Zero-filled, with the last byte kept out of the call, so the name ends in a zero even when
    // gethostname() cuts it short.
    char host[256] = {};
    (void)::gethostname(host, sizeof host - 1);
    return QByteArray::number(::getpid()) + ' ' + QByteArray(host);
}

// The process id of a live process of this host other than this one that holds the lock; 0 when
// none does.
std::int64_t otherLiveHolder(const QString& lock) {
    const auto held = FileWrapper::contentsOfRegularFile(lock, 4096, nullptr);
    if (!held) return 0;
    const QList<QByteArray> parts = held->trimmed().split(' ');
    const QList<QByteArray> mine = lockOwner().split(' ');
    // A lock from another host cannot be checked with kill(), and one with this process's own id
    // is no other holder; both count as free, as does content that is not exactly two words.
    if (parts.size() != 2 || parts[1] != mine[1] || parts[0] == mine[0]) return 0;
    bool ok = false;
    const std::int64_t pid = parts[0].toLongLong(&ok);
    // Zero and negative numbers would make kill() address process groups instead of one process.
    if (!ok || pid <= 0) return 0;
    // Signal 0 sends nothing and only tests whether the process exists. EPERM also means that it
    // exists, but belongs to another user. A lock left by a process that has ended therefore gives
    // 0 and blocks nobody.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM ? pid : 0;
}

}  // namespace

// False only when the user declines to open a document that another live process holds. The lock
// is advisory: when it cannot be written, that is logged and the document opens without one.
bool TQKavritDocument::claimFileLock() {
    if (isUntitled()) return true;
    const QString lock = fileLockPath(filePath_);
    if (const std::int64_t holder = otherLiveHolder(lock)) {
        const int answer = host_.runAlert({
            .style = TQAlert::Style::warning,
            .message = WindowTr::tr("The document \u201C%1\u201D is open in another Kavrit window.").arg(displayName()),
            .informativeText = WindowTr::tr("Kavrit (process %1) has it open. If both save, each is asked before it "
                                            "writes over what the other saved.")
                                   .arg(holder),
            .buttons = {WindowTr::tr("Open Anyway"), WindowTr::tr("Cancel")},
            .title = WindowTr::tr("Document Already Open"),
            .cancelButton = 1,
        });
        if (answer != kTQAlertFirstButtonReturn) return false;
    }
    Error failure;
    // After "Open Anyway" this replaces the other process's entry. The other one then finds a
    // foreign owner in releaseFileLock() and leaves the file in place.
    if (AtomicFileWriter::writeWhole(lock, lockOwner() + '\n', &failure))
        heldLock_ = lock;
    else
        TQLog_imp(1, QStringLiteral("the lock %1 cannot be written: %2"), lock, failure.text());
    return true;
}

void TQKavritDocument::releaseFileLock() {
    if (heldLock_.isEmpty()) return;
    // Only while it is still this process's: another may have opened the document anyway.
    const auto held = FileWrapper::contentsOfRegularFile(heldLock_, 4096, nullptr);
    if (held && held->trimmed() == lockOwner()) QFile::remove(heldLock_);
    heldLock_.clear();
}

std::optional<TQKavritDocument::DiskStamp> TQKavritDocument::diskStampOf(const QString& path) {
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    // Together these fields notice a file replaced by another (new inode) as well as one rewritten
    // in place (size or time). The time is one number: 12 s and 34 ns become 12,000,000,034.
    return DiskStamp{.device = std::uint64_t(st.st_dev),
                     .inode = std::uint64_t(st.st_ino),
                     .size = std::int64_t(st.st_size),
                     .modifiedNanoseconds = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool TQKavritDocument::fileChangedOnDisk() const {
    // Without a stamp there is nothing to compare with, so the file counts as unchanged.
    if (isUntitled() || !diskStamp_) return false;
    // A file that is gone is written again without asking.
    const std::optional<DiskStamp> now = diskStampOf(filePath_);
    return now && *now != *diskStamp_;
}

bool TQKavritDocument::mayOverwriteChangedFile() {
    if (!fileChangedOnDisk()) return true;
    const int answer = host_.runAlert({
        .style = TQAlert::Style::warning,
        .message = WindowTr::tr("The document \u201C%1\u201D was changed by another program since you opened or "
                                "saved it.")
                       .arg(displayName()),
        .informativeText = WindowTr::tr("Save Anyway replaces what is on disk with your version; Revert reads "
                                        "the document as it is on disk, and your changes are lost."),
        .buttons = {WindowTr::tr("Save Anyway"), WindowTr::tr("Revert"), WindowTr::tr("Cancel")},
        .title = WindowTr::tr("Document Changed on Disk"),
        .cancelButton = 2,
    });
    if (answer == kTQAlertFirstButtonReturn) return true;
    // Reverting also ends in false: the document now holds what is on disk, and the save that
    // asked must not go on.
    if (answer == kTQAlertSecondButtonReturn) (void)revertToSaved();
    return false;
}

bool TQKavritDocument::saveToPath(const QString& path) {
    // A background save still running could otherwise finish after this write and put its older
    // archive over the newer file.
    waitForBackgroundSave();
    autosaveTimer_.stop();
    Error error;
    if (saveToPathReporting(path, &error)) return true;
    host_.presentError(error, QStringLiteral("save"));
    return false;
}

// The one place where a successful save in the foreground is recorded. It shows no alert, so the
// closing path can use it as well; saveToPath() adds the alert.
bool TQKavritDocument::saveToPathReporting(const QString& path, Error* error) {
    Error failure;
    const QString type = writableType();
    if (!writeToPath(path, type, &failure)) {
        TQLog_imp(1, QStringLiteral("saving %1 failed: %2"), path, failure.text());
        TQSetError(error, failure);
        return false;
    }
    // Compared before setFile() changes the path; the backup names are likewise released while
    // filePath_ is still the old one.
    const bool moved = path != filePath_;
    if (moved && !filePath_.isEmpty()) releaseBackupNames(filePath_);
    setFile(path, type);
    // Taken right after the write, so that fileChangedOnDisk() compares later changes with what
    // this save left.
    diskStamp_ = diskStampOf(path);
    if (moved && !heldLock_.isEmpty()) {
        // heldLock_ still names the lock beside the old file, so that one is removed first;
        // claimFileLock() then works from the new path.
        releaseFileLock();
        (void)claimFileLock();
    }
    updateChangeCount(TQDocumentChange::cleared);
    postSaveEvent(model_->textWrapper().length());
    emit displayNameChanged();
    return true;
}

bool TQKavritDocument::revertToSaved() {
    if (isUntitled()) return false;
    waitForBackgroundSave();
    autosaveTimer_.stop();
    const auto start = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)));
    // The selection goes to the start of the main column before the text is replaced, so that it
    // does not point into text that no longer exists. The same range is selected again after
    // reading, this time with scrolling.
    model_->editor().selectDocumentTextRange(start.get(), kTQScrollNone);
    const QString path = filePath_;
    const QString type = fileType_;
    Error error;
    if (!readFromPath(path, type, &error)) {
        host_.presentError(error, QStringLiteral("revert"));
        return false;
    }
    model_->textNeedsReflow();
    model_->editor().selectDocumentTextRange(start.get(), kTQScrollWhenHidden);
    if (view_) view_->setFocus();
    updateChangeCount(TQDocumentChange::cleared);
    return true;
}

void TQKavritDocument::performAutosave() {
    // An untitled document is left out because saving it would bring up the question for a path.
    // This mode uses the ordinary save, so it may still ask when the file was changed on disk.
    if (!isUntitled() && isDocumentEdited()) saveDocument();
}

// Although const, this can claim a name and create its owner file. Only the last extension is
// dropped from the file name, so "plan.v2.txt" gives the stem "plan.v2" and the name "plan.v2~".
// An empty result means that there is no backup folder.
QString TQKavritDocument::backupPath() const {
    const QString folder = host_.backupFolderPath();
    if (folder.isEmpty()) return {};
    const QString name = isUntitled() ? QStringLiteral("untitled~")
                                      : TQClaimBackupName(folder, QFileInfo(filePath_).completeBaseName(),
                                                          QFileInfo(filePath_).absoluteFilePath());
    return QDir(folder).filePath(name + u'.' + TQKavritDocumentExtension);
}

// Failures are only logged, so a backup never interrupts the user. The document itself stays
// edited, as its own file was not written.
void TQKavritDocument::performAutoBackup() {
    if (changesSinceLastBackup_) {
        const QString path = backupPath();
        Error error;
        if (path.isEmpty())
            TQLog_imp(1, QStringLiteral("performAutoBackup: no backup folder for %1"), displayName());
        else if (!writeToPath(path, TQKavritDocumentDocumentType, &error))
            TQLog_imp(1, QStringLiteral("performAutoBackup: %1 not written: %2"), path, error.text());
    }
    changesSinceLastBackup_ = false;
}

void TQKavritDocument::autosaveInPlace() {
    if (autosave_.mode != TQAutosaveMode::inPlace || isUntitled() || !isDocumentEdited()) return;
    // Only one background save runs at a time, as pendingSave_ holds a single result; this attempt
    // is put off to the next timer run.
    if (backgroundSaveRunning()) return restartAutosaveTimer();
    // Blocked for a find set run, whose text comes back at its end: saved after it.
    if (editingBlockNesting_ > 0) return restartAutosaveTimer();
    // Never written over without asking: the next Save or the close asks.
    if (fileChangedOnDisk()) {
        TQLog_imp(1, QStringLiteral("autosave of %1 skipped: the file was changed by another program"), filePath_);
        return;
    }
    flushPendingEdits();
    Error error;
    Ref<FileWrapper> package = model_->archivedFileWrapper(nullptr, &error);
    if (!package) {
        TQLog_imp(1, QStringLiteral("autosave of %1 failed: %2"), filePath_, error.text());
        return;
    }
    // The archive is made here; the zipping and writing go on while the user works.
    pendingSaveChangeCount_ = changeCount_;
    // Path and preference are copied on this thread; the worker uses its copies and does not read
    // the document's members while the user goes on editing.
    const QString path = filePath_;
    const bool folder = preferences_.saveDocumentsAsPackages();
    pendingSave_ = std::async(std::launch::async, [this, package, path, folder]() mutable {
        Error result = writePackage(std::move(package), path, folder);
        // Queued to the thread of context_, so the result is recorded there and not on the worker.
        // The get() in waitForBackgroundSave() then waits at most for the worker to return.
        QMetaObject::invokeMethod(
            &context_, [this] { waitForBackgroundSave(); }, Qt::QueuedConnection);
        return result;
    });
}

// Blocks until the worker is done, then records the result. It is called both by the worker's
// queued call and by code that cannot go on before the file is written; whichever comes first
// takes the result, and the other finds no valid future and returns. Each save is thus finished
// once.
void TQKavritDocument::waitForBackgroundSave() {
    if (!pendingSave_.valid()) return;
    const Error error = pendingSave_.get();
    pendingSave_ = {};
    finishBackgroundSave(!error.isSet(), error, pendingSaveChangeCount_);
}

void TQKavritDocument::finishBackgroundSave(bool ok, const Error& error, std::int64_t changeCountAtArchive) {
    // Stamp and saved count keep their old values, so the document still counts as edited after a
    // failed autosave.
    if (!ok) {
        TQLog_imp(1, QStringLiteral("autosave of %1 failed: %2"), filePath_, error.text());
        return;
    }
    diskStamp_ = diskStampOf(filePath_);
    postSaveEvent(model_->textWrapper().length());
    // Saved as it was when archived; the undo stack stays.
    const bool wasEdited = isDocumentEdited();
    // If the archive was made at count 7 and the user has since reached 9, 7 is stored: the two
    // later edits remain unsaved, and the timer is started again for them.
    savedChangeCount_ = changeCountAtArchive;
    if (isDocumentEdited()) restartAutosaveTimer();
    if (wasEdited != isDocumentEdited()) emit displayNameChanged();
}

void TQKavritDocument::windowWillClose() {
    autosaveTimer_.stop();
    waitForBackgroundSave();
    // Runs when the function is left, so the lock is held until the last save below is over.
    const ScopeExit released([this] { releaseFileLock(); });
    if (autosave_.mode == TQAutosaveMode::inPlace && !isUntitled() && !discardOnClose_) {
        // Flushed before asking, so that typing not yet processed counts as an edit and is saved.
        flushPendingEdits();
        if (isDocumentEdited() && fileChangedOnDisk())
            TQLog_imp(1, QStringLiteral("%1 was changed by another program; not written over"), filePath_);
        else if (isDocumentEdited())
            saveToPath(filePath_);
    }
}

}  // namespace kavrit
