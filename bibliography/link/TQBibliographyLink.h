#pragma once
// The link with the reference manager over D-Bus, in place of the events of the original link:
// the manager owns "org.kavrit.ReferenceManager.<signature>" ("BERB" or "SntE"; other signatures
// have no manager) and serves the interface "org.kavrit.ReferenceManager1" at
// "/org/kavrit/ReferenceManager": Post(u class, u id, ay payload), Request(u, u, ay) → ay (the
// live bibliography, 60 s) and Activate() → b. The manager answers through Kavrit's own interface
// "org.kavrit.Kavrit.Bibliography1" at "/org/kavrit/Kavrit/Bibliography": Post(u, u, ay), called on
// the unique name that sent the request. Codes are 32-bit four-character codes ('kVrT' 0x6B567254).
//
// A call to Kavrit is taken only from the unique name that owns the manager's name at that moment;
// any other is dropped and logged. A manager that starts or quits is told through the owner
// changes of its name. Main thread only; the connection's events are handled by the run loop.

#include "bibliography/TQBibliographyEvent.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QDBusServiceWatcher;

namespace kavrit {

inline const QString kTQReferenceManagerInterface = QStringLiteral("org.kavrit.ReferenceManager1");
inline const QString kTQReferenceManagerPath = QStringLiteral("/org/kavrit/ReferenceManager");
inline const QString kTQKavritBibliographyInterface = QStringLiteral("org.kavrit.Kavrit.Bibliography1");
inline const QString kTQKavritBibliographyPath = QStringLiteral("/org/kavrit/Kavrit/Bibliography");

// "org.kavrit.ReferenceManager.BERB" and ".SntE"; empty for any other signature.
QString TQReferenceManagerServiceName(const QString& signature);

class TQBibliographyLink {
public:
    // An incoming message of the manager: its class, its event ID and its payload.
    using Handler = std::function<void(std::uint32_t eventClass, std::uint32_t eventID, const QByteArray& payload)>;

    TQBibliographyLink(QDBusConnection connection, const QString& signature);
    ~TQBibliographyLink();
    TQBibliographyLink(const TQBibliographyLink&) = delete;
    TQBibliographyLink& operator=(const TQBibliographyLink&) = delete;

    // Whether Kavrit's object is registered on the connection.
    bool isListening() const;
    void setHandler(Handler handler);
    // Called with true when the manager starts and false when it quits.
    void setManagerRunningHandler(std::function<void(bool)> handler);
    // The unique name owning the manager's name now; empty when none.
    QString managerUniqueName() const;

    // The event sent without waiting; false when no manager runs or the call cannot go.
    bool post(const TQBibliographyEvent& event);
    // The event sent and its reply read by the event's reply layout (the live bibliography);
    // nothing when no manager runs, the call fails or times out, or the reply is rejected.
    std::optional<TQBibliographyEvent> request(const TQBibliographyEvent& event);
    // The same without waiting: the reply (or nothing) is handed to the callback later from the
    // run loop; false, and no callback, when the call cannot go.
    bool requestAsync(const TQBibliographyEvent& event, std::function<void(std::optional<TQBibliographyEvent>)> reply);
    // Brings the manager to the front; false when it cannot.
    bool activate();

private:
    class Receiver;
    QDBusConnection connection_;
    QString service_;
    std::unique_ptr<Receiver> receiver_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    Handler handler_;
    std::function<void(bool)> runningHandler_;
    bool listening_ = false;
};

}  // namespace kavrit
