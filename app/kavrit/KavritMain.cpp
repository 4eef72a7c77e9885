// kavrit [FILE...]: the word processor. Each FILE opens in a window of its own; without one, an
// untitled document from the default template. --set-default KEY=VALUE stores a preference (an
// integer, true, false or text) in the user defaults and exits, as the preferences window will.

#include "app/autotitleui/AutotitleUIHooks.h"
#include "app/index/IndexHooks.h"
#include "app/pagesetup/PageSetupHooks.h"
#include "app/shell/TQKavritShell.h"
#include "app/story/StoryHooks.h"
#include "app/window/TQBookmarkEditCellController.h"
#include "app/window/TQInsertSheets.h"

#include "app/services/TQTextLanguageManager.h"
#include "app/views/ViewsHooks.h"

#include "editing/EditingHooks.h"
#include "editing/desktop/EditingDesktop.h"

#include "startup/KavritStartUp.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>

#include <cstdio>

namespace kavrit {
namespace {

const char* const kUsage =
    "usage: kavrit [FILE...] | kavrit --set-default KEY=VALUE\n"
    "Opens each Kavrit document FILE in a window of its own; without one, the welcome window (the\n"
    "recent documents; New opens a document from a template).\n"
    "  --set-default KEY=VALUE  stores the preference (an integer, true, false or text) and exits;\n"
    "                           TQAutosaveModeKey=1 saves changed documents 5 s after the last change\n";

int fail(const QString& message, int status) {
    std::fputs(message.toUtf8().constData(), stderr);
    return status;
}

bool storeDefault(const QString& assignment) {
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
    return defaults.synchronize();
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
        for (const QString& assignment : assignments)
            if (!storeDefault(assignment))
                return fail(QStringLiteral("kavrit: the preferences cannot be written\n"), 1);
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrit"));
    // The rows above the start-up's, lowest first.
    bindEditingHooks();
    bindEditingDesktopHooks();
    bindTextLanguageHooks();
    bindViewsHooks();
    bindIndexHooks();
    bindStoryHooks();
    bindAutotitleUIHooks();
    bindPageSetupHooks();
    bindBookmarkEditCellHooks();
    bindInsertSheetHooks();
    bindKavritShellHooks();
    startUp();
    return runKavritShell(files);
}

}  // namespace
}  // namespace kavrit

int main(int argc, char** argv) { return kavrit::runKavritProgram(argc, argv); }
