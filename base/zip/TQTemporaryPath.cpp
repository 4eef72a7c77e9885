/*
 * Places the item's path inside the private folder, only when that folder exists; an empty
 * extension becomes the word "extension".
 */
#include "base/zip/TQTemporaryPath.h"

#include <QDir>

namespace kavrit {

TQTemporaryPath::TQTemporaryPath(const QString& extension) : dir_(QDir::tempPath() + QStringLiteral("/kavrit-XXXXXX")) {
    if (dir_.isValid())
        path_ = dir_.filePath(
            QStringLiteral("kavrit_temp.%1").arg(extension.isEmpty() ? QStringLiteral("extension") : extension));
}

}  // namespace kavrit
