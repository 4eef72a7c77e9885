// The drawing command of kavrit-render.

#include "tools/render/RenderTool.h"

#include "startup/front/ProgramTexts.h"

#include "interchange/open/TQDocumentOpening.h"
#include "interchange/pdf/TQKavritPDFExporter.h"
#include "interchange/pdf/TQPDFExportSources.h"
#include "interchange/pdf/TQStreamedPDFPages.h"
#include "interchange/text/TQDocumentVariables.h"
#include "platform/foundation/OutputOverDocument.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQCutLines.h"
#include "layout/TQPlannedColumn.h"
#include "layout/TQPlannedFlachta.h"
#include "layout/TQPlannedPage.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/strings/TQEditGlobalDelegate.h"
#include "model/styles/TQDocumentSetup.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedPage.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kavrit {

namespace {

// The largest image side drawn, in pixels, and the dots an inch allowed.
constexpr double kMostImageSide = 20000;
constexpr int kMostDPI = 1200;

// parse fills this in and runKavritRender reads it. The defaults stand for options that were not
// given: all pages at 100 dpi. Once parse has answered true, document is set and exactly one of
// pngFolder and pdf is non-empty, so an empty pdf means PNG output.
struct Options {
    QString document;
    QString pngFolder;
    QString pdf;
    int dpi = 100;
    // Page numbers count from 1 and both ends are included. A negative lastPage leaves the range
    // open until the layout tells how many pages there are.
    qint64 firstPage = 1;
    qint64 lastPage = -1;  // the last page
    std::uint32_t renderOptions = kTQRenderPreview;
    // Kept apart from the value because a PDF takes renderOptions only when they were given, while
    // PNG pages always use them, default or not.
    bool renderOptionsGiven = false;
    TQPDFExportOptions pdfOptions;
    // What is wrong with the command line, when parse answers false.
    QString problem;
};

// Walks the words once, with a[++i] consuming an option's value. On false, problem may still be
// empty, as for a bad --dpi or a missing output; the caller then prints the usage alone.
bool parse(const QStringList& a, Options* o) {
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString& arg = a[i];
        // Only tells whether another word follows. An option that needs a value and stands last
        // fails its own test and falls through to the "--" branch below.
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
            const QString value = a[++i];
            // "7" gives one part, "3-9" two, and "3-" two with the second empty, which leaves the
            // range open. "-5" has an empty first part, which does not convert and is refused.
            const QStringList range = value.split(u'-');
            bool ok2 = true;
            o->firstPage = range[0].toLongLong(&ok);
            if (range.size() == 1)
                o->lastPage = o->firstPage;
            else if (range.size() == 2 && range[1].isEmpty())
                o->lastPage = -1;
            else if (range.size() == 2)
                o->lastPage = range[1].toLongLong(&ok2);
            // Two flags are needed because each conversion overwrites its own, so a bad first
            // number is not hidden by a good second one. "9-3" and "1-0" are refused here as
            // ranges that end before they start.
            if (range.size() > 2 || !ok || !ok2 || o->firstPage < 1 ||
                (o->lastPage >= 0 && o->lastPage < o->firstPage)) {
                o->problem = QStringLiteral("--pages %1: give a page N, a range A-B or A- (from 1)").arg(value);
                return false;
            }
        } else if (arg == u"--options" && hasValue) {
            QString value = a[++i];
            // The digits are read as hexadecimal with or without the prefix, so "10" and "0x10"
            // both mean 16.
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
        } else if (arg.startsWith(u"--")) {
            // A last word such as "--png" may be a known option lacking its value, so the message
            // names both possibilities. With a word after it, the option can only be unknown.
            o->problem = hasValue || arg == u"--annotations" || arg == u"--separate-flows" || arg == u"--no-outline"
                             ? QStringLiteral("unknown option %1").arg(arg)
                             : QStringLiteral("unknown option %1, or one without its value").arg(arg);
            return false;
        } else if (!o->document.isEmpty()) {
            o->problem = QStringLiteral("one document at a time (%1 and %2)").arg(o->document, arg);
            return false;
        } else {
            o->document = arg;
        }
    }
    // These three settings reach only the PDF exporter, so asking for one of them without --pdf is
    // refused rather than ignored.
    const bool pdfOnly =
        o->pdfOptions.exportAnnotations || o->pdfOptions.seperateTagStreams || !o->pdfOptions.exportOutline;
    // The two isEmpty answers differ only when exactly one output was named; none or both is
    // refused.
    return !o->document.isEmpty() && (o->pngFolder.isEmpty() != o->pdf.isEmpty()) && (!pdfOnly || !o->pdf.isEmpty());
}

// Answers as the document does: the setup's background colour on screen when it is switched on,
// else white paper.
class DocumentRenderingDelegate final : public TQRenderingDelegate {
public:
    // A missing dictionary or setup, or a background switched off, leaves screen_ white. A
    // background switched on without a colour becomes black. Alpha is dropped, since the answer
    // has only three channels.
    explicit DocumentRenderingDelegate(const Dictionary* dictionary) {
        const auto* setup =
            dictionary ? dictionary->valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey) : nullptr;
        if (setup && setup->backgroundColorOn()) {
            const TQRGBAColor c = setup->backgroundColor() ? setup->backgroundColor()->rgba() : TQRGBAColor{0, 0, 0, 1};
            screen_ = {c.Red, c.Green, c.Blue};
        }
    }
    TQRGBColor screenBackgroundColor() const override { return screen_; }
    std::optional<TQRGBColor> getHyperlinkColor() const override {
        return TQEditGlobalDelegateManager::hyperlinkColor();
    }

private:
    TQRGBColor screen_{1, 1, 1};
};

// Three decimals: 1234567890 nanoseconds gives "1.235".
QString seconds(qint64 nanoseconds) { return QString::number(double(nanoseconds) / 1e9, 'f', 3); }

}  // namespace

// Texts are appended to out and err for the caller to print. The status is 0 when all went well, 1
// when opening, laying out the asked range or writing fails, 2 for a command line that parse
// refuses, and 3 when the pages were drawn but some lines were cut.
int runKavritRender(const QStringList& arguments, QString& out, QString& err) {
    Options o;
    // Recognised only as the sole argument; beside other words, --help reaches parse and is
    // refused as an unknown option.
    if (arguments == QStringList{QStringLiteral("--help")} || arguments == QStringList{QStringLiteral("-h")}) {
        out += QString::fromLatin1(kKavritRenderUsage);
        return 0;
    }
    if (arguments == QStringList{QStringLiteral("--version")}) {
        out += QStringLiteral("kavrit-render %1\n").arg(QLatin1String(KAVRIT_VERSION));
        return 0;
    }
    if (!parse(arguments, &o)) {
        if (!o.problem.isEmpty()) err += QStringLiteral("kavrit-render: %1\n").arg(o.problem);
        err += QString::fromLatin1(kKavritRenderUsage);
        return 2;
    }
    const QString& output = o.pdf.isEmpty() ? o.pngFolder : o.pdf;
    // Checked before the document is opened and before anything is written, so a refusal leaves
    // the input untouched.
    if (TQOutputWritesOverDocument(o.document, output)) {
        err += QStringLiteral("kavrit-render: %1: the output would replace its input\n").arg(output);
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    TQOpenedDocument document;
    Error error;
    if (!openKavritDocument(o.document, {}, &document, &error)) {
        err += QStringLiteral("kavrit-render: %1\n").arg(error.text());
        return 1;
    }
    const qint64 opened = timer.nsecsElapsed();

    TQPageMap pageMap;
    pageMap.setPaperSize(document.paperSize, false);
    // The flow, and for a PDF the exporter too, are handed the address of this provider. It is
    // declared before both, so it is destroyed after them; keep that order.
    const TQDocumentInfoVariableProvider variables(Ref<const TQKavritDocumentInfo>(
        document.dictionary ? document.dictionary->valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey)
                            : nullptr));
    DocumentRenderingDelegate renderingDelegate(document.dictionary.get());
    TQDocumentFlow flow(*document.textModel, pageMap);
    flow.flowOwner().setVariableProvider(&variables);

    // A PDF is drawn as the flow finishes its pages, which are then let go.
    const TQTextModelPDFDocument model(*document.textModel);
    TQKavritPDFExporter exporter;
    std::optional<TQStreamedPDFPages> stream;
    TQDocumentFlow::Options flowOptions;
    if (!o.pdf.isEmpty()) {
        // Turns the inclusive range from 1 into a half-open one from 0: pages 3-7 become first 2
        // and end 7. An open range ends at the largest value, as the page count is not known
        // before the layout.
        stream.emplace(exporter, TQStreamedPDFSpec{.path = o.pdf,
                                                   .first = std::uint64_t(o.firstPage - 1),
                                                   .end = o.lastPage < 0 ? std::numeric_limits<std::uint64_t>::max()
                                                                         : std::uint64_t(o.lastPage)});
        exporter.setDocumentModel(&model);
        exporter.setPaperSize(document.paperSize);
        exporter.setVariableProvider(&variables);
        exporter.setRenderingDelegate(&renderingDelegate);
        TQPDFExportOptions pdfOptions = o.pdfOptions;
        if (o.renderOptionsGiven) pdfOptions.renderOptions = o.renderOptions;
        exporter.setOptions(pdfOptions);
        exporter.setDocumentInformation(TQPDFDocumentInformationOf(
            document.dictionary ? document.dictionary->valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey)
                                : nullptr));
        // Must come after the exporter is set up and before flowUntilSettled, which takes these
        // flowOptions and draws the PDF pages as it goes.
        stream->streamFlow(flowOptions);
    }
    const TQPlannedPages pages = flow.flowUntilSettled(flowOptions);
    const qint64 laidOut = timer.nsecsElapsed();

    const qint64 count = qint64(pages.size());
    // Can be tested only now, because the layout decides the page count. A document without pages
    // ends here too, since firstPage is at least 1.
    if (o.firstPage > count) {
        err += QStringLiteral("kavrit-render: %1: page %2 asked, the document has %3\n")
                   .arg(o.document)
                   .arg(o.firstPage)
                   .arg(count);
        return 1;
    }
    // Asking for 3-9 of a 5-page document draws 3-5. The message below is only a notice and does
    // not change the exit status.
    const qint64 last = o.lastPage < 0 ? count : std::min(o.lastPage, count);
    if (o.lastPage > count)
        err += QStringLiteral("kavrit-render: %1: pages %2-%3 asked, the document has %4: drawing %2-%4\n")
                   .arg(o.document)
                   .arg(o.firstPage)
                   .arg(o.lastPage)
                   .arg(count);

    qint64 drawn = 0;
    QStringList cut;
    // The maps belong to the flow and are complete only once it has settled, so they are handed
    // over after the layout but before finish.
    if (stream) {
        // The settled flow's maps, for the outline.
        exporter.setAutotitleMap(&flow.documentAutotitleMap());
        exporter.setBookmarksMap(flow.xrefMap() ? &flow.xrefMap()->bookmarksMap() : nullptr);
        if (!stream->finish(pages, &error)) {
            err += QStringLiteral("kavrit-render: %1: %2\n").arg(o.pdf, error.text());
            return 1;
        }
        drawn = qint64(exporter.pagesWritten());
        cut = stream->linesCut();
    } else {
        if (!QDir().mkpath(o.pngFolder)) {
            err += QStringLiteral("kavrit-render: %1: cannot make the folder\n").arg(o.pngFolder);
            return 1;
        }
        // Page sizes are in points, 72 to the inch. At 100 dpi a page 595 points wide needs 826.4
        // pixels, rounded up to 827 so that the edge is not lost.
        const double scale = double(o.dpi) / 72;
        for (qint64 p = o.firstPage; p <= last; ++p) {
            const Ref<TQRenderedPage> page = pages[std::size_t(p - 1)]->makeRenderedPage();
            const Size size = page->pageBounds().size;
            const double width = std::ceil(size.width * scale), height = std::ceil(size.height * scale);
            // Written as a negated test so that a NaN size, for which every comparison is false,
            // is refused as well. It also keeps the conversion to int below in range. Pages
            // already written stay in the folder when a later one fails.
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
            // Numbered by the page's place in the document, not by the count drawn, and padded to
            // four digits: page 7 becomes page-0007.png, and page 12345 keeps its five digits.
            const QString path =
                QDir(o.pngFolder).filePath(QStringLiteral("page-%1.png").arg(p, 4, 10, QLatin1Char('0')));
            if (!image->writePNG(path)) {
                err += QStringLiteral("kavrit-render: %1: cannot write\n").arg(path);
                return 1;
            }
            ++drawn;
        }
    }
    // For PNG output the planned pages are searched here, over the drawn range only. The PDF
    // stream has already handed over its own list.
    if (!stream) cut = TQLinesCutByTheirColumn(pages, o.firstPage, last);
    for (const QString& line : cut) err += QStringLiteral("kavrit-render: %1: %2\n").arg(o.document, line);
    const qint64 done = timer.nsecsElapsed();
    // A PDF's pages are drawn during the flow, so that work counts as layout time and the drawing
    // figure covers mainly the finishing.
    out += QStringLiteral("%1: %2 pages, %3 drawn, %4 flows; opening %5 s, layout %6 s, drawing %7 s\n")
               .arg(o.document)
               .arg(count)
               .arg(drawn)
               .arg(flow.flowCount())
               .arg(seconds(opened), seconds(laidOut - opened), seconds(done - laidOut));
    return cut.isEmpty() ? 0 : 3;
}

}  // namespace kavrit
