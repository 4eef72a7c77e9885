/*
 * Packs a folder into a zip, unpacks a zip into a folder, and extracts or logs the entries of a
 * zip on disk. Packing first gathers all items with collectItems, then has TQZipWriteItems write
 * them, each file item carrying a call to writeFileToZip; unpacking runs TQUnzipItems against a
 * DiskSink. Inner steps return a TQZipFailure, which the public functions turn into a
 * kTQZipGenericException. The minizip handles are raw pointers, so each failure branch closes its
 * handle before raising.
 */
#include "base/zip/Zip.h"

#include "base/Log.h"
#include "base/zip/ZipEntries.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/UniqueFd.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrit {

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

QString joined(const QString& folder, const QString& rel) {
    return rel.isEmpty() ? folder : folder + QLatin1Char('/') + rel;
}

// Removes a file, a link (not its target) or a folder with its content.
[[nodiscard]] bool removeItem(const QString& path) {
    struct stat st;
    // A path that does not exist counts as removed; any other lstat error is a failure.
    if (::lstat(nativePath(path).constData(), &st) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) return QDir(path).removeRecursively();
    return ::unlink(nativePath(path).constData()) == 0;
}

// Folders before their content, names in order; links and special files left out.
[[nodiscard]] bool collectItems(const QString& root, const QString& rel, std::vector<TQZipItem>* items,
                                QString* failed) {
    // rel is the folder's path below root, empty for root itself, and becomes the prefix of the
    // entry names: root /x with rel a gives names such as a/b.txt. On failure *failed names the
    // item relative to root, or root itself when that cannot be opened.
    const QString folder = joined(root, rel);
    UniqueDir dir(::opendir(nativePath(folder).constData()));
    if (!dir) {
        *failed = rel.isEmpty() ? folder : rel;
        return false;
    }
    std::vector<QString> names;
    while (const dirent* e = ::readdir(dir.get())) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.push_back(QFile::decodeName(e->d_name));
    }
    // Otherwise each level of nesting would hold a descriptor open during the recursion.
    dir.reset();  // closed before the subfolders are read
    // readdir gives no fixed order; sorting makes the order of entries depend on the names alone.
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        const QString relPath = rel.isEmpty() ? name : rel + QLatin1Char('/') + name;
        const QString full = joined(root, relPath);
        struct stat st;
        if (::lstat(nativePath(full).constData(), &st) != 0) {
            *failed = relPath;
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            // The trailing slash is what marks an entry as a folder in a zip; it has no size and
            // no writer.
            items->push_back({relPath + QLatin1Char('/'), 0, {}});
            if (!collectItems(root, relPath, items, failed)) return false;
        } else if (S_ISREG(st.st_mode)) {
            // The content is read only when the writer runs, after this loop has ended, so full is
            // captured by value.
            items->push_back(
                {relPath, std::uint64_t(st.st_size), [full](TQZipArchive* zf) { return writeFileToZip(full, zf); }});
        }
    }
    return true;
}

class DiskSink : public TQUnzipSink {
public:
    explicit DiskSink(QString root) : root_(std::move(root)) {}
    bool createFolder(const QString& path) override {
        // mkdir makes one level only and fails when the path already exists, so the parent folder
        // must have been created before.
        return ::mkdir(nativePath(joined(root_, path)).constData(), 0777) == 0;
    }
    bool createFile(const QString& path, const QByteArray& data) override {
        // O_EXCL makes a path that already exists a failure, so a second entry of the same name
        // cannot overwrite the first.
        UniqueFd fd(::open(nativePath(joined(root_, path)).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd) return false;
        const char* p = data.constData();
        qsizetype left = data.size();
        while (left > 0) {
            // write may take only part of the data: if it takes 4 of 10 bytes, the next round
            // starts at the fifth with 6 left. A result of 0 counts as failure, which keeps the
            // loop from running forever.
            const ssize_t n = ::write(fd.get(), p, std::size_t(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
            left -= n;
        }
        // The result of closing counts too, since some file systems report a failed write only
        // then.
        return fd.close();
    }

private:
    QString root_;
};

[[noreturn]] void raiseZipFailure(const QString& function, TQZipFailure failure, const QString& dest,
                                  const QString& more) {
    // dest and more are put in by one arg call, so a path that contains "%4" is not itself taken
    // for a placeholder.
    TQRaise(kTQZipGenericException, QStringLiteral("%1 failed error = %2, dest = %3, more = %4")
                                        .arg(function)
                                        .arg(TQZipFailureNumber(failure))
                                        .arg(dest, more));
}

}  // namespace

// The month stays 0 to 11 as in struct tm, while the year is stored in full: a tm_year of 100
// becomes 2000.
void defaultZipFileInfo(TQZipFileInfo* info) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    *info = TQZipFileInfo{unsigned(local.tm_sec),  unsigned(local.tm_min), unsigned(local.tm_hour),
                          unsigned(local.tm_mday), unsigned(local.tm_mon), unsigned(local.tm_year + 1900)};
}

// An entry must already be open for writing in zf; this only appends the file's bytes to it, and
// an empty file appends none. O_NOFOLLOW makes a link fail, and O_NONBLOCK keeps the open from
// waiting if the path has become a pipe since it was listed.
TQZipFailure writeFileToZip(const QString& filePath, TQZipArchive* zf) {
    const UniqueFd fd(::open(nativePath(filePath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) return TQZipFailure::CannotReadFile;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return TQZipFailure::CannotReadFile;
        if (n == 0) return TQZipFailure::None;
        if (zipWriteInFileInZip(zf, buf, unsigned(n)) != ZIP_OK) return TQZipFailure::CannotWriteEntry;
    }
}

std::optional<QString> getCurrentZipFileNameAndUncompressedSize(TQUnzipArchive* uf, std::uint64_t* size) {
    TQZipEntryInfo info;
    std::optional<QString> name = TQUnzipCurrentEntry(uf, &info);
    // *size is written only when the entry could be read, and size may be null.
    if (name && size) *size = info.uncompressedSize;
    return name;
}

void zipFolderFromTo(const QString& folderPath, const QString& zipPath) {
    const QString function = QStringLiteral("zipFolderFromTo");
    struct stat st;
    // An existing file or link is unlinked, but a folder at the destination is refused and left as
    // it is.
    if (::lstat(nativePath(zipPath).constData(), &st) == 0 &&
        (S_ISDIR(st.st_mode) || ::unlink(nativePath(zipPath).constData()) != 0))
        raiseZipFailure(function, TQZipFailure::DestinationNotRemovable, zipPath, QStringLiteral("-"));

    auto* zf = static_cast<TQZipArchive*>(zipOpen64(nativePath(zipPath).constData(), APPEND_STATUS_CREATE));
    if (!zf) raiseZipFailure(function, TQZipFailure::CannotCreateZip, zipPath, QStringLiteral("-"));
    TQZipFileInfo info;
    defaultZipFileInfo(&info);

    TQZipFailure failure = TQZipFailure::None;
    QString more = QStringLiteral("-");
    std::vector<TQZipItem> items;
    if (!collectItems(QDir::cleanPath(folderPath), QString(), &items, &more))
        failure = TQZipFailure::CannotReadFile;
    else
        failure = TQZipWriteItems(zf, items, info, &more);
    // The zip is closed even after a failure, to release the handle; an error in closing is
    // reported only when nothing failed earlier, so the first cause survives.
    if (zipClose(zf, nullptr) != ZIP_OK && failure == TQZipFailure::None) failure = TQZipFailure::CannotCloseZip;
    if (failure != TQZipFailure::None) {
        ::unlink(nativePath(zipPath).constData());
        // Raising does not return, so the partly written zip has to be unlinked before this call.
        raiseZipFailure(function, failure, zipPath, more);
    }
}

void extractZipFromTo(const QString& zipPath, const QString& folderPath) {
    const QString function = QStringLiteral("extractZipFromTo");
    const QString dest = QDir::cleanPath(folderPath);
    // The old destination is removed before the zip is opened, so its content is gone even when
    // the zip turns out to be unreadable. mkdir then needs the parent folder to exist.
    if (!removeItem(dest)) raiseZipFailure(function, TQZipFailure::DestinationNotRemovable, dest, QStringLiteral("-"));
    if (::mkdir(nativePath(dest).constData(), 0777) != 0)
        raiseZipFailure(function, TQZipFailure::CannotCreateDestination, dest,
                        QString::fromLocal8Bit(std::strerror(errno)));

    auto* uf = TQUnzOpenRegularFile(nativePath(zipPath));
    if (!uf) {
        // An archive without entries is a success that leaves an empty destination folder.
        if (TQZipIsEmptyArchiveFile(zipPath)) return;
        (void)removeItem(dest);  // best effort: the failure raised below is what the caller sees
        raiseZipFailure(function, TQZipFailure::CannotOpenZip, dest, QStringLiteral("-"));
    }
    DiskSink sink(dest);
    QString more;
    TQZipFailure failure = TQUnzipItems(uf, sink, &more);
    if (unzClose(uf) != UNZ_OK && failure == TQZipFailure::None) failure = TQZipFailure::CannotCloseZip;
    if (failure != TQZipFailure::None) {
        (void)removeItem(dest);  // best effort: the failure raised below is what the caller sees
        raiseZipFailure(function, failure, dest, more);
    }
}

std::optional<QByteArray> extractFileFromZip(const QString& entryName, const QString& zipPath) {
    // TQRaise does not return, so nothing after a call of fail runs. more tells where it happened:
    // the entry's index when its information is unreadable, minizip's code when a step fails, "-"
    // when there is no detail.
    auto fail = [&](TQZipFailure failure, const QString& more) {
        TQRaise(kTQZipGenericException,
                QStringLiteral("extractFileFromZip failed error = %1, archivePath = %2, fileName = %3, more = %4")
                    .arg(TQZipFailureNumber(failure))
                    .arg(zipPath, entryName, more));
    };
    auto* uf = TQUnzOpenRegularFile(nativePath(zipPath));
    if (!uf) {
        if (TQZipIsEmptyArchiveFile(zipPath)) return std::nullopt;
        fail(TQZipFailure::CannotOpenZip, QStringLiteral("-"));
    }

    TQZipFailure failure = TQZipFailure::None;
    QString more = QStringLiteral("-");
    std::optional<QByteArray> result;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(uf, &global) != UNZ_OK) {
        failure = TQZipFailure::CannotReadEntryInfo;
        more = QStringLiteral("0");
    }
    // failure is tested first because global is filled only when the call above succeeded. The
    // loop relies on the archive standing at its first entry once opened.
    for (std::uint64_t index = 0; failure == TQZipFailure::None && index < global.number_entry; ++index) {
        TQZipEntryInfo info;
        const std::optional<QString> name = TQUnzipCurrentEntry(uf, &info);
        if (!name) {
            failure = TQZipFailure::CannotReadEntryInfo;
            more = QString::number(index);
            break;
        }
        if (*name == entryName) {
            QByteArray data;
            // An empty entry gives an empty array without being opened; a name that is not found
            // gives nothing, so callers can tell the two apart.
            if (info.uncompressedSize != 0)
                failure = TQZipFailureOfRead(
                    TQUnzipReadCurrentEntry(uf, info, &data, std::uint64_t(kMaxReadFileSize), nullptr));
            if (failure == TQZipFailure::None) result = std::move(data);
            break;
        }
        const int step = unzGoToNextFile(uf);
        if (step == UNZ_END_OF_LIST_OF_FILE) break;
        if (step != UNZ_OK) {
            failure = TQZipFailure::CannotStepToNextEntry;
            more = QString::number(step);
        }
    }
    if (unzClose(uf) != UNZ_OK && failure == TQZipFailure::None) failure = TQZipFailure::CannotCloseZip;
    if (failure != TQZipFailure::None) fail(failure, more);
    return result;
}

void logFilesInZip(const QString& zipPath) {
    auto* uf = TQUnzOpenRegularFile(nativePath(zipPath));
    if (!uf) {
        if (TQZipIsEmptyArchiveFile(zipPath)) return;
        TQRaise(kTQZipGenericException, QStringLiteral("could not open zip file"));
    }
    unz_global_info64 global;
    const bool hasEntries = unzGetGlobalInfo64(uf, &global) == UNZ_OK && global.number_entry > 0;
    // hasEntries does not change in the loop, which ends only through the break at the last entry
    // or by raising.
    for (long index = 0; hasEntries; ++index) {
        std::uint64_t size = 0;
        const std::optional<QString> name = getCurrentZipFileNameAndUncompressedSize(uf, &size);
        if (!name) {
            unzClose(uf);
            TQRaise(kTQZipGenericException, QStringLiteral("trouble getting file %1 info").arg(index));
        }
        // The switch silences the output only: the walk goes on, so unreadable entry information
        // raises with logging off as well.
        if (TQDiagnosticLoggingOn) TQLog_imp(3, QStringLiteral("logFilesInZip: %1 (%2 bytes)"), *name, size);
        const int step = unzGoToNextFile(uf);
        if (step == UNZ_END_OF_LIST_OF_FILE) break;
        if (step != UNZ_OK) {
            unzClose(uf);
            TQRaise(kTQZipGenericException, QStringLiteral("trouble stepping to next file %1").arg(step));
        }
    }
    unzClose(uf);
}

}  // namespace kavrit
