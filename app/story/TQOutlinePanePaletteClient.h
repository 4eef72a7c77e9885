#pragma once
// The outline pane's client of a palette that lives above this layer (the autotitle palette): made
// through the hook for each pane, told when the list takes and loses the focus, when its selection
// changes and when the pane reloads. Main thread only.
#include "platform/foundation/Hook.h"

#include <functional>
#include <memory>

class QWidget;

namespace kavrit {

class TQOutlinePaneViewController;

class TQOutlinePanePaletteClient {
public:
    virtual ~TQOutlinePanePaletteClient() = default;
    virtual void listDidTakeFocus() = 0;
    virtual void listDidLoseFocus(const QWidget& list) = 0;
    virtual void selectionDidChange() = 0;
    // The pane reloaded after a text flow: the setup may have changed.
    virtual void paneDidReload() = 0;
};

using TQOutlinePanePaletteClientMaker =
    std::function<std::unique_ptr<TQOutlinePanePaletteClient>(TQOutlinePaneViewController& pane)>;
// Unbound: the pane is no client of that palette.
Hook<TQOutlinePanePaletteClientMaker>& TQOutlineAutotitlePaletteClientMakerHook();

}  // namespace kavrit
