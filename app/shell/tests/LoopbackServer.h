/*
 * Serves connections from the event loop of the thread that created it, so a test must keep that
 * loop running. Bytes gather per socket until the headers and the declared body are complete; the
 * request is then logged and its reply looked up by path. A reply must therefore be set before its
 * request is complete.
 */
#pragma once
// A loopback HTTP server for the network tests: it records each request and answers every path
// with the reply set for it (404 when none is set). One request a connection.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace kavrit::nettest {

struct LoopbackReply {
    int status = 200;
    QByteArray body;
    // When false, the closing connection is what marks the end of the body.
    bool sendLength = true;
    bool hang = false;   // accept, never answer
    QByteArray headers;  // more header lines, each ending in "\r\n"
};

struct LoopbackRequest {
    QByteArray method;
    QByteArray path;
    QByteArray headers;
    QByteArray body;
};

class LoopbackServer {
public:
    LoopbackServer() {
        // No port is given, so the system picks a free one, which url() and address() read back.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // One signal may stand for several waiting connections, so the queue is drained.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    void reply(const QByteArray& path, LoopbackReply reply) { replies_[path] = std::move(reply); }
    const QList<LoopbackRequest>& requests() const { return requests_; }

private:
    void read(QTcpSocket* socket) {
        // This reference dies when the entry is removed below, so the body is copied out first.
        QByteArray& data = pending_[socket];
        data += socket->readAll();
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0) return;
        LoopbackRequest request;
        request.headers = data.left(end);
        const QList<QByteArray> first = request.headers.left(request.headers.indexOf("\r\n")).split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        qsizetype length = 0;
        for (const QByteArray& line : request.headers.split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank-line terminator: headers of 100 bytes and a body of 10 need 114
        // bytes.
        if (data.size() < end + 4 + length) return;
        request.body = data.mid(end + 4, length);
        pending_.remove(socket);
        requests_.append(request);
        const LoopbackReply answer = replies_.value(request.path, LoopbackReply{.status = 404});
        // The request is already logged, so a test can still see it.
        if (answer.hang) return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nConnection: close\r\n";
        if (answer.sendLength) out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        out += answer.headers;
        out += "\r\n" + answer.body;
        socket->write(out);
        // Closes after the queued bytes are written.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QByteArray, LoopbackReply> replies_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<LoopbackRequest> requests_;
};

}  // namespace kavrit::nettest
