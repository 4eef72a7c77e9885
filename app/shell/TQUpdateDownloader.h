#pragma once
// The update download: the mirrors of a description tried in random order until one gives the
// archive and its detached signature ("<url>.sig", 64 bytes), the Ed25519 signature checked with
// the pinned public key before anything is unpacked, the archive unpacked into a fresh private
// folder (absolute, ".." and special entries refused) and the "kavrit_update" folder it must hold.
// Nothing from an archive that fails a check is kept. The progress panel texts are here too.
// Main thread only; the transfer is asynchronous.

#include "app/shell/TQKavritUpdateInfo.h"
#include "app/shell/TQServiceRequest.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryDir;

namespace kavrit {

enum class TQUpdateDownloaderStatus : int {
    Idle = 0,
    Preparing = 1,
    WaitingForResponse = 2,
    Receiving = 3,
    Expanding = 4,
    Downloaded = 5,
    Failed = 6,
    Cancelled = 7,
    Ready = 8,
};

// The raw 32-byte public key that update archives are signed with.
QByteArray TQUpdatePublicKey();
// Whether the signature is a valid Ed25519 signature of the data under the raw public key.
bool TQVerifyEd25519(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);

// "%.0f seconds remaining", "one minute remaining", "%.0f minutes remaining", then the hour texts.
QString TQDownloadTimeEstimationString(double seconds);
// "?" without an expected length, else "%.1f of %.1f MB (%.0f KB/sec)".
QString TQDownloadProgressString(std::uint64_t received, std::optional<std::uint64_t> expected, double elapsed);
// (expected − received) × elapsed / received; −1 when unknown.
double TQRemainingDownloadTime(std::uint64_t received, std::optional<std::uint64_t> expected, double elapsed);

// Unpacks the zip file into the (existing, empty) folder; false, with the folder emptied, when an
// entry is absolute, climbs with "..", is a link or device, or does not read.
bool TQUnpackUpdateArchive(const QString& zipPath, const QString& folder);

struct TQUpdateDownloaderOptions {
    QNetworkAccessManager* network = nullptr;
    QByteArray publicKey = TQUpdatePublicKey();
    // Where the private work folder is made; the system's temporary folder when empty.
    QString temporaryParent;
    // The seconds clock for the rate and the estimate; a monotonic one when unset.
    std::function<double()> now;
    // An archive larger or slower than these is refused and removed.
    TQServiceReplyLimits archiveLimits = kTQUpdateArchiveLimits;
};

struct TQUpdateProgressBar {
    bool indeterminate = false;
    double value = 0;  // 0-100 when determinate
};

class TQUpdateDownloader final : public QObject {
    Q_OBJECT
public:
    explicit TQUpdateDownloader(TQUpdateDownloaderOptions options);
    ~TQUpdateDownloader() override;
    TQUpdateDownloader(const TQUpdateDownloader&) = delete;
    TQUpdateDownloader& operator=(const TQUpdateDownloader&) = delete;

    // Starts the run; `done` is told whether the verified folder is ready.
    void downloadUpdateWithInfo(const TQKavritUpdateInfo& info, std::function<void(bool)> done);
    // Stops the run at once: no other mirror is tried and the work folder is removed.
    void cancel();

    TQUpdateDownloaderStatus status() const { return status_; }
    bool wasCanceled() const { return status_ == TQUpdateDownloaderStatus::Cancelled; }
    const QString& lastError() const { return lastError_; }
    // The unpacked "kavrit_update" folder once ready; empty before.
    QString expandedArchiveFolderPath() const;
    QString downloadFilePath() const;
    // Keeps the work folder when the downloader goes (the install, or the user, takes it over).
    void keepWorkFolder();
    // Names of the mirrors in the order they were tried.
    const QStringList& triedMirrors() const { return tried_; }

    TQUpdateProgressBar progressBar() const;
    QString statusMessage() const;

signals:
    // After every change of the status or the byte count.
    void changed();

private:
    void tryNextMirror();
    void archiveFinished();
    void signatureFinished(const QByteArray& signature);
    void mirrorFailed(const QString& error);
    void finish(TQUpdateDownloaderStatus status);
    void setStatus(TQUpdateDownloaderStatus status);
    std::optional<std::uint64_t> expectedLength() const;
    double elapsed() const;
    void dropReply();

    TQUpdateDownloaderOptions options_;
    std::vector<TQUpdateURL> mirrors_;
    std::optional<TQUpdateURL> current_;
    std::function<void(bool)> done_;
    std::unique_ptr<QTemporaryDir> work_;
    std::unique_ptr<QFile> file_;
    QNetworkReply* reply_ = nullptr;
    TQUpdateDownloaderStatus status_ = TQUpdateDownloaderStatus::Idle;
    QString lastError_;
    std::uint64_t received_ = 0;
    std::optional<std::uint64_t> expected_;
    double startTime_ = 0;
    QStringList tried_;
};

}  // namespace kavrit
