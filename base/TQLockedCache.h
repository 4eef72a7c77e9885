#pragma once
// A process-wide value derived from changeable state (user defaults), made on first use and made
// again after invalidate(). Reads and invalidations may come from any thread: the value is made
// and copied out under a lock, so a reader never sees it half made.

#include <mutex>
#include <optional>
#include <utility>

namespace kavrit {

template <class T>
class TQLockedCache {
public:
    // The kept value, or what make() answers when there is none (make runs under the lock).
    template <class Make>
    T get(Make&& make) {
        const std::lock_guard guard(lock_);
        if (!value_) value_.emplace(std::forward<Make>(make)());
        return *value_;
    }
    // The next get makes the value again. Call it after changing what the value is made from.
    void invalidate() {
        const std::lock_guard guard(lock_);
        value_.reset();
    }

private:
    std::mutex lock_;
    std::optional<T> value_;
};

}  // namespace kavrit
