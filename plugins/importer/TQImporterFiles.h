#pragma once
// Reading one file from outside into memory: only a regular file (a pipe is never waited for, a
// device never read), within a size limit, stopping as the limit is passed.

#include "platform/foundation/ReadLimits.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit::importer {

enum class TQImporterLinks { Follow, Refuse };

// The whole regular file `name` (relative to the folder descriptor, or AT_FDCWD), or nothing when
// it is missing, not a regular file, larger than the limit, or a link that is refused; *failure
// (when given) then says which, beginning with the name ("main.xml is a symbolic link, not
// followed").
std::optional<QByteArray> TQImporterReadRegularFile(int folder, const char* name, TQImporterLinks links,
                                                    QString* failure = nullptr, std::int64_t limit = kMaxReadFileSize);

}  // namespace kavrit::importer
