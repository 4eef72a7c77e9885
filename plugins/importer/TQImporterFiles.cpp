#include "plugins/importer/TQImporterFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrit::importer {

std::optional<QByteArray> TQImporterReadRegularFile(int folder, const char* name, TQImporterLinks links,
                                                    std::int64_t limit) {
    // O_NONBLOCK: opening a pipe must not wait for a writer; the type test below refuses it.
    const int flags =
        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == TQImporterLinks::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::openat(folder, name, flags);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> result;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit) {
        QByteArray data;
        data.reserve(qsizetype(st.st_size));
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) {
                result = std::move(data);
                break;
            }
            // A file that grows past the limit while it is read is refused as well.
            if (n < 0 || data.size() + n > limit) break;
            data.append(chunk, qsizetype(n));
        }
    }
    ::close(fd);
    return result;
}

}  // namespace kavrit::importer
