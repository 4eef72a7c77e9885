#include "platform/foundation/AttributedStringRunArray.h"

#include "platform/foundation/Invariant.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace kavrit {

namespace {

bool sameAttributes(const Ref<const Dictionary>& a, const Ref<const Dictionary>& b) {
    return a.get() == b.get() || a->isEqual(*b);
}

// Cuts the run that holds offset so that a run starts there; answers the index of that run
// (runs.size() when offset is the total length). Scanning starts at run `from`, which starts at
// `fromOffset`.
std::size_t splitAt(std::vector<AttributedStringRunArray::Run>& runs, std::uint64_t offset, std::size_t from,
                    std::uint64_t fromOffset) {
    std::uint64_t start = fromOffset;
    for (std::size_t i = from; i < runs.size(); ++i) {
        if (offset == start) return i;
        const std::uint64_t end = start + runs[i].length;
        if (offset < end) {
            runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        AttributedStringRunArray::Run{runs[i].attributes, end - offset});
            runs[i].length = offset - start;
            return i + 1;
        }
        start = end;
    }
    return runs.size();
}

// Merges equal neighbours among runs[lo, hi).
void coalesce(std::vector<AttributedStringRunArray::Run>& runs, std::size_t lo, std::size_t hi) {
    if (hi - lo < 2) return;
    std::size_t w = lo;
    for (std::size_t r = lo + 1; r < hi; ++r) {
        if (sameAttributes(runs[w].attributes, runs[r].attributes))
            runs[w].length += runs[r].length;
        else if (++w != r)
            runs[w] = std::move(runs[r]);
    }
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(w) + 1, runs.begin() + static_cast<std::ptrdiff_t>(hi));
}

[[noreturn]] void violated(const std::string& what) { TQInvariantViolated(("AttributedString: " + what).c_str()); }

}  // namespace

AttributedStringRunArray::AttributedStringRunArray(const AttributedStringRunArray& other)
    : one_(other.one_),
      word_(other.isBlocked() ? reinterpret_cast<std::uintptr_t>(new Blocks(*other.blocks())) : other.word_) {}

AttributedStringRunArray& AttributedStringRunArray::operator=(const AttributedStringRunArray& other) {
    if (this != &other) *this = AttributedStringRunArray(other);
    return *this;
}

AttributedStringRunArray::AttributedStringRunArray(AttributedStringRunArray&& other) noexcept
    : one_(std::move(other.one_)), word_(std::exchange(other.word_, kOneRun)) {}

AttributedStringRunArray& AttributedStringRunArray::operator=(AttributedStringRunArray&& other) noexcept {
    if (this == &other) return *this;
    if (isBlocked()) delete blocks();
    one_ = std::move(other.one_);
    other.one_ = Attributes();
    word_ = std::exchange(other.word_, kOneRun);
    return *this;
}

AttributedStringRunArray::~AttributedStringRunArray() {
    if (isBlocked()) delete blocks();
}

void AttributedStringRunArray::becomeOneRun(Attributes attributes, std::uint64_t length) {
    if (isBlocked()) delete blocks();
    one_ = std::move(attributes);
    word_ = (length << 1) | kOneRun;
}

void AttributedStringRunArray::replace(Range range, std::vector<Run> runs) {
    std::erase_if(runs, [](const Run& r) { return r.length == 0; });
    if (!isBlocked()) {
        replaceInOneRun(range, runs);
        return;
    }
    Blocks& blocks = *this->blocks();
    blocks.replace(range, std::move(runs));
    if (blocks.runCount() >= 2) return;
    becomeOneRun(blocks.runCount() ? blocks.attributesOf({}) : Attributes(), blocks.length());
}

void AttributedStringRunArray::replaceInOneRun(Range range, std::vector<Run>& runs) {
    const std::uint64_t before = range.location;
    const std::uint64_t after = oneLength() - range.end();
    // Merged, the pieces keep the dictionary of the first of them, as in blocks.
    const Attributes* first = nullptr;
    bool one = true;
    auto piece = [&](const Attributes& attributes) {
        if (!first)
            first = &attributes;
        else if (one && !sameAttributes(*first, attributes))
            one = false;
    };
    if (before) piece(one_);
    std::uint64_t inserted = 0;
    for (const Run& r : runs) {
        piece(r.attributes);
        inserted += r.length;
    }
    if (after) piece(one_);
    if (one) {
        becomeOneRun(first ? *first : Attributes(), before + inserted + after);
        return;
    }
    std::vector<Run> all;
    all.reserve(runs.size() + 2);
    if (before) all.push_back({one_, before});
    all.insert(all.end(), std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
    if (after) all.push_back({one_, after});
    auto blocks = std::make_unique<Blocks>();
    blocks->replace({0, 0}, std::move(all));
    one_ = Attributes();
    word_ = reinterpret_cast<std::uintptr_t>(blocks.release());
}

bool AttributedStringRunArray::isEqual(const AttributedStringRunArray& other) const {
    // The number of runs decides the form.
    if (length() != other.length() || runCount() != other.runCount()) return false;
    if (isBlocked()) return blocks()->isEqual(*other.blocks());
    return !one_ || sameAttributes(one_, other.one_);
}

void AttributedStringRunArray::checkInvariants(std::uint64_t textLength) const {
    if (isBlocked()) {
        if (blocks()->runCount() < 2) violated("blocks holding " + std::to_string(blocks()->runCount()) + " runs");
        blocks()->checkInvariants(textLength);
        return;
    }
    const std::uint64_t length = oneLength();
    if (length != 0 && !one_) violated("run without attributes at offset 0");
    if (length == 0 && one_) violated("empty run at offset 0");
    if (length != textLength)
        violated("run lengths add up to " + std::to_string(length) + ", recorded length " + std::to_string(length) +
                 ", text length " + std::to_string(textLength));
}

std::size_t AttributedStringRunArray::Blocks::blockAt(std::uint64_t index) const {
    // The last block that starts at or before index; the first block starts at 0.
    std::size_t lo = 1, hi = starts_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (startOf(mid) <= index)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

AttributedStringRunArray::Position AttributedStringRunArray::Blocks::find(std::uint64_t index) const {
    const std::size_t b = blockAt(index);
    const std::uint64_t rel = index - startOf(b);
    const Block& runs = blocks_[b];
    auto it =
        std::upper_bound(runs.begin(), runs.end(), rel, [](std::uint64_t i, const BlockRun& r) { return i < r.end; });
    return {b, static_cast<std::size_t>(it - runs.begin())};
}

std::vector<AttributedStringRunArray::Run> AttributedStringRunArray::runsInRange(Range range) const {
    std::vector<Run> out;
    if (range.length == 0) return out;
    if (!isBlocked()) {
        out.push_back({one_, range.length});
        return out;
    }
    const std::uint64_t end = range.end();
    Position p = find(range.location);
    for (;;) {
        const Range r = rangeOf(p);
        const std::uint64_t s = std::max(r.location, range.location);
        const std::uint64_t e = std::min(r.end(), end);
        out.push_back({attributesOf(p), e - s});
        if (e >= end || !next(p)) break;
    }
    return out;
}

std::vector<AttributedStringRunArray::Blocks::Block>
AttributedStringRunArray::Blocks::chunk(std::vector<Run>& runs, std::uint64_t start,
                                        std::vector<std::uint64_t>& starts) {
    std::vector<Block> blocks;
    const std::size_t n = runs.size();
    if (n == 0) return blocks;
    const std::size_t count = (n + kMaxRunsPerBlock - 1) / kMaxRunsPerBlock;
    blocks.resize(count);
    std::size_t i = 0;
    for (std::size_t b = 0; b < count; ++b) {
        const std::size_t take = n / count + (b < n % count ? 1 : 0);
        Block& block = blocks[b];
        starts.push_back(start);
        block.reserve(take);
        std::uint64_t end = 0;
        for (std::size_t k = 0; k < take; ++k, ++i) {
            end += runs[i].length;
            block.push_back({std::move(runs[i].attributes), end});
        }
        start += end;
    }
    return blocks;
}

bool AttributedStringRunArray::Blocks::replaceOneRunsAttributes(Range range, std::vector<Run>& runs) {
    if (runs.size() != 1 || range.length == 0 || runs[0].length != range.length) return false;
    const Position p = find(range.location);
    if (rangeOf(p) != range) return false;
    const Attributes& attributes = runs[0].attributes;
    Position neighbour = p;
    if (previous(neighbour) && sameAttributes(attributesOf(neighbour), attributes)) return false;
    neighbour = p;
    if (next(neighbour) && sameAttributes(attributesOf(neighbour), attributes)) return false;
    blocks_[p.block][p.run].attributes = std::move(runs[0].attributes);
    rewrittenFirst_ = p.block;
    rewrittenEnd_ = p.block + 1;
    rewrittenRun_ = p.run;
    return true;
}

bool AttributedStringRunArray::Blocks::resizeOneRun(Range range, std::vector<Run>& runs) {
    if (runs.size() > 1 || range.end() > length_) return false;
    const std::uint64_t inserted = runs.empty() ? 0 : runs[0].length;
    // The run that takes the edit: the one holding the range (the last one at the end); an
    // insertion at a run's start joins the run before it when it has the same attributes.
    Position p =
        range.location < length_ ? find(range.location) : Position{blocks_.size() - 1, blocks_.back().size() - 1};
    const Range run = rangeOf(p);
    if (range.end() > run.end()) return false;
    if (inserted == 0 && range.length == run.length) return false;  // the run goes: its neighbours meet
    if (inserted > 0) {
        Position before = p;
        if (range.length == 0 && range.location == run.location && previous(before) &&
            sameAttributes(attributesOf(before), runs[0].attributes))
            p = before;
        else if (!sameAttributes(attributesOf(p), runs[0].attributes))
            return false;
    }
    const std::uint64_t delta = inserted - range.length;  // modular: a shrink wraps and adds back
    Block& block = blocks_[p.block];
    for (std::size_t r = p.run; r < block.size(); ++r) block[r].end += delta;
    length_ += delta;
    settleShiftAt(p.block + 1);
    shift_ += delta;
    // Checked as a rewritten block: a dictionary changed behind the string's back shows there.
    rewrittenFirst_ = p.block;
    rewrittenEnd_ = p.block + 1;
    rewrittenRun_ = kWholeBlocks;
    return true;
}

void AttributedStringRunArray::Blocks::replace(Range range, std::vector<Run> runs) {
    std::erase_if(runs, [](const Run& r) { return r.length == 0; });
    // A pass that rewrites a text run by run (cleaning up overrides, matching styles) changes one
    // run's dictionary at a time, and typing grows one run: both done in place, without
    // rebuilding (and allocating) the blocks around them.
    if (!blocks_.empty() && (replaceOneRunsAttributes(range, runs) || resizeOneRun(range, runs))) return;
    std::uint64_t inserted = 0;
    for (const Run& r : runs) inserted += r.length;

    if (!blocks_.empty() && !runs.empty() && range.location > 0 && range.end() == length_) {
        // An edit of the text's end (how readers build a text: runs appended, then attributes laid
        // over the last of them) cuts the runs there and goes on the last block, in new blocks
        // once it is full: the blocks before stay as they are.
        coalesce(runs, 0, runs.size());
        // No block follows the last: the pending shift is written out and none is left.
        settleShiftAt(blocks_.size());
        shift_ = 0;
        std::size_t first = blockAt(range.location);
        for (std::size_t b = first + 1; b < blocks_.size(); ++b) runCount_ -= blocks_[b].size();
        blocks_.resize(first + 1);
        starts_.resize(first + 1);
        Block& cut = blocks_[first];
        const std::uint64_t at = range.location - starts_[first];
        // The runs that start at or after the cut go; the one across it ends there.
        auto keep =
            std::upper_bound(cut.begin(), cut.end(), at, [](std::uint64_t i, const BlockRun& r) { return i < r.end; });
        if (keep != cut.end() && (keep == cut.begin() ? 0 : (keep - 1)->end) < at) (keep++)->end = at;
        runCount_ -= static_cast<std::size_t>(cut.end() - keep);
        cut.erase(keep, cut.end());
        if (cut.empty()) {
            // The cut fell at the block's start (never the first block's: the location is past 0).
            blocks_.pop_back();
            starts_.pop_back();
            --first;
        }
        std::size_t r = 0;
        if (BlockRun& last = blocks_.back().back(); sameAttributes(last.attributes, runs[0].attributes)) {
            last.end += runs[0].length;
            r = 1;
        }
        for (; r < runs.size(); ++r) {
            if (blocks_.back().size() == kMaxRunsPerBlock) {
                starts_.push_back(starts_.back() + blocks_.back().back().end);
                blocks_.emplace_back().reserve(kMaxRunsPerBlock);
            }
            Block& block = blocks_.back();
            const std::uint64_t end = (block.empty() ? 0 : block.back().end) + runs[r].length;
            block.push_back({std::move(runs[r].attributes), end});
            ++runCount_;
        }
        length_ = range.location + inserted;
        rewrittenFirst_ = first;
        rewrittenEnd_ = blocks_.size();
        rewrittenRun_ = kWholeBlocks;
        return;
    }

    if (blocks_.empty()) {
        coalesce(runs, 0, runs.size());
        runCount_ = runs.size();
        length_ = inserted;
        starts_.clear();
        blocks_ = chunk(runs, 0, starts_);
        shiftFrom_ = starts_.size();
        shift_ = 0;
        rewrittenFirst_ = 0;
        rewrittenEnd_ = blocks_.size();
        rewrittenRun_ = kWholeBlocks;
        return;
    }

    // The window: the blocks the range touches and one neighbour on each side, so that every run
    // that may merge with the new ones is inside it.
    const std::size_t b0 = blockAt(range.location);
    const std::size_t b1 = range.length ? blockAt(range.end() - 1) : b0;
    const std::size_t w0 = b0 ? b0 - 1 : 0;
    const std::size_t w1 = std::min(b1 + 1, blocks_.size() - 1);
    const std::uint64_t windowStart = startOf(w0);

    std::vector<Run> flat;
    std::size_t windowRuns = 0;
    for (std::size_t b = w0; b <= w1; ++b) windowRuns += blocks_[b].size();
    flat.reserve(windowRuns + runs.size() + 2);
    for (std::size_t b = w0; b <= w1; ++b) {
        std::uint64_t prev = 0;
        for (BlockRun& br : blocks_[b]) {
            flat.push_back({std::move(br.attributes), br.end - prev});
            prev = br.end;
        }
    }

    const std::uint64_t relStart = range.location - windowStart;
    const std::size_t s = splitAt(flat, relStart, 0, 0);
    const std::size_t e = splitAt(flat, relStart + range.length, s, relStart);
    flat.erase(flat.begin() + static_cast<std::ptrdiff_t>(s), flat.begin() + static_cast<std::ptrdiff_t>(e));
    const std::size_t m = runs.size();
    flat.insert(flat.begin() + static_cast<std::ptrdiff_t>(s), std::make_move_iterator(runs.begin()),
                std::make_move_iterator(runs.end()));
    coalesce(flat, s ? s - 1 : 0, std::min(s + m + 1, flat.size()));

    runCount_ = runCount_ - windowRuns + flat.size();
    length_ = length_ - range.length + inserted;
    const std::uint64_t delta = inserted - range.length;  // modular: a shrink wraps and adds back
    // The blocks after the window move by delta: by the pending shift, kept from w1 + 1 on.
    settleShiftAt(w1 + 1);
    shift_ += delta;

    std::vector<std::uint64_t> freshStarts;
    std::vector<Block> fresh = chunk(flat, windowStart, freshStarts);
    const std::size_t oldCount = w1 - w0 + 1;
    const std::size_t common = std::min(oldCount, fresh.size());
    for (std::size_t i = 0; i < common; ++i) {
        blocks_[w0 + i] = std::move(fresh[i]);
        starts_[w0 + i] = freshStarts[i];
    }
    const auto at = static_cast<std::ptrdiff_t>(w0 + common);
    if (fresh.size() > oldCount) {
        blocks_.insert(blocks_.begin() + at,
                       std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(common)),
                       std::make_move_iterator(fresh.end()));
        starts_.insert(starts_.begin() + at, freshStarts.begin() + static_cast<std::ptrdiff_t>(common),
                       freshStarts.end());
    } else {
        const auto gone = static_cast<std::ptrdiff_t>(oldCount - common);
        blocks_.erase(blocks_.begin() + at, blocks_.begin() + at + gone);
        starts_.erase(starts_.begin() + at, starts_.begin() + at + gone);
    }
    rewrittenFirst_ = w0;
    rewrittenEnd_ = w0 + fresh.size();
    shiftFrom_ = rewrittenEnd_;  // where the block after the window now stands
    rewrittenRun_ = kWholeBlocks;
}

void AttributedStringRunArray::Blocks::settleShiftAt(std::size_t block) {
    const std::size_t n = starts_.size();
    if (shift_ != 0) {
        if (shiftFrom_ < block)
            for (std::size_t b = shiftFrom_; b < std::min(block, n); ++b) starts_[b] += shift_;
        else
            for (std::size_t b = block; b < std::min(shiftFrom_, n); ++b) starts_[b] -= shift_;
    }
    shiftFrom_ = block;
}

bool AttributedStringRunArray::Blocks::isEqual(const Blocks& other) const {
    if (length_ != other.length_ || runCount_ != other.runCount_) return false;
    if (runCount_ == 0) return true;
    Position a, b;
    for (;;) {
        if (rangeOf(a) != other.rangeOf(b) || !sameAttributes(attributesOf(a), other.attributesOf(b))) return false;
        const bool more = next(a);
        if (more != other.next(b)) return false;
        if (!more) return true;
    }
}

void AttributedStringRunArray::Blocks::checkInvariants(std::uint64_t textLength) const {
    auto at = [](std::uint64_t offset) { return " at offset " + std::to_string(offset); };
    if (starts_.size() != blocks_.size()) violated("block starts and blocks differ in number");
    // Most checks walk only the window the last replace can have changed: the block before the
    // rewritten ones, them, and the block after. The 1st, 2nd, 4th, 8th... check walks all blocks,
    // catching a fault elsewhere (a start shifted wrongly, a run count gone astray) within as many
    // edits again as it took to appear, at a logarithm of the edits' cost.
    const std::uint32_t check = ++checks_;
    const bool whole = (check & (check - 1)) == 0;
    const std::size_t n = blocks_.size();
    const std::size_t last = n == 0 ? 0 : n - 1;
    const std::size_t from = whole || rewrittenFirst_ == 0 ? 0 : std::min(rewrittenFirst_ - 1, last);
    const std::size_t to = whole ? n : std::min(std::max(rewrittenEnd_ + 1, from + 1), n);
    std::uint64_t offset = n == 0 ? 0 : startOf(from);
    std::size_t runs = 0;
    const Attributes* previous = nullptr;
    for (std::size_t b = from; b < to; ++b) {
        // The first run of the block after the rewritten ones still meets a rewritten run.
        const bool rewritten = b >= rewrittenFirst_ && b <= rewrittenEnd_;
        if (blocks_[b].empty()) violated("empty block" + at(offset));
        if (startOf(b) != offset)
            violated("block " + std::to_string(b) + " starts at " + std::to_string(startOf(b)) + at(offset));
        // Blocks apart from the rewritten ones were checked run by run when they were written:
        // only their edges and totals, so that a check costs the blocks, not every run, an edit.
        if (!rewritten && !blocks_[b].empty()) {
            if (previous && previous->get() == blocks_[b].front().attributes.get())
                violated("equal neighbouring runs" + at(offset));
            offset += blocks_[b].back().end;
            previous = &blocks_[b].back().attributes;
            runs += blocks_[b].size();
            continue;
        }
        std::uint64_t end = 0;
        for (std::size_t r = 0; r < blocks_[b].size(); ++r) {
            const BlockRun& run = blocks_[b][r];
            if (run.end <= end) violated("empty run" + at(offset));
            if (!run.attributes) violated("run without attributes" + at(offset));
            // Whether this run and the one before it take in the run given new attributes.
            const bool nextToRewrittenRun =
                (b == rewrittenFirst_ && (r == rewrittenRun_ || r == rewrittenRun_ + 1)) ||
                (b == rewrittenFirst_ + 1 && r == 0 && rewrittenRun_ + 1 == blocks_[rewrittenFirst_].size());
            const bool byContent = rewrittenRun_ == kWholeBlocks || nextToRewrittenRun;
            if (previous && (previous->get() == run.attributes.get() ||
                             (rewritten && byContent && sameAttributes(*previous, run.attributes))))
                violated("equal neighbouring runs" + at(offset));
            offset += run.end - end;
            end = run.end;
            previous = &run.attributes;
            ++runs;
        }
    }
    if (whole && runs != runCount_)
        violated("run count " + std::to_string(runCount_) + ", runs held " + std::to_string(runs));
    if (to < n) {
        if (blocks_[last].empty()) violated("empty block" + at(startOf(last)));
        if (startOf(to) != offset)
            violated("block " + std::to_string(to) + " starts at " + std::to_string(startOf(to)) + at(offset));
        offset = startOf(last) + blocks_[last].back().end;
    }
    if (offset != length_ || offset != textLength)
        violated("run lengths add up to " + std::to_string(offset) + ", recorded length " + std::to_string(length_) +
                 ", text length " + std::to_string(textLength));
}

}  // namespace kavrit
