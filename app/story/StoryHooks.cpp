#include "app/story/StoryHooks.h"

#include "app/story/TQStoryPaneViewController.h"

namespace kavrit {

void bindStoryHooks() { TQStoryPaneViewController::registerDefaults(); }

}  // namespace kavrit
