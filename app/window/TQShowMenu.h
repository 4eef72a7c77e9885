#pragma once
// The View menu: the window's view (page or compact), its furniture (toolbar, paragraph ruler,
// bottom bar), the side pane and its items, full screen, then the Show items: the document view
// options (invisible characters, margins and frames) as toggles, each checked while its option
// is set. The menu bar's View menu goes to the front window through the application's chain; the
// toolbar's Show menu through its window's own registry. Main thread only.

#include "app/services/TQCommands.h"

class QMenu;

namespace kavrit {

// Appends the Show items (with their separators) to the menu, through the registry.
void buildShowMenuInMenu(QMenu& menu, TQCommandRegistry& registry);
// Appends the View menu's items: the window's, a separator, the Show items.
void buildViewMenuInMenu(QMenu& menu, TQCommandRegistry& registry);

}  // namespace kavrit
