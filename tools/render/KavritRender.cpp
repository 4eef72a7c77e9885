// kavrit-render: lays out a document and draws its pages (RenderTool.h).

#include "tools/render/RenderTool.h"

#include "startup/KavritStartUp.h"

#include <cstdio>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
    kavrit::startUp();
    QString out, err;
    const int status = kavrit::runKavritRender(arguments, out, err);
    std::fputs(out.toUtf8().constData(), stdout);
    std::fputs(err.toUtf8().constData(), stderr);
    return status;
}
