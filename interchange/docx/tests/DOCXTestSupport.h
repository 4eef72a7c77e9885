#pragma once
// DOCX packages made in a test: parts written into a temporary folder and zipped, then imported.
// The main document part is "word/document.xml", related from "_rels/.rels"; its own
// relationships name the parts a test gives (styles, numbering, notes, settings).

#include "interchange/docx/TQDXIImporter.h"

#include "base/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace kavrit::docxtest {

inline const char* const kNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

using Parts = std::map<QString, QByteArray>;

// A WordprocessingML part of the root element holding the inner XML.
inline QByteArray wordPart(const char* root, const QByteArray& inner) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:") + root + ' ' + kNamespaces + '>' + inner +
           "</w:" + root + '>';
}

inline QByteArray body(const QByteArray& inner) { return wordPart("document", "<w:body>" + inner + "</w:body>"); }

inline QByteArray relationships(const std::vector<std::array<QByteArray, 3>>& rows) {
    QByteArray xml("<?xml version=\"1.0\"?><Relationships "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    for (const auto& [id, type, target] : rows)
        xml += "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
    return xml + "</Relationships>";
}

// The package relationships and the main part's relationships to the parts that are given.
inline Parts withRelationships(Parts parts) {
    if (!parts.count(QStringLiteral("_rels/.rels")))
        parts[QStringLiteral("_rels/.rels")] =
            relationships({{"rId1", kTQDXIOfficeDocumentType.toUtf8(), "word/document.xml"}});
    if (!parts.count(QStringLiteral("word/_rels/document.xml.rels"))) {
        std::vector<std::array<QByteArray, 3>> rows;
        const std::pair<const char*, const QString*> related[] = {{"styles.xml", &kTQDXIStylesType},
                                                                  {"numbering.xml", &kTQDXINumberingType},
                                                                  {"footnotes.xml", &kTQDXIFootnotesType},
                                                                  {"endnotes.xml", &kTQDXIEndnotesType},
                                                                  {"settings.xml", &kTQDXISettingsType}};
        int n = 10;
        for (const auto& [name, type] : related)
            if (parts.count(QStringLiteral("word/") + QLatin1String(name)))
                rows.push_back({"rId" + QByteArray::number(n++), type->toUtf8(), name});
        parts[QStringLiteral("word/_rels/document.xml.rels")] = relationships(rows);
    }
    return parts;
}

// The parts zipped as they are (no relationships added).
inline QByteArray zipParts(const Parts& parts) {
    QTemporaryDir folder;
    for (const auto& [path, data] : parts) {
        const QString file = folder.filePath(QStringLiteral("in/") + path);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        if (out.open(QIODevice::WriteOnly)) out.write(data);
    }
    const QString zip = folder.filePath(QStringLiteral("package.docx"));
    zipFolderFromTo(folder.filePath(QStringLiteral("in")), zip);
    QFile in(zip);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

struct Imported {
    std::unique_ptr<TQDXIImporter> importer;
    bool ok = false;
    const AttributedString& text() const { return *importer->documentString(); }
    // The attributes at the first character of the text, which must be there.
    AttributedString::Attributes at(const QString& what) const {
        const qsizetype offset = text().string().indexOf(what);
        return text().attributesAtIndex(static_cast<std::uint64_t>(std::max<qsizetype>(offset, 0)));
    }
};

inline Imported import(const Parts& parts, TQDXIImporter::Setup setup = {}) {
    Imported result;
    result.importer = std::make_unique<TQDXIImporter>(zipParts(withRelationships(parts)), std::move(setup));
    result.ok = result.importer->runImport();
    return result;
}

// A document of the body's inner XML, with the other parts given.
inline Imported importBody(const QByteArray& inner, Parts parts = {}) {
    parts[QStringLiteral("word/document.xml")] = body(inner);
    return import(parts);
}

}  // namespace kavrit::docxtest
