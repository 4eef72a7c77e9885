#pragma once
// The entry points of the preview plug-in: the factory, the instance record with its own copy of
// the interface table and its reference count, the query that fills the four callback slots, and
// the callbacks, which open the document with the loader and draw into the contexts of the
// host's request. Nothing raised while loading or drawing leaves these functions: it is caught,
// kept as the thread's failure reason and answered as a non-zero status; a callback that drew
// answers 0. The page limit of a preview comes from the request's options, else from the
// application's settings, read only.

#include "plugins/preview/KavritPeekPlugIn.h"

#include <QString>
#include <QUuid>

#include <cstdint>

#define KAVRIT_PEEK_EXPORT __attribute__((visibility("default")))

namespace kavrit::preview {

inline const QString kTQQuickViewPreviewLimitKey = QStringLiteral("TQQuickViewPreviewLimit");

// The instance record: the table, the factory identifier and the count, 24 bytes.
struct QuickLookGeneratorPluginType {
    KavritPeekGeneratorInterface* conduitInterface;
    QUuid* factoryID;
    std::uint32_t refCount;
    std::uint32_t reserved;
};
static_assert(sizeof(QuickLookGeneratorPluginType) == 24);
static_assert(sizeof(KavritPeekGeneratorInterface) == 64);

QuickLookGeneratorPluginType* AllocQuickLookGeneratorPluginType(const QUuid& factoryID) noexcept;
void DeallocQuickLookGeneratorPluginType(QuickLookGeneratorPluginType* instance) noexcept;

// The pages a preview draws for a stored limit: -1 every page (0 to the loader), 0 ten, any
// other value that many (a negative one other than -1 counts as every page).
std::uint64_t TQPreviewPageLimitForSetting(std::int64_t setting);
// TQQuickViewPreviewLimit of the application's settings file (the user's configuration folder,
// "kavrit/defaults"); 0 when absent or unreadable.
std::int64_t TQPreviewPageLimitSetting();
// The local path of a file URL (or of a plain absolute path); empty for anything else, a URL
// whose path holds a NUL among them.
QString TQPreviewPathOfURL(const char* url);

extern "C" {

KAVRIT_PEEK_EXPORT void* QuickLookGeneratorPluginFactory(void* allocator, const KavritPeekUUIDBytes* typeID);
std::int32_t QuickLookGeneratorQueryInterface(void* instance, KavritPeekUUIDBytes interfaceID, void** outInterface);
std::uint32_t QuickLookGeneratorPluginAddRef(void* instance);
std::uint32_t QuickLookGeneratorPluginRelease(void* instance);
KAVRIT_PEEK_EXPORT std::int32_t GenerateThumbnailForURL(void* instance, KavritPeekThumbnailRequest* request,
                                                        const char* url, const char* contentType,
                                                        const KavritPeekOptions* options, double maxWidth,
                                                        double maxHeight);
KAVRIT_PEEK_EXPORT void CancelThumbnailGeneration(void* instance, KavritPeekThumbnailRequest* request);
KAVRIT_PEEK_EXPORT std::int32_t GeneratePreviewForURL(void* instance, KavritPeekPreviewRequest* request,
                                                      const char* url, const char* contentType,
                                                      const KavritPeekOptions* options);
KAVRIT_PEEK_EXPORT void CancelPreviewGeneration(void* instance, KavritPeekPreviewRequest* request);
KAVRIT_PEEK_EXPORT std::uint64_t KavritPeekInstanceCount(void);
KAVRIT_PEEK_EXPORT const char* KavritPeekFailureReason(void);

}  // extern "C"

}  // namespace kavrit::preview
