/*
 * Offers the document readers to a host through a reference-counted C interface. The host obtains
 * an instance from MetadataImporterPluginFactory, asks it for the importer interface, calls
 * GetMetadataForFile and finally releases it. GetMetadataForFile has TQImporterReadDocument choose
 * a reader by content type, converts the result and then passes it to the host's setters.
 * Exceptions from a reader are logged and become a zero answer, with the reason kept per thread
 * for KavritImporterFailureReason. The two readers sit in atomics, where TQScopedImporterReader
 * can replace them for a time.
 */
#include "plugins/importer/TQMetadataImporterPlugIn.h"

#include "platform/foundation/TQPlugInRegistry.h"
#include "plugins/importer/KavritFileToDictionary.h"
#include "plugins/importer/TQImporterFiles.h"
#include "plugins/importer/TQImporterLimits.h"
#include "plugins/importer/TQImporterLog.h"
#include "plugins/importer/TQXMLDocumentTextExtractor.h"

#include "platform/foundation/Exception.h"

#include <algorithm>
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
    // The sixteen bytes are taken in the order the UUID is written, most significant first,
    // whatever the byte order of the machine.
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes.bytes), 16));
}

bool isOneOf(const char* type, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i)
        if (std::strcmp(type, TQKavritImporterContentTypes[i]) == 0) return true;
    return false;
}

// Both ranges are positions in TQKavritImporterContentTypes, the end excluded: 0 to 3 are
// packages, 4 and 5 legacy files. Inserting or reordering a type there means adjusting these
// bounds.
bool isPackageType(const char* type) { return isOneOf(type, 0, 4); }
bool isLegacyType(const char* type) { return isOneOf(type, 4, 6); }

// The readable name of an exception's dynamic type.
QString exceptionName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle allocates its answer with malloc, hence std::free as the deleter.
    // "St9bad_alloc" becomes "std::bad_alloc"; a name it cannot decode is used as it is.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
}

void logCaught(const QString& name, const QString& reason) noexcept {
    // Formatting the message can itself run out of memory; in that case only the log line is lost
    // and the handler that called goes on.
    try {
        TQImporterLog(QStringLiteral("GetMetadataForFile: Caught %1: %2").arg(name, reason));
    } catch (...) {}
}

std::optional<TQImporterDocumentDictionary> readPackage(const QByteArray& path, QString* failure) {
    TQXMLDocumentTextExtractor extractor(path);
    const TQImporterDocumentDictionary* result = extractor.extractDocumentDictionary();
    if (!result) {
        *failure = extractor.failure();
        return std::nullopt;
    }
    // Copied, so that the answer does not depend on the extractor, which is destroyed on return.
    return *result;
}

// The whole legacy file, within the per-file limit, through its decoders.
std::optional<TQImporterDocumentDictionary> readLegacyFile(const QByteArray& path, QString*) {
    QString why;
    const std::optional<QByteArray> data =
        TQImporterReadRegularFile(AT_FDCWD, path.constData(), TQImporterLinks::Follow, &why);
    // An unreadable file raises instead of filling the failure parameter; TQImporterReadDocument
    // catches the exception, logs it and builds the reason from its name and text.
    if (!data) TQRaise(kInvalidArgumentException, QStringLiteral("cannot read the legacy document: %1").arg(why));
    return KavritFileToDictionary(*data);
}

// The reason of this thread's last call that answered nothing, as UTF-8, cut to the buffer; kept
// without allocation, so no call can fail to leave one.
thread_local char lastFailure[1024] = "";

void setLastFailure(const QString& reason) noexcept {
    static constexpr char kNoMemory[] = "out of memory while describing the failure";
    try {
        const QByteArray utf8 = reason.toUtf8();
        // At most 1023 bytes, leaving one for the terminator. If byte 1023 is the second of a
        // two-byte character, the loop below lowers the length to 1022, which leaves out the first
        // byte as well.
        std::size_t length = std::min(std::size_t(utf8.size()), sizeof lastFailure - 1);
        // Never end inside a character.
        if (length < std::size_t(utf8.size()))
            while (length > 0 && (static_cast<unsigned char>(utf8[qsizetype(length)]) & 0xC0) == 0x80) --length;
        std::memcpy(lastFailure, utf8.constData(), length);
        lastFailure[length] = '\0';
    } catch (...) {
        // sizeof includes the terminator, and copying a constant needs no memory, so a reason is
        // left even when the conversion failed.
        std::memcpy(lastFailure, kNoMemory, sizeof kNoMemory);
    }
}

// Assigning this string only shares its data, so a handler can set it as the reason when no memory
// is left.
const QString kOutOfMemory = QStringLiteral("out of memory while reading the document");

QString describeCaught(const QString& name, const QString& reason) {
    return reason.isEmpty() ? name : name + QStringLiteral(": ") + reason;
}

// Atomic, because a reader may be swapped on one thread while another is about to load it; a call
// already under way keeps the function it loaded.
std::atomic<TQImporterReader> packageReader{readPackage};
std::atomic<TQImporterReader> legacyReader{readLegacyFile};

std::atomic<TQImporterReader>& readerOfKind(TQImporterReaderKind kind) {
    return kind == TQImporterReaderKind::Package ? packageReader : legacyReader;
}

// A value worth indexing: present, not empty, and not the template's placeholder.
const QString* indexable(const TQImporterDocumentDictionary& result, const QString& key,
                         const QString* placeholder = nullptr) {
    const QString* value = result.stringForKey(key);
    // The placeholder must match as a whole: a title that merely contains it is still indexed.
    if (!value || value->isEmpty() || (placeholder && *value == *placeholder)) return nullptr;
    return value;
}

QByteArray limitedUTF8(const QString& value, qsizetype limit) {
    // The limit counts UTF-16 code units, not bytes: 65536 units can become up to 196608 bytes of
    // UTF-8. Cutting before the conversion spares converting text that would be dropped.
    const qsizetype length = TQImporterCutLength(value, limit);
    return QStringView(value).first(length).toUtf8();
}

// The attributes of a result, converted before any reaches the host, so that running out of
// memory half-way leaves the host's attributes untouched.
class Attributes {
public:
    explicit Attributes(const TQImporterDocumentDictionary& result) {
        const QString* text = result.stringForKey(MainTextKey);
        // The text is sent even when the document has none, as an empty string; the four
        // attributes below are left out instead.
        add(KAVRIT_ATTRIBUTE_TEXT_CONTENT, text ? *text : QString(), false, kMaxIndexedTextLength);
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
            // A setter the host left null skips its attributes. The pointers lead to entries_ and
            // to locals of this loop, so a host that wants to keep a value has to copy it during
            // the call.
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
    void add(const char* key, const QString& value, bool list, qsizetype limit = kMaxIndexedAttributeLength) {
        entries_[count_++] = {key, limitedUTF8(value, limit), list};
    }

    // One slot for each add() in the constructor. add() does not check the bound, so a further
    // attribute needs a further slot.
    Entry entries_[5];
    std::size_t count_ = 0;
};

// Filled by position, so the order must match the members of KavritMetadataImporterInterface. The
// instances share this one table.
const KavritMetadataImporterInterface kInterfaceTable = {
    nullptr,
    MetadataImporterQueryInterface,
    MetadataImporterPluginAddRef,
    MetadataImporterPluginRelease,
    GetMetadataForFile,
};

// The second entry spells the name of the exported factory function; renaming one means renaming
// the other.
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
        // Deleted directly, not through DeallocMetadataImporterPluginType, which would also remove
        // a registration that was never completed.
        delete instance;
        return nullptr;
    }
    // This first reference belongs to the caller, who gives it back with
    // MetadataImporterPluginRelease.
    instance->refCount = 1;
    return instance;
}

void DeallocMetadataImporterPluginType(MetadataImporterPluginType* instance) noexcept {
    // Copied because it is needed after the record is gone. The registration is removed last, so
    // the registry counts the instance for as long as it exists.
    const std::optional<QUuid> factoryID = instance->factoryID;
    delete instance;
    if (factoryID) TQPlugInRegistry::removeInstanceForFactory(*factoryID);
}

// exchange installs the new reader and fetches the old one in a single step. The destructor puts
// the old one back, so nested replacements of one kind have to end in reverse order.
TQScopedImporterReader::TQScopedImporterReader(TQImporterReaderKind kind, TQImporterReader reader)
    : kind_(kind), previous_(readerOfKind(kind).exchange(reader)) {}

TQScopedImporterReader::~TQScopedImporterReader() { readerOfKind(kind_).store(previous_); }

std::optional<TQImporterDocumentDictionary> TQImporterReadDocument(const char* contentType, const QByteArray& path,
                                                                   QString* failure) {
    QString ignored;
    // Refers to a real string even when the caller passed null, so a reader can write its reason
    // without a test.
    QString& why = failure ? *failure : ignored;
    why.clear();
    if (!contentType) return std::nullopt;
    try {
        std::optional<TQImporterDocumentDictionary> result;
        if (isPackageType(contentType))
            result = packageReader.load()(path, &why);
        else if (isLegacyType(contentType))
            result = legacyReader.load()(path, &why);
        else
            why = QStringLiteral("not a document type the importer reads: %1").arg(QString::fromUtf8(contentType));
        // A reader may answer nothing and give no reason; the caller still gets a text to show.
        if (!result && why.isEmpty()) why = QStringLiteral("the document gave nothing");
        return result;
    } catch (const Exception& e) {
        logCaught(e.name(), e.reason());
        why = describeCaught(e.name(), e.reason());
    } catch (const std::bad_alloc& e) {
        // std::bad_alloc derives from std::exception, so its handler has to stand before the
        // general one to be reached.
        logCaught(exceptionName(e), QString::fromUtf8(e.what()));
        why = kOutOfMemory;
    } catch (const std::exception& e) {
        logCaught(exceptionName(e), QString::fromUtf8(e.what()));
        why = describeCaught(exceptionName(e), QString::fromUtf8(e.what()));
    } catch (...) {
        logCaught(QStringLiteral("unknown exception"), QString());
        why = QStringLiteral("unknown exception");
    }
    return std::nullopt;
}

extern "C" {

const KavritPlugInInfo* KavritPlugInGetInfo(void) { return &kPlugInInfo; }

void* MetadataImporterPluginFactory(void*, const KavritUUIDBytes* typeID) {
    if (!typeID || uuidFromBytes(*typeID) != kImporterType) return nullptr;
    // The new instance arrives with a count of 1, which the host must release in addition to any
    // reference it gains from a query.
    return AllocMetadataImporterPluginType(kFactoryID);
}

std::int32_t MetadataImporterQueryInterface(void* instance, KavritUUIDBytes interfaceID, void** outInterface) {
    if (!outInterface) return KAVRIT_RESULT_NO_INTERFACE;
    const QUuid requested = uuidFromBytes(interfaceID);
    if (instance && (requested == kImporterInterface || requested == kBaseInterface)) {
        // The added reference is the caller's to release. Both interface UUIDs yield the same
        // pointer, since one table serves both.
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
    // When another thread changes the count first, compare_exchange_weak reloads it and the test
    // for zero runs again on the new value. Of two threads releasing at a count of 2, one stores 1
    // and the other 0, and only the latter frees the record.
    std::uint32_t count = record->refCount.load();
    // A release past zero is the caller's fault; it must not free the record twice.
    do {
        if (count == 0) return 0;
    } while (!record->refCount.compare_exchange_weak(count, count - 1));
    if (count - 1 == 0) DeallocMetadataImporterPluginType(record);
    // Computed from the local copy, as the record may be gone by now.
    return count - 1;
}

std::uint8_t GetMetadataForFile(void*, KavritMetadataAttributes* attributes, const char* contentType,
                                const char* path) {
    // Cleared first, so that a successful call leaves an empty text and not the reason of an
    // earlier one.
    lastFailure[0] = '\0';
    if (!attributes || !contentType || !path) {
        setLastFailure(QStringLiteral("called without attributes, type or path"));
        return 0;
    }
    try {
        QString failure;
        const std::optional<TQImporterDocumentDictionary> result =
            TQImporterReadDocument(contentType, QByteArray(path), &failure);
        if (!result) {
            setLastFailure(failure);
            return 0;
        }
        const Attributes converted(*result);
        converted.setInto(*attributes);
        return 1;
    } catch (const std::bad_alloc& e) {
        // These handlers cover what TQImporterReadDocument does not catch itself, such as running
        // out of memory while the path is copied or the attributes are converted. No exception may
        // cross the C interface into the host.
        logCaught(exceptionName(e), QString::fromUtf8(e.what()));
        setLastFailure(kOutOfMemory);
    } catch (const std::exception& e) {
        logCaught(exceptionName(e), QString::fromUtf8(e.what()));
        setLastFailure(describeCaught(exceptionName(e), QString::fromUtf8(e.what())));
    } catch (...) {
        logCaught(QStringLiteral("unknown exception"), QString());
        setLastFailure(QStringLiteral("unknown exception"));
    }
    return 0;
}

// Ask on the thread whose call returned 0, since each thread has its own buffer. The next
// GetMetadataForFile on that thread overwrites the text, so copy it if it has to last.
const char* KavritImporterFailureReason(void) { return lastFailure; }

}  // extern "C"

}  // namespace kavrit::importer
