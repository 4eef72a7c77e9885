#pragma once
/* The C interface of the metadata importer plug-in (libKavritImporter.so), for the programs that
   load it. A host opens the library, asks KavritPlugInGetInfo which factory to call and which
   document types the plug-in claims, calls the factory with the importer type, asks the instance
   for the importer interface and calls GetMetadataForFile through the interface table, once per
   file, then releases the instance.

   An instance is a pointer to a record whose first field is the address of the interface table,
   so a call is (*(KavritMetadataImporterInterface**)instance)->GetMetadataForFile(instance, ...).
   Identifiers are 16 bytes in the order of their text form. Strings are UTF-8. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KAVRIT_IMPORTER_TYPE_ID "8B08C4BF-415B-11D8-B3F9-0003936726FC"
#define KAVRIT_IMPORTER_INTERFACE_ID "6EBC27C4-899C-11D8-84AE-0003936726FC"
#define KAVRIT_BASE_INTERFACE_ID "00000000-0000-0000-C000-000000000046"
#define KAVRIT_IMPORTER_FACTORY_ID "336B01DA-785F-4FD7-8CFE-3D05F640FE5F"

/* Attribute keys the importer fills, in the order it fills them. */
#define KAVRIT_ATTRIBUTE_TEXT_CONTENT "kMDItemTextContent" /* string */
#define KAVRIT_ATTRIBUTE_KEYWORDS "kMDItemKeywords"        /* list of strings */
#define KAVRIT_ATTRIBUTE_AUTHORS "kMDItemAuthors"          /* list of strings */
#define KAVRIT_ATTRIBUTE_COMMENT "kMDItemComment"          /* string */
#define KAVRIT_ATTRIBUTE_TITLE "kMDItemTitle"              /* string */

#define KAVRIT_RESULT_OK ((int32_t)0)
#define KAVRIT_RESULT_NO_INTERFACE ((int32_t)0x80000004)

typedef struct KavritUUIDBytes {
    uint8_t bytes[16];
} KavritUUIDBytes;

/* The attribute dictionary the host passes in: the importer sets each attribute at most once,
   through these functions, and only during GetMetadataForFile. A value of a string attribute is
   `length` bytes; a list has `count` strings of the given lengths. */
typedef struct KavritMetadataAttributes {
    void* context;
    void (*setString)(void* context, const char* key, const char* value, size_t length);
    void (*setStringList)(void* context, const char* key, const char* const* values, const size_t* lengths,
                          size_t count);
} KavritMetadataAttributes;

/* The interface table, in slot order. */
typedef struct KavritMetadataImporterInterface {
    void* reserved;
    int32_t (*QueryInterface)(void* instance, KavritUUIDBytes interfaceID, void** outInterface);
    uint32_t (*AddRef)(void* instance);
    uint32_t (*Release)(void* instance);
    /* True when a reader produced a result and the attributes were set; false leaves them alone. */
    uint8_t (*GetMetadataForFile)(void* instance, KavritMetadataAttributes* attributes, const char* contentType,
                                  const char* path);
} KavritMetadataImporterInterface;

/* What the plug-in declares about itself: its factory and the document types it reads. */
typedef struct KavritPlugInInfo {
    const char* factoryID;
    const char* factoryFunction; /* the exported name of the factory */
    const char* pluginType;
    const char* const* contentTypes; /* ends with a null pointer */
} KavritPlugInInfo;

typedef const KavritPlugInInfo* (*KavritPlugInGetInfoFunction)(void);

/* Exported as KavritImporterFailureReason: why the last GetMetadataForFile call on the calling
   thread answered false, in words (the missing or refused file, the parse error with its byte
   offset, what a reader raised); an empty string after a call that answered true. The text is
   UTF-8, owned by the plug-in and valid until the thread's next call. The plug-in reports nothing
   by itself beyond its log; a host that wants the reason asks for it. */
typedef const char* (*KavritImporterFailureReasonFunction)(void);
/* allocator is unused and may be null; typeID null answers null. */
typedef void* (*KavritPlugInFactoryFunction)(void* allocator, const KavritUUIDBytes* typeID);

#ifdef __cplusplus
}
#endif
