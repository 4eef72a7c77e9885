/*
 * Flows the text only when a reflow was asked for, the model has damage or nothing was flowed yet;
 * otherwise the last planned pages are returned as they are.
 */
#include "document/TQTextFlowRunner.h"

namespace kavrit {

TQTextFlowRunner::TQTextFlowRunner(TQEditableTextModel& model, Size paperSize, TQUndoManager* undoManager)
    : model_(&model), pageMap_(makeRef<TQPageMap>()) {
    pageMap_->setPaperSize(paperSize, false);
    flow_ = std::make_unique<TQDocumentFlow>(model, *pageMap_);
    model.setControllerUndoManager(this, undoManager ? undoManager : model.undoManager());
}

TQTextFlowRunner::~TQTextFlowRunner() {
    // Another controller may have replaced this one, and its registration must stay.
    if (model_->controller() == this) model_->setControllerUndoManager(nullptr, model_->undoManager());
}

const TQPlannedPages& TQTextFlowRunner::flowText(const TQDocumentFlow::Options& options) {
    if (flowed_ && !flowPending_ && !model_->hasDemage()) return flow_->plannedPages();
    // The damage is taken once, whatever the flow does with it.
    lastDemage_ = model_->getDemageAndClear();
    if (flowed_) {
        flow_->flowAfterDemage(lastDemage_, options);
    } else {
        // The first flow covers the whole text, so the damage taken above is not reported as its
        // input.
        lastDemage_ = {};
        flow_->flowUntilSettled(options);
    }
    flowed_ = true;
    flowPending_ = false;
    return flow_->plannedPages();
}

}  // namespace kavrit
