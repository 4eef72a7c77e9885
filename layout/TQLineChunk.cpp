/*
 * Groups consecutive lines with the wrappable inlines beside them, so that height, offsets and
 * rendering can be handled for the whole group. Adding lines builds running totals of height,
 * length and flags, and the later queries read these instead of walking the lines. The first
 * line's height is kept apart because it depends on what precedes the chunk; changing it adjusts
 * the totals. Offsets are passed on line by line, each line starting where the one before ends.
 */
#include "layout/TQLineChunk.h"

#include "layout/TQWrappableInlines.h"

#include "platform/foundation/Exception.h"

#include <algorithm>

namespace kavrit {

// A single line acts as a chunk of one. The cast is needed because the array holds references to
// lines that can be changed.
void TQLineStrike::addChunkLinesToArray(std::vector<Ref<TQLineStrike>>& lines) const {
    lines.push_back(Ref<TQLineStrike>(const_cast<TQLineStrike*>(this)));
}

TQLineChunkImp::TQLineChunkImp(double position, std::vector<Ref<TQWrapableInlineElement>> inlines, double inlinesBottom,
                               TQLineOffset nominalLineOffset)
    : nominalLineOffset_(nominalLineOffset), inlines_(std::move(inlines)), position_(position),
      inlinesBottom_(inlinesBottom) {}

TQLineChunkImp::~TQLineChunkImp() = default;

// Lines must be added in text order: the first one fixes the paragraph-start flag and
// firstLineHeight_, and the last one later answers for the chunk's end. A null line is ignored.
void TQLineChunkImp::addLine(const Ref<TQLineStrike>& line) {
    if (!line) return;
    if (lines_.empty()) {
        if (line->layoutLineFlags() & kTQLineFirstOfParagraph) flags_ |= kTQChunkStartsParagraph;
        firstLineHeight_ = line->lineHeight();
    }
    linesHeight_ += line->lineHeight();
    logicalLength_ += line->logicalLength();
    // Only flags within the mask are gathered from every line; the paragraph start is taken from
    // the first line alone.
    flags_ |= line->layoutLineFlags() & kTQLineFeatureFlagsMask;
    lines_.push_back(line);
}

bool TQLineChunkImp::lastChunkOfParagraph() const { return !lines_.empty() && lines_.back()->lastOfParagraph(); }

const TQLineStrike* TQLineChunkImp::lastLineOfChunk() const { return lines_.empty() ? nullptr : lines_.back().get(); }

// Tells what the height would be in the given place without storing anything;
// calcAndSetChunkHeight is the variant that stores it.
double TQLineChunkImp::calcChunkHeight(bool first, double previousSpaceAfter) const {
    if (lines_.empty()) return chunkHeight();
    const double g = lines_.front()->calcLineHeight(first, previousSpaceAfter, false);
    // The larger of lines and inlines wins. With lines of 60, a first line of 20 that would become
    // 15, position 100 and inlines down to 170, the lines need 60 - 20 + 15 = 55 and the inlines
    // 170 - (100 + 20 - 15) = 65, so the result is 65.
    return std::max(linesHeight_ - firstLineHeight_ + g, inlinesBottom_ - (position_ + firstLineHeight_ - g));
}

double TQLineChunkImp::calcAndSetChunkHeight(bool first, const TQDivider* divider, double previousSpaceAfter) {
    if (!lines_.empty()) {
        const double g = lines_.front()->calcAndSetLineHeight(first, divider, previousSpaceAfter, false);
        // The totals go in by address, together with the first line's new height, so that they
        // keep matching the line just changed.
        TQCalculateChunkParams(&linesHeight_, &firstLineHeight_, &position_, g);
    }
    return chunkHeight();
}

void TQLineChunkImp::setChunkHeight(double height) {
    if (lines_.empty()) return;
    const double first = height - (linesHeight_ - firstLineHeight_);
    lines_.front()->setLineHeight(first);
    TQCalculateChunkParams(&linesHeight_, &firstLineHeight_, &position_, first);
}

double TQLineChunkImp::spaceAfter() const { return lines_.empty() ? 0 : lines_.back()->spaceAfter(); }

std::uint64_t TQLineChunkImp::setLogicalOffset(std::uint64_t offset) {
    nominalLineOffset_.location = offset;
    std::uint64_t running = offset;
    // Each line returns how far to advance, which gives the next line its start. The chunk returns
    // its own length so that a caller can chain chunks in the same way.
    for (const Ref<TQLineStrike>& line : lines_) running += line->setLogicalOffset(running);
    return logicalLength_;
}

void TQLineChunkImp::addChunkLinesToArray(std::vector<Ref<TQLineStrike>>& lines) const {
    lines.insert(lines.end(), lines_.begin(), lines_.end());
}

void TQLineChunkImp::performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                              TQStoryPointMapRecording* storyPointMap, std::uint64_t logicalOffset,
                                              std::int64_t offsetTranslation) const {
    std::uint64_t running = logicalOffset;
    for (const Ref<TQLineStrike>& line : lines_) {
        line->performPostRenderingPass(xrefMap, citationMap, storyPointMap, running, offsetTranslation);
        running += line->logicalLength();
    }
    // The inlines only feed the cross-reference map. Their offsets come from the element itself,
    // not from the running offset, and are added as signed numbers so that a negative translation
    // works.
    if (!xrefMap) return;
    for (const auto& element : inlines_)
        if (const TQXRefTargetRendering* target = element->xrefTarget(); target && !target->xRefTargetID().isEmpty())
            xrefMap->kambeaWrappableInline(
                *target,
                std::uint64_t(offsetTranslation + std::int64_t(element->lineOffset() + element->offsetInLine())));
}

TQLineOffset TQLineChunkImp::endLineOffset() const {
    if (lines_.empty()) return nominalLineOffset_;
    const TQLineStrike& last = *lines_.back();
    const std::uint64_t end = nominalLineOffset_.location + logicalLength_;
    // After a last line of length 0 the location cannot advance, so the secondary offset does: a
    // line at 40 with secondary offset 2 ends the chunk at 40, 3. Otherwise the secondary offset
    // starts again at 0.
    return last.logicalLength() > 0 ? TQLineOffset{end, 0} : TQLineOffset{end, last.secondaryOffset() + 1};
}

const TQLineStrike* TQLineChunkImp::lineAtIndex(std::uint64_t index) const {
    if (index >= lines_.size())
        TQRaise(
            kRangeException,
            QStringLiteral("TQLineChunkImp:lineAtIndex: index (%1) out of bounds (%2)").arg(index).arg(lines_.size()));
    return lines_[index].get();
}

// Relies on the lines being in offset order: the first line past the offset ends the search with
// null.
const TQLineStrike* TQLineChunkImp::lineForLineOffset(TQLineOffset offset) const {
    for (const Ref<TQLineStrike>& line : lines_) {
        const TQLineOffset at = line->lineOffset();
        if (at == offset) return line.get();
        if (at.location > offset.location ||
            (at.location == offset.location && at.secondaryOffset > offset.secondaryOffset))
            return nullptr;
    }
    return nullptr;
}

std::uint64_t TQLineChunkImp::logicalOffset() const {
    return lines_.empty() ? nominalLineOffset_.location : lines_.front()->logicalOffset();
}

// Returns the lowest bottom edge of the inlines, or 0 when there are none. An inline that yields
// no rendering still counts towards it.
double TQLineChunkImp::renderChunkInlinesToArray(std::vector<Ref<TQWrappableInlineElementRendering>>& renderings,
                                                 double y) const {
    double bottom = 0;
    for (const auto& element : inlines_) {
        const Rect frame = element->flippedFrame();
        // Moves the frame from layout coordinates to the drawing position: a frame at 130 in a
        // chunk at 100, drawn at 20, lands at 50.
        const double top = frame.origin.y - position_ + y;
        if (Ref<TQWrappableInlineElementRendering> rendering = element->newRenderingWithOrigin({frame.origin.x, top}))
            renderings.push_back(std::move(rendering));
        bottom = std::max(bottom, top + frame.size.height);
    }
    return bottom;
}

}  // namespace kavrit
