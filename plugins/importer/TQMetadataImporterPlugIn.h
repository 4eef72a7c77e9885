#pragma once
// The plug-in entry of the metadata importer: the factory, the instance with its interface table
// and reference count, and GetMetadataForFile, which picks a reader by the document's type
// identifier and copies five values of its result into the host's attributes, cut to the lengths
// of TQImporterLimits.h. Nothing raised by a reader, no allocation failure and no unknown
// exception leaves these functions: each is caught, logged and answered as "nothing". Why a call
// answered nothing is kept per thread for KavritImporterFailureReason; nothing more is logged.

#include "plugins/importer/KavritImporterPlugIn.h"
#include "plugins/importer/TQImporterDocumentDictionary.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <atomic>
#include <cstdint>
#include <optional>

#define KAVRIT_PLUGIN_EXPORT __attribute__((visibility("default")))

namespace kavrit::importer {

// The four package types read by the package text extractor, then the two legacy ones.
inline const char* const TQKavritImporterContentTypes[] = {
    "com.wuntar.kavrit.zpackage.document",
    "com.wuntar.kavrit.zpackage.template",
    "com.wuntar.kavrit.package.document",
    "com.wuntar.kavrit.package.template",
    "com.wuntar.kavrit.binary.document",
    "com.wuntar.kavrit.binary.template",
    nullptr,
};

// Values of the document that are only the template's placeholders, never given to the index.
inline const QString TQPlaceholderTitle = QStringLiteral("<title>");
inline const QString TQPlaceholderAuthor = QStringLiteral("<author>");
inline const QString TQPlaceholderKeywords = QStringLiteral("<keywords>");
inline const QString TQPlaceholderComments = QStringLiteral("<comments>");

struct MetadataImporterPluginType {
    const KavritMetadataImporterInterface* conduitInterface;
    std::optional<QUuid> factoryID;
    std::atomic<std::uint32_t> refCount;
};

// The interface table every instance points to.
const KavritMetadataImporterInterface& TQMetadataImporterInterfaceTable();

// A new instance of count 1, registered for the factory; null when memory runs out.
MetadataImporterPluginType* AllocMetadataImporterPluginType(const QUuid& factoryID) noexcept;
// Frees the instance, then unregisters it for its factory.
void DeallocMetadataImporterPluginType(MetadataImporterPluginType* instance) noexcept;

// The reader's result for a file of the type, or nothing: for a type the plug-in does not claim,
// for a file the reader cannot read, and for anything a reader raises (logged). *failure (when
// given) says why there is nothing, and is empty with a result.
std::optional<TQImporterDocumentDictionary> TQImporterReadDocument(const char* contentType, const QByteArray& path,
                                                                   QString* failure = nullptr);

// A reader of one kind of document: the result for the file at the path, or nothing with the
// reason in *failure (never null); it may raise instead.
using TQImporterReader = std::optional<TQImporterDocumentDictionary> (*)(const QByteArray& path, QString* failure);
enum class TQImporterReaderKind { Package, Legacy };

// While alive, documents of the kind are read by the given reader instead (tests).
class TQScopedImporterReader {
public:
    TQScopedImporterReader(TQImporterReaderKind kind, TQImporterReader reader);
    ~TQScopedImporterReader();
    TQScopedImporterReader(const TQScopedImporterReader&) = delete;
    TQScopedImporterReader& operator=(const TQScopedImporterReader&) = delete;

private:
    TQImporterReaderKind kind_;
    TQImporterReader previous_;
};

// The library exports the description, the factory, GetMetadataForFile and the failure reason; the
// other slots are reached through the interface table.
extern "C" {

KAVRIT_PLUGIN_EXPORT const KavritPlugInInfo* KavritPlugInGetInfo(void);
KAVRIT_PLUGIN_EXPORT void* MetadataImporterPluginFactory(void* allocator, const KavritUUIDBytes* typeID);
std::int32_t MetadataImporterQueryInterface(void* instance, KavritUUIDBytes interfaceID, void** outInterface);
std::uint32_t MetadataImporterPluginAddRef(void* instance);
std::uint32_t MetadataImporterPluginRelease(void* instance);
KAVRIT_PLUGIN_EXPORT std::uint8_t GetMetadataForFile(void* instance, KavritMetadataAttributes* attributes,
                                                     const char* contentType, const char* path);
KAVRIT_PLUGIN_EXPORT const char* KavritImporterFailureReason(void);

}  // extern "C"

}  // namespace kavrit::importer
