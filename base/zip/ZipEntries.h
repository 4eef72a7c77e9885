#pragma once
// The entry walks shared by the zip functions on disk and by the file-wrapper zipping in memory.
// Failures are TQZipFailure values, as the folder and file zip functions report them.
//
// Unpacking is guarded: an entry name must be relative, without backslashes and without empty,
// "." or ".." components; link and device entries are refused; every entry is read up to its
// declared size and no further, within kTQZipMaxEntrySize, all entries together within
// kTQZipMaxTotalSize, and its CRC-32 is checked.

#include "base/zip/TQZipFailure.h"

#include <QByteArray>
#include <QString>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kavrit {

inline constexpr std::uint64_t kTQZipMaxEntrySize = std::uint64_t(1) << 30;
inline constexpr std::uint64_t kTQZipMaxTotalSize = std::uint64_t(4) << 30;

// One item to add: a folder when the path ends in "/", else a file whose contents `write` puts
// into the open entry (answering None, CannotWriteEntry, or CannotReadFile for the source).
struct TQZipItem {
    QString path;
    std::uint64_t size = 0;
    std::function<TQZipFailure(zipFile)> write;
};

// Adds the items in order, each entry dated by `info`. Answers None, or the failure with *more set
// to the item's path (CannotOpenEntry, what `write` answered, CannotCloseEntry).
[[nodiscard]] TQZipFailure TQZipWriteItems(zipFile zf, const std::vector<TQZipItem>& items, const zip_fileinfo& info,
                                           QString* more);

// Receives the entries of an archive being unpacked, as checked relative paths without a
// trailing slash. A folder or file must not exist yet, and its parent folder must.
class TQUnzipSink {
public:
    virtual ~TQUnzipSink() = default;
    [[nodiscard]] virtual bool createFolder(const QString& path) = 0;
    [[nodiscard]] virtual bool createFile(const QString& path, const QByteArray& data) = 0;
};

// Unpacks every entry from the current one on. Answers None, or the failure with *more set: the
// entry name (CannotCreateFolder, CannotCreateFile, CannotOpenEntry, CannotReadEntry,
// CannotCloseEntry), the number of entries done (CannotReadEntryInfo), minizip's code
// (CannotStepToNextEntry).
[[nodiscard]] TQZipFailure TQUnzipItems(unzFile uf, TQUnzipSink& sink, QString* more);

// The current entry's name (strict UTF-8) and information; nothing when either cannot be read.
[[nodiscard]] std::optional<QString> TQUnzipCurrentEntry(unzFile uf, unz_file_info64* info);

// True for a relative name whose components are all proper names (a final "/" allowed).
bool TQZipEntryNameIsSafe(const QString& name);
// True when the entry's Unix mode marks it as a link, a device, a pipe or a socket.
bool TQZipEntryIsSpecial(const unz_file_info64& info);

// True for an archive without entries (only the end record), which minizip cannot open.
bool TQZipIsEmptyArchiveData(const QByteArray& data);
bool TQZipIsEmptyArchiveFile(const QString& path);

enum class TQUnzipReadResult { Ok, OpenFailed, ReadFailed, CloseFailed };
// Reads the whole current entry of the declared size; ReadFailed when it is larger than the
// limit or shorter than declared, CloseFailed when its CRC-32 does not match.
[[nodiscard]] TQUnzipReadResult TQUnzipReadCurrentEntry(unzFile uf, std::uint64_t size, QByteArray* out,
                                                        std::uint64_t limit = kTQZipMaxEntrySize);
// The zip failure of a read: None, CannotOpenEntry, CannotReadEntry or CannotCloseEntry.
TQZipFailure TQZipFailureOfRead(TQUnzipReadResult result);

}  // namespace kavrit
