// kavrit-index: the text of a document's index generated from its layout (IndexTool.h).

#include "tools/index/IndexTool.h"
#include "tools/layout/LayoutTool.h"

#include "editing/EditingHooks.h"

namespace kavrit {
namespace {

int runKavritIndexProgram(int argc, char** argv) {
    bindEditingHooks();
    return runToolWithLayoutEditDelegate(argc, argv, runKavritIndex);
}

}  // namespace
}  // namespace kavrit

int main(int argc, char** argv) { return kavrit::runKavritIndexProgram(argc, argv); }
