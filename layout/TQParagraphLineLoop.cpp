/*
 * Breaks a shaped paragraph into line strikes by feeding glyphs to the line setter. The outer loop
 * gives fillLine a start character, builds the strike from what the setter holds, and reads from
 * it the length, margin and hyphenation index the next line needs. When a word is refused,
 * fillLine can go back to the break and feed it again with hyphenation points. startNewParagraph
 * and setModelText must come before the first glyph.
 */
#include "layout/TQParagraphLineLoop.h"

#include "layout/TQEffectiveParagraphAttributes.h"
#include "layout/hyphenation/TQHyphenator.h"

#include <memory>

namespace kavrit {

namespace {

// One line from the glyph at the line's first character.
void fillLine(TQLineSetter& setter, const TQParagraphLinesInput& in, std::uint64_t lineStartCharacter,
              std::uint8_t previousHyphenationIndex) {
    TQGlyphArray* glyphs = in.glyphs;
    const std::uint64_t count = glyphs->fCount;
    const TQHyphenator* hyphenator = !in.hyphenate   ? nullptr
                                     : in.hyphenator ? in.hyphenator
                                                     : in.attributes->hyphenator().get();
    const std::uint64_t lineStartGlyph = GG_CharacterToGlyphOffset(glyphs, lineStartCharacter);
    std::uint64_t g = lineStartGlyph;
    if (g < count) {
        const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(glyphs, glyphs->fGlyphs[g]);
        setter.setStoryPointLineMode(run && run->isExpandedStoryPoint);
    }
    bool hyphenationTried = false;
    std::unique_ptr<TQHyphenationResult> hyphenation;
    std::uint64_t expectedHyphen = kTQNoGlyphIndex;
    while (g < count) {
        const TQGlyphRecord& glyph = glyphs->fGlyphs[g];
        // A forced break ends the line in front of this glyph; on an empty line it is ignored, or
        // the line starting there would never take it.
        if (glyph.fForceBreakBefore && !setter.isEmpty()) return;
        if (setter.pushGlyph(glyph)) {
            if (setter.segmentDone()) return;
            ++g;
            // The glyph just before a hyphenation point has been taken, so the point itself is
            // offered; if it is refused the line ends here.
            if (g == expectedHyphen) {
                if (!setter.pushHyphenationPoint()) return;
                expectedHyphen = hyphenation->nextHyphenGlyphOffset();
                if (expectedHyphen == kTQNoGlyphIndex) {
                    setter.realiseLastHyphen();
                    return;
                }
            }
            continue;
        }
        if (hyphenationTried || !hyphenator || setter.isTerminatedBySoftHyphen()) return;
        if (setter.lessThenOneWordFitted()) {
            if (auto forced = hyphenator->newHyphenationWithLineBreakOffset(in.paragraphOffset + lineStartCharacter,
                                                                            in.text, glyphs, in.paragraphOffset, true))
                setter.tryToHyphenateFromLineStart(*forced, lineStartGlyph);
            return;
        }
        const std::uint8_t limit = hyphenator->hyphenationLimit();
        if (setter.horizontalLimit() <= hyphenator->hyphenationZone() || previousHyphenationIndex >= limit) return;
        hyphenationTried = true;
        // The segment count is relative to the line: a line at character 120 holding 40 breaks at
        // 160, and with paragraphOffset 1000 the hyphenator is asked about 1160.
        const std::uint64_t breakCharacter = lineStartCharacter + setter.segmentCharacterCount();
        hyphenation = hyphenator->newHyphenationWithLineBreakOffset(in.paragraphOffset + breakCharacter, in.text,
                                                                    glyphs, in.paragraphOffset, false);
        if (!hyphenation) return;
        expectedHyphen = hyphenation->nextHyphenGlyphOffset();
        if (expectedHyphen == kTQNoGlyphIndex) return;
        setter.enterHyphenationMode(hyphenation->isHebrew());
        // Steps back to the break; hyphenationTried makes the next refused glyph end the line, so
        // this cannot repeat.
        g = GG_CharacterToGlyphOffset(glyphs, breakCharacter);
    }
}

}  // namespace

std::vector<Ref<TQLineStrike>> TQSetParagraphLines(TQLineSetter& setter, const TQParagraphLinesInput& in) {
    std::vector<Ref<TQLineStrike>> lines;
    if (!in.attributes || !in.glyphs) return lines;
    const std::uint64_t characters = GG_CharacterCount(in.glyphs);
    GG_ResetCharacterToGlyphOffsetCache(in.glyphs);
    setter.startNewParagraph(*in.attributes, in.glyphs->fRunAttributes, in.glyphs->fHasAnnotations);
    setter.setModelText(in.text);
    std::uint64_t start = 0;
    std::uint8_t hyphenationIndex = 0;
    // Each line but an empty paragraph's takes a character: at most one line per character.
    for (std::uint64_t budget = characters + 1; budget > 0; --budget) {
        // The first line is opened by startNewParagraph; later ones need the strike before them.
        if (!lines.empty()) setter.startNewLine(lines.back()->nextStartMargin(), hyphenationIndex);
        fillLine(setter, in, start, hyphenationIndex);
        Ref<TQLineStrike> line = setter.buildLine({}, {}, 0);
        hyphenationIndex = line->hyphenationLimitIndex();
        const std::uint64_t length = line->logicalLength();
        const bool last = line->lastOfParagraph();
        lines.push_back(std::move(line));
        start += length;
        // A line of length 0 would leave start where it is and be set again, so it stops the loop.
        if (last || length == 0 || start >= characters) break;
    }
    return lines;
}

}  // namespace kavrit
