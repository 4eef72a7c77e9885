#pragma once
// The runner of text flows over an editable text model, standing for the document model
// controller until there is one: the model's controller (textNeedsReflow marks a flow as
// pending), the owner of the document's lasting page map and document flow. flowText runs the
// pending flow: the first from nothing, every later one over the damage taken once from the
// model with getDemageAndClear (TQDocumentFlow::flowAfterDemage: the page map, the autotitle map
// and a line cache over the last plan get it). The model's other reports are counted.
//
// Usage:
//   TQTextFlowRunner runner(*editable, paperSize);   // registers as the model's controller
//   runner.flowText();
//   editable->textWrapper().insertCharactersAtOffset(QStringLiteral("x"), 100);
//   runner.flowText();   // one paragraph built again
//   runner.counters().linesReused();
//
// Main thread only, as the model; the model must outlive the runner, which unregisters itself
// (keeping the model's undo manager) when destroyed.

#include "document/TQEditableTextModel.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQPageMap.h"

#include "model/strings/TQTextModelController.h"

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <memory>

namespace kavrit {

class TQTextFlowRunner final : public TQTextModelController {
public:
    TQTextFlowRunner(TQEditableTextModel& model, Size paperSize, TQUndoManager* undoManager = nullptr);
    ~TQTextFlowRunner() override;
    TQTextFlowRunner(const TQTextFlowRunner&) = delete;
    TQTextFlowRunner& operator=(const TQTextFlowRunner&) = delete;

    // flowText: the planned pages of the flow (the last ones when nothing was pending).
    const TQPlannedPages& flowText(const TQDocumentFlow::Options& options = {});
    bool flowPending() const { return flowPending_ || !flowed_; }
    // The damage the last flow was given ((0, 0, 0) for the first).
    const TQTextModelDemage& lastDemage() const { return lastDemage_; }

    const TQPlannedPages& plannedPages() const { return flow_->plannedPages(); }
    const TQTextFlowCounters& counters() const { return flow_->counters(); }
    TQDocumentFlow& documentFlow() { return *flow_; }
    TQPageMap& pageMap() { return *pageMap_; }
    TQEditableTextModel& model() { return *model_; }

    // ---- TQTextModelController
    void noteStreamContainerChanged() override { ++otherReports_; }
    void numberingSchemeChanged() override { ++otherReports_; }
    void textNeedsReflow() override { flowPending_ = true; }
    void styleSetChanged() override { ++otherReports_; }
    void documentIndexesChanged() override { ++otherReports_; }
    std::uint64_t otherReports() const { return otherReports_; }

private:
    TQEditableTextModel* model_;
    Ref<TQPageMap> pageMap_;
    std::unique_ptr<TQDocumentFlow> flow_;
    TQTextModelDemage lastDemage_;
    bool flowPending_ = false;
    bool flowed_ = false;
    std::uint64_t otherReports_ = 0;
};

}  // namespace kavrit
