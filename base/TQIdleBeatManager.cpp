#include "base/TQIdleBeatManager.h"

#include "platform/foundation/Exception.h"

#include <algorithm>

TQIdleBeatManager* TQIdleBeatManager::sharedManager() {
    static TQIdleBeatManager* shared = [] {
        auto* m = new TQIdleBeatManager;
        m->retain();  // never released
        return m;
    }();
    return shared;
}

TQIdleBeatManager::TQIdleBeatManager() = default;

TQIdleBeatManager::~TQIdleBeatManager() {
    if (RunLoop* loop = RunLoop::existingCurrent()) loop->cancelPerformsWithTarget(this);
}

void TQIdleBeatManager::registerForIdleBeat(TQIdleBeatManagerClient* client) {
    if (!client) TQRaise(kInvalidArgumentException, QStringLiteral("TQMutableNonRetainingArray: null pointer"));
    clients_.push_back(client);
}

void TQIdleBeatManager::unregisterForIdleBeat(TQIdleBeatManagerClient* client) {
    auto it = std::find(clients_.begin(), clients_.end(), client);
    if (it == clients_.end())
        TQRaise(kRangeException, QStringLiteral("TQMutableNonRetainingArray: removeObjectAtIndex: no object"));
    clients_.erase(it);
}

void TQIdleBeatManager::arm() {
    // At most one beat is armed, also when idleBeat() is called by hand or launching is reported twice.
    RunLoop& loop = RunLoop::current();
    loop.cancelPerformsWithTarget(this);
    loop.performWithOrder(kTQIdleBeatRunLoopOrder, this, [this] { idleBeat(); }, modes_);
}

void TQIdleBeatManager::idleBeat(const void*) {
    arm();
    const std::vector<TQIdleBeatManagerClient*> beating = clients_;
    for (TQIdleBeatManagerClient* client : beating) {
        // A client that an earlier client unregistered (or destroyed) in this beat is skipped.
        if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) continue;
        client->idleBeat();
    }
}

void TQIdleBeatManager::applicationDidFinishLaunching() {
    arm();
}
