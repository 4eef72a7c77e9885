#pragma once
// Zip and unzip of whole folders on disk, over minizip. Every function raises an Exception named
// kTQZipGenericException on failure, whose reason holds one of these numbers:
//   1 the destination exists and cannot be removed     8 the zip file cannot be closed
//   2 the zip file cannot be opened                    9 a folder entry cannot be created on disk
//   3 the zip file cannot be created                  10 the destination folder cannot be created
//   4 an entry cannot be opened (to write or to read) 11 reading an entry failed
//   5 writing into an entry failed                    12 a file entry cannot be created on disk
//   6 a file to be added cannot be read               13 the current entry's information cannot be read
//   7 an entry cannot be closed (or its CRC is wrong) 14 stepping to the next entry failed
// Zipping adds folders (before their content) and regular files; links and special files are
// left out. Unzipping refuses unsafe entries as described in ZipEntries.h, so nothing is written
// outside the destination folder; folders are created without intermediate folders, so each
// folder entry must come before the entries inside it.

#include "platform/foundation/Exception.h"

#include <QByteArray>
#include <QString>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdint>
#include <optional>

namespace kavrit {

inline const QString& kTQZipGenericException = kGenericException;

// Zips the folder's content into a new zip file (an existing file there is replaced). Answers 0.
int zipFolderFromTo(const QString& folderPath, const QString& zipPath);
// Unzips every entry into a new folder (an existing item there is removed first). Answers 0; on
// failure the destination folder is removed.
int extractZipFromTo(const QString& zipPath, const QString& folderPath);
// The data of the first entry of that name, or nothing when the zip has none.
std::optional<QByteArray> extractFileFromZip(const QString& entryName, const QString& zipPath);
// Reads the name of every entry (each logged as a diagnostic when diagnostic logging is on).
void logFilesInZip(const QString& zipPath);

// The current entry's name and uncompressed size, or nothing when they cannot be read.
std::optional<QString> getCurrentZipFileNameAndUncompressedSize(unzFile uf, std::uint64_t* size);
// Entry information dated now (local time); DOS date and attributes 0.
void defaultZipFileInfo(zip_fileinfo* info);
// Writes the file's contents into the open entry: 0, 6 when the file cannot be read, 5 when
// writing into the entry fails.
int writeFileToZip(const QString& filePath, zipFile zf);

}  // namespace kavrit
