#pragma once
// The binder of app/autotitleui, called once at start-up: the shared setup list and reference
// format store are made, so their one-time folder set-ups (the old folder copied, the factory
// setups and formats added) run before any use; the outline pane's autotitle rows get their
// editor (TQAutotitleEditCellController); the rich-text fields that take autotitles their clients
// of the autotitle palette and menu (TQFieldAutotitleClients.h).

namespace kavrit {

void bindAutotitleUIHooks();

}  // namespace kavrit
