#include "base/zip/TQNSDataZip.h"

#include "base/zip/CRC32.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace kavrit {

namespace {

constexpr unsigned char kGzipHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03};
constexpr int kFlagHeaderCRC = 0x02;
constexpr int kFlagExtra = 0x04;
constexpr int kFlagName = 0x08;
constexpr int kFlagComment = 0x10;
constexpr int kFlagReserved = 0xE0;
// zlib counts input and output in unsigned int; larger buffers go in pieces.
constexpr qsizetype kMaxPiece = qsizetype(1) << 30;

const unsigned char* bytes(const QByteArray& a) { return reinterpret_cast<const unsigned char*>(a.constData()); }

void appendLE32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

std::uint32_t readLE32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Length of the member header starting at p, or 0 when it is not a valid header.
qsizetype headerLength(const unsigned char* p, qsizetype avail) {
    if (avail < 10 || p[0] != 0x1F || p[1] != 0x8B || p[2] != 8 || (p[3] & kFlagReserved)) return 0;
    const int flags = p[3];
    qsizetype at = 10;
    if (flags & kFlagExtra) {
        if (avail - at < 2) return 0;
        const qsizetype xlen = qsizetype(p[at]) | qsizetype(p[at + 1]) << 8;
        at += 2;
        if (avail - at < xlen) return 0;
        at += xlen;
    }
    for (int flag : {kFlagName, kFlagComment}) {
        if (!(flags & flag)) continue;
        const auto* end = static_cast<const unsigned char*>(std::memchr(p + at, 0, std::size_t(avail - at)));
        if (!end) return 0;
        at = (end - p) + 1;
    }
    if (flags & kFlagHeaderCRC) {
        if (avail - at < 2) return 0;
        const unsigned stored = unsigned(p[at]) | unsigned(p[at + 1]) << 8;
        if ((crc(p, std::size_t(at)) & 0xFFFF) != stored) return 0;
        at += 2;
    }
    return at;
}

}  // namespace

std::uint32_t crc32(const QByteArray& data) { return crc(bytes(data), std::size_t(data.size())); }

std::optional<QByteArray> gzip_compress(const QByteArray& data) {
    if (data.isEmpty()) return data;
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    QByteArray out(reinterpret_cast<const char*>(kGzipHeader), sizeof kGzipHeader);
    out.reserve(16384);
    char chunk[16384];
    qsizetype fed = 0;
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        if (zs.avail_in == 0 && fed < data.size()) {
            const qsizetype piece = std::min(kMaxPiece, data.size() - fed);
            zs.next_in = const_cast<Bytef*>(bytes(data) + fed);
            zs.avail_in = uInt(piece);
            fed += piece;
        }
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        ret = deflate(&zs, fed == data.size() ? Z_FINISH : Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
            deflateEnd(&zs);
            return std::nullopt;
        }
        out.append(chunk, qsizetype(sizeof chunk - zs.avail_out));
    }
    if (deflateEnd(&zs) != Z_OK) return std::nullopt;
    appendLE32(out, crc32(data));
    appendLE32(out, std::uint32_t(data.size() & 0xFFFFFFFF));
    return out;
}

namespace {

// The expanded bytes, in a buffer grown by resizing (which reallocates in place where it can,
// where appending copies into a new block each time it grows) and never beyond the limit, so the
// memory taken is the bytes written. The caller appends no more than the limit.
class Output {
public:
    Output(qsizetype expected, qsizetype limit) : limit_(std::max<qsizetype>(limit, 0)) {
        bytes_.resize(std::min(expected, limit_));
    }
    qsizetype size() const { return used_; }
    void append(const char* p, qsizetype n) {
        if (bytes_.size() - used_ < n) bytes_.resize(std::min(std::max(bytes_.size() * 2, used_ + n), limit_));
        std::memcpy(bytes_.data() + used_, p, std::size_t(n));
        used_ += n;
    }
    QByteArray take() {
        bytes_.truncate(used_);
        // Squeezing copies: only worth it when much is unused.
        if (bytes_.capacity() - used_ > used_ / 8) bytes_.squeeze();
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
    qsizetype used_ = 0;
    qsizetype limit_;
};

std::optional<QByteArray> expandMembers(const QByteArray& data, qsizetype maxSize, TQGzipExpandFailure* failure) {
    *failure = TQGzipExpandFailure::Damaged;
    const unsigned char* in = bytes(data);
    const qsizetype size = data.size();
    // The last member's trailer tells its length (modulo 4 GiB): one block of that size (within the
    // limit, and within what deflate data can expand to, 1,032 bytes a byte) saves growing through
    // copies; a false length only sizes the first block.
    const qsizetype told = size >= 18 ? std::min(qsizetype(readLE32(in + size - 4)), size * 1032) : 0;
    Output out(told > 0 ? told : std::min(size + size / 2, qsizetype(64) << 20), maxSize);
    char chunk[65536];
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype header = headerLength(in + pos, size - pos);
        if (header == 0) return std::nullopt;
        pos += header;

        z_stream zs{};
        if (inflateInit2(&zs, -15) != Z_OK) return std::nullopt;
        const qsizetype memberStart = out.size();
        std::uint32_t memberCRC = 0;
        int ret = Z_OK;
        bool tooLarge = false;
        while (ret != Z_STREAM_END) {
            if (zs.avail_in == 0 && pos < size) {
                const qsizetype piece = std::min(kMaxPiece, size - pos);
                zs.next_in = const_cast<Bytef*>(in + pos);
                zs.avail_in = uInt(piece);
                pos += piece;
            }
            zs.next_out = reinterpret_cast<Bytef*>(chunk);
            zs.avail_out = sizeof chunk;
            // Z_BUF_ERROR: no progress is possible, so the input ends inside the deflate data.
            ret = inflate(&zs, Z_NO_FLUSH);
            if (ret != Z_OK && ret != Z_STREAM_END) break;
            const qsizetype produced = qsizetype(sizeof chunk - zs.avail_out);
            if (produced > maxSize - out.size()) {
                tooLarge = true;
                break;
            }
            memberCRC = update_crc(memberCRC, reinterpret_cast<const unsigned char*>(chunk), std::size_t(produced));
            out.append(chunk, produced);
        }
        pos -= zs.avail_in;  // input after the end of the deflate data
        inflateEnd(&zs);
        if (tooLarge) *failure = TQGzipExpandFailure::TooLarge;
        if (ret != Z_STREAM_END || tooLarge) return std::nullopt;

        if (size - pos < 8) return std::nullopt;
        const std::uint32_t length = std::uint32_t((out.size() - memberStart) & 0xFFFFFFFF);
        if (readLE32(in + pos) != memberCRC || readLE32(in + pos + 4) != length) return std::nullopt;
        pos += 8;
    }
    *failure = TQGzipExpandFailure::None;
    return out.take();
}

}  // namespace

std::optional<QByteArray> gzip_expand(const QByteArray& data, qsizetype maxSize, TQGzipExpandFailure* failure) {
    TQGzipExpandFailure local = TQGzipExpandFailure::None;
    if (!failure) failure = &local;
    *failure = TQGzipExpandFailure::None;
    if (data.isEmpty()) return data;
    try {
        return expandMembers(data, maxSize, failure);
    } catch (const std::bad_alloc&) {
        *failure = TQGzipExpandFailure::TooLarge;
        return std::nullopt;
    }
}

}  // namespace kavrit
