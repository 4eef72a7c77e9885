// kavrit-fake-reference-manager: a reference manager for the tests of the link, on the session bus
// of its environment, answering as its command line says:
//   --signature SIG        owns org.kavrit.ReferenceManager.SIG (default BERB)
//   --on ID=ANSWER:HEX     after a Post of event ID, Posts event ANSWER with the bytes back to the
//                          sender's org.kavrit.Kavrit.Bibliography1; "TTTTTTTT" in HEX stands for
//                          the request's document ID (its bytes 2 to 5); "@PATH" in place of HEX
//                          reads the hexadecimal from the file; "cite" goes as class
//                          BERB, "past" as misc, the others as kVrT
//   --reply ID=HEX         answers a Request of event ID with the bytes (others: an error)
//   --activate yes|no      what Activate answers (default yes)
// Prints "ready" once it owns its name, and "post ID" for every Post it receives.

#include "bibliography/link/TQBibliographyLink.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>

#include <cstdio>
#include <map>

namespace kavrit {
namespace {

std::uint32_t code(const QString& text) {
    const QByteArray b = text.toLatin1().leftJustified(4, ' ', true);
    return std::uint32_t(std::uint8_t(b[0])) << 24 | std::uint32_t(std::uint8_t(b[1])) << 16 |
           std::uint32_t(std::uint8_t(b[2])) << 8 | std::uint32_t(std::uint8_t(b[3]));
}

// The answer's bytes, the request's document ID in place of "TTTTTTTT".
QByteArray answerBytes(const QString& hex, const QByteArray& request) {
    const QString tag =
        request.size() >= 6 ? QString::fromLatin1(request.mid(2, 4).toHex()) : QStringLiteral("00000000");
    return QByteArray::fromHex(QString(hex).replace(QStringLiteral("TTTTTTTT"), tag).toLatin1());
}

struct Script {
    std::multimap<std::uint32_t, std::pair<std::uint32_t, QString>> answers;
    std::map<std::uint32_t, QByteArray> replies;
    bool activate = true;
};

class Manager final : public QDBusVirtualObject {
public:
    explicit Manager(const Script& script) : script_(script) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QList<QVariant> a = message.arguments();
        if (message.member() == u"Activate") {
            connection.send(message.createReply(script_.activate));
            return true;
        }
        if (a.size() != 3) return false;
        const std::uint32_t id = a[1].toUInt();
        if (message.member() == u"Post") {
            std::printf("post %08x\n", id);
            std::fflush(stdout);
            connection.send(message.createReply());
            const auto [from, to] = script_.answers.equal_range(id);
            for (auto it = from; it != to; ++it) {
                QDBusMessage answer =
                    QDBusMessage::createMethodCall(message.service(), kTQKavritBibliographyPath,
                                                   kTQKavritBibliographyInterface, QStringLiteral("Post"));
                // The citation and paste events have classes of their own.
                const std::uint32_t answerClass =
                    it->second.first == std::uint32_t(TQBibliographyEventID::Cite)    ? kTQBibliographyCiteEventClass
                    : it->second.first == std::uint32_t(TQBibliographyEventID::Paste) ? kTQBibliographyPasteEventClass
                                                                                      : kTQBibliographyEventClass;
                answer << answerClass << it->second.first << answerBytes(it->second.second, a[2].toByteArray());
                connection.send(answer);
            }
            return true;
        }
        if (message.member() == u"Request") {
            const auto found = script_.replies.find(id);
            connection.send(found == script_.replies.end()
                                ? message.createErrorReply(QDBusError::NotSupported, QStringLiteral("no reply"))
                                : message.createReply(QVariant(found->second)));
            return true;
        }
        return false;
    }

private:
    const Script& script_;
};

}  // namespace
}  // namespace kavrit

int main(int argc, char** argv) {
    using namespace kavrit;
    QCoreApplication application(argc, argv);
    Script script;
    QString signature = QStringLiteral("BERB");
    const QStringList arguments = application.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& option = arguments[i];
        const QString& value = arguments[i + 1];
        const qsizetype equals = value.indexOf(u'=');
        if (option == u"--signature") {
            signature = value;
        } else if (option == u"--on" && equals > 0 && value.indexOf(u':', equals) > 0) {
            const qsizetype colon = value.indexOf(u':', equals);
            QString hex = value.mid(colon + 1);
            if (hex.startsWith(u'@')) {
                QFile file(hex.mid(1));
                if (!file.open(QIODevice::ReadOnly)) {
                    std::fprintf(stderr, "kavrit-fake-reference-manager: cannot read %s\n", qPrintable(hex.mid(1)));
                    return 2;
                }
                hex = QString::fromLatin1(file.readAll()).trimmed();
            }
            script.answers.emplace(code(value.left(equals)),
                                   std::pair{code(value.mid(equals + 1, colon - equals - 1)), hex});
        } else if (option == u"--reply" && equals > 0) {
            script.replies[code(value.left(equals))] = QByteArray::fromHex(value.mid(equals + 1).toLatin1());
        } else if (option == u"--activate") {
            script.activate = value == u"yes";
        } else {
            std::fprintf(stderr, "kavrit-fake-reference-manager: bad option %s\n", qPrintable(option));
            return 2;
        }
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    Manager manager(script);
    if (!bus.registerVirtualObject(kTQReferenceManagerPath, &manager) ||
        !bus.registerService(TQReferenceManagerServiceName(signature))) {
        std::fprintf(stderr, "kavrit-fake-reference-manager: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
