#include "plugins/importer/TQMetadataImporterPlugIn.h"

#include "plugins/importer/KavritFileToDictionary.h"
#include "plugins/importer/TQImporterFiles.h"
#include "plugins/importer/TQImporterLog.h"
#include "plugins/importer/TQPlugInRegistry.h"
#include "plugins/importer/TQXMLDocumentTextExtractor.h"

#include "platform/foundation/Exception.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <typeinfo>

#include <cxxabi.h>
#include <fcntl.h>

namespace kavrit::importer {

namespace {

const QUuid kImporterType(QStringLiteral(KAVRIT_IMPORTER_TYPE_ID));
const QUuid kImporterInterface(QStringLiteral(KAVRIT_IMPORTER_INTERFACE_ID));
const QUuid kBaseInterface(QStringLiteral(KAVRIT_BASE_INTERFACE_ID));
const QUuid kFactoryID(QStringLiteral(KAVRIT_IMPORTER_FACTORY_ID));

QUuid uuidFromBytes(const KavritUUIDBytes& bytes) {
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes.bytes), 16));
}

bool isOneOf(const char* type, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i)
        if (std::strcmp(type, TQKavritImporterContentTypes[i]) == 0) return true;
    return false;
}

bool isPackageType(const char* type) { return isOneOf(type, 0, 4); }
bool isLegacyType(const char* type) { return isOneOf(type, 4, 6); }

// The readable name of an exception's dynamic type.
QString exceptionName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
}

void logCaught(const QString& name, const QString& reason) noexcept {
    try {
        TQImporterLog(QStringLiteral("GetMetadataForFile: Caught %1: %2").arg(name, reason));
    } catch (...) {}
}

std::optional<TQImporterDocumentDictionary> readPackage(const QByteArray& path) {
    TQXMLDocumentTextExtractor extractor(path);
    const TQImporterDocumentDictionary* result = extractor.extractDocumentDictionary();
    if (!result) return std::nullopt;
    return *result;
}

// The whole legacy file, within the per-file limit, through its decoders.
std::optional<TQImporterDocumentDictionary> readLegacyFile(const QByteArray& path) {
    const std::optional<QByteArray> data =
        TQImporterReadRegularFile(AT_FDCWD, path.constData(), TQImporterLinks::Follow);
    if (!data)
        TQRaise(
            kInvalidArgumentException,
            QStringLiteral("cannot read the legacy document %1 (missing, not a regular file or larger than %2 bytes)")
                .arg(QFile::decodeName(path))
                .arg(kMaxReadFileSize));
    return KavritFileToDictionary(*data);
}

std::atomic<TQImporterReader> packageReader{readPackage};
std::atomic<TQImporterReader> legacyReader{readLegacyFile};

std::atomic<TQImporterReader>& readerOfKind(TQImporterReaderKind kind) {
    return kind == TQImporterReaderKind::Package ? packageReader : legacyReader;
}

// A value worth indexing: present, not empty, and not the template's placeholder.
const QString* indexable(const TQImporterDocumentDictionary& result, const QString& key,
                         const QString* placeholder = nullptr) {
    const QString* value = result.stringForKey(key);
    if (!value || value->isEmpty() || (placeholder && *value == *placeholder)) return nullptr;
    return value;
}

// The attributes of a result, converted before any reaches the host, so that running out of
// memory half-way leaves the host's attributes untouched.
class Attributes {
public:
    explicit Attributes(const TQImporterDocumentDictionary& result) {
        const QString* text = result.stringForKey(MainTextKey);
        add(KAVRIT_ATTRIBUTE_TEXT_CONTENT, text ? *text : QString(), false);
        if (const QString* keywords = indexable(result, KeywordsKey, &TQPlaceholderKeywords))
            add(KAVRIT_ATTRIBUTE_KEYWORDS, *keywords, true);
        if (const QString* author = indexable(result, AuthorKey, &TQPlaceholderAuthor))
            add(KAVRIT_ATTRIBUTE_AUTHORS, *author, true);
        if (const QString* comment = indexable(result, CommentsKey, &TQPlaceholderComments))
            add(KAVRIT_ATTRIBUTE_COMMENT, *comment, false);
        if (const QString* title = indexable(result, TitleKey, &TQPlaceholderTitle))
            add(KAVRIT_ATTRIBUTE_TITLE, *title, false);
    }

    // Sets them in the order they were added; a list holds the one value.
    void setInto(KavritMetadataAttributes& attributes) const noexcept {
        for (std::size_t i = 0; i < count_; ++i) {
            const Entry& entry = entries_[i];
            const char* value = entry.value.constData();
            const std::size_t length = std::size_t(entry.value.size());
            if (!entry.list && attributes.setString) attributes.setString(attributes.context, entry.key, value, length);
            if (entry.list && attributes.setStringList)
                attributes.setStringList(attributes.context, entry.key, &value, &length, 1);
        }
    }

private:
    struct Entry {
        const char* key = nullptr;
        QByteArray value;
        bool list = false;
    };
    void add(const char* key, const QString& value, bool list) { entries_[count_++] = {key, value.toUtf8(), list}; }

    Entry entries_[5];
    std::size_t count_ = 0;
};

const KavritMetadataImporterInterface kInterfaceTable = {
    nullptr,
    MetadataImporterQueryInterface,
    MetadataImporterPluginAddRef,
    MetadataImporterPluginRelease,
    GetMetadataForFile,
};

const KavritPlugInInfo kPlugInInfo = {
    KAVRIT_IMPORTER_FACTORY_ID,
    "MetadataImporterPluginFactory",
    KAVRIT_IMPORTER_TYPE_ID,
    TQKavritImporterContentTypes,
};

}  // namespace

const KavritMetadataImporterInterface& TQMetadataImporterInterfaceTable() { return kInterfaceTable; }

MetadataImporterPluginType* AllocMetadataImporterPluginType(const QUuid& factoryID) noexcept {
    auto* instance = new (std::nothrow) MetadataImporterPluginType{&kInterfaceTable, factoryID, {0}};
    if (!instance) return nullptr;
    try {
        TQPlugInRegistry::addInstanceForFactory(factoryID);
    } catch (...) {
        delete instance;
        return nullptr;
    }
    instance->refCount = 1;
    return instance;
}

void DeallocMetadataImporterPluginType(MetadataImporterPluginType* instance) noexcept {
    const std::optional<QUuid> factoryID = instance->factoryID;
    delete instance;
    if (factoryID) TQPlugInRegistry::removeInstanceForFactory(*factoryID);
}

TQScopedImporterReader::TQScopedImporterReader(TQImporterReaderKind kind, TQImporterReader reader)
    : kind_(kind), previous_(readerOfKind(kind).exchange(reader)) {}

TQScopedImporterReader::~TQScopedImporterReader() { readerOfKind(kind_).store(previous_); }

std::optional<TQImporterDocumentDictionary> TQImporterReadDocument(const char* contentType, const QByteArray& path) {
    if (!contentType) return std::nullopt;
    try {
        if (isPackageType(contentType)) return packageReader.load()(path);
        if (isLegacyType(contentType)) return legacyReader.load()(path);
    } catch (const Exception& e) {
        logCaught(e.name(), e.reason());
    } catch (const std::exception& e) {
        logCaught(exceptionName(e), QString::fromUtf8(e.what()));
    } catch (...) {
        logCaught(QStringLiteral("unknown exception"), QString());
    }
    return std::nullopt;
}

extern "C" {

const KavritPlugInInfo* KavritPlugInGetInfo(void) { return &kPlugInInfo; }

void* MetadataImporterPluginFactory(void*, const KavritUUIDBytes* typeID) {
    if (!typeID || uuidFromBytes(*typeID) != kImporterType) return nullptr;
    return AllocMetadataImporterPluginType(kFactoryID);
}

std::int32_t MetadataImporterQueryInterface(void* instance, KavritUUIDBytes interfaceID, void** outInterface) {
    if (!outInterface) return KAVRIT_RESULT_NO_INTERFACE;
    const QUuid requested = uuidFromBytes(interfaceID);
    if (instance && (requested == kImporterInterface || requested == kBaseInterface)) {
        static_cast<MetadataImporterPluginType*>(instance)->conduitInterface->AddRef(instance);
        *outInterface = instance;
        return KAVRIT_RESULT_OK;
    }
    *outInterface = nullptr;
    return KAVRIT_RESULT_NO_INTERFACE;
}

std::uint32_t MetadataImporterPluginAddRef(void* instance) {
    if (!instance) return 0;
    return ++static_cast<MetadataImporterPluginType*>(instance)->refCount;
}

std::uint32_t MetadataImporterPluginRelease(void* instance) {
    if (!instance) return 0;
    auto* record = static_cast<MetadataImporterPluginType*>(instance);
    std::uint32_t count = record->refCount.load();
    // A release past zero is the caller's fault; it must not free the record twice.
    do {
        if (count == 0) return 0;
    } while (!record->refCount.compare_exchange_weak(count, count - 1));
    if (count - 1 == 0) DeallocMetadataImporterPluginType(record);
    return count - 1;
}

std::uint8_t GetMetadataForFile(void*, KavritMetadataAttributes* attributes, const char* contentType,
                                const char* path) {
    if (!attributes || !contentType || !path) return 0;
    try {
        const std::optional<TQImporterDocumentDictionary> result =
            TQImporterReadDocument(contentType, QByteArray(path));
        if (!result) return 0;
        const Attributes converted(*result);
        converted.setInto(*attributes);
        return 1;
    } catch (const std::exception& e) {
        logCaught(exceptionName(e), QString::fromUtf8(e.what()));
    } catch (...) {
        logCaught(QStringLiteral("unknown exception"), QString());
    }
    return 0;
}

}  // extern "C"

}  // namespace kavrit::importer
