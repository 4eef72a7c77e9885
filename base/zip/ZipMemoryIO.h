#pragma once
// minizip over bytes in memory, so that a zip held in memory is read and written without
// temporary files. The bytes must outlive the handle, which is closed with minizip's unzClose or
// zipClose.

#include "base/zip/ZipEntries.h"

#include <QByteArray>

namespace kavrit {

// An unzip handle over the bytes, or null when they are not a zip archive.
[[nodiscard]] TQUnzipArchive* TQUnzOpenMemory(const QByteArray* bytes);
// A zip handle that writes a new archive into the bytes (replacing what they hold).
[[nodiscard]] TQZipArchive* TQZipOpenMemory(QByteArray* bytes);

}  // namespace kavrit
