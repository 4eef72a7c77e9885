#include "base/TQIdleBeatManager.h"

#include "platform/foundation/Exception.h"

#include <algorithm>

namespace kavrit {

TQIdleBeatManager* TQIdleBeatManager::sharedManager() {
    static TQIdleBeatManager* shared = makeImmortal(makeRef<TQIdleBeatManager>());
    return shared;
}

TQIdleBeatManager::TQIdleBeatManager() = default;

TQIdleBeatManager::~TQIdleBeatManager() {
    if (RunLoop* loop = RunLoop::existingCurrent()) loop->cancelPerformsWithTarget(this);
}

void TQIdleBeatManager::registerForIdleBeat(TQIdleBeatManagerClient* client) { clients_.addObject(client); }

void TQIdleBeatManager::unregisterForIdleBeat(TQIdleBeatManagerClient* client) {
    // An unknown client gives the array's own "no object" exception.
    clients_.removeObjectAtIndex(
        static_cast<std::uint64_t>(std::find(clients_.begin(), clients_.end(), client) - clients_.begin()));
}

void TQIdleBeatManager::arm() {
    // At most one beat is armed, also when idleBeat() is called by hand or launching is reported twice.
    RunLoop& loop = RunLoop::current();
    loop.cancelPerformsWithTarget(this);
    loop.performWithOrder(
        kTQIdleBeatRunLoopOrder, this, [this] { idleBeat(); }, modes_);
}

void TQIdleBeatManager::idleBeat(const void*) {
    arm();
    const std::vector<TQIdleBeatManagerClient*> beating(clients_.begin(), clients_.end());
    for (TQIdleBeatManagerClient* client : beating) {
        // A client that an earlier client unregistered (or destroyed) in this beat is skipped.
        if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) continue;
        client->idleBeat();
    }
}

void TQIdleBeatManager::applicationDidFinishLaunching() { arm(); }

}  // namespace kavrit
