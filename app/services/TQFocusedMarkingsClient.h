#pragma once
// A markings palette client that takes the palette while its widget has the focus: the client it
// displaced (the document) is given the palette back when the focus moves elsewhere in the
// widget's window or the client goes away. The focus leaving for a popup (the Markers menu, a
// context menu) or for another window (the palette) keeps the client, so that the menu and the
// palette act on its selection. A widget whose markings are off takes the palette with no client:
// the palette shows disabled until it gives the palette back. Main thread only.
#include "app/services/TQMarkingsPaletteClient.h"

class QWidget;

namespace kavrit {

class TQFocusedMarkingsClient : public TQMarkingsPaletteClient {
public:
    TQFocusedMarkingsClient() = default;
    ~TQFocusedMarkingsClient() override;

    // With markings off the palette is left without a client.
    void didTakeFocus(bool markings = true);
    void didLoseFocus(const QWidget& widget);
    // Gives the palette back whatever took the focus (the widget is disabled or goes).
    void giveBack();
    // The selection changed.
    void selectionDidChange();
    bool isFrontClient() const;
    // Whether the palette is held, with this client or with none.
    bool holdsPalette() const { return holding_; }

private:
    void setPrevious(TQMarkingsPaletteClient* client);

    TQWeakFrontClient<TQMarkingsPaletteClient> previous_;
    bool holding_ = false;
};

}  // namespace kavrit
