// A DOCX package read into model text (the import with its styles, numbering and notes) for
// generated documents of 100 and 500 pages: WordprocessingML made here, about 450 words a page in
// paragraphs of prose with bold, italic, coloured and sized runs, headings of a style every tenth
// paragraph, list paragraphs, a note, a page field and a small table every page, zipped once.
// Rates in bytes of the main part per second; linear reading keeps the rate of the two sizes the
// same. BM_ReadDOCXNamedFonts reads the same text with every run naming its fonts by family, as
// other word processors write them ("DejaVu Serif" installed, "Times New Roman" and "Arial" not,
// a different family for complex scripts).

#include "interchange/docx/TQDXIImporter.h"

#include "base/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace kavrit {

namespace {

// Every part that uses the w: prefix puts this on its root element; without the binding the prefix
// would be undeclared and the XML not namespace-well-formed.
const QByteArray kNamespaces = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// Every run's properties, fonts named by family in turn when asked.
QByteArray runProperties(bool namedFonts, std::uint32_t seed, const QByteArray& more) {
    // A plain run without named fonts gets no w:rPr element at all, not an empty one. With named
    // fonts every run has one, and w:rFonts stands before the other properties, as the schema's
    // order asks.
    if (!namedFonts) return more.isEmpty() ? QByteArray() : "<w:rPr>" + more + "</w:rPr>";
    static const char* const families[] = {"DejaVu Serif", "Times New Roman", "Arial"};
    const QByteArray family = families[(seed >> 4) % std::size(families)];
    return "<w:rPr><w:rFonts w:ascii=\"" + family + "\" w:hAnsi=\"" + family +
           "\" w:eastAsia=\"Noto Sans CJK SC\" w:cs=\"FreeSerif\"/>" + more + "</w:rPr>";
}

QByteArray mainPart(int pages, int* notes, bool namedFonts) {
    static const char* const words[] = {"the",    "layout",  "of",  "pages", "keeps",  "running", "text",
                                        "across", "columns", "and", "notes", "follow", "their",   "anchor"};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " + kNamespaces + "><w:body>";
    // The fixed start makes the same text on every run. The generator depends on neither the page
    // count nor the fonts, so the 100-page text is the beginning of the 500-page one and both font
    // variants have the same words. The note count is reset here and handed back to the caller.
    std::uint32_t seed = 12345;
    *notes = 0;
    for (int page = 0; page < pages; ++page) {
        for (int paragraph = 0; paragraph < 6; ++paragraph) {
            xml += "<w:p>";
            // The style name, the list number below and the note numbers are references: they must
            // match the entries that package() writes to the styles, numbering and footnotes
            // parts.
            if (paragraph == 0) xml += "<w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr>";
            if (paragraph == 4) xml += "<w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>";
            if (paragraph == 2)
                xml += "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/><w:spacing w:after=\"120\"/></w:pPr>";
            // A page has 6 heading words and five paragraphs of 88, so 446 in all.
            for (int w = 0; w < (paragraph == 0 ? 6 : 88); ++w) {
                // A linear congruential step, wrapping at 32 bits. Its low bits repeat soonest, so
                // the choices are taken from shifted values. The first step gives 3554416254:
                // shifted by 16 it is 54236, remainder 0 of 14, "the"; shifted by 8 its remainder
                // of 16 is 6, a plain run; shifted by 4 its remainder of 3 is 1, the second font
                // family.
                seed = seed * 1103515245 + 12345;
                const QByteArray word = words[(seed >> 16) % std::size(words)];
                switch ((seed >> 8) % 16) {
                case 0:
                    xml += "<w:r>" + runProperties(namedFonts, seed, "<w:b/>") + "<w:t>" + word + "</w:t></w:r>";
                    break;
                case 1:
                    xml += "<w:r>" + runProperties(namedFonts, seed, "<w:i/><w:color w:val=\"C00000\"/>") + "<w:t>" +
                           word + "</w:t></w:r>";
                    break;
                case 2:
                    xml += "<w:r>" + runProperties(namedFonts, seed, "<w:sz w:val=\"28\"/>") + "<w:t>" + word +
                           "</w:t></w:r>";
                    break;
                default:
                    // The space after the word is part of the run's text, and xml:space="preserve"
                    // keeps a reader from trimming it. Thirteen of the sixteen values come here,
                    // so about three words in sixteen are formatted.
                    xml += "<w:r>" + runProperties(namedFonts, seed, {}) + "<w:t xml:space=\"preserve\">" + word +
                           " </w:t></w:r>";
                }
            }
            // The number is raised before it is written, so the notes are 1, 2, 3 and so on
            // through the whole document, one for each page.
            if (paragraph == 3)
                xml += "<w:r><w:footnoteReference w:id=\"" + QByteArray::number(++*notes) + "\"/></w:r>";
            // A complex field must keep this order: begin, the instruction, separate, the stored
            // result, end. The "1" is the result saved in the file, not ordinary text of the
            // paragraph.
            if (paragraph == 5)
                xml += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
                       "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar "
                       "w:fldCharType=\"end\"/></w:r>";
            xml += "</w:p>";
        }
        // The table is a child of the body, after the page's last paragraph. Each cell has a
        // paragraph because WordprocessingML requires one even in an empty cell; only the second
        // column is shaded.
        xml += "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"4000\"/></w:tblGrid>";
        for (int row = 0; row < 2; ++row)
            xml += "<w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc><w:tc><w:tcPr><w:shd w:fill=\"DDEEFF\"/>"
                   "</w:tcPr><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr>";
        xml += "</w:tbl>";
    }
    // The section properties come last in the body and so apply to the whole document. Sizes are
    // in twentieths of a point: 11906 by 16838 is 595.3 by 841.9 points, A4.
    return xml + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
}

// The temporary folder is deleted with this object, so it must live as long as the file at path is
// being read. QTemporaryDir cannot be copied, which is why the package is handed around by
// pointer. The byte count is that of the main part before compression.
struct Package {
    QTemporaryDir folder;
    QString path;
    std::int64_t mainBytes = 0;
};

void write(const QString& path, const QByteArray& data) {
    // Opening a file for writing does not create its folders, and the parts lie in word/, _rels/
    // and word/_rels/.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(data);
}

std::unique_ptr<Package> package(int pages, bool namedFonts) {
    auto made = std::make_unique<Package>();
    // The slash at the end lets the part names below be appended directly.
    const QString in = made->folder.filePath(QStringLiteral("in/"));
    int notes = 0;
    const QByteArray main = mainPart(pages, &notes, namedFonts);
    made->mainBytes = main.size();
    write(in + QStringLiteral("word/document.xml"), main);
    QByteArray footnotes = "<w:footnotes " + kNamespaces + ">";
    for (int i = 1; i <= notes; ++i)
        footnotes +=
            "<w:footnote w:id=\"" + QByteArray::number(i) + "\"><w:p><w:r><w:t>A note.</w:t></w:r></w:p></w:footnote>";
    write(in + QStringLiteral("word/footnotes.xml"), footnotes + "</w:footnotes>");
    // Font sizes are in half points: the default 22 is 11 points, the heading's 32 is 16, and the
    // 28 on some runs of the main part is 14.
    write(in + QStringLiteral("word/styles.xml"),
          "<w:styles " + kNamespaces +
              "><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault></w:docDefaults>"
              "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
              "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn "
              "w:val=\"Normal\"/><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style></w:styles>");
    // The list number 1 used by the paragraphs leads to abstract list 0, whose "%1." shows the
    // level's number and a dot. All list paragraphs share that number, so they form one list
    // through the document.
    write(in + QStringLiteral("word/numbering.xml"),
          "<w:numbering " + kNamespaces +
              "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/><w:lvlText "
              "w:val=\"%1.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
              "</w:numbering>");
    // The main part mentions none of these ids, so the parts are tied to it by relationship type.
    // A target is relative to the folder of the part it belongs to: "styles.xml" means
    // word/styles.xml, while the package's own relationships need "word/document.xml".
    const auto relationship = [](const char* id, const QString& type, const char* target) {
        return QByteArray("<Relationship Id=\"") + id + "\" Type=\"" + type.toUtf8() + "\" Target=\"" + target + "\"/>";
    };
    write(in + QStringLiteral("_rels/.rels"),
          "<Relationships>" + relationship("r1", kTQDXIOfficeDocumentType, "word/document.xml") + "</Relationships>");
    write(in + QStringLiteral("word/_rels/document.xml.rels"),
          "<Relationships>" + relationship("r1", kTQDXIStylesType, "styles.xml") +
              relationship("r2", kTQDXINumberingType, "numbering.xml") +
              relationship("r3", kTQDXIFootnotesType, "footnotes.xml") + "</Relationships>");
    made->path = made->folder.filePath(QStringLiteral("document.docx"));
    // The archive is written beside the in/ folder, not inside it, so the folder being zipped does
    // not contain its own output.
    zipFolderFromTo(in, made->path);
    return made;
}

void readDOCX(benchmark::State& state, bool namedFonts) {
    // The package is generated and zipped before the loop, so only the import is timed; a new
    // importer opens the file again in each pass.
    const std::unique_ptr<Package> docx = package(static_cast<int>(state.range(0)), namedFonts);
    std::uint64_t paragraphs = 0;
    for (auto _ : state) {
        TQDXIImporter importer(docx->path, {});
        if (!importer.runImport()) state.SkipWithError("import failed");
        paragraphs = importer.paragraphCount();
        benchmark::DoNotOptimize(importer.documentString()->length());
    }
    state.counters["paragraphs"] = static_cast<double>(paragraphs);
    // Named fonts make the main part longer for the same words, so the byte rates of the two
    // benchmarks are not directly comparable; compare their times instead.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * docx->mainBytes);
}
void BM_ReadDOCX(benchmark::State& state) { readDOCX(state, false); }
BENCHMARK(BM_ReadDOCX)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ReadDOCXNamedFonts(benchmark::State& state) { readDOCX(state, true); }
BENCHMARK(BM_ReadDOCXNamedFonts)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
