#include "plugins/importer/TQImporterFiles.h"

#include "platform/foundation/ScopeGuard.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrit::importer {

namespace {

QString reasonOfOpen(int error, TQImporterLinks links) {
    switch (error) {
    case ENOENT: return QStringLiteral("is missing");
    // O_NOFOLLOW answers ELOOP for a link as the last part of the name.
    case ELOOP:
        if (links == TQImporterLinks::Refuse) return QStringLiteral("is a symbolic link, not followed");
        break;
    default: break;
    }
    return QStringLiteral("cannot be opened (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

std::optional<QByteArray> TQImporterReadRegularFile(int folder, const char* name, TQImporterLinks links,
                                                    QString* failure, std::int64_t limit) {
    auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (failure) *failure = QFile::decodeName(name) + QLatin1Char(' ') + why;
        return std::nullopt;
    };
    // O_NONBLOCK: opening a pipe must not wait for a writer; the type test below refuses it.
    const int flags =
        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == TQImporterLinks::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::openat(folder, name, flags);
    if (fd < 0) return fail(reasonOfOpen(errno, links));
    const ScopeExit closeFile([fd] { ::close(fd); });
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return fail(QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISREG(st.st_mode)) return fail(QStringLiteral("is not a regular file"));
    const auto tooLarge = [&] { return fail(QStringLiteral("is larger than %1 bytes").arg(limit)); };
    if (st.st_size > limit) return tooLarge();
    QByteArray data;
    data.reserve(qsizetype(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return data;
        if (n < 0) return fail(QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
        // A file that grows past the limit while it is read is refused as well.
        if (data.size() + n > limit) return tooLarge();
        data.append(chunk, qsizetype(n));
    }
}

}  // namespace kavrit::importer
