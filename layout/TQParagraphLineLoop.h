#pragma once
// The loop that sets one shaped paragraph into lines with a line setter, as the line provider will:
// glyphs are pushed until the setter ends the line or refuses a glyph; a refused word is tried
// again syllable by syllable when the paragraph has a hyphenator (room left beyond its zone,
// fewer consecutive hyphenated lines than its limit, 0 meaning no limit), a word longer than
// the line is hyphenated from the line start, and the next line starts at the previous line's
// next start margin. Unsegmented lines only, no line cache, notes or tables: it serves the
// tools, tests and benchmarks until the line provider exists.
//
// Every line takes at least one character, so the loop ends after at most as many lines as the
// paragraph has characters. On the calling thread; the setter and the glyphs are the caller's.

#include "layout/TQLineSetter.h"

#include <QStringView>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQEffectiveParagraphAttributes;
class TQHyphenator;

struct TQParagraphLinesInput {
    const TQEffectiveParagraphAttributes* attributes = nullptr;
    TQGlyphArray* glyphs = nullptr;            // the paragraph's shaped glyphs (its offset cache moves)
    QStringView text;                          // the text the paragraph lies in (for the hyphenator)
    std::uint64_t paragraphOffset = 0;         // where the paragraph starts in text
    bool hyphenate = true;                     // hyphenate, with the hyphenator below or the attributes'
    const TQHyphenator* hyphenator = nullptr;  // in place of the attributes' one
};

// The lines of the paragraph, in order; the setter's frame width must be set.
std::vector<Ref<TQLineStrike>> TQSetParagraphLines(TQLineSetter& setter, const TQParagraphLinesInput& input);

}  // namespace kavrit
