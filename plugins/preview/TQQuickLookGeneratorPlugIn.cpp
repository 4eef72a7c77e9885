/*
 * Gives a host the plug-in's C entry points: a factory, reference counting, and the callbacks that
 * draw a thumbnail or a PDF preview. The host asks the factory for an instance, queries it for the
 * callbacks interface, which fills the callback table, and then calls through that table. Both
 * drawing callbacks turn the URL into a path, load the document, and only then ask the host for a
 * context. They run inside guarded, which turns exceptions into a status and leaves the reason in
 * a buffer of the calling thread.
 */
#include "plugins/preview/TQQuickLookGeneratorPlugIn.h"

#include "platform/foundation/TQPlugInRegistry.h"
#include "plugins/preview/TQKavritDocumentLoaderAndRenderer.h"

#include "startup/KavritStartUp.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/UserDefaults.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>

namespace kavrit::preview {

namespace {

const QUuid kGeneratorType(QStringLiteral(KAVRIT_PEEK_GENERATOR_TYPE_ID));
const QUuid kCallbacksInterface(QStringLiteral(KAVRIT_PEEK_CALLBACKS_INTERFACE_ID));
const QUuid kFactoryID(QStringLiteral(KAVRIT_PEEK_FACTORY_ID));

// The 16 bytes are read in network order, most significant first, as RFC 4122 lays them out.
QUuid uuidFromBytes(const KavritPeekUUIDBytes& bytes) {
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes.bytes), 16));
}

// The four null entries at the end are the drawing and cancelling callbacks. They stay null in a
// new instance until QuickLookGeneratorQueryInterface sets them, so a host has to query before it
// draws.
const KavritPeekGeneratorInterface kInterfaceTemplate = {
    nullptr,
    QuickLookGeneratorQueryInterface,
    QuickLookGeneratorPluginAddRef,
    QuickLookGeneratorPluginRelease,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// One buffer per thread: a reason has to be read on the thread whose callback failed, before that
// thread's next drawing callback clears it.
thread_local char lastFailure[1024] = "";

// Called from exception handlers, so a failed conversion to UTF-8 is swallowed here and leaves an
// empty reason.
void setLastFailure(const QString& reason) noexcept {
    try {
        const QByteArray utf8 = reason.toUtf8();
        std::size_t length = std::min(std::size_t(utf8.size()), sizeof lastFailure - 1);
        // Cuts a long reason at a character boundary. If a three-byte character fills bytes 1022
        // to 1024, the length starts at 1023, where a continuation byte stands, and steps back to
        // 1022, dropping the whole character.
        while (length > 0 && length < std::size_t(utf8.size()) &&
               (static_cast<unsigned char>(utf8[qsizetype(length)]) & 0xC0) == 0x80)
            --length;
        std::memcpy(lastFailure, utf8.constData(), length);
        lastFailure[length] = '\0';
    } catch (...) {
        lastFailure[0] = '\0';
    }
}

// Runs a callback's work, turning anything raised into a failure status with its reason.
template <class F>
std::int32_t guarded(F work) noexcept {
    // Cleared first, so a reason from an earlier call does not survive a success.
    lastFailure[0] = '\0';
    try {
        return work();
    } catch (const Exception& e) {
        setLastFailure(e.name() + QStringLiteral(": ") + e.reason());
    } catch (const std::bad_alloc&) {
        // Has to be handled before std::exception, its base class, which would otherwise take it.
        setLastFailure(QStringLiteral("out of memory"));
    } catch (const std::exception& e) {
        setLastFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        setLastFailure(QStringLiteral("unknown exception"));
    }
    return KAVRIT_PEEK_DRAWING_FAILED;
}

std::int32_t fail(std::int32_t status, const QString& reason) {
    setLastFailure(reason);
    return status;
}

}  // namespace

// Maps a setting to the loader's limit: -1 gives 0, which the loader takes as its own maximum of
// 2000 pages, 0 gives the default of 10, and 25 stays 25. Another negative number wraps to a huge
// one, which the loader's cap brings down to 2000.
std::uint64_t TQPreviewPageLimitForSetting(std::int64_t setting) {
    if (setting == -1) return 0;
    if (setting == 0) return 10;
    return std::uint64_t(setting);
}

// Without a configuration folder or a defaults file the answer is 0, which becomes 10 pages.
std::int64_t TQPreviewPageLimitSetting() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) return 0;
    const QString path = folder + QStringLiteral("/kavrit/defaults");
    if (!QFileInfo(path).isFile()) return 0;
    const UserDefaults defaults(path);
    return defaults.integerForKey(kTQQuickViewPreviewLimitKey);
}

QString TQPreviewPathOfURL(const char* url) {
    if (!url || !*url) return {};
    const QString text = QString::fromUtf8(url);
    if (text.startsWith(u'/')) return text;
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.isLocalFile()) return {};
    // A NUL (%00) would end the path where the system reads it: no file is named by it.
    const QString path = parsed.toLocalFile();
    return path.contains(QChar(u'\0')) ? QString() : path;
}

QuickLookGeneratorPluginType* AllocQuickLookGeneratorPluginType(const QUuid& factoryID) noexcept {
    auto* instance = static_cast<QuickLookGeneratorPluginType*>(std::malloc(sizeof(QuickLookGeneratorPluginType)));
    auto* table = static_cast<KavritPeekGeneratorInterface*>(std::malloc(sizeof(KavritPeekGeneratorInterface)));
    QUuid* factory = new (std::nothrow) QUuid(factoryID);
    // One check covers the three allocations, since freeing or deleting a null pointer does
    // nothing.
    if (!instance || !table || !factory) {
        std::free(instance);
        std::free(table);
        delete factory;
        return nullptr;
    }
    *table = kInterfaceTemplate;
    try {
        // Registered only when the memory is there, so a failure on either side leaves the
        // factory's count unchanged.
        TQPlugInRegistry::addInstanceForFactory(factoryID);
    } catch (...) {
        std::free(instance);
        std::free(table);
        delete factory;
        return nullptr;
    }
    *instance = {table, factory, 1, 0};
    // The caller owns the one reference the record starts with and gives it back through Release.
    return instance;
}

void DeallocQuickLookGeneratorPluginType(QuickLookGeneratorPluginType* instance) noexcept {
    // Read out before the record is freed, because the identifier is still needed to lower the
    // factory's count.
    QUuid* factory = instance->factoryID;
    std::free(instance->conduitInterface);
    std::free(instance);
    if (factory) {
        TQPlugInRegistry::removeInstanceForFactory(*factory);
        delete factory;
    }
}

extern "C" {

void* QuickLookGeneratorPluginFactory(void*, const KavritPeekUUIDBytes* typeID) {
    if (!typeID || uuidFromBytes(*typeID) != kGeneratorType) return nullptr;
    static std::once_flag started;
    try {
        // When startUp throws, the flag stays unset and the next call of the factory tries again.
        std::call_once(started, [] { startUp(); });
    } catch (...) {
        return nullptr;
    }
    return AllocQuickLookGeneratorPluginType(kFactoryID);
}

std::int32_t QuickLookGeneratorQueryInterface(void* instance, KavritPeekUUIDBytes interfaceID, void** outInterface) {
    if (!outInterface) return KAVRIT_PEEK_NO_INTERFACE;
    if (instance && uuidFromBytes(interfaceID) == kCallbacksInterface) {
        auto* record = static_cast<QuickLookGeneratorPluginType*>(instance);
        KavritPeekGeneratorInterface* table = record->conduitInterface;
        table->GenerateThumbnailForURL = GenerateThumbnailForURL;
        table->CancelThumbnailGeneration = CancelThumbnailGeneration;
        table->GeneratePreviewForURL = GeneratePreviewForURL;
        table->CancelPreviewGeneration = CancelPreviewGeneration;
        // The answer carries its own reference: after the factory and one query the count is 2,
        // and two releases free the instance.
        table->AddRef(instance);
        *outInterface = instance;
        return KAVRIT_PEEK_OK;
    }
    *outInterface = nullptr;
    return KAVRIT_PEEK_NO_INTERFACE;
}

std::uint32_t QuickLookGeneratorPluginAddRef(void* instance) {
    if (!instance) return 0;
    return __atomic_add_fetch(&static_cast<QuickLookGeneratorPluginType*>(instance)->refCount, 1, __ATOMIC_ACQ_REL);
}

std::uint32_t QuickLookGeneratorPluginRelease(void* instance) {
    if (!instance) return 0;
    auto* record = static_cast<QuickLookGeneratorPluginType*>(instance);
    std::uint32_t count = __atomic_load_n(&record->refCount, __ATOMIC_ACQUIRE);
    // A release past zero is the caller's fault; it must not free the record twice.
    do {
        // A failed exchange reloads count with the current value, so the zero test is repeated
        // before each new attempt.
        if (count == 0) return 0;
    } while (
        !__atomic_compare_exchange_n(&record->refCount, &count, count - 1, true, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE));
    if (count - 1 == 0) DeallocQuickLookGeneratorPluginType(record);
    // Uses the local count, as the record may already be freed here.
    return count - 1;
}

std::int32_t GenerateThumbnailForURL(void*, KavritPeekThumbnailRequest* request, const char* url,
                                     const char* contentType, const KavritPeekOptions*, double, double) {
    // The service scales the page: the maximum size is not used.
    return guarded([&]() -> std::int32_t {
        if (!request || !request->createContext || !request->flushContext)
            return fail(KAVRIT_PEEK_BAD_REQUEST, QStringLiteral("a thumbnail request without context functions"));
        const QString path = TQPreviewPathOfURL(url);
        if (path.isEmpty()) return fail(KAVRIT_PEEK_NOT_A_FILE, QStringLiteral("not a file URL"));
        if (!TQIsOpenableDocumentPath(path))
            return fail(KAVRIT_PEEK_NOT_A_FILE, QStringLiteral("not a regular file or folder"));
        const QString type = contentType ? QString::fromUtf8(contentType) : TQKavritContentTypeOfFile(path);
        TQKavritDocumentLoaderAndRenderer loader(path, type);
        if (!loader.isLoaded()) return fail(KAVRIT_PEEK_UNREADABLE, loader.error().text());
        // The host needs the size to make its bitmap, so the first page is laid out before the
        // context is requested.
        const Size size = loader.firstPageSize();
        KavritPeekBitmap* bitmap = request->createContext(request->host, size.width, size.height);
        // Written as a negated comparison so that a NaN scale is refused too.
        if (!bitmap || !bitmap->pixels || bitmap->width < 1 || bitmap->height < 1 || !(bitmap->scale > 0))
            return fail(KAVRIT_PEEK_NO_CONTEXT, QStringLiteral("the host made no thumbnail context"));
        auto context = TQGraphicsContext::makeImageOnPixels(
            {bitmap->pixels, bitmap->width, bitmap->height, bitmap->bytesPerRow}, bitmap->scale);
        if (!context) return fail(KAVRIT_PEEK_NO_CONTEXT, QStringLiteral("no drawing context over the thumbnail"));
        if (!loader.renderToThumbnailContext(*context))
            return fail(KAVRIT_PEEK_DRAWING_FAILED, QStringLiteral("the thumbnail could not be drawn"));
        // The drawing context over the host's pixels is destroyed before the host is told that the
        // bitmap is ready.
        context.reset();
        request->flushContext(request->host, bitmap);
        return KAVRIT_PEEK_OK;
    });
}

// Does nothing: a thumbnail is drawn entirely within its callback, which runs to its end.
void CancelThumbnailGeneration(void*, KavritPeekThumbnailRequest*) {}

std::int32_t GeneratePreviewForURL(void*, KavritPeekPreviewRequest* request, const char* url, const char* contentType,
                                   const KavritPeekOptions* options) {
    return guarded([&]() -> std::int32_t {
        if (!request || !request->createPDFContext || !request->flushPDFContext)
            return fail(KAVRIT_PEEK_BAD_REQUEST, QStringLiteral("a preview request without context functions"));
        // The host's page limit replaces the user's setting and is mapped the same way, so a given
        // limit of 0 also means 10 pages.
        const std::int64_t setting =
            options && options->hasPageLimit ? options->pageLimit : TQPreviewPageLimitSetting();
        const std::uint64_t limit = TQPreviewPageLimitForSetting(setting);
        const QString path = TQPreviewPathOfURL(url);
        if (path.isEmpty()) return fail(KAVRIT_PEEK_NOT_A_FILE, QStringLiteral("not a file URL"));
        if (!TQIsOpenableDocumentPath(path))
            return fail(KAVRIT_PEEK_NOT_A_FILE, QStringLiteral("not a regular file or folder"));
        const QString type = contentType ? QString::fromUtf8(contentType) : TQKavritContentTypeOfFile(path);
        TQKavritDocumentLoaderAndRenderer loader(path, type);
        if (!loader.isLoaded()) return fail(KAVRIT_PEEK_UNREADABLE, loader.error().text());
        void* handle = request->createPDFContext(request->host);
        if (!handle) return fail(KAVRIT_PEEK_NO_CONTEXT, QStringLiteral("the host made no PDF context"));
        std::vector<std::uint8_t> bytes;
        Error error;
        if (!loader.renderToPDF(&bytes, limit, &error)) return fail(KAVRIT_PEEK_DRAWING_FAILED, error.text());
        // The bytes belong to this call and are freed on return, so the host has to use or copy
        // them within flushPDFContext.
        request->flushPDFContext(request->host, handle, bytes.data(), bytes.size());
        return KAVRIT_PEEK_OK;
    });
}

void CancelPreviewGeneration(void*, KavritPeekPreviewRequest*) {}

std::uint64_t KavritPeekInstanceCount(void) { return TQPlugInRegistry::instanceCountForFactory(kFactoryID); }

// The pointer is to the calling thread's own buffer, whose text changes with that thread's next
// drawing callback; a caller that keeps the reason has to copy it.
const char* KavritPeekFailureReason(void) { return lastFailure; }

}  // extern "C"

}  // namespace kavrit::preview
