/*
 * Connects the hooks that the controls and views leave open to the classes of this folder. Five of
 * the six bindings are makers: a call builds a new object for the owner or view passed in. The
 * sixth, for hyperlinks, runs a panel and hands back its result. The lambdas capture nothing, so
 * the bindings depend on no state and on no order among themselves.
 */
#include "app/pagesetup/PageSetupHooks.h"

#include "app/pagesetup/TQGhostInlinePickerPopover.h"
#include "app/pagesetup/TQHyperlinkEditPanel.h"
#include "app/pagesetup/TQLineNumberingAttributesPanelImp.h"
#include "app/pagesetup/TQMarginsAndOrientationPanelImp.h"
#include "app/pagesetup/TQPageWidgetImp.h"
#include "app/pagesetup/TQSpreadPartAttributesUIControllerImp.h"

#include "app/controls/TQPageSetupPanels.h"
#include "app/views/TQHooterView.h"

namespace kavrit {

void bindPageSetupHooks() {
    // The stated return type turns the pointer to the implementation into an owning pointer to the
    // interface, so the caller owns the widget while knowing only its base class.
    TQPageWidgetMakerHook().bind([](TQPageWidgetOwner& owner) -> std::unique_ptr<TQPageWidget> {
        return std::make_unique<TQPageWidgetImp>(owner);
    });
    TQGhostInlinePickerMakerHook().bind([](TQView& parent) -> std::unique_ptr<TQGhostInlinePicker> {
        return std::make_unique<TQGhostInlinePickerPopover>(parent);
    });
    TQHyperlinkPanelHook().bind([](const TQHyperlink& hyperlink, const TQPanelTextContext& context, QWidget* parent) {
        return TQHyperlinkEditPanel::runPanel(hyperlink, context, parent);
    });
    TQSpreadPartControllerMakerHook().bind(
        [](TQSpreadPartAttributesUIControllerOwner& owner) -> std::unique_ptr<TQSpreadPartAttributesUIController> {
            return std::make_unique<TQSpreadPartAttributesUIControllerImp>(owner);
        });
    TQMarginsAndOrientationPanelMakerHook().bind(
        [](TQMarginsAndOrientationPanelOwner& owner) -> std::unique_ptr<TQMarginsAndOrientationPanel> {
            return std::make_unique<TQMarginsAndOrientationPanelImp>(owner);
        });
    TQLineNumberingAttributesPanelMakerHook().bind(
        [](TQLineNumberingAttributesPanelOwner& owner) -> std::unique_ptr<TQLineNumberingAttributesPanel> {
            return std::make_unique<TQLineNumberingAttributesPanelImp>(owner);
        });
}

}  // namespace kavrit
