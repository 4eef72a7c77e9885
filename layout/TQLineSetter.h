#pragma once
// The line setter fills one line from a paragraph's shaped glyphs and finishes it into a line
// strike. The caller pushes the paragraph's glyph records one at a time (pushGlyph); the setter
// decides whether each still fits (spaces may hang past the end, a justified line may overflow by
// its spaces' compression allowance, the first glyph of an unsegmented line always fits), applies
// tab stops (end, centre and decimal stops wait for the text after them), remembers where the line
// may break (word starts, soft hyphens with room for their hyphen) and, when a glyph does not fit,
// cuts the line back to the last break and answers false. It also carries the margins (scaled to
// share a frame they overfill), hyphenation mode (a word pushed again syllable by syllable), the
// segments of a line split by wrap zones and the story-point line mode. buildLine then decides the
// line's flags from its last character, treats the whitespace of every segment for the alignment
// (squeezing trailing whitespace; slop for centred and end segments; stretching spaces, CJK
// ideographs or kashida for justified lines, compressing the spaces of an overfull one), cuts the
// glyphs into word strikes by style and makes the TQLineStrike or, for a table band, the
// TQTableLineStrike.
//
// Calls out of order (hyphenation calls outside hyphenation mode, segment calls on an unsegmented
// line) are logged at level 1 and change nothing. A visible hyphen is the font's U+05BE (Hebrew)
// or U+002D, else U+002D, else none (a hidden glyph of no width): never the missing-glyph box.
// One setter per caller, on one thread; it keeps the paragraph's attributes and run table (not
// owned) from startNewParagraph until the next one.

#include "layout/TQLineStrike.h"

#include "shaping/TQGlyphArray.h"

#include "model/vocabulary/TQTextLocation.h"

#include "base/TQValueTypes.h"

#include <QStringView>

#include <cstdint>
#include <memory>

namespace kavrit {

class TQEffectiveParagraphAttributes;
class TQEffectiveTabs;
class TQHyphenationResult;
class TQListLevelAttributes;

// Code points of the glyphs the setter takes specially.
inline constexpr std::uint32_t kTQTabCharacter = 0x0009;
inline constexpr std::uint32_t kTQLineSeparatorCharacter = 0x2028;
inline constexpr std::uint32_t kTQTableGlyphCharacter = 0xF400;
inline constexpr std::uint32_t kTQInlineGraphicCharacter = 0xFFFC;

// Story-point lines: their margins and line spacing.
inline constexpr double kTQStoryPointLineMargin = 8.0;
inline constexpr double kTQStoryPointLineSpacing = 1.4;

class TQLineSetter {
public:
    TQLineSetter();
    ~TQLineSetter();
    TQLineSetter(const TQLineSetter&) = delete;
    TQLineSetter& operator=(const TQLineSetter&) = delete;

    void setFrameWidth(double width);
    double frameWidth() const { return frameWidth_; }

    // ---- filling
    // The paragraph's attributes and run table (neither kept beyond the paragraph; the table is
    // shared by the line, not owned).
    void startNewParagraph(const TQEffectiveParagraphAttributes& attributes, TQGlyphRunAttributesTable* glyphAttributes,
                           bool mayContainAnnotations);
    void startNewLine(double startMargin, std::uint8_t previousHyphenationLimitIndex);
    // True when the glyph was taken, false when the line (or segment) ends before it.
    bool pushGlyph(const TQGlyphRecord& glyph);
    // Room left on the line.
    double horizontalLimit();

    bool isEmpty() const { return !containsRealGlyphs_; }
    bool lineDone() const { return lineDone_; }
    bool segmentDone() const { return segmentDone_; }
    bool isTerminatedBySoftHyphen() const { return isTerminatedBySoftHyphen_; }
    bool lessThenOneWordFitted() const { return lessThenOneWordFitted_; }
    bool rejectedTableGlyph() const { return rejectedTableGlyph_; }
    bool hasTableGlyph() const { return hasTableGlyph_; }
    bool inHyphenMode() const { return inHyphenMode_; }
    std::uint64_t characterCount() const;
    std::uint64_t glyphCount() const { return lineGlyphs_->fCount; }
    std::uint64_t segmentCharacterCount() const;
    double nextStartMargin() const { return nextStartMargin_; }
    std::uint8_t hyphenationLimitIndex() const {
        return inHyphenMode_ ? std::uint8_t(lastLineHyphenationLimit_ + 1) : 0;
    }

    // ---- what the line holds so far
    const TQGlyphArray* lineGlyphs() const { return lineGlyphs_.get(); }
    double lineAdvance() const { return lineAdvance_; }
    double startMargin() const { return startMargin_; }
    double endMargin() const { return endMargin_; }
    double whitespaceCompressionDelta() const { return whitespaceCompressionDelta_; }
    double listSymbolPosition() const { return listSymbolPosition_; }

    // ---- hyphenation
    void enterHyphenationMode(bool hebrew);
    // After the glyph before a hyphen position was taken: true when its hyphen fits.
    bool pushHyphenationPoint();
    void realiseLastHyphen();
    void hyphenationFallback();
    // When not even one word fitted: cut at the last hyphen of the result inside the line whose
    // hyphen fits in the room of the glyphs it removes.
    void tryToHyphenateFromLineStart(TQHyphenationResult& hyphenation, std::uint64_t lineStartGlyphOffset);
    TQGlyphRecord makeAutohyphenGlyph(std::uint64_t originalGlyphIndex, bool isHebrew) const;

    // ---- segments (lines split by wrap zones)
    void setIsSegmented(bool segmented);
    void startSegmentWithRange(TQFloatRange range, std::uint64_t offset);
    void finalizeSegment(std::uint64_t offset);

    void setStoryPointLineMode(bool on);
    // The text the glyphs' offsets point into (not owned; empty for none), until the next call:
    // the characters the glyph-run strikes of buildLine show (their glyphs' own without it).
    // The model's units from modelStart on, as far as the line's glyphs reach.
    void setModelText(QStringView text, std::uint64_t modelStart = 0) {
        modelText_ = text;
        modelTextStart_ = modelStart;
    }

    // ---- finishing
    // The line of the glyphs pushed: base is the location its notes report against.
    Ref<TQLineStrike> buildLine(const TQTextLocation& base, ObjectRef wrappingZones, std::uint64_t secondaryOffset);
    // Whitespace of every segment for the alignment; endsParagraph: the line's last character is a
    // paragraph break.
    void treatWhitespace(bool endsParagraph);
    void straightenSlopAndSpacerGlyphs();

private:
    struct StoryModeSettings {
        double startMargin = 0, nextStartMargin = 0, endMargin = 0;
        std::int32_t lineSpacingMethod = 0;
        double lineSpacingNumber = 0, spaceBefore = 0, spaceAfter = 0;
        bool spaceBeforeAtTop = false;
        std::int32_t paragraphAlignment = 0;
        double whitespaceCompressionLimit = 0;
    };

    void resetLine();
    void prepareMeasures();
    void adaptMarginsToFrameWidth();
    void recalcEffectiveMaxPosition();
    void terminateLastNonDeterminedTab();
    void take(const TQGlyphRecord& g);
    void endSegmentAndLine();
    // Cuts the line back to length glyphs, never below leastKeptGlyphs().
    void shortenTo(std::uint64_t length);
    // What a cut leaves at least: a segment may be emptied, an unsegmented line keeps the glyphs
    // of its first character (its first glyph always fits), so every line moves the text on.
    std::uint64_t leastKeptGlyphs() const;
    // The visible hyphen for a glyph of this glypher and scale: identifier and width.
    bool visibleHyphen(const TQGlyphRecord& g, bool hebrew, std::uint32_t* codePoint, std::uint16_t* gid,
                       double* width) const;
    // Whitespace of one piece [start, end); answers its width after treatment.
    double treatPiece(std::uint64_t start, std::uint64_t* end, double available, double natural, bool endsParagraph);
    // The share of a justified piece's room [start, end) for kashida beside other stretch points.
    double kashidaShare(std::uint64_t start, std::uint64_t end) const;

    double frameWidth_ = 0;
    double effectiveMaxPosition_ = 0;
    double startMargin_ = 0;
    double endMargin_ = 0;
    bool needToRecalcEffectiveMaxPosition_ = true;
    bool needToAdaptMarginsToFrameWidth_ = true;
    bool needToLimitListSymbol_ = false;
    double nextStartMargin_ = 0;
    std::unique_ptr<TQEffectiveTabs> effectiveTabs_;
    std::int32_t lineSpacingMethod_ = 0;
    double lineSpacingNumber_ = 1;
    double spaceBefore_ = 0;
    double spaceAfter_ = 0;
    bool spaceBeforeAtTop_ = false;
    double whitespaceCompressionLimit_ = 0;
    double listSymbolPosition_ = 0;
    Ref<const TQListLevelAttributes> listLevelAttributes_;
    std::int32_t listLevel_ = 0;
    std::int64_t listStartAt_ = 1;
    std::int16_t paragraphLevel_ = 0;
    std::int32_t paragraphAlignment_ = 0;
    std::uint32_t paragraphKeepOptions_ = 0;
    std::uint8_t lastLineHyphenationLimit_ = 0;
    double lineAdvance_ = 0;
    double whitespaceCompressionDelta_ = 0;
    TQGlyphArrayRef lineGlyphs_;
    bool buildingParagraphStart_ = false;
    bool isTerminatedBySoftHyphen_ = false;
    bool lessThenOneWordFitted_ = false;
    bool lineDone_ = false;
    bool segmentDone_ = false;
    bool rejectedTableGlyph_ = false;
    bool hasTableGlyph_ = false;
    bool containsRealGlyphs_ = false;
    bool mayContainAnnotations_ = false;
    bool storyPointLineMode_ = false;
    std::uint64_t remainingComponants_ = 0;
    std::uint64_t lastWordStart_ = 0;
    std::uint64_t lastSoftHyphenOffset_ = kTQNoGlyphIndex;
    TQGlyphRecord lastSoftHyphen_;
    std::uint64_t lastNonDeterminedTabIndex_ = kTQNoGlyphIndex;
    std::int32_t lastNonDeterminedTabType_ = 0;
    double lastNonDeterminedTabWidth_ = 0;
    double lastNonDeterminedTabPosition_ = 0;
    std::uint16_t lastNonDeterminedTabAlignCharacter_ = 0;
    bool inHyphenMode_ = false;
    bool hebrewHyphen_ = false;
    std::uint64_t lastHyphenOffset_ = 0;
    TQGlyphRecord lastHyphenGlyph_;
    bool isSegmented_ = false;
    TQFloatRange segmentRange_;
    std::uint64_t segmentStartGlyph_ = 0;
    StoryModeSettings storyModeSettingsStash_;
    QStringView modelText_;
    std::uint64_t modelTextStart_ = 0;
};

}  // namespace kavrit
