#pragma once
// The page set-up row's binding, for the programs with document windows (kavrit): the page
// pictures of the page style editor (TQPageWidgetMakerHook of app/controls) become the interactive
// TQPageWidgetImp. Unbound (the window tests), the editor shows the outline stand-in. Call before
// startUp(), on the main thread.

namespace kavrit {

void bindPageSetupHooks();

}  // namespace kavrit
