// The whole road of kavrit-render on the generated book (tools/corpus --sections, seed 1, 500
// pages) written as a package: open, lay out and draw every page into one PDF in memory
// (BM_OpenLayoutPDF, with the counter "pages"), and one page drawn into a PNG at 100 dpi
// (BM_PNGPerPage, the tenth page, made into its rendered page and drawn each time).

#include "tools/render/RenderTool.h"

#include "interchange/open/TQDocumentOpening.h"

#include "layout/TQTextFlow.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedPage.h"

#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/graphics/TQGraphicsContext.h"

#include "tools/corpus/CorpusTool.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace kavrit {

namespace {

// Both benchmarks share one package on disk. The function-local statics build it on the first
// call, which each benchmark makes before its loop, so generating and writing the book is not
// timed. dir is declared before path because the lambda uses it, and it lasts until static
// destruction, when the temporary directory is removed.
const QString& bookPath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        Error error;
        const Ref<Dictionary> d = makeCorpusDocument({.pages = 500, .seed = 1, .sections = true}, nullptr, &error);
        // A null d skips the archiver and leaves package null, so the one check below covers
        // generating, archiving and writing.
        const Ref<FileWrapper> package =
            d ? TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*d, &error) : nullptr;
        const QString p = dir.filePath(QStringLiteral("book.kavrit"));
        if (!package || !package->writeToPath(p, true, &error)) {
            std::fprintf(stderr, "no book: %s\n", qPrintable(error.text()));
            std::abort();
        }
        return p;
    }();
    return path;
}

void BM_OpenLayoutPDF(benchmark::State& state) {
    const QString& path = bookPath();
    std::size_t pageCount = 0;
    for (auto _ : state) {
        // Document, page map, owner and flow are built anew in each iteration, so no layout
        // carries over from the one before.
        TQOpenedDocument document;
        Error error;
        if (!openKavritDocument(path, {}, &document, &error)) std::abort();
        TQPageMap map;
        map.setPaperSize(document.paperSize, false);
        TQTextFlowOwner owner(*document.textModel);
        TQTextFlow flow(*document.textModel, map, owner);
        const TQPlannedPages pages = flow.flowText(nullptr);
        // Declared outside the inner block because the PDF context gets its address: the context
        // is gone before the bytes are read.
        std::vector<std::uint8_t> bytes;
        {
            auto pdf = TQGraphicsContext::makePDF(&bytes, 595, 842);
            for (const Ref<TQPlannedPage>& planned : pages) {
                const Ref<TQRenderedPage> page = planned->makeRenderedPage();
                // Each PDF page takes its size from its own bounds, not from the 595 by 842 given
                // to makePDF.
                pdf->beginPage(page->pageBounds().size);
                page->renderInRect(page->pageBounds(), pdf.get(), kTQRenderPreview, nullptr);
            }
            if (!pdf->finish(&error)) std::abort();
        }
        pageCount = pages.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["pages"] = double(pageCount);
}
BENCHMARK(BM_OpenLayoutPDF)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opening and layout run once, ahead of the loop, so they stay out of the per-page time.
void BM_PNGPerPage(benchmark::State& state) {
    TQOpenedDocument document;
    Error error;
    if (!openKavritDocument(bookPath(), {}, &document, &error)) std::abort();
    TQPageMap map;
    map.setPaperSize(document.paperSize, false);
    TQTextFlowOwner owner(*document.textModel);
    TQTextFlow flow(*document.textModel, map, owner);
    const TQPlannedPages pages = flow.flowText(nullptr);
    // Pixels per point: 100 / 72 is about 1.389, so 595 by 842 points come to 826.4 by 1169.4. The
    // cast drops the fraction and the + 1 makes room for it, giving 827 by 1170 pixels.
    const double scale = 100.0 / 72;
    for (auto _ : state) {
        const Ref<TQRenderedPage> page = pages[9]->makeRenderedPage();
        auto image = TQGraphicsContext::makeImage(int(595 * scale) + 1, int(842 * scale) + 1, scale);
        page->renderInRect(page->pageBounds(), image.get(), kTQRenderPreview, nullptr);
        // Reading a pixel back makes the drawn result count as used. The loop ends here, with no
        // encoding step in the time.
        benchmark::DoNotOptimize(image->pixelAt(10, 10));
    }
}
BENCHMARK(BM_PNGPerPage)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
