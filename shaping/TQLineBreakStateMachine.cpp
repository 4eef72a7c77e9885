/*
 * Looks up the next line-break state in a constant table indexed by state and character class. Row
 * 16 holds 16 in every column, so a caller that reaches it must restart from state 0, as
 * TQLineBreakMarkStep does.
 */
#include "shaping/TQLineBreakStateMachine.h"

namespace kavrit {

namespace {

// Row: current state; column: class of the next character.
constexpr std::uint32_t kTable[kTQLineBreakStateCount][kTQLineBreakClassCount] = {
    {1, 3, 2, 5, 6, 1, 7, 8, 1, 11, 12, 13, 1, 15},           {1, 3, 2, 5, 6, 1, 7, 8, 9, 16, 16, 13, 1, 15},
    {1, 3, 2, 5, 6, 1, 7, 8, 10, 16, 16, 13, 1, 15},          {16, 3, 16, 16, 6, 1, 16, 8, 16, 16, 16, 16, 16, 15},
    {1, 4, 2, 5, 6, 1, 7, 8, 16, 11, 12, 13, 1, 15},          {1, 4, 2, 5, 6, 1, 7, 8, 9, 11, 12, 13, 1, 15},
    {1, 3, 2, 5, 6, 1, 7, 8, 9, 16, 16, 13, 1, 15},           {16, 3, 2, 16, 6, 1, 16, 16, 16, 16, 16, 16, 16, 15},
    {16, 3, 16, 16, 6, 16, 16, 8, 16, 16, 16, 16, 16, 15},    {16, 3, 16, 16, 6, 16, 16, 16, 16, 16, 16, 16, 16, 15},
    {16, 3, 2, 16, 6, 16, 7, 16, 10, 16, 16, 16, 16, 15},     {16, 3, 16, 16, 6, 11, 8, 8, 9, 16, 16, 13, 14, 15},
    {16, 3, 16, 5, 6, 11, 8, 8, 9, 16, 16, 13, 14, 15},       {11, 3, 2, 5, 6, 11, 8, 8, 9, 16, 16, 13, 14, 15},
    {16, 3, 16, 16, 6, 1, 8, 8, 9, 16, 16, 13, 14, 15},       {1, 3, 2, 5, 6, 1, 7, 8, 1, 11, 12, 13, 1, 15},
    {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16},
};

}  // namespace

std::uint32_t LineBreakeStateStep(std::uint32_t state, std::uint32_t lineBreakClass) {
    if (state >= kTQLineBreakStateCount || lineBreakClass >= kTQLineBreakClassCount) return kTable[0][0];
    // From state 1, class 9 gives 16, a break before that character; the restart from state 0 with
    // class 9 gives 11, which the next character steps from.
    return kTable[state][lineBreakClass];
}

}  // namespace kavrit
