#include "layout/TQTextFlow.h"

#include "render/core/TQLineNumbers.h"

#include "model/content/TQStory.h"
#include "model/content/TQTextModel.h"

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

TQPlannedPages TQTextFlow::layoutText(TQOperationProgressNotifier* progress) {
    const bool expandStoryPoints = textModel_->story() && textModel_->story()->expandStoryPointsInline();
    TQLineProviderImp lines(TQLineProviderSpec{
        .text = Ref<const AttributedString>(&textModel_->text()),
        .lineCache = nullptr,
        .layoutOwner = owner_,
        .variableProvider = owner_->variableProvider(),
        .noteStreams = owner_->noteStreamContainer(),
        .autotitleResolver = owner_->autotitleResolver(),
        .xrefResolver = xrefResolver,
        .expandStoryPointsInline = expandStoryPoints,
    });
    TQColumnProviderImp columns(*textModel_, *pageMap_, xrefResolver);
    TQNewLayoutEngine engine(TQNewLayoutEngineSpec{
        .lineProvider = &lines,
        .columnProvider = &columns,
        .noteStreams = owner_->noteStreamContainer(),
        .variableProvider = owner_->variableProvider(),
        .xrefResolver = xrefResolver,
        .layoutOwner = owner_,
        .expandStoryPointsInline = expandStoryPoints,
    });
    engine.runLayout(progress);

    TQPlannedPages pages = columns.takePlannedPages();
    owner_->setLastFlowPageCount(pages.size());
    counters_ = {engine.counters(), lines.counters(), pages.size()};
    return pages;
}

void TQTextFlow::performPostRenderingPass(const TQPlannedPages& pages) {
    TQLineNumberingState numbering;
    for (const Ref<TQPlannedPage>& page : pages) {
        page->performPostRenderingPass(maps.xrefMap, numbering, maps.citationMap, maps.storyPointMap);
        page->setDocument(owner_);
    }
}

}  // namespace kavrit
