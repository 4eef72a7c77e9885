#pragma once
// Bidirectional levels of a paragraph: the Unicode bidirectional algorithm of the generation
// before isolates, over 23 classes (the program's own Hebrew, hyphen-minus and bracket classes
// among them), and the visual order of a line's levels. Work storage is per call or per thread.

#include <cstdint>
#include <utility>

namespace kavrit {

enum TQUnicodeDirection : std::int32_t {
    kTQBidiL = 0,
    kTQBidiLRE = 1,
    kTQBidiLRO = 2,
    kTQBidiR = 3,
    kTQBidiAL = 4,
    kTQBidiRLE = 5,
    kTQBidiRLO = 6,
    kTQBidiPDF = 7,
    kTQBidiEN = 8,
    kTQBidiES = 9,
    kTQBidiET = 10,
    kTQBidiAN = 11,
    kTQBidiCS = 12,
    kTQBidiNSM = 13,
    kTQBidiBN = 14,
    kTQBidiB = 15,
    kTQBidiS = 16,
    kTQBidiWS = 17,
    kTQBidiON = 18,
    kTQBidiHebrew = 19,  // Hebrew letters and marks: strong right to left
    kTQBidiHyphenMinus = 20,
    kTQBidiOpenBracket = 21,
    kTQBidiCloseBracket = 22,
};

// The deepest explicit embedding level.
inline constexpr std::int16_t kTQBidiMaxExplicitLevel = 61;

// The explicit stage: embeddings and overrides, one character at a time.
class StageX {
public:
    explicit StageX(std::int16_t paragraphLevel) : level_(paragraphLevel) {}
    // Answers the character's explicit level; embedding characters become BN and the override
    // rewrites the class of the others.
    std::int16_t process(std::int32_t& characterClass);
    // Whether no embedding or override is open (nor one past the deepest level).
    bool isAtParagraphLevel() const { return depth_ == 0 && overflow_ == 0; }
    // Embeddings and overrides opened past the deepest level, each to be closed before the stack.
    std::uint64_t overflow() const { return overflow_; }
    // The embedding and override characters that bring a stage of the same paragraph level to
    // this state, in order: push(codePoint) for each.
    template <class Push>
    void replay(Push push) const {
        for (int k = 0; k < depth_; ++k) {
            const std::int16_t level = k + 1 < depth_ ? stack_[k + 1].level : level_;
            const std::int8_t override = k + 1 < depth_ ? stack_[k + 1].override : override_;
            if (level & 1)
                push(override == 2 ? 0x202Eu : 0x202Bu);
            else
                push(override == 1 ? 0x202Du : 0x202Au);
        }
        // Overflow happens only at the two deepest levels, where a left-to-right embedding always
        // overflows.
        for (std::uint64_t k = 0; k < overflow_; ++k) push(0x202Au);
    }

private:
    struct Saved {
        std::int16_t level;
        std::int8_t override;
    };
    Saved stack_[256];
    int depth_ = 0;
    std::uint64_t overflow_ = 0;
    std::int16_t level_;
    std::int8_t override_ = 0;  // 0 none, 1 left to right, 2 right to left
};

class TQBidiAlgorithm {
public:
    // direction: 0 left to right, nonzero right to left. directions holds one class per character
    // and is rewritten while resolving (to L, R, EN or AN); levels receives the resolved levels.
    static void resolveDirectionsUnicode(std::int32_t direction, std::int32_t* directions, std::int16_t* levels,
                                         std::uint64_t count);
};

// The calling thread's bracket stack, with room for count positions.
std::uint64_t* getParanthesisStack(std::uint64_t count);

// The visual order of count elements with the given levels: a permutation of 0..count-1, the
// order that reverses every run at level k or higher for k from the highest level down to 1.
void ReorderElements(const std::int16_t* levels, std::uint64_t* outIndexes, std::uint64_t count);

// Reverses count elements starting at index.
template <class T>
void Flip(T* array, std::uint64_t index, std::uint64_t count) {
    if (count < 2) return;
    for (std::uint64_t a = index, b = index + count - 1; a < b; ++a, --b) std::swap(array[a], array[b]);
}

}  // namespace kavrit
