/*
 * Keeps the application's delegate in one process-wide hook: setDelegate() binds it, delegate()
 * raises while it is empty, and hyperlinkColor() treats an empty hook as having no colour.
 */
#include "model/strings/TQEditGlobalDelegate.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

Hook<TQEditGlobalDelegate*>& TQEditGlobalDelegateManager::delegateHook() {
    static Hook<TQEditGlobalDelegate*> hook("TQEditGlobalDelegateManager::delegate");
    return hook;
}

TQEditGlobalDelegate& TQEditGlobalDelegateManager::delegate() {
    TQEditGlobalDelegate* installed = delegateHook().get();
    if (!installed) TQRaise(kInternalInconsistencyException, QStringLiteral("TQEditGlobalDelegate not set"));
    return *installed;
}

// Reads the hook itself, since going through delegate() would raise when none is installed. The
// alpha of the colour is dropped.
std::optional<TQRGBColor> TQEditGlobalDelegateManager::hyperlinkColor() {
    const TQEditGlobalDelegate* installed = delegateHook().get();
    const Ref<const TQColorValue> color = installed ? installed->defaultHyperlinkColor() : nullptr;
    if (!color) return std::nullopt;
    const TQRGBAColor rgba = color->rgba();
    return TQRGBColor{rgba.Red, rgba.Green, rgba.Blue};
}

void TQEditGlobalDelegateManager::setDelegate(TQEditGlobalDelegate* delegate) { delegateHook().bind(delegate); }

}  // namespace kavrit
