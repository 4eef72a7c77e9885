#pragma once
// The page set-up row's binding, for the programs with document windows (kavrit): the page
// pictures of the page style editor (TQPageWidgetMakerHook of app/controls) become the interactive
// TQPageWidgetImp; unbound (the window tests), the editor shows the outline stand-in. The ghost
// inline picker's popover (TQGhostInlinePickerPopover) is not bound: in the program's window a
// press on an indicator showed no list, so the page views keep their menu. Call before startUp(),
// on the main thread.

namespace kavrit {

void bindPageSetupHooks();

}  // namespace kavrit
