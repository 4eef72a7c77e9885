#pragma once
// The entry walks shared by the zip functions on disk and by the file-wrapper zipping in memory.
// Failures are TQZipFailure values, as the folder and file zip functions report them.
//
// Unpacking is guarded: an entry name must be relative, without backslashes and without empty,
// "." or ".." components; link and device entries are refused; every entry is read up to its
// declared size and no further, within the per-file limit of ReadLimits, all entries together
// within its total limit (checked against the declared sizes before anything is expanded), and
// its CRC-32 is checked; an entry whose compressed data overlaps that of an entry read before is
// refused, so no compressed byte is expanded twice.

#include "base/zip/TQZipFailure.h"

#include "platform/foundation/ReadLimits.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kavrit {

// An archive open for reading and one open for writing: minizip's unzFile and zipFile, opaque
// outside the .cpp files of base/zip (both are minizip's untyped handles, so each converts to its
// handle as it is and back by static_cast).
struct TQUnzipArchive;
struct TQZipArchive;

// What the central directory says of one entry.
struct TQZipEntryInfo {
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t crc = 0;
    std::uint16_t versionMadeBy = 0;       // the host system in the high byte
    std::uint32_t externalAttributes = 0;  // the file mode in the high 16 bits on Unix hosts
};

// The date new entries are written with, in local time (month 0 to 11, the full year).
struct TQZipFileInfo {
    unsigned second = 0;
    unsigned minute = 0;
    unsigned hour = 0;
    unsigned day = 0;
    unsigned month = 0;
    unsigned year = 0;
};

// The stretches of one archive that the entries read so far take their compressed data from.
class TQZipDataRanges {
public:
    // Records the stretch; false when it overlaps one recorded before. Empty stretches never do.
    [[nodiscard]] bool claim(std::uint64_t start, std::uint64_t length);

private:
    std::map<std::uint64_t, std::uint64_t> ends_;  // start to end
};

// One item to add: a folder when the path ends in "/", else a file whose contents `write` puts
// into the open entry (answering None, CannotWriteEntry, or CannotReadFile for the source).
struct TQZipItem {
    QString path;
    std::uint64_t size = 0;
    std::function<TQZipFailure(TQZipArchive*)> write;
};

// How hard entries are compressed: zlib's default, or its quickest level (for an archive that is
// read once and thrown away).
enum class TQZipCompression { standard, quickest };

// Adds the items in order, each entry dated by `info`. Answers None, or the failure with *more set
// to the item's path (CannotOpenEntry, what `write` answered, CannotCloseEntry).
[[nodiscard]] TQZipFailure TQZipWriteItems(TQZipArchive* zf, const std::vector<TQZipItem>& items,
                                           const TQZipFileInfo& info, QString* more,
                                           TQZipCompression compression = TQZipCompression::standard);

// Receives the entries of an archive being unpacked, as checked relative paths without a
// trailing slash. A folder or file must not exist yet, and its parent folder must.
class TQUnzipSink {
public:
    virtual ~TQUnzipSink() = default;
    [[nodiscard]] virtual bool createFolder(const QString& path) = 0;
    [[nodiscard]] virtual bool createFile(const QString& path, const QByteArray& data) = 0;
    // True for a file the sink takes unexpanded, at its place in the archive, through
    // createStreamedFile (its declared size still counts against the limits and the budget).
    virtual bool streamsFile(const QString& path) const {
        (void)path;
        return false;
    }
    [[nodiscard]] virtual bool createStreamedFile(const QString& path, const TQZipEntryInfo& info,
                                                  std::uint64_t directoryOffset, std::uint64_t entryNumber) {
        (void)path, (void)info, (void)directoryOffset, (void)entryNumber;
        return false;
    }
};

// Unpacks every entry from the current one on. Answers None, or the failure with *more set: the
// entry name (CannotCreateFolder, CannotCreateFile, CannotOpenEntry, CannotReadEntry,
// CannotCloseEntry), the number of entries done (CannotReadEntryInfo), minizip's code
// (CannotStepToNextEntry). Entries past the limits are TooLarge (refused before any of them is
// expanded when their declared sizes show it), entries whose data overlap CannotReadEntry.
[[nodiscard]] TQZipFailure TQUnzipItems(TQUnzipArchive* uf, TQUnzipSink& sink, QString* more,
                                        const ReadLimits& limits = ReadLimits());

// The bytes expanded from zip entries by this process so far, by every reader and stream of this
// folder: what tests and measurements compare before and after a read.
std::uint64_t TQZipBytesExpanded();
// Counts bytes just expanded.
void TQZipCountExpanded(std::uint64_t bytes);

// The current entry's name (strict UTF-8) and information; nothing when either cannot be read.
[[nodiscard]] std::optional<QString> TQUnzipCurrentEntry(TQUnzipArchive* uf, TQZipEntryInfo* info);
// The current entry's information and its name as stored (bytes, any encoding); false when they
// cannot be read.
[[nodiscard]] bool TQUnzipCurrentEntryBytes(TQUnzipArchive* uf, TQZipEntryInfo* info, QByteArray* name);

// True for a relative name whose components are all proper names (a final "/" allowed).
bool TQZipEntryNameIsSafe(const QString& name);
// True when the entry's Unix mode marks it as a link, a device, a pipe or a socket.
bool TQZipEntryIsSpecial(const TQZipEntryInfo& info);

// True for an archive without entries (only the end record), which minizip cannot open.
bool TQZipIsEmptyArchiveData(const QByteArray& data);
bool TQZipIsEmptyArchiveFile(const QString& path);

// An unzip handle over the regular file at the path (a link to one followed), or null: a pipe,
// socket or device is refused without being opened for reading (never waited on or read without
// end), as is anything that is not a zip archive. Closed with minizip's unzClose.
[[nodiscard]] TQUnzipArchive* TQUnzOpenRegularFile(const QByteArray& nativePath);

enum class TQUnzipReadResult { Ok, OpenFailed, ReadFailed, CloseFailed };
// Reads the whole current entry of the declared size (info is its information); ReadFailed when
// it is larger than the limit, shorter than declared, when memory runs out, or when its data
// overlap a stretch already claimed in ranges (when given); CloseFailed when its CRC-32 does not
// match.
[[nodiscard]] TQUnzipReadResult TQUnzipReadCurrentEntry(TQUnzipArchive* uf, const TQZipEntryInfo& info, QByteArray* out,
                                                        std::uint64_t limit, TQZipDataRanges* ranges);
// The zip failure of a read: None, CannotOpenEntry, CannotReadEntry or CannotCloseEntry.
TQZipFailure TQZipFailureOfRead(TQUnzipReadResult result);

}  // namespace kavrit
