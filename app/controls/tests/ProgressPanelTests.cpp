/*
 * Drives a progress panel with a clock the test sets, so the delay before it appears needs no
 * waiting. Operations nest: the outermost one supplies the title and the start of the delay, inner
 * ones only raise the count, and the finish that brings the count back to zero hides the panel. In
 * between, a progress report made after the delay brings it up, while starting an operation
 * doesn't. Calls made outside an operation are logged and otherwise ignored.
 */
#include "app/controls/TQProgressPanel.h"

#include "base/Log.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::progresstest {
namespace {

class ProgressPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        TQLogSetProgramIdentifier(QStringLiteral("progress-panel-test"));
        TQLogClear();
    }
    // An unreadable file gives an empty array, so a test looking for a message fails on it.
    QByteArray log() {
        QFile f(TQLogFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    double now = 100;
    // The panel reads the clock through this lambda, so assigning now moves its time. The member
    // now is declared first and has its value before the panel is built.
    TQProgressPanel panel{[this] { return now; }};
};

TEST_F(ProgressPanel, ShowsOnTheFirstReportAfterTwoSecondsTitledByTheOutermostOperation) {
    panel.operationDidStart(QStringLiteral("Export"));
    // The last step is exactly 2 seconds after the start and still shows nothing: the delay has to
    // be exceeded.
    for (const double later : {0.5, 1.0, 2.0}) {
        now = 100 + later;
        panel.phaseDidStart(QStringLiteral("Styles"));
        panel.updatePhaseProgress(later * 10);
        EXPECT_FALSE(panel.isShowingPanel()) << later;
    }
    now = 102.5;
    panel.operationDidStart(QStringLiteral("Text flow"));
    EXPECT_FALSE(panel.isShowingPanel()) << "no report yet";
    panel.updatePhaseProgress(30);
    ASSERT_TRUE(panel.isShowingPanel());
    EXPECT_TRUE(panel.panel()->isVisible());
    EXPECT_EQ(panel.panel()->windowTitle(), QStringLiteral("Export"));
    // The phase began while the panel was hidden, so its description had to be kept until the
    // panel appeared.
    EXPECT_EQ(panel.statusField()->text(), QStringLiteral("Styles"));
    EXPECT_EQ(panel.progressBar()->value(), 30);

    panel.phaseDidStart(QStringLiteral("Pages"));
    EXPECT_EQ(panel.statusField()->text(), QStringLiteral("Pages")) << "a nested operation's phase";
    panel.phaseDidFinish();
    EXPECT_EQ(panel.progressBar()->value(), 100);
    panel.updatePhaseDescription(QStringLiteral("Pages 2"));
    EXPECT_EQ(panel.statusField()->text(), QStringLiteral("Pages 2"));

    panel.operationDidFinish();
    EXPECT_TRUE(panel.isShowingPanel()) << "the nested one only counts";
    panel.operationDidFinish();
    EXPECT_FALSE(panel.isShowingPanel());
    EXPECT_FALSE(panel.panel()->isVisible());
    EXPECT_EQ(panel.operationNesting(), 0);

    // The next operation starts afresh.
    panel.operationDidStart(QStringLiteral("Print"));
    // Print began at 102.5, so only 0.5 seconds have passed. Measured from the first start at 100
    // it would be 3, and the panel would show.
    now = 103;
    panel.updatePhaseProgress(5);
    EXPECT_FALSE(panel.isShowingPanel());
}

TEST_F(ProgressPanel, ReportsOutsideAnOperationLogAndChangeNothing) {
    panel.operationDidFinish();
    EXPECT_EQ(panel.operationNesting(), 0);
    EXPECT_FALSE(panel.isShowingPanel());
    // The clock is far ahead so that the delay can't be what keeps the panel away.
    now = 1000;
    panel.phaseDidStart(QStringLiteral("Lost"));
    panel.updatePhaseProgress(50);
    panel.phaseDidFinish();
    EXPECT_EQ(panel.panel(), nullptr) << "never shown";
    // The file is read directly, so lines still pending have to be written first.
    TQLogFlush();
    const QByteArray lines = log();
    for (const char* line :
         {"TQProgressPanel bad operation nesting", "TQProgressPanel:phaseDidStart bad operation nesting",
          "TQProgressPanel:updatePhaseProgress bad operation nesting",
          "TQProgressPanel:phaseDidFinish bad operation nesting"})
        EXPECT_TRUE(lines.contains(line)) << line;
}

TEST_F(ProgressPanel, AFinishTooManyKeepsTheNesting) {
    panel.operationDidStart(QStringLiteral("Replace all"));
    panel.operationDidFinish();
    // If the count fell to -1 here, the next start would only bring it back to 0, and the reports
    // that follow would be taken as outside an operation.
    panel.operationDidFinish();  // one too many
    EXPECT_EQ(panel.operationNesting(), 0);
    panel.operationDidStart(QStringLiteral("Replace all"));
    now = 105;
    panel.updatePhaseProgress(10);
    ASSERT_TRUE(panel.isShowingPanel());
    EXPECT_EQ(panel.operationNesting(), 1);
}

class PaintCounter final : public QObject {
    Q_OBJECT
public:
    int paints = 0;

protected:
    // Returning false lets the event go on to the bar, so counting doesn't stop the drawing.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(ProgressPanel, TheSameProgressTwicePaintsOnce) {
    panel.operationDidStart(QStringLiteral("Open"));
    now = 103;
    panel.updatePhaseProgress(10);
    ASSERT_TRUE(panel.isShowingPanel());
    // The window's first paint has to be over before counting starts, or it could be mistaken for
    // one caused by a report.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.panel()));
    PaintCounter counter;
    panel.progressBar()->installEventFilter(&counter);
    // No event loop runs between this call and the count, so a paint that was merely scheduled
    // would not be seen.
    panel.updatePhaseProgress(40);
    const int paints = counter.paints;
    EXPECT_GE(paints, 1) << "drawn at once";
    panel.updatePhaseProgress(40);
    EXPECT_EQ(counter.paints, paints);
}

}  // namespace
}  // namespace kavrit::progresstest

#include "ProgressPanelTests.moc"
