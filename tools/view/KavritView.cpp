// kavrit-view: a document shown in a window (ViewTool.h).

#include "tools/layout/LayoutTool.h"
#include "tools/view/ViewTool.h"

#include "startup/KavritStartUp.h"

#include "model/strings/TQEditGlobalDelegate.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    static kavrit::TQLayoutEditDelegate delegate;
    kavrit::TQEditGlobalDelegateManager::setDelegate(&delegate);
    kavrit::startUp();
    QString out, err;
    const int status = kavrit::runKavritView(arguments, out, err);
    std::fputs(out.toUtf8().constData(), stdout);
    std::fputs(err.toUtf8().constData(), stderr);
    return status;
}
