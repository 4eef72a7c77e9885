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
// The hooks the shell's libraries bind (the palette manager); before start-up finishes.
void bindKavritShellHooks();

}  // namespace kavrit
