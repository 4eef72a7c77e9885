/*
 * Walks the misspelled stretches of an edited string in rising order and hands each to the
 * laid-out lines that show it. The current container, line and mark array are cached between
 * stretches, so two stretches on one line share one array. Offsets may only move forward after a
 * reset, because a cached container is replaced only when an offset reaches its end. Marks are
 * stored relative to their line and laid out before the walk leaves it. Removal walks the same
 * lines without reading the string.
 */
#include "editing/TQSpellingMarkRenderer.h"

#include "layout/TQLineStrike.h"

#include "render/TQRenderTreeQueries.h"
#include "strikes/TQSpellingMarkArray.h"
#include "strikes/TQStrikeContainer.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

namespace {

// The first stretch marked misspelled in the range; location kNotFound when there is none.
Range nextMisspelledRange(const AttributedString& text, Range range) {
    // Each step takes the whole run that shares one attribute value, so unmarked text is skipped a
    // run at a time. Stepping at least one character ends the loop even if a run comes back empty.
    for (std::uint64_t at = range.location; at < MaxRange(range);) {
        Range run;
        const ObjectRef mark =
            text.attributeAtIndexLongestEffectiveRangeInRange(kCharacterSpellingKey, at, &run, range);
        if (mark) return run;
        at = std::max(MaxRange(run), at + 1);
    }
    return {kNotFound, 0};
}

}  // namespace

void TQSpellingMarkRenderer::reset() {
    currStrikeContainer_ = nullptr;
    currLineStrike_ = nullptr;
    currLineMarks_ = nullptr;
}

bool TQSpellingMarkRenderer::moveToLineAt(std::uint64_t offset) {
    if (!currStrikeContainer_ || offset >= MaxRange(currStrikeContainerRange_)) {
        currStrikeContainer_ =
            containerProvider_ ? containerProvider_->strikeContainerProviderGetContainerForOffset(offset) : nullptr;
        if (!currStrikeContainer_) return false;
        currStrikeContainerRange_ = currStrikeContainer_->logicalRange();
    }
    std::int64_t offsetCorrection = 0, lengthCorrection = 0;
    const TQStrike* strike = currStrikeContainer_->lineStrikeAtOffset(offset, offsetCorrection, lengthCorrection);
    // Line strikes are the laid-out lines' own: the marks are a rendering cache they keep.
    currLineStrike_ = const_cast<TQLineStrike*>(dynamic_cast<const TQLineStrike*>(strike));
    if (!currLineStrike_) return false;
    offsetCorrection_ = offsetCorrection;
    lengthCorrection_ = lengthCorrection;
    currLineXOrigin_ = currLineStrike_->origin();
    const std::uint64_t start = currLineStrike_->logicalRange().location + currStrikeContainerRange_.location;
    // For example, a line at 40 in a container that starts at 100, with correction 0, covers the
    // string from 140.
    const std::uint64_t lineStart = start == 0 ? 0 : std::uint64_t(std::int64_t(start) - offsetCorrection_);
    const std::int64_t length = std::int64_t(currLineStrike_->logicalLength()) + lengthCorrection_;
    // At least one character, so an empty line, or a negative sum of length and correction, still
    // gives a range that holds its own start.
    currLineStrikeRange_ = {lineStart, std::uint64_t(std::max<std::int64_t>(length, 1))};
    if (start > 0) offsetCorrection_ = 0;
    return true;
}

void TQSpellingMarkRenderer::layoutCurrentMarks() {
    if (currLineMarks_ && currLineStrike_) currLineMarks_->layout(*currLineStrike_);
}

void TQSpellingMarkRenderer::renderMarks(bool invalidate) {
    reset();
    if (!text_) return;
    // Both ends are cut to the text's length: a range of 8 to 20 over 12 characters becomes 8 to
    // 12, and one that starts past the end becomes empty.
    const Range range{range_.location,
                      std::min(MaxRange(range_), text_->length()) - std::min(range_.location, text_->length())};
    std::uint64_t at = range.location;
    while (at < MaxRange(range)) {
        const Range found = nextMisspelledRange(*text_, {at, MaxRange(range) - at});
        if (found.location == kNotFound) break;
        markRange(found, invalidate);
        at = MaxRange(found);
    }
}

void TQSpellingMarkRenderer::markRange(Range range, bool) {
    std::uint64_t o = range.location;
    const std::uint64_t e = MaxRange(range);
    while (o < e) {
        if (!currLineStrike_ || o >= MaxRange(currLineStrikeRange_)) {
            // Must come before moveToLineAt, which replaces the line these marks are laid out
            // against.
            layoutCurrentMarks();
            currLineMarks_ = nullptr;
            if (!moveToLineAt(o)) return;
        }
        const std::uint64_t lineStart = currLineStrikeRange_.location;
        const std::uint64_t from = std::max(range.location, lineStart);
        const std::uint64_t to = std::min(e, MaxRange(currLineStrikeRange_));
        o = MaxRange(currLineStrikeRange_);
        if (!currLineMarks_) {
            // A fresh array is set on the first stretch that meets the line. The raw pointer is
            // taken before the move empties the reference, and is good only while the line keeps
            // the array.
            auto marks = makeRef<TQSpellingMarkArray>();
            currLineMarks_ = marks.get();
            currLineStrike_->setSpellingMarks(std::move(marks));
        }
        const std::int64_t base =
            std::int64_t(currLineStrike_->logicalRange().location + currStrikeContainerRange_.location);
        // With a base of 140, a stretch from 150 to 155 is marked 10 to 15.
        currLineMarks_->addMarkWithStartOffset(double(std::int64_t(from) - base + offsetCorrection_),
                                               double(std::int64_t(to) - base + offsetCorrection_));
    }
    layoutCurrentMarks();
}

void TQSpellingMarkRenderer::removeRenderingAndInvalidate() {
    reset();
    std::uint64_t o = range_.location;
    while (o < MaxRange(range_)) {
        if (!moveToLineAt(o)) return;
        currLineStrike_->removeSpellingMarks();
        const std::uint64_t next = MaxRange(currLineStrikeRange_);
        // Stops when the line found does not reach past the offset, which would otherwise repeat
        // for ever.
        if (next <= o) return;
        o = next;
    }
    reset();
}

}  // namespace kavrit
