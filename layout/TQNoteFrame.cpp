/*
 * Translates between offsets in a note's own text and offsets in the generated text its strikes
 * were laid out from, which begins with the symbol's prefix characters. Queries add the prefix
 * before calling the base class, and results have it taken off again. Only the first frame of a
 * note contains the symbol, so the length and line corrections apply there alone. The line cache
 * at the end finds single lines in a note's chunks, starting from the chunk it last looked at.
 */
#include "layout/TQNoteFrame.h"

#include "layout/TQNoteLayout.h"

#include "strikes/TQContainerStrike.h"
#include "strikes/TQViewFeatureZone.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

namespace {

// Location decides first, the secondary offset breaks ties: {5, 2} comes before {6, 0} but after
// {5, 0}.
bool lineOffsetLess(TQLineOffset a, TQLineOffset b) {
    return a.location < b.location || (a.location == b.location && a.secondaryOffset < b.secondaryOffset);
}

}  // namespace

TQNoteFrame::TQNoteFrame(const Rect& box, Ref<TQStrike> strikes, TQWrappableInlines wrappableInlines,
                         std::uint8_t flags)
    : TQStrikeBox(box, std::move(strikes), std::move(wrappableInlines), flags) {}

void TQNoteFrame::setNote(Ref<const TQNoteLayoutImp> note, bool isFirstFrame) {
    // The first-frame flag changes only together with the note; setting the same note again leaves
    // both alone.
    if (note.get() == note_.get()) return;
    note_ = std::move(note);
    isFirstFrame_ = isFirstFrame;
}

Ref<const TQNote> TQNoteFrame::note() const { return note_; }

std::uint64_t TQNoteFrame::prefix() const { return note_ ? note_->prefixCharacterCount() : 0; }

std::uint64_t TQNoteFrame::logicalOffset() const {
    // With a prefix of 2 and a first frame of 12 generated characters, that frame has offset 0 and
    // length 10, and the next one, at generated offset 12, starts at 10. The two methods must
    // agree for frames to join without a gap.
    if (isFirstFrame_) return 0;
    const std::uint64_t offset = TQStrikeBox::logicalOffset();
    return offset > prefix() ? offset - prefix() : 0;
}

std::uint64_t TQNoteFrame::logicalLength() const {
    const std::uint64_t length = TQStrikeBox::logicalLength();
    if (!isFirstFrame_) return length;
    return length > prefix() ? length - prefix() : 0;
}

std::int64_t TQNoteFrame::containerOffsetCorrection() const { return isFirstFrame_ ? std::int64_t(prefix()) : 0; }

std::vector<Rect> TQNoteFrame::getSelectionRectsForRange(Range range, TQSelectionRegionOptions options) const {
    // Only the start moves: with a prefix of 2, {3, 4} becomes {5, 4}.
    return TQStrikeBox::getSelectionRectsForRange({range.location + prefix(), range.length}, options);
}

const TQStrike* TQNoteFrame::strikeAtOffset(std::uint64_t offset) const {
    return TQStrikeBox::strikeAtOffset(offset + prefix());
}

const TQStrike* TQNoteFrame::lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                                std::int64_t& lengthCorrection) const {
    offsetCorrection = 0;
    lengthCorrection = 0;
    const std::uint64_t p = prefix();
    std::int64_t ignored = 0;
    const TQStrike* line = TQStrikeBox::lineStrikeAtOffset(offset + p, ignored, ignored);
    if (isFirstFrame_) {
        offsetCorrection = std::int64_t(p);
        // The symbol stands on the first line, so only that line's length includes the prefix: 12
        // generated characters with a correction of -2 are 10 of the note. If the strikes are not
        // a container, the length correction stays 0.
        if (const auto* cluster = dynamic_cast<const TQContainerStrike*>(strikes().get()))
            if (!cluster->strikes().empty() && cluster->strikes().front().get() == line)
                lengthCorrection = -std::int64_t(p);
    }
    return line;
}

const TQWrappableInlineElementRendering* TQNoteFrame::wrappableInlineForOffset(std::uint64_t offset) const {
    return TQStrikeBox::wrappableInlineForOffset(offset + prefix());
}

TQCharacterEdge TQNoteFrame::fromGenerated(TQCharacterEdge edge) const {
    const std::uint64_t p = prefix();
    // With a prefix of 2, generated offset 5 becomes 3 and keeps its edge, while 0 to 2 all become
    // the leading edge of 0, so a hit on the symbol lands at the start of the note.
    if (edge.fOffset > p) return {edge.fOffset - p, edge.fLeadingEdge};
    return {0, true};
}

TQCharacterEdge TQNoteFrame::hitTestContainer(Point point, bool adjustForClick) const {
    return fromGenerated(TQStrikeBox::hitTestContainer(point, adjustForClick));
}

TQCharacterEdge TQNoteFrame::hitTestContainerPoint(Point point) const {
    return fromGenerated(TQStrikeBox::hitTestContainerPoint(point));
}

TQTextLocationEdge TQNoteFrame::deepHitTestContainer(Point point, TQTableHitTestResult* tableResult,
                                                     const TQStrikeContainer** mostDeepContainer) const {
    TQTextLocationEdge edge = TQStrikeBox::deepHitTestContainer(point, tableResult, mostDeepContainer);
    const std::uint64_t p = prefix();
    if (edge.location.rootOffset < p && !TQTextLocationIsPlainLocation(edge.location)) {
        TQLog_imp(1, QStringLiteral("TQNoteFrame: deepHitTestContainer returned non plain result"));
        edge.location = TQTextLocationMakePlain(edge.location.rootOffset);
    }
    // Raised to the prefix first, because the offset is unsigned and the subtraction would wrap. A
    // nested location at the prefix keeps its inner part and its edge; a plain one at 0 is set to
    // the leading edge.
    if (edge.location.rootOffset < p) edge.location.rootOffset = p;
    edge.location.rootOffset -= p;
    if (TQTextLocationIsPlainLocation(edge.location) && edge.location.rootOffset == 0) edge.leadingEdge = true;
    return edge;
}

bool TQNoteFrame::clickIsInsideSymbol(Point point) const {
    // Asks the base class, since this class's own hit test has already moved symbol hits to 0.
    // Without a note the prefix is 0 and the answer is false.
    return TQStrikeBox::deepHitTestContainer(point, nullptr, nullptr).location.rootOffset < prefix();
}

Rect TQNoteFrame::getSymbolRect() const {
    if (!isFirstFrame_) return {};
    // The base method is called directly because the override would skip the prefix, which is the
    // very range wanted here.
    const std::vector<Rect> rects = TQStrikeBox::getSelectionRectsForRange({0, prefix()}, {false, true});
    if (rects.empty()) return {};
    Rect all = rects.front();
    for (const Rect& r : rects) all = RectUnion(all, r);
    // Moves the union from the box's own coordinates to those the box is placed in.
    all.origin.x += box().origin.x;
    all.origin.y += box().origin.y;
    return all;
}

void TQNoteFrame::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                      TQRenderingDelegate* delegate) const {
    TQStrikeBox::addViewFeatureZones(zones, viewTranslation, delegate);
    Rect symbol = getSymbolRect();
    // Later frames and an empty symbol give an empty rectangle and so add no zone.
    if (symbol.size.width > 0) {
        symbol.origin.x += viewTranslation.x;
        symbol.origin.y += viewTranslation.y;
        zones.push_back(TQCursorRect::cursorRectWithCursorType(0, symbol));
    }
}

// ---- the note line cache

void TQNoteLineCache::lookAt(std::size_t index) {
    // Copies the chunk's bounds so that contains can test them without asking the chunk again. The
    // index must be valid.
    currChunkIndex_ = index;
    currChunkStart_ = chunks_[index]->startLineOffset();
    currChunkEnd_ = chunks_[index]->endLineOffset();
    looked_ = true;
}

bool TQNoteLineCache::contains(TQLineOffset offset) const {
    // The start is included and the end is not, so a chunk whose start equals its end contains
    // nothing.
    return lineOffsetLess(currChunkStart_, currChunkEnd_) && !lineOffsetLess(offset, currChunkStart_) &&
           lineOffsetLess(offset, currChunkEnd_);
}

Ref<TQLineStrike> TQNoteLineCache::getLineAtOffset(TQLineOffset offset) {
    if (chunks_.empty()) return nullptr;
    if (!looked_) lookAt(0);
    const auto answer = [&]() -> Ref<TQLineStrike> {
        const TQLineStrike* line = chunks_[currChunkIndex_]->lineForLineOffset(offset);
        if (!line) return nullptr;
        // Empty lines and empty excluded ranges count as one character. A line at 10 of length 5
        // is refused for an excluded range {14, 0}, but not for {15, 3}.
        const std::uint64_t end = offset.location + std::max<std::uint64_t>(line->logicalLength(), 1);
        for (const Range& r : excluded_)
            if (offset.location < r.location + std::max<std::uint64_t>(r.length, 1) && r.location < end) return nullptr;
        return Ref<TQLineStrike>(const_cast<TQLineStrike*>(line));
    };
    if (contains(offset)) return answer();
    if (lineOffsetLess(offset, currChunkStart_)) {
        // The search goes on from the last chunk looked at, which suits nearby requests and relies
        // on the chunks being in offset order.
        while (currChunkIndex_ > 0) {
            lookAt(currChunkIndex_ - 1);
            if (contains(offset)) return answer();
        }
        return nullptr;
    }
    while (currChunkIndex_ + 1 < chunks_.size()) {
        lookAt(currChunkIndex_ + 1);
        // The offset lies in a gap before this chunk, and later chunks start further on: with
        // chunks 0 to 10 and 12 to 20, offset 11 has no line.
        if (lineOffsetLess(offset, currChunkStart_)) return nullptr;
        if (contains(offset)) return answer();
    }
    return nullptr;
}

}  // namespace kavrit
