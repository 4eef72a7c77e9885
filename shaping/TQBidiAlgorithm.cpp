/*
 * Resolves a paragraph's direction classes to levels, and levels to visual order.
 * resolveDirectionsUnicode first tries a single pass for text of one direction; otherwise StageX
 * handles embeddings, the text is cut into level runs, and a RunResolver applies the weak, neutral
 * and implicit rules to one run at a time. The class array is input and working storage at once,
 * so a rule sees what the rules before it wrote, and their order matters. ReorderElements is a
 * separate step for the caller, working from levels alone.
 */
#include "shaping/TQBidiAlgorithm.h"

#include <algorithm>
#include <vector>

namespace kavrit {

std::int16_t StageX::process(std::int32_t& c) {
    switch (c) {
    case kTQBidiLRE:
    case kTQBidiLRO:
    case kTQBidiRLE:
    case kTQBidiRLO: {
        const std::int32_t original = c;
        c = kTQBidiBN;
        const bool toLeft = original == kTQBidiLRE || original == kTQBidiLRO;
        // A left-to-right embedding goes to the next even level (0 to 2, 1 to 2), a right-to-left
        // one to the next odd level (0 to 1, 1 to 3).
        const int next = toLeft ? (level_ + 2) & ~1 : (level_ + 1) | 1;
        if (next > kTQBidiMaxExplicitLevel || depth_ >= 256) {
            // The failed embedding is only counted, so that its PDF lowers the count and does not
            // close an embedding that did open.
            ++overflow_;
            return level_;
        }
        stack_[depth_++] = {level_, override_};
        level_ = std::int16_t(next);
        override_ = original == kTQBidiLRO ? 1 : original == kTQBidiRLO ? 2 : 0;
        return level_;
    }
    case kTQBidiPDF: {
        // The PDF itself gets the level from before the pop, so it counts as inside the embedding
        // it closes.
        const std::int16_t level = level_;
        c = kTQBidiBN;
        if (overflow_ > 0) {
            --overflow_;
        } else if (depth_ > 0) {
            --depth_;
            level_ = stack_[depth_].level;
            override_ = stack_[depth_].override;
        }
        return level;
    }
    case kTQBidiBN: return level_;
    default:
        // BN has returned above, so an override leaves it BN and it still splits no run.
        if (override_ == 1) c = kTQBidiL;
        if (override_ == 2) c = kTQBidiR;
        return level_;
    }
}

std::uint64_t* getParanthesisStack(std::uint64_t count) {
    // The storage grows but does not shrink, and keeps old contents, so the caller tracks its own
    // depth. A later call on the same thread with a larger count may move it and make an earlier
    // pointer invalid.
    thread_local std::vector<std::uint64_t> stack;
    if (stack.size() < count) stack.resize(count);
    return stack.data();
}

namespace {

// Covers start up to but not including end. BN characters inside may have come from StageX with
// another level; RunResolver gives them one based on the run's.
struct LevelRun {
    std::uint64_t start, end;
    std::int16_t level;
};

bool isOdd(int level) { return (level & 1) != 0; }

// I1 and I2: the level of a character of resolved class t in a level run at level.
std::int16_t implicitLevel(std::int16_t level, std::int32_t t) {
    // At level 0, R goes to 1 and numbers to 2; at level 1, L and numbers go to 2 and R stays at
    // 1.
    if (!isOdd(level)) {
        if (t == kTQBidiR) return std::int16_t(level + 1);
        if (t == kTQBidiEN || t == kTQBidiAN) return std::int16_t(level + 2);
    } else if (t == kTQBidiL || t == kTQBidiEN || t == kTQBidiAN) {
        return std::int16_t(level + 1);
    }
    return level;
}

// The rules that work inside one level run, passing over BN unless said otherwise.
class RunResolver {
public:
    RunResolver(std::int32_t* cls, const LevelRun& run, std::int32_t sos, std::int32_t eos)
        : c_(cls), s_(run.start), e_(run.end), level_(run.level), sos_(sos), eos_(eos) {}

    void resolve(std::int16_t* levels) {
        // The steps depend on this order: the hyphen rule needs the numbers W2 has left as EN, and
        // W5 needs hyphens already turned into ET. After the last step only L, R, EN and AN
        // remain, the classes implicitLevel expects.
        weakTypes();
        hebrewAndHyphens();
        numbers();
        neutralsAndBrackets();
        for (std::uint64_t i = s_; i < e_; ++i) levels[i] = implicitLevel(level_, c_[i]);
    }

private:
    std::uint64_t prevOf(std::uint64_t i) const {  // e_ when none
        while (i > s_) {
            --i;
            if (c_[i] != kTQBidiBN) return i;
        }
        return e_;
    }
    std::uint64_t nextOf(std::uint64_t i) const {
        for (++i; i < e_; ++i)
            if (c_[i] != kTQBidiBN) return i;
        return e_;
    }
    // Turns the "none" answer e_ of prevOf and nextOf into -1, which equals no class, so the rules
    // need no separate test at the run's edges.
    std::int32_t classAt(std::uint64_t i) const { return i < e_ ? c_[i] : -1; }

    void weakTypes() {
        // W1
        for (std::uint64_t i = s_; i < e_; ++i) {
            // Going left to right lets a chain of marks copy its base: AL NSM NSM becomes AL AL
            // AL, which W2 then sees.
            if (c_[i] != kTQBidiNSM) continue;
            const std::uint64_t p = prevOf(i);
            c_[i] = p < e_ ? c_[p] : sos_;
        }
        // W2; the Hebrew class is strong right to left like R.
        std::int32_t strong = sos_;
        // AL must still differ from R here: EN after AL becomes AN, but EN after R stays EN. That
        // is why W3 waits for a loop of its own.
        for (std::uint64_t i = s_; i < e_; ++i) {
            const std::int32_t t = c_[i];
            if (t == kTQBidiL || t == kTQBidiR || t == kTQBidiAL || t == kTQBidiHebrew) strong = t;
            if (t == kTQBidiEN && strong == kTQBidiAL) c_[i] = kTQBidiAN;
        }
        // W3
        for (std::uint64_t i = s_; i < e_; ++i)
            if (c_[i] == kTQBidiAL) c_[i] = kTQBidiR;
    }

    void hebrewAndHyphens() {
        // Neighbours here are the adjacent characters, BN included.
        for (std::uint64_t i = s_; i < e_; ++i) {
            // In Hebrew, hyphen, digit, the hyphen becomes ON and later R, so at level 1 it stays
            // at 1 while the digit goes to 2. As ET it would join the number through W5 and move
            // with it.
            if (c_[i] != kTQBidiHyphenMinus) continue;
            const bool afterHebrew = i > s_ && c_[i - 1] == kTQBidiHebrew;
            const bool beforeNumber = i + 1 < e_ && c_[i + 1] == kTQBidiEN;
            c_[i] = afterHebrew && beforeNumber ? kTQBidiON : kTQBidiET;
        }
        // Folded only after the hyphen loop, which has to tell Hebrew from other right-to-left
        // letters.
        for (std::uint64_t i = s_; i < e_; ++i)
            if (c_[i] == kTQBidiHebrew) c_[i] = kTQBidiR;
    }

    void numbers() {
        // W4
        for (std::uint64_t i = s_; i < e_; ++i) {
            const std::int32_t t = c_[i];
            if (t != kTQBidiES && t != kTQBidiCS) continue;
            // EN CS EN becomes three EN, but EN CS CS EN stays as it is, since neither separator
            // has numbers on both sides. ES joins only EN, while CS also joins AN.
            const std::int32_t before = classAt(prevOf(i)), after = classAt(nextOf(i));
            if (before == kTQBidiEN && after == kTQBidiEN) c_[i] = kTQBidiEN;
            if (t == kTQBidiCS && before == kTQBidiAN && after == kTQBidiAN) c_[i] = kTQBidiAN;
        }
        // W5
        for (std::uint64_t i = s_; i < e_;) {
            if (c_[i] != kTQBidiET) {
                ++i;
                continue;
            }
            // The sequence may contain BN, but last stops at its final ET, so ET BN ET EN becomes
            // EN BN EN EN. One number at either end is enough to convert it.
            std::uint64_t last = i;
            std::uint64_t j = i;
            while (j < e_ && (c_[j] == kTQBidiET || c_[j] == kTQBidiBN)) {
                if (c_[j] == kTQBidiET) last = j;
                ++j;
            }
            const bool nextToNumber = classAt(prevOf(i)) == kTQBidiEN || classAt(nextOf(last)) == kTQBidiEN;
            if (nextToNumber)
                for (std::uint64_t k = i; k <= last; ++k)
                    if (c_[k] == kTQBidiET) c_[k] = kTQBidiEN;
            i = last + 1;
        }
        // W6
        for (std::uint64_t i = s_; i < e_; ++i) {
            const std::int32_t t = c_[i];
            // BN ends here too, so the rules from W7 on need not skip it and it receives a level
            // like any neutral.
            if (t == kTQBidiES || t == kTQBidiET || t == kTQBidiCS || t == kTQBidiBN) c_[i] = kTQBidiON;
        }
        // W7
        std::int32_t strong = sos_;
        for (std::uint64_t i = s_; i < e_; ++i) {
            const std::int32_t t = c_[i];
            if (t == kTQBidiL || t == kTQBidiR) strong = t;
            // At level 0, L WS EN becomes L WS L, so the digits stay at level 0 and do not rise to
            // 2.
            if (t == kTQBidiEN && strong == kTQBidiL) c_[i] = kTQBidiL;
        }
    }

    void neutralsAndBrackets() {
        const std::int32_t embedding = isOdd(level_) ? kTQBidiR : kTQBidiL;
        // An index is pushed at most once, so the run's length is enough room.
        std::uint64_t* brackets = getParanthesisStack(e_ - s_);
        std::uint64_t depth = 0;
        std::int32_t strong = sos_;
        std::uint64_t sequence = e_;  // start of the open neutral sequence
        // Gives the open neutral sequence its direction and marks it closed; does nothing when
        // none is open, since e_ is no index of the run.
        auto close = [&](std::uint64_t end, std::int32_t to) {
            if (sequence == e_) return;
            for (std::uint64_t k = sequence; k < end; ++k) c_[k] = to;
            sequence = e_;
        };
        for (std::uint64_t i = s_; i < e_; ++i) {
            std::int32_t t = c_[i];
            if (t == kTQBidiOpenBracket) {
                brackets[depth++] = i;
                // As ON, an opening bracket waits in the neutral sequence and gets its direction
                // with the rest of it.
                t = c_[i] = kTQBidiON;
            } else if (t == kTQBidiCloseBracket) {
                // A closing bracket copies what its opening one has become. In R ( R L ) at level
                // 0, the first bracket resolves to R, so the last one is R as well, although L
                // stands before it. If the opening bracket is still waiting, both are ON and
                // resolve together.
                t = c_[i] = depth > 0 ? c_[brackets[--depth]] : kTQBidiON;
            }
            if (t == kTQBidiL) {
                close(i, strong == kTQBidiL ? kTQBidiL : embedding);
                strong = kTQBidiL;
            } else if (t == kTQBidiR || t == kTQBidiEN || t == kTQBidiAN) {
                // Numbers count as R for the neutrals beside them, though they keep their own
                // class and level.
                close(i, strong == kTQBidiR ? kTQBidiR : embedding);
                strong = kTQBidiR;
            } else if (sequence == e_) {
                // B, S, WS and ON, and anything else left neutral.
                sequence = i;
            }
        }
        // Neutrals at the end have no strong character after them, so eos stands in for it.
        if (strong == kTQBidiL && eos_ == kTQBidiL)
            close(e_, kTQBidiL);
        else if (strong == kTQBidiR && eos_ == kTQBidiR)
            close(e_, kTQBidiR);
        else
            close(e_, embedding);
    }

    std::int32_t* c_;
    std::uint64_t s_, e_;
    std::int16_t level_;
    std::int32_t sos_, eos_;
};

// A paragraph whose characters are all strong in one direction (L, or R, AL and Hebrew) or neutral
// (B, S, WS and ON), as most paragraphs are: one level run at the paragraph's level, where the
// neutrals between its first and last strong characters take their direction and the others the
// paragraph's, which is what the rules above make of it, in one pass. False, nothing written, for
// any other paragraph.
bool resolveOneDirection(std::int16_t paragraph, std::int32_t* cls, std::int16_t* levels, std::uint64_t count) {
    // first == count means no strong character yet; if that holds to the end, the range test below
    // fails throughout and the text takes the paragraph's direction.
    std::uint64_t first = count, last = 0;
    bool right = false;
    for (std::uint64_t i = 0; i < count; ++i) {
        switch (cls[i]) {
        case kTQBidiB:
        case kTQBidiS:
        case kTQBidiWS:
        case kTQBidiON: continue;
        case kTQBidiL:
            if (first < count && right) return false;
            break;
        case kTQBidiR:
        case kTQBidiAL:
        case kTQBidiHebrew:
            if (first < count && !right) return false;
            right = true;
            break;
        // Numbers, marks, brackets and embeddings need the full rules. Nothing has been written so
        // far, so those start from the original classes.
        default: return false;
        }
        if (first == count) first = i;
        last = i;
    }
    const std::int32_t embedding = isOdd(paragraph) ? kTQBidiR : kTQBidiL;
    const std::int32_t strong = right ? kTQBidiR : kTQBidiL;
    for (std::uint64_t i = 0; i < count; ++i) {
        // WS L WS L WS in a right-to-left paragraph becomes R L L L R, with levels 1 2 2 2 1.
        const std::int32_t t = first <= i && i <= last ? strong : embedding;
        cls[i] = t;
        levels[i] = implicitLevel(paragraph, t);
    }
    return true;
}

}  // namespace

void TQBidiAlgorithm::resolveDirectionsUnicode(std::int32_t direction, std::int32_t* cls, std::int16_t* levels,
                                               std::uint64_t count) {
    if (count == 0 || !cls || !levels) return;
    // The base level comes from the caller alone; the text is not searched for its first strong
    // character.
    const std::int16_t paragraph = direction != 0 ? 1 : 0;
    for (std::uint64_t i = 0; i < count; ++i)
        if (cls[i] < kTQBidiL || cls[i] > kTQBidiCloseBracket) cls[i] = kTQBidiON;
    if (resolveOneDirection(paragraph, cls, levels, count)) return;

    StageX stage(paragraph);
    // StageX carries its stack from one character to the next, so this loop must run in text
    // order.
    for (std::uint64_t i = 0; i < count; ++i) levels[i] = stage.process(cls[i]);

    // Level runs by the levels of the characters that are not BN: embedding characters and other
    // BN characters split no run, and join the run before them (the first run at the start).
    std::vector<LevelRun> runs;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (cls[i] == kTQBidiBN) continue;
        if (runs.empty()) {
            runs.push_back({0, i + 1, levels[i]});
        } else if (runs.back().level == levels[i]) {
            runs.back().end = i + 1;
        } else {
            // Ending the old run here, not at its last visible character, takes in the BN between.
            // L RLE R PDF L gives runs 0-2, 2-4 and 4-5, ends excluded, at levels 0, 1 and 0.
            runs.back().end = i;
            runs.push_back({i, i + 1, levels[i]});
        }
    }
    // With nothing but BN there is no run to resolve; the levels from StageX stand and the classes
    // follow their parity.
    if (runs.empty()) {
        for (std::uint64_t i = 0; i < count; ++i) cls[i] = isOdd(levels[i]) ? kTQBidiR : kTQBidiL;
        return;
    }
    runs.back().end = count;

    for (std::size_t r = 0; r < runs.size(); ++r) {
        // The higher level at a boundary decides, so a level 0 run beside a level 1 run sees R on
        // that side. At the ends of the text the paragraph's level is the neighbour. Levels are
        // read from runs because levels[] is being overwritten.
        const std::int16_t before = r > 0 ? runs[r - 1].level : paragraph;
        const std::int16_t after = r + 1 < runs.size() ? runs[r + 1].level : paragraph;
        const std::int32_t sos = isOdd(std::max(before, runs[r].level)) ? kTQBidiR : kTQBidiL;
        const std::int32_t eos = isOdd(std::max(after, runs[r].level)) ? kTQBidiR : kTQBidiL;
        RunResolver(cls, runs[r], sos, eos).resolve(levels);
    }
}

void ReorderElements(const std::int16_t* levels, std::uint64_t* outIndexes, std::uint64_t count) {
    if (!outIndexes) return;
    for (std::uint64_t i = 0; i < count; ++i) outIndexes[i] = i;
    if (!levels || count == 0) return;
    // With no odd level, lowestOdd stays at 256 and the loop below does not run, leaving the
    // logical order.
    int highest = 0, lowestOdd = 256;
    for (std::uint64_t i = 0; i < count; ++i) {
        const int level = std::clamp<int>(levels[i], 0, 255);
        highest = std::max(highest, level);
        if (isOdd(level)) lowestOdd = std::min(lowestOdd, level);
    }
    for (int k = highest; k >= lowestOdd; --k) {
        // Levels are looked up by logical position even after flips. This works because a span at
        // level k lies within one at k - 1, so earlier flips stay inside it. Levels 0 1 2 2 1 give
        // 0 1 3 2 4 after k = 2 and 0 4 2 3 1 after k = 1.
        for (std::uint64_t i = 0; i < count;) {
            if (std::clamp<int>(levels[i], 0, 255) < k) {
                ++i;
                continue;
            }
            std::uint64_t j = i;
            while (j < count && std::clamp<int>(levels[j], 0, 255) >= k) ++j;
            Flip(outIndexes, i, j - i);
            i = j;
        }
    }
}

}  // namespace kavrit
