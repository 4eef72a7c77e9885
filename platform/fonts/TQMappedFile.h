#pragma once
// A regular file's bytes mapped read-only: the font catalogue's copy on disk, read whole, and the
// font files the faces read, one mapping for all the faces open over a file at a time.
//
// Thread-safe.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kavrit {

class TQMappedFile {
public:
    // Null for anything but a regular file of 1 to limit bytes (a pipe or a device refused at once,
    // never waited on) and when it cannot be mapped. With populate the pages are entered at once.
    static std::shared_ptr<const TQMappedFile> map(const QString& path, std::int64_t limit, bool populate);
    // One mapping for all who ask for the same file while one of them holds it: the same file as long
    // as it is the same inode of the same size and time, so that a file written again in the path's
    // place is mapped anew. Null as map answers, without a limit.
    static std::shared_ptr<const TQMappedFile> shared(const QString& path);

    ~TQMappedFile();
    TQMappedFile(const TQMappedFile&) = delete;
    TQMappedFile& operator=(const TQMappedFile&) = delete;

    const std::uint8_t* data() const { return bytes_; }
    std::size_t size() const { return size_; }
    // A view of the bytes, valid while the mapping lives.
    QByteArray bytes() const {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes_), qsizetype(size_));
    }

private:
    TQMappedFile(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    static std::shared_ptr<const TQMappedFile> mapDescriptor(int fd, std::size_t size, bool populate);

    const std::uint8_t* bytes_;
    std::size_t size_;
};

}  // namespace kavrit
