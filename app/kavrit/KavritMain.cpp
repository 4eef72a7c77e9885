// kavrit FILE...: the word processor. Each FILE opens in a window of its own (new documents come
// from the default template of the document controller, which is not written yet).
// --set-default KEY=VALUE stores a preference (an integer, true, false or text) in the user
// defaults and exits, as the preferences window will.
//
// Until the application shell: the timers of timed autosave (mode 2) and of the automatic
// backup post their notifications here, errors of opening go to standard error and a plain Qt
// host stands for the shell's alerts and panels.

#include "app/window/TQKavritDocumentWindow.h"

#include "app/services/TQTextLanguageManager.h"

#include "startup/KavritStartUp.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace kavrit {
namespace {

const char* const kUsage =
    "usage: kavrit FILE... | kavrit --set-default KEY=VALUE\n"
    "Opens each Kavrit document FILE in a window of its own.\n"
    "  --set-default KEY=VALUE  stores the preference (an integer, true, false or text) and exits;\n"
    "                           TQAutosaveModeKey=1 saves changed documents 5 s after the last change\n";

int fail(const QString& message, int status) {
    std::fputs(message.toUtf8().constData(), stderr);
    return status;
}

void storeDefault(const QString& assignment) {
    const QString key = assignment.section(u'=', 0, 0);
    const QString text = assignment.section(u'=', 1);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    if (isNumber)
        defaults.setIntegerForKey(number, key);
    else if (text == u"true" || text == u"false")
        defaults.setBoolForKey(text == u"true", key);
    else
        defaults.setStringForKey(text, key);
    defaults.synchronize();
}

// Posts the notification every interval (minutes).
void startTimer(QObject* owner, double minutes, const QString& notification) {
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner,
                     [notification] { NotificationCenter::defaultCenter().postNotificationName(notification); });
    timer->start(int(std::max(0.05, minutes) * 60000));
}

int runKavritProgram(int argc, char** argv) {
    QStringList files;
    QStringList assignments;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == u"--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument == u"--version") {
            std::printf("kavrit %s\n", KAVRIT_VERSION);
            return 0;
        }
        if (argument == u"--set-default" && i + 1 < argc && QString::fromLocal8Bit(argv[i + 1]).contains(u'=')) {
            assignments << QString::fromLocal8Bit(argv[++i]);
        } else if (argument.startsWith(u'-')) {
            return fail(QStringLiteral("kavrit: unknown option %1\n").arg(argument) + QString::fromLatin1(kUsage), 2);
        } else {
            files << argument;
        }
    }
    if (!assignments.isEmpty()) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kavrit"));
        for (const QString& assignment : assignments) storeDefault(assignment);
        return 0;
    }
    if (files.isEmpty()) return fail(QString::fromLatin1(kUsage), 2);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrit"));
    static TQKavritEditDelegate delegate;
    TQEditGlobalDelegateManager::setDelegate(&delegate);
    bindTextLanguageHooks();
    startUp();
    const TQDocumentWindowEditing editing;

    const TQAutosaveSettings autosave = TQKavritDocumentPreferences::autosaveSettings();
    const TQKavritDocumentPreferences preferences;
    if (autosave.mode == TQAutosaveMode::timed)
        startTimer(&application, double(autosave.intervalMinutes), TQAutosaveNotification);
    if (preferences.autoBackupEnabled())
        startTimer(&application, preferences.autoBackupIntervalMinutes(), TQAutoBackupNotification);

    TQKavritWidgetsDocumentHost host;
    std::vector<std::unique_ptr<TQKavritDocumentWindow>> windows;
    for (const QString& file : files) {
        Error error;
        auto window = TQKavritDocumentWindow::open(file, host, &error);
        if (!window) {
            if (!TQIsUserCancelledError(error))
                std::fprintf(stderr, "kavrit: %s: %s\n", qUtf8Printable(file), qUtf8Printable(error.text()));
            continue;
        }
        windows.push_back(std::move(window));
    }
    if (windows.empty()) return 1;
    for (const auto& window : windows) {
        window->show();
        window->view().setFocus();
    }
    return QApplication::exec();
}

}  // namespace
}  // namespace kavrit

int main(int argc, char** argv) { return kavrit::runKavritProgram(argc, argv); }
