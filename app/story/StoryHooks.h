#pragma once
// The story row's binding, for the programs with document windows (kavrit): the defaults the
// outline pane and the story panes read (the outline's settings, "limit-story-element-image-sizes"
// = YES). Call before startUp(), on the main thread.

namespace kavrit {

void bindStoryHooks();

}  // namespace kavrit
