#pragma once
// The bounds that keep layout finite on any text. Each counts the turns of one loop that may
// make no progress on a hostile or damaged document; past it the loop does what always makes
// progress (places the line where it stands, leaves the rest to the last column, sets lines
// without wrap zones, gives up on a note chunk) and logs or counts it. None is reached on the
// documents the tests generate. The limits of what is read (file and package sizes, the decode
// budget of a document) are the foundation's (platform/foundation/ReadLimits.h).

#include <cstdint>

namespace kavrit {

// ---- the layout loop (TQNewLayoutEngine)

// The spin guard: iterations at one text offset without progress, lines of length 0 placed there
// (skip lines) included, before the line is placed in the current column as an empty column would
// take it, set without wrap zones when it had length 0 (logged once a run, counted in
// TQLayoutEngineCounters::forcedPlacements). An unsegmented line always holds its first character
// (TQLineSetter), so that line moves the text on; were it still of length 0, the rest of the text
// would be left unlaid, logged with the offset and the page. So a paragraph of n characters makes
// at most n lines of text and, at each offset, this many of length 0.
inline constexpr std::uint64_t kTQLayoutMostAttemptsAtOneOffset = 1000;
// Turns of balancing one flachta (each places a line or moves to the next column) before the
// rest of its text is left to the last column (logged).
inline constexpr std::uint64_t kTQLayoutMostBalancingAttempts = 16000;
// Column flushes for the notes of one line before the line is refused (the spin guard then
// places it), and, beyond one per waiting chunk, for the leftover and endnote chunks before they
// are given up (logged).
inline constexpr std::uint64_t kTQLayoutMostNoteFlushes = 1000;

// ---- the single-frame engine (TQSingleFrameLayoutEngine)

// Lines of length 0 in a row (skip lines, segments too narrow for any glyph) before the rest of
// the text is set without wrap zones, so that a zone of any height cannot hold the layout
// (logged).
inline constexpr std::uint64_t kTQSingleFrameMostEmptyLinesInARow = 10000;

// ---- the old layout of page-model documents (TQ_Old_LayoutManager)

// Refusals of a line at one offset (its note numbers changed on the next page) before it is
// placed where it stands (counted in TQOldLayoutCounters::forcedPlacements).
inline constexpr std::uint64_t kTQOldLayoutMostRefusalsAtOneOffset = 3;
// Frames opened, beyond one per waiting leftover line, for the leftover note lines and for each
// endnote line before they are given up (logged).
inline constexpr std::uint64_t kTQOldLayoutMostExtraNoteFrames = 3;

}  // namespace kavrit
