#pragma once
// The idle beat: clients are called once per pass of the main run loop in the default mode, so
// never while a modal dialog, a menu or a mouse-tracking loop runs.

#include "base/TQMutableNonRetainingArray.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQIdleBeatManagerClient {
public:
    virtual ~TQIdleBeatManagerClient() = default;
    virtual void idleBeat() = 0;
};

// Order of the beat among the run loop's performs.
inline constexpr std::uint64_t kTQIdleBeatRunLoopOrder = 350000;

class TQIdleBeatManager : public Object {
public:
    // Made at the first call; lives as long as the process.
    static TQIdleBeatManager* sharedManager();

    TQIdleBeatManager();
    ~TQIdleBeatManager() override;
    TQIdleBeatManager(const TQIdleBeatManager&) = delete;
    TQIdleBeatManager& operator=(const TQIdleBeatManager&) = delete;

    QString className() const override { return QStringLiteral("TQIdleBeatManager"); }

    // Clients are not retained: a client unregisters before it goes away. No duplicate check.
    void registerForIdleBeat(TQIdleBeatManagerClient* client);
    // Removes the client's first entry; raises a range exception when it is not registered.
    void unregisterForIdleBeat(TQIdleBeatManagerClient* client);
    const TQMutableNonRetainingArray<TQIdleBeatManagerClient>& clients() const { return clients_; }
    const QStringList& modes() const { return modes_; }

    // One beat: re-arms the beat for the next pass, then calls every client in registration order.
    // The argument is ignored.
    void idleBeat(const void* sender = nullptr);
    // Starts the beat; the application calls it once launching has finished.
    void applicationDidFinishLaunching();

private:
    void arm();

    TQMutableNonRetainingArray<TQIdleBeatManagerClient> clients_;
    QStringList modes_{kDefaultRunLoopMode};
};

}  // namespace kavrit
