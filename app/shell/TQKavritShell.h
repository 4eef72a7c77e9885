#pragma once
// The program's run once its QApplication and start-up exist: the document controller, the
// application controller and delegate, the template migration, the launch, then each file opened
// (none: the untitled document of the start-up sequence), and the event loop. Answers the exit
// status: 1 when no document could be opened.
//
// Main thread only.

#include <QStringList>

namespace kavrit {

int runKavritShell(const QStringList& files);
// The hooks the application binds: the global edit delegate (TQKavritEditDelegate), the palette
// manager, the front-client registries with the style managers, the document's managers (the
// style-set manager), the toolbar's shell menus, the pixel images; before start-up finishes.
void bindKavritShellHooks();

}  // namespace kavrit
