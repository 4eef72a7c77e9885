#pragma once
// The style editors as the rest of the program reaches them: the editor of a style's kind for a
// manager's or the style-sets editor's request (every kind), a session of a just-made style without an owner (the new-style commands), and
// the binder that hands the editors to the style managers and the attribute popovers to the
// attribute buttons. Main thread only.

#include "app/styleui/TQStyleEditorFrame.h"
#include "app/styleui/TQStyleManagers.h"

namespace kavrit {

// Null for a kind without an editor.
std::shared_ptr<TQStyleEditorFrame> TQMakeStyleEditor(const TQStyleEditorRequest& request);
bool TQHasStyleEditorForKind(TQStyleKind kind);
// Runs a Create session of the style, not yet in the set; true when the user created it.
bool TQRunNewStyleEditor(TQStyle& style, TQStyleSet& styleSet);

// The managers' editor factory, the popover makers of the attribute buttons and the character and
// paragraph palettes with their style lists; once, at start-up.
void bindStyleUIHooks();

}  // namespace kavrit
