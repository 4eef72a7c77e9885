#pragma once
// The program's own substitution layer for text that OpenType tables do not handle: Arabic shaping
// by presentation-form code points, the Arabic and Syriac joining analysis that also feeds the
// OpenType cursive features, lam-alef ligatures, the built-in compositions and ligatures,
// right-to-left soft hyphens and mirrored brackets, and all-caps and small-caps case change.
// Each edits glyphs [start, end) of an array in place and answers the number of glyphs added
// (negative when glyphs were removed). A code point the glyph's glypher lacks is never put in: the
// glyph keeps its character.

#include "shaping/TQGlyphArray.h"

#include <cstdint>

namespace kavrit {

// Case types of TQUSUB_ChangeCaseInRun.
enum : std::int32_t { kTQCaseAllCaps = 1, kTQCaseSmallCaps = 2 };
// Scale of the glyphs small caps makes.
inline constexpr double kTQSmallCapsScale = 0.7;

// Lam-alef ligatures, joining analysis and presentation forms.
std::int64_t TQUSUB_ShapeArabic(TQGlyphArray* array, std::uint64_t start, std::uint64_t end);
std::int64_t TQUSUB_BuildArabicLigatures(TQGlyphArray* array, std::uint64_t start, std::uint64_t end);
// A lam followed, across transparent glyphs, by an alef that forms a lam-alef.
bool TQUSUB_IsLamAlef(const TQGlyphArray* array, std::uint64_t index);
// Contextual form types only, for the OpenType cursive features.
void TQUSUB_AnalyseArabicCursivity(TQGlyphArray* array, std::uint64_t start, std::uint64_t end);
void TQUSUB_AnalyseSyriacCursivity(TQGlyphArray* array, std::uint64_t start, std::uint64_t end);
// The built-in compositions and ligatures at every glyph whose run allows ligatures.
std::int64_t TQUSUB_GenerateLigatures(TQGlyphArray* array, std::uint64_t start, std::uint64_t end);
std::int64_t TQUSUB_BuildLigatureFrom(TQGlyphArray* array, std::uint64_t index, std::uint64_t end);
// Soft hyphens take their right-to-left forms; brackets at odd levels the glyph of their partner.
void EUSUB_ResolveRTLHyphensAndMirroring(TQGlyphArray* array, std::uint64_t start, std::uint64_t end);
std::int64_t TQUSUB_ChangeCaseInRun(TQGlyphArray* array, std::int32_t caseType, std::uint64_t start, std::uint64_t end);

// The presentation form (0 initial, 1 medial, 2 final, 3 isolated) of a code point of
// U+0600..U+06FF; the code point itself where the form does not exist or for other code points.
std::uint32_t TQUSUB_ArabicPresentationForm(std::uint32_t codePoint, std::uint16_t form);

}  // namespace kavrit
