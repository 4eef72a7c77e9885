#include "layout/TQTextFlow.h"

#include "layout/TQLayoutStringAdditions.h"
#include "layout/TQLineCache.h"
#include "layout/TQNoteLayout.h"

#include "strikes/TQLineNumbers.h"

#include "model/content/TQStory.h"
#include "model/content/TQTextModel.h"

#include <algorithm>

namespace kavrit {

const TQAutotitleSetup* TQTextFlowOwner::autotitleSetup() const { return textModel_->autotitleSetup().get(); }

const TQNoteStreamContainer* TQTextFlowOwner::noteStreamContainer() const {
    return textModel_->noteStreamContainer().get();
}

TQTextFlow::TQTextFlow(const TQTextModel& textModel, TQPageMap& pageMap, TQTextFlowOwner& owner)
    : textModel_(&textModel), pageMap_(&pageMap), owner_(&owner) {}

TQPlannedPages TQTextFlow::flowText(TQOperationProgressNotifier* progress) {
    TQPlannedPages pages = layoutText(progress);
    performPostRenderingPass(pages);
    return pages;
}

std::uint64_t TQCountChangedPages(const TQPlannedPages& before, const TQPlannedPages& after) {
    std::uint64_t changed = before.size() > after.size() ? before.size() - after.size() : 0;
    const auto sameLines = [](const TQPlannedPage& a, const TQPlannedPage& b) {
        if (a.flachtas().size() != b.flachtas().size()) return false;
        for (std::size_t f = 0; f < a.flachtas().size(); ++f) {
            const TQPlannedColumns& ca = a.flachtas()[f]->columns();
            const TQPlannedColumns& cb = b.flachtas()[f]->columns();
            if (ca.size() != cb.size()) return false;
            for (std::size_t c = 0; c < ca.size(); ++c)
                if (!ca[c]->holdsSameLines(*cb[c]) ||
                    ca[c]->plannedNoteFrames().size() != cb[c]->plannedNoteFrames().size())
                    return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i >= before.size() || (before[i] != after[i] && !sameLines(*before[i], *after[i]))) ++changed;
    return changed;
}

TQPlannedPages TQTextFlow::layoutText(TQOperationProgressNotifier* progress) {
    const bool expandStoryPoints = textModel_->story() && textModel_->story()->expandStoryPointsInline();
    std::unique_ptr<TQLineCacheImp> cache;
    std::unique_ptr<TQPlanSplice> splice;
    if (reuse.previousPages) {
        cache = std::make_unique<TQLineCacheImp>(*reuse.previousPages, reuse.demage, reuse.refreshRanges);
        // A cosmetic damage, or none, asks for every page to be laid out again.
        const TQTextModelDemage& d = reuse.demage;
        const bool edited = !d.cosmetic && (d.end > d.start || d.delta != 0 || d.start > 0);
        if (reuse.refreshRanges || edited)
            splice = std::make_unique<TQPlanSplice>(TQPlanSpliceSpec{
                .previousPages = reuse.previousPages,
                .demageStart = cache->demageStart(),
                .demageEnd = cache->demageEnd(),
                .delta = -cache->reversedDelta(),
                .refreshRanges = reuse.refreshRanges,
                .autotitleResolver = owner_->autotitleResolver(),
            });
    }
    const std::uint64_t notesBefore = TQNoteLayoutCountersGet().noteLayouts;
    owner_->setXRefMap(xrefResolver);
    const TQXReferenceResolver* xrefs = owner_->xrefResolver();
    TQLineProviderImp lines(TQLineProviderSpec{
        .text = Ref<const AttributedString>(&textModel_->text()),
        .lineCache = cache.get(),
        .layoutOwner = owner_,
        .variableProvider = owner_->variableProvider(),
        .noteStreams = owner_->noteStreamContainer(),
        .autotitleResolver = owner_->autotitleResolver(),
        .xrefResolver = xrefs,
        // Headings in table cells are numbered at their places in the cells.
        .doAutotitlesInTables = true,
        .expandStoryPointsInline = expandStoryPoints,
        // Pages let go once drawn take their tables' renderings along.
        .keepTableRenderings = finishedPages == nullptr,
        .shapedParagraphs = shapedParagraphs,
        .keepInputsAt = keepLineInputsAt,
    });
    TQColumnProviderImp columns(*textModel_, *pageMap_, xrefs, editableHooter);
    const bool showsTotal = containesTotalNumberOfPagesCharacter(textModel_->text());
    const std::uint64_t totalShown = owner_->lastFlowPageCount();
    owner_->setTextShowsPageTotal(showsTotal);
    if (showsTotal) columns.setPageTotal(totalShown);
    columns.setFloatingTextProviders({.variableProvider = owner_->variableProvider(),
                                      .autotitleResolver = owner_->autotitleResolver(),
                                      .xrefResolver = xrefs});
    TQNewLayoutEngine engine(TQNewLayoutEngineSpec{
        .lineProvider = &lines,
        .columnProvider = &columns,
        .noteStreams = owner_->noteStreamContainer(),
        .variableProvider = owner_->variableProvider(),
        .xrefResolver = xrefs,
        .layoutOwner = owner_,
        .expandStoryPointsInline = expandStoryPoints,
        .mostPages = mostPages,
        .splice = splice.get(),
    });
    passed_ = settled_ = readInPass_ = 0;
    recordingPages_.clear();
    takenBefore_ = 0;
    takenFrom_ = ~std::uint64_t(0);
    passHeld_ = false;
    numbering_ = TQLineNumberingState{};
    if (finishedPages)
        columns.setPagesFinished(
            [this](const TQPlannedPages& finished, std::uint64_t count) { passPages(finished, count, true); });
    engine.runLayout(progress);

    TQPlannedPages pages = columns.takePlannedPages();
    // The page begun after the last one asked for is not whole.
    if (mostPages > 0 && pages.size() > mostPages) pages.erase(pages.begin() + std::ptrdiff_t(mostPages), pages.end());
    owner_->setLastFlowPageCount(pages.size());
    pageTotalMoved_ = showsTotal && totalShown != pages.size();
    counters_ = {engine.counters(), lines.counters(), pages.size()};
    counters_.pagesPassedEarly = passed_;
    counters_.notesLaidOut = TQNoteLayoutCountersGet().noteLayouts - notesBefore;
    counters_.pagesChanged = TQCountChangedPages(reuse.previousPages ? *reuse.previousPages : TQPlannedPages{}, pages);
    counters_.usedLineCache = cache != nullptr;
    // Pages before the one the run started from, and from the one where it took the rest.
    counters_.pagesTakenWhole = std::min<std::uint64_t>(counters_.engine.resumedAtPage, pages.size());
    if (counters_.engine.splicedAtPage < pages.size())
        counters_.pagesTakenWhole += pages.size() - counters_.engine.splicedAtPage;
    if (cache && reuse.previousRecordingPages && !finishedPages) {
        takenBefore_ = std::min<std::uint64_t>(counters_.engine.resumedAtPage, pages.size());
        takenFrom_ = std::max(takenBefore_, counters_.engine.splicedAtPage);
    }
    return pages;
}

void TQTextFlow::performPostRenderingPass(const TQPlannedPages& pages) {
    // Without a sink every call is a pass from the first page.
    if (!finishedPages) {
        passed_ = settled_ = 0;
        numbering_ = TQLineNumberingState{};
        recordingPages_.clear();
        readInPass_ = 0;
    }
    passPages(pages, pages.size(), false);
}

std::uint64_t TQTextFlow::nextPageToRead(std::uint64_t index, std::uint64_t count) const {
    if (index >= takenBefore_ && index < takenFrom_) return index;
    // A page taken whole that did not record only crosses: the previous plan's same page.
    const std::uint64_t end = index < takenBefore_ ? takenBefore_ : count;
    const std::vector<std::uint64_t>& recording = *reuse.previousRecordingPages;
    const auto next = std::lower_bound(recording.begin(), recording.end(), index);
    return next == recording.end() ? end : std::min(*next, end);
}

void TQTextFlow::passPages(const TQPlannedPages& pages, std::uint64_t count, bool early) {
    if (early && passHeld_) return;
    const std::uint64_t before = passed_;
    for (; passed_ < count; ++passed_) {
        if (!early && reuse.previousRecordingPages) {
            // Crossing pages only sets the numbering's mark: once for the pages skipped.
            const std::uint64_t next = nextPageToRead(passed_, count);
            if (next > passed_) {
                numbering_.didCrossPage();
                passed_ = next - 1;
                continue;
            }
        }
        TQPlannedPage& page = *pages[passed_];
        ++readInPass_;
        if (early && !page.standsAlone()) {
            passHeld_ = true;
            break;
        }
        if (page.recordsInPostRenderingPass()) recordingPages_.push_back(passed_);
        // A note frame's pass reads where its note's reference landed, maybe on an earlier page:
        // the pages before one that records are settled first.
        if (page.recordsLineItemsInPostRenderingPass())
            for (; settled_ < passed_; ++settled_) pages[settled_]->settleOffsets();
        page.performPostRenderingPass(maps.xrefMap, numbering_, maps.citationMap, maps.storyPointMap);
        page.setDocument(owner_);
    }
    counters_.pagesReadInPass = readInPass_;
    if (finishedPages && (passed_ > before || !early)) finishedPages->pagesFinished(pages, passed_);
}

}  // namespace kavrit
