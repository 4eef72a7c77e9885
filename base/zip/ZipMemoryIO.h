#pragma once
// minizip over bytes in memory, so that a zip held in memory is read and written without
// temporary files. The bytes must outlive the handle.

#include <QByteArray>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace kavrit {

// An unzip handle over the bytes, or null when they are not a zip archive.
[[nodiscard]] unzFile TQUnzOpenMemory(const QByteArray* bytes);
// A zip handle that writes a new archive into the bytes (replacing what they hold).
[[nodiscard]] zipFile TQZipOpenMemory(QByteArray* bytes);

}  // namespace kavrit
