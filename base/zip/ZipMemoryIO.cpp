/*
 * Lets minizip read and write archives held in a QByteArray by giving it a table of stream
 * callbacks in place of file functions. Opening makes a small stream object with a position, which
 * minizip passes back to each later callback until closing frees it. The byte array belongs to the
 * caller and must outlive the handle.
 */
#include "base/zip/ZipMemoryIO.h"

#include <algorithm>
#include <cstring>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace kavrit {

namespace {

// The open callbacks set exactly one of in and out; a set out marks a stream that may be written.
struct MemoryStream {
    const QByteArray* in = nullptr;
    QByteArray* out = nullptr;
    ZPOS64_T pos = 0;
    ZPOS64_T size() const { return ZPOS64_T(out ? out->size() : in->size()); }
};

voidpf ZCALLBACK openReader(voidpf opaque, const void*, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    auto* s = new MemoryStream;
    s->in = static_cast<const QByteArray*>(opaque);
    return s;
}

voidpf ZCALLBACK openWriter(voidpf opaque, const void*, int mode) {
    if (!(mode & ZLIB_FILEFUNC_MODE_CREATE)) return nullptr;
    auto* s = new MemoryStream;
    s->out = static_cast<QByteArray*>(opaque);
    // A new archive starts from nothing, so earlier content of the array is lost.
    s->out->clear();
    return s;
}

uLong ZCALLBACK readStream(voidpf, voidpf stream, void* buf, uLong size) {
    auto* s = static_cast<MemoryStream*>(stream);
    const ZPOS64_T total = s->size();
    // A writer may stand past the end, where total - pos would wrap.
    if (s->pos >= total) return 0;
    const uLong n = uLong(std::min<ZPOS64_T>(size, total - s->pos));
    const char* from = s->out ? s->out->constData() : s->in->constData();
    std::memcpy(buf, from + s->pos, n);
    s->pos += n;
    return n;
}

uLong ZCALLBACK writeStream(voidpf, voidpf stream, const void* buf, uLong size) {
    auto* s = static_cast<MemoryStream*>(stream);
    if (!s->out) return 0;
    const ZPOS64_T end = s->pos + size;
    // Grows only when needed, as minizip also goes back to fill in sizes and CRC in headers
    // already written. A gap left by a seek past the end becomes zeros.
    if (end > ZPOS64_T(s->out->size())) s->out->resize(qsizetype(end), '\0');
    std::memcpy(s->out->data() + s->pos, buf, size);
    s->pos = end;
    return size;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->pos; }

long ZCALLBACK seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<MemoryStream*>(stream);
    ZPOS64_T base;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->size(); break;
    default: return -1;
    }
    const ZPOS64_T target = base + offset;
    // target < base catches an offset that wraps. Readers may stop at the end but not beyond it;
    // writers may go further.
    if (target < base || (!s->out && target > s->size())) return -1;
    s->pos = target;
    return 0;
}

int ZCALLBACK closeStream(voidpf, voidpf stream) {
    delete static_cast<MemoryStream*>(stream);
    return 0;
}

int ZCALLBACK errorStream(voidpf, voidpf) { return 0; }

zlib_filefunc64_def functions(voidpf opaque, open64_file_func open) {
    zlib_filefunc64_def def{};
    def.zopen64_file = open;
    def.zread_file = readStream;
    def.zwrite_file = writeStream;
    def.ztell64_file = tellStream;
    def.zseek64_file = seekStream;
    def.zclose_file = closeStream;
    def.zerror_file = errorStream;
    def.opaque = opaque;
    return def;
}

}  // namespace

TQUnzipArchive* TQUnzOpenMemory(const QByteArray* bytes) {
    // The const_cast only fits the untyped opaque pointer: openReader makes it const again, and
    // writeStream refuses a stream without out.
    zlib_filefunc64_def def = functions(const_cast<QByteArray*>(bytes), openReader);
    return static_cast<TQUnzipArchive*>(unzOpen2_64("memory", &def));
}

TQZipArchive* TQZipOpenMemory(QByteArray* bytes) {
    // def may be local because minizip copies the table while opening.
    zlib_filefunc64_def def = functions(bytes, openWriter);
    return static_cast<TQZipArchive*>(zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &def));
}

}  // namespace kavrit
