// kavrit-layout: the line-setting command (LayoutTool.h).

#include "tools/layout/LayoutTool.h"

int main(int argc, char** argv) { return kavrit::runToolWithLayoutEditDelegate(argc, argv, kavrit::runKavritLayout); }
