#pragma once
// One entry of a zip held in memory, expanded a piece at a time as it is read instead of into one
// block: up to its declared size and no further, ending early failing as cut short, its CRC-32
// checked once the whole entry has been read. The package reader parses its main XML from one.

#include "base/zip/TQZipFailure.h"
#include "base/zip/ZipEntries.h"

#include <QByteArray>

#include <cstdint>

namespace kavrit {

// Where an entry stands in its archive's central directory.
struct TQZipEntryPosition {
    std::uint64_t directoryOffset = 0;
    std::uint64_t entryNumber = 0;
};

class TQZipEntryStream {
public:
    // The entry at the position in the archive's bytes (shared, never copied).
    TQZipEntryStream(QByteArray zip, TQZipEntryPosition position, TQZipEntryInfo info);
    ~TQZipEntryStream();
    TQZipEntryStream(const TQZipEntryStream&) = delete;
    TQZipEntryStream& operator=(const TQZipEntryStream&) = delete;

    // Back to the entry's first byte; false (failure() set) when it cannot be opened.
    [[nodiscard]] bool rewind();
    // Up to `most` of the next bytes at `to`: how many, 0 after the last, -1 on failure (then
    // failure() says which: CannotOpenEntry, CannotReadEntry for data that is bad or ends before
    // the declared size, CannotCloseEntry for a CRC-32 that does not match).
    [[nodiscard]] std::int64_t read(char* to, std::int64_t most);
    TQZipFailure failure() const { return failure_; }
    const TQZipEntryInfo& info() const { return info_; }

private:
    std::int64_t fail(TQZipFailure failure);
    void close();

    QByteArray zip_;
    TQZipEntryPosition position_;
    TQZipEntryInfo info_;
    TQUnzipArchive* archive_ = nullptr;
    bool entryOpen_ = false;
    std::uint64_t done_ = 0;
    TQZipFailure failure_ = TQZipFailure::None;
};

}  // namespace kavrit
