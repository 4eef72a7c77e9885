#pragma once
// The text flow of a whole document, as the document model controller will run it: for one
// layout run it makes a line provider over the text model's main text (with a line cache over the
// previous run's planned pages when the flow is given them, TQLineCache.h, and a splice that lets
// the run start late and stop early, TQPlanSplice.h), a column provider over the page map and a
// layout engine, runs the engine (with the progress
// notifier, when given, inside the operation "Document rendering"), takes the planned pages,
// records their count as the owner's lastFlowPageCount, and runs the pass after layout over every
// planned page in page order (cross-reference targets, citations, story points and line numbers
// go to the maps given, or nowhere).
//
// TQTextFlowOwner is the layout owner and page document a flow has until the document model is
// one: the page count of the last flow (the page totals of headers and footers, and of the text,
// whose run shows the count of the run before it: pageTotalMoved tells when the two differ), whether
// the text shows a page total, the autotitle map
// of the run (interfaces; null for none), the variable provider (null for none), the text model's
// note streams and the cross-reference resolver that the flow's pages hold (TQXRefMapForwarder).
// Every planned page of a flow is given it as its document.
//
// A flow runs on one thread; the text model, page map and maps must outlive it and stay unchanged
// while it runs. The planned pages it answers are the caller's.

#include "layout/TQColumnProvider.h"
#include "layout/TQLineProvider.h"
#include "layout/TQNewLayoutEngine.h"
#include "layout/TQPageMap.h"
#include "layout/TQPlannedPage.h"
#include "layout/TQPostRenderingMaps.h"

#include "strikes/TQLineNumbers.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "base/TQRefreshRangeArray.h"
#include "base/TQValueTypes.h"

#include <atomic>
#include <cstdint>

namespace kavrit {

class TQAutotitleHooterResolver;
class TQAutotitleResolver;
class TQOperationProgressNotifier;
class TQTextModel;
class TQTextVariableProvider;
class TQXReferenceResolver;

// The cross-reference resolver that lines, text boxes and pages keep: it answers through the map
// set last, so that a box's text laid out again when its page is drawn, after the flow, reads the
// document's map and never the flow's own, which dies with the flow. Only finished maps are set
// (they are then only read, on any thread); null answers nothing.
class TQXRefMapForwarder final : public TQXReferenceResolver {
public:
    void setMap(const TQXReferenceResolver* map) { map_.store(map, std::memory_order_release); }
    const TQXReferenceResolver* map() const { return map_.load(std::memory_order_acquire); }

    const TQXRefItem* xRefItemForKey(const QString& key) const override {
        const TQXReferenceResolver* m = map();
        return m ? m->xRefItemForKey(key) : nullptr;
    }
    const TQXRefItem* referenceItemForKey(const QString& uniqueID) const override {
        const TQXReferenceResolver* m = map();
        return m ? m->referenceItemForKey(uniqueID) : nullptr;
    }
    const TQAutotitleSetup* autotitleSetup() const override {
        const TQXReferenceResolver* m = map();
        return m ? m->autotitleSetup() : nullptr;
    }
    const TQTextVariableProvider* variableProvider() const override {
        const TQXReferenceResolver* m = map();
        return m ? m->variableProvider() : nullptr;
    }

private:
    std::atomic<const TQXReferenceResolver*> map_{nullptr};
};

class TQTextFlowOwner final : public TQLayoutProcessOwner, public TQPlannedPageOwner {
public:
    explicit TQTextFlowOwner(const TQTextModel& textModel) : textModel_(&textModel) {}
    const TQAutotitleSetup* autotitleSetup() const override;
    // ---- TQPlannedPageOwner
    const TQTextVariableProvider* variableProvider() const override { return variableProvider_; }
    const TQLayoutProcessOwner* layoutProcessOwner() const override { return this; }
    std::uint64_t lastFlowPageCount() const override { return lastFlowPageCount_; }
    bool textShowsPageTotal() const override { return textShowsPageTotal_; }
    TQAutotitleResolver* autotitleResolver() const override { return autotitleMap_; }
    TQAutotitleHooterResolver* autotitleHooterResolver() const override { return autotitleHooterMap_; }
    const TQNoteStreamContainer* noteStreamContainer() const override;
    // The forwarder to the map last set (TQXRefMapForwarder).
    const TQXReferenceResolver* xrefResolver() const override { return &xrefs_; }
    // A flow sets its resolver as it starts (TQTextFlow::layoutText); the caller then sets the map
    // its pages are drawn with, which must outlive their drawing (null: references unresolved).
    void setXRefMap(const TQXReferenceResolver* map) { xrefs_.setMap(map); }
    void setVariableProvider(const TQTextVariableProvider* provider) { variableProvider_ = provider; }

    void setLastFlowPageCount(std::uint64_t count) { lastFlowPageCount_ = count; }
    void setTextShowsPageTotal(bool shows) { textShowsPageTotal_ = shows; }
    void setAutotitleMap(TQAutotitleResolver* map, TQAutotitleHooterResolver* hooterMap) {
        autotitleMap_ = map;
        autotitleHooterMap_ = hooterMap;
    }
    const TQTextModel& textModel() const { return *textModel_; }

private:
    const TQTextModel* textModel_;
    const TQTextVariableProvider* variableProvider_ = nullptr;
    std::uint64_t lastFlowPageCount_ = 0;
    bool textShowsPageTotal_ = false;
    TQAutotitleResolver* autotitleMap_ = nullptr;
    TQAutotitleHooterResolver* autotitleHooterMap_ = nullptr;
    TQXRefMapForwarder xrefs_;
};

// Where the pass after layout reports; each may be null.
struct TQTextFlowMaps {
    TQXRefPageRecording* xrefMap = nullptr;
    TQCitationMapRecording* citationMap = nullptr;
    TQStoryPointMapRecording* storyPointMap = nullptr;
};

// What a flow may take of the previous run: its planned pages with the damage of the edits since
// (in the previous run's text), or refresh ranges (then the damage is ignored). No pages: a flow
// from nothing. The page map and autotitle map get the damage from the caller, before the flow.
struct TQTextFlowReuse {
    const TQPlannedPages* previousPages = nullptr;
    TQTextModelDemage demage;
    Ref<TQRefreshRangeArray> refreshRanges;
    // The previous pages that did more than cross in the pass they went through, given this
    // flow's owner (TQTextFlow::recordingPages of the flow that made them); null: not known. The
    // pages the run takes whole from the previous plan are then passed by it without being read.
    const std::vector<std::uint64_t>* previousRecordingPages = nullptr;
};

// What the last flow did; tests and benchmarks read it.
struct TQTextFlowCounters {
    TQLayoutEngineCounters engine;
    TQLineProviderCounters lines;
    std::uint64_t pages = 0;
    // Notes laid out (not taken from their own caches) during the run.
    std::uint64_t notesLaidOut = 0;
    // Pages passed and told to the finished-page sink before the run ended.
    std::uint64_t pagesPassedEarly = 0;
    // Pages whose main lines are not the previous run's page of the same index, line for line,
    // plus the previous run's pages that are gone; every page of a flow from nothing.
    std::uint64_t pagesChanged = 0;
    bool usedLineCache = false;
    // The pages taken whole from the previous run: those before the page the run started from,
    // and those from the page where it found the plan continuing as before (TQPlanSplice.h).
    std::uint64_t pagesTakenWhole = 0;
    // Pages the pass after layout read (those taken whole and known not to record are not).
    std::uint64_t pagesReadInPass = 0;

    std::uint64_t linesReused() const { return lines.linesFromCache; }
    std::uint64_t linesBuilt() const { return lines.linesBuilt; }
    std::uint64_t paragraphsShaped() const { return lines.paragraphsShaped; }
};

// The count of pagesChanged: pages of after that differ from before's page of the same index.
std::uint64_t TQCountChangedPages(const TQPlannedPages& before, const TQPlannedPages& after);

// Told of a run's pages as they are finished and through the pass after layout, before the run
// ends: pages [0, count) of pages (the run's list, still growing) stay as they are for the rest
// of the run. Counts rise; the last call, as the pass ends, has every page. Pages are passed
// early while each stands alone (TQPlannedPage::standsAlone); from the first that does not, the
// rest wait for the end of the run.
class TQFinishedPageSink {
public:
    virtual ~TQFinishedPageSink() = default;
    virtual void pagesFinished(const TQPlannedPages& pages, std::uint64_t count) = 0;
};

class TQTextFlow final {
public:
    // The page map is the document's lasting one (its paper size set by the caller).
    TQTextFlow(const TQTextModel& textModel, TQPageMap& pageMap, TQTextFlowOwner& owner);

    // The map the run resolves references with: the owner's forwarder is set to it as the run
    // starts, and the pages hold the forwarder.
    const TQXReferenceResolver* xrefResolver = nullptr;
    TQTextFlowMaps maps;
    TQTextFlowReuse reuse;
    // The pages laid out: at most this many (0: the whole text; TQNewLayoutEngineSpec).
    std::uint64_t mostPages = 0;
    // The header or footer being edited, laid out from its live text on its page.
    TQEditableHooter editableHooter;
    // Null: the pages are known only once the run ends. Not with reuse or mostPages.
    TQFinishedPageSink* finishedPages = nullptr;
    // The shaping of paragraphs kept between runs (TQShapedParagraphCache.h); null for none.
    TQShapedParagraphCache* shapedParagraphs = nullptr;
    // The lines built in the paragraph holding this offset keep their inputs for the next edit's
    // flow (TQLineProviderSpec::keepInputsAt); kNotFound for none.
    std::uint64_t keepLineInputsAt = kNotFound;

    // flowText: the planned pages of the whole text (layoutText, then performPostRenderingPass).
    TQPlannedPages flowText(TQOperationProgressNotifier* progress);
    // The two halves, for owners that need the pages while the pass runs (the page of an offset):
    // the layout run, which records the page count; the pass over every page in page order into
    // the maps, each page given the owner as its document (with a sink, the pages the run passed
    // early are not passed again).
    TQPlannedPages layoutText(TQOperationProgressNotifier* progress);
    void performPostRenderingPass(const TQPlannedPages& pages);

    const TQTextFlowCounters& counters() const { return counters_; }
    // The text shows a page total, and the run's page count is not the one it showed (the count
    // of the run before it): another run shows the count.
    bool pageTotalMoved() const { return pageTotalMoved_; }
    // The pages the last pass did more than cross (TQPlannedPage::recordsInPostRenderingPass),
    // ascending; what a later flow over these pages takes as reuse.previousRecordingPages.
    const std::vector<std::uint64_t>& recordingPages() const { return recordingPages_; }

private:
    // The pass over pages [passed_, count); with early, only while each stands alone.
    void passPages(const TQPlannedPages& pages, std::uint64_t count, bool early);
    // The first page from index on that the pass reads: index itself, unless it lies in the pages
    // taken whole, where the next one that records (or the end of the pages taken).
    std::uint64_t nextPageToRead(std::uint64_t index, std::uint64_t count) const;

    const TQTextModel* textModel_;
    TQPageMap* pageMap_;
    TQTextFlowOwner* owner_;
    TQTextFlowCounters counters_;
    // The pass's progress: pages passed, pages settled before them, the line numbering.
    std::uint64_t passed_ = 0;
    std::uint64_t settled_ = 0;
    bool passHeld_ = false;
    TQLineNumberingState numbering_;
    std::vector<std::uint64_t> recordingPages_;
    // The pages of the run taken whole from the previous plan: [0, takenBefore_) and
    // [takenFrom_, end); only when the previous recording pages are known.
    std::uint64_t takenBefore_ = 0;
    std::uint64_t takenFrom_ = ~std::uint64_t(0);
    std::uint64_t readInPass_ = 0;
    bool pageTotalMoved_ = false;
};

}  // namespace kavrit
