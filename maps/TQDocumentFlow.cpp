#include "maps/TQDocumentFlow.h"

#include "model/content/TQTextModel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

namespace kavrit {

namespace {

std::atomic<std::uint64_t> documentFlowsMade{0};

// The plan's pages whose text lies wholly inside one refresh range: they have no line to give.
std::uint64_t pagesInsideRefreshRanges(const TQPlannedPages& pages, const TQRefreshRangeArray& ranges) {
    std::uint64_t inside = 0;
    // The pages come in text order: the range of a page's start only moves on.
    std::uint64_t k = 0;
    for (const Ref<TQPlannedPage>& page : pages) {
        const std::uint64_t start = page->logicalOffset(), end = page->logicalEnd();
        while (k + 2 < ranges.pointCount() && ranges.pointAtIndex(k + 1) <= start) ++k;
        if (end <= start || k + 1 >= ranges.pointCount()) continue;
        const bool refreshed = ((k & 1) != 0) != ranges.firstRangeReferesh();
        if (refreshed && start >= ranges.pointAtIndex(k) && end <= ranges.pointAtIndex(k + 1)) ++inside;
    }
    return inside;
}

// A flow after targets moved takes the lines outside the refresh ranges from the plan before it,
// which it holds all through: when most of that plan's pages lie inside the ranges (a paragraph
// of many references), it has little to give for what it holds, and the flow lays out from
// nothing.
bool worthReusing(const TQPlannedPages& pages, const TQRefreshRangeArray& ranges) {
    return pagesInsideRefreshRanges(pages, ranges) * 2 <= pages.size();
}

}  // namespace

std::uint64_t TQDocumentFlow::madeCount() { return documentFlowsMade.load(std::memory_order_relaxed); }

TQDocumentFlow::TQDocumentFlow(const TQTextModel& textModel, TQPageMap& pageMap)
    : textModel_(&textModel), pageMap_(&pageMap), owner_(textModel), autotitleMap_(makeRef<TQAutotitleMap>()) {
    documentFlowsMade.fetch_add(1, std::memory_order_relaxed);
}

const TQAutotitleSetup* TQDocumentFlow::autotitleSetup() const { return textModel_->autotitleSetup().get(); }

const AttributedString* TQDocumentFlow::documentAttributedString() const { return &textModel_->text(); }

QString TQDocumentFlow::pageNumberStringForOffset(std::uint64_t offset) const {
    if (pages_.empty()) return {};
    const std::uint64_t index = planned_page_index_for_offset_with_array(offset, pages_);
    const TQNewPageModel* page = pages_[std::size_t(index)]->pageModel().get();
    return page ? page->getPageNumberString() : QString();
}

const TQPlannedPages& TQDocumentFlow::flowUntilSettled() { return flowUntilSettled(Options{}); }

const TQPlannedPages& TQDocumentFlow::flowUntilSettled(const Options& options) { return flow(nullptr, options); }

const TQPlannedPages& TQDocumentFlow::flowAfterDemage(TQTextModelDemage demage) {
    return flowAfterDemage(demage, Options{});
}

const TQPlannedPages& TQDocumentFlow::flowAfterDemage(TQTextModelDemage demage, const Options& options) {
    pageMap_->applyDemage(demage.start, demage.end, demage.delta);
    const bool whole = !demage.cosmetic && demage.start == 0 && demage.end >= flowedTextLength_;
    if (pages_.empty() || whole || !options.reuseLines) return flow(nullptr, options);
    autotitleMap_->applyDemage(demage);
    return flow(&demage, options);
}

const TQPlannedPages& TQDocumentFlow::flowAfterRestyle(const std::vector<Range>& paragraphs, const Options& options,
                                                       const TQPlannedPages* previous) {
    if (previous) {
        pages_ = *previous;
        recordingPages_.reset();
    }
    const std::uint64_t length = textModel_->text().length();
    if (pages_.empty() || !options.reuseLines || length != flowedTextLength_) {
        pageMap_->applyDemage(0, flowedTextLength_, std::int64_t(length) - std::int64_t(flowedTextLength_));
        return flow(nullptr, options);
    }
    auto ranges = makeRef<TQRefreshRangeArray>(length);
    for (const Range& r : paragraphs) {
        pageMap_->applyDemage(r.location, MaxRange(r), 0);
        autotitleMap_->applyDemage(TQTextModelDemage{.start = r.location, .end = MaxRange(r)});
        ranges->addRefreshRange(r);
    }
    const TQTextModelDemage none{};
    return flow(&none, options, std::move(ranges));
}

const TQPlannedPages& TQDocumentFlow::flow(const TQTextModelDemage* reuse, const Options& options,
                                           Ref<TQRefreshRangeArray> restyled) {
    shapedParagraphs_.setBudgetBytes(options.keepShaping ? options.keptShapingBytes : 0);
    if (!reuse) {
        autotitleMap_ = makeRef<TQAutotitleMap>();
        owner_.setAutotitleMap(autotitleMap_.get(), autotitleMap_.get());
    }
    cycleCounters_.clear();
    cycleNanoseconds_.clear();
    const std::uint64_t previousPageCount = pages_.size();
    // Each flow takes the pages before the one it resumed from as they were.
    std::uint64_t firstChanged = previousPageCount;
    bool pageTotalMoved = false;
    const TQXRefFlowStep step = [&](const TQXRefMapConcrete* previous, TQRefreshRangeArray* refresh,
                                    TQXRefMapConcrete& map) {
        if (options.willFlow) options.willFlow();
        const auto started = std::chrono::steady_clock::now();
        autotitleMap_->setScheme(textModel_->autotitleSetup());
        autotitleMap_->setTotalTextLength(textModel_->text().length());
        autotitleMap_->resetPointers();
        citationMap_ = options.citationAndStoryPointMaps ? makeRef<TQCitationMap>() : Ref<TQCitationMap>();
        storyPointMap_ = options.citationAndStoryPointMaps ? makeRef<TQStoryPointMap>() : Ref<TQStoryPointMap>();
        TQTextFlow flow(*textModel_, *pageMap_, owner_);
        flow.xrefResolver = previous;
        flow.mostPages = options.mostPages;
        flow.keepLineInputsAt = options.keepLineInputsAt;
        flow.editableHooter = options.editableHooter;
        flow.finishedPages = options.finishedPages;
        flow.shapedParagraphs = options.keepShaping ? &shapedParagraphs_ : nullptr;
        if (options.keepShaping) shapedParagraphs_.startRun();
        flow.maps = {&map, citationMap_.get(), storyPointMap_.get()};
        // The first flow after edits reuses the last plan outside the damage; a later flow of the
        // cycle the plan before it outside the refresh ranges.
        // A plan not reused is let go before the flow.
        TQPlannedPages last = std::move(pages_);
        const std::optional<std::vector<std::uint64_t>> lastRecording = std::exchange(recordingPages_, std::nullopt);
        if (options.reuseLines && refresh && worthReusing(last, *refresh)) {
            flow.reuse = {&last, {}, Ref<TQRefreshRangeArray>(refresh)};
        } else if (options.reuseLines && restyled && !refresh) {
            flow.reuse = {&last, {}, std::exchange(restyled, nullptr)};
        } else if (options.reuseLines && reuse && !refresh) {
            flow.reuse = {&last, *reuse, nullptr};
        } else {
            last.clear();
        }
        if (flow.reuse.previousPages && lastRecording) flow.reuse.previousRecordingPages = &*lastRecording;
        pages_ = flow.layoutText(options.progress);
        pageTotalMoved = flow.pageTotalMoved();
        // What the new plan did not take of the last one goes before the pass after layout.
        last.clear();
        flow.performPostRenderingPass(pages_);
        recordingPages_ = flow.recordingPages();
        // The previous map goes after the step; the cycle's last map is set when it ends.
        owner_.setXRefMap(nullptr);
        counters_ = flow.counters();
        firstChanged = std::min(firstChanged, counters_.usedLineCache ? counters_.engine.resumedAtPage : 0);
        cycleCounters_.push_back(counters_);
        cycleNanoseconds_.push_back(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count());
        if (options.didFlow) options.didFlow();
    };
    // After edits the last cycle's map resolves the references of the first flow.
    cycle_ = TQXRefRunFlowCycle(xrefMapOwner_ ? *xrefMapOwner_ : *this, step, options.mostFlows,
                                reuse ? cycle_.map : Ref<TQXRefMapConcrete>());
    // The text's page totals show the count of the flow before: while the count moves, the text
    // flows again with the last plan's lines and map (not when the flows stopped after mostPages
    // short of the text's end, whose count is not the document's).
    const auto laidOutWhole = [&] {
        return options.mostPages == 0 || pages_.size() < options.mostPages ||
               pages_.back()->logicalEnd() >= textModel_->text().length();
    };
    const TQTextModelDemage none{};
    for (int again = 0; pageTotalMoved && laidOutWhole() && again < kTQXRefMostFlows; ++again) {
        reuse = options.reuseLines ? &none : nullptr;
        const int flowsBefore = cycle_.flows;
        cycle_ = TQXRefRunFlowCycle(xrefMapOwner_ ? *xrefMapOwner_ : *this, step, options.mostFlows, cycle_.map);
        cycle_.flows += flowsBefore;
    }
    // The pages are drawn with the map of the last flow, which stays until the next cycle.
    owner_.setXRefMap(cycle_.map.get());
    flowedTextLength_ = textModel_->text().length();
    firstPageChanged_ = std::min<std::uint64_t>(firstChanged, pages_.size());
    return pages_;
}

}  // namespace kavrit
