#pragma once
// The index row's binding, for the programs with document windows (kavrit): the bibliography
// palette the documents act with (TQBibliographyPalette::sharedPalette, over the session bus) and
// its window in the palette table's slot "bibliography"; the display attributes tabs of the index
// style editor (TQIndexDisplayAttributesControlsMakerHook of app/styleui).
// Unbound (the window tests), documents have no palette and its commands are disabled. Call
// before startUp(), on the main thread.

#include "platform/foundation/Hook.h"

namespace kavrit {

class TQBibliographyPalette;

using TQBibliographyPaletteGetter = TQBibliographyPalette& (*)();
Hook<TQBibliographyPaletteGetter>& TQBibliographyPaletteHook();

void bindIndexHooks();

}  // namespace kavrit
