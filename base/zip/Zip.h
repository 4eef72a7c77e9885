#pragma once
// Zip and unzip of whole folders on disk, over minizip. Every function raises an Exception named
// kTQZipGenericException on failure, whose reason holds the number of a TQZipFailure.
// Zipping adds folders (before their content) and regular files; links and special files are
// left out. Unzipping refuses unsafe entries as described in ZipEntries.h, so nothing is written
// outside the destination folder; folders are created without intermediate folders, so each
// folder entry must come before the entries inside it.

#include "base/zip/TQZipFailure.h"
#include "base/zip/ZipEntries.h"

#include "platform/foundation/Exception.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

inline const QString& kTQZipGenericException = kGenericException;

// Zips the folder's content into a new zip file (an existing file there is replaced).
void zipFolderFromTo(const QString& folderPath, const QString& zipPath);
// Unzips every entry into a new folder (an existing item there is removed first); on failure the
// destination folder is removed.
void extractZipFromTo(const QString& zipPath, const QString& folderPath);
// The data of the first entry of that name, or nothing when the zip has none.
[[nodiscard]] std::optional<QByteArray> extractFileFromZip(const QString& entryName, const QString& zipPath);
// Reads the name of every entry (each logged as a diagnostic when diagnostic logging is on).
void logFilesInZip(const QString& zipPath);

// The current entry's name and uncompressed size, or nothing when they cannot be read.
[[nodiscard]] std::optional<QString> getCurrentZipFileNameAndUncompressedSize(TQUnzipArchive* uf, std::uint64_t* size);
// Entry information dated now (local time).
void defaultZipFileInfo(TQZipFileInfo* info);
// Writes the file's contents into the open entry: None, CannotReadFile, or CannotWriteEntry.
[[nodiscard]] TQZipFailure writeFileToZip(const QString& filePath, TQZipArchive* zf);

}  // namespace kavrit
