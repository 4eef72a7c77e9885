#pragma once
// A rich-text field that takes autotitles as the front client of the autotitle palette and the
// insert-autotitle menu while it has the focus: its setup's flows listed, a mention of a flow
// inserted at its selection (structure flows only), the flow of a selected autotitle checked;
// editing flows and applying a setup beep, level changes do nothing. The palette goes back to the
// client the field displaced when the field gives up the focus; the menu to none, until its
// client registers again. Bound as app/views' TQHooterViewPaletteClientHook. Main thread only.
#include "app/views/TQHooterView.h"

namespace kavrit {

// The clients of a field, over the shared autotitle palette and manager.
TQHooterViewPaletteClientMaker TQFieldAutotitleClientMaker();
void bindFieldAutotitleClients();

}  // namespace kavrit
