/*
 * Splits one flachta of a page into columns of equal width and, when its text ends early, evens
 * their heights out. Balancing runs in a fixed order: getRangeOfColumnsToBalanceAndCalculateHeight
 * picks the columns and a target height, balancing_startAtColumn empties them into a line store,
 * balancing_lineForOffset hands the old lines back by offset, and the push methods refill the
 * columns from left to right. They share a current column that moves forward only, through
 * nextColumn, until balancing_finish drops it together with the stores. Afterwards finalizeFlachta
 * settles the heights, and the numbering pass must run before the drawable flachta is built, which
 * copies its result.
 */
#include "layout/TQPlannedFlachta.h"

#include "layout/TQNoteLayout.h"

#include "model/content/TQNote.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Orders by location first; the secondary offset decides only between offsets at the same
// location.
bool lineOffsetBefore(TQLineOffset a, TQLineOffset b) {
    return a.location < b.location || (a.location == b.location && a.secondaryOffset < b.secondaryOffset);
}

}  // namespace

// The space above is taken off the height and added to y, so the columns still end at the bottom
// of the bounding rect: with y 100, height 500 and 20 above, each column starts at 120 and is 480
// high.
TQPlannedFlachta::TQPlannedFlachta(TQPlannedFlachtaSpec spec)
    : sectionAttributes_(std::move(spec.sectionAttributes)), boundingSize_(spec.flippedBoundingRect.size),
      spaceAboveColumn_(spec.spaceAboveColumn), isFirstOfSection_(spec.isFirstOfSection) {
    // A column count of 0 still gives one column.
    const std::uint64_t n = std::max<std::uint64_t>(sectionAttributes_->columnCount(), 1);
    const double w = double(sectionAttributes_->calculatedColumnWidth());
    const double h = boundingSize_.height - spaceAboveColumn_;
    columns_.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        const double x = TQRenderedFlachta::columnPositionForColumnIndex(i, n, boundingSize_.width,
                                                                         sectionAttributes_->columnOrder(), w,
                                                                         sectionAttributes_->gutterWidth()) +
                         spec.flippedBoundingRect.origin.x;
        const double y = spec.flippedBoundingRect.origin.y + spaceAboveColumn_;
        Ref<TQColumnWrappingZones> zones =
            spec.pageWrapZones ? spec.pageWrapZones->columnWrapZoneForFlippedColumnRect(Rect{{x, y}, {w, h}}) : nullptr;
        // Only column 0 of a flachta that is not the top one may be emptied completely by pulls;
        // every other column has to keep the paragraph that reaches its top.
        columns_.push_back(makeRef<TQPlannedColumn>(TQPlannedColumnSpec{
            .frameSize = {w, h},
            .maxNoteHeightPercent = spec.maxNoteHeightPercent,
            .footnoteDeviderHeight = spec.footnoteDeviderHeight,
            .bottomnoteDeviderHeight = spec.bottomnoteDeviderHeight,
            .endNoteDeviderHeight = spec.endNoteDeviderHeight,
            .belongsToFirstFlachta = spec.isTopFlachta,
            .wrappingZones = std::move(zones),
            .mayPullAllColumnLines = i == 0 && !spec.isTopFlachta,
        }));
    }
}

// A placeholder with default attributes and a single column of zero size, there to carry a text
// offset.
Ref<TQPlannedFlachta> TQPlannedFlachta::dummyFlachtaWithNominalLogicalOffset(std::uint64_t offset) {
    Ref<TQPlannedFlachta> flachta = adoptNew(new TQPlannedFlachta());
    flachta->sectionAttributes_ = makeRef<TQEffectiveSectionAttributesConcrete>(Dictionary());
    auto column = makeRef<TQPlannedColumn>(TQPlannedColumnSpec{.maxNoteHeightPercent = 50});
    column->setNominalLogicalOffset(offset);
    flachta->columns_.push_back(std::move(column));
    return flachta;
}

bool TQPlannedFlachta::canAndShouldBalanceColumns() const {
    return sectionAttributes_->balanceColumns() && columns_.size() > 1;
}

// Every column gets the same offset, and a column accepts one only while it has no lines, so this
// belongs before any line is laid.
void TQPlannedFlachta::setNominalLogicalOffset(std::uint64_t offset) {
    for (const Ref<TQPlannedColumn>& column : columns_) column->setNominalLogicalOffset(offset);
}

// u is the last column that received text. The range runs from the column after the last column
// break to the end of the flachta, so columns still empty after u share the load. {0, 0} with
// height 0 means there is nothing to balance.
Range TQPlannedFlachta::getRangeOfColumnsToBalanceAndCalculateHeight(double* height, std::uint64_t u) {
    if (height) *height = 0;
    const std::uint64_t n = columns_.size();
    if (!canAndShouldBalanceColumns() || u >= n) return {0, 0};
    std::uint64_t start = 0;
    // Counts down from u to 0 without the unsigned index wrapping. If u itself ends with a break,
    // start becomes u + 1 and the next check gives up.
    for (std::uint64_t i = u + 1; i-- > 0;)
        if (columns_[i]->isTerminatedByColumnBreak()) {
            start = i + 1;
            break;
        }
    // A single column left after the break has no other to share its text with.
    if (start >= n - 1 || u < start) return {0, 0};
    double sum = 0;
    // The advance covers main lines and note chunks, so notes weigh in the target height too.
    // Three columns with advances 700, 200 and 0 and u = 1 give 900 / 3 = 300.
    for (std::uint64_t i = start; i <= u; ++i) sum += columns_[i]->columnStatus().fAdvance;
    const std::uint64_t m = n - start;
    const double h = std::ceil(sum / double(m));
    const TQColumnStatus& unfinished = columns_[u]->columnStatus();
    // Balancing has to make the columns shorter than they are now, otherwise it gains nothing.
    if (!(h < unfinished.fHeight)) return {0, 0};
    // With text in the last column already and no more room there than one line's height, the
    // columns count as full. At height 700 and advance 690, the 10 left are less than a line of
    // 14.
    if (u == n - 1 && unfinished.fHeight - unfinished.fAdvance <= columns_[start]->lastLineHeight()) return {0, 0};
    if (height) *height = h;
    return {start, m};
}

// Empties the columns from first on and makes first the current one; first must be a valid index.
// Answers the text length taken out, which the caller has to lay again.
std::uint64_t TQPlannedFlachta::balancing_startAtColumn(std::uint64_t first, double columnHeight,
                                                        std::uint64_t flachtaEndOffset) {
    balancingLineStore_.clear();
    balancingLeftoverNoteFrames_.clear();
    balancingLeftoverEndnoteFrames_.clear();
    TQLineNotes notes;
    std::uint64_t removed = 0;
    for (std::uint64_t i = first; i < columns_.size(); ++i)
        removed += columns_[i]->removeAndCollectLines(balancingLineStore_, notes, balancingLeftoverNoteFrames_,
                                                      balancingLeftoverEndnoteFrames_);
    // Frames of notes whose reference was among the lines taken out come back with those lines.
    std::erase_if(balancingLeftoverNoteFrames_, [&](const Ref<TQPlannedNoteFrame>& f) {
        return std::any_of(notes.begin(), notes.end(),
                           [&](const Ref<const TQNoteSymbolGlypher>& s) { return s->note() == f->note(); });
    });
    // The removed lines end where the flachta ends, so their start follows from the length: end
    // 5000 less 1200 removed is 3800.
    balancingFlachtaStartOffset_ = flachtaEndOffset - removed;
    balancingColumnHeight_ = columnHeight;
    balancingColumnIndex_ = first;
    balancingCurrColumn_ = columns_[first].get();
    // Read before setColumnHeight overwrites it: the full height stays the hard limit for lines
    // that overshoot the balancing height.
    balancingMaxAdvanceAllowed_ = balancingCurrColumn_->columnStatus().fHeight;
    balancingCurrColumn_->setColumnHeight(columnHeight);
    balancingCurrColumn_->setIgnoreLimitationFit(true);
    balancingCurrColumn_->setRoundToLastLineHeight(true);
    // The cursor of balancing_lineForOffset points into the previous line store.
    lfoCacheValid_ = false;
    return removed;
}

// Past the last column there is nowhere to go, so that column is told to accept whatever comes.
// This is what ends the retry loops of the callers.
void TQPlannedFlachta::nextColumn() {
    if (balancingColumnIndex_ + 1 >= columns_.size()) {
        balancingCurrColumn_->setForceAcceptLines(true);
        return;
    }
    const TQColumnStatus& status = balancingCurrColumn_->columnStatus();
    // When column 0 overshot the target, the following columns get its real advance, rounded up,
    // as their height: 300.4 rounds to 300, which is too small, and becomes 301.
    if (balancingColumnIndex_ == 0 && status.fAdvance > status.fHeight) {
        double h = std::round(status.fAdvance);
        if (h < status.fAdvance) h += 1;
        balancingColumnHeight_ = h;
    }
    ++balancingColumnIndex_;
    balancingCurrColumn_ = columns_[balancingColumnIndex_].get();
    balancingCurrColumn_->setColumnHeight(balancingColumnHeight_);
    balancingCurrColumn_->setIgnoreLimitationFit(true);
    balancingCurrColumn_->setRoundToLastLineHeight(false);
}

// On false the line was not placed, but the current column has moved on or now forces acceptance,
// so the caller has to offer a line again. On true the line's notes are placed as well, from the
// chunks their layouts kept.
bool TQPlannedFlachta::balancing_tryToPushLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset,
                                               std::uint32_t lineFlags) {
    if (!balancingCurrColumn_) return false;
    if (!balancingCurrColumn_->tryToPushLine(line, logicalOffset, balancingMaxAdvanceAllowed_, lineFlags)) {
        nextColumn();
        return false;
    }
    for (const Ref<const TQNoteSymbolGlypher>& symbol : line->getLineNotes()) {
        const TQNoteLayoutImp* note = TQNoteLayoutOf(symbol->note());
        // Notes at position 2 are not placed along with their line.
        if (!note || !note->stream() || note->stream()->notePosition() == 2) continue;
        const std::int32_t position = note->stream()->notePosition();
        std::uint64_t offset = 0;
        bool first = true;
        // A note may run on into later columns. The current column then moves with it, and the
        // next main line goes there too; offset and first count through the whole note, not per
        // column.
        for (const TQLineChunkRef& chunk : note->grabLastNoteChunkCache()) {
            // The last column forces acceptance, so this ends within the column count.
            for (std::size_t tries = 0; tries <= columns_.size(); ++tries) {
                if (balancingCurrColumn_->pushNoteChunk(chunk, note, first, position, false, offset)) break;
                nextColumn();
            }
            first = false;
            offset += chunk->logicalLength();
        }
    }
    return true;
}

// The frame may continue a note begun elsewhere, so offsets start at the frame's own, and the
// first-chunk flags are set only if the frame was first before.
void TQPlannedFlachta::pushPlannedNoteFrame(const TQPlannedNoteFrame& frame) {
    std::uint64_t offset = frame.logicalOffset();
    bool first = true;
    for (const TQLineChunkRef& chunk : frame.chunks()) {
        // One try more than there are columns: with three, the tries on 0, 1 and 2 may all fail,
        // the third failure turns forced acceptance on, and the fourth try uses it.
        for (std::size_t tries = 0; tries <= columns_.size(); ++tries) {
            if (balancingCurrColumn_->pushNoteChunk(chunk, frame.note(), first && frame.isFirstFrameInNote(),
                                                    frame.notePosition(), first && frame.isFirstEndnoteFrame(), offset))
                break;
            nextColumn();
        }
        first = false;
        offset += chunk->logicalLength();
    }
}

void TQPlannedFlachta::balancing_pushLeftoverNoteFrames() {
    if (!balancingCurrColumn_) return;
    for (const Ref<TQPlannedNoteFrame>& frame : balancingLeftoverNoteFrames_) pushPlannedNoteFrame(*frame);
}

void TQPlannedFlachta::balancing_pushLeftoverEndNoteFrames() {
    if (!balancingCurrColumn_) return;
    for (const Ref<TQPlannedNoteFrame>& frame : balancingLeftoverEndnoteFrames_) pushPlannedNoteFrame(*frame);
}

bool TQPlannedFlachta::hasNoteFrameOfNote(const TQNote* note) const {
    return std::any_of(columns_.begin(), columns_.end(),
                       [&](const Ref<TQPlannedColumn>& c) { return c->hasNoteFrameOfNote(note); });
}

void TQPlannedFlachta::balancing_addWrappableInline(const Ref<TQWrapableInlineElement>& element, bool rtl) {
    if (!balancingCurrColumn_) return;
    // The last column forces acceptance, so this ends within the column count.
    for (std::size_t tries = 0; tries <= columns_.size(); ++tries) {
        if (balancingCurrColumn_->addWrapableInline(element, rtl)) return;
        nextColumn();
    }
}

// Finds the stored line that starts exactly at the offset, or null if none does. A cursor of line
// index and start offset is kept between calls, so asking in text order costs about one step per
// call.
Ref<TQLineStrike> TQPlannedFlachta::balancing_lineForOffset(TQLineOffset offset) {
    if (balancingLineStore_.empty()) return nullptr;
    if (!lfoCacheValid_) {
        lfoCacheLineIndex_ = 0;
        lfoCacheOffset_ = {balancingFlachtaStartOffset_, balancingLineStore_.front()->secondaryOffset()};
        lfoCacheValid_ = true;
    }
    while (!(lfoCacheOffset_ == offset)) {
        // Stepping back subtracts the length of the line stepped onto. Index and offset change
        // together before any return, so the cursor remains valid after a miss.
        if (lineOffsetBefore(offset, lfoCacheOffset_)) {
            if (lfoCacheLineIndex_ == 0) return nullptr;
            --lfoCacheLineIndex_;
            const TQLineStrike& line = *balancingLineStore_[lfoCacheLineIndex_];
            lfoCacheOffset_ = {lfoCacheOffset_.location - line.logicalLength(), line.secondaryOffset()};
            if (lineOffsetBefore(lfoCacheOffset_, offset)) return nullptr;
        } else {
            if (lfoCacheLineIndex_ + 1 >= balancingLineStore_.size()) return nullptr;
            const std::uint64_t length = balancingLineStore_[lfoCacheLineIndex_]->logicalLength();
            ++lfoCacheLineIndex_;
            lfoCacheOffset_ = {lfoCacheOffset_.location + length,
                               balancingLineStore_[lfoCacheLineIndex_]->secondaryOffset()};
            // The offset lies inside a line. With lines of 40, 35 and 20 from 3800, asking for
            // 3850 steps to 3840, then 3875, and answers null.
            if (lineOffsetBefore(offset, lfoCacheOffset_)) return nullptr;
        }
    }
    return balancingLineStore_[lfoCacheLineIndex_];
}

// With no current column, later pushes do nothing or answer false.
void TQPlannedFlachta::balancing_finish() {
    balancingLineStore_ = {};
    balancingLeftoverNoteFrames_ = {};
    balancingLeftoverEndnoteFrames_ = {};
    balancingCurrColumn_ = nullptr;
    lfoCacheValid_ = false;
}

// Shrinks or grows the flachta to its tallest column, rounded up: an advance of 412.3 with 20
// above gives columns of 413 and a flachta of 433. roomLeft must not be null.
void TQPlannedFlachta::compactAllColumns(bool* roomLeft) {
    double tallest = 0;
    for (const Ref<TQPlannedColumn>& column : columns_) tallest = std::max(tallest, column->columnStatus().fAdvance);
    const double c = std::ceil(tallest);
    for (const Ref<TQPlannedColumn>& column : columns_) column->setColumnHeight(c);
    const double before = boundingSize_.height - spaceAboveColumn_;
    boundingSize_.height = c + spaceAboveColumn_;
    *roomLeft = c < before;
}

// Puts back the full height, which balancing may have lowered column by column.
void TQPlannedFlachta::fitAllColumns() {
    for (const Ref<TQPlannedColumn>& column : columns_)
        column->setColumnHeight(boundingSize_.height - spaceAboveColumn_);
}

// Answers whether compacting freed height below this flachta.
bool TQPlannedFlachta::finalizeFlachta(bool compact) {
    if (!compact) {
        fitAllColumns();
        return false;
    }
    bool roomLeft = false;
    compactAllColumns(&roomLeft);
    return roomLeft;
}

std::uint64_t TQPlannedFlachta::logicalLength() const {
    std::uint64_t sum = 0;
    for (const Ref<TQPlannedColumn>& column : columns_) sum += column->logicalLength();
    return sum;
}

void TQPlannedFlachta::moveOffsets(std::int64_t delta) {
    for (const Ref<TQPlannedColumn>& column : columns_) column->moveOffsets(delta);
}

std::uint64_t TQPlannedFlachta::countLines() const {
    std::uint64_t sum = 0;
    for (const Ref<TQPlannedColumn>& column : columns_) sum += column->countLines();
    return sum;
}

// Columns must go in order, since the numbering state runs on from one to the next.
void TQPlannedFlachta::performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQLineNumberingState& numberingState,
                                                TQCitationMapRecording* citationMap,
                                                TQStoryPointMapRecording* storyPointMap) {
    containsNumberingChanges_ = false;
    const TQLineNumberingAttributes* numbering = sectionAttributes_->lineNumberAttributes().get();
    // Has to precede the first column's numbering, and is called even when the section has no
    // numbering attributes.
    if (isFirstOfSection_) numberingState.startSection(numbering, sectionAttributes_->lineNumberingStartAt());
    for (const Ref<TQPlannedColumn>& column : columns_) {
        column->performPostRenderingPass(xrefMap, citationMap, storyPointMap);
        if (numbering && column->resolveLineNumbers(numberingState)) containsNumberingChanges_ = true;
    }
}

// The balancing stores hold references to lines and note frames too, so they are emptied along
// with the columns.
void TQPlannedFlachta::releaseLines() {
    for (const Ref<TQPlannedColumn>& column : columns_) column->releaseLines();
    balancingLineStore_ = {};
    balancingLeftoverNoteFrames_ = {};
    balancingLeftoverEndnoteFrames_ = {};
    balancingCurrColumn_ = nullptr;
    lfoCacheValid_ = false;
}

// The bounds start at 0, 0, so placing the flachta on the page is left to the caller. Building a
// column rewrites its lines' offsets to column-relative ones, although this method is const.
Ref<TQRenderedFlachta> TQPlannedFlachta::makeRenderedFlachta(const TQNoteStreamContainer* noteStreams,
                                                             const TQLayoutProcessOwner* layoutOwner) const {
    TQRenderedColumns rendered;
    rendered.reserve(columns_.size());
    for (const Ref<TQPlannedColumn>& column : columns_)
        rendered.push_back(column->makeRenderedColumn(*sectionAttributes_, noteStreams, layoutOwner));
    const TQEffectiveSectionAttributesConcrete& a = *sectionAttributes_;
    return makeRef<TQRenderedFlachta>(TQRenderedFlachtaSpec{
        .columns = std::move(rendered),
        .bounds = Rect{{0, 0}, boundingSize_},
        .columnOrder = a.columnOrder(),
        .gutterWidth = a.gutterWidth(),
        .gutterLineType = a.gutterLineType(),
        .gutterLineColor = a.gutterLineColor(),
        .gutterLineWidth = a.gutterLineWidth(),
        .gutterLineTopDistance = a.gutterLineTopDistance(),
        .gutterLineBottomDistance = a.gutterLineBottomDistance(),
        .lineNumberAttributes = a.lineNumberAttributes(),
        .containsNumberingChanges = containsNumberingChanges_,
    });
}

}  // namespace kavrit
