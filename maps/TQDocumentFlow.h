#pragma once
// A whole document flowed until its cross references settle: the flow cycle of TQXRefFlowCycle.h
// over the text flow of layout (TQTextFlow), with the real maps. Each flow lays the text out with
// the document's autotitle map (numbered again every flow) and the previous flow's
// cross-reference map as resolver, then runs the pass after layout into a new cross-reference
// map, citation map and story point map; at most kTQXRefMostFlows flows (Options::mostFlows; the
// preview asks 2). A document whose references change page numbers flows twice; one without
// references once.
//
// It is the TQXRefMapOwner of its maps until the document model is one: the text model's
// autotitle setup and text, the owner's variable provider, and the page number text of an offset
// in the pages of the flow being walked. Until the note layout keeps note line caches, the
// damage of a note's lines is dropped (every flow lays the whole text out).
//
// Usage, from any owner of a text model and page map:
//   TQDocumentFlow flow(textModel, pageMap);
//   const TQPlannedPages pages = flow.flowUntilSettled();
//   flow.flowCount();   // 1 without references, 2 when their page numbers changed
//
// Runs on the calling thread; the text model and page map must outlive it and stay unchanged
// while it flows. The pages and maps it answers are kept until the next flowUntilSettled.

#include "maps/TQAutotitleMap.h"
#include "maps/TQCitationAndStoryPointMaps.h"
#include "maps/TQXRefFlowCycle.h"

#include "layout/TQTextFlow.h"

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
    };

    TQDocumentFlow(const TQTextModel& textModel, TQPageMap& pageMap);

    // The last flow's planned pages.
    TQPlannedPages flowUntilSettled();
    TQPlannedPages flowUntilSettled(const Options& options);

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
    // Counters of the last flow.
    const TQTextFlowCounters& counters() const { return counters_; }

    // ---- TQXRefMapOwner
    const TQAutotitleSetup* autotitleSetup() const override;
    const TQTextVariableProvider* variableProvider() const override { return owner_.variableProvider(); }
    const TQAutotitleMap* autotitleMap() const override { return autotitleMap_.get(); }
    QString pageNumberStringForOffset(std::uint64_t offset) const override;
    const AttributedString* documentAttributedString() const override;

private:
    const TQTextModel* textModel_;
    TQPageMap* pageMap_;
    TQTextFlowOwner owner_;
    Ref<TQAutotitleMap> autotitleMap_;
    TQPlannedPages pages_;
    Ref<TQCitationMap> citationMap_;
    Ref<TQStoryPointMap> storyPointMap_;
    TQXRefFlowCycleResult cycle_;
    TQTextFlowCounters counters_;
};

}  // namespace kavrit
