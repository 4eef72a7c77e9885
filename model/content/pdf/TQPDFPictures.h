#pragma once
// The C entry points of the PDF picture plug-in (libKavritPDFPictures.so), the one library that
// links poppler. The content model loads it with dlopen the first time it decodes a PDF picture,
// so a program that never shows one never loads poppler and the libraries it brings.

#include <cstddef>
#include <cstdint>

namespace kavrit {

extern "C" {

struct KavritPDFPageRequest {
    const char* bytes;
    std::size_t length;
    // Called with the first page's size in points; answers the pixels a point to draw it at, or 0
    // (or less) to draw nothing.
    double (*pixelsPerPoint)(void* context, double width, double height);
    void* context;
    // Asked for the rows to copy the drawn page into: height rows of width premultiplied ARGB
    // words, bytesPerLine apart; null draws nothing.
    std::uint32_t* (*pixels)(void* context, int width, int height, std::ptrdiff_t* bytesPerLine);
    void* pixelsContext;
};

// Draws the first page of the PDF at the scale the request answers into the pixels it gives, with
// the page's size in points; false for data that is no PDF, a locked one, one without pages or a
// page of no size, and when the request answered no scale or no pixels.
bool KavritPDFDrawFirstPage(const KavritPDFPageRequest* request, double* width, double* height);
using KavritPDFDrawFirstPageFunction = decltype(&KavritPDFDrawFirstPage);

// Where poppler's complaints about broken files go (UTF-8 text); set once, before any drawing.
void KavritPDFSetMessageHandler(void (*handler)(const char* message));
using KavritPDFSetMessageHandlerFunction = decltype(&KavritPDFSetMessageHandler);

}  // extern "C"

inline constexpr char kKavritPDFPicturesFileName[] = "libKavritPDFPictures.so";

}  // namespace kavrit
