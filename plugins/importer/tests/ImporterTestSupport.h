#pragma once
// Documents for the importer's tests: hand-written main files in the element form the package
// format writes, wrapped in an archive, zipped with minizip or compressed with zlib here, legacy
// single-file documents written with the typed-stream test writer, all written into private
// temporary folders.

#include "platform/archives/tests/TypedStreamWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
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

// ---- Legacy single-file documents ----

using typedstreamtest::TypedStreamWriter;
// Writes one object (or nil) into a stream.
using Writes = std::function<void(TypedStreamWriter&)>;

// A run of model text and the inline object its attributes carry, if any.
struct TextRun {
    QString text;
    Writes object = {};
};

// An attributed string of the runs; runs without an object share one empty attribute dictionary.
inline void writeModelText(TypedStreamWriter& w, const std::vector<TextRun>& runs) {
    QString all;
    for (const TextRun& r : runs) all += r.text;
    w.beginObject({{"NSMutableAttributedString", 0}, {"NSAttributedString", 0}, {"NSObject", 0}});
    w.string(all);
    int dictionaries = 0;
    int plain = 0;
    for (const TextRun& r : runs) {
        if (r.text.isEmpty()) continue;
        w.type("iI");
        if (!r.object && plain) {
            w.integer(plain);
            w.integer(r.text.size());
            continue;
        }
        w.integer(++dictionaries);
        w.integer(r.text.size());
        if (r.object) {
            w.beginDictionary(1);
            w.string(QStringLiteral("inline"));
            r.object(w);
        } else {
            plain = dictionaries;
            w.beginDictionary(0);
        }
        w.endObject();
    }
    w.endObject();
}

inline Writes note(const std::vector<TextRun>& text) {
    return [text](TypedStreamWriter& w) {
        w.beginObject({{"TQNote", 1}, {"NSObject", 0}});
        writeModelText(w, text);
        w.nil();
        w.endObject();
    };
}
inline Writes note(const QString& text) { return note(std::vector<TextRun>{{text}}); }

inline Writes tableCell(const std::vector<TextRun>& text) {
    return [text](TypedStreamWriter& w) {
        w.beginObject({{"TQTableCell", 1}, {"NSObject", 0}});
        for (int n = 0; n < 4; ++n) w.i(n);
        writeModelText(w, text);
        w.i(0);
        for (int n = 0; n < 7; ++n) w.nil();
        w.f(0.5f);
        w.endObject();
    };
}

inline Writes table(const std::vector<Writes>& cells) {
    return [cells](TypedStreamWriter& w) {
        w.beginObject({{"TQTable", 0}, {"NSObject", 0}});
        w.beginArray(std::int32_t(cells.size()));
        for (const Writes& cell : cells) cell(w);
        w.endObject();
        w.nil();
        w.f(10);
        w.f(20);
        w.I(0);
        w.endObject();
    };
}

inline Writes citation(const QString& text) {
    return [text](TypedStreamWriter& w) {
        w.beginObject({{"TQExternalCitation", 3}, {"NSObject", 0}});
        w.string(text);
        for (int n = 0; n < 3; ++n) w.c(1);
        w.endObject();
    };
}

inline Writes autotitle(const QString& text) {
    return [text](TypedStreamWriter& w) {
        w.beginObject({{"TQAutonumber", 0}, {"NSObject", 0}});
        w.i(1);
        w.i(2);
        w.string(text);
        w.endObject();
    };
}

inline Writes string(const QString& s) {
    return [s](TypedStreamWriter& w) { w.string(s); };
}
inline Writes strings(const std::vector<QString>& list) {
    return [list](TypedStreamWriter& w) {
        w.beginObject({{"NSMutableArray", 0}, {"NSArray", 0}, {"NSObject", 0}});
        w.i(std::int32_t(list.size()));
        for (const QString& s : list) w.string(s);
        w.endObject();
    };
}

struct Entry {
    QString key;
    Writes value;
};

inline void writeDictionary(TypedStreamWriter& w, const std::vector<Entry>& entries) {
    w.beginObject({{"NSMutableDictionary", 0}, {"NSDictionary", 0}, {"NSObject", 0}});
    w.i(std::int32_t(entries.size()));
    for (const Entry& e : entries) {
        w.string(e.key);
        e.value(w);
    }
    w.endObject();
}

// Document information of the version: for version 1 and later the template image (written by
// `image`, the null marker without one), then the dictionary of the entries.
inline Writes documentInfo(std::int32_t version, const std::vector<Entry>& entries, const Writes& image = {}) {
    return [=](TypedStreamWriter& w) {
        w.beginObject({{"TQKavritDocumentInfo", version}, {"NSObject", 0}});
        if (version >= 1) {
            if (image) {
                image(w);
            } else {
                w.beginObject({{"NSNull", 0}, {"NSObject", 0}});
                w.endObject();
            }
        }
        writeDictionary(w, entries);
        w.endObject();
    };
}

// Version 1 information with the variables, keywords, category and comments.
inline Writes documentInfo(const std::vector<QString>& variables, const QString& keywords = {},
                           const QString& comments = {}, const QString& category = {}) {
    return documentInfo(1, {{"diDocumentVariables", strings(variables)},
                            {"diKeywords", string(keywords)},
                            {"diCategory", string(category)},
                            {"diComments", string(comments)},
                            {"templateDescription", string({})}});
}

// The nested archive of a text model of version 6: the text, then `second` (nil without it) and
// two nil items.
inline QByteArray textModelArchive(const std::vector<TextRun>& text, const Writes& second = {}) {
    TypedStreamWriter w;
    w.beginObject({{"TQTextModel", 6}, {"NSObject", 0}});
    writeModelText(w, text);
    if (second)
        second(w);
    else
        w.nil();
    w.nil();
    w.nil();
    w.endObject();
    return w.bytes();
}

// A legacy document: its root dictionary holds the other entries first, then the text model
// archive as data under "textModel" and the document information when given.
inline QByteArray legacyDocument(const QByteArray& textModel, const Writes& info = {},
                                 const std::vector<Entry>& others = {}) {
    std::vector<Entry> entries = others;
    entries.push_back({"textModel", [textModel](TypedStreamWriter& w) { w.data(textModel); }});
    if (info) entries.push_back({"documentInfo", info});
    TypedStreamWriter w;
    writeDictionary(w, entries);
    return w.bytes();
}

// The same document as the package fixtures: a paragraph with a footnote, title, author,
// keywords and comments.
inline QByteArray legacyNovel() {
    return legacyDocument(
        textModelArchive({{"The old zebra ambles"}, {QString(QChar(0xF600)), note("Footnote kelp")}, {"\n\u0003"}}),
        documentInfo({"Lighthouse keeper", "Subject", "Ann Author"}, "sea, light", "First draft"));
}

}  // namespace kavrit::importertest
