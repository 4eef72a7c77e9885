// kavrit-edit: a document's main text edited by a script (EditTool.h).

#include "tools/edit/EditTool.h"
#include "tools/layout/LayoutTool.h"

int main(int argc, char** argv) { return kavrit::runToolWithLayoutEditDelegate(argc, argv, kavrit::runKavritEdit); }
