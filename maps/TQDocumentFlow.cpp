#include "maps/TQDocumentFlow.h"

#include "model/content/TQTextModel.h"

namespace kavrit {

TQDocumentFlow::TQDocumentFlow(const TQTextModel& textModel, TQPageMap& pageMap)
    : textModel_(&textModel), pageMap_(&pageMap), owner_(textModel), autotitleMap_(makeRef<TQAutotitleMap>()) {}

const TQAutotitleSetup* TQDocumentFlow::autotitleSetup() const { return textModel_->autotitleSetup().get(); }

const AttributedString* TQDocumentFlow::documentAttributedString() const { return &textModel_->text(); }

QString TQDocumentFlow::pageNumberStringForOffset(std::uint64_t offset) const {
    if (pages_.empty()) return {};
    const std::uint64_t index = planned_page_index_for_offset_with_array(offset, pages_);
    const TQNewPageModel* page = pages_[std::size_t(index)]->pageModel().get();
    return page ? page->getPageNumberString() : QString();
}

TQPlannedPages TQDocumentFlow::flowUntilSettled() { return flowUntilSettled(Options{}); }

TQPlannedPages TQDocumentFlow::flowUntilSettled(const Options& options) {
    autotitleMap_ = makeRef<TQAutotitleMap>();
    owner_.setAutotitleMap(autotitleMap_.get(), autotitleMap_.get());
    const TQXRefFlowStep step = [&](const TQXRefMapConcrete* previous, const TQRefreshRangeArray*,
                                    TQXRefMapConcrete& map) {
        autotitleMap_->setScheme(textModel_->autotitleSetup());
        autotitleMap_->setTotalTextLength(textModel_->text().length());
        autotitleMap_->resetPointers();
        citationMap_ = options.citationAndStoryPointMaps ? makeRef<TQCitationMap>() : Ref<TQCitationMap>();
        storyPointMap_ = options.citationAndStoryPointMaps ? makeRef<TQStoryPointMap>() : Ref<TQStoryPointMap>();
        TQTextFlow flow(*textModel_, *pageMap_, owner_);
        flow.xrefResolver = previous;
        flow.maps = {&map, citationMap_.get(), storyPointMap_.get()};
        // Every flow lays the whole text out (no line cache yet), so the refresh ranges go unused.
        pages_ = flow.layoutText(options.progress);
        flow.performPostRenderingPass(pages_);
        counters_ = flow.counters();
    };
    cycle_ = TQXRefRunFlowCycle(*this, step, options.mostFlows);
    return pages_;
}

}  // namespace kavrit
