#include "app/services/TQFocusedMarkingsClient.h"

#include <QApplication>
#include <QWidget>

namespace kavrit {

TQFocusedMarkingsClient::~TQFocusedMarkingsClient() {
    giveBack();
    setPrevious(nullptr);
}

bool TQFocusedMarkingsClient::isFrontClient() const {
    const TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared();
    return palette && palette->frontClient() == this;
}

void TQFocusedMarkingsClient::didTakeFocus(bool markings) {
    TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared();
    if (!palette) return;
    TQMarkingsPaletteClient* front = palette->frontClient();
    if (holding_ && front == (markings ? this : nullptr)) return;
    // The client this one displaced stays the one to give back to.
    if (!holding_ && front != this) setPrevious(front);
    holding_ = true;
    palette->registerFrontClient(markings ? this : nullptr);
}

void TQFocusedMarkingsClient::didLoseFocus(const QWidget& widget) {
    // A menu popping up or another window taking the focus leaves the client the palette's.
    if (QApplication::activePopupWidget() || !widget.window()->isActiveWindow()) return;
    giveBack();
}

void TQFocusedMarkingsClient::giveBack() {
    if (!holding_) return;
    holding_ = false;
    TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared();
    TQMarkingsPaletteClient* previous = previous_.get();
    setPrevious(nullptr);
    if (!palette) return;
    // Another client that took the palette meanwhile keeps it.
    TQMarkingsPaletteClient* front = palette->frontClient();
    if (front && front != this) return;
    palette->resignFrontClient(this);
    if (previous) palette->registerFrontClient(previous);
}

void TQFocusedMarkingsClient::selectionDidChange() {
    if (TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared()) palette->adjustForClient(this);
}

void TQFocusedMarkingsClient::setPrevious(TQMarkingsPaletteClient* client) {
    if (client == this) return;
    previous_.reset(client);
}

}  // namespace kavrit
