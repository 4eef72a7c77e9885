/*
 * Sets one line by taking glyphs one at a time until one does not fit, then cuts the line back to
 * a place where it may break. A paragraph start loads margins, spacing and tabs, a line start
 * replaces the start margin, and both empty the glyph array that the pushing, hyphenating and
 * segment methods share. Margins and the right limit are worked out lazily: setters raise flags
 * and the next measurement settles them. When a word fails to fit, hyphenation mode collects
 * possible hyphens and keeps the last that fitted, or a finished line is shortened to make room
 * for one. Segmented lines repeat the pushing for a series of ranges, with spacers before them and
 * slop after them.
 */
#include "layout/TQLineSetter.h"

#include "layout/TQEffectiveParagraphAttributes.h"
#include "layout/TQEffectiveTabs.h"
#include "layout/hyphenation/TQHyphenator.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include <algorithm>

namespace kavrit {

namespace {

// Tabs of these types go in with width 0 and get their real width once the text after them is
// known.
enum : std::int32_t { kEndTab = 4, kCentreTab = 5, kDecimalTab = 6 };
enum : std::int32_t { kAlignJustified = 3 };

constexpr std::uint32_t kHyphenMinus = 0x002D;
constexpr std::uint32_t kHebrewMaqaf = 0x05BE;

// Marks have a non-zero offset inside their cluster. They add nothing to the line's advance and
// are not separated from their base.
bool isBase(const TQGlyphRecord& g) { return g.fOffsetInsideCluster == 0; }

}  // namespace

// The character database is set up here because pushing glyphs looks up justification types and
// paragraph breaks in it.
TQLineSetter::TQLineSetter() : lineGlyphs_(GG_Alloc()) { TQUDB_Initialize(); }

TQLineSetter::~TQLineSetter() {
    // The run table is the paragraph's.
    GG_SetAttributes(lineGlyphs_.get(), nullptr, false);
}

// Only flags are raised, so width, margins and segments can be set in any order before the next
// measurement.
void TQLineSetter::setFrameWidth(double width) {
    frameWidth_ = width;
    needToAdaptMarginsToFrameWidth_ = true;
    needToRecalcEffectiveMaxPosition_ = true;
}

// ---- paragraphs and lines

void TQLineSetter::startNewParagraph(const TQEffectiveParagraphAttributes& a,
                                     TQGlyphRunAttributesTable* glyphAttributes, bool mayContainAnnotations) {
    paragraphLevel_ = a.direction() == 1 ? 1 : 0;
    paragraphKeepOptions_ = a.keepOptions();
    paragraphAlignment_ = a.alignment();
    lineSpacingMethod_ = a.lineSpacingMethod();
    lineSpacingNumber_ = a.lineSpacingNumber();
    spaceBefore_ = a.spaceAbove();
    spaceAfter_ = a.spaceBelow();
    spaceBeforeAtTop_ = a.spaceAboveAtTop();
    // The limit is a percentage of the normal space width, turned into the share a space may lose:
    // 80 gives 0.2, so a space 5 wide offers 1 unit of extra room. With 0, as for text that is not
    // justified, nothing is compressed.
    whitespaceCompressionLimit_ = paragraphAlignment_ == kAlignJustified && a.whitespaceCompressionLimit() < 100
                                      ? 1 - a.whitespaceCompressionLimit() / 100
                                      : 0;
    // The first line starts at the indent. The margin for following lines is kept apart, since a
    // tab stop may still change it while this line is set.
    startMargin_ = a.realIndent();
    endMargin_ = a.eendMargin();
    nextStartMargin_ = a.realStartMargin();
    listLevelAttributes_ = a.currListLevelAttributes();
    listLevel_ = a.currListLevel();
    listSymbolPosition_ = a.symbolPosition();
    listStartAt_ = a.currListStartAt();
    effectiveTabs_ = std::make_unique<TQEffectiveTabs>(a);
    mayContainAnnotations_ = mayContainAnnotations;

    // Must come before the flag for the paragraph start is set below, because the reset clears
    // that flag.
    resetLine();
    lastLineHyphenationLimit_ = 0;
    buildingParagraphStart_ = true;
    needToAdaptMarginsToFrameWidth_ = true;
    needToRecalcEffectiveMaxPosition_ = true;
    needToLimitListSymbol_ = listLevelAttributes_ != nullptr;
    // The line's glyphs refer to runs in the paragraph's table, so the table is lent to the line
    // array and not copied.
    GG_SetAttributes(lineGlyphs_.get(), glyphAttributes, false);
    // The stash needs no restoring here: the settings it holds were all loaded afresh above.
    storyPointLineMode_ = false;
}

// The margin comes from the caller, who knows the line before, so a line can be set without
// setting its predecessors again. Paragraph settings other than the start margin stay as they are.
void TQLineSetter::startNewLine(double startMargin, std::uint8_t previousHyphenationLimitIndex) {
    lastLineHyphenationLimit_ = previousHyphenationLimitIndex;
    startMargin_ = startMargin;
    needToAdaptMarginsToFrameWidth_ = true;
    needToRecalcEffectiveMaxPosition_ = true;
    resetLine();
}

// Also switches segmentation off, so a segmented line must be declared as such after the line is
// started.
void TQLineSetter::resetLine() {
    lineAdvance_ = 0;
    whitespaceCompressionDelta_ = 0;
    segmentStartGlyph_ = 0;
    lastWordStart_ = 0;
    remainingComponants_ = 0;
    lastSoftHyphenOffset_ = kTQNoGlyphIndex;
    lastNonDeterminedTabIndex_ = kTQNoGlyphIndex;
    buildingParagraphStart_ = false;
    isTerminatedBySoftHyphen_ = false;
    lessThenOneWordFitted_ = false;
    inHyphenMode_ = false;
    isSegmented_ = false;
    lineDone_ = false;
    segmentDone_ = false;
    rejectedTableGlyph_ = false;
    hasTableGlyph_ = false;
    containsRealGlyphs_ = false;
    GG_RemoveAllGlyphs(lineGlyphs_.get());
}

// ---- measures

void TQLineSetter::prepareMeasures() {
    if (needToAdaptMarginsToFrameWidth_) adaptMarginsToFrameWidth();
    if (needToRecalcEffectiveMaxPosition_) recalcEffectiveMaxPosition();
}

// Margins wider than the frame are scaled to fill it exactly. With margins 60 and 40 in a frame of
// 50 they become 30 and 20, and the list symbol moves back by 30. The room is then 0, yet an
// unsegmented line still takes its first glyph, so setting goes on.
void TQLineSetter::adaptMarginsToFrameWidth() {
    const double margins = startMargin_ + endMargin_;
    if (margins > frameWidth_ && margins > 0) {
        const double start = startMargin_ / margins * frameWidth_;
        if (listLevelAttributes_ && needToLimitListSymbol_) listSymbolPosition_ -= startMargin_ - start;
        startMargin_ = start;
        endMargin_ = frameWidth_ - start;
    }
    needToAdaptMarginsToFrameWidth_ = false;
    // The symbol position is shifted at most once per paragraph; without this, later lines would
    // move it again.
    needToLimitListSymbol_ = false;
    recalcEffectiveMaxPosition();
}

void TQLineSetter::recalcEffectiveMaxPosition() {
    const double frameEnd = frameWidth_ - endMargin_;
    // A segment may reach past the end margin, so the nearer of the two ends counts.
    effectiveMaxPosition_ = isSegmented_ ? std::min(segmentRange_.location + segmentRange_.length, frameEnd) : frameEnd;
    needToRecalcEffectiveMaxPosition_ = false;
}

// The room left from the current position to the limit. It can be negative, because spaces and the
// first glyph of a line are taken without a fit test.
double TQLineSetter::horizontalLimit() {
    prepareMeasures();
    return effectiveMaxPosition_ - (startMargin_ + lineAdvance_);
}

std::uint64_t TQLineSetter::characterCount() const { return GG_CharacterCount(lineGlyphs_.get()); }

std::uint64_t TQLineSetter::segmentCharacterCount() const {
    const TQGlyphArray* a = lineGlyphs_.get();
    return segmentStartGlyph_ < a->fCount
               ? GG_CountCharactersInRange(a, segmentStartGlyph_, a->fCount - segmentStartGlyph_)
               : 0;
}

// ---- pushing

void TQLineSetter::take(const TQGlyphRecord& g) {
    const std::uint64_t index = lineGlyphs_->fCount;
    GG_AppendGlyph(lineGlyphs_.get(), g);
    if (isBase(g)) {
        lineAdvance_ += g.fGlyphX.fFloat;
        if (whitespaceCompressionLimit_ > 0 && TQUDBGetJustificationType(g.fGlyphUnicode) == 1)
            whitespaceCompressionDelta_ += g.fGlyphX.fFloat * whitespaceCompressionLimit_;
    }
    // The index was read before appending, so it is this glyph's own position: cutting the line to
    // that length removes the word it starts.
    if (g.fGlyphCanBreakLineBefore) lastWordStart_ = index;
    containsRealGlyphs_ = true;
}

// In a segmented line only the segment ends, as another range may follow. Callers that must end
// the whole line set the line flag themselves.
void TQLineSetter::endSegmentAndLine() {
    segmentDone_ = true;
    if (!isSegmented_) lineDone_ = true;
}

// The floor for cutting back. An unsegmented line keeps at least its first cluster or group, so
// each line makes progress through the text; a segment may be emptied down to its start, as the
// text can go on in a later one.
std::uint64_t TQLineSetter::leastKeptGlyphs() const {
    const TQGlyphArray* line = lineGlyphs_.get();
    if (isSegmented_ || line->fCount == 0) return std::min(segmentStartGlyph_, line->fCount);
    const TQGlyphRecord& first = line->fGlyphs[0];
    // A group of partial glyphs stays whole; marks stay with their base.
    std::uint64_t n = first.fGlyphIsPartial && first.fGlyphCharacterCount > 0
                          ? std::min<std::uint64_t>(first.fGlyphCharacterCount, line->fCount)
                          : 1;
    while (n < line->fCount && !isBase(line->fGlyphs[n])) ++n;
    return n;
}

// The advance is measured again from the glyphs that remain, and the compression allowance
// restarts at 0.
void TQLineSetter::shortenTo(std::uint64_t length) {
    GG_ShortenToLength(lineGlyphs_.get(), std::max(length, leastKeptGlyphs()));
    lineAdvance_ = GG_CalcAdvance(lineGlyphs_.get(), &containsRealGlyphs_);
    whitespaceCompressionDelta_ = 0;
}

// True means the glyph is in the line, though it may have ended it; the done flags tell. False
// means it was refused, and the line may have been cut back as well, so what the line holds must
// be read from its glyphs and not from the number of pushes.
bool TQLineSetter::pushGlyph(const TQGlyphRecord& glyph) {
    prepareMeasures();
    // Works on a copy: tabs and line breaks get widths that hold for this line only, while the
    // paragraph's glyphs may be pushed again for another line.
    TQGlyphRecord g = glyph;
    TQGlyphArray* line = lineGlyphs_.get();

    // 1. A group of partial glyphs that must stay whole.
    if (remainingComponants_ > 0) {
        // No fit test here: the group began at the line's start and was already found too wide, so
        // the rest of it overflows and the line ends with its last glyph.
        GG_AppendGlyph(line, g);
        if (isBase(g)) lineAdvance_ += g.fGlyphX.fFloat;
        if (--remainingComponants_ == 0) {
            if (inHyphenMode_) hyphenationFallback();
            endSegmentAndLine();
        }
        return true;
    }

    // 2. Glyphs with rules of their own.
    const std::uint32_t c = g.fGlyphUnicode;
    switch (c) {
    case kTQTabCharacter: {
        // An earlier pending tab must get its width first, since that moves the position from
        // which this tab looks for its stop.
        terminateLastNonDeterminedTab();
        const double position = startMargin_ + lineAdvance_;
        const double frame = isSegmented_ ? segmentRange_.location + segmentRange_.length : frameWidth_;
        const TQTabSearch stop =
            effectiveTabs_ ? effectiveTabs_->getTabWidthForPosition(position, frame) : TQTabSearch{};
        if (stop.nextLineStart != -1) nextStartMargin_ = stop.nextLineStart;
        // Spaces before a tab give no more room from here on; only those after it count.
        whitespaceCompressionDelta_ = 0;
        if (stop.width < 0) {
            // No stop: the tab fills the rest of the line.
            const double width = std::max(0.0, std::min(frame, frameWidth_ - endMargin_) - position);
            TQGGSetTabWidth(&g, paragraphLevel_, stop.glyphID, width);
            endSegmentAndLine();
            take(g);
            return true;
        }
        if (stop.tabType == kEndTab || stop.tabType == kCentreTab || stop.tabType == kDecimalTab) {
            // Width 0 for now. The index is where the tab will land if it passes the fit test
            // below, and the saved advance marks where its text begins.
            TQGGSetTabWidth(&g, paragraphLevel_, stop.glyphID, 0);
            lastNonDeterminedTabIndex_ = line->fCount;
            lastNonDeterminedTabType_ = stop.tabType;
            lastNonDeterminedTabWidth_ = stop.width;
            lastNonDeterminedTabPosition_ = lineAdvance_;
            lastNonDeterminedTabAlignCharacter_ = stop.alignmentCharacter;
        } else {
            TQGGSetTabWidth(&g, paragraphLevel_, stop.glyphID, stop.width);
        }
        break;
    }
    case 0x0020:
    // Spaces are taken even past the limit, so those at the end of a line hang over instead of
    // pushing a word down.
    case TQDirectionBreakSpaceCharacter: take(g); return true;
    case kTQLineSeparatorCharacter:
        terminateLastNonDeterminedTab();
        // Measured before the break is taken, so it fills exactly the room that is left.
        TQGGStreachLineBreak(&g, std::max(0.0, horizontalLimit()));
        endSegmentAndLine();
        lineDone_ = true;
        take(g);
        return true;
    case kTQRTLSoftHyphenCharacter:
    case kTQRTLSoftHyphenAfterHebrewCharacter: {
        std::uint32_t codePoint = 0;
        std::uint16_t gid = 0;
        double width = 0;
        visibleHyphen(g, c == kTQRTLSoftHyphenAfterHebrewCharacter, &codePoint, &gid, &width);
        // A soft hyphen is remembered only if its visible form would fit. The glyph in the line
        // stays as pushed; the visible copy replaces it only if the line breaks there.
        if (width <= horizontalLimit() + whitespaceCompressionDelta_) {
            lastSoftHyphen_ = g;
            lastSoftHyphen_.fGlyphGID = gid;
            lastSoftHyphen_.fGlyphX.fFloat = width;
            lastSoftHyphen_.fGlyphTrackingExtra.fFloat = 0;
            lastSoftHyphenOffset_ = line->fCount;
        }
        break;
    }
    case kTQInlineGraphicCharacter:
        // Nothing inline may stand beside a table on its line.
        if (hasTableGlyph_) return false;
        break;
    case kTQTableGlyphCharacter:
        if (line->fCount == 0) {
            // A table too wide for its segment is refused and flagged. On an unsegmented line it
            // is taken whatever its width.
            if (isSegmented_ && segmentRange_.location + segmentRange_.length < g.fGlyphX.fFloat) {
                rejectedTableGlyph_ = true;
                return false;
            }
            hasTableGlyph_ = true;
            startMargin_ = 0;  // a table uses the whole frame
            take(g);
            return true;
        }
        endSegmentAndLine();
        lineDone_ = true;
        // Spacers are not real glyphs, so a line holding nothing else reports the table as
        // rejected rather than as waiting for the next line.
        if (!containsRealGlyphs_) rejectedTableGlyph_ = true;
        return false;
    default:
        if (TQUDBCharacterIsParagraphBreak(c)) {
            terminateLastNonDeterminedTab();
            // Taken even when there is no room, so the break does not end up alone on a further
            // line. No done flag is set.
            take(g);
            return true;
        }
        break;
    }

    // 3. The fit test: marks follow their base, the first glyph of a line always fits, the
    // trailing tracking need not fit.
    if (!isBase(g) || (!isSegmented_ && !containsRealGlyphs_) ||
        g.fGlyphX.fFloat - g.fGlyphTrackingExtra.fFloat <= horizontalLimit() + whitespaceCompressionDelta_) {
        take(g);
        return true;
    }

    // 5. It does not fit.
    if (inHyphenMode_) {
        // The word has outgrown the line, so it goes back to the last hyphen that fitted, or to
        // the word's start.
        hyphenationFallback();
        return false;
    }
    // A soft hyphen where the word starts breaks nothing.
    const bool softHyphenInWord = lastSoftHyphenOffset_ != kTQNoGlyphIndex && lastSoftHyphenOffset_ > lastWordStart_ &&
                                  lastSoftHyphenOffset_ < line->fCount;
    // A glyph that may start a line leaves the line as it is. Otherwise the unfinished word goes:
    // if "the " holds indices 0 to 3 and "ca" 4 and 5, a "t" that does not fit cuts the line to 4
    // glyphs. A word that began the line is cut only at a soft hyphen.
    if (!g.fGlyphCanBreakLineBefore && (lastWordStart_ > segmentStartGlyph_ || isSegmented_ || softHyphenInWord)) {
        if (softHyphenInWord) {
            line->fGlyphs[lastSoftHyphenOffset_] = lastSoftHyphen_;
            // Moving the word start just past the hyphen makes the cut below keep it: a hyphen at
            // index 6 leaves 7 glyphs.
            lastWordStart_ = lastSoftHyphenOffset_ + 1;
            isTerminatedBySoftHyphen_ = true;
        }
        shortenTo(std::max(lastWordStart_, segmentStartGlyph_));
        if (lastNonDeterminedTabIndex_ != kTQNoGlyphIndex) {
            // The cut may have removed the pending tab. Its index must then be forgotten, or it
            // would later point at some other glyph.
            if (lastNonDeterminedTabIndex_ < line->fCount)
                terminateLastNonDeterminedTab();
            else
                lastNonDeterminedTabIndex_ = kTQNoGlyphIndex;
        }
        return false;
    }
    if (g.fGlyphIsPartial && line->fCount > 0) {
        const TQGlyphRecord& last = line->fGlyphs[line->fCount - 1];
        const std::uint64_t size = g.fGlyphCharacterCount;
        if (last.fGlyphIsPartial && last.fGlyphCharacterCount == size && size > 0) {
            lessThenOneWordFitted_ = true;
            const std::uint64_t start = GG_FindComponantStart(line, line->fCount - 1);
            const std::uint64_t held = line->fCount - start;
            if (held >= size) return false;  // the group before is complete
            // A group that starts the line cannot move down, so it is completed here. For a group
            // of 4 with 2 held, this glyph is the third and 4 - 2 - 1 = 1 remains for the next
            // push.
            if (start == 0) {
                GG_AppendGlyph(line, g);
                lineAdvance_ += g.fGlyphX.fFloat;
                whitespaceCompressionDelta_ = 0;
                remainingComponants_ = size - held - 1;
                if (remainingComponants_ == 0) {
                    if (inHyphenMode_) hyphenationFallback();
                    endSegmentAndLine();
                }
                return true;
            }
            // A group with other glyphs before it moves whole to the next line.
            shortenTo(start);
            return false;
        }
    }
    // No earlier break was found for this word, so the line stays filled up to the middle of it.
    if (!g.fGlyphCanBreakLineBefore) lessThenOneWordFitted_ = true;
    return false;
}

// Gives a pending tab its width now that the text after it is known. With a stop 100 away and text
// 30 wide, an end tab becomes 70 and a centre tab 85, the latter no wider than the room left. A
// result of 0 or less leaves the tab at width 0.
void TQLineSetter::terminateLastNonDeterminedTab() {
    const std::uint64_t index = lastNonDeterminedTabIndex_;
    if (index == kTQNoGlyphIndex) return;
    lastNonDeterminedTabIndex_ = kTQNoGlyphIndex;
    TQGlyphArray* line = lineGlyphs_.get();
    if (index >= line->fCount) return;
    const double after = lineAdvance_ - lastNonDeterminedTabPosition_;
    const double stop = lastNonDeterminedTabWidth_;
    double width = 0;
    switch (lastNonDeterminedTabType_) {
    case kEndTab: width = stop - after; break;
    case kCentreTab:
        if (horizontalLimit() > 0) width = std::min(horizontalLimit(), stop - after / 2);
        break;
    case kDecimalTab: {
        double sum = 0;
        const std::uint64_t first = index + 1;
        if (first < line->fCount) {
            const std::int16_t level = line->fGlyphs[first].fGlyphDirLevel;
            // Which side of the alignment character is summed depends on the direction of the run
            // after the tab. For "12.50" with glyphs 5 wide, a run in the paragraph's direction
            // counts "12", 10 wide; an opposite run counts ".50", 15 wide. Without that character,
            // the first case counts all the text and the second counts none.
            const bool withParagraph = (level & 1) == (paragraphLevel_ & 1);
            bool counting = withParagraph;
            for (std::uint64_t i = first; i < line->fCount; ++i) {
                const TQGlyphRecord& g = line->fGlyphs[i];
                if (withParagraph) {
                    if (g.fGlyphUnicode == lastNonDeterminedTabAlignCharacter_) break;
                } else {
                    if ((g.fGlyphDirLevel & 1) == (paragraphLevel_ & 1)) break;  // the opposite run ended
                    if (g.fGlyphUnicode == lastNonDeterminedTabAlignCharacter_) counting = true;
                }
                if (counting && isBase(g)) sum += g.fGlyphX.fFloat;
            }
        }
        width = std::min(horizontalLimit(), stop - sum);
        break;
    }
    default: break;
    }
    if (width > 0) {
        TQGlyphRecord& tab = line->fGlyphs[index];
        TQGGSetTabWidth(&tab, tab.fGlyphDirLevel, tab.fGlyphGID, width);
        lineAdvance_ += width;
        whitespaceCompressionDelta_ = 0;
    }
}

// ---- hyphens

bool TQLineSetter::visibleHyphen(const TQGlyphRecord& g, bool hebrew, std::uint32_t* codePoint, std::uint16_t* gid,
                                 double* width) const {
    const TQGlypher* glypher = g.fGlyphGlypher;
    // Hebrew text tries the maqaf first and then the plain hyphen. The outputs are filled on
    // failure too, so callers may ignore the result.
    for (std::uint32_t candidate : {hebrew ? kHebrewMaqaf : kHyphenMinus, kHyphenMinus}) {
        const std::uint16_t id = glypher ? glypher->getGlyphID(candidate) : kTQGIDNoGlyph;
        if (id != kTQGIDNoGlyph) {
            *codePoint = candidate;
            *gid = id;
            *width = glypher->getGlyphWidth(id) * g.fGlyphScale;
            return true;
        }
    }
    // No hyphen in the font: no visible hyphen rather than the missing-glyph box.
    *codePoint = kHyphenMinus;
    *gid = kTQGIDHidden;
    *width = 0;
    return false;
}

TQGlyphRecord TQLineSetter::makeAutohyphenGlyph(std::uint64_t originalGlyphIndex, bool isHebrew) const {
    const TQGlyphArray* line = lineGlyphs_.get();
    // Starting from a glyph of the line gives the hyphen the same font, scale and run. What ties
    // that glyph to its text, group or cluster is cleared below; the character count becomes 0
    // because the hyphen is not in the model's text.
    TQGlyphRecord h = originalGlyphIndex < line->fCount ? line->fGlyphs[originalGlyphIndex] : TQGlyphRecord{};
    std::uint32_t codePoint = 0;
    std::uint16_t gid = 0;
    double width = 0;
    visibleHyphen(h, isHebrew, &codePoint, &gid, &width);
    h.fGlyphUnicode = codePoint;
    h.fGlyphGID = gid;
    h.fGlyphX.fFloat = width;
    h.fGlyphY.fFloat = 0;
    h.fGlyphTrackingExtra.fFloat = 0;
    h.fGlyphIsPartial = 0;
    h.fGlyphCharacterCount = 0;
    h.fOffsetInsideCluster = 0;
    h.fClusterSize = 1;
    h.fGlyphCanBreakLineBefore = 0;
    h.fGlyphMarkedForKashida = 0;
    h.fGlyphMarkedForStretch = 0;
    h.fGlyphKashidaExtension = 0;
    return h;
}

// Call this when the line ends just before the word to be hyphenated. Both offsets being equal
// means that no hyphen has been found yet.
void TQLineSetter::enterHyphenationMode(bool hebrew) {
    lastWordStart_ = lastHyphenOffset_ = lineGlyphs_->fCount;
    inHyphenMode_ = true;
    hebrewHyphen_ = hebrew;
    remainingComponants_ = 0;
    lastSoftHyphenOffset_ = kTQNoGlyphIndex;
    lastNonDeterminedTabIndex_ = kTQNoGlyphIndex;
}

// Marks the current end of the line as a place to hyphenate. The hyphen is only remembered, so the
// word's next glyphs can be pushed straight on. If it has no room, the line falls back to the
// point before and false is returned.
bool TQLineSetter::pushHyphenationPoint() {
    if (!inHyphenMode_) {
        TQLog_imp(1, QStringLiteral("pushHyphenationPoint while not in hyphen mode"));
        return false;
    }
    const std::uint64_t count = lineGlyphs_->fCount;
    if (count == 0) return false;
    const TQGlyphRecord hyphen = makeAutohyphenGlyph(count - 1, hebrewHyphen_);
    if (horizontalLimit() < hyphen.fGlyphX.fFloat) {
        hyphenationFallback();
        return false;
    }
    lastHyphenGlyph_ = hyphen;
    lastHyphenOffset_ = count;
    return true;
}

void TQLineSetter::hyphenationFallback() {
    if (!inHyphenMode_) {
        TQLog_imp(1, QStringLiteral("hyphenationFallback while not in hyphen mode"));
        return;
    }
    // With the word starting at 10, a hyphen remembered at 14 and 17 glyphs in the line, the line
    // is cut to 14 and the hyphen becomes the fifteenth. The mode stays on, and a second call
    // gives the same line.
    if (lastHyphenOffset_ > lastWordStart_ && lastHyphenOffset_ <= lineGlyphs_->fCount) {
        GG_ShortenToLength(lineGlyphs_.get(), lastHyphenOffset_);
        GG_AppendGlyph(lineGlyphs_.get(), lastHyphenGlyph_);
    } else {
        GG_ShortenToLength(lineGlyphs_.get(),
                           std::max(std::min(lastWordStart_, lineGlyphs_->fCount), leastKeptGlyphs()));
        // Leaving the mode shows that no hyphen was placed. The word is dropped, except for what
        // the line must keep.
        inHyphenMode_ = false;
    }
    lineAdvance_ = GG_CalcAdvance(lineGlyphs_.get(), &containsRealGlyphs_);
    whitespaceCompressionDelta_ = 0;
}

void TQLineSetter::realiseLastHyphen() { hyphenationFallback(); }

// Hyphenates a line that is already set. Positions count from the start of the paragraph's glyphs:
// with the line starting at 100, position 108 is glyph 8 of the line.
void TQLineSetter::tryToHyphenateFromLineStart(TQHyphenationResult& hyphenation, std::uint64_t lineStartGlyphOffset) {
    if (isSegmented_) {
        TQLog_imp(1, QStringLiteral("tryToHyphenateFromLineStart:lineStartGlyphOffset called for a segmented line"));
        return;
    }
    TQGlyphArray* line = lineGlyphs_.get();
    const std::uint64_t count = line->fCount;
    std::uint64_t best = 0;
    TQGlyphRecord bestHyphen;
    // Positions come in order; each is bounded by the paragraph's glyphs.
    for (std::uint64_t h = hyphenation.nextHyphenGlyphOffset(); h != kTQNoGlyphIndex;
         h = hyphenation.nextHyphenGlyphOffset()) {
        // Skipping these keeps the local position at 1 or more, so there is a glyph before it to
        // model the hyphen on.
        if (h <= lineStartGlyphOffset) continue;
        const std::uint64_t local = h - lineStartGlyphOffset;
        if (local >= count) break;
        const TQGlyphRecord hyphen = makeAutohyphenGlyph(local - 1, hyphenation.isHebrew());
        // The hyphen must be no wider than the glyphs it replaces, so the line cannot grow. Later
        // positions overwrite earlier ones, which keeps as much of the word as possible.
        if (GG_CalcAdvanceInRange(line, local, count - local) >= hyphen.fGlyphX.fFloat) {
            best = local;
            bestHyphen = hyphen;
        }
    }
    if (best == 0) return;
    GG_ShortenToLength(line, best);
    GG_AppendGlyph(line, bestHyphen);
    lineAdvance_ = GG_CalcAdvance(line, &containsRealGlyphs_);
    whitespaceCompressionDelta_ = 0;
}

// ---- segments

void TQLineSetter::setIsSegmented(bool segmented) {
    // Until a segment is started, the range covers the whole frame.
    isSegmented_ = segmented;
    segmentRange_ = {0, frameWidth_};
    segmentStartGlyph_ = 0;
    needToRecalcEffectiveMaxPosition_ = true;
}

void TQLineSetter::startSegmentWithRange(TQFloatRange range, std::uint64_t offset) {
    if (!isSegmented_) {
        TQLog_imp(1, QStringLiteral("startSegmentWithRange called for non segmented line"));
        return;
    }
    segmentRange_ = range;
    needToRecalcEffectiveMaxPosition_ = true;
    prepareMeasures();
    // The spacer carries the line from its current position to the range. With a margin of 10, an
    // advance of 40 and a range at 120, the gap is 70. It stops at the end margin if the range
    // starts beyond it.
    const double gap = std::min(range.location, frameWidth_ - endMargin_) - (startMargin_ + lineAdvance_);
    if (gap > 0) {
        TQGlyphRecord spacer;
        TQGGMakeSpacer(&spacer, offset, paragraphLevel_, gap);
        GG_AppendGlyph(lineGlyphs_.get(), spacer);
        lineAdvance_ += gap;
        whitespaceCompressionDelta_ = 0;
    }
    // Set after the spacer is added, so cutting back a word in this segment cannot remove the
    // spacer.
    segmentStartGlyph_ = lastWordStart_ = lineGlyphs_->fCount;
    isTerminatedBySoftHyphen_ = false;
    lessThenOneWordFitted_ = false;
    inHyphenMode_ = false;
    segmentDone_ = false;
    lastNonDeterminedTabIndex_ = kTQNoGlyphIndex;
    lastSoftHyphenOffset_ = kTQNoGlyphIndex;
}

void TQLineSetter::finalizeSegment(std::uint64_t offset) {
    if (!isSegmented_) {
        TQLog_imp(1, QStringLiteral("finalizeSegment called for non segmented line"));
        return;
    }
    prepareMeasures();
    const double frameEnd = frameWidth_ - endMargin_;
    // A segment starting at or past the end margin has no width to fill and gets no slop.
    if (segmentRange_.location < frameEnd) {
        // A pending tab widens the line, so it is settled before the room for the slop is
        // measured.
        terminateLastNonDeterminedTab();
        const double end = std::min(segmentRange_.location + segmentRange_.length, frameEnd);
        const double room = std::max(0.0, end - (startMargin_ + lineAdvance_));
        TQGlyphRecord slop;
        TQGGMakeSlop(&slop, offset, paragraphLevel_, room);
        GG_AppendGlyph(lineGlyphs_.get(), slop);
        lineAdvance_ += room;
    }
    segmentDone_ = true;
}

// ---- story points

void TQLineSetter::setStoryPointLineMode(bool on) {
    // Switching on twice must not stash again, or the story point values would replace the
    // paragraph's own.
    if (on == storyPointLineMode_) return;
    storyPointLineMode_ = on;
    if (on) {
        storyModeSettingsStash_ = {
            startMargin_, nextStartMargin_, endMargin_,        lineSpacingMethod_,  lineSpacingNumber_,
            spaceBefore_, spaceAfter_,      spaceBeforeAtTop_, paragraphAlignment_, whitespaceCompressionLimit_};
        startMargin_ = nextStartMargin_ = endMargin_ = kTQStoryPointLineMargin;
        lineSpacingMethod_ = 0;
        lineSpacingNumber_ = kTQStoryPointLineSpacing;
        spaceBefore_ = spaceAfter_ = 0;
        spaceBeforeAtTop_ = false;
        paragraphAlignment_ = 0;
        whitespaceCompressionLimit_ = 0;
    } else {
        // Margins set while the mode was on are lost here, as the stashed ones replace them.
        const StoryModeSettings& s = storyModeSettingsStash_;
        startMargin_ = s.startMargin;
        nextStartMargin_ = s.nextStartMargin;
        endMargin_ = s.endMargin;
        lineSpacingMethod_ = s.lineSpacingMethod;
        lineSpacingNumber_ = s.lineSpacingNumber;
        spaceBefore_ = s.spaceBefore;
        spaceAfter_ = s.spaceAfter;
        spaceBeforeAtTop_ = s.spaceBeforeAtTop;
        paragraphAlignment_ = s.paragraphAlignment;
        whitespaceCompressionLimit_ = s.whitespaceCompressionLimit;
    }
    // Both switches change the margins, so the limit must be worked out again before the next
    // glyph.
    needToAdaptMarginsToFrameWidth_ = true;
    needToRecalcEffectiveMaxPosition_ = true;
}

}  // namespace kavrit
