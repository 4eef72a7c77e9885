/*
 * Makes the requests for network services and cuts off replies that grow too large or run too
 * long. TQLimitServiceReply hangs a byte watch and a timer on the reply; both end in abortFor,
 * which keeps the reason as a property of the reply. TQServiceReplyFailure reads it there, so a
 * caller can tell a limit from a network error.
 */
#include "app/shell/TQServiceRequest.h"

#include "base/Log.h"

#include <QNetworkReply>
#include <QTimer>

namespace kavrit {

namespace {

constexpr const char* kFailureProperty = "kavrit-service-failure";

// Also when the reply has just come whole: its data is refused all the same.
void abortFor(QNetworkReply* reply, const QString& reason) {
    // The first reason stays; a later progress signal or timeout neither replaces nor logs it.
    if (!reply->property(kFailureProperty).toString().isEmpty()) return;
    // Set before the abort, since abort emits finished at once and its handlers may ask for the
    // reason.
    reply->setProperty(kFailureProperty, reason);
    TQLogMessage(1, QStringLiteral("%1: %2, refused").arg(reply->url().toString(), reason));
    if (!reply->isFinished()) reply->abort();
}

}  // namespace

QNetworkRequest TQServiceRequest(const QUrl& url, int pauseMilliseconds) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(pauseMilliseconds);
    return request;
}

void TQLimitServiceReply(QNetworkReply* reply, TQServiceReplyLimits limits) {
    const std::int64_t most = limits.mostBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, most](qint64 received, qint64 total) {
        // An unknown total is reported as -1, so then only the received bytes count.
        if (received > most || total > most) abortFor(reply, QStringLiteral("more than %1 bytes").arg(most));
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& to) {
        // Followed only within the origin (the request's policy); logged either way.
        TQLogMessage(3, QStringLiteral("%1 redirected to %2").arg(reply->url().toString(), to.toString()));
    });
    // A child of the reply, so it goes when the reply does.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, limits] {
        abortFor(reply, QStringLiteral("no answer within %1 s").arg(limits.mostMilliseconds / 1000));
    });
    timer->start(limits.mostMilliseconds);
}

QString TQServiceReplyFailure(const QNetworkReply* reply) { return reply->property(kFailureProperty).toString(); }

}  // namespace kavrit
