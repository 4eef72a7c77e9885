#pragma once
// Gives the pages the heap holds free back to the system (glibc's malloc_trim; nothing elsewhere):
// for the points where a large piece of work has let go of what it held and the next grows anew,
// so that the process's peak is what is held, not the high-water mark of what went before.

namespace kavrit {

void releaseFreedHeapPages();

}  // namespace kavrit
