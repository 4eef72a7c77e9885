#pragma once
// What builders ask of the reader that runs the parse: pooled objects and binary files by
// reference, the archive's format version and whether the caller wants unique objects.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/ReadLimits.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// Keys of the dictionary a binary reference resolves to.
inline const QString TQXMLBinaryObjectDictObjectKey = QStringLiteral("object");
inline const QString TQXMLBinaryObjectDictExtensionKey = QStringLiteral("extension");
// The package folder the file was read from.
inline const QString TQXMLBinaryObjectDictFolderKey = QStringLiteral("folder");

class TQKavritObjectBuildingParserContext {
public:
    virtual ~TQKavritObjectBuildingParserContext() = default;
    // Null when the reference cannot be resolved (the reader then aborts the parse).
    virtual ObjectRef getPooledObjectForReference(const QString& reference) = 0;
    // {"object": data, "extension": text, "folder": text}, or null.
    virtual Ref<const Dictionary> getBinaryObjectForReference(const QString& reference) = 0;
    virtual std::uint64_t archiveFormatVersion() const = 0;
    virtual bool wantsUniqueObjects() const = 0;
    // The budget of the document being read, which what is decoded later for it (its pictures)
    // is taken from; null when there is none.
    virtual DecodeBudget* decodeBudget() const { return nullptr; }
    // Where the texts read in one parse share equal attribute dictionaries (a table's many cells
    // then hold a few rather than one each); null when they do not.
    virtual AttributesSharing* sharedAttributes() { return nullptr; }
};

}  // namespace kavrit
