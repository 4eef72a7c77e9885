#pragma once
// The OpenType values the table readers and the glyph records of shaping share: four-letter tags,
// the default language and the glyph definition bits that GDEF answers.

#include <cstdint>

namespace kavrit {

// Four letters packed big-endian: TQOTTag("DFLT").
constexpr std::uint32_t TQOTTag(const char (&t)[5]) {
    return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
           (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

inline constexpr std::uint32_t kTQDefaultOpenTypeLanguage = TQOTTag("!!!!");

// GDEF glyph class bits of a glyph definition (fGlyphDefinition of a glyph record); a mark's
// attachment class is in the high byte.
enum : std::uint16_t {
    kTQGlyphClassBase = 2,
    kTQGlyphClassLigature = 4,
    kTQGlyphClassMark = 8,
    kTQGlyphClassComponent = 16,
};

}  // namespace kavrit
