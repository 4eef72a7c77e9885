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

void TQEditGlobalDelegateManager::setDelegate(TQEditGlobalDelegate* delegate) { delegateHook().bind(delegate); }

}  // namespace kavrit
