#pragma once
// The run array behind AttributedString: runs of text that share one attribute dictionary.
//
// A text of one run (most texts) or none keeps only that run's dictionary and its length. At the
// second run it grows into blocks of at most kMaxRunsPerBlock runs, and back into the one-run form
// when an edit leaves one run or none. Each block knows its start offset and the end of each of its
// runs relative to that start, so the run at an offset is found by two binary searches, and an edit
// rewrites only the blocks it touches (plus one neighbour on each side, where runs may merge); one
// that only lengthens or shortens a run (typing) or gives one run new attributes changes it in
// place, and one at the text's end (appending) cuts the last blocks and fills them again. The
// starts of the blocks after the last edit are kept with one pending shift, so that an edit shifts
// only the blocks between it and the previous one.
//
// Invariants: no block is empty, no run is empty, neighbouring runs never hold equal dictionaries
// (compared by pointer, then by content), and the blocks hold at least two runs.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrit {

class AttributedStringRunArray {
public:
    using Attributes = Ref<const Dictionary>;

    static constexpr std::size_t kMaxRunsPerBlock = 32;

    // A run with its length, as edits pass them in and range queries hand them out.
    struct Run {
        Attributes attributes;
        std::uint64_t length = 0;
    };
    // Where one run stands: its block and its index in the block (both 0 in the one-run form).
    struct Position {
        std::size_t block = 0;
        std::size_t run = 0;
    };

    AttributedStringRunArray() = default;
    AttributedStringRunArray(const AttributedStringRunArray& other);
    AttributedStringRunArray& operator=(const AttributedStringRunArray& other);
    AttributedStringRunArray(AttributedStringRunArray&& other) noexcept;
    AttributedStringRunArray& operator=(AttributedStringRunArray&& other) noexcept;
    ~AttributedStringRunArray();

    std::uint64_t length() const { return isBlocked() ? blocks()->length() : oneLength(); }
    std::size_t runCount() const { return isBlocked() ? blocks()->runCount() : (one_ ? 1 : 0); }
    // Whether the runs are kept in blocks (two runs or more).
    bool isBlocked() const { return (word_ & kOneRun) == 0; }

    // The run holding index; index < length().
    Position find(std::uint64_t index) const { return isBlocked() ? blocks()->find(index) : Position{}; }
    Range rangeOf(Position p) const { return isBlocked() ? blocks()->rangeOf(p) : Range{0, oneLength()}; }
    const Attributes& attributesOf(Position p) const { return isBlocked() ? blocks()->attributesOf(p) : one_; }
    // Both at once: the attributes of the run at p, its range in range.
    const Attributes& runAt(Position p, Range& range) const {
        if (isBlocked()) return blocks()->runAt(p, range);
        range = {0, oneLength()};
        return one_;
    }
    // Step to the neighbouring run; false (p unchanged) at either end.
    bool next(Position& p) const { return isBlocked() && blocks()->next(p); }
    bool previous(Position& p) const { return isBlocked() && blocks()->previous(p); }

    // The runs over range, the first and last cut to it; range lies within length().
    std::vector<Run> runsInRange(Range range) const;

    // Replaces the runs over range (within length()) with runs, whose total length may differ from
    // range.length; empty runs are dropped and equal neighbours merged.
    void replace(Range range, std::vector<Run> runs);

    // Same run lengths with equal dictionaries.
    bool isEqual(const AttributedStringRunArray& other) const;

    // Aborts with a message naming the fault unless the invariants hold and the runs cover exactly
    // textLength units. In blocks, walks the runs of the blocks the last replace rewrote and of the
    // block after them, comparing neighbours there by content, the only place where it can have
    // made equal neighbours; the block before them by its edges; all other blocks, walked when they
    // were written, by their edges and totals on the 1st, 2nd, 4th, 8th... check only.
    void checkInvariants(std::uint64_t textLength) const;

private:
    // The runs of a text of two runs or more.
    class Blocks {
    public:
        std::uint64_t length() const { return length_; }
        std::size_t runCount() const { return runCount_; }
        Position find(std::uint64_t index) const;
        Range rangeOf(Position p) const;
        const Attributes& attributesOf(Position p) const { return blocks_[p.block][p.run].attributes; }
        const Attributes& runAt(Position p, Range& range) const;
        bool next(Position& p) const;
        bool previous(Position& p) const;
        void replace(Range range, std::vector<Run> runs);
        bool isEqual(const Blocks& other) const;
        void checkInvariants(std::uint64_t textLength) const;

    private:
        struct BlockRun {
            Attributes attributes;
            std::uint64_t end = 0;  // relative to the block's start
        };
        using Block = std::vector<BlockRun>;

        std::size_t blockAt(std::uint64_t index) const;
        std::uint64_t startOf(std::size_t block) const { return starts_[block] + (block >= shiftFrom_ ? shift_ : 0); }
        // Keeps the pending shift for the blocks from block on only, writing it into the others.
        void settleShiftAt(std::size_t block);
        // New attributes for exactly one run, kept in place when they equal neither neighbour;
        // false (nothing changed) for any other edit.
        bool replaceOneRunsAttributes(Range range, std::vector<Run>& runs);
        // An edit within one run that keeps its attributes (text typed into it or after it, part
        // of it deleted): that run and the rest of its block lengthen or shorten, the later blocks
        // take the shift; false (nothing changed) for any other edit.
        bool resizeOneRun(Range range, std::vector<Run>& runs);
        // Cuts runs into blocks, appending each block's start (from start on) to starts.
        static std::vector<Block> chunk(std::vector<Run>& runs, std::uint64_t start,
                                        std::vector<std::uint64_t>& starts);

        std::vector<Block> blocks_;
        std::vector<std::uint64_t> starts_;  // start offset of each block, less shift_ from shiftFrom_ on
        std::size_t shiftFrom_ = 0;
        std::uint64_t shift_ = 0;  // modular: a shrink wraps
        std::uint64_t length_ = 0;
        std::size_t runCount_ = 0;
        std::size_t rewrittenFirst_ = 0, rewrittenEnd_ = 0;  // blocks the last replace wrote
        // The run of block rewrittenFirst_ that the last replace only gave new attributes, whose
        // neighbours are the only ones it can have made equal; kWholeBlocks when it wrote the blocks.
        static constexpr std::size_t kWholeBlocks = ~std::size_t(0);
        std::size_t rewrittenRun_ = kWholeBlocks;
        mutable std::uint32_t checks_ = 0;  // checkInvariants calls, to walk every block on a sample
    };

    // The one-run form replaced: stays in it when the result is one run or none.
    void replaceInOneRun(Range range, std::vector<Run>& runs);

    static constexpr std::uintptr_t kOneRun = 1;
    Blocks* blocks() const { return reinterpret_cast<Blocks*>(word_); }
    std::uint64_t oneLength() const { return word_ >> 1; }
    void becomeOneRun(Attributes attributes, std::uint64_t length);

    Attributes one_;  // the one run's dictionary (null: no runs), without blocks
    // The blocks (owned), or, with kOneRun set, the length of the one run shifted left by one: a
    // text of one run costs two words.
    std::uintptr_t word_ = kOneRun;
};

// Walking the runs one by one (enumerations, merges) is inline.
inline Range AttributedStringRunArray::Blocks::rangeOf(Position p) const {
    const Block& block = blocks_[p.block];
    const std::uint64_t start = p.run ? block[p.run - 1].end : 0;
    return {startOf(p.block) + start, block[p.run].end - start};
}

inline const AttributedStringRunArray::Attributes& AttributedStringRunArray::Blocks::runAt(Position p,
                                                                                           Range& range) const {
    const Block& block = blocks_[p.block];
    const std::uint64_t start = p.run ? block[p.run - 1].end : 0;
    range = {startOf(p.block) + start, block[p.run].end - start};
    return block[p.run].attributes;
}

inline bool AttributedStringRunArray::Blocks::next(Position& p) const {
    if (p.run + 1 < blocks_[p.block].size()) {
        ++p.run;
        return true;
    }
    if (p.block + 1 < blocks_.size()) {
        ++p.block;
        p.run = 0;
        return true;
    }
    return false;
}

inline bool AttributedStringRunArray::Blocks::previous(Position& p) const {
    if (p.run > 0) {
        --p.run;
        return true;
    }
    if (p.block > 0) {
        --p.block;
        p.run = blocks_[p.block].size() - 1;
        return true;
    }
    return false;
}

}  // namespace kavrit
