/*
 * Registers the outline pane's defaults in the standard user defaults, then has the story panes
 * register their own.
 */
#include "app/story/StoryHooks.h"

#include "app/story/TQOutlinePaneViewController.h"
#include "app/story/TQStoryPaneViewController.h"

#include "platform/foundation/UserDefaults.h"

namespace kavrit {

void bindStoryHooks() {
    TQOutlinePaneViewController::registerDefaults(UserDefaults::standardUserDefaults());
    TQStoryPaneViewController::registerDefaults();
}

}  // namespace kavrit
