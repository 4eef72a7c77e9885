#pragma once
// The bounds on the glyphs that shaping makes of a run's text. A font's substitutions may turn
// one character into many glyphs (a multiple substitution per feature, repeated by each feature
// of the run); substitution itself grows a range at most kTQOTMaxGrowth times
// (TQOpenTypeCommonApply.h). Past these bounds, after the substitutions of a script run and before
// positioning (GG_ShapeOpenTypeRun), the last glyphs of each oversized character are dropped and
// the run is logged once. No font the tests install reaches them.

#include <cstdint>

namespace kavrit {

// Glyphs one character (a cluster of partial glyphs) may take.
inline constexpr std::uint64_t kTQShapingMostGlyphsOfOneCharacter = 16;
// Glyphs a run may hold, per character of its text and in all beyond that: past it every
// character's glyphs are cut to the largest equal number that fits.
inline constexpr std::uint64_t kTQShapingMostGlyphsPerRunCharacter = 4;
inline constexpr std::uint64_t kTQShapingRunGlyphSlack = 256;

}  // namespace kavrit
