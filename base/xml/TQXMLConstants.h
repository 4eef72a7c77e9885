#pragma once
// Names of the object archive format that readers and writers share.

#include <QString>

inline const QString TQXMLValue = QStringLiteral("value");
inline const QString TQXMLYes = QStringLiteral("yes");
inline const QString TQXMLNo = QStringLiteral("no");
// Member tag of arrays and sets.
inline const QString TQGenericArrayAlementTag = QStringLiteral("element");
