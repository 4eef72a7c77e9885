#pragma once
// The story row's binding, for the programs with document windows (kavrit). Call before
// startUp(), on the main thread.

namespace kavrit {

void bindStoryHooks();

}  // namespace kavrit
