#pragma once
// The document toolbar's menus that the shell owns: the breaks menu, its items inserting into the
// document whose toolbar shows it. Bound once at start-up.

namespace kavrit {

void bindDocumentToolbarShellMenus();

}  // namespace kavrit
