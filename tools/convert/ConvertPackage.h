#pragma once
// The one way kavrit-convert writes a document package: archived from the document dictionary and
// written atomically, and put in place only once the written package opens again as a document,
// so the tool never leaves a package that no tool reads.

#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

// False with the error (of archiving, writing or reading back) when nothing was put in place.
[[nodiscard]] bool TQConvertWritePackage(const Dictionary& documentDictionary, const QString& path, Error* error);

}  // namespace kavrit
