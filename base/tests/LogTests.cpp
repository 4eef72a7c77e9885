/*
 * Exercises the log through its real file: each test gets a temporary data folder and its own
 * defaults file, writes messages, and reads the bytes back. The tests cover the line format,
 * clearing, writes from several threads, the holding back of repeats and the stored diagnostic
 * switch. Held-back repeats reach the file at TQLogFlush, so a test that counts them must flush
 * before reading.
 */
#include "base/Log.h"

#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace kavrit {

namespace {

class LogTest : public ::testing::Test {
protected:
    // The folder must be valid before anything is pointed at it, and the variable must be set
    // before the first write, since the log path is built from it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        standardDefaults.emplace(dir.filePath(QStringLiteral("defaults")));
        TQLogSetProgramIdentifier(QStringLiteral("log-test"));
    }
    // Reads the file afresh at each call. A file that can't be opened reads as empty.
    QByteArray contents() {
        QFile f(TQLogFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    // Optional because it needs a path inside dir, which SetUp checks first. Declared after dir,
    // it is destroyed before the folder is removed.
    std::optional<ScopedStandardDefaultsFile> standardDefaults;
};

}  // namespace

TEST_F(LogTest, CreatesFolderAndFileAndWritesLevelLetters) {
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("kavrit/Logs/log-test.log"))));
    TQLog_imp(1, QStringLiteral("%1 went %2"), QStringLiteral("it"), 42);
    EXPECT_EQ(TQLogFilePath(), dir.filePath(QStringLiteral("kavrit/Logs/log-test.log")));
    const QByteArray first = contents();
    EXPECT_TRUE(first.endsWith(": (E) it went 42\n")) << first.constData();
    EXPECT_EQ(first.count('\n'), 1);
    // Level 2 gives D and 3 gives A; 0, 4 and -1 fall back to E like level 1. With the line
    // written above, that makes six.
    for (int level : {0, 2, 3, 4, -1}) TQLogMessage(level, QStringLiteral("x"));
    const QList<QByteArray> lines = contents().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 6);
    const char* letters = "EDAEE";
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(lines[i + 1].endsWith(QByteArray("(") + letters[i] + ") x")) << i;
}

TEST_F(LogTest, InitEmptiesTheFile) {
    TQLogMessage(1, QStringLiteral("old"));
    TQLogInit();
    TQLogInit();
    EXPECT_TRUE(contents().isEmpty());
}

TEST_F(LogTest, StampIsUtcAndPadded) {
    // 00:30 on 2 March in UTC+3 is 21:30 on 1 March in UTC.
    const QDateTime local(QDate(2024, 3, 2), QTime(0, 30, 5), QTimeZone(3 * 3600));
    // The stamp is converted to UTC before printing, so the date changes too, and the single-digit
    // month, day and second get a leading zero.
    EXPECT_EQ(TQLogFormatLine(1, QStringLiteral("m"), local), QStringLiteral("2024-03-01 21:30:05: (E) m\n"));
}

TEST_F(LogTest, LinesFromThreadsDoNotInterleave) {
    TQLogClear();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                TQLogMessage(1, QStringLiteral("thread %1 line %2 ").arg(t).arg(i).repeated(4));
        });
    for (auto& th : threads) th.join();
    const QList<QByteArray> lines = contents().trimmed().split('\n');
    // 4 threads with 50 messages each. A line broken by another thread would change the count or
    // lose the prefix checked below.
    ASSERT_EQ(lines.size(), 200);
    for (const auto& l : lines) EXPECT_TRUE(l.contains(": (E) thread ")) << l.constData();
}

TEST_F(LogTest, RepeatsOfOneSourceAreCountedNotWritten) {
    TQLogClear();
    for (int i = 0; i < 100000; ++i) TQLog_imp(1, QStringLiteral("subtable %1 dropped"), i);
    TQLogMessage(1, QStringLiteral("other"));
    // The first kTQLogLinesPerSource repeats are written and the rest held. "other" comes from
    // another source, so it is written at once and adds the one extra line.
    EXPECT_EQ(contents().count('\n'), kTQLogLinesPerSource + 1);
    TQLogFlush();
    const QList<QByteArray> lines = contents().trimmed().split('\n');
    ASSERT_EQ(lines.size(), kTQLogLinesPerSource + 2);
    EXPECT_TRUE(lines[kTQLogLinesPerSource - 1].endsWith(QByteArray("subtable ") +
                                                         QByteArray::number(kTQLogLinesPerSource - 1) + " dropped"));
    // The flush writes the last held message with a count of those held before it. That message is
    // not part of the count, hence the - 1.
    EXPECT_TRUE(lines.last().endsWith(QByteArray("subtable 99999 dropped (and ") +
                                      QByteArray::number(100000 - kTQLogLinesPerSource - 1) + " more)"))
        << lines.last().constData();
    // Nothing more is held back; one held-back message is written as it was.
    TQLogFlush();
    EXPECT_EQ(contents().trimmed().split('\n').size(), kTQLogLinesPerSource + 2);
    // The loop runs one past the limit, so exactly one message is held back, and it appears
    // without an "(and ... more)" suffix.
    for (int i = 0; i <= kTQLogLinesPerSource; ++i) TQLog_imp(1, QStringLiteral("again %1"), i);
    TQLogFlush();
    EXPECT_TRUE(contents().trimmed().endsWith(QByteArray("again ") + QByteArray::number(kTQLogLinesPerSource)));
}

TEST_F(LogTest, TheFileIsOpenedOnceAndAgainAfterClearing) {
    TQLogClear();
    TQLogMessage(1, QStringLiteral("first"));
    const QString moved = TQLogFilePath() + QStringLiteral(".moved");
    // Renaming moves the name, not the open file, so a log that keeps its file open goes on
    // writing to the moved one. Reopening for each message would create a new file at the old
    // path.
    ASSERT_TRUE(QFile::rename(TQLogFilePath(), moved));
    TQLogMessage(1, QStringLiteral("second"));
    QFile old(moved);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll().count('\n'), 2);  // the open file got the second line
    EXPECT_FALSE(QFile::exists(TQLogFilePath()));
    TQLogClear();
    TQLogMessage(1, QStringLiteral("third"));
    EXPECT_TRUE(contents().endsWith(") third\n"));
}

TEST_F(LogTest, SettingTheSameDiagnosticValueWritesNothing) {
    TQLogInit();
    // The next step needs the switch to be off already, or setting it to false would be a real
    // change.
    ASSERT_FALSE(TQDiagnosticLoggingOn);
    TQLogSetDiagnosticLogging(false);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasStoredValueForKey(QStringLiteral("diagnostic-logging")));
    TQLogSetDiagnosticLogging(true);
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("diagnostic-logging")));
    // The switch is a global that outlives this test, so it is turned off again for the tests that
    // follow.
    TQLogSetDiagnosticLogging(false);
}

}  // namespace kavrit
