#include "app/controls/TQPageSetupPanels.h"

namespace kavrit {

TQPlaceholderSpreadPartController::~TQPlaceholderSpreadPartController() {
    // A view no tab took is the controller's.
    if (view_ && !view_->parent()) delete view_.data();
}

QWidget* TQPlaceholderSpreadPartController::view() {
    if (!view_) view_ = new QWidget;
    return view_;
}

void TQPlaceholderSpreadPartController::setSpreadPartAttributes(Ref<const TQSpreadPartAttributes> attributes,
                                                                bool separateOddEven, bool enable) {
    attributes_ = std::move(attributes);
    separateOddEven_ = separateOddEven;
    enabled_ = enable;
}

Hook<TQSpreadPartControllerMaker>& TQSpreadPartControllerMakerHook() {
    static Hook<TQSpreadPartControllerMaker> hook("TQSpreadPartControllerMakerHook");
    return hook;
}

std::unique_ptr<TQSpreadPartAttributesUIController>
TQMakeSpreadPartController(TQSpreadPartAttributesUIControllerOwner& owner) {
    if (const TQSpreadPartControllerMaker maker = TQSpreadPartControllerMakerHook().get()) return maker(owner);
    return std::make_unique<TQPlaceholderSpreadPartController>(owner);
}

Hook<TQMarginsAndOrientationPanelMaker>& TQMarginsAndOrientationPanelMakerHook() {
    static Hook<TQMarginsAndOrientationPanelMaker> hook("TQMarginsAndOrientationPanelMakerHook");
    return hook;
}

Hook<TQLineNumberingAttributesPanelMaker>& TQLineNumberingAttributesPanelMakerHook() {
    static Hook<TQLineNumberingAttributesPanelMaker> hook("TQLineNumberingAttributesPanelMakerHook");
    return hook;
}

}  // namespace kavrit
