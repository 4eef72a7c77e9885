#pragma once
// The one start-up of every program, test program, fuzz target and benchmark but the shaping tool
// (startup/shaping/ShapingStartUp.h, whose binders it calls first): binds the hooks of every
// library it links, lowest layer first, then finishes start-up (StartUp::isFinished), after which
// hooks are only read and a late bind is a programming error.

namespace kavrit {

// Idempotent. Call on the main thread before any worker thread starts.
void startUp();

}  // namespace kavrit
