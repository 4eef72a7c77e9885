// The plan command of kavrit-layout: a document laid out whole, its page plan printed.

#include "tools/layout/LayoutTool.h"

#include "startup/front/ProgramTexts.h"

#include "tools/render/RenderTool.h"

#include "interchange/open/TQDocumentOpening.h"

#include "layout/TQTextFlow.h"

#include "model/content/TQNote.h"

#include <algorithm>

namespace kavrit {

namespace {

// Lays a document out once from its opening to the end of its text and writes the resulting plan
// to out as an indented tree: pages, then flachtas, columns and note frames. Control runs straight
// down the command: the arguments are checked, the document is opened, the flow returns its pages,
// and nested loops print them. A refused argument or a failed opening returns early with its
// message on err, before anything reaches out.
QString lineOffset(TQLineOffset offset) {
    // A location of 120 with secondary offset 2 reads 120.2; with secondary offset 0 it is plain
    // 120.
    return offset.secondaryOffset ? QStringLiteral("%1.%2").arg(offset.location).arg(offset.secondaryOffset)
                                  : QString::number(offset.location);
}

}  // namespace

int runPlanCommand(const QStringList& a, QString& out, QString& err) {
    // Starts at 1 because a[0] is the subcommand's own name. Options are looked for before the
    // count is checked, so "plan doc --x" is answered with the option's name and not just the
    // usage.
    for (qsizetype i = 1; i < a.size(); ++i)
        if (a[i].startsWith(QLatin1String("--"))) return refuseArguments(a[i], kKavritLayoutPlanUsage, err);
    if (a.size() != 2) return refuseArguments({}, kKavritLayoutPlanUsage, err);
    TQOpenedDocument document;
    Error error;
    if (!openKavritDocument(a[1], {}, &document, &error)) {
        err += QStringLiteral("kavrit-layout: %1\n").arg(error.text());
        return 1;
    }
    // The flow is built over the model, the map and the owner, so it is declared after them and is
    // destroyed before them. The paper size is set before the flow runs.
    TQPageMap pageMap;
    pageMap.setPaperSize(document.paperSize, false);
    TQTextFlowOwner owner(*document.textModel);
    TQTextFlow flow(*document.textModel, pageMap, owner);
    const TQPlannedPages pages = flow.flowText(nullptr);
    // The counters are read after flowText, as they describe the run just done.
    out += QStringLiteral("pages=%1 lines=%2 iterations=%3\n")
               .arg(pages.size())
               .arg(flow.counters().engine.linesPlaced)
               .arg(flow.counters().engine.iterations);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const TQPlannedPage& page = *pages[p];
        // A page may have no page model; it then prints an empty number and range start 0. The
        // leading p + 1 is the place in the plan, which can differ from the page's own number.
        const TQNewPageModel* model = page.pageModel().get();
        out += QStringLiteral("page %1 number=%2 range-start=%3 text=%4+%5%6\n")
                   .arg(p + 1)
                   .arg(model ? model->getPageNumberString() : QString())
                   .arg(model ? model->pageRangeStart() : 0)
                   .arg(page.logicalOffset())
                   .arg(page.logicalLength())
                   .arg(page.isBlank() ? QStringLiteral(" blank") : QString());
        for (std::size_t f = 0; f < page.flachtas().size(); ++f) {
            const TQPlannedFlachta& flachta = *page.flachtas()[f];
            out += QStringLiteral("  flachta %1 columns=%2 height=%3%4\n")
                       .arg(f + 1)
                       .arg(flachta.columns().size())
                       .arg(flachta.boundingSize().height)
                       .arg(flachta.isFirstOfSection() ? QStringLiteral(" first-of-section") : QString());
            for (std::size_t c = 0; c < flachta.columns().size(); ++c) {
                const TQPlannedColumn& column = *flachta.columns()[c];
                const TQColumnStatus& status = column.columnStatus();
                out += QStringLiteral("    column %1 lines=%2 from=%3 to=%4 advance=%5 height=%6\n")
                           .arg(c + 1)
                           .arg(column.countLines())
                           .arg(lineOffset(column.startLineOffset()), lineOffset(column.endLineOffset()))
                           .arg(status.fAdvance, 0, 'f', 2)
                           .arg(status.fHeight, 0, 'f', 2);
                for (const Ref<TQPlannedNoteFrame>& frame : column.plannedNoteFrames()) {
                    // The note position picks the word, clamped to the table's three entries: 1
                    // gives bottom-note, and a position above 2 would print as endnote.
                    static const char* const kKinds[] = {"footnote", "bottom-note", "endnote"};
                    const TQNoteStream* stream = frame->note() ? frame->note()->stream() : nullptr;
                    out += QStringLiteral("      %1 stream=%2 at=%3 chunks=%4 height=%5%6\n")
                               .arg(QLatin1String(kKinds[std::clamp(frame->notePosition(), 0, 2)]))
                               .arg(stream ? stream->name() : QString())
                               .arg(frame->logicalOffset())
                               .arg(frame->chunks().size())
                               .arg(frame->totalHeight(), 0, 'f', 2)
                               .arg(frame->isFirstFrameInNote() ? QStringLiteral(" first") : QString());
                }
            }
        }
    }
    return 0;
}

}  // namespace kavrit
