#include "base/zip/Zip.h"

#include "base/Log.h"
#include "base/zip/ZipEntries.h"
#include "platform/foundation/Exception.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrit {

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

QString joined(const QString& folder, const QString& rel) {
    return rel.isEmpty() ? folder : folder + QLatin1Char('/') + rel;
}

// Removes a file, a link (not its target) or a folder with its content.
bool removeItem(const QString& path) {
    struct stat st;
    if (::lstat(nativePath(path).constData(), &st) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) return QDir(path).removeRecursively();
    return ::unlink(nativePath(path).constData()) == 0;
}

// Folders before their content, names in order; links and special files left out.
bool collectItems(const QString& root, const QString& rel, std::vector<TQZipItem>* items, QString* failed) {
    const QString folder = joined(root, rel);
    DIR* dir = ::opendir(nativePath(folder).constData());
    if (!dir) {
        *failed = rel.isEmpty() ? folder : rel;
        return false;
    }
    std::vector<QString> names;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.push_back(QFile::decodeName(e->d_name));
    }
    ::closedir(dir);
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
            items->push_back({relPath + QLatin1Char('/'), 0, {}});
            if (!collectItems(root, relPath, items, failed)) return false;
        } else if (S_ISREG(st.st_mode)) {
            items->push_back(
                {relPath, std::uint64_t(st.st_size), [full](zipFile zf) { return writeFileToZip(full, zf); }});
        }
    }
    return true;
}

class DiskSink : public TQUnzipSink {
public:
    explicit DiskSink(QString root) : root_(std::move(root)) {}
    bool createFolder(const QString& path) override {
        return ::mkdir(nativePath(joined(root_, path)).constData(), 0777) == 0;
    }
    bool createFile(const QString& path, const QByteArray& data) override {
        const int fd = ::open(nativePath(joined(root_, path)).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        const char* p = data.constData();
        qsizetype left = data.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, p, std::size_t(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(fd);
                return false;
            }
            p += n;
            left -= n;
        }
        return ::close(fd) == 0;
    }

private:
    QString root_;
};

[[noreturn]] void raiseZipFailure(const QString& function, int number, const QString& dest, const QString& more) {
    TQRaise(kTQZipGenericException,
            QStringLiteral("%1 failed error = %2, dest = %3, more = %4").arg(function).arg(number).arg(dest, more));
}

}  // namespace

void defaultZipFileInfo(zip_fileinfo* info) {
    std::memset(info, 0, sizeof *info);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    info->tmz_date.tm_sec = uInt(local.tm_sec);
    info->tmz_date.tm_min = uInt(local.tm_min);
    info->tmz_date.tm_hour = uInt(local.tm_hour);
    info->tmz_date.tm_mday = uInt(local.tm_mday);
    info->tmz_date.tm_mon = uInt(local.tm_mon);
    info->tmz_date.tm_year = uInt(local.tm_year + 1900);
}

int writeFileToZip(const QString& filePath, zipFile zf) {
    const int fd = ::open(nativePath(filePath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return 6;
    char buf[65536];
    int result = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = 6;
            break;
        }
        if (n == 0) break;
        if (zipWriteInFileInZip(zf, buf, unsigned(n)) != ZIP_OK) {
            result = 5;
            break;
        }
    }
    ::close(fd);
    return result;
}

std::optional<QString> getCurrentZipFileNameAndUncompressedSize(unzFile uf, std::uint64_t* size) {
    unz_file_info64 info;
    std::optional<QString> name = TQUnzipCurrentEntry(uf, &info);
    if (name && size) *size = info.uncompressed_size;
    return name;
}

int zipFolderFromTo(const QString& folderPath, const QString& zipPath) {
    const QString function = QStringLiteral("zipFolderFromTo");
    struct stat st;
    if (::lstat(nativePath(zipPath).constData(), &st) == 0 &&
        (S_ISDIR(st.st_mode) || ::unlink(nativePath(zipPath).constData()) != 0))
        raiseZipFailure(function, 1, zipPath, QStringLiteral("-"));

    zipFile zf = zipOpen64(nativePath(zipPath).constData(), APPEND_STATUS_CREATE);
    if (!zf) raiseZipFailure(function, 3, zipPath, QStringLiteral("-"));
    zip_fileinfo info;
    defaultZipFileInfo(&info);

    int failure = 0;
    QString more = QStringLiteral("-");
    std::vector<TQZipItem> items;
    if (!collectItems(QDir::cleanPath(folderPath), QString(), &items, &more))
        failure = 6;
    else
        failure = TQZipWriteItems(zf, items, info, &more);
    if (zipClose(zf, nullptr) != ZIP_OK && failure == 0) failure = 8;
    if (failure != 0) {
        ::unlink(nativePath(zipPath).constData());
        raiseZipFailure(function, failure, zipPath, more);
    }
    return 0;
}

int extractZipFromTo(const QString& zipPath, const QString& folderPath) {
    const QString function = QStringLiteral("extractZipFromTo");
    const QString dest = QDir::cleanPath(folderPath);
    if (!removeItem(dest)) raiseZipFailure(function, 1, dest, QStringLiteral("-"));
    if (::mkdir(nativePath(dest).constData(), 0777) != 0)
        raiseZipFailure(function, 10, dest, QString::fromLocal8Bit(std::strerror(errno)));

    unzFile uf = unzOpen64(nativePath(zipPath).constData());
    if (!uf) {
        if (TQZipIsEmptyArchiveFile(zipPath)) return 0;
        removeItem(dest);
        raiseZipFailure(function, 2, dest, QStringLiteral("-"));
    }
    DiskSink sink(dest);
    QString more;
    int failure = TQUnzipItems(uf, sink, &more);
    if (unzClose(uf) != UNZ_OK && failure == 0) failure = 8;
    if (failure != 0) {
        removeItem(dest);
        raiseZipFailure(function, failure, dest, more);
    }
    return 0;
}

std::optional<QByteArray> extractFileFromZip(const QString& entryName, const QString& zipPath) {
    auto fail = [&](int number, const QString& more) {
        TQRaise(kTQZipGenericException,
                QStringLiteral("extractFileFromZip failed error = %1, archivePath = %2, fileName = %3, more = %4")
                    .arg(number)
                    .arg(zipPath, entryName, more));
    };
    unzFile uf = unzOpen64(nativePath(zipPath).constData());
    if (!uf) {
        if (TQZipIsEmptyArchiveFile(zipPath)) return std::nullopt;
        fail(2, QStringLiteral("-"));
    }

    int failure = 0;
    QString more = QStringLiteral("-");
    std::optional<QByteArray> result;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(uf, &global) != UNZ_OK) {
        failure = 13;
        more = QStringLiteral("0");
    }
    for (std::uint64_t index = 0; failure == 0 && index < global.number_entry; ++index) {
        unz_file_info64 info;
        const std::optional<QString> name = TQUnzipCurrentEntry(uf, &info);
        if (!name) {
            failure = 13;
            more = QString::number(index);
            break;
        }
        if (*name == entryName) {
            QByteArray data;
            if (info.uncompressed_size != 0) {
                switch (TQUnzipReadCurrentEntry(uf, info.uncompressed_size, &data)) {
                case TQUnzipReadResult::Ok: break;
                case TQUnzipReadResult::OpenFailed: failure = 4; break;
                case TQUnzipReadResult::ReadFailed: failure = 11; break;
                case TQUnzipReadResult::CloseFailed: failure = 7; break;
                }
            }
            if (failure == 0) result = std::move(data);
            break;
        }
        const int step = unzGoToNextFile(uf);
        if (step == UNZ_END_OF_LIST_OF_FILE) break;
        if (step != UNZ_OK) {
            failure = 14;
            more = QString::number(step);
        }
    }
    if (unzClose(uf) != UNZ_OK && failure == 0) failure = 8;
    if (failure != 0) fail(failure, more);
    return result;
}

void logFilesInZip(const QString& zipPath) {
    unzFile uf = unzOpen64(nativePath(zipPath).constData());
    if (!uf) {
        if (TQZipIsEmptyArchiveFile(zipPath)) return;
        TQRaise(kTQZipGenericException, QStringLiteral("could not open zip file"));
    }
    unz_global_info64 global;
    const bool hasEntries = unzGetGlobalInfo64(uf, &global) == UNZ_OK && global.number_entry > 0;
    for (long index = 0; hasEntries; ++index) {
        std::uint64_t size = 0;
        const std::optional<QString> name = getCurrentZipFileNameAndUncompressedSize(uf, &size);
        if (!name) {
            unzClose(uf);
            TQRaise(kTQZipGenericException, QStringLiteral("trouble getting file %1 info").arg(index));
        }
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
