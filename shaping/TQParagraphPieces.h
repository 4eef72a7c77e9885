#pragma once
// A very long paragraph shaped a piece at a time, so that its glyphs are never all held at once.
// A piece is cut where shaping cannot tell it from the whole paragraph: before a strong letter
// (left to right, Hebrew, Arabic or other right to left) that follows such a letter or a space,
// outside inline elements and surrogate pairs; or at an inline element's edge (between two elements
// back to back, or an element and text) when a strong letter glyph of the shaped context lies before
// it (for a start) or at or after it (for an end). It is shaped with the text around it up to such
// cuts or edges at least kTQPieceContext characters away (kerning, contextual substitution, Arabic
// joining, bidirectional weak and neutral types and line-break opportunities see their neighbours as
// in the whole paragraph), and those glyphs are dropped. Embedding and override characters open
// before the context are opened again ahead of it, so that its explicit levels are the paragraph's.
// A piece that needs the whole paragraph (the attributes' direction overrides and embedding
// characters both before it; an embedding or override character in an inline element's display
// text; where levels may be right to left a closing bracket whose opening one lies before the
// context in its level run) is refused: the caller shapes the paragraph whole. The inline access
// string, when given, holds the display texts of the context's elements.
//
// Stateless but for the caller's TQPieceEmbeddings; on the calling thread.

#include "shaping/TQGlyphGeneration.h"

#include <cstdint>
#include <memory>

namespace kavrit {

// Characters shaped on each side of a piece and dropped afterwards.
inline constexpr std::uint64_t kTQPieceContext = 256;
// How far beyond that a cut for the context is looked for.
inline constexpr std::uint64_t kTQPieceContextSearch = 4 * kTQPieceContext;
// A paragraph longer than this is shaped in pieces of about this many characters.
inline constexpr std::uint64_t kTQDefaultPieceLength = 16 * 1024;

// Whether a piece may begin at offset p (strictly inside the string) whatever its glyphs.
bool GG_IsPieceCut(const AttributedString& string, std::uint64_t p);
// Whether p (strictly inside the string) is an inline element's edge: the elements at p - 1 and p
// differ, and a side outside any element holds no surrogate, placeholder or special.
bool GG_IsInlineEdge(const AttributedString& string, std::uint64_t p);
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

// The explicit embedding state at offsets of one paragraph, kept by the caller from piece to piece
// of it so that each piece reads the text only from the nearest offset before its own. Answers for
// the string, paragraph and direction of the piece last shaped with it, and forgets them on another.
class TQPieceEmbeddings {
public:
    TQPieceEmbeddings();
    ~TQPieceEmbeddings();
    TQPieceEmbeddings(const TQPieceEmbeddings&) = delete;
    TQPieceEmbeddings& operator=(const TQPieceEmbeddings&) = delete;
    // Forgets every state (the text changed).
    void clear();

    struct State;
    struct Imp;
    Imp& imp() { return *imp_; }

private:
    std::unique_ptr<Imp> imp_;
};

struct TQParagraphPiece {
    std::uint64_t paragraphStart = 0;
    std::uint64_t paragraphEnd = 0;
    // The characters whose glyphs are kept. Asked for, then as shaped: the start moves back and the
    // end on to the nearest cuts where a cluster starts, at least half the context from its edge.
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    // The paragraph's states kept between its pieces; null reads the text from the paragraph's start.
    TQPieceEmbeddings* embeddings = nullptr;
};

// Shapes the piece into glyphs (emptied first; the inline access string, when given, is cleared):
// true with the glyphs of [start, end) as shaping the whole paragraph gives them, false when the
// piece cannot be shaped apart from its paragraph (the glyphs then hold nothing of use).
bool GG_ShapeParagraphPiece(const AttributedString& string, TQParagraphPiece& piece, TQGlyphArray* glyphs,
                            const TQParagraphPushSpec& spec);

}  // namespace kavrit
