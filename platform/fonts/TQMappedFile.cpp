/*
 * Maps regular files read-only and shares one mapping among callers that hold the same file. Both
 * map and shared check the file through openRegularFile and map its descriptor with mapDescriptor;
 * shared also looks in a locked table of weak pointers keyed by file identity. The last shared
 * pointer to go unmaps the bytes.
 */
#include "platform/fonts/TQMappedFile.h"

#include "platform/foundation/UniqueFd.h"

#include <QFile>

#include <limits>
#include <map>
#include <mutex>
#include <tuple>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace kavrit {

namespace {

// The file opened without waiting, with its status; none for anything but a regular file of 1 to
// limit bytes.
UniqueFd openRegularFile(const QString& path, std::int64_t limit, struct stat& info) {
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // The status comes from the open descriptor, not the path, so it describes the very file that
    // is mapped even if the path is replaced meanwhile.
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 || info.st_size > limit)
        return UniqueFd();
    return fd;
}

}  // namespace

std::shared_ptr<const TQMappedFile> TQMappedFile::mapDescriptor(int fd, std::size_t size, bool populate) {
    // The mapping outlives the descriptor, so callers may close fd on return. The size must not be
    // 0, which mmap refuses.
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd, 0);
    if (bytes == MAP_FAILED) return nullptr;
    return std::shared_ptr<const TQMappedFile>(new TQMappedFile(static_cast<const std::uint8_t*>(bytes), size));
}

std::shared_ptr<const TQMappedFile> TQMappedFile::map(const QString& path, std::int64_t limit, bool populate) {
    struct stat info {};
    const UniqueFd fd = openRegularFile(path, limit, info);
    return fd ? mapDescriptor(fd.get(), std::size_t(info.st_size), populate) : nullptr;
}

std::shared_ptr<const TQMappedFile> TQMappedFile::shared(const QString& path) {
    struct stat info {};
    const UniqueFd fd = openRegularFile(path, std::numeric_limits<std::int64_t>::max(), info);
    if (!fd) return nullptr;
    using Identity = std::tuple<dev_t, ino_t, off_t, std::int64_t>;
    const Identity identity{info.st_dev, info.st_ino, info.st_size,
                            std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
    static std::mutex mutex;
    static std::map<Identity, std::weak_ptr<const TQMappedFile>> mapped;
    // Held through the mapping too, so that two threads asking for one file at once do not both
    // map it.
    std::lock_guard lock(mutex);
    std::erase_if(mapped, [](const auto& entry) { return entry.second.expired(); });
    // The last holder can let go on another thread after the sweep above, without this lock;
    // lock() then gives null and the file is mapped again, replacing the dead entry.
    if (auto it = mapped.find(identity); it != mapped.end())
        if (std::shared_ptr<const TQMappedFile> file = it->second.lock()) return file;
    std::shared_ptr<const TQMappedFile> file = mapDescriptor(fd.get(), std::size_t(info.st_size), false);
    if (file) mapped[identity] = file;
    return file;
}

TQMappedFile::~TQMappedFile() { ::munmap(const_cast<std::uint8_t*>(bytes_), size_); }

}  // namespace kavrit
