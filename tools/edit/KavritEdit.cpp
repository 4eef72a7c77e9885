// kavrit-edit: a document edited by a script through its document model (EditTool.h).

#include "tools/edit/EditTool.h"
#include "tools/layout/LayoutTool.h"

#include "editing/EditingHooks.h"

namespace kavrit {
namespace {

int runKavritEditProgram(int argc, char** argv) {
    bindEditingHooks();
    return runToolWithLayoutEditDelegate(argc, argv, runKavritEdit);
}

}  // namespace
}  // namespace kavrit

int main(int argc, char** argv) { return kavrit::runKavritEditProgram(argc, argv); }
