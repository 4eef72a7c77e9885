#include "base/Log.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>
#include <mutex>

namespace kavrit {

bool TQDiagnosticLoggingOn = false;

namespace {

std::mutex& logLock() {
    static std::mutex m;
    return m;
}

QString& programIdentifier() {
    static QString id;
    return id;
}

QString log_file_path() {
    QString id = programIdentifier();
    if (id.isEmpty()) id = QCoreApplication::applicationName();
    if (id.isEmpty()) id = QStringLiteral("kavrit");
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QStringLiteral("%1/%2/Logs").arg(support, id);
    if (!QFileInfo::exists(folder)) QDir().mkpath(folder);
    return folder + QStringLiteral("/Log.txt");
}

void append_log_line(const QByteArray& line) {
    try {
        QFile file(log_file_path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fputs("unable to open log file\n", stderr);
            return;
        }
        file.write(line);
    } catch (...) {
        std::fputs("unable to write to log file\n", stderr);
    }
}

void clear_log_file() {
    try {
        QFile file(log_file_path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fputs("unable to open log file\n", stderr);
            return;
        }
    } catch (...) {
        std::fputs("unable to clear log file\n", stderr);
    }
}

}  // namespace

void TQLogSetProgramIdentifier(const QString& identifier) {
    std::lock_guard lock(logLock());
    programIdentifier() = identifier;
}

void TQLogInit() {
    TQDiagnosticLoggingOn = UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("diagnostic-logging"));
    TQLogClear();
}

void TQLogClear() {
    std::lock_guard lock(logLock());
    clear_log_file();
}

QString TQLogFilePath() {
    std::lock_guard lock(logLock());
    return log_file_path();
}

void TQLogSetDiagnosticLogging(bool on) {
    if (on == TQDiagnosticLoggingOn) return;
    TQDiagnosticLoggingOn = on;
    UserDefaults::standardUserDefaults().setBoolForKey(on, QStringLiteral("diagnostic-logging"));
}

QString TQLogFormatLine(int level, const QString& message, const QDateTime& when) {
    const QChar letter = level == 3 ? QLatin1Char('A') : (level == 2 ? QLatin1Char('D') : QLatin1Char('E'));
    const QDateTime utc = when.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    const QString stamp = QStringLiteral("%1-%2-%3 %4:%5:%6")
                              .arg(d.year())
                              .arg(d.month(), 2, 10, QLatin1Char('0'))
                              .arg(d.day(), 2, 10, QLatin1Char('0'))
                              .arg(t.hour(), 2, 10, QLatin1Char('0'))
                              .arg(t.minute(), 2, 10, QLatin1Char('0'))
                              .arg(t.second(), 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1: (%2) %3\n").arg(stamp, letter, message);
}

void TQLogMessage(int level, const QString& message) {
    QByteArray line;
    try {
        line = TQLogFormatLine(level, message, QDateTime::currentDateTimeUtc()).toUtf8();
    } catch (...) {
        return;
    }
    std::lock_guard lock(logLock());
    append_log_line(line);
}

}  // namespace kavrit
