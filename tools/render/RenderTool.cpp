// The drawing command of kavrit-render.

#include "tools/render/RenderTool.h"

#include "maps/TQDocumentFlow.h"

#include "render/core/TQRenderOptions.h"
#include "render/core/TQRenderedPage.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cmath>

namespace kavrit {

namespace {

const char* const kUsage =
    "usage: kavrit-render DOCUMENT (--png OUTDIR [--dpi N] | --pdf FILE) [--pages A-B] [--options HEX]\n"
    "Lays out the document (a package folder, a zipped package, a main.xml.gz, or a legacy\n"
    "single-file document) and draws its pages (all, or A to B counting from 1): one PNG a page\n"
    "(OUTDIR/page-0001.png, ... at N dots an inch, default 100) or one PDF. The render options are\n"
    "those of print (05: backgrounds and glyphs) unless HEX gives others (C7 draws as on screen).\n"
    "Prints the page count and the times of opening, laying out and drawing.\n";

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
        } else if (arg.startsWith(u"--") || !o->document.isEmpty()) {
            return false;
        } else {
            o->document = arg;
        }
    }
    return !o->document.isEmpty() && (o->pngFolder.isEmpty() != o->pdf.isEmpty());
}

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
    TQDocumentFlow flow(*document.textModel, pageMap);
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
        auto pdf = TQGraphicsContext::makePDFFile(o.pdf, &error);
        if (!pdf) {
            err += QStringLiteral("kavrit-render: %1: %2\n").arg(o.pdf, error.text());
            return 1;
        }
        for (qint64 p = o.firstPage; p <= last; ++p) {
            const Ref<TQRenderedPage> page = pages[std::size_t(p - 1)]->makeRenderedPage();
            if (!pdf->beginPage(page->pageBounds().size)) break;
            page->renderInRect(page->pageBounds(), pdf.get(), o.renderOptions, nullptr);
            ++drawn;
        }
        if (!pdf->finish(&error)) {
            err += QStringLiteral("kavrit-render: %1: %2\n").arg(o.pdf, error.text());
            return 1;
        }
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
            page->renderInRect(page->pageBounds(), image.get(), o.renderOptions, nullptr);
            const QString path =
                QDir(o.pngFolder).filePath(QStringLiteral("page-%1.png").arg(p, 4, 10, QLatin1Char('0')));
            if (!image->writePNG(path)) {
                err += QStringLiteral("kavrit-render: %1: cannot write\n").arg(path);
                return 1;
            }
            ++drawn;
        }
    }
    const qint64 done = timer.nsecsElapsed();
    out += QStringLiteral("%1: %2 pages, %3 drawn, %4 flows; opening %5 s, layout %6 s, drawing %7 s\n")
               .arg(o.document)
               .arg(count)
               .arg(drawn)
               .arg(flow.flowCount())
               .arg(seconds(opened), seconds(laidOut - opened), seconds(done - laidOut));
    return 0;
}

}  // namespace kavrit
