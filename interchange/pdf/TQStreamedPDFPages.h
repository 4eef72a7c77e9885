#pragma once
// A PDF drawn while its document flow lays the pages out: the flow's finished-page sink and the
// exporter's page container at once. Each page the flow finishes and passes early is drawn, its
// lines that are taller than their column named (TQLinesCutByTheirColumn), and then let go: its
// rendered page dropped and its planned page's lines released, so that the layout holds only the
// pages not yet drawn. Pages that do not stand alone (TQPlannedPage::standsAlone) wait for the
// end of the cycle, and so do all after them. The pages before the first that does not stand
// alone hold nothing a later flow of the cycle changes (no reference, target, autotitle or page
// total), so a later flow (startFlow from the flow's willFlow) lays them out again only to let
// them go, and the file goes on after them. finish draws the settled flow's other pages, then
// the outline, and puts the file in place. The file is drawn beside the path under a name of its
// own and takes the path only when finish succeeds: a stream destroyed before (a failed flow, a
// caller that gives up) leaves no file and the path as it was.
//
// The same bytes as the exporter over a TQPlannedPagesContainer of the settled flow's pages. The
// flow must not reuse lines (Options::reuseLines off: a later flow finds no released lines) nor
// stop early (mostPages). A page range [first, end) draws only those pages; pages before it are
// let go undrawn.
//
// Usage:
//   TQStreamedPDFPages stream(exporter, {.path = out});
//   stream.streamFlow(options);
//   flow.flowUntilSettled(options);
//   exporter.setAutotitleMap(...);  // the settled flow's maps, for the outline
//   stream.finish(flow.plannedPages(), &error);
//
// Threads: the flow's thread calls this. Where the process has a second core, the pages passed
// early are written into the file on a thread of this stream's own, in order, while the flow goes
// on (at most four waiting): each page is made into a rendered page and drawn into a record of
// its drawing (TQRecordedDrawing) on the flow's thread, which then lets the rendered page and the
// planned page's lines go; the stream's thread draws the record into the file context and lets
// it go, so it reads only the record and the fonts it names. A page that would read the flow's
// maps (references, autotitles, page totals) does not stand alone and is drawn by finish, on the
// flow's thread, after the stream's thread has written the rest. The exporter outlives this; its
// container is set here; its pages are noted on the flow's thread and drawn into the file on the
// stream's, each side its own state.

#include "interchange/pdf/TQKavritPDFExporter.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQTextFlow.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QStringList>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace kavrit {

struct TQStreamedPDFSpec {
    QString path;
    // The pages drawn, from 0, end exclusive.
    std::uint64_t first = 0;
    std::uint64_t end = std::numeric_limits<std::uint64_t>::max();
};

// What the last flow did with its pages.
struct TQStreamedPDFCounters {
    // Drawn while the flows ran; let go in the last flow (drawn, or before the range).
    std::uint64_t pagesDrawnEarly = 0;
    std::uint64_t pagesReleased = 0;
    // Flows of the cycle after the first (they draw on from the pages drawn).
    std::uint64_t laterFlows = 0;
};

class TQStreamedPDFPages final : public TQRenderedPageContainer, public TQFinishedPageSink {
public:
    TQStreamedPDFPages(TQKavritPDFExporter& exporter, TQStreamedPDFSpec spec);
    ~TQStreamedPDFPages() override;
    TQStreamedPDFPages(const TQStreamedPDFPages&) = delete;
    TQStreamedPDFPages& operator=(const TQStreamedPDFPages&) = delete;

    // Sets what a flow drawn by this needs: no reused lines, this as its finished-page sink, and
    // startFlow before each of its flows. options must not outlive this.
    void streamFlow(TQDocumentFlow::Options& options);
    // Before each flow: the file begun on the first.
    void startFlow();
    // ---- TQFinishedPageSink
    void pagesFinished(const TQPlannedPages& pages, std::uint64_t count) override;
    // The rest of the settled flow's pages and the outline; false with the error when the file
    // could not be made or written.
    [[nodiscard]] bool finish(const TQPlannedPages& pages, Error* error = nullptr);

    // The cut lines of the pages drawn, pages counted from 1 within the range.
    const QStringList& linesCut() const { return linesCut_; }
    const TQStreamedPDFCounters& counters() const { return counters_; }

    // ---- TQRenderedPageContainer (indexes within the range)
    std::uint64_t pageCount() const override;
    Ref<TQRenderedPage> getRenderedPageWithIndex(std::uint64_t index) override;
    TQStrikeContainerProvider* containerProviderForDocumentPart(const TQDocumentPart&) override { return nullptr; }
    void refresh() override {}
    std::uint64_t pageIndexAtDocumentLocation(const TQDocumentTextRange& location) override;

private:
    // Draws the range's pages below count and lets every page below count go.
    void drawAndRelease(std::uint64_t count);

    class Drawer;
    TQKavritPDFExporter* exporter_;
    TQStreamedPDFSpec spec_;
    std::unique_ptr<TQGraphicsContext> context_;
    // Made with the first page drawn early; gone (every page given drawn) before finish draws.
    std::unique_ptr<Drawer> drawer_;
    // Where the file is drawn until finish puts it at the path; empty: at the path itself.
    QString drawingPath_;
    Error error_;
    bool started_ = false;
    const TQPlannedPages* pages_ = nullptr;
    // Pages [0, released_) of the flow are let go; rendered_ by index in the range, starts_ the
    // text offsets of the pages drawn early.
    std::uint64_t released_ = 0;
    std::vector<Ref<TQRenderedPage>> rendered_;
    std::vector<std::uint64_t> starts_;
    QStringList linesCut_;
    TQStreamedPDFCounters counters_;
};

}  // namespace kavrit
