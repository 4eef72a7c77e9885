#pragma once
// A zip file on disk read entry by entry, in directory order: the current entry's information
// and stored name, its data within a limit (ZipEntries.h: read to the declared size, CRC-32
// checked, overlapping data refused when ranges are given), the step to the next entry. A file
// minizip cannot open (an archive without entries among them) leaves the reader closed. Each
// reader is used on one thread at a time; it closes its file when destroyed.

#include "base/zip/ZipEntries.h"

#include <QByteArray>

#include <cstdint>

namespace kavrit {

class TQZipReader {
public:
    // Opens the zip file at the path (in the file system's encoding).
    explicit TQZipReader(const QByteArray& nativePath);
    ~TQZipReader();
    TQZipReader(const TQZipReader&) = delete;
    TQZipReader& operator=(const TQZipReader&) = delete;

    bool isOpen() const { return archive_ != nullptr; }

    // The current entry's information and its name as stored (bytes, any encoding); false when
    // they cannot be read.
    [[nodiscard]] bool currentEntry(TQZipEntryInfo* info, QByteArray* name);
    // Reads the whole current entry, as TQUnzipReadCurrentEntry does.
    [[nodiscard]] TQUnzipReadResult readCurrentEntry(const TQZipEntryInfo& info, QByteArray* out, std::uint64_t limit,
                                                     TQZipDataRanges* ranges = nullptr);

    enum class Step { Moved, End, Failed };
    // Moves to the next entry: End after the last one, Failed when the directory cannot be read.
    [[nodiscard]] Step goToNextEntry();

private:
    TQUnzipArchive* archive_ = nullptr;
};

}  // namespace kavrit
