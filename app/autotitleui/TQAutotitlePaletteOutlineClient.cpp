/*
 * Puts the outline pane in front of the autotitle palette while its list has the focus, and
 * remembers the client it displaced. Questions about flows and the setup are answered from the
 * pane, while editing and applying setups are passed to the displaced client. That client is held
 * weakly, so each use tests whether it is still there.
 */
#include "app/autotitleui/TQAutotitlePaletteOutlineClient.h"

#include "app/story/TQOutlinePaneViewController.h"

#include <QApplication>
#include <QWidget>

namespace kavrit {

TQAutotitlePaletteOutlineClient::~TQAutotitlePaletteOutlineClient() {
    // Gives the palette back while this object is still whole; it does nothing if another client
    // is in front.
    resignToPrevious();
    setPrevious(nullptr);
}

void TQAutotitlePaletteOutlineClient::listDidTakeFocus() {
    TQAutotitlePalette& palette = TQAutotitlePalette::sharedPalette();
    if (palette.frontClient() == this) return;
    // Has to come before registering, after which frontClient() would be this object.
    setPrevious(palette.frontClient());
    palette.registerFrontClient(this);
}

void TQAutotitlePaletteOutlineClient::listDidLoseFocus(const QWidget& list) {
    // A menu popping up or another window taking the focus leaves the list the client.
    if (QApplication::activePopupWidget() || !list.window()->isActiveWindow()) return;
    resignToPrevious();
}

void TQAutotitlePaletteOutlineClient::selectionDidChange() {
    TQAutotitlePalette::sharedPalette().smallAdjustForClient(this);
}

void TQAutotitlePaletteOutlineClient::paneDidReload() { TQAutotitlePalette::sharedPalette().adjustForClient(this); }

const TQAutotitleSetup* TQAutotitlePaletteOutlineClient::autotitleSetup() { return pane_.autotitleSetup(); }

bool TQAutotitlePaletteOutlineClient::setupIsModified() {
    // Without a displaced client the setup counts as unmodified.
    return previous_.get() && previous_.get()->setupIsModified();
}

void TQAutotitlePaletteOutlineClient::editAutotitleFlows() {
    if (TQAutotitlePaletteClient* previous = previous_.get()) previous->editAutotitleFlows();
}

void TQAutotitlePaletteOutlineClient::applySetupWithName(const QString& name) {
    if (TQAutotitlePaletteClient* previous = previous_.get()) previous->applySetupWithName(name);
}

void TQAutotitlePaletteOutlineClient::insertAutomaticNumberForFlow(const Ref<TQAutotitleFlow>& flow) {
    const TQAutotitleSetup* setup = pane_.autotitleSetup();
    if (!flow || !setup) return;
    pane_.changeSelectedAutotitlesToSpec(setup->specForAutotitleFlow(flow.get()));
    // The pane's change alone doesn't reach the palette, so the rows in use are refreshed here.
    selectionDidChange();
}

std::vector<TQAutotitleFlowSpec> TQAutotitlePaletteOutlineClient::selectedAutotitleFlows() {
    return pane_.selectedAutotitleFlows();
}

void TQAutotitlePaletteOutlineClient::resignToPrevious() {
    TQAutotitlePalette& palette = TQAutotitlePalette::sharedPalette();
    if (palette.frontClient() != this) return;
    // Taken out before setPrevious() clears it. If the displaced client has gone, the palette is
    // left without one.
    TQAutotitlePaletteClient* previous = previous_.get();
    setPrevious(nullptr);
    palette.resignFrontClient(this);
    if (previous) palette.registerFrontClient(previous);
}

void TQAutotitlePaletteOutlineClient::setPrevious(TQAutotitlePaletteClient* client) {
    // Holding itself would make the forwarding methods call themselves without end.
    if (client == this) return;
    previous_.reset(client);
}

void bindAutotitlePaletteOutlineClientHooks() {
    TQOutlineAutotitlePaletteClientMakerHook().bind([](TQOutlinePaneViewController& pane) {
        return std::unique_ptr<TQOutlinePanePaletteClient>(std::make_unique<TQAutotitlePaletteOutlineClient>(pane));
    });
}

}  // namespace kavrit
