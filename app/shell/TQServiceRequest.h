#pragma once
// The requests of the network services (update information, notices, update archives, the
// support form) and the limits of what comes back: everything from a service is outside input.
// A request always asks the network, follows a redirect only to the same scheme, host and port,
// and gives up after a pause in the transfer. A reply under limits is aborted once more bytes
// have come (or are announced) than its limit, or once it ran longer than its time; the reason is
// logged and kept on the reply (TQServiceReplyFailure). Main thread only.

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <cstdint>

class QNetworkReply;

namespace kavrit {

struct TQServiceReplyLimits {
    std::int64_t mostBytes = 0;
    int mostMilliseconds = 0;
};

// The update information, the notice list and a notice page: small documents.
inline constexpr TQServiceReplyLimits kTQServiceDocumentLimits{.mostBytes = std::int64_t(1) << 20,
                                                               .mostMilliseconds = 120'000};
// An update archive and its signature.
inline constexpr TQServiceReplyLimits kTQUpdateArchiveLimits{.mostBytes = std::int64_t(512) << 20,
                                                             .mostMilliseconds = 3'600'000};
// The bytes of an update archive read ahead of the file it is written to.
inline constexpr std::int64_t kTQUpdateArchiveReadAhead = std::int64_t(4) << 20;
// Elements an update information or notice list may nest.
inline constexpr int kTQServiceDocumentMostDepth = 32;

QNetworkRequest TQServiceRequest(const QUrl& url, int pauseMilliseconds);

// Watches the reply against the limits (the reply owns the watch).
void TQLimitServiceReply(QNetworkReply* reply, TQServiceReplyLimits limits);
// Why the reply was aborted by its limits; empty when it was not.
QString TQServiceReplyFailure(const QNetworkReply* reply);

}  // namespace kavrit
