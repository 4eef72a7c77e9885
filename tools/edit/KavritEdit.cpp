// kavrit-edit: a document's main text edited by a script (EditTool.h).

#include "tools/edit/EditTool.h"
#include "tools/layout/LayoutTool.h"

#include "startup/KavritStartUp.h"

#include <cstdio>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
    static kavrit::TQLayoutEditDelegate delegate;
    kavrit::TQEditGlobalDelegateManager::setDelegate(&delegate);
    kavrit::startUp();
    QString out, err;
    const int status = kavrit::runKavritEdit(arguments, out, err);
    std::fputs(out.toUtf8().constData(), stdout);
    std::fputs(err.toUtf8().constData(), stderr);
    return status;
}
