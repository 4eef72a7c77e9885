/*
 * Collects note chunks while a column is being filled, then turns them into a drawable frame and
 * reports their references. addChunk is the way in: it may enlarge a table's last line through
 * handleLastTableLine, and it keeps the height total and the flag union that later steps read.
 * makeNoteFrame and performPostRenderingPass both walk the chunks in order with a running offset,
 * the first from 0 and the second from logicalOffset_.
 */
#include "layout/TQPlannedNoteFrame.h"

#include "layout/TQNoteFrame.h"
#include "layout/TQNoteLayout.h"
#include "layout/TQTableLineStrike.h"

#include "strikes/TQContainerStrike.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

TQPlannedNoteFrame::TQPlannedNoteFrame(const TQNote* note, std::int32_t notePosition, bool isFirstFrameInNote,
                                       bool isFirstEndnoteFrame, std::uint64_t logicalOffset)
    : note_(note), notePosition_(notePosition), isFirstFrameInNote_(isFirstFrameInNote),
      isFirstEndnoteFrame_(isFirstEndnoteFrame), logicalOffset_(logicalOffset) {
    chunks_.reserve(4);
}

// Answers h plus whatever rounds the table's height up to a multiple of the spacing number. With
// spacing 12, an earlier first-band chunk of 15 and h 20, the total is 35, rounded to 36, so extra
// is 1 and the answer 21.
double TQPlannedNoteFrame::handleLastTableLine(const TQLineStrike& line, double h, std::uint32_t lineFlags) {
    if (line.lineSpacingMethod() != 1) return h;
    const double g = line.lineSpacingNumber();
    // Written as a negation so that zero, negative and NaN spacing all leave the height alone and
    // never reach the division.
    if (!(g > 0)) return h;
    double total = h;
    // Adds up backwards to the chunk that opened the table. If none did in this frame, the sum
    // stops at the first chunk. A line that is itself the first band counts alone.
    if (!(lineFlags & kTQLineFirstTableBand))
        for (auto it = chunks_.rbegin(); it != chunks_.rend(); ++it) {
            total += (*it)->chunkHeight();
            if ((*it)->lineChunkFlags() & kTQLineFirstTableBand) break;
        }
    const double extra = std::ceil(total / g) * g - total;
    // The table line has to carry the extra too, hence the const_cast; other line types affect
    // just the returned height.
    if (auto* table = dynamic_cast<TQTableLineStrike*>(const_cast<TQLineStrike*>(&line)))
        table->setHeightRoundingExtra(extra);
    return h + extra;
}

double TQPlannedNoteFrame::addChunk(const TQLineChunkRef& chunk, double chunkHeight, std::uint32_t chunkFlags) {
    double h = chunkHeight;
    // This must run before the push_back below, because handleLastTableLine expects chunks_ to
    // hold just the chunks above this one.
    if (chunkFlags & kTQLineLastTableBand)
        if (const TQLineStrike* last = chunk->lastLineOfChunk())
            h = handleLastTableLine(*last, h, last->layoutLineFlags());
    chunkFeatureFlagUnion_ |= chunkFlags & kTQLineFeatureFlagsMask;
    totalHeight_ += h;
    chunks_.push_back(chunk);
    return h;
}

// Both ends are clamped to the chunk count: with 5 chunks, the range {3, 4} removes the last two,
// and a range starting past the end removes nothing.
void TQPlannedNoteFrame::removeChunksInRange(Range range) {
    const std::size_t from = std::min<std::size_t>(range.location, chunks_.size());
    const std::size_t to = std::min<std::size_t>(range.location + range.length, chunks_.size());
    chunks_.erase(chunks_.begin() + std::ptrdiff_t(from), chunks_.begin() + std::ptrdiff_t(to));
}

std::uint64_t TQPlannedNoteFrame::countLines() const {
    std::uint64_t n = 0;
    for (const TQLineChunkRef& chunk : chunks_) n += chunk->chunkLineCount();
    return n;
}

// Although const, this rewrites the offsets and heights stored in the shared chunks, so their
// earlier values are gone afterwards.
Ref<TQNoteFrame> TQPlannedNoteFrame::makeNoteFrame(const TQDivider* divider, double previousSpaceAfter,
                                                   double columnWidth) const {
    std::vector<Ref<TQLineStrike>> lines;
    std::vector<Ref<TQWrappableInlineElementRendering>> renderings;
    std::uint64_t offset = 0;
    double y = 0;
    double inlineBottom = 0;
    const TQLineChunk* previous = nullptr;
    for (const TQLineChunkRef& chunk : chunks_) {
        const std::uint64_t length = chunk->setLogicalOffset(offset);
        double height = 0;
        // With a divider, the first chunk ignores previousSpaceAfter; without one, that value
        // stands in for the space after a preceding chunk.
        if (!previous && divider)
            height = chunk->calcAndSetChunkHeight(true, divider, 0);
        else
            height =
                chunk->calcAndSetChunkHeight(false, nullptr, previous ? previous->spaceAfter() : previousSpaceAfter);
        chunk->addChunkLinesToArray(lines);
        if (chunk->hasInlines()) inlineBottom = std::max(inlineBottom, chunk->renderChunkInlinesToArray(renderings, y));
        offset += length;
        y += height;
        previous = chunk.get();
    }
    std::vector<Ref<TQStrike>> strikes(lines.begin(), lines.end());
    auto cluster = makeRef<TQVerticalStrikeCluster>(std::move(strikes), Range{logicalOffset_, offset});
    cluster->layout();
    // Inline elements may reach below the last line, so the frame takes the larger extent. It must
    // be final before the flip: in a frame 100 high, an element at y 10 and 20 high moves to y 70.
    const double frameHeight = std::max(inlineBottom, cluster->advance().height);
    for (const Ref<TQWrappableInlineElementRendering>& r : renderings) {
        const Rect f = r->frame();
        r->setFrameOrigin({f.origin.x, frameHeight - (f.origin.y + f.size.height)});
    }
    auto frame = makeRef<TQNoteFrame>(Rect{{0, 0}, {columnWidth, frameHeight}}, cluster, std::move(renderings),
                                      (chunkFeatureFlagUnion_ & kTQLineMayHaveAnnotations) ? 1 : 0);
    frame->setNote(Ref<const TQNoteLayoutImp>(TQNoteLayoutOf(note_)), isFirstFrameInNote_);
    return frame;
}

void TQPlannedNoteFrame::performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                                  TQStoryPointMapRecording* storyPointMap) const {
    // The union keeps the flags of removed chunks, so the pass can run without finding anything
    // but does not miss a flagged chunk.
    if (!(chunkFeatureFlagUnion_ & (kTQLineHasXRefItems | kTQLineHasCitations | kTQLineHasStoryPoints))) return;
    const TQNoteLayoutImp* layout = TQNoteLayoutOf(note_);
    const std::uint64_t p = layout ? layout->prefixCharacterCount() : 0;
    const TQTextLocation at = layout ? layout->lastRenderedTextLocation() : TQTextLocationMakePlain(0);
    const TQXRefCurrentNote current{.note = Ref<const TQNote>(note_),
                                    .noteSymbol = layout ? layout->lastNoteSymbolNoFormat() : QString(),
                                    .noteSpec = layout ? layout->lastNoteSpec() : TQNoteSpec{},
                                    .noteTextLocation = at};
    // The recorder is given the address of a local, so it must be reset to null before this method
    // returns.
    if (xrefMap) xrefMap->setCurrentNote(&current);
    if (citationMap) citationMap->enterNoteAtTextLocation(at);
    if (storyPointMap) storyPointMap->enterNoteAtTextLocation(at);
    std::uint64_t offset = logicalOffset_;
    for (const TQLineChunkRef& chunk : chunks_) {
        // The negative prefix count is passed along as a correction, so that prefix characters do
        // not count in the note's own text.
        chunk->performPostRenderingPass(xrefMap, citationMap, storyPointMap, offset, -std::int64_t(p));
        offset += chunk->logicalLength();
    }
    if (citationMap) citationMap->exitNote();
    if (storyPointMap) storyPointMap->exitNote();
    if (xrefMap) xrefMap->setCurrentNote(nullptr);
}

}  // namespace kavrit
