#pragma once
// What applying GSUB and GPOS lookups to a glyph array shares, over the table readers of
// shaping/opentype: the GDEF classes written into glyph records, the lookup-flag skip rule, the
// work limits of one application and the matching of contextual and chaining rules.
//
// Matching only reads the array and the validated table; it runs on the calling thread, one
// thread at a time per array.

#include "shaping/TQGlyphArray.h"

#include "shaping/opentype/TQGDEF.h"

#include "platform/foundation/Hook.h"

#include <cstdint>
#include <vector>

namespace kavrit {

// How lookups choose where to try their subtables. Use (the hook's absent state): a lookup whose
// digest of first glyphs meets no glyph of the range is passed over, and at each position only
// the subtables whose digest may hold the glyph are tried. Ignore: every subtable at every
// position, the plain reading; tests shadow the hook with it to show that both ways give the
// same glyphs. Read once per application.
enum class TQOTLookupDigests { Use, Ignore };
Hook<TQOTLookupDigests>& TQOTLookupDigestsHook();

// The digest of glyphs [first, end) of the array.
TQOTGlyphDigest TQOTDigestOfGlyphs(const TQGlyphArray* array, std::uint64_t first, std::uint64_t end);

// Scratch of n items, on the stack up to N, on the heap beyond.
template <class T, std::size_t N>
class TQOTScratch {
public:
    explicit TQOTScratch(std::size_t n) {
        if (n > N) {
            heap_.resize(n);
            data_ = heap_.data();
        }
    }
    TQOTScratch(const TQOTScratch&) = delete;
    TQOTScratch& operator=(const TQOTScratch&) = delete;
    T& operator[](std::size_t i) { return data_[i]; }

private:
    T inline_[N]{};
    std::vector<T> heap_;
    T* data_ = inline_;
};

// Definition bits of count records from first; with countBases also their fBaseIndex.
void TQGDEF_ProcessGlyphs(const TQGDEF* gdef, TQGlyphRecord* first, std::uint64_t count, bool countBases);

// Whether a lookup with the flag (and mark filtering set) passes over the glyph: its class bit is
// among the ignore bits (2, 4, 8), or it is a mark outside the lookup's mark filtering set, or of
// another mark attachment type than the flag names.
bool TQOTSkipsGlyph(const TQGDEF* gdef, const TQGlyphRecord& glyph, std::uint16_t flag, std::uint16_t markSet);

// ---- Work limits of one application -----------------------------------------------------------

inline constexpr int kTQOTMaxNesting = 8;
inline constexpr std::uint64_t kTQOTMaxGrowth = 64;
// Subtable and rule tries per glyph of the range of one top-level application.
inline constexpr std::uint64_t kTQOTWorkPerGlyph = 16384;

struct TQOTWork {
    std::uint64_t budget = 0;
    bool exhausted = false;
    const char* kind = "";
    // Takes one unit; false (logged once) when the budget is spent.
    bool spend();
};

// ---- Contextual and chaining rules ------------------------------------------------------------

struct TQOTMatchContext {
    const TQOTLayoutTable* table = nullptr;
    TQGlyphArray* glyphs = nullptr;
    std::uint64_t position = 0;
    std::uint64_t contextStart = 0;
    std::uint64_t contextEnd = 0;
    std::uint16_t flag = 0;
    std::uint16_t markSet = 0;
    TQOTWork* work = nullptr;
};

// A matched rule: the end of its input sequence (after its last input glyph) and its lookup
// records (seqIndex, lookupIndex pairs) at recordsOffset.
struct TQOTRuleMatch {
    std::uint64_t inputEnd = 0;
    std::size_t recordsOffset = 0;
    std::uint16_t recordCount = 0;
};

bool TQOTMatchContextual(const TQOTMatchContext& context, const TQOTSubtable& subtable, TQOTRuleMatch* match);
bool TQOTMatchChaining(const TQOTMatchContext& context, const TQOTSubtable& subtable, TQOTRuleMatch* match);

// The next glyph after index (before end) that the flag does not skip; end when none.
std::uint64_t TQOTNextUnskipped(const TQOTMatchContext& context, std::uint64_t index, std::uint64_t end);
// The glyph at the sequence index counted from first over glyphs the flag does not skip, before
// end; end when there is none.
std::uint64_t TQOTSequenceTarget(const TQOTMatchContext& context, std::uint64_t first, std::uint16_t sequenceIndex,
                                 std::uint64_t end);

}  // namespace kavrit
