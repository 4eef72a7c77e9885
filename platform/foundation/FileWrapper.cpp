#include "platform/foundation/FileWrapper.h"

#include "platform/foundation/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrit {

const QString FileWrapper::kErrorDomain = QStringLiteral("NSCocoaErrorDomain");

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

QString childPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

Error fileError(std::int64_t code, const QString& path, const QString& text) {
    auto info = Dictionary::make();
    info->setObjectForKey(box(path), QStringLiteral("NSFilePath"));
    return Error(FileWrapper::kErrorDomain, code, text, info);
}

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

[[nodiscard]] bool syncPath(const QString& path, bool directory) {
    const UniqueFd fd(::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0)));
    return fd && ::fsync(fd.get()) == 0;
}

// Removes a file, a link (never its target) or a folder with everything in it.
[[nodiscard]] bool removeItem(const QString& path) {
    struct stat st;
    if (::lstat(nativePath(path).constData(), &st) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) return QDir(path).removeRecursively();
    return ::unlink(nativePath(path).constData()) == 0;
}

// Removes what a write left beside the item (its half-made new item, or the old item swapped
// out). The write's outcome is decided by then; a failure only leaves a hidden sibling behind.
void removeLeftover(const QString& path) { (void)removeItem(path); }

// Syncs the folder after the rename that put the item in place. The write has succeeded by then:
// a folder that cannot be synced only makes the rename less sure to survive a crash.
void syncAfterRename(const QString& folder) { (void)syncPath(folder, true); }

// A hidden name beside the item that nobody can guess.
QString siblingTempPath(const QString& path) {
    const QFileInfo info(path);
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 12; ++i)
        suffix += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof(kChars) - 1))]);
    return childPath(info.path(), QStringLiteral(".%1.kavrit-%2").arg(info.fileName(), suffix));
}

}  // namespace

class FileWrapperIO {
public:
    // Reads the item at the path. A link is followed only when followLink is set (the root).
    // Sets *skipped for items that are neither folders, regular files nor links.
    static Ref<FileWrapper> read(const QString& path, bool followLink, Error* error, bool* skipped) {
        *skipped = false;
        const QByteArray native = nativePath(path);
        struct stat st;
        if ((followLink ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st)) != 0) {
            TQSetError(error, posixError(errno, false, path));
            return nullptr;
        }
        if (S_ISLNK(st.st_mode)) return readLink(path, error);
        if (S_ISDIR(st.st_mode)) return readDirectory(path, error);
        if (S_ISREG(st.st_mode)) return readRegularFile(path, followLink, error);
        *skipped = true;
        return nullptr;
    }

    // Writes the item at a path where nothing is. *createdRoot tells whether anything was made
    // there, so that a caller removes only what it made.
    static bool writeNew(const FileWrapper& w, const QString& path, Error* error, bool* createdRoot) {
        *createdRoot = false;
        const QByteArray native = nativePath(path);
        switch (w.kind_) {
        case FileWrapper::Kind::RegularFile: {
            UniqueFd fd(::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!fd) return fail(error, path);
            *createdRoot = true;
            const char* p = w.contents_.constData();
            qsizetype left = w.contents_.size();
            while (left > 0) {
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
            if (!fd.close()) return fail(error, path);
            return true;
        }
        case FileWrapper::Kind::Directory: {
            if (::mkdir(native.constData(), 0777) != 0) return fail(error, path);
            *createdRoot = true;
            for (const auto& [name, child] : w.children_) {
                if (!FileWrapper::isValidChildName(name)) {
                    TQSetError(error, fileError(FileWrapper::kFileWriteInvalidFileNameError, childPath(path, name),
                                                QStringLiteral("Invalid file name \"%1\"").arg(name)));
                    return false;
                }
                bool created = false;
                if (!writeNew(*child, childPath(path, name), error, &created)) return false;
            }
            if (!syncPath(path, true)) return fail(error, path);
            return true;
        }
        case FileWrapper::Kind::SymbolicLink:
            if (::symlink(nativePath(w.linkDestination_).constData(), native.constData()) != 0)
                return fail(error, path);
            *createdRoot = true;
            return true;
        }
        return false;
    }

private:
    static bool fail(Error* error, const QString& path) {
        TQSetError(error, posixError(errno, true, path));
        return false;
    }

    static Ref<FileWrapper> readLink(const QString& path, Error* error) {
        QByteArray buf(256, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::readlink(nativePath(path).constData(), buf.data(), std::size_t(buf.size()));
            if (n < 0) {
                TQSetError(error, posixError(errno, false, path));
                return nullptr;
            }
            if (n < buf.size()) {
                buf.truncate(n);
                break;
            }
            buf.resize(buf.size() * 2);
        }
        return FileWrapper::symbolicLinkWithDestination(QFile::decodeName(buf));
    }

    static Ref<FileWrapper> readRegularFile(const QString& path, bool followLink, Error* error) {
        const UniqueFd fd(
            ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW)));
        if (!fd) {
            TQSetError(error, posixError(errno, false, path));
            return nullptr;
        }
        struct stat st;
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            // Replaced by something else since it was listed.
            TQSetError(error, posixError(EIO, false, path));
            return nullptr;
        }
        QByteArray data;
        data.reserve(qsizetype(st.st_size));
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                TQSetError(error, posixError(errno, false, path));
                return nullptr;
            }
            if (n == 0) break;
            data.append(chunk, n);
        }
        return FileWrapper::regularFileWithContents(std::move(data));
    }

    static Ref<FileWrapper> readDirectory(const QString& path, Error* error) {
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
        const int readErr = errno;
        dir.reset();  // closed before the children are read
        if (readErr != 0) {
            TQSetError(error, posixError(readErr, false, path));
            return nullptr;
        }
        Ref<FileWrapper> folder = FileWrapper::directoryWithFileWrappers();
        for (const QString& name : names) {
            bool skipped = false;
            Ref<FileWrapper> child = read(childPath(path, name), false, error, &skipped);
            if (skipped) continue;
            if (!child) return nullptr;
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

Ref<FileWrapper> FileWrapper::readFromPath(const QString& path, Error* error) {
    if (path.isEmpty()) {
        TQSetError(error, fileError(kFileReadNoSuchFileError, path, QStringLiteral("No path given")));
        return nullptr;
    }
    const QString clean = QDir::cleanPath(path);
    bool skipped = false;
    Ref<FileWrapper> w = FileWrapperIO::read(clean, true, error, &skipped);
    if (skipped) {
        TQSetError(error, fileError(kFileReadUnknownError, clean,
                                    QStringLiteral("\"%1\" is not a folder or a regular file").arg(clean)));
        return nullptr;
    }
    if (w) {
        w->filename_ = QFileInfo(clean).fileName();
        w->preferredFilename_ = w->filename_;
    }
    return w;
}

Ref<FileWrapper> FileWrapper::readFromURL(const QUrl& url, Error* error) {
    if (!url.isLocalFile()) {
        TQSetError(error, fileError(kFileReadUnknownError, url.toString(),
                                    QStringLiteral("Not a local file URL: %1").arg(url.toString())));
        return nullptr;
    }
    return readFromPath(url.toLocalFile(), error);
}

bool FileWrapper::isValidChildName(const QString& name) {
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
    for (int n = 1; children_.count(key); ++n) key = QStringLiteral("%1__%2").arg(n).arg(child->preferredFilename());
    children_[key] = std::move(child);
    return key;
}

QString FileWrapper::addRegularFileWithContents(QByteArray contents, const QString& preferredFilename) {
    return addFileWrapper(regularFileWithContents(std::move(contents), preferredFilename));
}

void FileWrapper::removeFileWrapper(const FileWrapper* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->second.get() == child) {
            children_.erase(it);
            return;
        }
    }
}

QString FileWrapper::keyForFileWrapper(const FileWrapper* child) const {
    for (const auto& [name, c] : children_)
        if (c.get() == child) return name;
    return {};
}

bool FileWrapper::writeToPath(const QString& rawPath, bool atomically, Error* error) const {
    if (rawPath.isEmpty()) {
        TQSetError(error, fileError(kFileWriteInvalidFileNameError, rawPath, QStringLiteral("No path given")));
        return false;
    }
    const QString path = QDir::cleanPath(rawPath);
    const QByteArray native = nativePath(path);
    struct stat st;
    const bool exists = ::lstat(native.constData(), &st) == 0;

    if (!atomically) {
        if (exists && !removeItem(path)) {
            TQSetError(error, posixError(errno, true, path));
            return false;
        }
        bool created = false;
        return FileWrapperIO::writeNew(*this, path, error, &created);
    }

    if (isRegularFile() && !(exists && S_ISDIR(st.st_mode))) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents_) != contents_.size() || !file.commit()) {
            const std::int64_t code =
                file.error() == QFileDevice::PermissionsError ? kFileWriteNoPermissionError : kFileWriteUnknownError;
            TQSetError(error, fileError(code, path,
                                        QStringLiteral("Could not write \"%1\": %2").arg(path, file.errorString())));
            return false;
        }
        return true;
    }

    // Build the new item beside the old one, then swap it in with one rename.
    const QString temp = siblingTempPath(path);
    bool created = false;
    if (!FileWrapperIO::writeNew(*this, temp, error, &created)) {
        if (created) removeLeftover(temp);
        return false;
    }
    const QByteArray nativeTemp = nativePath(temp);
    const QString parent = QFileInfo(path).path();
    if (!exists) {
        if (::rename(nativeTemp.constData(), native.constData()) != 0) {
            TQSetError(error, posixError(errno, true, path));
            removeLeftover(temp);
            return false;
        }
        syncAfterRename(parent);
        return true;
    }
    if (::renameat2(AT_FDCWD, nativeTemp.constData(), AT_FDCWD, native.constData(), RENAME_EXCHANGE) == 0) {
        // The old item now sits at the temporary name.
        syncAfterRename(parent);
        removeLeftover(temp);
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        TQSetError(error, posixError(errno, true, path));
        removeLeftover(temp);
        return false;
    }
    // No exchange on this file system: move the old item aside, move the new one in, and put the
    // old one back when that fails.
    const QString backup = siblingTempPath(path);
    const QByteArray nativeBackup = nativePath(backup);
    if (::rename(native.constData(), nativeBackup.constData()) != 0) {
        TQSetError(error, posixError(errno, true, path));
        removeLeftover(temp);
        return false;
    }
    if (::rename(nativeTemp.constData(), native.constData()) != 0) {
        TQSetError(error, posixError(errno, true, path));
        ::rename(nativeBackup.constData(), native.constData());
        removeLeftover(temp);
        return false;
    }
    syncAfterRename(parent);
    removeLeftover(backup);
    return true;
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

}  // namespace kavrit
