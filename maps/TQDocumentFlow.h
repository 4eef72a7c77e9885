#pragma once
// A whole document flowed until its cross references settle: the flow cycle of TQXRefFlowCycle.h
// over the text flow of layout (TQTextFlow), with the real maps. Each flow lays the text out with
// the document's autotitle map (numbered again every flow) and the previous flow's
// cross-reference map as resolver, then runs the pass after layout into a new cross-reference
// map, citation map and story point map; at most kTQXRefMostFlows flows (Options::mostFlows; the
// preview asks 2). A document whose references change page numbers flows twice; one without
// references once. A text that shows the page total shows the count of the flow before it: while
// a flow's count is not the one it showed, the cycle runs again (at most kTQXRefMostFlows more
// times), taking the lines of the plan before but those of the page totals.
//
// It is the TQXRefMapOwner of its maps until the document model is one: the text model's
// autotitle setup and text, the owner's variable provider, and the page number text of an offset
// in the pages of the flow being walked.
//
// flowUntilSettled lays the text out from nothing (a new autotitle map, no line cache).
// flowAfterDemage is the next flow after edits: the damage (in the text of the last flow, taken
// once from the editable text model) goes to the page map and the autotitle map, and the first
// flow takes every line outside it from the last flow's plan through a line cache (starting on a
// page before the damage and taking the rest of the plan where it continues as before), with the last
// cross-reference map as its resolver; a damage over
// the whole text flows from nothing. In both, a flow after cross-reference targets moved takes
// the lines outside the refresh ranges from the flow before it, unless most of that plan's pages
// lie inside the ranges: then it flows from nothing, the plan before let go first (a plan no flow
// reuses is never held while one runs; what a flow did not take of the plan it reused goes once
// its layout ends, before the pass after layout). With Options::reuseLines off no
// flow takes lines from an earlier plan: what the line cache must equal.
//
// Usage, from any owner of a text model and page map:
//   TQDocumentFlow flow(textModel, pageMap);
//   const TQPlannedPages pages = flow.flowUntilSettled();
//   flow.flowCount();   // 1 without references, 2 when their page numbers changed
//   ... edits ...
//   flow.flowAfterDemage(editable.getDemageAndClear());
//
// Runs on the calling thread; the text model and page map must outlive it and stay unchanged
// while it flows. The pages and maps it answers are kept until the next flowUntilSettled; the
// pages hold the flow owner's cross-reference forwarder, set to the last flow's map as the cycle
// ends, so that a text box laid out again when its page is drawn resolves its references.
//
// With Options::keepShaping a flow keeps the shaping of its whole paragraphs
// (shaping/TQShapedParagraphCache.h, one cache for the life of the flow): a later flow shapes only
// the paragraphs whose text, effective attributes or fonts changed, wherever they moved.

#include "maps/TQAutotitleMap.h"
#include "maps/TQCitationAndStoryPointMaps.h"
#include "maps/TQXRefFlowCycle.h"

#include "layout/TQTextFlow.h"

#include "shaping/TQShapedParagraphCache.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kavrit {

class TQOperationProgressNotifier;

class TQDocumentFlow final : public TQXRefMapOwner {
public:
    struct Options {
        int mostFlows = kTQXRefMostFlows;
        // Null: no progress.
        TQOperationProgressNotifier* progress = nullptr;
        // Off (the preview): no citation or story point maps.
        bool citationAndStoryPointMaps = true;
        // Off: every flow lays the whole text out (flowAfterDemage then flows from nothing).
        bool reuseLines = true;
        // On: whole paragraphs keep their shaping for later flows, up to keptShapingBytes (a
        // program that edits and flows again). Off: every paragraph is shaped anew and the kept
        // shaping is let go (a program that flows a document once gains nothing from keeping it).
        bool keepShaping = false;
        std::uint64_t keptShapingBytes = TQShapedParagraphCache::kDefaultBudgetBytes;
        // Above 0: each flow lays out only this many pages (a preview of the first pages).
        std::uint64_t mostPages = 0;
        // The caret's offset: the lines each flow builds in its paragraph keep what they were set
        // from (TQLineProvider.h), so the first edit there after a flow from nothing (an open)
        // builds no more lines than the next ones. kNotFound for none.
        std::uint64_t keepLineInputsAt = kNotFound;
        // The header or footer being edited (no text: none).
        TQEditableHooter editableHooter;
        // Called before and after each flow of the cycle (after its pass after layout).
        std::function<void()> willFlow;
        std::function<void()> didFlow;
        // Told of each flow's pages as they are finished and passed (TQFinishedPageSink); a later
        // flow of the cycle starts its pages again (willFlow tells). Use with reuseLines off.
        TQFinishedPageSink* finishedPages = nullptr;
    };

    TQDocumentFlow(const TQTextModel& textModel, TQPageMap& pageMap);
    // How many were made in the process, on any thread.
    static std::uint64_t madeCount();

    // The last flow's planned pages (plannedPages(), until the next flow).
    const TQPlannedPages& flowUntilSettled();
    const TQPlannedPages& flowUntilSettled(const Options& options);
    const TQPlannedPages& flowAfterDemage(TQTextModelDemage demage);
    const TQPlannedPages& flowAfterDemage(TQTextModelDemage demage, const Options& options);
    // The next flow after a restyle that changed no characters: the lines of the paragraphs
    // (ascending, disjoint; TQEditableTextModel::takeRestyledParagraphs) are laid out again as
    // refresh ranges, every other line and page is taken from the last plan (or from previous, a
    // plan of the same text that a partial flow replaced) as after an edit; the page ranges and
    // autotitles starting inside a paragraph are made anew (a page range whose page style resolves
    // otherwise has every paragraph restyled: the first range too, as the damage reaches its end).
    const TQPlannedPages& flowAfterRestyle(const std::vector<Range>& paragraphs, const Options& options,
                                           const TQPlannedPages* previous = nullptr);

    int flowCount() const { return cycle_.flows; }
    bool settled() const { return cycle_.settled; }
    const TQXRefFlowCycleResult& lastCycle() const { return cycle_; }
    const Ref<TQXRefMapConcrete>& xrefMap() const { return cycle_.map; }
    // Null when the options asked for none.
    const Ref<TQCitationMap>& citationMap() const { return citationMap_; }
    const Ref<TQStoryPointMap>& storyPointMap() const { return storyPointMap_; }
    TQAutotitleMap& documentAutotitleMap() { return *autotitleMap_; }
    // The layout owner and page document of the flows (its variable provider may be set).
    TQTextFlowOwner& flowOwner() { return owner_; }
    // Counters of the last flow, and of every flow of the last cycle in order.
    const TQTextFlowCounters& counters() const { return counters_; }
    const std::vector<TQTextFlowCounters>& cycleCounters() const { return cycleCounters_; }
    // The wall time of every flow of the last cycle (layout and the pass after it), in order.
    const std::vector<std::int64_t>& cycleNanoseconds() const { return cycleNanoseconds_; }
    const TQPlannedPages& plannedPages() const { return pages_; }
    // Lets the last plan go, keeping the maps (a program that reads only them): the next flow
    // after edits then flows from nothing.
    void releasePlannedPages() {
        pages_.clear();
        recordingPages_.reset();
    }
    const TQShapedParagraphCache& shapedParagraphs() const { return shapedParagraphs_; }
    // The first page of the last cycle's plan that may differ from the plan before it: the pages
    // before it are the objects of the plan before, at the same offsets (the flows took them over
    // from it). 0 after a flow from nothing; at most the smaller of the two page counts.
    std::uint64_t firstPageChanged() const { return firstPageChanged_; }
    // The owner the cross-reference maps of later cycles are made with (null: the flow itself);
    // not retained.
    void setXRefMapOwner(const TQXRefMapOwner* owner) { xrefMapOwner_ = owner; }

    // ---- TQXRefMapOwner
    const TQAutotitleSetup* autotitleSetup() const override;
    const TQTextVariableProvider* variableProvider() const override { return owner_.variableProvider(); }
    const TQAutotitleMap* autotitleMap() const override { return autotitleMap_.get(); }
    QString pageNumberStringForOffset(std::uint64_t offset) const override;
    const AttributedString* documentAttributedString() const override;

private:
    // reuse: the first flow's line cache over the last plan, with the damage, or outside the
    // restyled ranges when they are given.
    const TQPlannedPages& flow(const TQTextModelDemage* reuse, const Options& options,
                               Ref<TQRefreshRangeArray> restyled = nullptr);

    const TQTextModel* textModel_;
    TQPageMap* pageMap_;
    TQTextFlowOwner owner_;
    Ref<TQAutotitleMap> autotitleMap_;
    TQPlannedPages pages_;
    // The pages of pages_ that recorded in their pass (TQTextFlow::recordingPages); null when
    // pages_ did not come from this flow's pass.
    std::optional<std::vector<std::uint64_t>> recordingPages_;
    Ref<TQCitationMap> citationMap_;
    Ref<TQStoryPointMap> storyPointMap_;
    TQXRefFlowCycleResult cycle_;
    TQTextFlowCounters counters_;
    std::vector<TQTextFlowCounters> cycleCounters_;
    std::vector<std::int64_t> cycleNanoseconds_;
    std::uint64_t firstPageChanged_ = 0;
    // The text length of the last flow (0 before the first).
    std::uint64_t flowedTextLength_ = 0;
    const TQXRefMapOwner* xrefMapOwner_ = nullptr;
    TQShapedParagraphCache shapedParagraphs_;
};

}  // namespace kavrit
