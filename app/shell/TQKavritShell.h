#pragma once
// The program's run once its QApplication and start-up exist: the document controller, the
// application controller and delegate, the template migration, the launch, then each file opened
// (none, or none that opens: the welcome window of the start-up sequence), and the event loop.
// Answers the exit status of the event loop.
//
// Main thread only.

#include <QStringList>

namespace kavrit {

class TQKavritDocumentController;

int runKavritShell(const QStringList& files);
// Opens each file in a window of its own; a file that cannot be opened is named with the reason
// in an alert (and on the error output), then the next one is tried. Answers how many opened.
int openCommandLineFiles(TQKavritDocumentController& documents, const QStringList& files);
// The hooks the application binds: the global edit delegate (TQKavritEditDelegate), the palette
// manager, the front-client registries with the style managers, the toolbar's shell menus, the
// pixel images, the managers the documents tell (TQShellDocumentManagers); before start-up finishes.
void bindKavritShellHooks();

}  // namespace kavrit
