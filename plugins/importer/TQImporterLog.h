#pragma once
// The importer's few messages go to the system log (syslog, error level), never to the
// application's log file: the plug-in runs inside the host that loaded it.

#include <QString>
#include <QStringList>

namespace kavrit::importer {

// Writes one message; never throws.
void TQImporterLog(const QString& message) noexcept;

// While one is alive, messages are kept here instead of being written (tests). Captures nest; the
// innermost receives.
class TQImporterLogCapture {
public:
    TQImporterLogCapture();
    ~TQImporterLogCapture();
    TQImporterLogCapture(const TQImporterLogCapture&) = delete;
    TQImporterLogCapture& operator=(const TQImporterLogCapture&) = delete;

    QStringList messages() const;

private:
    friend void TQImporterLog(const QString& message) noexcept;
    TQImporterLogCapture* outer_ = nullptr;
    QStringList messages_;
};

}  // namespace kavrit::importer
