#pragma once
// The page set-up row's binding, for the programs with document windows (kavrit): the page
// pictures of the page style editor (TQPageWidgetMakerHook of app/controls) become the interactive
// TQPageWidgetImp, and the page views' ghost inline picker (TQGhostInlinePickerMakerHook of
// app/views) the popover TQGhostInlinePickerPopover, and the rich-text fields' hyperlink panel
// (TQHyperlinkPanelHook of app/views) TQHyperlinkEditPanel, and the page palette's spread parts,
// margins and orientation panel and the section controls' line-numbering panel (the makers of
// app/controls' TQPageSetupPanels.h) TQSpreadPartAttributesUIControllerImp,
// TQMarginsAndOrientationPanelImp and TQLineNumberingAttributesPanelImp; unbound (the window
// tests), the editor shows the outline stand-in, the page views their menu, the fields' hyperlink
// commands are disabled where their owner runs no panel of its own, and the palettes show
// placeholders and disable what would open a panel. Call before startUp(), on the main thread.

namespace kavrit {

void bindPageSetupHooks();

}  // namespace kavrit
