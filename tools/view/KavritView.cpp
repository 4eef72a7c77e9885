// kavrit-view: a document shown in a window (ViewTool.h).

#include "tools/layout/LayoutTool.h"
#include "tools/view/ViewTool.h"

#include "startup/KavritStartUp.h"

#include "app/views/ViewsHooks.h"

#include "editing/EditingHooks.h"
#include "editing/desktop/EditingDesktop.h"

#include "model/strings/TQEditGlobalDelegate.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace kavrit {
namespace {

// Readies the process for the view command: it converts the arguments, installs the edit delegate
// and hooks, runs the start-up and then calls runKavritView. The QApplication is built by a
// callback but held here, so it outlives the window. Collected text is written as UTF-8 after the
// command returns.
int runKavritViewProgram(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
    // Static, so the pointer given to the manager stays valid until the program ends.
    static TQLayoutEditDelegate delegate;
    TQEditGlobalDelegateManager::setDelegate(&delegate);
    bindEditingHooks();
    bindEditingDesktopHooks();
    bindViewsHooks();
    startUp();
    std::unique_ptr<QApplication> application;
    QString out, err;
    const int status =
        runKavritView(arguments, out, err, [&] { application = std::make_unique<QApplication>(argc, argv); });
    std::fputs(out.toUtf8().constData(), stdout);
    std::fputs(err.toUtf8().constData(), stderr);
    return status;
}

}  // namespace
}  // namespace kavrit

int main(int argc, char** argv) { return kavrit::runKavritViewProgram(argc, argv); }
