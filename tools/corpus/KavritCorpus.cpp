// kavrit-corpus: the command of tools/corpus/CorpusTool.h.

#include "tools/corpus/CorpusTool.h"

#include "startup/KavritStartUp.h"

#include <QStringList>

#include <cstdio>

// Calls startUp before any other work, hands on the arguments without the program name, prints
// both result texts as UTF-8 whatever the status, and returns that status.
int main(int argc, char** argv) {
    kavrit::startUp();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QString out;
    QString err;
    const int status = kavrit::runKavritCorpus(arguments, out, err);
    std::fputs(out.toUtf8().constData(), stdout);
    std::fputs(err.toUtf8().constData(), stderr);
    return status;
}
