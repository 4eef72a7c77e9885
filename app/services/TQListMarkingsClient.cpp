#include "app/services/TQListMarkingsClient.h"

#include <QApplication>
#include <QWidget>

namespace kavrit {

TQListMarkingsClient::~TQListMarkingsClient() {
    resignToPrevious();
    setPrevious(nullptr);
}

bool TQListMarkingsClient::isFrontClient() const {
    const TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared();
    return palette && palette->frontClient() == this;
}

void TQListMarkingsClient::listDidTakeFocus() {
    TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared();
    if (!palette || palette->frontClient() == this) return;
    setPrevious(palette->frontClient());
    palette->registerFrontClient(this);
}

void TQListMarkingsClient::listDidLoseFocus(const QWidget& list) {
    // A menu popping up or another window taking the focus leaves the list the client.
    if (QApplication::activePopupWidget() || !list.window()->isActiveWindow()) return;
    resignToPrevious();
}

void TQListMarkingsClient::selectionDidChange() {
    if (TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared()) palette->adjustForClient(this);
}

std::vector<const TQMarkerType*> TQListMarkingsClient::selectedMarkings() {
    return answers_.selectedMarkings ? answers_.selectedMarkings() : std::vector<const TQMarkerType*>{};
}

void TQListMarkingsClient::applyMarker(const TQMarkerType* marker) {
    if (answers_.applyMarker) answers_.applyMarker(marker);
    selectionDidChange();
}

void TQListMarkingsClient::resignToPrevious() {
    TQMarkingsPaletteClients* palette = TQMarkingsPaletteClients::shared();
    if (!palette || palette->frontClient() != this) return;
    TQMarkingsPaletteClient* previous = previous_;
    setPrevious(nullptr);
    palette->resignFrontClient(this);
    if (previous) palette->registerFrontClient(previous);
}

void TQListMarkingsClient::setPrevious(TQMarkingsPaletteClient* client) {
    if (client == this) return;
    if (previous_) previous_->unwatchDestruction(this);
    previous_ = client;
    if (previous_)
        previous_->watchDestruction(this, [this](TQFrontClient* gone) {
            if (gone == previous_) previous_ = nullptr;
        });
}

}  // namespace kavrit
