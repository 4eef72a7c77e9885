// Decompression bombs and oversized packages, read with the default limits (ReadLimits.h): each
// must be refused, and the process's peak resident memory stays within a small multiple of the
// limit. Beside them what must be read within bounds: a DOCX of 16 pictures of 8,000 x 8,000
// pixels (fuzz/regressions/docx_import, read without decoding them), 50,000 chained styles there
// (only those the text names made), 100,000 unclosed scripts
// pasted as HTML (one pass over the text) and 10,000 tables nested in HTML pasted (those past the
// reader's depth read as lines), a find literal of 1,000 characters over a page that
// almost matches it at every offset, 100,000 sections of a page each and a table of 20,000 rows
// with tracked changes to PDF (ConvertSectionsBench and TrackedTableBench show the times linear),
// a paragraph of a font whose every feature multiplies its letter by 64 (the shaping bounds of
// TQShapingLimits.h keep 4 glyphs a letter) and a right-to-left paragraph of 1 M and 4 M
// characters of Arabic to PDF, and ones with embeddings nested in them, and a paragraph of 10,000
// and 100,000 cross references to one heading drawn and written as RTF, a hyperlink of 1 M and
// 4 M characters to PDF, and 20,000 and 80,000 bookmarks on one line to PDF. Run one at a time to see
// each peak, e.g.
//   /usr/bin/time -v build/release/bench/BombBench --benchmark_filter=GzipBomb/
// Every benchmark also reports the peak so far as "peak_rss_MiB".

#include "base/archive/TQXMLUnarchiver.h"
#include "base/zip/TQFileWrapperAdditions.h"
#include "base/zip/TQNSDataZip.h"
#include "base/zip/TQZipAccessor.h"
#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ReadLimits.h"

#include "base/zip/tests/ZipTestSupport.h"

#include "editing/desktop/TQPastedHTML.h"
#include "find/TQRegex.h"
#include "model/strings/TQRTFReading.h"
#include "model/styles/TQStyleContext.h"
#include "shaping/TQGlyphGeneration.h"
#include "shaping/TQOpenTypeShaping.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQColorValue.h"

#include "shaping/tests/GlyphTestSupport.h"
#include "shaping/tests/OpenTypeTestFont.h"

#include "tools/convert/ConvertTool.h"
#include "tools/corpus/CorpusTool.h"
#include "tools/render/RenderTool.h"

#include "bench/GeneratedRTF.h"
#include "interchange/docx/TQDXIImporter.h"

#include <QGuiApplication>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrit {

namespace {

constexpr std::int64_t kGiB = std::int64_t(1) << 30;

double peakMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void reportPeak(benchmark::State& state, const QByteArray& input) {
    state.counters["peak_rss_MiB"] = peakMiB();
    state.counters["input_KiB"] = double(input.size()) / 1024.0;
}

// 1 GiB of zeros in about a megabyte of gzip.
const QByteArray& gzipBomb() {
    static const QByteArray bomb = ziptest::gzipOfZeros(kGiB);
    return bomb;
}

// A zip of one entry of that many zeros, listed that many times in its directory.
QByteArray zipBomb(std::int64_t entrySize, int copies) {
    return ziptest::withDirectoryCopies(ziptest::zipOfZeros(entrySize, "e0000000"), copies);
}

// An entry within the per-file limit: five listings of it stay within the package limit too, so
// only the overlap of their data stops them.
constexpr std::int64_t kOverlapEntry = std::int64_t(200) << 20;

void GzipBomb(benchmark::State& state) {
    const QByteArray& bomb = gzipBomb();
    for (auto _ : state) {
        TQGzipExpandFailure failure = TQGzipExpandFailure::None;
        if (gzip_expand(bomb, kMaxReadFileSize, &failure) || failure != TQGzipExpandFailure::TooLarge)
            state.SkipWithError("the gzip bomb was not refused");
    }
    reportPeak(state, bomb);
}
BENCHMARK(GzipBomb)->Unit(benchmark::kMillisecond)->Iterations(3);

class BombUnarchiver : public TQXMLUnarchiver {
public:
    std::uint64_t writerVersion() const override { return 20; }
};

void GzipBombAsMainXML(benchmark::State& state) {
    const QByteArray& bomb = gzipBomb();
    auto package = FileWrapper::directoryWithFileWrappers();
    package->addRegularFileWithContents(bomb, QStringLiteral("main.xml.gz"));
    for (auto _ : state) {
        Error error;
        const ObjectRef root = TQXMLUnarchiver::
            unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
                BombUnarchiver>(package, nullptr, nullptr, nullptr, false, &error);
        if (root || error.code() != FileWrapper::kFileReadTooLargeError)
            state.SkipWithError("main.xml.gz was not refused as too large");
    }
    reportPeak(state, bomb);
}
BENCHMARK(GzipBombAsMainXML)->Unit(benchmark::kMillisecond)->Iterations(3);

void ZipBombUnzip(benchmark::State& state) {
    const QByteArray bomb = state.range(0) == 0 ? zipBomb(kGiB, 1000) : zipBomb(kOverlapEntry, 5);
    const Ref<FileWrapper> file = FileWrapper::regularFileWithContents(bomb);
    for (auto _ : state) {
        bool refused = false;
        try {
            (void)fileWrapperByUnzipping(*file);
        } catch (const Exception&) {
            refused = true;
        }
        if (!refused) state.SkipWithError("the zip bomb was not refused");
    }
    reportPeak(state, bomb);
}
// 0: a thousand listings of 1 GiB (past both limits); 1: five listings of 200 MiB sharing data.
BENCHMARK(ZipBombUnzip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void ZipBombAccessor(benchmark::State& state) {
    const QByteArray bomb = zipBomb(kOverlapEntry, 1000);
    for (auto _ : state) {
        Ref<TQZipAccessor> accessor = TQZipAccessor::withZipData(bomb);
        const std::optional<QStringList> names = accessor->fileList(nullptr);
        std::int64_t kept = 0;
        for (const QString& name : names ? *names : QStringList()) {
            const std::optional<QByteArray> data = accessor->fileWithPath(name, nullptr);
            if (!data) break;
            kept += data->size();
        }
        if (kept > kOverlapEntry) state.SkipWithError("the accessor kept entries sharing their data");
    }
    reportPeak(state, bomb);
}
BENCHMARK(ZipBombAccessor)->Unit(benchmark::kMillisecond)->Iterations(3);

void SparsePackageFile(benchmark::State& state) {
    QTemporaryDir tmp;
    const QString pkg = tmp.filePath(QStringLiteral("doc.kavrit"));
    (void)::mkdir(QFile::encodeName(pkg).constData(), 0700);
    const int fd = ::open(QFile::encodeName(pkg + QStringLiteral("/stray")).constData(), O_WRONLY | O_CREAT, 0600);
    const bool sparse = fd >= 0 && ::ftruncate(fd, off_t(1) << 40) == 0;
    if (fd >= 0) ::close(fd);
    if (!sparse) state.SkipWithError("no sparse terabyte file here");
    for (auto _ : state) {
        Error error;
        if (FileWrapper::readFromPath(pkg, &error) || error.code() != FileWrapper::kFileReadTooLargeError)
            state.SkipWithError("the terabyte file was not refused");
    }
    reportPeak(state, {});
}
BENCHMARK(SparsePackageFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void DOCXLargePictures(benchmark::State& state) {
    const QString path = QStringLiteral(KAVRIT_SOURCE_DIR "/fuzz/regressions/docx_import/sixteen-large-pictures.docx");
    QFile file(path);
    const QByteArray input = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    for (auto _ : state) {
        TQDXIImporter importer(path, {});
        if (!importer.runImport()) state.SkipWithError("the DOCX of large pictures was not read");
    }
    reportPeak(state, input);
}
BENCHMARK(DOCXLargePictures)->Unit(benchmark::kMillisecond)->Iterations(3);

// 50,000 paragraph styles, each based on the one before, the text naming the last.
void DOCXStyleChains(benchmark::State& state) {
    const QString path =
        QStringLiteral(KAVRIT_SOURCE_DIR "/fuzz/regressions/docx_import/fifty-thousand-chained-styles.docx");
    QFile file(path);
    const QByteArray input = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    for (auto _ : state) {
        TQDXIImporter importer(path, {});
        if (!importer.runImport()) state.SkipWithError("the DOCX of chained styles was not read");
    }
    reportPeak(state, input);
}
BENCHMARK(DOCXStyleChains)->Unit(benchmark::kMillisecond)->Iterations(3);

// 999 letters a and a b, over a page of 3,000 a.
void FindLongLiteral(benchmark::State& state) {
    const QString literal = QString(999, QLatin1Char('a')) + u'b';
    const auto expression = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(literal)});
    const QString page(3000, QLatin1Char('a'));
    for (auto _ : state) {
        TQRegexSearchEnd end = TQRegexSearchEnd::Searched;
        if (expression->matchInString(page, nullptr, 0, MakeRange(0, page.size()), 0, false, {.end = &end}) ||
            end != TQRegexSearchEnd::Searched)
            state.SkipWithError("the literal was found, or the search gave up");
    }
    reportPeak(state, literal.toUtf8());
}
BENCHMARK(FindLongLiteral)->Unit(benchmark::kMillisecond)->Iterations(3);

// An RTF input converted to PDF as kavrit-convert converts it.
void convertedToPDF(benchmark::State& state, const QByteArray& rtf) {
    const QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("input.rtf"));
    QFile file(in);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(rtf) < 0) {
        state.SkipWithError("cannot write the input");
        return;
    }
    file.close();
    for (auto _ : state) {
        QString out, err;
        if (runKavritConvert({in, dir.filePath(QStringLiteral("out.pdf"))}, out, err) != 0)
            state.SkipWithError(err.toStdString().c_str());
    }
    reportPeak(state, rtf);
}

void SectionsToPDF(benchmark::State& state) { convertedToPDF(state, benchinput::sectionsRTF(100'000)); }
BENCHMARK(SectionsToPDF)->Unit(benchmark::kMillisecond)->Iterations(1);

// 20,000 rows with tracked changes (TrackedTableBench times smaller tables).
void TrackedTableToPDF(benchmark::State& state) { convertedToPDF(state, benchinput::trackedTableRTF(20'000)); }
BENCHMARK(TrackedTableToPDF)->Unit(benchmark::kMillisecond)->Iterations(1);

// One hyperlink whose shown text is range(0) characters, to PDF: the inline's extent, asked for
// on every page, is found in time linear in its length.
QByteArray longHyperlinkRTF(std::int64_t characters) {
    return "{\\rtf1\\ansi{\\field{\\*\\fldinst HYPERLINK \"https://a.example/\"}{\\fldrslt " +
           QByteArray(characters, 'x') + "}}\\par}";
}

void LongHyperlinkToPDF(benchmark::State& state) { convertedToPDF(state, longHyperlinkRTF(state.range(0))); }
BENCHMARK(LongHyperlinkToPDF)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

// range(0) bookmarks on one line, to PDF: each one's outline destination finds its run of the line
// by a search, in time that grows with the line's length as its logarithm.
QByteArray bookmarksOnOneLineRTF(std::int64_t count) {
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (std::int64_t i = 0; i < count; ++i) rtf += "{\\*\\bkmkstart b}";
    return rtf + "x\\par}";
}

void BookmarksOnOneLineToPDF(benchmark::State& state) { convertedToPDF(state, bookmarksOnOneLineRTF(state.range(0))); }
BENCHMARK(BookmarksOnOneLineToPDF)->Arg(20'000)->Arg(80'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One right-to-left paragraph of Arabic words, numbers and brackets, of range(0) characters, to
// PDF: shaped in pieces, its peak bounded by the text and the pages, not the paragraph's glyphs.
QByteArray arabicParagraphRTF(std::int64_t characters) {
    static const char* const words[] = {"\\u1587?\\u1604?\\u1575?\\u1605? ",
                                        "\\u1593?\\u1604?\\u1614?\\u1610?\\u1603?\\u1605? ",
                                        "(\\u1605?\\u1585?\\u1581?\\u1576?\\u1575?) ", "12, ", "\\u1633?\\u1634? "};
    static const int lengths[] = {5, 7, 8, 4, 3};
    QByteArray rtf("{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24\\rtlpar ");
    for (std::int64_t n = 0, i = 0; n < characters; ++i) {
        rtf += words[i % 5];
        n += lengths[i % 5];
    }
    return rtf + "\\par}";
}

void ArabicParagraphToPDF(benchmark::State& state) { convertedToPDF(state, arabicParagraphRTF(state.range(0))); }
BENCHMARK(ArabicParagraphToPDF)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same length of Arabic with a left-to-right embedding inside a right-to-left one every few
// words (RLE, LRE, PDF, PDF), so the bidi levels change all through the paragraph: shaped in pieces
// too (each opens again the embeddings open before it), in time and memory linear in its length.
QByteArray embeddedParagraphRTF(std::int64_t characters) {
    static const char* const group =
        "\\u8235?\\u1587?\\u1604?\\u1575?\\u1605? \\u8234?abc (12) \\u8236?\\u1593?\\u1604? \\u8236?";
    QByteArray rtf("{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24\\rtlpar ");
    for (std::int64_t n = 0; n < characters; n += 21) rtf += group;
    return rtf + "\\par}";
}

void EmbeddedParagraphToPDF(benchmark::State& state) { convertedToPDF(state, embeddedParagraphRTF(state.range(0))); }
BENCHMARK(EmbeddedParagraphToPDF)
    ->Arg(1 << 16)
    ->Arg(1 << 18)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The glyphs of that paragraph, of range(0) characters, shaped whole, as a paragraph that cannot be
// cut is: each run's ligatures move the rest of their run only, so the time is linear in the length.
void EmbeddedParagraphShapedWhole(benchmark::State& state) {
    Ref<Dictionary> attributes = Dictionary::make();
    attributes->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(QStringLiteral("DejaVu Sans"),
                                                                                  QStringLiteral("Book"), 12,
                                                                                  TQColorValue::blackColor()),
                                kCharacterStyleKey);
    const QString group = QStringLiteral("\u202B\u0633\u0644\u0627\u0645 \u202Aabc (12) \u202C\u0639\u0644 \u202C");
    const AttributedString paragraph(group.repeated(qsizetype(state.range(0) / group.size())) + QChar(0x000D),
                                     attributes);
    TQGlyphArrayRef glyphs(GG_Alloc());
    for (auto _ : state) {
        NEW_GetParagraphGlyphsAtOffset(paragraph, 0, /*direction=*/3, glyphs.get(), /*inlineAccessString=*/nullptr,
                                       /*variableProvider=*/nullptr, /*autotitleResolver=*/nullptr,
                                       /*xrefResolver=*/nullptr, /*frameWidth=*/0, /*expandStoryPointsInline=*/false);
        benchmark::DoNotOptimize(glyphs->fCount);
    }
    state.counters["glyphs"] = double(glyphs->fCount);
    state.counters["peak_rss_MiB"] = peakMiB();
}
BENCHMARK(EmbeddedParagraphShapedWhole)
    ->Arg(1 << 16)
    ->Arg(1 << 18)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The generated document of three pages with its first paragraph after the first heading made
// range(0) cross references to that heading, in the format of the document's first reference
// (as fuzz/corpus/make-hostile-inputs.py --big writes it), as a package folder in dir; empty when
// it cannot be made.
QString manyReferencesDocument(const QTemporaryDir& dir, std::int64_t count) {
    const QString folder = dir.filePath(QStringLiteral("many-references.kavrit"));
    QString out, err;
    if (runKavritCorpus({QStringLiteral("3"), folder, QStringLiteral("--references"), QStringLiteral("--folder")}, out,
                        err) != 0)
        return {};
    QFile file(folder + QStringLiteral("/main.xml"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString main = QString::fromUtf8(file.readAll());
    file.close();
    const QRegularExpressionMatch target =
        QRegularExpression(QStringLiteral("<autotitle [^>]*target-id='([^']+)'")).match(main);
    const QRegularExpressionMatch format =
        QRegularExpression(QStringLiteral("<reference format='([^']+)'")).match(main);
    if (!target.hasMatch() || !format.hasMatch()) return {};
    const qsizetype headingEnd = main.indexOf(QStringLiteral("</p>"), target.capturedEnd()) + 4;
    const qsizetype paragraphEnd = main.indexOf(QStringLiteral("</p>"), headingEnd) + 4;
    QString references;
    for (std::int64_t i = 0; i < count; ++i)
        references += QStringLiteral("<reference format='%1' unique-id='xr-many-%2' model-string-length='22'>"
                                     "<target-id>%3</target-id></reference>")
                          .arg(format.captured(1))
                          .arg(i)
                          .arg(target.captured(1));
    main.replace(headingEnd, paragraphEnd - headingEnd,
                 QStringLiteral("<p style='ps-0' dir='ltr'><c style='cs-1'>") + references +
                     QStringLiteral("</c></p>"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(main.toUtf8()) < 0) return {};
    return folder;
}

// That document's first page drawn (kavrit-render --pages 1) and the whole document written as RTF:
// each lays out every page, the references flowed until they settle.
void ManyReferencesInOneParagraph(benchmark::State& state, bool rtf) {
    const QTemporaryDir dir;
    const QString document = manyReferencesDocument(dir, state.range(0));
    if (document.isEmpty()) {
        state.SkipWithError("cannot write the document");
        return;
    }
    for (auto _ : state) {
        QString out, err;
        const int code = rtf ? runKavritConvert({document, dir.filePath(QStringLiteral("out.rtf"))}, out, err)
                             : runKavritRender({document, QStringLiteral("--png"), dir.filePath(QStringLiteral("png")),
                                                QStringLiteral("--pages"), QStringLiteral("1")},
                                               out, err);
        if (code != 0) state.SkipWithError(err.toStdString().c_str());
    }
    state.counters["references"] = double(state.range(0));
    state.counters["peak_rss_MiB"] = peakMiB();
}
void ManyReferencesRendered(benchmark::State& state) { ManyReferencesInOneParagraph(state, false); }
void ManyReferencesToRTF(benchmark::State& state) { ManyReferencesInOneParagraph(state, true); }
BENCHMARK(ManyReferencesRendered)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ManyReferencesToRTF)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The pasted HTML is read by a QTextDocument, which needs a QGuiApplication.
void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "BombBench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}

void PastedUnclosedScripts(benchmark::State& state) {
    ensureGuiApplication();
    const QString html = QStringLiteral("<p>start</p>") + QStringLiteral("<script>x").repeated(100'000);
    for (auto _ : state) {
        const QByteArray rtf = TQRTFDataWithPastedHTML(html);
        if (!rtf.contains("start")) state.SkipWithError("the text before the scripts was lost");
    }
    reportPeak(state, html.toUtf8());
}
BENCHMARK(PastedUnclosedScripts)->Unit(benchmark::kMillisecond)->Iterations(3);

// Tables nested that deep in HTML, a word in the innermost cell, pasted as the text editor pastes
// HTML: read into RTF of table rows as paragraphs, then read as model text. All of it runs on the
// main thread.
void PastedNestedTables(benchmark::State& state) {
    ensureGuiApplication();
    const int depth = int(state.range(0));
    const QString html = QStringLiteral("<table><tr><td>a</td><td>").repeated(depth) + QStringLiteral("inner") +
                         QStringLiteral("</td></tr></table>").repeated(depth);
    for (auto _ : state) {
        const QByteArray rtf = TQRTFDataWithPastedHTML(html);
        const Ref<AttributedString> text =
            kavritAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
                rtf, nullptr, nullptr, nullptr, nullptr);
        if (!text || !text->string().contains(QStringLiteral("inner")))
            state.SkipWithError("the innermost cell's text was lost");
    }
    reportPeak(state, html.toUtf8());
}
BENCHMARK(PastedNestedTables)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A paragraph of letters that each optional feature of the font multiplies by 64, shaped as one
// run: linear in the letters, the glyphs kept within the shaping bounds.
void MultiplyingFontParagraph(benchmark::State& state) {
    std::vector<std::uint32_t> tags{TQOTTag("ccmp"), TQOTTag("locl")};
    TQGlyphRunAttributes run = glyphtest::defaultRun();
    for (const TQOptionalFeature& row : TQOptionalFeatureTable()) {
        tags.push_back(row.tag);
        run.opentypeFeatures |= row.bit;
    }
    const Ref<opentypetest::MultiplyingFont> font = makeRef<opentypetest::MultiplyingFont>(tags);
    const std::u32string text(std::size_t(state.range(0)), U'a');
    std::uint64_t glyphs = 0;
    for (auto _ : state) {
        TQGlyphArrayRef array = glyphtest::glyphsOf(text, font.get(), run);
        GG_ShapeOpenTypeRun(array.get(), 0, array->fCount);
        glyphs = array->fCount;
    }
    state.counters["glyphs"] = double(glyphs);
    state.counters["peak_rss_MiB"] = peakMiB();
}
BENCHMARK(MultiplyingFontParagraph)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a second multiplying lookup does to the glyphs of the first: letters each made 8 glyphs
// (a component of partial glyphs), then every one of those glyphs made 2, in one call: linear in
// the glyphs (each moves once), not one insertion at a time.
void MultipliedComponentsMultipliedAgain(benchmark::State& state) {
    const std::u32string text(std::size_t(state.range(0)), U'a');
    const Ref<opentypetest::MultiplyingFont> font =
        makeRef<opentypetest::MultiplyingFont>(std::vector<std::uint32_t>{TQOTTag("ccmp")});
    std::uint64_t glyphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TQGlyphArrayRef array = glyphtest::glyphsOf(text, font.get(), glyphtest::defaultRun());
        std::vector<TQGlyphExpansion> expansions;
        for (std::uint64_t i = 0; i < array->fCount; ++i) expansions.push_back({i, 8});
        GG_OneToManyEach(array.get(), expansions);
        expansions.clear();
        for (std::uint64_t i = 0; i < array->fCount; ++i) expansions.push_back({i, 2});
        state.ResumeTiming();
        GG_OneToManyEach(array.get(), expansions);
        glyphs = array->fCount;
    }
    state.counters["glyphs"] = double(glyphs);
}
BENCHMARK(MultipliedComponentsMultipliedAgain)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

}  // namespace kavrit
