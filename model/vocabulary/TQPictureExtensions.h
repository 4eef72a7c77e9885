#pragma once
// File name extensions of the picture kinds that both document pictures and template pictures
// are kept as.

#include <QString>

namespace kavrit {

inline const QString TQTIFFExtension = QStringLiteral("tiff");
inline const QString TQPDFExtension = QStringLiteral("pdf");
inline const QString TQEPSExtension = QStringLiteral("eps");
inline const QString TQPNGExtension = QStringLiteral("png");

}  // namespace kavrit
