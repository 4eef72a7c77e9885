#pragma once
// Zip archives made in the tests, with any entry names and Unix modes, and tools to damage them.

#include "base/zip/ZipMemoryIO.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <QStringList>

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
