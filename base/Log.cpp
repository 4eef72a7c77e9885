/*
 * Writes throttled, time-stamped lines to one append-mode file. A message enters through
 * TQLogMessageFromSource, which takes the lock and hands it to the shared LogState; that either
 * appends it at once or counts it against its source for a later summary line. The file is opened
 * by the first append, so closing the state is how a new name or an emptied file takes effect. The
 * mutex is not recursive: public functions lock once, and the helpers that touch the state, the
 * name or the file rely on their caller holding it.
 */
#include "base/Log.h"

#include "base/TQSupportFolder.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <QHash>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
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
    const QString folder = TQSupportFolderPath() + QStringLiteral("/Logs");
    if (!QFileInfo::exists(folder)) QDir().mkpath(folder);
    return QStringLiteral("%1/%2.log").arg(folder, id);
}

// Any exception while formatting becomes an empty array, which append() takes as nothing to write.
QByteArray formatLine(int level, const QString& message) {
    try {
        return TQLogFormatLine(level, message, QDateTime::currentDateTimeUtc()).toUtf8();
    } catch (...) {
        return {};
    }
}

// The open log file and what each source held back; guarded by logLock().
class LogState {
public:
    // Resetting openFailed_ as well lets the next failed open be reported again.
    void close() {
        file_.reset();
        openFailed_ = false;
    }
    void forgetSources() { sources_.clear(); }

    void append(const QByteArray& line) {
        if (line.isEmpty()) return;
        try {
            if (!file_) {
                // The file moves into file_ only after it has opened, so a non-null file_ is
                // always an open one; after a failure the next line tries again.
                auto file = std::make_unique<QFile>(log_file_path());
                if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
                    // Every append retries the open, so without this flag a missing folder would
                    // print one complaint per line.
                    if (!openFailed_) std::fputs("unable to open log file\n", stderr);
                    openFailed_ = true;
                    return;
                }
                file_ = std::move(file);
            }
            // Flushing after each line hands it to the system at once, so it is not left in the
            // program's buffer if the process dies.
            if (file_->write(line) != line.size() || !file_->flush())
                std::fputs("unable to write to log file\n", stderr);
        } catch (...) {
            std::fputs("unable to write to log file\n", stderr);
        }
    }

    // What the log keeps is its own (not shared with the caller's string), so only the log's
    // thread under its lock ever releases it.
    static QString ownCopy(const QString& text) { return QString(text.constData(), text.size()); }

    void message(int level, const QString& source, const QString& message) {
        const auto now = std::chrono::steady_clock::now();
        // A plain message is its own source, so ever-changing texts would grow the table without
        // end. At the limit the held counts are written first, then all sources start afresh with
        // a full allowance.
        if (sources_.size() >= kMaxSources && !sources_.contains(source)) {
            flushAll();
            sources_.clear();
        }
        auto found = sources_.find(source);
        if (found == sources_.end()) found = sources_.insert(ownCopy(source), Source{});
        Source& s = *found;
        // No timer ends a window: it is the source's next message that finds it over. With a first
        // line at 0 s, a message at 60 s writes the held summary, then opens a new window and is
        // written itself.
        if (s.written > 0 && now - s.windowStart >= std::chrono::seconds(kTQLogRepeatWindowSeconds)) {
            flush(s);
            s.written = 0;
        }
        if (s.written == 0) s.windowStart = now;
        if (s.written < kTQLogLinesPerSource) {
            ++s.written;
            append(formatLine(level, message));
            return;
        }
        // Only the newest text and level are kept. Of 11 messages in one window 8 are written and
        // 3 held, and the summary shows the eleventh with "(and 2 more)".
        ++s.held;
        s.level = level;
        s.last = ownCopy(message);
    }

    void flushAll() {
        for (Source& s : sources_) flush(s);
    }

private:
    struct Source {
        std::chrono::steady_clock::time_point windowStart;
        int written = 0;
        std::uint64_t held = 0;
        int level = 1;
        QString last;
    };
    // Sources kept apart before all are written out and forgotten.
    static constexpr qsizetype kMaxSources = 4096;

    // The written count and window start stay as they are, so a source flushed early remains
    // throttled until its window is over.
    void flush(Source& s) {
        if (s.held == 0) return;
        append(
            formatLine(s.level, s.held == 1 ? s.last : QStringLiteral("%1 (and %2 more)").arg(s.last).arg(s.held - 1)));
        s.held = 0;
        s.last.clear();
    }

    std::unique_ptr<QFile> file_;
    bool openFailed_ = false;
    QHash<QString, Source> sources_;
};

// Never destroyed, so that what logs late at exit still finds it; what is held back is written
// when the program ends.
LogState& logState() {
    static LogState* const state = [] {
        auto* made = new LogState;
        std::atexit([] {
            std::lock_guard lock(logLock());
            logState().flushAll();
        });
        return made;
    }();
    return *state;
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
    // The order matters: held messages must go out while the old name and file are still in use,
    // and only then may the file close and the name change.
    std::lock_guard lock(logLock());
    logState().flushAll();
    logState().forgetSources();
    logState().close();
    programIdentifier() = identifier;
}

void TQLogInit() {
    TQDiagnosticLoggingOn = UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("diagnostic-logging"));
    TQLogClear();
}

void TQLogClear() {
    std::lock_guard lock(logLock());
    // Held messages are dropped, not written, since the file is about to be emptied. Closing comes
    // first so that the next line reopens the file after the truncation.
    logState().forgetSources();
    logState().close();
    clear_log_file();
}

void TQLogFlush() {
    std::lock_guard lock(logLock());
    logState().flushAll();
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
    // The three-argument arg() substitutes in a single pass, so a "%1" inside the message stays as
    // text.
    return QStringLiteral("%1: (%2) %3\n").arg(stamp, letter, message);
}

void TQLogMessage(int level, const QString& message) { TQLogMessageFromSource(level, message, message); }

void TQLogMessageFromSource(int level, const QString& source, const QString& message) {
    try {
        std::lock_guard lock(logLock());
        logState().message(level, source, message);
    } catch (...) {
        std::fputs("unable to write to log file\n", stderr);
    }
}

}  // namespace kavrit
