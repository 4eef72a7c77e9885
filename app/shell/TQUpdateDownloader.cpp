/*
 * Downloads an update archive from one of several mirrors, checks its Ed25519 signature and
 * unpacks it into a temporary folder. Control runs through callbacks: tryNextMirror() starts a
 * request, archiveFinished() fetches the signature from the same mirror, and signatureFinished()
 * verifies before anything is unpacked. Download errors go through mirrorFailed() to the next
 * mirror, while local folder, verification and unpacking errors end the run. finish() ends a run,
 * and reply_, file_ and work_ belong to the current attempt. The free functions format progress
 * and do the checking and unpacking.
 */
#include "app/shell/TQUpdateDownloader.h"

#include "app/shell/ShellTr.h"
#include "app/shell/TQHTTPForm.h"
#include "app/shell/TQServiceRequest.h"
#include "base/Log.h"
#include "base/zip/TQZipReader.h"
#include "base/zip/ZipEntries.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <dlfcn.h>

#include <cmath>
#include <type_traits>
#include <utility>

namespace kavrit {

namespace {

// 2 GiB, applied to each archive entry on its own and not to their sum.
constexpr std::uint64_t kMaxUpdateEntryBytes = 2ull << 30;

QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

}  // namespace

QByteArray TQUpdatePublicKey() {
    static const unsigned char kKey[32] = {0x29, 0x9a, 0xf7, 0x4d, 0x43, 0x0f, 0xb4, 0xc6, 0x1a, 0x34, 0x58,
                                           0x96, 0x50, 0x45, 0xa5, 0xc8, 0x1c, 0x7f, 0x49, 0x7d, 0xd0, 0x43,
                                           0xb5, 0xa4, 0x00, 0x70, 0xad, 0x57, 0xe4, 0x7e, 0x06, 0xe8};
    // The size is passed explicitly because the key is binary and a zero byte would end a C
    // string.
    return QByteArray(reinterpret_cast<const char*>(kKey), sizeof kKey);
}

namespace {

// The functions of libcrypto a signature check calls. The library is opened the first time an
// update is checked (and kept), so that a window that checks none never loads it.
struct Crypto {
    // The pointer types are taken from the OpenSSL declarations, so a call through them is checked
    // like a direct one.
    decltype(&EVP_PKEY_new_raw_public_key) newRawPublicKey = nullptr;
    decltype(&EVP_PKEY_free) freeKey = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerify) verify = nullptr;

    // Null when the library or one of its functions is missing (logged).
    static const Crypto* opened() {
        // Initialised once, and a failure is kept as well: after a failed load each later check
        // fails without another attempt.
        static const std::optional<Crypto> crypto = open();
        return crypto ? &*crypto : nullptr;
    }

private:
    static std::optional<Crypto> open() {
        // RTLD_NOW reports unresolved symbols here instead of at a later call, RTLD_LOCAL keeps
        // the library's symbols from other modules, and RTLD_NODELETE fits the pointers being kept
        // for the life of the process.
        void* library = dlopen(KAVRIT_LIBCRYPTO_SONAME, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!library) {
            TQLog_imp(1, QStringLiteral("No signature check: %1"), QString::fromLocal8Bit(dlerror()));
            return std::nullopt;
        }
        Crypto c;
        const auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            if (!function) TQLog_imp(1, QStringLiteral("No signature check: %1 is missing"), QLatin1String(name));
            return function != nullptr;
        };
        // Stops at the first missing function, so the log names that one only.
        if (!bind(c.newRawPublicKey, "EVP_PKEY_new_raw_public_key") || !bind(c.freeKey, "EVP_PKEY_free") ||
            !bind(c.newContext, "EVP_MD_CTX_new") || !bind(c.freeContext, "EVP_MD_CTX_free") ||
            !bind(c.verifyInit, "EVP_DigestVerifyInit") || !bind(c.verify, "EVP_DigestVerify"))
            return std::nullopt;
        return c;
    }
};

}  // namespace

// Returns true only for a signature that was checked and matches; a wrong length, a missing
// library or an OpenSSL error all give false. An Ed25519 signature has 64 bytes and a raw public
// key 32.
bool TQVerifyEd25519(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey) {
    if (signature.size() != 64 || publicKey.size() != 32) return false;
    const Crypto* crypto = Crypto::opened();
    if (!crypto) return false;
    EVP_PKEY* key = crypto->newRawPublicKey(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                            static_cast<size_t>(publicKey.size()));
    if (!key) return false;
    EVP_MD_CTX* context = crypto->newContext();
    // Ed25519 takes no separate digest, hence the null digest type and the one-shot verify over
    // the whole data. The results are compared with 1 because OpenSSL also reports errors as
    // negative values, which would count as true.
    const bool ok =
        context && crypto->verifyInit(context, nullptr, nullptr, nullptr, key) == 1 &&
        crypto->verify(context, reinterpret_cast<const unsigned char*>(signature.constData()),
                       static_cast<size_t>(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<size_t>(data.size())) == 1;
    // Also reached when no context could be made; the OpenSSL free function accepts null.
    crypto->freeContext(context);
    crypto->freeKey(key);
    return ok;
}

// Takes seconds. 45 gives "45 seconds", 90 is 1.5 minutes and gives "one minute", 200 gives "3
// minutes", and 7500 gives h = 2 and m = (7500 - 7200) / 60 = 5, so "2 hours and 5 minutes".
QString TQDownloadTimeEstimationString(double t) {
    if (t < 60) return ShellTr::tr("%1 seconds remaining").arg(fixed(t, 0));
    if (t / 60 < 2) return ShellTr::tr("one minute remaining");
    if (t / 60 < 60) return ShellTr::tr("%1 minutes remaining").arg(fixed(t / 60, 0));
    const double h = std::floor(t / 3600);
    const double m = (t - 3600 * h) / 60;
    if (h == 1) return ShellTr::tr("one hour and %1 minutes remaining ").arg(fixed(m, 0));
    return ShellTr::tr("%1 hours and %2 minutes remaining ").arg(fixed(h, 0), fixed(m, 0));
}

// For 5242880 of 10485760 bytes after 4 seconds this gives "5.0 of 10.0 MB (1280 KB/sec)". With no
// time elapsed the rate is 0 instead of a division by zero.
QString TQDownloadProgressString(std::uint64_t received, std::optional<std::uint64_t> expected, double elapsed) {
    if (!expected) return QStringLiteral("?");
    const double rate = elapsed > 0 ? static_cast<double>(received) / elapsed : 0;
    return ShellTr::tr("%1 of %2 MB (%3 KB/sec)")
        .arg(fixed(static_cast<double>(received) / 1048576, 1), fixed(static_cast<double>(*expected) / 1048576, 1),
             fixed(rate / 1024, 0));
}

// Assumes the average rate so far continues: 2 MB of 8 MB in 3 seconds leaves (8 - 2) * 3 / 2 = 9
// seconds. A negative result means unknown, which is also what comes out when more arrived than
// was announced.
double TQRemainingDownloadTime(std::uint64_t received, std::optional<std::uint64_t> expected, double elapsed) {
    if (!expected || received == 0 || elapsed <= 0) return -1;
    return (static_cast<double>(*expected) - static_cast<double>(received)) * elapsed / static_cast<double>(received);
}

// Unpacks everything or reports false. Once reading has begun, a refusal also empties the folder,
// so the folder passed in must hold nothing else worth keeping.
bool TQUnpackUpdateArchive(const QString& zipPath, const QString& folder) {
    const auto refuse = [&] {
        // Hidden entries are listed too, otherwise unpacked dot files would stay behind.
        for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            QFileInfo(QDir(folder).filePath(entry)).isDir()
                ? (void)QDir(QDir(folder).filePath(entry)).removeRecursively()
                : (void)QFile::remove(QDir(folder).filePath(entry));
        return false;
    };
    TQZipReader reader(QFile::encodeName(zipPath));
    if (!reader.isOpen()) return false;
    const QDir root(folder);
    for (;;) {
        TQZipEntryInfo info;
        QByteArray rawName;
        if (!reader.currentEntry(&info, &rawName)) return refuse();
        const QString name = QString::fromUtf8(rawName);
        // Checked before anything of the entry is written, so a refused name never reaches the
        // file system.
        if (!TQZipEntryNameIsSafe(name) || TQZipEntryIsSpecial(info)) return refuse();
        if (name.endsWith(u'/')) {
            if (!root.mkpath(name)) return refuse();
        } else {
            QByteArray data;
            if (reader.readCurrentEntry(info, &data, kMaxUpdateEntryBytes) != TQUnzipReadResult::Ok) return refuse();
            const QString path = root.filePath(name);
            // Parent folders are made here because an archive need not list them before their
            // files. A path that already exists, such as a duplicate entry, refuses the whole
            // archive.
            if (!root.mkpath(QFileInfo(name).path()) || QFileInfo::exists(path)) return refuse();
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(data) != data.size()) return refuse();
            // The upper 16 bits of the attributes hold the Unix mode. Only the owner's execute bit
            // is taken over: with mode 0755, 0755 & 0100 is set and the file becomes executable
            // for its owner; the other bits are ignored.
            const std::uint32_t mode = info.externalAttributes >> 16;
            if (mode & 0100) out.setPermissions(out.permissions() | QFile::ExeOwner);
        }
        // Success needs the reader to report the end; a failed step discards the entries already
        // written.
        switch (reader.goToNextEntry()) {
        case TQZipReader::Step::Moved: continue;
        case TQZipReader::Step::End: return true;
        case TQZipReader::Step::Failed: return refuse();
        }
    }
}

TQUpdateDownloader::TQUpdateDownloader(TQUpdateDownloaderOptions options) : options_(std::move(options)) {
    // Without a clock from the caller, a monotonic one counts seconds from here, so changes of the
    // system time don't disturb the rate. The shared pointer keeps the timer alive for all copies
    // of the function.
    if (!options_.now) {
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        options_.now = [clock] { return static_cast<double>(clock->nsecsElapsed()) / 1e9; };
    }
}

// The reply's handlers capture this, so they must be disconnected before the object goes. The done
// callback isn't called from here.
TQUpdateDownloader::~TQUpdateDownloader() { dropReply(); }

QString TQUpdateDownloader::downloadFilePath() const {
    return work_ ? work_->filePath(QStringLiteral("kavrit_update.zip")) : QString();
}

QString TQUpdateDownloader::expandedArchiveFolderPath() const {
    // work_ is set whenever the status is Ready, since finish() keeps the folder in that case
    // alone.
    return status_ == TQUpdateDownloaderStatus::Ready ? work_->filePath(QStringLiteral("expanded/kavrit_update"))
                                                      : QString();
}

void TQUpdateDownloader::keepWorkFolder() {
    // The QTemporaryDir then leaves the folder on disk when it is destroyed.
    if (work_) work_->setAutoRemove(false);
}

void TQUpdateDownloader::downloadUpdateWithInfo(const TQKavritUpdateInfo& info, std::function<void(bool)> done) {
    mirrors_ = info.downloadURLs;
    done_ = std::move(done);
    tried_.clear();
    lastError_.clear();
    setStatus(TQUpdateDownloaderStatus::Idle);
    tryNextMirror();
}

void TQUpdateDownloader::dropReply() {
    // reply_ is cleared and the signals are disconnected before abort(), because abort() emits
    // finished and would otherwise enter the handlers again. Deletion is deferred since this can
    // run inside one of the reply's own signals.
    if (QNetworkReply* reply = std::exchange(reply_, nullptr)) {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
    file_.reset();
}

void TQUpdateDownloader::setStatus(TQUpdateDownloaderStatus status) {
    status_ = status;
    emit changed();
}

// Takes mirrors at random and removes each from the list, so none is picked twice and the chain of
// failures ends when the list is empty. The last mirror's error then stays in lastError_.
void TQUpdateDownloader::tryNextMirror() {
    if (mirrors_.empty()) {
        finish(TQUpdateDownloaderStatus::Failed);
        return;
    }
    setStatus(TQUpdateDownloaderStatus::Preparing);
    dropReply();
    // bounded(n) yields 0 to n - 1, so with three mirrors the index is 0, 1 or 2. The list can't
    // be empty here because of the check above.
    const auto pick =
        static_cast<std::ptrdiff_t>(QRandomGenerator::global()->bounded(static_cast<quint32>(mirrors_.size())));
    current_ = mirrors_[static_cast<std::size_t>(pick)];
    mirrors_.erase(mirrors_.begin() + pick);
    tried_ << current_->urlName;
    // A fresh private folder (mode 0700) per mirror: nothing of an earlier attempt is reused.
    work_ = std::make_unique<QTemporaryDir>(
        (options_.temporaryParent.isEmpty() ? QDir::tempPath() : options_.temporaryParent) +
        QStringLiteral("/kavrit-update-XXXXXX"));
    file_ = std::make_unique<QFile>(downloadFilePath());
    // A local failure ends the run at once, as another mirror wouldn't cure it.
    if (!work_->isValid() || !file_->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        lastError_ = ShellTr::tr("Couldn't clear the temporary folder");
        finish(TQUpdateDownloaderStatus::Failed);
        return;
    }
    if (!TQIsAllowedServiceURL(current_->url)) {
        mirrorFailed(ShellTr::tr("Couldn't init download"));
        return;
    }
    setStatus(TQUpdateDownloaderStatus::WaitingForResponse);
    reply_ = options_.network->get(TQServiceRequest(current_->url, 10'000));
    // The network thread reads no further ahead than this: an archive sent faster than it is
    // written out (or without a length) holds no more than this in memory on its way to the file.
    reply_->setReadBufferSize(kTQUpdateArchiveReadAhead);
    TQLimitServiceReply(reply_, options_.archiveLimits);
    // Timing starts with the headers, so waiting for the server doesn't lower the displayed rate.
    // Without a length, expected_ is empty and progress is shown as indeterminate.
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, reply_, [this] {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        expected_ = length.isValid() ? std::optional<std::uint64_t>(length.toULongLong()) : std::nullopt;
        received_ = 0;
        startTime_ = options_.now();
        setStatus(TQUpdateDownloaderStatus::Receiving);
    });
    QObject::connect(reply_, &QNetworkReply::readyRead, reply_, [this] {
        const QByteArray data = reply_->readAll();
        received_ += static_cast<std::uint64_t>(data.size());
        // A short write drops this reply and moves on to the next mirror from within the handler.
        if (file_->write(data) != data.size())
            mirrorFailed(ShellTr::tr("Couldn't write the downloaded file"));
        else
            emit changed();
    });
    QObject::connect(reply_, &QNetworkReply::finished, reply_, [this] { archiveFinished(); });
}

void TQUpdateDownloader::archiveFinished() {
    // Frees reply_ for the signature request and keeps mirrorFailed() from aborting a finished
    // reply. The local pointer stays readable until control returns to the event loop.
    QNetworkReply* reply = std::exchange(reply_, nullptr);
    reply->deleteLater();
    const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Asked before the general error, so that the reason for a refusal is shown rather than the
    // reply's own error text.
    if (const QString refused = TQServiceReplyFailure(reply); !refused.isEmpty()) {
        mirrorFailed(ShellTr::tr("The update was refused: %1").arg(refused));
        return;
    }
    if (reply->error() != QNetworkReply::NoError || http != 200) {
        mirrorFailed(reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                              : ShellTr::tr("The server answered %1").arg(http));
        return;
    }
    // Bytes can still be buffered when finished arrives. They must be in the file and flushed,
    // because verification reads the archive back through another QFile.
    const QByteArray rest = reply->readAll();
    received_ += static_cast<std::uint64_t>(rest.size());
    if (file_->write(rest) != rest.size() || !file_->flush()) {
        mirrorFailed(ShellTr::tr("Couldn't write the downloaded file"));
        return;
    }
    file_->close();
    // A path of "/a/update.zip" becomes "/a/update.zip.sig" on the same host. The status stays
    // Receiving during this request.
    QUrl signatureURL = current_->url;
    signatureURL.setPath(signatureURL.path() + QStringLiteral(".sig"));
    reply_ = options_.network->get(TQServiceRequest(signatureURL, 10'000));
    TQLimitServiceReply(reply_, kTQServiceDocumentLimits);
    QObject::connect(reply_, &QNetworkReply::finished, reply_, [this] {
        QNetworkReply* signatureReply = std::exchange(reply_, nullptr);
        signatureReply->deleteLater();
        const bool ok = signatureReply->error() == QNetworkReply::NoError &&
                        signatureReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        if (!ok) {
            mirrorFailed(ShellTr::tr("The update's signature couldn't be downloaded"));
            return;
        }
        signatureFinished(signatureReply->readAll());
    });
}

void TQUpdateDownloader::signatureFinished(const QByteArray& signature) {
    setStatus(TQUpdateDownloaderStatus::Downloaded);
    QFile archive(downloadFilePath());
    // Reads the whole archive into memory for the one-shot check. A mismatch ends the run without
    // trying the remaining mirrors.
    const bool verified =
        archive.open(QIODevice::ReadOnly) && TQVerifyEd25519(archive.readAll(), signature, options_.publicKey);
    archive.close();
    const QString unverified = ShellTr::tr("The update could not be verified");
    if (!verified) {
        lastError_ = unverified;
        finish(TQUpdateDownloaderStatus::Failed);
        return;
    }
    setStatus(TQUpdateDownloaderStatus::Expanding);
    const QString expanded = work_->filePath(QStringLiteral("expanded"));
    // mkdir fails if the folder exists, so unpacking starts in an empty one.
    if (!QDir().mkdir(expanded) || !TQUnpackUpdateArchive(downloadFilePath(), expanded)) {
        lastError_ = ShellTr::tr("Couldn't unarchive the downloaded file (%1)").arg(1);
        finish(TQUpdateDownloaderStatus::Failed);
        return;
    }
    // The archive must hold a top-level folder of this name, since expandedArchiveFolderPath()
    // returns exactly that path.
    if (!QFileInfo(QDir(expanded).filePath(QStringLiteral("kavrit_update"))).isDir()) {
        lastError_ = unverified;
        finish(TQUpdateDownloaderStatus::Failed);
        return;
    }
    finish(TQUpdateDownloaderStatus::Ready);
}

void TQUpdateDownloader::mirrorFailed(const QString& error) {
    dropReply();
    lastError_ = error;
    // Assigned without setStatus(), so listeners aren't told of a failure while another mirror may
    // follow; tryNextMirror() reports the next state.
    status_ = TQUpdateDownloaderStatus::Failed;
    tryNextMirror();
}

void TQUpdateDownloader::cancel() {
    // A finished update keeps its folder, and a second cancel has no effect.
    if (status_ == TQUpdateDownloaderStatus::Ready || status_ == TQUpdateDownloaderStatus::Cancelled) return;
    mirrors_.clear();
    finish(TQUpdateDownloaderStatus::Cancelled);
}

void TQUpdateDownloader::finish(TQUpdateDownloaderStatus status) {
    // Closes the archive file before its folder is removed.
    dropReply();
    if (status != TQUpdateDownloaderStatus::Ready) work_.reset();  // removes the archive and anything unpacked
    setStatus(status);
    // The status is set first, so the callback sees the final state. done_ is emptied before the
    // call, so the callback runs once and can start another download that sets its own.
    if (auto done = std::exchange(done_, nullptr)) done(status == TQUpdateDownloaderStatus::Ready);
}

std::optional<std::uint64_t> TQUpdateDownloader::expectedLength() const { return expected_; }

double TQUpdateDownloader::elapsed() const { return options_.now() - startTime_; }

TQUpdateProgressBar TQUpdateDownloader::progressBar() const {
    switch (status_) {
    case TQUpdateDownloaderStatus::WaitingForResponse:
    case TQUpdateDownloaderStatus::Expanding: return {.indeterminate = true, .value = 0};
    case TQUpdateDownloaderStatus::Receiving:
        // A length of zero is treated like an unknown one to avoid dividing by it. Otherwise 3 MB
        // of 12 MB gives 25.
        if (!expected_ || *expected_ == 0) return {.indeterminate = true, .value = 0};
        return {.indeterminate = false,
                .value = static_cast<double>(received_) / static_cast<double>(*expected_) * 100};
    default: return {};
    }
}

// current_ is read only in states that tryNextMirror() enters after choosing a mirror. States
// without a message give an empty string.
QString TQUpdateDownloader::statusMessage() const {
    switch (status_) {
    case TQUpdateDownloaderStatus::WaitingForResponse:
        return ShellTr::tr("Waiting for server response (%1)").arg(current_->urlName);
    case TQUpdateDownloaderStatus::Receiving: {
        const double remaining = TQRemainingDownloadTime(received_, expected_, elapsed());
        return ShellTr::tr("Downloading update from \"%1\", %2 - %3.")
            .arg(current_->urlName, TQDownloadProgressString(received_, expected_, elapsed()),
                 remaining < 0 ? ShellTr::tr("time remaining unknown") : TQDownloadTimeEstimationString(remaining));
    }
    case TQUpdateDownloaderStatus::Expanding: return ShellTr::tr("Expanding archive");
    default: return {};
    }
}

}  // namespace kavrit
