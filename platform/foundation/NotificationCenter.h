#pragma once
// Synchronous notifications: observers by name and optional sender filter, not retained (an
// observer removes itself before it goes away), delivered on the posting thread.

#include "platform/foundation/Value.h"

#include <QString>

#include <functional>
#include <mutex>
#include <vector>

namespace kavrit {

struct Notification {
    QString name;
    const void* object = nullptr;  // the sender, or nullptr
    Ref<const Dictionary> userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // An empty name observes every name; a null object observes every sender. The observer key
    // identifies the registration for removal.
    void addObserver(const void* observer, const QString& name, const void* object, Handler handler);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const QString& name, const void* object = nullptr);

    void postNotification(const Notification& n);
    void postNotificationName(const QString& name, const void* object = nullptr, Ref<const Dictionary> userInfo = {});

private:
    struct Entry {
        const void* observer;
        QString name;
        const void* object;
        std::shared_ptr<Handler> handler;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Removes its registrations on destruction; for members of classes that observe.
class ObserverToken {
public:
    ObserverToken() = default;
    ~ObserverToken() { NotificationCenter::defaultCenter().removeObserver(this); }
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    void observe(const QString& name, const void* object, NotificationCenter::Handler h) {
        NotificationCenter::defaultCenter().addObserver(this, name, object, std::move(h));
    }
};

}  // namespace kavrit
