// The drawing command of kavrit-render.

#include "tools/render/RenderTool.h"

#include "interchange/pdf/TQKavritPDFExporter.h"
#include "interchange/pdf/TQPDFExportSources.h"
#include "interchange/text/TQDocumentVariables.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQPlannedColumn.h"
#include "layout/TQPlannedFlachta.h"
#include "layout/TQPlannedPage.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/styles/TQDocumentSetup.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedPage.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cmath>

namespace kavrit {

namespace {

const char* const kUsage =
    "usage: kavrit-render DOCUMENT (--png OUTDIR [--dpi N] | --pdf FILE [--annotations] [--separate-flows]\n"
    "       [--no-outline]) [--pages A-B] [--options HEX]\n"
    "Lays out the document (a package folder, a zipped package, a main.xml.gz, or a legacy\n"
    "single-file document) and draws its pages (all, or A to B counting from 1): one PNG a page\n"
    "(OUTDIR/page-0001.png, ... at N dots an inch, default 100) or one PDF with an outline of its\n"
    "headings and bookmarks (the tag flows in branches of their own with --separate-flows; with\n"
    "--annotations each page beside a pane of its comments and changes). The render options are\n"
    "those of print (PNG 05: backgrounds and glyphs; PDF 105, with revision marks) unless HEX gives\n"
    "others (C7 draws as on screen).\n"
    "Prints the page count and the times of opening, laying out and drawing. Exits 3 when a line\n"
    "taller than its page was drawn cut (each named on stderr).\n";

// The largest image side drawn, in pixels, and the dots an inch allowed.
constexpr double kMostImageSide = 20000;
constexpr int kMostDPI = 1200;

struct Options {
    QString document;
    QString pngFolder;
    QString pdf;
    int dpi = 100;
    qint64 firstPage = 1;
    qint64 lastPage = -1;  // the last page
    std::uint32_t renderOptions = kTQRenderPreview;
    bool renderOptionsGiven = false;
    TQPDFExportOptions pdfOptions;
};

bool parse(const QStringList& a, Options* o) {
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString& arg = a[i];
        const bool hasValue = i + 1 < a.size();
        bool ok = true;
        if (arg == u"--png" && hasValue) {
            o->pngFolder = a[++i];
        } else if (arg == u"--pdf" && hasValue) {
            o->pdf = a[++i];
        } else if (arg == u"--dpi" && hasValue) {
            o->dpi = a[++i].toInt(&ok);
            if (!ok || o->dpi < 1 || o->dpi > kMostDPI) return false;
        } else if (arg == u"--pages" && hasValue) {
            const QStringList range = a[++i].split(u'-');
            if (range.size() != 2) return false;
            bool ok2 = false;
            o->firstPage = range[0].toLongLong(&ok);
            o->lastPage = range[1].toLongLong(&ok2);
            if (!ok || !ok2 || o->firstPage < 1 || o->lastPage < o->firstPage) return false;
        } else if (arg == u"--options" && hasValue) {
            QString value = a[++i];
            if (value.startsWith(u"0x") || value.startsWith(u"0X")) value = value.mid(2);
            o->renderOptions = value.toUInt(&ok, 16);
            if (!ok) return false;
            o->renderOptionsGiven = true;
        } else if (arg == u"--annotations") {
            o->pdfOptions.exportAnnotations = true;
        } else if (arg == u"--separate-flows") {
            o->pdfOptions.seperateTagStreams = true;
        } else if (arg == u"--no-outline") {
            o->pdfOptions.exportOutline = false;
        } else if (arg.startsWith(u"--") || !o->document.isEmpty()) {
            return false;
        } else {
            o->document = arg;
        }
    }
    const bool pdfOnly =
        o->pdfOptions.exportAnnotations || o->pdfOptions.seperateTagStreams || !o->pdfOptions.exportOutline;
    return !o->document.isEmpty() && (o->pngFolder.isEmpty() != o->pdf.isEmpty()) && (!pdfOnly || !o->pdf.isEmpty());
}

// The main lines of the pages first to last (from 1) that are taller than their column: the
// layout places such a line whole in an empty column, and drawing cuts it at the column's foot.
QStringList linesCutByTheirColumn(const TQPlannedPages& pages, qint64 first, qint64 last) {
    QStringList cut;
    for (qint64 p = first; p <= last; ++p)
        for (const Ref<TQPlannedFlachta>& flachta : pages[std::size_t(p - 1)]->flachtas())
            for (const auto& column : flachta->columns()) {
                const double height = column->columnStatus().fHeight;
                std::uint64_t offset = column->logicalOffset();
                for (const Ref<TQLineStrike>& line : column->mainFrameLines()) {
                    if (line->lineHeight() > height + 0.5)
                        cut << QStringLiteral(
                                   "page %1: the line at text offset %2 is %3 pt tall, cut to its column's %4 pt")
                                   .arg(p)
                                   .arg(offset)
                                   .arg(qint64(std::llround(line->lineHeight())))
                                   .arg(qint64(std::llround(height)));
                    offset += line->logicalLength();
                }
            }
    return cut;
}

// Answers as the document does: the setup's background colour on screen when it is switched on,
// else white paper.
class DocumentRenderingDelegate final : public TQRenderingDelegate {
public:
    explicit DocumentRenderingDelegate(const Dictionary* dictionary) {
        const auto* setup =
            dictionary ? dictionary->valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey) : nullptr;
        if (setup && setup->backgroundColorOn()) {
            const TQRGBAColor c = setup->backgroundColor() ? setup->backgroundColor()->rgba() : TQRGBAColor{0, 0, 0, 1};
            screen_ = {c.Red, c.Green, c.Blue};
        }
    }
    TQRGBColor screenBackgroundColor() const override { return screen_; }

private:
    TQRGBColor screen_{1, 1, 1};
};

QString seconds(qint64 nanoseconds) { return QString::number(double(nanoseconds) / 1e9, 'f', 3); }

}  // namespace

int runKavritRender(const QStringList& arguments, QString& out, QString& err) {
    Options o;
    if (arguments == QStringList{QStringLiteral("--help")}) {
        out += QString::fromLatin1(kUsage);
        return 0;
    }
    if (!parse(arguments, &o)) {
        err += QString::fromLatin1(kUsage);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    TQOpenedDocument document;
    Error error;
    if (!openKavritDocument(o.document, &document, &error)) {
        err += QStringLiteral("kavrit-render: %1\n").arg(error.text());
        return 1;
    }
    const qint64 opened = timer.nsecsElapsed();

    TQPageMap pageMap;
    pageMap.setPaperSize(document.paperSize, false);
    const TQDocumentInfoVariableProvider variables(Ref<const TQKavritDocumentInfo>(
        document.dictionary ? document.dictionary->valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey)
                            : nullptr));
    DocumentRenderingDelegate renderingDelegate(document.dictionary.get());
    TQDocumentFlow flow(*document.textModel, pageMap);
    flow.flowOwner().setVariableProvider(&variables);
    const TQPlannedPages pages = flow.flowUntilSettled();
    const qint64 laidOut = timer.nsecsElapsed();

    const qint64 count = qint64(pages.size());
    const qint64 last = o.lastPage < 0 ? count : o.lastPage;
    if (o.firstPage > count || last > count) {
        err += QStringLiteral("kavrit-render: %1: pages %2-%3 asked, the document has %4\n")
                   .arg(o.document)
                   .arg(o.firstPage)
                   .arg(last)
                   .arg(count);
        return 1;
    }

    qint64 drawn = 0;
    if (!o.pdf.isEmpty()) {
        TQPlannedPagesContainer container(TQPlannedPages(pages.begin() + (o.firstPage - 1), pages.begin() + last));
        const TQTextModelPDFDocument model(*document.textModel);
        TQKavritPDFExporter exporter;
        exporter.setRenderedPageContainer(&container);
        exporter.setDocumentModel(&model);
        exporter.setPaperSize(document.paperSize);
        exporter.setVariableProvider(&variables);
        exporter.setRenderingDelegate(&renderingDelegate);
        exporter.setAutotitleMap(&flow.documentAutotitleMap());
        exporter.setBookmarksMap(flow.xrefMap() ? &flow.xrefMap()->bookmarksMap() : nullptr);
        TQPDFExportOptions pdfOptions = o.pdfOptions;
        if (o.renderOptionsGiven) pdfOptions.renderOptions = o.renderOptions;
        exporter.setOptions(pdfOptions);
        if (!exporter.exportPDFToPath(o.pdf, &error)) {
            err += QStringLiteral("kavrit-render: %1: %2\n").arg(o.pdf, error.text());
            return 1;
        }
        drawn = qint64(exporter.pagesWritten());
    } else {
        if (!QDir().mkpath(o.pngFolder)) {
            err += QStringLiteral("kavrit-render: %1: cannot make the folder\n").arg(o.pngFolder);
            return 1;
        }
        const double scale = double(o.dpi) / 72;
        for (qint64 p = o.firstPage; p <= last; ++p) {
            const Ref<TQRenderedPage> page = pages[std::size_t(p - 1)]->makeRenderedPage();
            const Size size = page->pageBounds().size;
            const double width = std::ceil(size.width * scale), height = std::ceil(size.height * scale);
            if (!(width >= 1 && height >= 1 && width <= kMostImageSide && height <= kMostImageSide)) {
                err += QStringLiteral("kavrit-render: page %1 is too large to draw at %2 dpi\n").arg(p).arg(o.dpi);
                return 1;
            }
            auto image = TQGraphicsContext::makeImage(int(width), int(height), scale);
            if (!image) {
                err += QStringLiteral("kavrit-render: no image for page %1\n").arg(p);
                return 1;
            }
            page->renderInRect(page->pageBounds(), image.get(), o.renderOptions, &renderingDelegate);
            const QString path =
                QDir(o.pngFolder).filePath(QStringLiteral("page-%1.png").arg(p, 4, 10, QLatin1Char('0')));
            if (!image->writePNG(path)) {
                err += QStringLiteral("kavrit-render: %1: cannot write\n").arg(path);
                return 1;
            }
            ++drawn;
        }
    }
    const QStringList cut = linesCutByTheirColumn(pages, o.firstPage, last);
    for (const QString& line : cut) err += QStringLiteral("kavrit-render: %1: %2\n").arg(o.document, line);
    const qint64 done = timer.nsecsElapsed();
    out += QStringLiteral("%1: %2 pages, %3 drawn, %4 flows; opening %5 s, layout %6 s, drawing %7 s\n")
               .arg(o.document)
               .arg(count)
               .arg(drawn)
               .arg(flow.flowCount())
               .arg(seconds(opened), seconds(laidOut - opened), seconds(done - laidOut));
    return cut.isEmpty() ? 0 : 3;
}

}  // namespace kavrit
