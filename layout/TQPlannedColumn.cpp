/*
 * Builds one column of a page plan: lines and note chunks are offered to it, measured, and taken
 * while they fit. The running heights and flags in status_ decide each fit; adding updates them in
 * place, while taking lines back recomputes them from what is left. Lines can be taken back by
 * paragraph, count or table, and note chunks rolled back to a snapshot. The finished column shifts
 * its offsets when text before it changes, and makeRenderedColumn turns it into strikes and note
 * frames.
 */
#include "layout/TQPlannedColumn.h"

#include "layout/TQCutLines.h"
#include "layout/TQNoteFrame.h"
#include "layout/TQNoteLayout.h"
#include "layout/TQTableLineStrike.h"

#include "model/content/TQNoteStreamContainer.h"

#include "base/Log.h"

#include "strikes/TQContainerStrike.h"
#include "strikes/TQStrikeBox.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// The keep-with-next count of a line's paragraph (keep options bits 16-23).
std::uint32_t keepWithNextCount(const TQLineStrike& line) { return (line.layoutLineKeepOptions() >> 16) & 0xFF; }

}  // namespace

// Flags are only ever switched on here, so recalcColumnStatusAndMore clears them before adding
// again. Note chunks pass lineFlags false and thus leave fMayHaveAnnotations alone, which later
// marks the main frame.
void TQColumnStatusAddFeatureFlags(TQColumnStatus& s, std::uint32_t flags, bool lineFlags) {
    if (flags & kTQLineHasXRefItems) s.fHasXRef = true;
    if (flags & kTQLineHasCitations) s.fHasCitations = true;
    if (flags & kTQLineHasHyperlinks) s.fHasHyperlinks = true;
    if (lineFlags && (flags & kTQLineMayHaveAnnotations)) s.fMayHaveAnnotations = true;
    if (flags & kTQLineHasIndexMarks) s.fHasIndexMarks = true;
    if (flags & kTQLineHasStoryPoints) s.fHasStoryPoints = true;
    if (flags & kTQLineHasAutotitles) s.fHasAutotitles = true;
}

TQPlannedColumn::TQPlannedColumn(TQPlannedColumnSpec spec)
    : wrappingZones_(std::move(spec.wrappingZones)), belongsToFirstFlachta_(spec.belongsToFirstFlachta),
      mayPullAllColumnLines_(spec.mayPullAllColumnLines) {
    status_.fHeight = spec.frameSize.height;
    status_.fWidth = spec.frameSize.width;
    status_.fFirstFootnoteHeightAddition = spec.footnoteDeviderHeight;
    status_.fFirstBottomNoteHeightAddition = spec.bottomnoteDeviderHeight;
    status_.fEndnoteDeviderHeight = spec.endNoteDeviderHeight;
    // With a frame 600 high and 25 percent, notes may take 150; above 100 percent the frame height
    // is the cap.
    status_.fMaxTotalNoteHeight = std::min(status_.fHeight, spec.maxNoteHeightPercent / 100 * status_.fHeight);
    status_.fHasWrappingZones = wrappingZones_ && wrappingZones_->isNotEmpty();
    snapshotStatus_ = status_;
}

TQPlannedColumn::~TQPlannedColumn() = default;

void TQPlannedColumn::setNominalLogicalOffset(std::uint64_t offset) {
    if (lines_.empty()) mainFrameLogicalOffset_ = offset;
}

void TQPlannedColumn::moveOffsets(std::int64_t delta) {
    // Shifts by changing the column start: with a start of 1000, delta 5 and a note reference 40
    // into the column, the reference is told 1045. The unsigned start goes through a signed sum so
    // that delta can be negative.
    mainFrameLogicalOffset_ = std::uint64_t(std::int64_t(mainFrameLogicalOffset_) + delta);
    // Offsets others keep (note references, wrappable inline elements) move now; the lines' own
    // when they are next asked for.
    for (const Follower& follower : followers_) {
        const std::uint64_t offset = mainFrameLogicalOffset_ + follower.offsetInColumn;
        if (follower.note)
            follower.note->setRenderedGlobalLineOffset(offset);
        else
            lines_[follower.line]->setWrappableInlinesLineOffset(offset);
    }
    linesUnsettled_ = !lines_.empty();
}

const TQLayoutLines& TQPlannedColumn::mainFrameLines() const {
    // Settles the offsets that moveOffsets left behind, once, from the column start and the lines'
    // lengths. Code that reads a line's own offset must come through here first.
    if (linesUnsettled_) {
        linesUnsettled_ = false;
        std::uint64_t offset = mainFrameLogicalOffset_;
        for (const Ref<TQLineStrike>& line : lines_) {
            line->setLogicalOffset(offset);
            offset += line->logicalLength();
        }
    }
    return lines_;
}

// Rounds the table's height up to a whole number of line steps by adding the difference to its
// last band. The band is not yet in lines_; the loop adds those already placed, back to the first.
// With step 12 and bands of 50 in all, ceil(50 / 12) is 5 and the extra is 60 - 50 = 10. It must
// run before the caller measures the line, so that the extra counts in the line's height.
void TQPlannedColumn::handleLastTableLine(TQLineStrike& line, std::uint32_t lineFlags) {
    auto* table = dynamic_cast<TQTableLineStrike*>(&line);
    if (!table || line.lineSpacingMethod() != 1) return;
    const double step = line.lineSpacingNumber();
    if (!(step > 0)) return;
    table->setHeightRoundingExtra(0);
    double total = table->calcAndSetLineHeight(false, nullptr, 0, false);
    if (!(lineFlags & kTQLineFirstTableBand))
        for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
            total += (*it)->lineHeight();
            if ((*it)->layoutLineFlags() & kTQLineFirstTableBand) break;
        }
    table->setHeightRoundingExtra(std::ceil(total / step) * step - total);
}

void TQPlannedColumn::acceptLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset, std::uint32_t lineFlags,
                                 double height) {
    // An emptied column starts again where its next line does.
    if (lines_.empty()) mainFrameLogicalOffset_ = logicalOffset;
    if (!linesMade_) {
        lines_.reserve(32);
        linesMade_ = true;
    }
    lines_.push_back(line);
    // Kept relative to the column start so that moveOffsets needs to change only one base. A line
    // with notes gets one follower for each note that has a layout.
    const std::uint64_t offsetInColumn = logicalOffset - mainFrameLogicalOffset_;
    if (lineFlags & kTQLineHasWrappableInlines) followers_.push_back({lines_.size() - 1, offsetInColumn, nullptr});
    if (lineFlags & kTQLineHasNotes)
        for (const Ref<const TQNoteSymbolGlypher>& symbol : line->getLineNotes())
            if (const TQNoteLayoutImp* note = TQNoteLayoutOf(symbol->note()))
                followers_.push_back({lines_.size() - 1, offsetInColumn, note});
    status_.fAdvance += height;
    status_.fMainFlowLineCount += 1;
    // The next line's height is measured with this space, so it is 0 when the flag says the space
    // does not apply.
    status_.fLastMainLineSpaceAfter = (lineFlags & kTQLineSpaceAfterApplies) ? line->spaceAfter() : 0;
    TQColumnStatusAddFeatureFlags(status_, lineFlags, true);
    cachedLogicalLengthValid_ = false;
}

void TQPlannedColumn::addLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset, std::uint32_t lineFlags) {
    if (lineFlags & kTQLineLastTableBand) handleLastTableLine(*line, lineFlags);
    const double h = line->calcAndSetLineHeight(lines_.empty(), nullptr, status_.fLastMainLineSpaceAfter, false);
    acceptLine(line, logicalOffset, lineFlags, h);
}

bool TQPlannedColumn::tryToPushLine(const Ref<TQLineStrike>& line, std::uint64_t logicalOffset,
                                    double maxAdvanceAllowed, std::uint32_t lineFlags) {
    if (lineFlags & kTQLineLastTableBand) handleLastTableLine(*line, lineFlags);
    const double h = line->calcAndSetLineHeight(lines_.empty(), nullptr, status_.fLastMainLineSpaceAfter, false);
    // Note chunks raise fAdvance, so a column that holds only notes is not empty and still checks
    // the line.
    const bool empty = status_.fAdvance == 0 && lines_.empty();
    if (!forceAcceptLines_ && !empty) {
        if (status_.fAdvance + h > maxAdvanceAllowed) return false;
        const double left = status_.fHeight - status_.fAdvance - h;
        // Rounding lets a line hang over by less than 0.6 of its height: in a column of 100 filled
        // to 90, a line of 20 leaves -10, above -12, and is taken; filled to 93 it leaves -13 and
        // is refused. maxAdvanceAllowed is checked first and has no such slack.
        if (left < 0 && !(roundToLastLineHeight_ && left > -0.6 * h)) return false;
    }
    acceptLine(line, logicalOffset, lineFlags, h);
    return true;
}

void TQPlannedColumn::recalcColumnStatusAndMore() {
    // Rebuilds the sums from lines_ and noteFrames_ after something was removed; frame size,
    // divider heights and note limit stay. Lines are measured in order, as each height depends on
    // the space after the line before it.
    TQColumnStatus& s = status_;
    s.fAdvance = 0;
    s.fMainFlowLineCount = 0;
    s.fLastMainLineSpaceAfter = 0;
    s.fNoteAdvance = 0;
    s.fHasFootnotes = s.fHasBottomNotes = false;
    s.fHasXRef = s.fHasAutotitles = s.fHasHyperlinks = s.fHasIndexMarks = s.fHasStoryPoints = s.fHasCitations =
        s.fMayHaveAnnotations = false;
    s.fHasWrappingZones = wrappingZones_ && wrappingZones_->isNotEmpty();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TQLineStrike& line = *lines_[i];
        s.fAdvance += line.calcLineHeight(i == 0, s.fLastMainLineSpaceAfter, false);
        s.fMainFlowLineCount += 1;
        const std::uint32_t flags = line.layoutLineFlags();
        s.fLastMainLineSpaceAfter = (flags & kTQLineSpaceAfterApplies) ? line.spaceAfter() : 0;
        TQColumnStatusAddFeatureFlags(s, flags, true);
    }
    // The current frame may have been erased, so the last one left becomes current.
    currPlannedNoteFrame_ = noteFrames_.empty() ? nullptr : noteFrames_.back().get();
    currNote_ = currPlannedNoteFrame_ ? currPlannedNoteFrame_->note() : nullptr;
    for (const Ref<TQPlannedNoteFrame>& frame : noteFrames_) {
        s.fAdvance += frame->totalHeight();
        s.fNoteAdvance += frame->totalHeight();
        TQColumnStatusAddFeatureFlags(s, frame->chunkFeatureFlagUnion(), false);
        if (frame->notePosition() == 0) s.fHasFootnotes = true;
        if (frame->notePosition() == 1) s.fHasBottomNotes = true;
    }
}

// ---- note chunks

bool TQPlannedColumn::pushNoteChunk(const TQLineChunkRef& chunk, const TQNote* note, bool isFirstChunkOfNote,
                                    std::int32_t notePosition, bool firstEndnoteChunk, std::uint64_t logicalOffset) {
    if (!chunk) return false;
    const std::uint32_t flags = chunk->lineChunkFlags();
    if (flags & kTQLineLastTableBand)
        if (const TQLineStrike* last = chunk->lastLineOfChunk())
            if (auto* table = dynamic_cast<TQTableLineStrike*>(const_cast<TQLineStrike*>(last)))
                table->setHeightRoundingExtra(0);
    TQColumnStatus& s = status_;
    // The first chunk of a kind in the column also pays for the divider: a footnote chunk of 20
    // with a divider height of 8 costs 28. Later chunks are measured without it, but with the
    // previous chunk's space after when they start a paragraph.
    double c = 0;
    if (firstEndnoteChunk)
        c = chunk->calcChunkHeight(true, 0) + s.fEndnoteDeviderHeight;
    else if (notePosition == 1 && !s.fHasBottomNotes)
        c = chunk->calcChunkHeight(true, 0) + s.fFirstBottomNoteHeightAddition;
    else if (notePosition == 0 && !s.fHasFootnotes)
        c = chunk->calcChunkHeight(true, 0) + s.fFirstFootnoteHeightAddition;
    else
        c = chunk->calcChunkHeight(false, (flags & kTQChunkStartsParagraph) ? getPreviousSpaceAfterForNote(note) : 0);
    const double free = s.fHeight - s.fAdvance;
    bool fits = c <= free;
    // Notes at position 2 are exempt from the note limit; others must keep fNoteAdvance within
    // fMaxTotalNoteHeight. With ignoreLimitationFit_ set, fitting the free height is enough.
    bool withinLimit = ignoreLimitationFit_ ? fits : (notePosition == 2 || s.fNoteAdvance + c <= s.fMaxTotalNoteHeight);
    if (c > free && roundToLastLineHeight_) {
        // The same slack as for lines, measured on the chunk's last line: 10 over with a last line
        // of 20 fits, as 10 is below 12. The note limit, unless ignored, gets no slack.
        const TQLineStrike* last = chunk->lastLineOfChunk();
        fits = c - free < 0.6 * (last ? last->lineHeight() : c);
        if (ignoreLimitationFit_) withinLimit = fits;
    }
    // A column holding nothing takes any chunk, as it takes any first line.
    const bool empty = s.fAdvance == 0 && lines_.empty() && noteFrames_.empty();
    if (!((fits && withinLimit) || forceAcceptLines_ || empty)) return false;
    // Chunks of the same note in a row share a frame; a change of note opens a new one, even if
    // that note already has a frame further up.
    if (note != currNote_ || !currPlannedNoteFrame_) {
        auto frame =
            makeRef<TQPlannedNoteFrame>(note, notePosition, isFirstChunkOfNote, firstEndnoteChunk, logicalOffset);
        currPlannedNoteFrame_ = frame.get();
        currNote_ = note;
        noteFrames_.push_back(std::move(frame));
    }
    const double a = currPlannedNoteFrame_->addChunk(chunk, c, flags);
    snapshotNoteChunkCount_ += 1;
    s.fAdvance += a;
    s.fNoteAdvance += a;
    TQColumnStatusAddFeatureFlags(s, flags, false);
    if (notePosition == 1) s.fHasBottomNotes = true;
    if (notePosition == 0) s.fHasFootnotes = true;
    return true;
}

// Take the snapshot after the last main line and before a note's chunks: restoring removes chunks,
// not lines, yet puts the whole old status back.
void TQPlannedColumn::snapshotColumnState() {
    snapshotStatus_ = status_;
    snapshotNoteChunkCount_ = 0;
}

void TQPlannedColumn::restoreStateToSnapshot() {
    const std::uint64_t k = snapshotNoteChunkCount_;
    if (k == 0) return;
    const std::uint64_t n = currPlannedNoteFrame_ ? currPlannedNoteFrame_->chunks().size() : 0;
    if (k < n) {
        // With 5 chunks in the frame and 2 pushed since the snapshot, the range starts at 3 and
        // takes 2. When all of them are new, the frame itself goes, in the branch below.
        currPlannedNoteFrame_->removeChunksInRange({n - k, k});
    } else if (k == n) {
        const auto it = std::find_if(noteFrames_.begin(), noteFrames_.end(), [&](const Ref<TQPlannedNoteFrame>& f) {
            return f.get() == currPlannedNoteFrame_;
        });
        if (it != noteFrames_.end()) noteFrames_.erase(it);
        currPlannedNoteFrame_ = nullptr;
        currNote_ = nullptr;
    } else {
        TQLog_imp(1, QStringLiteral("restoreStateToSnapshot snapshot_noteChunkCount is bigger then line count in "
                                    "planned note frame!"));
    }
    status_ = snapshotStatus_;
    snapshotNoteChunkCount_ = 0;
}

const TQPlannedNoteFrame* TQPlannedColumn::frameForStream(const TQNoteStream* stream) const {
    if (currNote_ && currNote_->stream() == stream) return currPlannedNoteFrame_;
    for (auto it = noteFrames_.rbegin(); it != noteFrames_.rend(); ++it)
        if ((*it)->note() && (*it)->note()->stream() == stream) return it->get();
    return nullptr;
}

double TQPlannedColumn::getPreviousSpaceAfterForNote(const TQNote* note) const {
    const TQPlannedNoteFrame* frame =
        note == currNote_ ? currPlannedNoteFrame_ : frameForStream(note ? note->stream() : nullptr);
    return frame && !frame->chunks().empty() ? frame->chunks().back()->spaceAfter() : 0;
}

const TQLineStrike* TQPlannedColumn::lastLineOfNoteStream(const TQNoteStream* stream) const {
    const TQPlannedNoteFrame* frame = frameForStream(stream);
    return frame && !frame->chunks().empty() ? frame->chunks().back()->lastLineOfChunk() : nullptr;
}

void TQPlannedColumn::pullNoteLines(const TQLineNotes& notes) {
    for (auto n = notes.rbegin(); n != notes.rend(); ++n) {
        const TQNote* note = (*n)->note();
        for (auto it = noteFrames_.rbegin(); it != noteFrames_.rend(); ++it)
            if ((*it)->note() == note) {
                // A reverse iterator's base lies one past its element, so the next one's base is
                // the element itself. This can erase the current frame: currPlannedNoteFrame_ is
                // reset by the recalculation that takeLinesFrom does straight afterwards.
                noteFrames_.erase(std::next(it).base());
                break;
            }
    }
}

bool TQPlannedColumn::hasNoteFrameOfNote(const TQNote* note) const {
    return std::any_of(noteFrames_.begin(), noteFrames_.end(),
                       [&](const Ref<TQPlannedNoteFrame>& f) { return f->note() == note; });
}

void TQPlannedColumn::releaseLines() {
    if (linesReleased_) return;
    logicalLength();  // keeps the range
    // Length, end offsets and line count are stored before the lines go, so the offset methods and
    // countLines still answer afterwards.
    releasedLineCount_ = countLines();
    // The notes shown here are laid out for this column's frames only: their kept layouts go too.
    for (const Follower& follower : followers_)
        if (follower.note) follower.note->clearLineCache();
    for (const Ref<TQPlannedNoteFrame>& frame : noteFrames_)
        if (const TQNoteLayoutImp* note = TQNoteLayoutOf(frame->note())) note->clearLineCache();
    linesReleased_ = true;
    linesUnsettled_ = false;
    lines_ = {};
    followers_ = {};
    noteFrames_ = {};
    wrappableInlines_.reset();
}

std::uint64_t TQPlannedColumn::countLines() const {
    if (linesReleased_) return releasedLineCount_;
    std::uint64_t n = lines_.size();
    for (const Ref<TQPlannedNoteFrame>& frame : noteFrames_) n += frame->countLines();
    return n;
}

// Leaves status_ and the current frame pointer as they were; the caller has to recalculate, as
// removeAndCollectLines does at its end.
void TQPlannedColumn::collectEndnoteFrames(TQPlannedNoteFrames& endnoteFrames) {
    std::erase_if(noteFrames_, [&](const Ref<TQPlannedNoteFrame>& f) {
        if (f->notePosition() != 2) return false;
        endnoteFrames.push_back(f);
        return true;
    });
}

// The base of the pull methods: takes the lines from index on, with their followers, and drops the
// note frames their notes had in this column, handing the notes back to the caller. An index at or
// past the end takes nothing and leaves the status as it is.
TQPulledLines TQPlannedColumn::takeLinesFrom(std::size_t index) {
    TQPulledLines pulled;
    if (index >= lines_.size()) return pulled;
    pulled.lines.assign(lines_.begin() + std::ptrdiff_t(index), lines_.end());
    lines_.erase(lines_.begin() + std::ptrdiff_t(index), lines_.end());
    std::erase_if(followers_, [index](const Follower& follower) { return follower.line >= index; });
    for (const Ref<TQLineStrike>& line : pulled.lines) {
        pulled.removedLength += line->logicalLength();
        const TQLineNotes& notes = line->getLineNotes();
        pulled.notes.insert(pulled.notes.end(), notes.begin(), notes.end());
    }
    pullNoteLines(pulled.notes);
    recalcColumnStatusAndMore();
    cachedLogicalLengthValid_ = false;
    return pulled;
}

bool TQPlannedColumn::canPullLastParagraph() const {
    const std::size_t n = lines_.size();
    if (n <= 1) return n == 1 && mayPullAllColumnLines_;
    // index + 1 is how many lines the last paragraph has up to here: 3 in a column of 5 leaves 2
    // lines behind, while 3 of 3 would empty the column and needs mayPullAllColumnLines_.
    return lines_.back()->layoutLineIndexInParagraph() + 1 < n || mayPullAllColumnLines_;
}

TQPulledLines TQPlannedColumn::pullLastParagraph() {
    std::size_t cut = lines_.size();
    while (cut > 0) {
        const std::size_t i = cut - 1;
        const std::uint64_t index = lines_[i]->layoutLineIndexInParagraph();
        const bool beginsInside = index < i;
        if (!beginsInside && !mayPullAllColumnLines_) break;
        cut = beginsInside ? std::size_t(i - index) : 0;
        if (cut == 0 || keepWithNextCount(*lines_[cut - 1]) == 0) break;
    }
    TQPulledLines pulled = takeLinesFrom(cut);
    pulled.emptiedColumn = !pulled.lines.empty() && lines_.empty();
    return pulled;
}

TQPulledLines TQPlannedColumn::pullLastLines(std::uint64_t count) {
    const std::size_t n = lines_.size();
    if (n > 0) {
        const std::uint64_t index = lines_.back()->layoutLineIndexInParagraph();
        if (index + 1 < n) {
            const std::uint32_t keep = keepWithNextCount(*lines_[n - 2 - index]);
            if (keep > 0 && index + 1 < count + keep) {
                TQPulledLines pulled = pullLastParagraph();
                pulled.pulledExtraLines = true;
                return pulled;
            }
        }
    }
    return takeLinesFrom(n - std::size_t(std::min<std::uint64_t>(count, n)));
}

TQPulledLines TQPlannedColumn::pullAllLines() {
    TQPulledLines pulled = takeLinesFrom(0);
    lines_ = {};
    followers_.clear();
    linesMade_ = false;
    return pulled;
}

TQPulledLines TQPlannedColumn::pullLastTable() {
    std::size_t cut = lines_.size();
    while (cut > 0) {
        // The first band is included in the pull. If no line carries the flag, cut reaches 0 and
        // the whole column is taken, so call it with a table at the end.
        --cut;
        if (lines_[cut]->layoutLineFlags() & kTQLineFirstTableBand) break;
    }
    return takeLinesFrom(cut);
}

std::uint64_t TQPlannedColumn::removeAndCollectLines(TQLayoutLines& lineStore, TQLineNotes& notes,
                                                     TQPlannedNoteFrames& leftoverNoteFrames,
                                                     TQPlannedNoteFrames& leftoverEndnoteFrames) {
    // The order sorts the frames: endnotes go first, then takeLinesFrom drops the frames of notes
    // referenced in this column, and what is left belongs to notes referenced elsewhere and
    // becomes leftover.
    collectEndnoteFrames(leftoverEndnoteFrames);
    TQPulledLines pulled = takeLinesFrom(0);
    lineStore.insert(lineStore.end(), pulled.lines.begin(), pulled.lines.end());
    notes.insert(notes.end(), pulled.notes.begin(), pulled.notes.end());
    leftoverNoteFrames.insert(leftoverNoteFrames.end(), noteFrames_.begin(), noteFrames_.end());
    noteFrames_.clear();
    if (wrappableInlines_) wrappableInlines_->removeAllInlines(wrappingZones_);
    recalcColumnStatusAndMore();
    return pulled.removedLength;
}

Ref<TQLineWrappingZones> TQPlannedColumn::probeForWrappingZone(double y, double height) {
    return wrappingZones_ ? wrappingZones_->lineWrappingZonesAtLocation(y, height) : nullptr;
}

Ref<TQLineWrappingZones> TQPlannedColumn::probeForExactSkipZoneAtLocation(double y, double height,
                                                                          bool blockWouldHaveBeenTable) const {
    return wrappingZones_ ? wrappingZones_->skipZoneAtLocation(y, height, blockWouldHaveBeenTable) : nullptr;
}

bool TQPlannedColumn::addWrapableInline(const Ref<TQWrapableInlineElement>& element, bool rtl) {
    const bool force = forceAcceptLines_ || (status_.fAdvance == 0 && belongsToFirstFlachta_);
    if (!wrappableInlines_) wrappableInlines_ = std::make_unique<TQWrappableInlinesContainer>(status_.fWidth);
    // The element is placed in the height left above the notes, below the main lines: with a
    // height of 700 and an advance of 500, 100 of it notes, the limits are 600 and 400.
    const bool placed =
        wrappableInlines_->addWrapableInline(element, rtl, force, status_.fHeight - status_.fNoteAdvance,
                                             status_.fAdvance - status_.fNoteAdvance, wrappingZones_);
    status_.fHasWrappingZones = wrappingZones_ && wrappingZones_->isNotEmpty();
    return placed;
}

void TQPlannedColumn::pullWrappableInlinesAfter(std::uint64_t offset) {
    if (wrappableInlines_) wrappableInlines_->pullWrappableInlinesAfter(offset, wrappingZones_);
    status_.fHasWrappingZones = wrappingZones_ && wrappingZones_->isNotEmpty();
}

std::uint64_t TQPlannedColumn::logicalLength() const {
    if (!cachedLogicalLengthValid_) {
        std::uint64_t sum = 0;
        for (const Ref<TQLineStrike>& line : lines_) sum += line->logicalLength();
        cachedLogicalLength_ = sum;
        // A last line of length 0 ends where it starts, so the secondary offset tells the
        // positions apart: with a secondary offset of 2 on that line the column ends at 3.
        cachedStartSecondaryOffset_ = lines_.empty() ? 0 : lines_.front()->secondaryOffset();
        cachedEndSecondaryOffset_ =
            !lines_.empty() && lines_.back()->logicalLength() == 0 ? lines_.back()->secondaryOffset() + 1 : 0;
        cachedLogicalLengthValid_ = true;
    }
    return cachedLogicalLength_;
}

TQLineOffset TQPlannedColumn::startLineOffset() const {
    logicalLength();
    return {mainFrameLogicalOffset_, cachedStartSecondaryOffset_};
}

TQLineOffset TQPlannedColumn::endLineOffset() const {
    const std::uint64_t length = logicalLength();
    return {mainFrameLogicalOffset_ + length, cachedEndSecondaryOffset_};
}

void TQPlannedColumn::performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                               TQStoryPointMapRecording* storyPointMap) const {
    if (!status_.fHasXRef && !status_.fHasCitations && !status_.fHasStoryPoints) return;
    // Counted here rather than read from the lines, whose own offsets may still be unsettled.
    std::uint64_t offset = mainFrameLogicalOffset_;
    for (const Ref<TQLineStrike>& line : lines_) {
        line->performPostRenderingPass(xrefMap, citationMap, storyPointMap, offset, 0);
        offset += line->logicalLength();
    }
    if (status_.fHasXRef && xrefMap && wrappableInlines_) wrappableInlines_->kambeaWithXRefMap(*xrefMap);
    for (const Ref<TQPlannedNoteFrame>& frame : noteFrames_)
        frame->performPostRenderingPass(xrefMap, citationMap, storyPointMap);
}

bool TQPlannedColumn::resolveLineNumbers(TQLineNumberingState& state) const {
    if (lines_.empty()) return false;
    std::vector<TQNumberedLine*> numbered;
    numbered.reserve(lines_.size());
    for (const Ref<TQLineStrike>& line : lines_) numbered.push_back(line.get());
    return state.processColumn(numbered);
}

Ref<TQRenderedColumn> TQPlannedColumn::makeRenderedColumn(const TQEffectiveSectionAttributesConcrete& section,
                                                          const TQNoteStreamContainer* noteStreams,
                                                          const TQLayoutProcessOwner*) const {
    Ref<TQVerticalStrikeCluster> cluster;
    double frameHeight = 0;
    if (!lines_.empty()) {
        std::vector<Ref<TQStrike>> strikes(lines_.begin(), lines_.end());
        // In the rendered column the lines count from 0; the cluster's range carries the column
        // start in the text.
        std::uint64_t offset = 0;
        for (const Ref<TQLineStrike>& line : lines_) offset += line->setLogicalOffset(offset);
        linesUnsettled_ = false;
        cluster = makeRef<TQVerticalStrikeCluster>(std::move(strikes), Range{mainFrameLogicalOffset_, offset});
        cluster->layout();
        frameHeight = cluster->advance().height;
    }
    TQWrappableInlines renderings;
    double boxHeight = frameHeight;
    if (wrappableInlines_ && wrappableInlines_->hasInlines()) {
        boxHeight = std::max(wrappableInlines_->maxInlineExtent(), frameHeight);
        for (const Ref<TQWrapableInlineElement>& element : wrappableInlines_->inlines())
            if (Ref<TQWrappableInlineElementRendering> r = element->newRenderingWithContainerHeight(boxHeight))
                renderings.push_back(std::move(r));
    }
    Ref<TQStrikeBox> mainFrame;
    if (cluster || !renderings.empty())
        mainFrame = makeRef<TQMainColumnStrikeBox>(Rect{{0, 0}, {status_.fWidth, boxHeight}}, cluster,
                                                   std::move(renderings), status_.fMayHaveAnnotations ? 1 : 0);
    // Note frames by stream in the container's order, within a stream in column order.
    TQNoteFrames groups[3];
    double previousSpaceAfter = 0;
    const auto make = [&](const TQPlannedNoteFrame& frame) {
        const std::int32_t position = std::clamp(frame.notePosition(), 0, 2);
        TQNoteFrames& group = groups[position];
        // The first footnote and bottom note frames get the divider and no space before. A frame
        // marked as the first endnote gets its divider too but keeps the space; a group that opens
        // with a continued endnote gets no divider.
        const TQDivider* divider = nullptr;
        double spaceBefore = previousSpaceAfter;
        if (position == 0 && group.empty()) {
            divider = objectCast<const TQDivider>(section.footnoteDivider().get());
            spaceBefore = 0;
        } else if (position == 1 && group.empty()) {
            divider = objectCast<const TQDivider>(section.bottomnoteDivider().get());
            spaceBefore = 0;
        } else if (position == 2 && group.empty() && frame.isFirstEndnoteFrame()) {
            divider = objectCast<const TQDivider>(section.endnoteDivider().get());
        }
        group.push_back(frame.makeNoteFrame(divider, spaceBefore, status_.fWidth));
        previousSpaceAfter = frame.chunks().empty() ? 0 : frame.chunks().back()->spaceAfter();
    };
    // made stops a frame from being rendered twice: the first pass follows the container's stream
    // order, the second adds frames with no note or with a stream the container lacks.
    std::vector<bool> made(noteFrames_.size(), false);
    if (noteStreams)
        for (const Ref<TQNoteStream>& stream : noteStreams->streams())
            for (std::size_t i = 0; i < noteFrames_.size(); ++i)
                if (!made[i] && noteFrames_[i]->note() && noteFrames_[i]->note()->stream() == stream.get()) {
                    make(*noteFrames_[i]);
                    made[i] = true;
                }
    for (std::size_t i = 0; i < noteFrames_.size(); ++i)
        if (!made[i]) make(*noteFrames_[i]);

    std::uint32_t flags = 0;
    if (section.isBibliographySection()) flags |= kTQColumnBibliography;
    if (section.columnOrder() == 1) flags |= kTQColumnRightToLeft;
    if (status_.fHasXRef || status_.fHasHyperlinks || status_.fHasIndexMarks || status_.fHasAutotitles)
        flags |= kTQColumnHasPDFAnchors;
    if (std::any_of(lines_.begin(), lines_.end(), [&](const Ref<TQLineStrike>& line) {
            return TQLineIsCutByItsColumn(line->lineHeight(), status_.fHeight);
        }))
        flags |= kTQColumnCutsALine;
    return makeRef<TQRenderedColumn>(TQRenderedColumnSpec{
        .bounds = Rect{{0, 0}, {status_.fWidth, status_.fHeight}},
        .flags = flags,
        .backgroundColor = section.backgroundColor(),
        .mainFrame = std::move(mainFrame),
        .footnoteFrames = std::move(groups[0]),
        .bottomnoteFrames = std::move(groups[1]),
        .endnoteFrames = std::move(groups[2]),
        .nominalLogicalOffset = mainFrameLogicalOffset_,
    });
}

}  // namespace kavrit
