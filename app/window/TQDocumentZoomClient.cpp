// The zoom manager's client and the window's full-screen handling.

#include "app/window/TQDocumentZoomClient.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/TQKavritDocumentWindow.h"

#include "app/controls/TQKavritUIColorManager.h"
#include "app/palettes/TQTPaletteHeapGroup.h"
#include "app/palettes/TQTPaletteManager.h"

#include <QTimer>
#include <QWindow>

#include <cmath>

namespace kavrit {

double TQDocumentZoomClient::getNominalZoomValueForZoomManager(TQZoomManager*) {
    return document_.documentModel().viewSettings().nominalZoomPercent;
}

// The model keeps the fit modes in the same field as the percentages, so a nominal 150 is returned
// as it stands while 1 and 2 are looked up in the view. The view's scale is a factor: 1.25 comes
// back as 125. With no view, or a scale that is not above 0, the answer is 100, so a fit marker
// never leaves here as if it were a percentage.
double TQDocumentZoomClient::getActualZoomValueForZoomManager(TQZoomManager*) {
    const double nominal = document_.documentModel().viewSettings().nominalZoomPercent;
    if (nominal != kTQZoomFitWidth && nominal != kTQZoomFitPage) return nominal;
    const TQTextDocumentView* view = document_.documentView();
    const double scale = view ? view->pagePositioningMap().effectiveScale() : 0;
    return scale > 0 ? scale * 100 : 100;
}

const TQSpreadMode* TQDocumentZoomClient::getSpreadModeForZoomManager(TQZoomManager*) {
    return document_.documentModel().viewSettings().spreadMode;
}

void TQDocumentZoomClient::setNominalZoomValueForZoomManager(double value, TQZoomManager*) {
    document_.documentModel().setNominalZoomValue(value);
}

void TQDocumentZoomClient::setSpreadModeForZoomManager(const TQSpreadMode* mode, TQZoomManager*) {
    document_.documentModel().setSpreadMode(mode);
}

// ---- The window's full screen

void TQKavritDocumentWindow::setupFullScreen() {
    setMinimumHeight(kTQMinimumDocumentContentHeight);
    windowCommands_.addCommand(TQCommandId::SwitchToFullScreen, [this] { switchToFullScreen(); });
    // The spacer beside the full-screen palettes follows them.
    TQTPaletteManager& palettes = TQTPaletteManager::sharedManager();
    // Both signals ask the manager for its present state instead of taking show as true and hide
    // as false, so one handler serves both. The captured reference names the shared manager
    // itself, not a local object, and so stays valid after this method returns.
    const auto adjustSpacer = [this, &palettes] {
        if (inFullscreenMode()) split_->setPaletteSpacerVisible(palettes.palettesVisibleInFullScreen());
    };
    connect(&palettes, &TQTPaletteManager::heapGroupDidShow, this, adjustSpacer);
    connect(&palettes, &TQTPaletteManager::heapGroupDidHide, this, adjustSpacer);
    connect(&palettes, &TQTPaletteManager::tabDisplayDidChange, this, [this] {
        if (inFullscreenMode()) split_->adjustPaletteSpacer();
    });
    connect(&TQKavritUIColorManager::sharedManager(), &TQKavritUIColorManager::colorChanged, this,
            [this](const QString& type) {
                if (type == kTQKavritHyperlinkColorType) document_->hyperlinkColorChanged();
            });
    // Escape leaves full screen through the switch, so the normal options come back.
    document_->commands().setFullScreen([this] { return inFullscreenMode(); },
                                        [this] {
                                            // The switch is a toggle, so without this test leaving
                                            // full screen from a normal window would enter it.
                                            if (inFullscreenMode()) switchToFullScreen();
                                        });
}

// Made on first use and then kept, so the zoom manager is handed the same pointer at each
// activation for as long as the window holds the client.
TQDocumentZoomClient& TQKavritDocumentWindow::zoomClient() {
    if (!zoomClient_) zoomClient_ = std::make_unique<TQDocumentZoomClient>(*document_);
    return *zoomClient_;
}

// Toggles: the direction comes from the state the window is in now, so callers that want one
// particular state must test it first.
void TQKavritDocumentWindow::switchToFullScreen() {
    TQKavritDocumentModel& model = document_->documentModel();
    const bool enter = !inFullscreenMode();
    TQDocumentViewSettings settings = model.viewSettings();
    settings.wantsFullScreen = enter;
    model.setViewSettings(settings);
    // Showing the window can activate it while the model already wants full screen and the window
    // is not there yet. While the count is above zero, windowDidBecomeMain queues no further
    // switch.
    ++fullScreenTransitions_;
    TQTPaletteManager& palettes = TQTPaletteManager::sharedManager();
    // Before: the options of the mode being entered.
    adjustToWindowViewOptionsForFullScreen(enter);
    split_->setPaletteSpacerVisible(enter && palettes.palettesVisibleInFullScreen());
    if (enter) {
        showFullScreen();
        // The options are read from the model again because the local copy was taken before the
        // view options were adjusted.
        palettes.enterFullscreenForOwnerView(split_, model.viewSettings().windowViewOptions(TQWindowKind::fullScreen) &
                                                         kTQWindowShowToolbar);
    } else {
        showNormal();
        palettes.exitFullScreenMode();
    }
    --fullScreenTransitions_;
    // Once the window system is done with the switch, even under a modal loop.
    QTimer::singleShot(0, this, [this] { synchronizeToolbarVisibility(); });
}

// Runs from a timer, so both conditions are tested afresh. If two activations queued two calls,
// the second finds the window in full screen and does nothing; an unchecked toggle would take it
// out again.
void TQKavritDocumentWindow::autoSwitchToFullScreen() {
    if (document_->documentModel().viewSettings().wantsFullScreen && !inFullscreenMode()) switchToFullScreen();
}

void TQKavritDocumentWindow::windowDidBecomeMain() {
    // The find strip's search takes up the search of the window used last.
    findSearch_->loadFromFindBuffer();
    TQZoomManager& zoom = TQZoomManager::sharedManager();
    zoom.registerFrontClient(&zoomClient());
    zoom.adjustForClient(&zoomClient());
    TQTPaletteManager& palettes = TQTPaletteManager::sharedManager();
    if (inFullscreenMode())
        palettes.enterFullscreenForOwnerView(
            split_, document_->documentModel().viewSettings().windowViewOptions(TQWindowKind::fullScreen) &
                        kTQWindowShowToolbar);
    else
        palettes.exitFullScreenMode();
    // Moved to another screen in full screen: the palettes follow.
    if (!screenObserved_ && windowHandle()) {
        // The native window handle can still be null at an early activation, so the connection is
        // tried at each one until it succeeds. The flag then keeps later activations from adding a
        // second connection, which would reposition the palettes twice per screen change.
        screenObserved_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] {
            TQTPaletteManager& palettes = TQTPaletteManager::sharedManager();
            if (!inFullscreenMode() || !palettes.palettesVisibleInFullScreen()) return;
            palettes.positionFullScreenPalette();
            palettes.didSwitchScreen();
        });
    }
    // A document saved in full screen opens in full screen.
    if (fullScreenTransitions_ == 0 && document_->documentModel().viewSettings().wantsFullScreen)
        QTimer::singleShot(0, this, [this] { autoSwitchToFullScreen(); });
}

void TQKavritDocumentWindow::synchronizeToolbarVisibility() {
    const TQWindowKind kind = inFullscreenMode() ? TQWindowKind::fullScreen : TQWindowKind::normal;
    toolbar_->setToolbarVisible(document_->documentModel().viewSettings().windowViewOptions(kind) &
                                kTQWindowShowToolbar);
    // isVisibleTo tells whether the toolbar would show if this window were shown, so the split
    // view gets the right answer even while the window itself is hidden.
    split_->setToolbarVisible(toolbar_->isVisibleTo(this));
}

void TQKavritDocumentWindow::windowWillStartLiveResize() {
    // Rounded up, since cutting a least width of 612.3 to 612 would let the window become narrower
    // than its panes allow.
    setMinimumSize(int(std::ceil(split_->minWidth())), kTQMinimumDocumentContentHeight);
}

}  // namespace kavrit
