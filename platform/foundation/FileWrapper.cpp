/*
 * Reads files, folders and links into a tree of wrappers and writes such trees back. Reading takes
 * two passes: the tree is listed with its sizes and checked against the limits, then the contents
 * are filled in. Writing builds the new item under a hidden name in the same folder, syncs it and
 * renames it into place, so a failure before that leaves the old item alone. AtomicFileWriter does
 * the same for one file written piece by piece. The hidden names in use are kept in a process-wide
 * set, so that cleaning up leftovers spares writes still running.
 */
#include "platform/foundation/FileWrapper.h"

#include "platform/foundation/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrit {

const QString FileWrapper::kErrorDomain = QStringLiteral("NSCocoaErrorDomain");
// Present in the error of a write whose new item is in place although its old copy could not be
// removed, so a caller can tell this from a write that failed.
const QString FileWrapper::kWrittenPathKey = QStringLiteral("TQWrittenPath");

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// The test keeps a child of the root folder from getting two slashes.
QString childPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

Error fileError(std::int64_t code, const QString& path, const QString& text) {
    auto info = Dictionary::make();
    info->setObjectForKey(box(path), QStringLiteral("NSFilePath"));
    return Error(FileWrapper::kErrorDomain, code, text, info);
}

// The same errno gives different codes by direction: a missing path is kFileNoSuchFileError when
// writing and kFileReadNoSuchFileError when reading. Anything not listed becomes the unknown error
// of its direction, with the system's own text still in the message.
Error posixError(int err, bool writing, const QString& path) {
    std::int64_t code;
    if (writing) {
        switch (err) {
        case EACCES:
        case EPERM: code = FileWrapper::kFileWriteNoPermissionError; break;
        case ENOSPC:
        case EDQUOT: code = FileWrapper::kFileWriteOutOfSpaceError; break;
        case EROFS: code = FileWrapper::kFileWriteVolumeReadOnlyError; break;
        case ENAMETOOLONG: code = FileWrapper::kFileWriteInvalidFileNameError; break;
        case EEXIST: code = FileWrapper::kFileWriteFileExistsError; break;
        case ENOENT: code = FileWrapper::kFileNoSuchFileError; break;
        default: code = FileWrapper::kFileWriteUnknownError; break;
        }
    } else {
        switch (err) {
        case EACCES:
        case EPERM: code = FileWrapper::kFileReadNoPermissionError; break;
        case ENOENT:
        case ENOTDIR: code = FileWrapper::kFileReadNoSuchFileError; break;
        default: code = FileWrapper::kFileReadUnknownError; break;
        }
    }
    return fileError(code, path,
                     QStringLiteral("%1 \"%2\": %3")
                         .arg(writing ? QStringLiteral("Could not write") : QStringLiteral("Could not read"), path,
                              QString::fromLocal8Bit(std::strerror(err))));
}

// A read-only descriptor is enough for fsync, and a folder cannot be opened for writing. With
// directory set, the open fails if something else stands at the path.
[[nodiscard]] bool syncPath(const QString& path, bool directory) {
    const UniqueFd fd(::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0)));
    return fd && ::fsync(fd.get()) == 0;
}

// What an item that is not a regular file is, for the messages that refuse it.
QString nonRegularKind(mode_t mode) {
    // Callers have ruled out regular files; whatever is not a folder, pipe or socket is called a
    // device.
    return S_ISDIR(mode)    ? QStringLiteral("a folder")
           : S_ISFIFO(mode) ? QStringLiteral("a pipe")
           : S_ISSOCK(mode) ? QStringLiteral("a socket")
                            : QStringLiteral("a device");
}

// With together set, path is the root of the tree and limit the total for all its files; otherwise
// both concern one file.
Error tooLargeError(const QString& path, std::int64_t limit, bool together) {
    return fileError(FileWrapper::kFileReadTooLargeError, path,
                     (together ? QStringLiteral("Could not read \"%1\": its files hold more than %2 bytes together")
                               : QStringLiteral("Could not read \"%1\": it is larger than %2 bytes"))
                         .arg(path)
                         .arg(limit));
}

// What could not be removed: the first item that stayed, and why.
struct RemoveFailure {
    // Empty while nothing has failed; removeFailed() relies on this to keep the first failure.
    QString path;
    int err = 0;
};

// Records only the first failure and always returns false, so that callers can return its result
// directly.
bool removeFailed(RemoveFailure* failure, const QString& path, int err) {
    if (failure->path.isEmpty()) *failure = {path, err};
    return false;
}

bool removeEntry(int dirfd, const QByteArray& name, const QString& path, RemoveFailure* failure);

// Removes everything inside the open folder; goes on past a failure so that as little as
// possible stays, and reports the first.
bool removeContents(int fd, const QString& path, RemoveFailure* failure) {
    // All names are gathered before anything is removed, because changing a folder while reading
    // it may make readdir skip or repeat entries.
    std::vector<QByteArray> names;
    {
        // closedir also closes the descriptor it was given, so it gets a duplicate: fd belongs to
        // the caller and is still needed for the removals below.
        UniqueDir dir(::fdopendir(::dup(fd)));
        if (!dir) return removeFailed(failure, path, errno);
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        while (const dirent* e = ::readdir(dir.get())) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
            errno = 0;
        }
        if (errno != 0) return removeFailed(failure, path, errno);
    }
    bool removed = true;
    // removeEntry stands before the && so that it runs for every name, even after an earlier one
    // failed.
    for (const QByteArray& name : names)
        removed = removeEntry(fd, name, childPath(path, QFile::decodeName(name)), failure) && removed;
    return removed;
}

// Removes a file, a link (never its target) or a folder with everything in it. A folder of our
// own that forbids listing or changing it is opened up first.
bool removeEntry(int dirfd, const QByteArray& name, const QString& path, RemoveFailure* failure) {
    struct stat st;
    // An entry that is already gone counts as removed, here and at the unlink calls below, since
    // the wanted state is reached.
    if (::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT || removeFailed(failure, path, errno);
    // Links come here too, since the status was taken without following them, and unlinkat removes
    // the link itself.
    if (!S_ISDIR(st.st_mode)) {
        if (::unlinkat(dirfd, name.constData(), 0) == 0 || errno == ENOENT) return true;
        return removeFailed(failure, path, errno);
    }
    // The owner needs read, write and search rights to empty a folder: 0555, for example, becomes
    // 0755.
    if ((st.st_mode & 0700) != 0700 && st.st_uid == ::geteuid())
        (void)::fchmodat(dirfd, name.constData(), (st.st_mode & 07777) | 0700, 0);  // the removal reports failure
    {
        // O_NOFOLLOW makes the open fail if the folder was swapped for a link since its status was
        // read, so the removal never descends into a link's target.
        const UniqueFd fd(::openat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd) return removeFailed(failure, path, errno);
        // A folder that could not be emptied cannot be removed either, and the cause is already
        // recorded.
        if (!removeContents(fd.get(), path, failure)) return false;
    }
    if (::unlinkat(dirfd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT) return true;
    return removeFailed(failure, path, errno);
}

// AT_FDCWD resolves a relative path against the working directory; an absolute one is used as it
// is.
[[nodiscard]] bool removeItem(const QString& path, RemoveFailure* failure) {
    return removeEntry(AT_FDCWD, nativePath(path), path, failure);
}

// Removes what a failed write left beside the item. The write's failure is what the caller
// hears; what cannot be removed only leaves a hidden sibling behind.
void removeLeftover(const QString& path) {
    RemoveFailure failure;
    (void)removeItem(path, &failure);
}

// Removes the old item that a write has moved aside; once the new item is in place, what stays
// of the old one is reported.
[[nodiscard]] bool removeOldCopy(const QString& written, const QString& old, Error* error) {
    // A false result here does not mean that nothing was written: the new item is already in
    // place. The user info names the old copy as a whole, while the message names the first item
    // inside it that stayed.
    RemoveFailure failure;
    if (removeItem(old, &failure)) return true;
    Error cause = posixError(failure.err, true, failure.path);
    auto info = Dictionary::make();
    info->setObjectForKey(box(old), QStringLiteral("NSFilePath"));
    info->setObjectForKey(box(written), FileWrapper::kWrittenPathKey);
    TQSetError(error, Error(FileWrapper::kErrorDomain, cause.code(),
                            QStringLiteral("\"%1\" was written, but its old copy could not be removed: \"%2\" is "
                                           "left (%3)")
                                .arg(written, failure.path, QString::fromLocal8Bit(std::strerror(failure.err))),
                            info));
    return false;
}

// Syncs the folder after the rename that put the item in place. The write has succeeded by then:
// a folder that cannot be synced only makes the rename less sure to survive a crash.
void syncAfterRename(const QString& folder) { (void)syncPath(folder, true); }

// Hidden siblings are named ".NAME.kavrit-PID-RANDOM": PID is the writing process, so that a later
// write can tell the leftovers of a write that was killed from those of one still running.
QString siblingPrefix(const QString& fileName) { return QStringLiteral(".%1.kavrit-").arg(fileName); }

// The siblings this process is writing now.
std::mutex& siblingsLock() {
    // Guards siblingsInUse(); hold it for each access to the set. Both are created at first use,
    // which the language makes thread-safe.
    static std::mutex m;
    return m;
}
std::set<QString>& siblingsInUse() {
    static std::set<QString> inUse;
    return inUse;
}

// A hidden name beside the item that nobody can guess, held as in use until the scope ends.
class Sibling {
public:
    // For b.txt in process 42 the name is ".b.txt.kavrit-42-" and 12 random characters. It lies in
    // the item's own folder, hence normally on the same file system, as rename requires.
    explicit Sibling(const QString& path) {
        const QFileInfo info(path);
        static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QString suffix;
        // sizeof counts the terminating null, so one is taken off; bounded() leaves out its upper
        // bound, so each index falls on a real character.
        for (int i = 0; i < 12; ++i)
            suffix += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof(kChars) - 1))]);
        path_ = childPath(info.path(),
                          siblingPrefix(info.fileName()) + QString::number(::getpid()) + QLatin1Char('-') + suffix);
        // Registered before anything is created under the name, so that no cleanup in another
        // thread can take the new item for a leftover.
        std::lock_guard lock(siblingsLock());
        siblingsInUse().insert(path_);
    }
    // Only gives up the claim on the name. Whatever still stands there must be renamed or removed
    // first by the code that made it.
    ~Sibling() {
        std::lock_guard lock(siblingsLock());
        siblingsInUse().erase(path_);
    }
    Sibling(const Sibling&) = delete;
    Sibling& operator=(const Sibling&) = delete;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// Removes the hidden siblings of the item that writes killed half-way left: those of a process
// that no longer runs, or of this one that no write of it holds. Others are left alone; a
// sibling that cannot be removed only stays.
void removeStaleSiblings(const QString& path) {
    const QFileInfo info(path);
    const QString prefix = siblingPrefix(info.fileName());
    const QStringList names = QDir(info.path())
                                  .entryList({prefix + QLatin1Char('*')},
                                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QStringView rest = QStringView(name).mid(prefix.size());
        // For the rest "42-" and 12 characters, dash is 2, the process number is 42 and 15 - 2 - 1
        // gives the 12 that is required.
        const qsizetype dash = rest.indexOf(QLatin1Char('-'));
        bool ok = false;
        const qint64 pid = dash > 0 ? rest.left(dash).toLongLong(&ok) : 0;
        // Names of another shape are not ours and are skipped. The range test also matters for
        // kill below, where zero and negative numbers address process groups and a larger one
        // would be changed by the cast.
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || rest.size() - dash - 1 != 12) continue;
        // Composed just as Sibling composes its path, because the set is searched by exact string.
        const QString sibling = childPath(info.path(), name);
        if (pid == ::getpid()) {
            std::lock_guard lock(siblingsLock());
            if (siblingsInUse().count(sibling)) continue;
        } else if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) {
            continue;  // its process runs (or may: it is not ours to signal)
        }
        removeLeftover(sibling);
    }
}

}  // namespace

// Does the disk work behind FileWrapper and fills its private fields. read() and readContents()
// must run in that order on one Reading; writeNew() is the counterpart for writing.
class FileWrapperIO {
public:
    // The regular files of a tree being read, whose contents are read once the whole tree is
    // known and within its limits.
    struct Reading {
        struct File {
            // Not owned: the tree that read() returned holds the wrapper, so it must live until
            // readContents() is done.
            FileWrapper* wrapper;
            QString path;
            std::int64_t size;
            bool followLink;
        };
        ReadLimits limits;
        std::int64_t fileLimit;  // perFile inside a folder, total for a file read on its own
        QString root;
        std::vector<File> files;
        // Sum of the sizes seen while listing; the bytes actually read may differ, so the limits
        // are applied again while reading.
        std::int64_t declared = 0;
    };

    // Reads the tree at the path without the files' contents. A link is followed only when
    // followLink is set (the root). Sets *skipped for items that are neither folders, regular
    // files nor links.
    static Ref<FileWrapper> read(const QString& path, bool followLink, Reading& reading, Error* error, bool* skipped) {
        *skipped = false;
        const QByteArray native = nativePath(path);
        struct stat st;
        // Without followLink, lstat describes the link itself, so a link inside the tree is kept
        // as a link and cannot lead the reading out of the tree or round in a circle.
        if ((followLink ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st)) != 0) {
            TQSetError(error, posixError(errno, false, path));
            return nullptr;
        }
        if (S_ISLNK(st.st_mode)) return readLink(path, error);
        if (S_ISDIR(st.st_mode)) return readDirectory(path, reading, error);
        if (S_ISREG(st.st_mode)) {
            // Refused by its listed size, before the file is even opened.
            if (st.st_size > reading.fileLimit) {
                TQSetError(error, tooLargeError(path, reading.fileLimit, false));
                return nullptr;
            }
            // Empty for now; readContents() finds it again through reading.files and puts the
            // contents in.
            Ref<FileWrapper> file = FileWrapper::regularFileWithContents({});
            reading.files.push_back({file.get(), path, std::int64_t(st.st_size), followLink});
            reading.declared += std::int64_t(st.st_size);
            return file;
        }
        *skipped = true;
        return nullptr;
    }

    // Reads the contents of every file of the tree, unless together they pass the total limit.
    // A file that has grown since it was listed is read no further than the limits allow.
    static bool readContents(Reading& reading, Error* error) {
        const QString& root = reading.root;
        DecodeBudget* budget = reading.limits.budget;
        // The document's budget counts as a total limit of its own.
        const std::int64_t total = budget ? std::min(reading.limits.total, budget->remaining()) : reading.limits.total;
        if (reading.declared > total) {
            TQSetError(error, tooLargeError(root, total, true));
            return false;
        }
        // What the remaining files may still use. With a total of 100, a first file of 60 leaves
        // 40; a second one listed at 30 but since grown to 50 is stopped at 40.
        std::int64_t left = total;
        for (const Reading::File& file : reading.files) {
            const std::int64_t limit = std::min(reading.fileLimit, left);
            std::optional<QByteArray> data = readRegularFile(file.path, file.followLink, file.size, limit, error);
            if (!data) {
                // If the remaining total was tighter than the limit for one file, the error is
                // reworded to name the root and the total, because the file itself was not too
                // large.
                if (error && error->code() == FileWrapper::kFileReadTooLargeError && limit < reading.fileLimit)
                    *error = tooLargeError(root, total, true);
                return false;
            }
            // The budget is charged with the bytes really read, not the listed size.
            if (budget && !budget->take(data->size())) {
                TQSetError(error, tooLargeError(root, total, true));
                return false;
            }
            left -= data->size();
            file.wrapper->contents_ = std::move(*data);
        }
        return true;
    }

    // Writes the item at a path where nothing is. *createdRoot tells whether anything was made
    // there, so that a caller removes only what it made.
    static bool writeNew(const FileWrapper& w, const QString& path, Error* error, bool* createdRoot) {
        *createdRoot = false;
        const QByteArray native = nativePath(path);
        switch (w.kind_) {
        case FileWrapper::Kind::RegularFile: {
            // O_EXCL fails if anything is there already, a link included, so *createdRoot becomes
            // true only for a file made by this call. The umask still narrows the mode.
            UniqueFd fd(::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!fd) return fail(error, path);
            *createdRoot = true;
            return writeAndClose(std::move(fd), w.contents_, path, error);
        }
        case FileWrapper::Kind::Directory: {
            // mkdir too fails on anything already there, which keeps *createdRoot truthful for
            // folders.
            if (::mkdir(native.constData(), 0777) != 0) return fail(error, path);
            *createdRoot = true;
            for (const auto& [name, child] : w.children_) {
                // Checked before the name is joined to the path: one such as ".." or "a/b" would
                // lead out of this folder.
                if (!FileWrapper::isValidChildName(name)) {
                    TQSetError(error, fileError(FileWrapper::kFileWriteInvalidFileNameError, childPath(path, name),
                                                QStringLiteral("Invalid file name \"%1\"").arg(name)));
                    return false;
                }
                // Not passed on: when a child fails, *createdRoot is already true for this folder,
                // and the caller removes it with everything written so far.
                bool created = false;
                if (!writeNew(*child, childPath(path, name), error, &created)) return false;
            }
            // Synced after its children, so that their entries reach the disk and not only their
            // contents.
            if (!syncPath(path, true)) return fail(error, path);
            return true;
        }
        case FileWrapper::Kind::SymbolicLink:
            // The destination is stored as it is, neither resolved nor checked; it may point to
            // nothing.
            if (::symlink(nativePath(w.linkDestination_).constData(), native.constData()) != 0)
                return fail(error, path);
            *createdRoot = true;
            return true;
        }
        return false;
    }

    // Replaces the regular file at the path by one holding the contents.
    static bool replaceRegularFile(const QByteArray& contents, const QString& path, Error* error) {
        return AtomicFileWriter::writeWhole(path, contents, error);
    }

private:
    // Call it directly after the failing system call, since it reads errno.
    static bool fail(Error* error, const QString& path) {
        TQSetError(error, posixError(errno, true, path));
        return false;
    }

    // Writes all of the contents, syncs and closes; errors name the path.
    static bool writeAndClose(UniqueFd fd, const QByteArray& contents, const QString& path, Error* error) {
        const char* p = contents.constData();
        qsizetype left = contents.size();
        while (left > 0) {
            // write may take fewer bytes than asked, hence the loop. A signal only repeats the
            // call, and a result of 0 is reported as EIO, as otherwise the loop might not end.
            const ssize_t n = ::write(fd.get(), p, std::size_t(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                TQSetError(error, posixError(n < 0 ? errno : EIO, true, path));
                return false;
            }
            p += n;
            left -= n;
        }
        if (::fsync(fd.get()) != 0) return fail(error, path);
        // The result of close counts as well, because some file systems report a failed write only
        // then.
        if (!fd.close()) return fail(error, path);
        return true;
    }

    static Ref<FileWrapper> readLink(const QString& path, Error* error) {
        QByteArray buf(256, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::readlink(nativePath(path).constData(), buf.data(), std::size_t(buf.size()));
            if (n < 0) {
                TQSetError(error, posixError(errno, false, path));
                return nullptr;
            }
            // readlink does not tell whether it cut the target, so only a result shorter than the
            // buffer is known to be complete. A full one is retried with twice the room, from 256
            // up to 65536 bytes.
            if (n < buf.size()) {
                buf.truncate(n);
                break;
            }
            if (buf.size() >= 65536) {
                TQSetError(error, posixError(ENAMETOOLONG, false, path));
                return nullptr;
            }
            buf.resize(buf.size() * 2);
        }
        return FileWrapper::symbolicLinkWithDestination(QFile::decodeName(buf));
    }

public:
    // The file's contents, at most limit bytes of them.
    static std::optional<QByteArray> readRegularFile(const QString& path, bool followLink, std::int64_t listedSize,
                                                     std::int64_t limit, Error* error) {
        // O_NONBLOCK keeps the open from waiting for a writer if a pipe has taken the file's
        // place; the fstat below then refuses it.
        const UniqueFd fd(
            ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW)));
        if (!fd) {
            TQSetError(error, posixError(errno, false, path));
            return std::nullopt;
        }
        struct stat st;
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            // Replaced by something else since it was listed.
            TQSetError(error, posixError(EIO, false, path));
            return std::nullopt;
        }
        QByteArray data;
        // The smallest of the three, so that a file that has grown, or one larger than the limit,
        // does not get more memory up front than it may use.
        data.reserve(qsizetype(std::min({std::int64_t(st.st_size), listedSize, limit})));
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                TQSetError(error, posixError(errno, false, path));
                return std::nullopt;
            }
            if (n == 0) break;
            // Tested before appending, so data never exceeds limit. A file of exactly limit bytes
            // passes: nothing is left over, and the next read returns 0.
            if (n > limit - data.size()) {
                TQSetError(error, tooLargeError(path, limit, false));
                return std::nullopt;
            }
            data.append(chunk, n);
        }
        return data;
    }

private:
    static Ref<FileWrapper> readDirectory(const QString& path, Reading& reading, Error* error) {
        UniqueDir dir(::opendir(nativePath(path).constData()));
        if (!dir) {
            TQSetError(error, posixError(errno, false, path));
            return nullptr;
        }
        std::vector<QString> names;
        errno = 0;
        while (const dirent* e = ::readdir(dir.get())) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(QFile::decodeName(e->d_name));
            errno = 0;
        }
        // Saved because closing the folder may change errno.
        const int readErr = errno;
        // Closing it here means that a deep tree holds no chain of open folders during the
        // recursion.
        dir.reset();  // closed before the children are read
        if (readErr != 0) {
            TQSetError(error, posixError(readErr, false, path));
            return nullptr;
        }
        Ref<FileWrapper> folder = FileWrapper::directoryWithFileWrappers();
        for (const QString& name : names) {
            bool skipped = false;
            Ref<FileWrapper> child = read(childPath(path, name), false, reading, error, &skipped);
            // Tested before the null check: a skipped item also returns null but sets no error,
            // and must not end the reading.
            if (skipped) continue;
            if (!child) return nullptr;
            // Checked after each child, and declared is shared by the whole tree, so listing a
            // huge tree stops soon after its sizes pass the total.
            if (reading.declared > reading.limits.total) {
                TQSetError(error, tooLargeError(reading.root, reading.limits.total, true));
                return nullptr;
            }
            child->filename_ = name;
            child->preferredFilename_ = name;
            folder->children_[name] = std::move(child);
        }
        return folder;
    }
};

Ref<FileWrapper> FileWrapper::regularFileWithContents(QByteArray contents, QString preferredFilename) {
    Ref<FileWrapper> w = adoptNew(new FileWrapper(Kind::RegularFile));
    w->contents_ = std::move(contents);
    w->preferredFilename_ = std::move(preferredFilename);
    return w;
}

Ref<FileWrapper> FileWrapper::directoryWithFileWrappers(const std::map<QString, Ref<FileWrapper>>& children) {
    Ref<FileWrapper> w = adoptNew(new FileWrapper(Kind::Directory));
    // The map's keys become the children's names, whatever their preferred names are. The wrappers
    // are shared with the caller, not copied, and one bad entry raises an exception for the whole
    // call.
    for (const auto& [name, child] : children) {
        if (!isValidChildName(name) || !child)
            TQRaise(kInvalidArgumentException,
                    QStringLiteral("FileWrapper directoryWithFileWrappers: invalid child \"%1\"").arg(name));
        w->children_[name] = child;
    }
    return w;
}

Ref<FileWrapper> FileWrapper::symbolicLinkWithDestination(QString destination) {
    Ref<FileWrapper> w = adoptNew(new FileWrapper(Kind::SymbolicLink));
    w->linkDestination_ = std::move(destination);
    return w;
}

Ref<FileWrapper> FileWrapper::readFromPath(const QString& path, Error* error, const ReadLimits& limits) {
    if (path.isEmpty()) {
        TQSetError(error, fileError(kFileReadNoSuchFileError, path, QStringLiteral("No path given")));
        return nullptr;
    }
    const QString clean = QDir::cleanPath(path);
    try {
        struct stat st;
        // stat follows a link, as the read of the root does. If it fails, folder is false and
        // read() below meets the same path again and reports the error.
        const bool folder = ::stat(nativePath(clean).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        // A file read on its own may use the whole total; inside a folder each file is held to
        // perFile.
        FileWrapperIO::Reading reading{limits, folder ? limits.perFile : limits.total, clean, {}, 0};
        bool skipped = false;
        Ref<FileWrapper> w = FileWrapperIO::read(clean, true, reading, error, &skipped);
        if (skipped) {
            TQSetError(error, fileError(kFileReadUnknownError, clean,
                                        QStringLiteral("\"%1\" is not a folder or a regular file").arg(clean)));
            return nullptr;
        }
        // The contents are read only once the whole tree is known, so a tree over its limits fails
        // before any file is opened.
        if (!w || !FileWrapperIO::readContents(reading, error)) return nullptr;
        // Children got their names while being listed; only the root still lacks one.
        w->filename_ = QFileInfo(clean).fileName();
        w->preferredFilename_ = w->filename_;
        return w;
    } catch (const std::bad_alloc&) {
        // The limits may allow more than memory can hold, so running out is reported as a file too
        // large instead of leaving as an exception.
        TQSetError(error, fileError(kFileReadTooLargeError, clean,
                                    QStringLiteral("Could not read \"%1\": not enough memory").arg(clean)));
        return nullptr;
    }
}

std::optional<QByteArray> FileWrapper::contentsOfRegularFile(const QString& path, std::int64_t limit, Error* error) {
    // A resource built into the program is read from memory.
    if (path.startsWith(u':')) {
        // QFile understands these paths, while the system calls used below do not.
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) {
            TQSetError(error, fileError(kFileReadNoSuchFileError, path,
                                        QStringLiteral("Could not read \"%1\": %2").arg(path, resource.errorString())));
            return std::nullopt;
        }
        if (resource.size() > limit) {
            TQSetError(error, tooLargeError(path, limit, false));
            return std::nullopt;
        }
        return resource.readAll();
    }
    struct stat st;
    // Looking first gives a message that names the kind of item, and keeps pipes and devices from
    // being opened at all. Links are followed.
    if (::stat(nativePath(path).constData(), &st) != 0) {
        TQSetError(error, posixError(errno, false, path));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        TQSetError(
            error,
            fileError(
                kFileReadUnknownError, path,
                QStringLiteral("Could not read \"%1\": %2, not a regular file").arg(path, nonRegularKind(st.st_mode))));
        return std::nullopt;
    }
    if (st.st_size > limit) {
        TQSetError(error, tooLargeError(path, limit, false));
        return std::nullopt;
    }
    try {
        // The type is checked again on the descriptor: the path may have changed in between.
        return FileWrapperIO::readRegularFile(path, true, std::int64_t(st.st_size), limit, error);
    } catch (const std::bad_alloc&) {
        TQSetError(error, fileError(kFileReadTooLargeError, path,
                                    QStringLiteral("Could not read \"%1\": not enough memory").arg(path)));
        return std::nullopt;
    }
}

Ref<FileWrapper> FileWrapper::readFromURL(const QUrl& url, Error* error, const ReadLimits& limits) {
    if (!url.isLocalFile()) {
        TQSetError(error, fileError(kFileReadUnknownError, url.toString(),
                                    QStringLiteral("Not a local file URL: %1").arg(url.toString())));
        return nullptr;
    }
    return readFromPath(url.toLocalFile(), error, limits);
}

bool FileWrapper::isValidChildName(const QString& name) {
    // A slash would reach into another folder, and a null character would end the name early in a
    // system call.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

Ref<FileWrapper> FileWrapper::fileWrapperNamed(const QString& name) const {
    const auto it = children_.find(name);
    return it == children_.end() ? nullptr : it->second;
}

QString FileWrapper::addFileWrapper(Ref<FileWrapper> child) {
    if (!isDirectory())
        TQRaise(kInternalInconsistencyException, QStringLiteral("FileWrapper addFileWrapper: not a folder"));
    if (!child || !isValidChildName(child->preferredFilename()))
        TQRaise(kInvalidArgumentException,
                QStringLiteral("FileWrapper addFileWrapper: invalid preferred file name \"%1\"")
                    .arg(child ? child->preferredFilename() : QString()));
    QString key = child->preferredFilename();
    // If a.txt is taken, the key becomes 1__a.txt, then 2__a.txt and so on. The child keeps its
    // preferred name, so callers must use the returned key to find it again.
    for (int n = 1; children_.count(key); ++n) key = QStringLiteral("%1__%2").arg(n).arg(child->preferredFilename());
    children_[key] = std::move(child);
    return key;
}

QString FileWrapper::addRegularFileWithContents(QByteArray contents, const QString& preferredFilename) {
    return addFileWrapper(regularFileWithContents(std::move(contents), preferredFilename));
}

void FileWrapper::removeFileWrapper(const FileWrapper* child) {
    // Compares identity, not contents, and removes one entry at most; a child added under two
    // names keeps the other. An unknown child changes nothing.
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->second.get() == child) {
            children_.erase(it);
            return;
        }
    }
}

QString FileWrapper::keyForFileWrapper(const FileWrapper* child) const {
    // Returns the first name in key order if the same wrapper is held more than once, and an empty
    // string if it is not here.
    for (const auto& [name, c] : children_)
        if (c.get() == child) return name;
    return {};
}

bool FileWrapper::writeToPath(const QString& rawPath, bool atomically, Error* error) const {
    return writeToPath(rawPath, atomically, error, nullptr);
}

bool FileWrapper::writeToPath(const QString& rawPath, bool atomically, Error* error, const WrittenCheck& check) const {
    // The reference taken here is an extra one, so the release inside frees nothing while the
    // caller still holds this wrapper.
    return writeToPathReleasing(Ref<const FileWrapper>(this), rawPath, atomically, error, check);
}

bool FileWrapper::writeToPathReleasing(Ref<const FileWrapper> item, const QString& rawPath, bool atomically,
                                       Error* error, const WrittenCheck& check) {
    if (rawPath.isEmpty()) {
        TQSetError(error, fileError(kFileWriteInvalidFileNameError, rawPath, QStringLiteral("No path given")));
        return false;
    }
    const QString path = QDir::cleanPath(rawPath);
    const QByteArray native = nativePath(path);
    struct stat st;
    // lstat, so a link at the path counts as the item there and may itself be replaced, whether or
    // not its target exists.
    const bool exists = ::lstat(native.constData(), &st) == 0;
    // A device, pipe or socket at the path is never replaced.
    if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) {
        TQSetError(error, fileError(kFileWriteUnknownError, path,
                                    QStringLiteral("Could not write \"%1\": %2 is there, not a regular file")
                                        .arg(path, nonRegularKind(st.st_mode))));
        return false;
    }

    // The shortcut for plain files, which needs no second copy to clear away. A check must see the
    // finished item before it takes the name, and a folder cannot be replaced by renaming a file
    // over it, so both take the longer way. Unlike that way, this one writes through a link to its
    // target.
    if (atomically && item->isRegularFile() && !check && !(exists && S_ISDIR(st.st_mode)))
        return FileWrapperIO::replaceRegularFile(item->contents_, path, error);

    // Build the new item beside the old one, so that nothing of the old one is touched unless the
    // whole new one could be written; then swap it in with one rename (atomically) or move the
    // old one aside and the new one in.
    const Sibling temp(path);
    bool created = false;
    if (!FileWrapperIO::writeNew(*item, temp.path(), error, &created)) {
        // If the hidden name could not be created, whatever stands there is not ours to remove.
        if (created) removeLeftover(temp.path());
        return false;
    }
    // Everything is on disk now. If the caller handed over the last reference, the tree's memory
    // is freed before the check runs, which may need room of its own.
    item = nullptr;
    // The check gets the hidden path, not the final one; when it refuses, the item at path has not
    // been touched.
    if (check && !check(temp.path(), error)) {
        removeLeftover(temp.path());
        return false;
    }
    const QByteArray nativeTemp = nativePath(temp.path());
    const QString parent = QFileInfo(path).path();
    // With nothing to replace, one plain rename is enough, even when atomically is false.
    if (!exists) {
        if (::rename(nativeTemp.constData(), native.constData()) != 0) {
            TQSetError(error, posixError(errno, true, path));
            removeLeftover(temp.path());
            return false;
        }
        syncAfterRename(parent);
        removeStaleSiblings(path);
        return true;
    }
    if (atomically) {
        // Swaps the two names in one step, so the path always holds either the old item or the new
        // one. A plain rename could not do this for a folder that has contents.
        if (::renameat2(AT_FDCWD, nativeTemp.constData(), AT_FDCWD, native.constData(), RENAME_EXCHANGE) == 0) {
            // The old item now sits at the temporary name.
            syncAfterRename(parent);
            const bool removed = removeOldCopy(path, temp.path(), error);
            if (removed) removeStaleSiblings(path);
            return removed;
        }
        // These three mean that the kernel or file system cannot exchange names, so the two
        // renames below are used instead. Any other error ends the write with the old item in
        // place.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            TQSetError(error, posixError(errno, true, path));
            removeLeftover(temp.path());
            return false;
        }
    }
    // Move the old item aside, move the new one in, and put the old one back when that fails.
    const Sibling backup(path);
    const QByteArray nativeBackup = nativePath(backup.path());
    // From here until the next rename nothing stands at path, which is the price of doing without
    // the exchange.
    if (::rename(native.constData(), nativeBackup.constData()) != 0) {
        TQSetError(error, posixError(errno, true, path));
        removeLeftover(temp.path());
        return false;
    }
    if (::rename(nativeTemp.constData(), native.constData()) != 0) {
        // Recorded before the old item is moved back, as that rename may overwrite errno.
        TQSetError(error, posixError(errno, true, path));
        ::rename(nativeBackup.constData(), native.constData());
        removeLeftover(temp.path());
        return false;
    }
    syncAfterRename(parent);
    const bool removed = removeOldCopy(path, backup.path(), error);
    if (removed) removeStaleSiblings(path);
    return removed;
}

QString FileWrapper::description() const {
    switch (kind_) {
    case Kind::RegularFile:
        return QStringLiteral("<FileWrapper file \"%1\" %2 bytes>").arg(preferredFilename_).arg(contents_.size());
    case Kind::Directory:
        return QStringLiteral("<FileWrapper folder \"%1\" %2 items>").arg(preferredFilename_).arg(children_.size());
    case Kind::SymbolicLink:
        return QStringLiteral("<FileWrapper link \"%1\" -> \"%2\">").arg(preferredFilename_, linkDestination_);
    }
    return {};
}

// ---- AtomicFileWriter

struct AtomicFileWriter::Pending {
    // sibling is built from path, so path must stay declared before it: members are initialised in
    // the order of their declaration.
    explicit Pending(QString target) : path(std::move(target)), sibling(path) {}
    QString path;  // the final target
    Sibling sibling;
    UniqueFd fd;
};

AtomicFileWriter::AtomicFileWriter() = default;

// A writer dropped before commit() leaves the target as it was and removes its hidden file.
AtomicFileWriter::~AtomicFileWriter() { cancel(); }

bool AtomicFileWriter::writeWhole(const QString& path, const QByteArray& contents, Error* error) {
    AtomicFileWriter writer;
    if (!writer.open(path, error)) return false;
    (void)writer.write(contents);
    // The result of write() can be ignored above, because a failure stays in error_ and commit()
    // returns it.
    return writer.commit(error);
}

bool AtomicFileWriter::open(const QString& requested, Error* error) {
    // Opening again abandons a file begun before and forgets its error, so one writer can serve
    // several files in turn.
    cancel();
    error_ = Error();
    if (requested.isEmpty()) {
        error_ = fileError(FileWrapper::kFileWriteInvalidFileNameError, requested, QStringLiteral("No path given"));
        TQSetError(error, error_);
        return false;
    }
    QString path = QDir::cleanPath(requested);
    // Links are resolved here so that the rename in commit() replaces the file a link leads to and
    // not the link. The count ends a circle of links.
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink()) break;
        path = info.symLinkTarget();
    }
    const QByteArray native = nativePath(path);
    struct stat st;
    const bool exists = ::stat(native.constData(), &st) == 0;
    // Only a regular file is replaced: a device, pipe or socket (or a link to one) stays as it is.
    if (exists && !S_ISREG(st.st_mode)) {
        error_ = fileError(
            S_ISDIR(st.st_mode) ? FileWrapper::kFileWriteFileExistsError : FileWrapper::kFileWriteUnknownError, path,
            QStringLiteral("Could not write \"%1\": %2 is there, not a regular file")
                .arg(path, nonRegularKind(st.st_mode)));
        TQSetError(error, error_);
        return false;
    }
    // rename asks only for rights on the folder, so without this test a write-protected file would
    // be replaced all the same. AT_EACCESS tests the effective user, as a real write would.
    if (exists && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) {
        error_ = posixError(errno, true, path);
        TQSetError(error, error_);
        return false;
    }
    // Held locally until the file is open, so that a failed open leaves pending_ null and a later
    // cancel() has nothing to remove.
    auto pending = std::make_unique<Pending>(path);
    pending->fd = UniqueFd(
        ::open(nativePath(pending->sibling.path()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!pending->fd) {
        error_ = posixError(errno, true, path);
        TQSetError(error, error_);
        return false;
    }
    // Carried over before any contents are written: a file that was 0600 is not readable by others
    // under its hidden name either.
    if (exists) (void)::fchmod(pending->fd.get(), st.st_mode & 07777);  // we made the file: only its mode differs
    pending_ = std::move(pending);
    return true;
}

bool AtomicFileWriter::write(const char* data, std::size_t length) {
    // The first failure sticks: later calls write nothing, and commit() fails with that same
    // error.
    if (error_.isSet()) return false;
    if (!pending_) {
        error_ = fileError(FileWrapper::kFileWriteUnknownError, {}, QStringLiteral("No file was begun"));
        return false;
    }
    while (length > 0) {
        const ssize_t n = ::write(pending_->fd.get(), data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = posixError(n < 0 ? errno : EIO, true, pending_->path);
            return false;
        }
        data += n;
        length -= std::size_t(n);
    }
    return true;
}

bool AtomicFileWriter::commit(Error* error) {
    if (!pending_ && !error_.isSet())
        error_ = fileError(FileWrapper::kFileWriteUnknownError, {}, QStringLiteral("No file was begun"));
    if (!error_.isSet()) {
        const QByteArray native = nativePath(pending_->path);
        // The order matters and the first failure stops the chain: the file takes the final name
        // only after its contents are synced and closed. errno still belongs to the step that
        // failed.
        if (::fsync(pending_->fd.get()) != 0 || !pending_->fd.close() ||
            ::rename(nativePath(pending_->sibling.path()).constData(), native.constData()) != 0)
            error_ = posixError(errno, true, pending_->path);
    }
    if (error_.isSet()) {
        // Removes the hidden file but keeps error_, which the next line hands out. It does nothing
        // if no file was begun.
        cancel();
        TQSetError(error, error_);
        return false;
    }
    // Copied because the reset frees it. The reset is used here instead of cancel(), since the
    // hidden file has become the target and nothing is left to remove.
    const QString path = pending_->path;
    pending_.reset();
    syncAfterRename(QFileInfo(path).path());
    removeStaleSiblings(path);
    return true;
}

void AtomicFileWriter::cancel() {
    if (!pending_) return;
    // Closed first, then removed, and only the last reset gives up the claim on the name, so no
    // other cleanup takes the file for a leftover meanwhile.
    pending_->fd.reset();
    removeLeftover(pending_->sibling.path());
    pending_.reset();
}

}  // namespace kavrit
