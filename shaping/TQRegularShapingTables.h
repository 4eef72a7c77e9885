#pragma once
// The generated tables of the regular shaper (tools/gen_shaping_tables.py writes
// TQRegularShapingTables.cpp from the Unicode Character Database; the output is committed).

#include <cstdint>

namespace kavrit {

// One record of the composition trie: a branch (type 0: count edges follow, target the leaf to
// fall back to or 0), a jump (type 1: continue at target; edges are jumps keyed by the next code
// point) or a leaf (type 2: target the composed code point).
struct TQCompositionRecord {
    std::uint16_t keyOrCount;
    std::uint32_t type;
    std::uint32_t target;
};

enum : std::uint32_t { kTQCompositionBranch = 0, kTQCompositionJump = 1, kTQCompositionLeaf = 2 };

namespace TQRegularShapingTables {

extern const std::uint32_t kArabicRowsWithForms;
extern const std::uint32_t kCompositionSequenceCount;
extern const std::uint32_t kCoverageRangeCount;
extern const std::uint32_t kTrieRecordCount;
// 256 rows for U+0600..U+06FF of four code points: initial, medial, final, isolated.
extern const std::uint16_t kArabicForms[];
// kCoverageRangeCount ranges of three values: first, last, coverage index of the first. The
// records at the coverage indexes are jumps to each first character's node.
extern const std::uint16_t kCoverage[];
extern const TQCompositionRecord kTrie[];

}  // namespace TQRegularShapingTables

}  // namespace kavrit
