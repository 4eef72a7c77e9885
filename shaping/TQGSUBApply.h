#pragma once
// Glyph substitution on a glyph array: a feature's lookups for a script and language applied to a
// range, with the joining forms of Arabic and Syriac (over the table of shaping/opentype/TQGSUB.h).
//
// Applying is bounded: contextual lookups nest at most 8 deep, multiple substitution grows a range
// to at most 64 times its length, and the lookup work of one call is limited by the length of its
// range (spent: logged once, the rest of the range is left as it is). A null table or a range
// outside the array changes nothing. One thread at a time per array; the table may be shared.

#include "shaping/TQOpenTypeCommonApply.h"

#include "shaping/opentype/TQGSUB.h"

#include <cstdint>

namespace kavrit {

// Each answers the signed count of glyphs added. shared, when given, is a digest of every glyph the
// range may hold (TQOTDigestOfGlyphs) that calls over one run pass on to each other: the call adds
// the substitutes it makes instead of taking the digest of the range afresh.
std::int64_t TQGSUB_ApplyFeatureWithRange(const TQGSUB* gsub, std::uint32_t feature, std::uint32_t script,
                                          std::uint32_t language, TQGlyphArray* array, std::uint64_t first,
                                          std::uint64_t end, TQOTGlyphDigest* shared = nullptr);
std::int64_t TQGSUB_ApplyArabicCursiveFeatures(const TQGSUB* gsub, std::uint32_t language, TQGlyphArray* array,
                                               std::uint64_t first, std::uint64_t end,
                                               TQOTGlyphDigest* shared = nullptr);
std::int64_t TQGSUB_ApplySyriacCursiveFeatures(const TQGSUB* gsub, std::uint32_t language, TQGlyphArray* array,
                                               std::uint64_t first, std::uint64_t end,
                                               TQOTGlyphDigest* shared = nullptr);
std::int64_t TQGSUB_ApplyCursiveFeature(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language,
                                        std::uint32_t feature, std::uint16_t formType, TQGlyphArray* array,
                                        std::uint64_t first, std::uint64_t end, TQOTGlyphDigest* shared = nullptr);
std::int64_t TQGSUB_ApplyLookup(const TQGSUB* gsub, std::uint16_t lookupIndex, TQGlyphArray* array, std::uint64_t first,
                                std::uint64_t end, std::uint64_t contextStart, std::uint64_t contextEnd);

}  // namespace kavrit
