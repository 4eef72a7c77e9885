#pragma once
// Invariant checks of debug builds (NDEBUG not defined). A violated invariant prints what was
// violated and aborts, so that a fault shows where it happens instead of as damage later. Checks
// are written `if constexpr (kTQCheckInvariants)`, so both builds compile them.

namespace kavrit {

#ifdef NDEBUG
inline constexpr bool kTQCheckInvariants = false;
#else
inline constexpr bool kTQCheckInvariants = true;
#endif

// Writes "kavrit: invariant violated: <message>" to the standard error and aborts.
[[noreturn]] void TQInvariantViolated(const char* message) noexcept;

}  // namespace kavrit
