#pragma once
// The page layout loop. It asks the line provider for the line at the current text offset, the
// column provider for the column to put it in, and decides where the line goes: into the current
// column, or into a later one after the current column is flushed. Around that decision it applies
// the paragraph keep rules (the first lines together, the last lines together, a paragraph with
// the next one's first lines, 255 = the whole paragraph), places wrappable inline elements, lays a
// refused table below the wrapping zones it meets, carries out page, page-style, section and
// column breaks, and balances a flachta's columns before a page, page-style or section break and
// at the end when its section asks for it. It works by retry: a step that cannot place the line
// changes the situation (a new column, lines pulled back) and the next iteration asks again at
// the offset, which the keep rules may have moved back.
//
// An empty column takes any line, however tall, except in an experimental flachta (a same-page
// section), which is then abandoned and the section restarts on a new page, and except a line
// whose notes may not be separated from it while leftover note chunks wait.
//
// Notes: a line with note references is placed together with the part of its notes that must stay
// with it (by the stream's splitting permission; nothing for a stream whose notes may separate),
// the first footnote and bottom note of a column costing the divider; a line that does not fit
// with its notes moves on with them. Footnote and bottom-note chunks go into the column or wait
// as leftovers for the following columns, in order, before any chunks of later lines; endnotes
// are gathered and laid out after the last line, stream by stream, the first under the endnote
// divider. A line moved to another page is built again when its note numbers change (notes
// numbered per page). The loop cannot spin: after
// kTQLayoutMostAttemptsAtOneOffset iterations at one offset without progress, the line is placed
// in the current column as an empty column would take it (logged once a run); balancing and the
// flushes for notes have their own bounds (TQLayoutLimits.h). With a progress
// notifier it reports the percentage of the text every 513 iterations under "Rendering
// document..."; without one nothing is reported.
//
// One engine serves one run on one thread; results are in the column provider.

#include "layout/TQColumnProvider.h"
#include "layout/TQLineProvider.h"
#include "layout/TQListSymbol.h"
#include "layout/TQNoteChunkArray.h"
#include "layout/TQNoteState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kavrit {

class TQNoteStreamContainer;
class TQOperationProgressNotifier;
class TQTextVariableProvider;
class TQXReferenceResolver;

// Progress is reported every this many iterations.
inline constexpr std::uint64_t kTQLayoutProgressInterval = 513;

// What a run did; tests and benchmarks read it.
struct TQLayoutEngineCounters {
    std::uint64_t iterations = 0;
    std::uint64_t linesPlaced = 0;
    std::uint64_t linesPulledBack = 0;
    std::uint64_t flachtasBalanced = 0;
    std::uint64_t flachtasAbandoned = 0;
    std::uint64_t forcedPlacements = 0;  // the spin guard
    std::uint64_t noteChunksPlaced = 0;
    std::uint64_t noteChunksLeftOver = 0;  // chunks that waited for a later column
    std::uint64_t linesMovedForNotes = 0;  // lines that moved on because of their notes
    // The page index from which the previous run's pages were taken; all ones when none were.
    std::uint64_t splicedAtPage = ~std::uint64_t(0);
    // The page index the run started from (0: the beginning).
    std::uint64_t resumedAtPage = 0;
};

// initWithLineProvider:columnProvider:noteStreams:variableProvider:xrefResolver:layoutOwner:...;
// every pointer but the two providers may be null; all must outlive the engine.
struct TQNewLayoutEngineSpec {
    TQLineProvider* lineProvider = nullptr;
    TQColumnProvider* columnProvider = nullptr;
    const TQNoteStreamContainer* noteStreams = nullptr;
    const TQTextVariableProvider* variableProvider = nullptr;
    const TQXReferenceResolver* xrefResolver = nullptr;
    const TQLayoutProcessOwner* layoutOwner = nullptr;
    bool expandStoryPointsInline = false;
    // The run ends once this many pages are laid out whole (0: the whole text); the text after
    // them is not laid out.
    std::uint64_t mostPages = 0;
    // A relayout's previous plan: the run stops at the first page that continues as the previous
    // run's did and takes the rest of it (TQPlanSplice.h). Null: the whole text is laid out.
    TQPlanSplice* splice = nullptr;
};

class TQNewLayoutEngine final {
public:
    explicit TQNewLayoutEngine(TQNewLayoutEngineSpec spec);
    TQNewLayoutEngine(const TQNewLayoutEngine&) = delete;
    TQNewLayoutEngine& operator=(const TQNewLayoutEngine&) = delete;

    // Lays out the whole text; progress is null for none.
    void runLayout(TQOperationProgressNotifier* progress);

    Ref<TQEngineStateSnapshot> engineStateSnapshot() const;
    void setEngineStateSnapshot(const TQEngineStateSnapshot& snapshot);

    const TQLayoutEngineCounters& counters() const { return counters_; }

    // ---- note placement (also driven by tests)
    struct GeneratedNotes {
        TQNoteChunkArray chunks;
        double requiredHeight = 0;
        bool hasFootnotes = false;
        bool hasBottomNotes = false;
        bool hasEndnotes = false;
    };
    GeneratedNotes generateNotes(const TQLineNotes& notes, TQPlannedColumn* column);
    void pushNoteChunks(const TQNoteChunkArray& chunks);
    // Answers the number of records placed.
    std::uint64_t pushNoteChunksWithNoteChunkArray(std::span<const TQNoteChunkRecord> records, TQPlannedColumn* column);
    bool hasLeftoverNoteChunks() const { return leftoverLines_.count() > 0; }
    void pushLeftoverNoteLines();
    void pushEndnotes(const TQLineNotes& notes);
    void flushEndnotes(std::uint64_t offset);
    const TQNoteChunkArray& leftoverLines() const { return leftoverLines_; }
    const TQEndnoteArray& endNotes() const { return endNotes_; }

private:
    struct Placement;
    void iterate(std::uint64_t textLength);
    Ref<TQLineStrike> lineAt(std::uint64_t offset, const Ref<TQLineWrappingZones>& zones, bool mayBeRandom,
                             std::uint32_t* flags);
    double lineHeight(const TQLineStrike& line, const TQColumnStatus& status) const;
    bool pushLineWithNotes(const Ref<TQLineStrike>& line, std::uint64_t offset, std::uint32_t flags, double height,
                           TQPlannedColumn* column, TQColumnStatus status);
    // Flushes columns until no leftover chunk waits.
    void flushLeftovers(std::uint64_t offset);
    TQNoteStreamOrder streamOrder() const;
    bool pushLine(const Ref<TQLineStrike>& line, std::uint64_t offset, std::uint32_t flags, double height,
                  TQPlannedColumn* column, TQColumnStatus status);
    // M1-M6: true when the line may be tried in the new current column (column, status and height
    // updated), false when pushLine must answer NO.
    bool moveLineOn(const Ref<TQLineStrike>& line, std::uint64_t offset, std::uint32_t flags, double& height,
                    TQPlannedColumn*& column, TQColumnStatus& status);
    bool tryKeepFirstOrKeepWith(const TQLineStrike& line, TQPlannedColumn* column, std::uint32_t flags);
    bool tryKeepLast(const TQLineStrike& line, TQPlannedColumn* column);
    bool handleWrappableInlines(const TQLineStrike& line, std::uint32_t flags, std::uint64_t offset, bool forBalancing);
    Ref<TQLineWrappingZones> handleTableWrap(TQPlannedColumn* column, double rejectedTableLineAdvance);
    bool balanceColumnsIfNeeded(bool compact);
    void stepListStatus(const TQLineStrike& line, std::uint32_t flags);
    void restartListStatusFrom(const TQLineStrike& firstPulled);
    bool flush(std::uint64_t offset);
    void afterPlacing(const Ref<TQLineStrike>& line, std::uint32_t flags);
    // Records the state on a page the line opened and, when the splice matches it, ends the run
    // with the rest of the previous plan.
    void recordPageStart(const TQLineStrike& line, std::uint32_t flags);
    // Starts from the splice's resume page in its recorded state; false when the run starts at 0.
    bool resumeFromPreviousPlan();

    TQLineProvider* lineProvider_;
    TQColumnProvider* columnProvider_;
    const TQNoteStreamContainer* noteStreams_;
    const TQTextVariableProvider* variableProvider_;
    const TQXReferenceResolver* xrefResolver_;
    const TQLayoutProcessOwner* layoutOwner_;
    bool expandStoryPointsInline_;
    std::uint64_t mostPages_;
    TQPlanSplice* splice_;
    bool spliced_ = false;
    // A hash of the endnote records gathered, in order.
    std::uint64_t endnoteHash_ = 0;
    // The endnote records in the order gathered, shared with the page states of the run.
    std::shared_ptr<std::vector<TQEndnoteRecord>> endnoteLog_;
    TQListStatus listStatus_;
    TQNoteState noteState_;
    TQEndnoteArray endNotes_;
    TQNoteChunkArray leftoverLines_;
    Ref<const TQLineStrike> lastLine_;
    std::uint64_t keepFirstCount_ = 0;
    std::uint64_t keepLastCount_ = 0;
    std::uint64_t keepWithNumber_ = 0;
    std::uint64_t lastKeepWithNumber_ = 0;
    std::uint64_t mainLogicalOffset_ = 0;
    std::uint64_t lastWrappableInlineOffsetPlusOne_ = 0;
    bool reloadKeepOptions_ = true;
    // The spin guard: the offset of the last iteration and the iterations spent there.
    std::uint64_t guardOffset_ = ~std::uint64_t(0);
    std::uint64_t attemptsAtOffset_ = 0;
    bool guardLogged_ = false;
    TQLayoutEngineCounters counters_;
};

}  // namespace kavrit
