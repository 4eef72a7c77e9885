// fuzz-libs: startup interchange_docx model_strings base_zip
// A DOCX package (the zipped bytes) imported: any input either fails with an error or gives a model
// text that ends with the end-of-text character, has it nowhere else and holds no note placeholder
// without its note.
#include "startup/KavritStartUp.h"

#include "interchange/docx/TQDXIImporter.h"

#include "shaping/TQFontManager.h"

#include "base/Log.h"
#include "base/zip/Zip.h"

#include "platform/foundation/ScopeGuard.h"

#include "fuzz/FuzzEditDelegate.h"
#include "model/strings/TQEditGlobalDelegate.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static FuzzEditDelegate delegate;
    TQEditGlobalDelegateManager::setDelegate(&delegate);
    startUp();
    // The font manager and fontconfig list the installed fonts and their substitutes once, for the
    // whole run: a family that is missing and one that is not, each made bold and italic.
    TQFontManager& fonts = TQFontManager::fontManager();
    fonts.getDefaultFont();
    std::vector<Ref<const TQCharacterFont>> families = {
        TQCharacterStyle::defaultCharacterStyle()->mainFontInVariation(0)};
    for (const char* family : {"No Such Family", "DejaVu Sans", "Liberation Serif"})
        families.push_back(fonts.getCharacterFontWithDOCXFontName(QString::fromLatin1(family)));
    for (const Ref<const TQCharacterFont>& font : families)
        for (const bool bold : {false, true})
            if (Ref<const TQCharacterFont> made = font ? font->convertMakeBold(bold) : nullptr)
                for (const bool italic : {false, true}) made->convertMakeItalic(italic);
    // What the import makes and logs once, for the whole run (the log keeps a record a source): the
    // built-in styles of a package without a styles part, bold and italic runs, an unknown style,
    // numbering and note, a numbering part with incomplete definitions.
    QTemporaryDir folder;
    const auto write = [&](const QString& path, const QByteArray& data) {
        QDir().mkpath(QFileInfo(folder.filePath(QStringLiteral("in/") + path)).path());
        QFile file(folder.filePath(QStringLiteral("in/") + path));
        if (file.open(QIODevice::WriteOnly)) file.write(data);
    };
    const QByteArray w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    write(QStringLiteral("_rels/.rels"), "<Relationships><Relationship Id=\"r\" Type=\"" +
                                             kTQDXIOfficeDocumentType.toUtf8() +
                                             "\" Target=\"word/document.xml\"/></Relationships>");
    write(QStringLiteral("word/_rels/document.xml.rels"),
          "<Relationships><Relationship Id=\"n\" Type=\"" + kTQDXINumberingType.toUtf8() +
              "\" Target=\"numbering.xml\"/><Relationship Id=\"f\" Type=\"" + kTQDXIFootnotesType.toUtf8() +
              "\" Target=\"footnotes.xml\"/><Relationship Id=\"s\" Type=\"" + kTQDXISettingsType.toUtf8() +
              "\" Target=\"settings.xml\"/></Relationships>");
    write(QStringLiteral("word/settings.xml"),
          "<w:settings " + w +
              "><w:evenAndOddHeaders/><w:footnotePr><w:pos w:val=\"beneathText\"/></w:footnotePr>"
              "</w:settings>");
    write(QStringLiteral("word/footnotes.xml"),
          "<w:footnotes " + w +
              "><w:footnote w:id=\"2\"><w:p><w:r><w:t>n</w:t></w:r></w:p></w:footnote></w:footnotes>");
    write(QStringLiteral("word/numbering.xml"),
          "<w:numbering " + w +
              "><w:abstractNum/><w:num w:numId=\"5\"><w:abstractNumId w:val=\"9\"/></w:num>"
              "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
              "<w:lvlText w:val=\"%1.\"/><w:rPr><w:b/></w:rPr></w:lvl></w:abstractNum>"
              "<w:num w:numId=\"6\"><w:abstractNumId w:val=\"1\"/></w:num></w:numbering>");
    // The log counts what passes its lines a source a minute: each source logged past that once.
    QByteArray repeated;
    for (int i = 0; i < 12; ++i)
        repeated += "<w:p><w:pPr><w:pStyle w:val=\"x\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr>"
                    "</w:pPr><w:r><w:rPr><w:rStyle w:val=\"x\"/></w:rPr><w:footnoteReference w:id=\"9\"/></w:r></w:p>";
    write(QStringLiteral("word/document.xml"),
          "<w:document " + w + "><w:body>" + repeated +
              "<w:p><w:pPr><w:pStyle w:val=\"x\"/><w:numPr><w:ilvl w:val=\"0\"/>"
              "<w:numId w:val=\"5\"/></w:numPr></w:pPr><w:r><w:rPr><w:rStyle w:val=\"x\"/><w:b/><w:i/>"
              "<w:lang w:val=\"xx-YY\"/></w:rPr><w:t>a</w:t><w:footnoteReference w:id=\"1\"/>"
              "<w:endnoteReference w:id=\"1\"/><w:footnoteReference "
              "w:id=\"2\"/><w:tab/><w:br/></w:r><w:r><w:rPr><w:rFonts w:ascii=\"DejaVu Sans\"/>"
              "<w:b/></w:rPr><w:t>b</w:t></w:r></w:p><w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"6\"/>"
              "</w:numPr><w:spacing w:line=\"240\" w:before=\"1\" w:after=\"1\"/><w:ind w:left=\"1\"/>"
              "<w:jc w:val=\"center\"/><w:tabs><w:tab w:val=\"left\" w:pos=\"9\"/></w:tabs></w:pPr></w:p>"
              "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"6\"/></w:numPr></w:pPr><w:r><w:rPr>"
              "<w:strike/><w:bCs/><w:iCs/></w:rPr><w:t>c</w:t></w:r></w:p><w:sectPr><w:pgSz w:w=\"11906\" "
              "w:h=\"16838\"/></w:sectPr></w:body></w:document>");
    zipFolderFromTo(folder.filePath(QStringLiteral("in")), folder.filePath(QStringLiteral("warm.docx")));
    TQDXIImporter importer(folder.filePath(QStringLiteral("warm.docx")), {});
    (void)importer.runImport();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1 << 20)) return 0;
    // The messages the log holds back are written at once: what one input logs is not kept for the next.
    const ScopeExit flush([] { TQLogFlush(); });
    TQDXIImporter importer(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                           {.decodeBudget = makeRef<DecodeBudget>(std::int64_t(64) << 20)});
    if (!importer.runImport()) {
        if (!importer.error().isSet()) std::abort();
        return 0;
    }
    const AttributedString& text = *importer.documentString();
    if (text.length() == 0 || text.string().back() != QChar(TQEndOfTextCharacter)) std::abort();
    for (std::uint64_t i = 0; i + 1 < text.length(); ++i) {
        const char16_t c = text.string().at(static_cast<qsizetype>(i)).unicode();
        if (c == TQEndOfTextCharacter) std::abort();
        if (c == TQNoteCharacter && !text.attributesAtIndex(i)->containsKey(kInlineNoteKey)) std::abort();
    }
    return 0;
}

}  // namespace kavrit
