#include "tools/convert/ConvertTool.h"

#include "startup/KavritStartUp.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    static kavrit::TQConvertGlobalDelegate delegate;
    kavrit::TQEditGlobalDelegateManager::setDelegate(&delegate);
    kavrit::startUp();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    QString out, err;
    const int status = kavrit::runKavritConvert(arguments, out, err);
    QTextStream(stdout) << out;
    QTextStream(stderr) << err;
    return status;
}
