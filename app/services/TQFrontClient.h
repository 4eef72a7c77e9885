#pragma once
// The base of every object that registers as the front client of a palette. Registries hold their
// clients without owning them; a client tells its going away by a signal, so a client destroyed
// without resigning is dropped as if it had resigned. Main thread only.
#include <QObject>

namespace kavrit {

class TQFrontClient;

// Tells gone(client) while the client's destructor runs: only the pointer may be compared then.
class TQFrontClientLifetime final : public QObject {
    Q_OBJECT
signals:
    void gone(TQFrontClient* client);
};

class TQFrontClient {
public:
    TQFrontClient() = default;
    TQFrontClient(const TQFrontClient&) = delete;
    TQFrontClient& operator=(const TQFrontClient&) = delete;
    virtual ~TQFrontClient() { emit lifetime_.gone(this); }

    // Watchers connect to its gone with a context of theirs, or keep the connection and break it
    // when they stop watching.
    const TQFrontClientLifetime* lifetime() const { return &lifetime_; }

private:
    TQFrontClientLifetime lifetime_;
};

// A palette's front client, held without owning it: when the client goes away the holder empties
// and tells gone, with the client that went.
class TQWeakFrontClientHolder : public QObject {
    Q_OBJECT
signals:
    void gone(TQFrontClient* client);

protected:
    TQWeakFrontClientHolder() = default;
    // Holds the client; false, changing nothing, when it holds it already.
    bool hold(TQFrontClient* client) {
        if (client == held_) return false;
        QObject::disconnect(watch_);
        held_ = client;
        if (held_)
            watch_ = connect(held_->lifetime(), &TQFrontClientLifetime::gone, this, [this](TQFrontClient* went) {
                held_ = nullptr;
                QObject::disconnect(watch_);
                emit gone(went);
            });
        return true;
    }
    TQFrontClient* held() const { return held_; }

private:
    TQFrontClient* held_ = nullptr;
    QMetaObject::Connection watch_;
};

template <class Client>
class TQWeakFrontClient final : public TQWeakFrontClientHolder {
public:
    Client* get() const { return held() ? client_ : nullptr; }
    // False, changing nothing, when it holds the client already.
    bool reset(Client* client) {
        if (!hold(client)) return false;
        client_ = client;
        return true;
    }

private:
    Client* client_ = nullptr;
};

}  // namespace kavrit
