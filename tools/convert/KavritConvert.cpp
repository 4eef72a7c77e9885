#include "tools/convert/ConvertTool.h"

#include "startup/KavritStartUp.h"

#include <QCoreApplication>
#include <QTextStream>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    // What a QCoreApplication would give the conversion, without the rest of it (an event
    // dispatcher nothing here runs): the C library's locale from the environment (the language of
    // system error messages) and the program's name, which names its configuration folder.
    std::setlocale(LC_ALL, "");
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    if (argc > 0) QCoreApplication::setApplicationName(QString::fromLocal8Bit(slash ? slash + 1 : argv[0]));
    static kavrit::TQConvertGlobalDelegate delegate;
    kavrit::TQEditGlobalDelegateManager::setDelegate(&delegate);
    kavrit::startUp();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
    QString out, err;
    const int status = kavrit::runKavritConvert(arguments, out, err);
    QTextStream(stdout) << out;
    QTextStream(stderr) << err;
    // Everything is written: outside the sanitizer builds (whose leak check runs at exit) the
    // process ends at once, without tearing down the font catalogue and caches.
    std::fflush(nullptr);
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return status;
#endif
#endif
    std::_Exit(status);
}
