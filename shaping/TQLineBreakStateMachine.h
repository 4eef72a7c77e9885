#pragma once
// Line-break opportunities: a table of 17 states by the 14 line-break classes of the character
// database. State 0 starts a paragraph; reaching state 16 means a line may break before the
// character just stepped over. The table is constant data, readable from any thread.

#include <cstdint>

namespace kavrit {

inline constexpr std::uint32_t kTQLineBreakStateCount = 17;
inline constexpr std::uint32_t kTQLineBreakClassCount = 14;
inline constexpr std::uint32_t kTQLineBreakAllowed = 16;

// The table's cell; a state or class outside the table steps as from state 0 with class 0.
std::uint32_t LineBreakeStateStep(std::uint32_t state, std::uint32_t lineBreakClass);

// The marking loop: steps the state over one character and answers whether a line may break
// before it; the state then restarts as the step from 0 with the same class.
inline bool TQLineBreakMarkStep(std::uint32_t& state, std::uint32_t lineBreakClass) {
    state = LineBreakeStateStep(state, lineBreakClass);
    if (state != kTQLineBreakAllowed) return false;
    state = LineBreakeStateStep(0, lineBreakClass);
    return true;
}

}  // namespace kavrit
