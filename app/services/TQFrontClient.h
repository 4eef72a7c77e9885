#pragma once
// The base of every object that registers as the front client of a palette. Registries hold their
// clients without owning them; a client tells the registries that hold it when it goes away, so a
// client destroyed without resigning is dropped as if it had resigned. Main thread only.
#include <functional>
#include <utility>
#include <vector>

namespace kavrit {

class TQFrontClient {
public:
    TQFrontClient() = default;
    TQFrontClient(const TQFrontClient&) = delete;
    TQFrontClient& operator=(const TQFrontClient&) = delete;
    virtual ~TQFrontClient() {
        // A watcher may stop watching others while it is told; take the list first.
        auto watchers = std::move(watchers_);
        for (auto& [owner, gone] : watchers) gone(this);
    }

    // One watcher per owner: a second watch of the same owner replaces the first.
    void watchDestruction(const void* owner, std::function<void(TQFrontClient*)> gone) {
        unwatchDestruction(owner);
        watchers_.emplace_back(owner, std::move(gone));
    }
    void unwatchDestruction(const void* owner) {
        std::erase_if(watchers_, [owner](const auto& w) { return w.first == owner; });
    }

private:
    std::vector<std::pair<const void*, std::function<void(TQFrontClient*)>>> watchers_;
};

// A palette's front client, held without owning it: when the client goes away the holder empties
// and tells its owner, with the client that went.
template <class Client>
class TQWeakFrontClient {
public:
    explicit TQWeakFrontClient(std::function<void(TQFrontClient* gone)> gone) : gone_(std::move(gone)) {}
    ~TQWeakFrontClient() { reset(nullptr); }
    TQWeakFrontClient(const TQWeakFrontClient&) = delete;
    TQWeakFrontClient& operator=(const TQWeakFrontClient&) = delete;

    Client* get() const { return client_; }
    // False, changing nothing, when it holds the client already.
    bool reset(Client* client) {
        if (client == client_) return false;
        if (client_) client_->unwatchDestruction(this);
        client_ = client;
        if (client_)
            client_->watchDestruction(this, [this](TQFrontClient* gone) {
                client_ = nullptr;
                if (gone_) gone_(gone);
            });
        return true;
    }

private:
    Client* client_ = nullptr;
    std::function<void(TQFrontClient*)> gone_;
};

}  // namespace kavrit
