#pragma once
// The program's log: one UTF-8 file of time-stamped UTC lines, emptied at every start.
// Level 1 errors ("E") are always written; level 3 diagnostics ("A") only by callers that first
// test TQDiagnosticLoggingOn. The log never throws and never reports failure to its caller.

#include "platform/foundation/StringFormat.h"

#include <QDateTime>
#include <QString>

namespace kavrit {

extern bool TQDiagnosticLoggingOn;

// The folder under the user's data folder that holds "Logs/Log.txt"; set before TQLogInit.
// Defaults to the application's name, else "kavrit".
void TQLogSetProgramIdentifier(const QString& identifier);

// Reads "diagnostic-logging" from the user defaults and empties the log.
void TQLogInit();
void TQLogClear();
QString TQLogFilePath();
void TQLogSetDiagnosticLogging(bool on);

// Writes one line; the message is already formatted.
void TQLogMessage(int level, const QString& message);

// Formats with TQFormat: TQLog_imp(1, "%1 illegal string: %2", function, text).
template <class... Args>
void TQLog_imp(int level, const QString& format, const Args&... args) {
    TQLogMessage(level, TQFormat(format, args...));
}

// The line format, exposed for tests: "<stamp>: (<letter>) <message>\n".
QString TQLogFormatLine(int level, const QString& message, const QDateTime& when);

}  // namespace kavrit
