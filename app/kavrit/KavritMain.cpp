// kavrit [FILE...]: the word processor. Each FILE opens in a window of its own; without one, an
// untitled document from the default template. --set-default KEY=VALUE stores a preference (an
// integer, true, false or text) in the user defaults and exits, as the preferences window will.

#include "app/autotitleui/AutotitleUIHooks.h"

#include "startup/front/ProgramTexts.h"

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

#include "interchange/rtf/panel/TQRTFFontMatchingDialog.h"

#include "startup/KavritStartUp.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <optional>

namespace kavrit {
namespace {

// Hands the status back so that a caller can report and return in one statement.
int fail(const QString& message, int status) {
    std::fputs(message.toUtf8().constData(), stderr);
    return status;
}

// Splits at the first equals sign only, so "a=b=c" stores "b=c" under "a".
bool storeDefault(const QString& assignment) {
    const QString key = assignment.section(u'=', 0, 0);
    const QString text = assignment.section(u'=', 1);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    // The number is tried first: "12" is stored as an integer, while "1.5", "True" or a number too
    // large for 64 bits is stored as text. An empty value is stored as an empty string.
    if (isNumber)
        defaults.setIntegerForKey(number, key);
    else if (text == u"true" || text == u"false")
        defaults.setBoolForKey(text == u"true", key);
    else
        defaults.setStringForKey(text, key);
    return defaults.synchronize();
}

// The options, read before the platform starts: --help and --version answer without it.
struct KavritArguments {
    QStringList files;
    QStringList assignments;
};

// An empty result means that the program should go on; a number is the exit status to return at
// once. The parser's parse is used because, unlike process, it does not end the program and needs
// no application object.
std::optional<int> readArguments(int argc, char** argv, KavritArguments& arguments) {
    QStringList words;
    // The program's name stays in as the first word, because the parser skips that word.
    for (int i = 0; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption setDefault(QStringLiteral("set-default"), QString(), QStringLiteral("KEY=VALUE"));
    parser.addOptions({help, version, setDefault});
    parser.addPositionalArgument(QStringLiteral("FILE"), QString(), QStringLiteral("[FILE...]"));
    if (!parser.parse(words)) {
        // An unknown name of one letter is reported with one dash, a longer one with two, so "x"
        // appears as "-x" and "colour" as "--colour".
        const QStringList unknown = parser.unknownOptionNames();
        const QString error =
            unknown.isEmpty()
                ? parser.errorText()
                : QStringLiteral("unknown option %1%2").arg(unknown[0].size() > 1 ? u"--" : u"-", unknown[0]);
        return fail(QStringLiteral("kavrit: %1\n").arg(error) + QString::fromLatin1(kKavritUsage), 2);
    }
    if (parser.isSet(help)) {
        std::fputs(kKavritUsage, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("kavrit %s\n", KAVRIT_VERSION);
        return 0;
    }
    arguments.assignments = parser.values(setDefault);
    // Every assignment is checked before any is stored, so one malformed word leaves the
    // preferences untouched.
    for (const QString& assignment : arguments.assignments)
        if (!assignment.contains(u'='))
            return fail(QStringLiteral("kavrit: --set-default takes KEY=VALUE, not %1\n").arg(assignment), 2);
    arguments.files = parser.positionalArguments();
    return std::nullopt;
}

int runKavritProgram(int argc, char** argv) {
    KavritArguments arguments;
    if (const std::optional<int> status = readArguments(argc, argv, arguments)) return *status;
    const QStringList& files = arguments.files;
    const QStringList& assignments = arguments.assignments;
    if (!assignments.isEmpty()) {
        // Storing preferences needs no windows, so the core application is enough and this path
        // also works without a display. The application name is set before the defaults are first
        // used. Files named on the same command line are not opened.
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kavrit"));
        // Each assignment is written out by itself, so those before a failing one remain stored.
        for (const QString& assignment : assignments)
            if (!storeDefault(assignment))
                return fail(QStringLiteral("kavrit: the preferences cannot be written\n"), 1);
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrit"));
    // The rows above the start-up's, lowest first.
    bindRTFFontPanelHooks();
    // The hooks are bound before startUp and the shell run, and the order of the calls is part of
    // the set-up: a new row belongs at its own level in this list.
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
