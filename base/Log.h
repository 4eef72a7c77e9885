#pragma once
// The program's log: one UTF-8 file of time-stamped UTC lines, emptied at every start, opened once
// and kept open (again after TQLogClear or a new program identifier). Level 1 errors ("E") are
// always written; level 3 diagnostics ("A") only by callers that first test TQDiagnosticLoggingOn.
// The log never floods: a source (the format of TQLog_imp, else the message itself) writes at
// most kTQLogLinesPerSource lines in kTQLogRepeatWindowSeconds; the rest are counted and written
// as one line, the last of them with "(and N more)", when the window ends, at TQLogFlush and
// when the program ends. The log never throws and never reports failure to its caller; it may
// be written from any thread.

#include "platform/foundation/StringFormat.h"

#include <QDateTime>
#include <QString>

namespace kavrit {

extern bool TQDiagnosticLoggingOn;

inline constexpr int kTQLogLinesPerSource = 8;
inline constexpr int kTQLogRepeatWindowSeconds = 60;

// The log's name, "Logs/<identifier>.log" in the support folder (TQSupportFolder.h); set before
// TQLogInit. Defaults to the application's name, else "kavrit".
void TQLogSetProgramIdentifier(const QString& identifier);

// Reads "diagnostic-logging" from the user defaults and empties the log.
void TQLogInit();
void TQLogClear();
QString TQLogFilePath();
void TQLogSetDiagnosticLogging(bool on);

// Writes one line; the message is already formatted and is its own source.
void TQLogMessage(int level, const QString& message);
// Writes one line of a source (repeats are counted, above).
void TQLogMessageFromSource(int level, const QString& source, const QString& message);
// Writes the counts of the messages held back so far.
void TQLogFlush();

// Formats with TQFormat: TQLog_imp(1, "%1 illegal string: %2", function, text); the format is the
// source.
template <class... Args>
void TQLog_imp(int level, const QString& format, const Args&... args) {
    TQLogMessageFromSource(level, format, TQFormat(format, args...));
}

// The line format, exposed for tests: "<stamp>: (<letter>) <message>\n".
QString TQLogFormatLine(int level, const QString& message, const QDateTime& when);

}  // namespace kavrit
