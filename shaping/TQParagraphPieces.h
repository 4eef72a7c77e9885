#pragma once
// A very long paragraph shaped a piece at a time, so that its glyphs are never all held at once.
// A piece is cut where shaping cannot tell it from the whole paragraph: before a strong letter
// (left to right, Hebrew, Arabic or other right to left) that follows such a letter or a space,
// outside inline elements and surrogate pairs. It is shaped with the text around it up to such cuts
// at least kTQPieceContext characters away (kerning, contextual substitution, Arabic joining,
// bidirectional weak and neutral types and line-break opportunities see their neighbours as in the
// whole paragraph), and those glyphs are dropped. A piece that needs the whole paragraph (explicit
// embeddings and direction overrides, in text with anything right to left a closing bracket whose
// opening one lies before the context, inline elements for the hyphenator) is refused: the caller
// shapes the paragraph whole.
//
// Stateless; on the calling thread.

#include "shaping/TQGlyphGeneration.h"

#include <cstdint>

namespace kavrit {

// Characters shaped on each side of a piece and dropped afterwards.
inline constexpr std::uint64_t kTQPieceContext = 256;
// How far beyond that a cut for the context is looked for.
inline constexpr std::uint64_t kTQPieceContextSearch = 4 * kTQPieceContext;
// A paragraph longer than this is shaped in pieces of about this many characters.
inline constexpr std::uint64_t kTQDefaultPieceLength = 16 * 1024;

// Whether a piece may begin at offset p (strictly inside the string).
bool GG_IsPieceCut(const AttributedString& string, std::uint64_t p);
// The last cut in (floor, p], else floor.
std::uint64_t GG_PieceCutAtOrBefore(const AttributedString& string, std::uint64_t p, std::uint64_t floor);
// The first cut in [p, ceiling), else ceiling.
std::uint64_t GG_PieceCutAtOrAfter(const AttributedString& string, std::uint64_t p, std::uint64_t ceiling);

// The offset after the paragraph that starts at offset: after its paragraph break, or the length.
// Pushing ends there too unless the break lies in an inline element's run (GG_IsInInlineElement).
std::uint64_t GG_ParagraphEnd(const AttributedString& string, std::uint64_t offset);
// Whether the character at i carries an inline element pushed as its display text.
bool GG_IsInInlineElement(const AttributedString& string, std::uint64_t i);

// Whether an attribute run of [start, end) carries annotations (the flag whole-paragraph shaping
// sets on the array).
bool GG_RangeHasAnnotations(const AttributedString& string, std::uint64_t start, std::uint64_t end);

struct TQParagraphPiece {
    std::uint64_t paragraphStart = 0;
    std::uint64_t paragraphEnd = 0;
    // The characters whose glyphs are kept. Asked for, then as shaped: the start moves back and the
    // end on to the nearest cuts where a cluster starts, at least half the context from its edge.
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

// Shapes the piece into glyphs (emptied first; the inline access string, when given, is cleared):
// true with the glyphs of [start, end) as shaping the whole paragraph gives them, false when the
// piece cannot be shaped apart from its paragraph (the glyphs then hold nothing of use).
bool GG_ShapeParagraphPiece(const AttributedString& string, TQParagraphPiece& piece, TQGlyphArray* glyphs,
                            const TQParagraphPushSpec& spec);

}  // namespace kavrit
