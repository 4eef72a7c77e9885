#pragma once
// The C entry point of the image coding plug-in (libKavritImageCoding.so), the one library of the
// program's own that links Qt's image readers and writers: JPEG, TIFF, GIF, BMP and whatever
// else they read. The graphics library loads it with dlopen the first time a picture of such a
// kind is decoded or encoded (PNG is coded without it), so a program that never meets one never
// loads Qt Gui.

#include <cstddef>
#include <cstdint>

namespace kavrit {

extern "C" {

struct KavritImageDecodeRequest {
    const char* bytes;
    std::size_t length;
    const char* format;  // "jpeg", "tiff", ...; empty: told by the content
    int allocationLimitMiB;
    // Whether the picture must declare its size before it is read (for admit).
    bool sizeFirst;
    // Asked with the declared size and the bytes the reader holds it in, before reading; false
    // refuses the picture.
    bool (*admit)(void* context, int width, int height, double bytes);
    // Asked after reading for the rows to copy the pixels into: height rows of width premultiplied
    // ARGB words, bytesPerLine apart; null refuses the picture.
    std::uint32_t* (*pixels)(void* context, int width, int height, std::ptrdiff_t* bytesPerLine);
    void* context;
};

struct KavritImageDecoded {
    // 0 when the picture gives no resolution.
    int dotsPerMeterX;
    int dotsPerMeterY;
    bool alphaChannel;
    char message[160];  // why it failed
};

struct KavritImageEncodeRequest {
    const std::uint32_t* pixels;  // premultiplied ARGB words
    int width;
    int height;
    std::ptrdiff_t bytesPerLine;
    int dotsPerMeterX;
    int dotsPerMeterY;
    bool alphaChannel;  // false: every pixel opaque, written without alpha
    const char* format;
    int quality;  // -1 for the writer's own
    void (*write)(void* context, const char* bytes, std::size_t length);
    void* context;
};

struct KavritImageCodingFunctions {
    bool (*decode)(const KavritImageDecodeRequest* request, KavritImageDecoded* decoded);
    // False with the reason in message (160 bytes).
    bool (*encode)(const KavritImageEncodeRequest* request, char* message);
};

const KavritImageCodingFunctions* KavritImageCodingFunctionTable();
using KavritImageCodingFunctionTableFunction = decltype(&KavritImageCodingFunctionTable);

}  // extern "C"

inline constexpr char kKavritImageCodingFileName[] = "libKavritImageCoding.so";

}  // namespace kavrit
