#pragma once
// Names of the object archive format that readers and writers share.

#include <QString>

namespace kavrit {

inline const QString TQXMLValue = QStringLiteral("value");
inline const QString TQXMLYes = QStringLiteral("yes");
inline const QString TQXMLNo = QStringLiteral("no");
// Member tag of arrays and sets.
inline const QString TQGenericArrayAlementTag = QStringLiteral("element");

// The archive element and its attributes, the two sections inside it and the pooled objects' id.
inline const QString TQXMLArchiveElementTag = QStringLiteral("archive");
inline const QString TQXMLPooledObjectsElementTag = QStringLiteral("pooled-objects");
inline const QString TQXMLRootElementTag = QStringLiteral("root");
inline const QString TQXMLPooledObjectIDAttribute = QStringLiteral("ref");
inline const QString TQXMLWriterVersion = QStringLiteral("writer-version");
inline const QString TQXMLCompatibilityVersion = QStringLiteral("compatibility-version");
inline const QString TQXMLCreator = QStringLiteral("creator");
inline const QString TQXMLType = QStringLiteral("type");

}  // namespace kavrit
