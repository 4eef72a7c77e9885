#pragma once
// Sends the log to a private folder for one test and reads back the messages written since.

#include "base/Log.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace kavrit {

class LogCapture {
public:
    LogCapture() : hadHome_(qEnvironmentVariableIsSet("XDG_DATA_HOME")), home_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
        TQLogSetProgramIdentifier(QStringLiteral("base-tests"));
        TQLogClear();
    }
    ~LogCapture() {
        if (hadHome_)
            qputenv("XDG_DATA_HOME", home_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages, without their stamps and level letters (the counts of held-back repeats
    // written first).
    QStringList messages() const {
        TQLogFlush();
        QFile f(TQLogFilePath());
        QStringList out;
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype at = line.indexOf(QStringLiteral(") "));
            out << (at < 0 ? line : line.mid(at + 2));
        }
        return out;
    }

private:
    bool hadHome_;
    QByteArray home_;
    QTemporaryDir dir_;
};

}  // namespace kavrit
