/*
 * Carries events to and from a reference manager over D-Bus. Receiver takes the manager's Post
 * calls, checks the sender and passes the contents to handler_; post, request, requestAsync and
 * activate go the other way. These first resolve the service name to its current unique name and
 * give up when there is none. request and activate block the calling thread, while requestAsync
 * delivers its answer later through the event loop.
 */
#include "bibliography/link/TQBibliographyLink.h"

#include "base/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>

namespace kavrit {

QString TQReferenceManagerServiceName(const QString& signature) {
    // Only these two signatures give a name: "BERB" becomes "org.kavrit.ReferenceManager.BERB".
    // The empty name for any other leaves the link without a watcher and makes managerUniqueName
    // report no owner.
    if (signature != u"BERB" && signature != u"SntE") return {};
    return QStringLiteral("org.kavrit.ReferenceManager.") + signature;
}

// Kavrit's object: Post(u, u, ay) from the manager's owner.
class TQBibliographyLink::Receiver final : public QDBusVirtualObject {
public:
    explicit Receiver(TQBibliographyLink& link) : link_(link) {}

    QString introspect(const QString& path) const override {
        if (path != kTQKavritBibliographyPath) return {};
        return QStringLiteral("<interface name=\"%1\"><method name=\"Post\"><arg type=\"u\" direction=\"in\"/>"
                              "<arg type=\"u\" direction=\"in\"/><arg type=\"ay\" direction=\"in\"/></method>"
                              "</interface>")
            .arg(kTQKavritBibliographyInterface);
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning false leaves the call to QtDBus, which answers with its own error; the
        // refusals below return true because they have already replied.
        if (message.interface() != kTQKavritBibliographyInterface || message.member() != u"Post") return false;
        const QList<QVariant> arguments = message.arguments();
        const bool wellFormed = arguments.size() == 3 && arguments[0].metaType() == QMetaType::fromType<uint>() &&
                                arguments[1].metaType() == QMetaType::fromType<uint>() &&
                                arguments[2].metaType() == QMetaType::fromType<QByteArray>();
        const QString owner = link_.managerUniqueName();
        // For a received message service() is the sender's unique bus name, so it is compared with
        // the owner's unique name and not with the well-known one.
        if (owner.isEmpty() || message.service() != owner) {
            TQLog_imp(1, QStringLiteral("bibliography: a call from %1, not the reference manager, dropped"),
                      message.service());
            connection.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not the manager")));
            return true;
        }
        if (!wellFormed) {
            connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("Post(u, u, ay)")));
            return true;
        }
        // The reply goes out before the handler runs, so the manager's call does not wait for the
        // work the event sets off.
        connection.send(message.createReply());
        if (link_.handler_) link_.handler_(arguments[0].toUInt(), arguments[1].toUInt(), arguments[2].toByteArray());
        return true;
    }

private:
    TQBibliographyLink& link_;
};

TQBibliographyLink::TQBibliographyLink(QDBusConnection connection, const QString& signature)
    : connection_(std::move(connection)), service_(TQReferenceManagerServiceName(signature)),
      receiver_(std::make_unique<Receiver>(*this)) {
    // Stays false when the bus is not connected or the path is already taken; the destructor then
    // leaves that path alone.
    listening_ =
        connection_.isConnected() && connection_.registerVirtualObject(kTQKavritBibliographyPath, receiver_.get());
    if (!service_.isEmpty() && connection_.isConnected()) {
        watcher_ =
            std::make_unique<QDBusServiceWatcher>(service_, connection_, QDBusServiceWatcher::WatchForOwnerChange);
        QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged,
                         [this](const QString&, const QString&, const QString& newOwner) {
                             // The handler is read when the signal comes, so it can be set after
                             // construction. An empty new owner means the manager quit.
                             if (runningHandler_) runningHandler_(!newOwner.isEmpty());
                         });
    }
}

TQBibliographyLink::~TQBibliographyLink() {
    if (listening_) connection_.unregisterObject(kTQKavritBibliographyPath);
}

bool TQBibliographyLink::isListening() const { return listening_; }
void TQBibliographyLink::setHandler(Handler handler) { handler_ = std::move(handler); }
void TQBibliographyLink::setManagerRunningHandler(std::function<void(bool)> handler) {
    runningHandler_ = std::move(handler);
}

QString TQBibliographyLink::managerUniqueName() const {
    if (service_.isEmpty() || !connection_.isConnected() || !connection_.interface()) return {};
    // The bus is asked each time, so a restarted manager is found under its new unique name. A
    // name without an owner gives an error reply, which becomes an empty string.
    const QDBusReply<QString> owner = connection_.interface()->serviceOwner(service_);
    return owner.isValid() ? owner.value() : QString();
}

bool TQBibliographyLink::post(const TQBibliographyEvent& event) {
    const QString owner = managerUniqueName();
    if (owner.isEmpty()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(owner, kTQReferenceManagerPath, kTQReferenceManagerInterface,
                                                       QStringLiteral("Post"));
    call << kTQBibliographyEventClass << std::uint32_t(event.eventID) << event.data();
    call.setAutoStartService(false);
    // True means that the message was queued for sending, not that the manager took it.
    return connection_.send(call);
}

namespace {

std::optional<TQBibliographyEvent> readReply(const QDBusMessage& reply, TQBibliographyEventID replyID) {
    // Error replies, timeouts included, and replies that are not a single byte array all end here
    // as no value.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
        reply.arguments()[0].metaType() != QMetaType::fromType<QByteArray>()) {
        TQLog_imp(1, QStringLiteral("bibliography: no answer to a request: %1"), reply.errorMessage());
        return std::nullopt;
    }
    return TQBibliographyEvent::withData(reply.arguments()[0].toByteArray(), replyID);
}

}  // namespace

std::optional<TQBibliographyEvent> TQBibliographyLink::request(const TQBibliographyEvent& event) {
    const QString owner = managerUniqueName();
    if (owner.isEmpty()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(owner, kTQReferenceManagerPath, kTQReferenceManagerInterface,
                                                       QStringLiteral("Request"));
    call << kTQBibliographyEventClass << std::uint32_t(event.eventID) << event.data();
    const int seconds = event.replyTimeoutSeconds();
    // Seconds become milliseconds, so 30 gives 30000; a negative value selects QtDBus's default
    // timeout. Block mode handles no events while it waits.
    return readReply(connection_.call(call, QDBus::Block, seconds < 0 ? -1 : seconds * 1000), event.replyEventID());
}

bool TQBibliographyLink::requestAsync(const TQBibliographyEvent& event,
                                      std::function<void(std::optional<TQBibliographyEvent>)> reply) {
    const QString owner = managerUniqueName();
    if (owner.isEmpty()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(owner, kTQReferenceManagerPath, kTQReferenceManagerInterface,
                                                       QStringLiteral("Request"));
    call << kTQBibliographyEventClass << std::uint32_t(event.eventID) << event.data();
    const int seconds = event.replyTimeoutSeconds();
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call, seconds < 0 ? -1 : seconds * 1000));
    // The callback runs once, on an answer, an error or a timeout. The lambda uses nothing of the
    // link, so it can run after the link is gone, and callers must guard their own objects.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [watcher, replyID = event.replyEventID(), reply = std::move(reply)] {
                         // Deletion is deferred because the watcher is still emitting this signal
                         // and its reply is read on the next line.
                         watcher->deleteLater();
                         reply(readReply(watcher->reply(), replyID));
                     });
    return true;
}

bool TQBibliographyLink::activate() {
    const QString owner = managerUniqueName();
    if (owner.isEmpty()) return false;
    const QDBusMessage reply =
        connection_.call(QDBusMessage::createMethodCall(owner, kTQReferenceManagerPath, kTQReferenceManagerInterface,
                                                        QStringLiteral("Activate")),
                         QDBus::Block, 5000);
    // A reply without arguments yields an invalid variant, which counts as false, as does no reply
    // within 5000 ms.
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

}  // namespace kavrit
