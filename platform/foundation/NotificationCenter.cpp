/*
 * Keeps a mutex-guarded list of registrations and calls the matching handlers synchronously, in
 * the order they were added. A post first collects its targets under the lock, then checks each
 * one again just before calling it. Handlers run with the lock released, so they may post, add or
 * remove themselves.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace kavrit {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, const QString& name, const void* object, Handler handler) {
    std::lock_guard lock(mutex_);
    // The shared pointer gives each registration its own identity, which a post uses to find it
    // again even if the same observer registered several times.
    entries_.push_back({observer, name, object, std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(const void* observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const QString& name, const void* object) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) {
        // An empty name or null object here matches every registration of the observer, not just
        // those made with an empty name or null object.
        return e.observer == observer && (name.isEmpty() || e.name == name) && (!object || e.object == object);
    });
}

void NotificationCenter::postNotification(const Notification& n) {
    // Handlers are copied out so that an observer may add or remove observers while being called.
    std::vector<std::pair<const void*, std::weak_ptr<Handler>>> targets;
    {
        // Held only while collecting; an observer added by a handler is not in the targets and
        // first hears the next post.
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_)
            if ((e.name.isEmpty() || e.name == n.name) && (!e.object || e.object == n.object))
                targets.emplace_back(e.observer, e.handler);
    }
    for (auto& [observer, weak] : targets) {
        // Skip observers removed by an earlier handler of this same post.
        bool stillRegistered = false;
        {
            std::lock_guard lock(mutex_);
            auto h = weak.lock();
            // A live pointer is not proof enough: a handler that removed itself and then posts
            // again is still kept alive by the outer call, but its entry is gone.
            stillRegistered =
                h && std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.handler == h; });
        }
        if (!stillRegistered) continue;
        // The mutex is not recursive, so the call must come after it is released. The local h
        // keeps the handler alive while it runs, even if it removes its own registration.
        if (auto h = weak.lock()) (*h)(n);
    }
}

void NotificationCenter::postNotificationName(const QString& name, const void* object, Ref<const Dictionary> userInfo) {
    postNotification(Notification{name, object, std::move(userInfo)});
}

}  // namespace kavrit
