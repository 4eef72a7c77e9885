#pragma once
// The start-up of the programs that only read, model and shape text (the shaping tool): binds the
// hooks of the model's libraries and of shaping, lowest layer first, then finishes start-up. It is
// also the first part of startUp() (startup/KavritStartUp.h), which every other program calls
// instead; a program calls one of the two. A program that calls this one links no layout, drawing
// or interchange library, and loads no Cairo: its fonts make no fonts of glyph runs.

namespace kavrit {

// Idempotent. Call on the main thread before any worker thread starts.
void startUpForShaping();

namespace startup_detail {
// The binders startUpForShaping calls, for startUp, which binds the higher layers' after them.
void bindModelAndShapingHooks();
// What start-up does last: the time zone read once, SIGXFSZ ignored, StartUp::finish().
void finishStartUp();
}  // namespace startup_detail

}  // namespace kavrit
