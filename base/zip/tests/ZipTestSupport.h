#pragma once
// Zip archives made in the tests with minizip itself, with any entry names and Unix modes, tools
// to damage them, and decompression bombs made in memory without ever holding what they expand to
// (the benchmarks use these too, so no test framework here).

#include "base/zip/ZipMemoryIO.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <QStringList>

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace kavrit {

namespace ziptest {

struct RawEntry {
    QByteArray name;
    QByteArray data;
    std::uint32_t unixMode = 0;  // 0: no Unix attributes
    int method = Z_DEFLATED;     // 0 stores the data as it is
};

inline QByteArray makeZip(const std::vector<RawEntry>& entries) {
    QByteArray bytes;
    zipFile zf = TQZipOpenMemory(&bytes);
    for (const RawEntry& e : entries) {
        zip_fileinfo info{};
        info.tmz_date = {0, 0, 12, 1, 0, 2020};
        info.external_fa = uLong(e.unixMode) << 16;
        const uLong madeBy = e.unixMode ? (3u << 8) | 20u : 20u;
        zipOpenNewFileInZip4_64(zf, e.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, e.method,
                                e.method ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                nullptr, 0, madeBy, 0, 0);
        zipWriteInFileInZip(zf, e.data.constData(), unsigned(e.data.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
    return bytes;
}

// Sets the uncompressed size of the first entry in its local and central headers.
inline void setFirstUncompressedSize(QByteArray& zip, std::uint32_t size) {
    auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i) zip[at + i] = char((size >> (8 * i)) & 0xFF);
    };
    const qsizetype local = zip.indexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype central = zip.indexOf(QByteArray("PK\x01\x02", 4));
    put(local + 22);
    put(central + 24);
}

// A gzip member holding n zero bytes: a few hundred bytes a megabyte.
inline QByteArray gzipOfZeros(std::int64_t n) {
    static const QByteArray zeros(1 << 16, '\0');
    QByteArray out("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    uLong crc = ::crc32(0, nullptr, 0);
    char buf[1 << 16];
    std::int64_t fed = 0;
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        if (zs.avail_in == 0 && fed < n) {
            const auto piece = uInt(std::min<std::int64_t>(zeros.size(), n - fed));
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
            zs.avail_in = piece;
            crc = ::crc32(crc, zs.next_in, piece);
            fed += piece;
        }
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        ret = deflate(&zs, fed == n ? Z_FINISH : Z_NO_FLUSH);
        out.append(buf, qsizetype(sizeof buf - zs.avail_out));
    }
    deflateEnd(&zs);
    for (std::uint64_t v : {std::uint64_t(crc), std::uint64_t(n)})
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
    return out;
}

// A zip with one deflated entry of that name holding the head, then n zero bytes.
inline QByteArray zipOfZeros(std::int64_t n, const QByteArray& name, const QByteArray& head = {}) {
    static const QByteArray zeros(1 << 16, '\0');
    QByteArray bytes;
    zipFile zf = TQZipOpenMemory(&bytes);
    zip_fileinfo info{};
    info.tmz_date = {0, 0, 12, 1, 0, 2020};
    zipOpenNewFileInZip4_64(zf, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_BEST_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 20, 0,
                            n >= 0xFFFFFFFF ? 1 : 0);
    if (!head.isEmpty()) zipWriteInFileInZip(zf, head.constData(), unsigned(head.size()));
    for (std::int64_t done = 0; done < n;) {
        const auto piece = unsigned(std::min<std::int64_t>(zeros.size(), n - done));
        zipWriteInFileInZip(zf, zeros.constData(), piece);
        done += piece;
    }
    zipCloseFileInZip(zf);
    zipClose(zf, nullptr);
    return bytes;
}

// A zip of `count` entries ("e0", "e1", ...) of n zero bytes each, deflated at the level.
inline QByteArray zipOfZeroEntries(int count, std::int64_t n, int level) {
    static const QByteArray zeros(1 << 20, '\0');
    QByteArray bytes;
    zipFile zf = TQZipOpenMemory(&bytes);
    for (int i = 0; i < count; ++i) {
        zip_fileinfo info{};
        info.tmz_date = {0, 0, 12, 1, 0, 2020};
        const QByteArray name = "e" + QByteArray::number(i);
        zipOpenNewFileInZip4_64(zf, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level, 0,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 20, 0,
                                n >= 0xFFFFFFFF ? 1 : 0);
        for (std::int64_t done = 0; done < n;) {
            const auto piece = unsigned(std::min<std::int64_t>(zeros.size(), n - done));
            zipWriteInFileInZip(zf, zeros.constData(), piece);
            done += piece;
        }
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
    return bytes;
}

// The zip of one entry with its directory record repeated `copies` times (at most 65535), each
// under a name of the same length ("e0000", "e0001", ... for a first name of five characters):
// every entry points at the same compressed data.
inline QByteArray withDirectoryCopies(const QByteArray& zip, int copies) {
    auto u16 = [&](qsizetype at) { return int(uchar(zip[at])) | int(uchar(zip[at + 1])) << 8; };
    auto u32 = [&](qsizetype at) { return qsizetype(u16(at)) | qsizetype(u16(at + 2)) << 16; };
    auto put16 = [](QByteArray& b, qsizetype at, int v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char((v >> 8) & 0xFF);
    };
    auto put32 = [&](QByteArray& b, qsizetype at, qsizetype v) {
        put16(b, at, int(v & 0xFFFF));
        put16(b, at + 2, int((v >> 16) & 0xFFFF));
    };
    const qsizetype end = zip.size() - 22;  // the end record, without a comment
    const qsizetype directory = u32(end + 16);
    const QByteArray record = zip.mid(directory, u32(end + 12));
    const int nameLength = u16(28 + directory);
    QByteArray out = zip.left(directory);
    for (int i = 0; i < copies; ++i) {
        QByteArray copy = record;
        copy.replace(46, nameLength, "e" + QByteArray::number(i).rightJustified(nameLength - 1, '0'));
        out += copy;
    }
    QByteArray tail = zip.mid(end);
    put16(tail, 8, copies);
    put16(tail, 10, copies);
    put32(tail, 12, record.size() * copies);
    return out + tail;
}

inline bool writeBytes(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a tool; its standard output, or nothing when it is not installed or fails.
inline std::optional<QByteArray> runTool(const QString& tool, const QStringList& args, const QString& dir = {},
                                         int* exitCode = nullptr) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) return std::nullopt;
    QProcess p;
    if (!dir.isEmpty()) p.setWorkingDirectory(dir);
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return std::nullopt;
    if (exitCode)
        *exitCode = p.exitCode();
    else if (p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

}  // namespace ziptest

}  // namespace kavrit
