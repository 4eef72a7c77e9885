#pragma once
/* The C interface of the preview plug-in (libKavritPeek.so), for the programs that load it. A host
   opens the library, calls QuickLookGeneratorPluginFactory with the generator type, asks the
   instance for the generator callbacks interface, calls the callbacks through the interface table
   (one request each) and releases the instance twice (once for the factory, once for the query).
   The plug-in's start-up runs once, at the first factory call.

   A request carries the host's context functions. A thumbnail request's create function receives
   the first page's size in points and answers the pixels to draw into (the host chooses the
   scale, so the page is fitted to the size it wants); its flush function is called once the page
   is drawn. A preview request's create function answers a handle for the PDF, and its flush
   function receives the finished PDF's bytes. A callback that could not draw (an unreadable
   document, a context the host refused, a failed drawing) flushes nothing and answers a non-zero
   status, so the host writes nothing.

   An instance is a pointer to a record whose first field is the address of its interface table.
   Identifiers are 16 bytes in the order of their text form. Paths are UTF-8. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KAVRIT_PEEK_GENERATOR_TYPE_ID "5E2D9680-5022-40FA-B806-43349622E5B9"
#define KAVRIT_PEEK_CALLBACKS_INTERFACE_ID "865AF5E0-6D30-4345-951B-D37105754F2D"
#define KAVRIT_PEEK_FACTORY_ID "FBEF33BA-4E65-499C-A06D-DE0FAE1B7505"

#define KAVRIT_PEEK_OK ((int32_t)0)
#define KAVRIT_PEEK_NO_INTERFACE ((int32_t)0x80000004)
#define KAVRIT_PEEK_UNREADABLE ((int32_t)1)     /* the document could not be read */
#define KAVRIT_PEEK_NO_CONTEXT ((int32_t)2)     /* the host made no context */
#define KAVRIT_PEEK_DRAWING_FAILED ((int32_t)3) /* the drawing or the PDF failed */
#define KAVRIT_PEEK_NOT_A_FILE ((int32_t)4)     /* the URL names no local file */
#define KAVRIT_PEEK_BAD_REQUEST ((int32_t)5)    /* a null request or argument */

typedef struct KavritPeekUUIDBytes {
    uint8_t bytes[16];
} KavritPeekUUIDBytes;

/* Pixels the host owns: premultiplied ARGB, 32 bits a pixel in native byte order, rows from the
   top; `scale` pixels a point. They must stay valid until the flush. */
typedef struct KavritPeekBitmap {
    uint32_t* pixels;
    int32_t width;
    int32_t height;
    ptrdiff_t bytesPerRow;
    double scale;
} KavritPeekBitmap;

typedef struct KavritPeekThumbnailRequest {
    void* host;
    /* Null refuses the request. */
    KavritPeekBitmap* (*createContext)(void* host, double widthInPoints, double heightInPoints);
    void (*flushContext)(void* host, KavritPeekBitmap* context);
} KavritPeekThumbnailRequest;

typedef struct KavritPeekPreviewRequest {
    void* host;
    /* A handle for the PDF; null refuses the request. */
    void* (*createPDFContext)(void* host);
    /* The finished PDF; the bytes are the plug-in's and valid only during the call. */
    void (*flushPDFContext)(void* host, void* context, const uint8_t* bytes, size_t length);
} KavritPeekPreviewRequest;

/* The options of a request: the preview's page limit as the service would pass it; when
   hasPageLimit is 0 the plug-in reads TQQuickViewPreviewLimit from the application's settings.
   -1 draws every page (up to the plug-in's cap), 0 ten pages, any other value that many. */
typedef struct KavritPeekOptions {
    int32_t hasPageLimit;
    int64_t pageLimit;
} KavritPeekOptions;

/* The interface table, in slot order. */
typedef struct KavritPeekGeneratorInterface {
    void* reserved;
    int32_t (*QueryInterface)(void* instance, KavritPeekUUIDBytes interfaceID, void** outInterface);
    uint32_t (*AddRef)(void* instance);
    uint32_t (*Release)(void* instance);
    int32_t (*GenerateThumbnailForURL)(void* instance, KavritPeekThumbnailRequest* request, const char* url,
                                       const char* contentType, const KavritPeekOptions* options, double maxWidth,
                                       double maxHeight);
    void (*CancelThumbnailGeneration)(void* instance, KavritPeekThumbnailRequest* request);
    int32_t (*GeneratePreviewForURL)(void* instance, KavritPeekPreviewRequest* request, const char* url,
                                     const char* contentType, const KavritPeekOptions* options);
    void (*CancelPreviewGeneration)(void* instance, KavritPeekPreviewRequest* request);
} KavritPeekGeneratorInterface;

/* QuickLookGeneratorPluginFactory: allocator is unused and may be null; another type (or null)
   answers null. */
typedef void* (*KavritPeekFactoryFunction)(void* allocator, const KavritPeekUUIDBytes* typeID);
/* KavritPeekInstanceCount: the live instances of the factory, so a host can tell whether it may
   unload the library. */
typedef uint64_t (*KavritPeekInstanceCountFunction)(void);
/* KavritPeekFailureReason: why the calling thread's last callback did not draw, UTF-8, owned by
   the plug-in until the thread's next call; empty after a callback that drew. */
typedef const char* (*KavritPeekFailureReasonFunction)(void);

#ifdef __cplusplus
}
#endif
