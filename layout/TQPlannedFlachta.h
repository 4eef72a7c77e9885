#pragma once
// A horizontal band of a planned page holding the columns of one section side by side (a section
// that starts on the same page opens a new flachta below the previous one). The flachta makes its
// planned columns, knows the section attributes they share, and balances them: when the section
// asks for balanced columns and the loop leaves the flachta through a break or the end of the
// text, the lines of the columns after the last column break are taken out and poured back with a
// lower common height, ceil(their advance / the columns they may fill), so that the columns end at
// about the same height. No balancing when the unfinished column is the last one and is full to
// within one line. The first balanced column may overshoot the balancing height by less than 60 %
// of a line (never past its real height); when column 0 did, the following columns get its
// advance rounded up as their height; the last column takes whatever is left.
//
// Finalizing either compacts the columns to the tallest one's advance rounded up (answering
// whether room is left below the band) or fits them to the band. A blank page's dummy flachta has
// one empty column of size 0 at the page's nominal offset.
//
// Balancing takes the note frames out with the lines: frames of notes referenced before the
// balanced columns are poured back first, the chunks of each poured line's notes (their latest
// layout) follow the line, endnote frames come after the last line. Used by one thread at a time.

#include "layout/TQPlannedColumn.h"

#include "strikes/TQRenderedFlachta.h"

#include <cstdint>
#include <vector>

namespace kavrit {

// The flachta as the layout loop sees it.
class TQLayoutFlachta {
public:
    virtual ~TQLayoutFlachta() = default;
    virtual bool isFirstOfSection() const = 0;
    virtual bool canAndShouldBalanceColumns() const = 0;
    virtual bool finalizeFlachta(bool compact) = 0;
    // The columns to balance (location, count) and their height; the empty range for none.
    virtual Range getRangeOfColumnsToBalanceAndCalculateHeight(double* height, std::uint64_t unfinishedColumn) = 0;
    // Answers the text length taken out of the columns.
    virtual std::uint64_t balancing_startAtColumn(std::uint64_t firstColumn, double columnHeight,
                                                  std::uint64_t flachtaEndOffset) = 0;
    virtual void balancing_finish() = 0;
    virtual void balancing_pushLeftoverNoteFrames() = 0;
    virtual void balancing_pushLeftoverEndNoteFrames() = 0;
    virtual TQPlannedColumn* balancing_currentColumn() const = 0;
    // The stored line that starts exactly at the offset pair; null when none does.
    virtual Ref<TQLineStrike> balancing_lineForOffset(TQLineOffset offset) = 0;
    // Refused: the next column is made current (the last one then takes everything).
    virtual bool balancing_tryToPushLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset,
                                         std::uint32_t lineFlags) = 0;
    virtual void balancing_addWrappableInline(const Ref<TQWrapableInlineElement>& element, bool rtl) = 0;
};

// initWithSectionAttributes:flippedBoundingRect:spaceAboveColumn:...
struct TQPlannedFlachtaSpec {
    Ref<const TQEffectiveSectionAttributesConcrete> sectionAttributes;
    Rect flippedBoundingRect{};  // top-left page coordinates
    double spaceAboveColumn = 0;
    double maxNoteHeightPercent = 100;
    double footnoteDeviderHeight = 0;
    double bottomnoteDeviderHeight = 0;
    double endNoteDeviderHeight = 0;
    TQPageWrapZones* pageWrapZones = nullptr;  // null: none
    bool isTopFlachta = false;
    bool isFirstOfSection = false;
};

using TQPlannedColumns = std::vector<Ref<TQPlannedColumn>>;

class TQPlannedFlachta final : public Object, public TQLayoutFlachta {
public:
    explicit TQPlannedFlachta(TQPlannedFlachtaSpec spec);
    // initDummyFlachtaWithNominalLogicalOffset:
    static Ref<TQPlannedFlachta> dummyFlachtaWithNominalLogicalOffset(std::uint64_t offset);

    // ---- TQLayoutFlachta
    bool isFirstOfSection() const override { return isFirstOfSection_; }
    bool canAndShouldBalanceColumns() const override;
    bool finalizeFlachta(bool compact) override;
    Range getRangeOfColumnsToBalanceAndCalculateHeight(double* height, std::uint64_t unfinishedColumn) override;
    std::uint64_t balancing_startAtColumn(std::uint64_t firstColumn, double columnHeight,
                                          std::uint64_t flachtaEndOffset) override;
    void balancing_finish() override;
    void balancing_pushLeftoverNoteFrames() override;
    void balancing_pushLeftoverEndNoteFrames() override;
    TQPlannedColumn* balancing_currentColumn() const override { return balancingCurrColumn_; }
    Ref<TQLineStrike> balancing_lineForOffset(TQLineOffset offset) override;
    bool balancing_tryToPushLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset,
                                 std::uint32_t lineFlags) override;
    void balancing_addWrappableInline(const Ref<TQWrapableInlineElement>& element, bool rtl) override;

    const TQPlannedColumns& columns() const { return columns_; }
    const Ref<const TQEffectiveSectionAttributesConcrete>& sectionAttributes() const { return sectionAttributes_; }
    Size boundingSize() const { return boundingSize_; }
    double spaceAboveColumn() const { return spaceAboveColumn_; }
    bool containsNumberingChanges() const { return containsNumberingChanges_; }
    double balancingColumnHeight() const { return balancingColumnHeight_; }
    void setNominalLogicalOffset(std::uint64_t offset);
    // Every column's offsets moved by delta (TQPlannedColumn::moveOffsets).
    void moveOffsets(std::int64_t delta);

    // ---- text range
    std::uint64_t logicalOffset() const { return columns_.front()->logicalOffset(); }
    std::uint64_t logicalLength() const;
    TQLineOffset startLineOffset() const { return columns_.front()->startLineOffset(); }
    TQLineOffset endLineOffset() const { return columns_.back()->endLineOffset(); }
    std::uint64_t countLines() const;
    bool hasNoteFrameOfNote(const TQNote* note) const;

    // ---- after layout
    void performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQLineNumberingState& numberingState,
                                  TQCitationMapRecording* citationMap, TQStoryPointMapRecording* storyPointMap);
    Ref<TQRenderedFlachta> makeRenderedFlachta(const TQNoteStreamContainer* noteStreams,
                                               const TQLayoutProcessOwner* layoutOwner) const;
    // Every column's releaseLines, and what balancing kept.
    void releaseLines();

    QString className() const override { return QStringLiteral("TQPlannedFlachta"); }

private:
    TQPlannedFlachta() = default;
    void nextColumn();
    void pushPlannedNoteFrame(const TQPlannedNoteFrame& frame);
    void compactAllColumns(bool* roomLeft);
    void fitAllColumns();

    Ref<const TQEffectiveSectionAttributesConcrete> sectionAttributes_;
    Size boundingSize_{};
    double spaceAboveColumn_ = 0;
    bool isFirstOfSection_ = false;
    bool containsNumberingChanges_ = false;
    TQPlannedColumns columns_;

    TQLayoutLines balancingLineStore_;
    TQPlannedNoteFrames balancingLeftoverNoteFrames_;
    TQPlannedNoteFrames balancingLeftoverEndnoteFrames_;
    std::uint64_t balancingFlachtaStartOffset_ = 0;
    std::uint64_t balancingColumnIndex_ = 0;
    TQPlannedColumn* balancingCurrColumn_ = nullptr;
    double balancingColumnHeight_ = 0;
    double balancingMaxAdvanceAllowed_ = 0;
    // The cursor of balancing_lineForOffset: the stored line it stands on and where it starts.
    bool lfoCacheValid_ = false;
    std::size_t lfoCacheLineIndex_ = 0;
    TQLineOffset lfoCacheOffset_;
};

}  // namespace kavrit
