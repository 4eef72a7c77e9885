#pragma once
// Documents for the importer's tests: hand-written main files in the element form the package
// format writes, wrapped in an archive, zipped with minizip or compressed with zlib here, and
// written into private temporary folders.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavrit::importertest {

// A main file: the XML declaration, then the archive holding the body in its root. Line feeds
// between elements are what the tokenizer drops; spaces there would be text.
inline QByteArray mainXML(const QByteArray& body) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<archive version=\"4\">\n<pooled-objects/>\n<root>"
                      "\n<dict>\n") +
           body + QByteArray("\n</dict>\n</root>\n</archive>\n");
}

// Document information: one "variable" element per value (title, subject, author, ...), then the
// keywords and the comments when given.
inline QByteArray documentInfoXML(const std::vector<QByteArray>& variables, const QByteArray& keywords = {},
                                  const QByteArray& comments = {}) {
    QByteArray xml("<document-info>\n<variables>\n");
    for (const QByteArray& v : variables) xml += "<variable>" + v + "</variable>\n";
    xml += "</variables>\n";
    if (!keywords.isEmpty()) xml += "<keywords>" + keywords + "</keywords>\n";
    if (!comments.isEmpty()) xml += "<comments>" + comments + "</comments>\n";
    return xml + "</document-info>";
}

struct ZipEntry {
    std::string name;
    QByteArray data;
    // Stored as given, with these declared size and CRC-32 instead of the true ones.
    std::optional<std::uint64_t> declaredSize = std::nullopt;
    std::optional<std::uint32_t> declaredCRC = std::nullopt;
};

inline std::uint32_t crcOf(const QByteArray& data) {
    return std::uint32_t(::crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

// Writes the entries in order: deflated, or stored raw when a declared size or CRC is given.
inline bool writeZip(const QString& path, const std::vector<ZipEntry>& entries) {
    zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        const bool raw = e.declaredSize || e.declaredCRC;
        ok = ok &&
             zipOpenNewFileInZip2_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, raw ? 0 : Z_DEFLATED,
                                     raw ? 0 : Z_DEFAULT_COMPRESSION, raw ? 1 : 0, 0) == ZIP_OK;
        ok = ok && (e.data.isEmpty() || zipWriteInFileInZip(zf, e.data.constData(), unsigned(e.data.size())) == ZIP_OK);
        if (raw)
            ok = ok && zipCloseFileInZipRaw64(zf, e.declaredSize.value_or(std::uint64_t(e.data.size())),
                                              e.declaredCRC.value_or(crcOf(e.data))) == ZIP_OK;
        else
            ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

// One gzip member of the data.
inline QByteArray gzipped(const QByteArray& data) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size())) + 32), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int ret = deflate(&zs, Z_FINISH);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return ret == Z_STREAM_END ? out : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A private temporary folder, removed with everything in it at the end of the scope.
class TemporaryFolder {
public:
    TemporaryFolder() { dir_.setAutoRemove(true); }
    bool isValid() const { return dir_.isValid(); }
    QString path(const QString& name = {}) const { return name.isEmpty() ? dir_.path() : dir_.filePath(name); }
    QByteArray nativePath(const QString& name = {}) const { return QFile::encodeName(path(name)); }
    bool makeFolder(const QString& name) const { return QDir(dir_.path()).mkpath(name); }

private:
    QTemporaryDir dir_;
};

}  // namespace kavrit::importertest
