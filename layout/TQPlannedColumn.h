#pragma once
// One column of one flachta of a planned page: the main-text lines laid into it (top to bottom),
// the wrappable inline elements placed beside them with the column's wrapping zones, and the
// status record (TQColumnStatus) that tells the layout loop how much room is left. The loop talks
// to it through TQLayoutColumn; its flachta drives it while balancing (tryToPushLine with a hard
// limit and, in the first balanced column, a line overshooting the balancing height by less than
// 60 % of its own height); after layout it answers its text range, takes part in the pass after
// layout and builds its drawable TQRenderedColumn.
//
// The first line of a column is always placed, whatever its height: refusing a line that does not
// fit is the loop's business. The last line of a table on a fixed line spacing gets the rounding
// extra that puts the table's end on the spacing's grid. Lines are taken back by paragraph (keep
// with next followed upwards), by count, by table or all; every pull recomputes the status from
// the lines that remain. A column whose lines may not all be taken (mayPullAllColumnLines off)
// keeps the paragraph that began at its top or in an earlier column.
//
// Note chunks go into planned note frames, one per note with chunks here (TQPlannedNoteFrame):
// the first footnote and the first bottom-note chunk of a column cost the divider height on top
// of their own, the first endnote chunk the endnote divider; notes other than endnotes stay within
// the note height limit, endnotes may fill the column. A chunk into a column that holds nothing
// yet is always taken, however tall (as a main line is), so no caller retries without end. Lines
// are shared with the line cache of the next run and with the rendered
// columns; building a rendered column rewrites the lines' offsets to column-relative ones. Used by
// one thread at a time.

#include "layout/TQEffectiveSectionAttributesConcrete.h"
#include "layout/TQLineStrike.h"
#include "layout/TQNoteState.h"
#include "layout/TQPlannedNoteFrame.h"
#include "layout/TQPostRenderingMaps.h"
#include "layout/TQWrappableInlines.h"
#include "layout/TQWrappingZones.h"

#include "strikes/TQLineNumbers.h"
#include "strikes/TQRenderedColumn.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kavrit {

class TQLayoutProcessOwner;
class TQNote;
class TQNoteLayoutImp;
class TQNoteStream;
class TQNoteStreamContainer;

using TQLayoutLines = std::vector<Ref<TQLineStrike>>;
using TQPlannedNoteFrames = std::vector<Ref<TQPlannedNoteFrame>>;

struct TQColumnStatus {
    double fHeight = 0;
    double fWidth = 0;
    double fAdvance = 0;  // main lines and note chunks
    std::uint64_t fMainFlowLineCount = 0;
    double fLastMainLineSpaceAfter = 0;
    double fNoteAdvance = 0;
    bool fHasFootnotes = false;
    double fFirstFootnoteHeightAddition = 0;
    bool fHasBottomNotes = false;
    double fFirstBottomNoteHeightAddition = 0;
    double fMaxTotalNoteHeight = 0;
    double fEndnoteDeviderHeight = 0;
    bool fHasXRef = false;
    bool fHasAutotitles = false;
    bool fHasHyperlinks = false;
    bool fHasIndexMarks = false;
    bool fHasStoryPoints = false;
    bool fHasCitations = false;
    bool fMayHaveAnnotations = false;
    bool fHasWrappingZones = false;
    friend bool operator==(const TQColumnStatus&, const TQColumnStatus&) = default;
};

// The status bools the feature bits of line flags set.
void TQColumnStatusAddFeatureFlags(TQColumnStatus& status, std::uint32_t flags, bool lineFlags);

// What a pull took: the removed text length, the notes of the removed lines and whether the
// column is now empty or more lines went than asked for (keep with next).
struct TQPulledLines {
    TQLayoutLines lines;
    std::uint64_t removedLength = 0;
    TQLineNotes notes;
    bool emptiedColumn = false;
    bool pulledExtraLines = false;
};

// The column as the layout loop sees it.
class TQLayoutColumn {
public:
    virtual ~TQLayoutColumn() = default;
    virtual const TQColumnStatus& columnStatus() const = 0;
    virtual void addLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset, std::uint32_t lineFlags) = 0;
    // True when the chunk was placed.
    virtual bool pushNoteChunk(const TQLineChunkRef& chunk, const TQNote* note, bool isFirstChunkOfNote,
                               std::int32_t notePosition, bool firstEndnoteChunk, std::uint64_t logicalOffset) = 0;
    virtual void snapshotColumnState() = 0;
    virtual void restoreStateToSnapshot() = 0;
    virtual double columnWidth() const = 0;
    virtual TQPulledLines pullLastParagraph() = 0;
    virtual TQPulledLines pullAllLines() = 0;
    virtual bool canPullLastParagraph() const = 0;
    virtual bool canPullLastLines(std::uint64_t count) const = 0;
    virtual TQPulledLines pullLastLines(std::uint64_t count) = 0;
    virtual TQPulledLines pullLastTable() = 0;
    virtual bool belongsToExperimentalFlachta() const = 0;
    virtual Ref<TQLineWrappingZones> probeForWrappingZone(double y, double height) = 0;
    virtual Ref<TQLineWrappingZones> probeForExactSkipZoneAtLocation(double y, double height,
                                                                     bool blockWouldHaveBeenTable) const = 0;
    virtual bool addWrapableInline(const Ref<TQWrapableInlineElement>& element, bool rtl) = 0;
    virtual void pullWrappableInlinesAfter(std::uint64_t offset) = 0;
    virtual const TQLineStrike* lastLine() const = 0;
    // The last line of the last note frame of the stream here; null for none.
    virtual const TQLineStrike* lastLineOfNoteStream(const TQNoteStream* stream) const = 0;
};

// initWithColumnFrameSize:maxNoteHeightPercent:... of a planned column.
struct TQPlannedColumnSpec {
    Size frameSize{};
    double maxNoteHeightPercent = 100;
    double footnoteDeviderHeight = 0;
    double bottomnoteDeviderHeight = 0;
    double endNoteDeviderHeight = 0;
    bool belongsToFirstFlachta = false;
    Ref<TQColumnWrappingZones> wrappingZones;  // null: none
    bool mayPullAllColumnLines = false;
};

class TQPlannedColumn final : public Object, public TQLayoutColumn {
public:
    explicit TQPlannedColumn(TQPlannedColumnSpec spec);
    ~TQPlannedColumn() override;

    // ---- TQLayoutColumn
    const TQColumnStatus& columnStatus() const override { return status_; }
    void addLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset, std::uint32_t lineFlags) override;
    bool pushNoteChunk(const TQLineChunkRef& chunk, const TQNote* note, bool isFirstChunkOfNote,
                       std::int32_t notePosition, bool firstEndnoteChunk, std::uint64_t logicalOffset) override;
    void snapshotColumnState() override;
    void restoreStateToSnapshot() override;
    double columnWidth() const override { return status_.fWidth; }
    TQPulledLines pullLastParagraph() override;
    TQPulledLines pullAllLines() override;
    bool canPullLastParagraph() const override;
    bool canPullLastLines(std::uint64_t count) const override { return count < lines_.size(); }
    TQPulledLines pullLastLines(std::uint64_t count) override;
    TQPulledLines pullLastTable() override;
    bool belongsToExperimentalFlachta() const override { return belongsToExperimentalFlachta_; }
    Ref<TQLineWrappingZones> probeForWrappingZone(double y, double height) override;
    Ref<TQLineWrappingZones> probeForExactSkipZoneAtLocation(double y, double height,
                                                             bool blockWouldHaveBeenTable) const override;
    bool addWrapableInline(const Ref<TQWrapableInlineElement>& element, bool rtl) override;
    void pullWrappableInlinesAfter(std::uint64_t offset) override;
    const TQLineStrike* lastLine() const override { return lines_.empty() ? nullptr : lines_.back().get(); }
    const TQLineStrike* lastLineOfNoteStream(const TQNoteStream* stream) const override;

    // ---- set-up and balancing
    void setColumnHeight(double height) { status_.fHeight = height; }
    void setForceAcceptLines(bool on) { forceAcceptLines_ = on; }
    void setIgnoreLimitationFit(bool on) { ignoreLimitationFit_ = on; }
    void setRoundToLastLineHeight(bool on) { roundToLastLineHeight_ = on; }
    void setBelongsToExperimentalFlachta(bool on) { belongsToExperimentalFlachta_ = on; }
    bool forceAcceptLines() const { return forceAcceptLines_; }
    bool ignoreLimitationFit() const { return ignoreLimitationFit_; }
    bool roundToLastLineHeight() const { return roundToLastLineHeight_; }
    bool mayPullAllColumnLines() const { return mayPullAllColumnLines_; }
    bool belongsToFirstFlachta() const { return belongsToFirstFlachta_; }
    // Only while the column has no lines.
    void setNominalLogicalOffset(std::uint64_t offset);
    // The column, its lines (with their wrappable inline elements) and the offsets their notes were
    // stamped with, moved by delta: the column lies after an edit that changed the text's length.
    // The lines' own offsets are set when the lines are next asked for.
    void moveOffsets(std::int64_t delta);
    bool tryToPushLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset, double maxAdvanceAllowed,
                       std::uint32_t lineFlags);
    // Every line into the store (in order), the endnote frames into theirs, the frames of notes
    // referenced elsewhere into the leftovers, the inline elements removed; answers the length.
    std::uint64_t removeAndCollectLines(TQLayoutLines& lineStore, TQLineNotes& notes,
                                        TQPlannedNoteFrames& leftoverNoteFrames,
                                        TQPlannedNoteFrames& leftoverEndnoteFrames);
    void collectEndnoteFrames(TQPlannedNoteFrames& endnoteFrames);
    const TQPlannedNoteFrames& plannedNoteFrames() const { return noteFrames_; }

    // ---- text range
    std::uint64_t logicalOffset() const { return mainFrameLogicalOffset_; }
    std::uint64_t logicalLength() const;
    TQLineOffset startLineOffset() const;
    TQLineOffset endLineOffset() const;
    // Main lines and note lines.
    std::uint64_t countLines() const;
    bool hasNoteFrameOfNote(const TQNote* note) const;
    // The lines with their offsets (moved first when moveOffsets left them).
    const TQLayoutLines& mainFrameLines() const;
    std::size_t mainFrameLineCount() const { return lines_.size(); }
    // Gives back the room kept for lines to come (a page holds its columns to the end of the flow).
    void releaseSpareCapacity() {
        lines_.shrink_to_fit();
        followers_.shrink_to_fit();
    }
    const TQLineStrike* firstMainFrameLine() const { return lines_.empty() ? nullptr : lines_.front().get(); }
    // The same line objects, in the same order; their offsets are not looked at.
    bool holdsSameLines(const TQPlannedColumn& other) const { return lines_ == other.lines_; }
    double lastLineHeight() const { return lines_.empty() ? 0 : lines_.back()->lineHeight(); }
    bool isTerminatedByColumnBreak() const {
        return !lines_.empty() && (lines_.back()->layoutLineFlags() & kTQLineEndsWithColumnBreak);
    }
    const TQWrappableInlinesContainer* wrappableInlines() const { return wrappableInlines_.get(); }
    const Ref<TQColumnWrappingZones>& wrappingZones() const { return wrappingZones_; }

    // ---- after layout
    void performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                  TQStoryPointMapRecording* storyPointMap) const;
    // The state's processColumn over the main lines; NO without lines.
    bool resolveLineNumbers(TQLineNumberingState& state) const;
    Ref<TQRenderedColumn> makeRenderedColumn(const TQEffectiveSectionAttributesConcrete& sectionAttributes,
                                             const TQNoteStreamContainer* noteStreams,
                                             const TQLayoutProcessOwner* layoutOwner) const;

    // Rebuilds the status from the remaining lines.
    void recalcColumnStatusAndMore();

    // Lets the lines, note frames and wrappable inline elements go once the column is drawn and
    // nothing of the run reads them again, with the kept layouts of the notes referenced or shown
    // here; the text range, the status and the line count stay.
    void releaseLines();
    bool linesReleased() const { return linesReleased_; }

    QString className() const override { return QStringLiteral("TQPlannedColumn"); }

private:
    void handleLastTableLine(TQLineStrike& line, std::uint32_t lineFlags);
    void acceptLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset, std::uint32_t lineFlags, double height);
    // Splits off the lines from index on, collecting notes and lengths, removes their notes'
    // frames, then recomputes.
    TQPulledLines takeLinesFrom(std::size_t index);
    double getPreviousSpaceAfterForNote(const TQNote* note) const;
    const TQPlannedNoteFrame* frameForStream(const TQNoteStream* stream) const;
    void pullNoteLines(const TQLineNotes& notes);

    std::uint64_t mainFrameLogicalOffset_ = 0;
    TQColumnStatus status_;
    TQLayoutLines lines_;
    // What keeps a line's offset: a note its line references (kept alive by the line), or, with no
    // note, the line's wrappable inline elements; the line's index and offset from the column's
    // start.
    struct Follower {
        std::size_t line = 0;
        std::uint64_t offsetInColumn = 0;
        const TQNoteLayoutImp* note = nullptr;
    };
    std::vector<Follower> followers_;
    mutable bool linesUnsettled_ = false;
    bool linesMade_ = false;
    bool linesReleased_ = false;
    std::uint64_t releasedLineCount_ = 0;
    std::unique_ptr<TQWrappableInlinesContainer> wrappableInlines_;
    Ref<TQColumnWrappingZones> wrappingZones_;
    bool belongsToFirstFlachta_;
    bool mayPullAllColumnLines_;
    bool forceAcceptLines_ = false;
    bool ignoreLimitationFit_ = false;
    bool roundToLastLineHeight_ = false;
    bool belongsToExperimentalFlachta_ = false;
    mutable bool cachedLogicalLengthValid_ = false;
    mutable std::uint64_t cachedLogicalLength_ = 0;
    mutable std::uint64_t cachedStartSecondaryOffset_ = 0;
    mutable std::uint64_t cachedEndSecondaryOffset_ = 0;
    TQColumnStatus snapshotStatus_;
    std::uint64_t snapshotNoteChunkCount_ = 0;
    TQPlannedNoteFrames noteFrames_;
    TQPlannedNoteFrame* currPlannedNoteFrame_ = nullptr;
    const TQNote* currNote_ = nullptr;
};

}  // namespace kavrit
