/*
 * Builds the support path; the empty check keeps a missing data location from becoming "/kavrit".
 */
#include "base/TQSupportFolder.h"

#include <QStandardPaths>

namespace kavrit {

QString TQSupportFolderPath() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/kavrit");
}

}  // namespace kavrit
