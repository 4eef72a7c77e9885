// zlib's default level as the programs take it: a deflate stream started at Z_DEFAULT_COMPRESSION
// (zlib's level 6) is compressed at level 4. Cairo starts every stream of a PDF that way, with no
// setting of its own, and the compression is a fifth of the work of writing a long document's
// pages: level 4 writes the pages' streams about 10% larger in under 60% of the time (level 5:
// 3% larger in 70%). A stream started at a level of its own keeps it.
//
// The definition takes zlib's place by the dynamic linker's order: this object is linked into
// every program that links base_zip or platform/graphics (kavrit_finish_targets), and a program's
// own symbols come before those of the libraries it loads, zlib's and Cairo's included.

#include "base/zip/TQDeflateDefaultLevel.h"

#include <zlib.h>

namespace kavrit {

// Declared with C linkage, the function is zlib's global deflateInit_ (the one zlib.h declares),
// though written in the namespace.
extern "C" int deflateInit_(z_streamp stream, int level, const char* version, int streamSize) {
    constexpr int kMemoryLevel = 8;  // zlib's own for deflateInit
    return deflateInit2_(stream, level == Z_DEFAULT_COMPRESSION ? kTQDeflateDefaultLevel : level, Z_DEFLATED, MAX_WBITS,
                         kMemoryLevel, Z_DEFAULT_STRATEGY, version, streamSize);
}

}  // namespace kavrit
