/*
 * Sends each message to the innermost live capture or, when there is none, to syslog. Captures
 * form a stack linked through outer_, with currentCapture as its top, and one mutex guards that
 * pointer and the kept messages.
 */
#include "plugins/importer/TQImporterLog.h"

#include <mutex>

#include <syslog.h>

namespace kavrit::importer {

namespace {

std::mutex& captureMutex() {
    static std::mutex mutex;
    return mutex;
}

TQImporterLogCapture* currentCapture = nullptr;

}  // namespace

void TQImporterLog(const QString& message) noexcept {
    try {
        {
            const std::lock_guard lock(captureMutex());
            if (currentCapture) {
                currentCapture->messages_.append(message);
                return;
            }
        }
        const QByteArray text = message.toUtf8();
        syslog(LOG_ERR, "%s", text.constData());
    } catch (...) {
        // Out of memory while logging: the message is lost, the caller goes on.
    }
}

TQImporterLogCapture::TQImporterLogCapture() {
    const std::lock_guard lock(captureMutex());
    outer_ = currentCapture;
    currentCapture = this;
}

TQImporterLogCapture::~TQImporterLogCapture() {
    const std::lock_guard lock(captureMutex());
    // The enclosing capture becomes current again, so captures have to end in the reverse order of
    // their creation.
    currentCapture = outer_;
}

QStringList TQImporterLogCapture::messages() const {
    const std::lock_guard lock(captureMutex());
    return messages_;
}

}  // namespace kavrit::importer
