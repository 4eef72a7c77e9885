// kavrit-factory-templates FOLDER: writes the factory templates the program ships: the catalogue
// info.xml and default.kavtem, an empty A4 document in the default styles (folder "default",
// template "default"). Run at build time.

#include "app/window/TQKavritDocumentWindow.h"

#include "startup/KavritStartUp.h"

#include <QApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace kavrit {
namespace {

// The file-name entry must stay the same as the name that writeFactoryTemplates gives the document
// it writes, or the catalogue would point to a file that is not there.
const char* const kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<factory-templates>
  <folder>
    <identifier>default</identifier>
    <localized-name>Basic</localized-name>
    <templates>
      <template>
        <identifier>default</identifier>
        <localized-name>Blank</localized-name>
        <localized-description>An empty A4 page in the default styles.</localized-description>
        <file-name>default.kavtem</file-name>
      </template>
    </templates>
  </folder>
</factory-templates>
)";

int writeFactoryTemplates(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when it exists. Only the exact word
    // --help returns 0.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs("usage: kavrit-factory-templates FOLDER\n", argc == 2 && argv[1][0] == '-' ? stdout : stderr);
        return argc == 2 && QByteArray(argv[1]) == "--help" ? 0 : 2;
    }
    QApplication application(argc, argv);
    // Static, so the delegate outlives this function and the pointer registered on the next line
    // stays valid; it is registered before start-up runs.
    static TQKavritEditDelegate delegate;
    TQEditGlobalDelegateManager::setDelegate(&delegate);
    startUp();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "kavrit-factory-templates: cannot make %s\n", argv[1]);
        return 1;
    }
    // Declared before the document that is built on it, so it is destroyed after the document.
    TQKavritWidgetsDocumentHost host;
    TQKavritDocument document(host);
    Error error;
    if (!document.writeToPath(folder + QStringLiteral("/default.kavtem"), TQKavritZippedDocumentDocumentType, &error)) {
        std::fprintf(stderr, "kavrit-factory-templates: %s\n", qUtf8Printable(error.text()));
        return 1;
    }
    // Written last, so a failed template leaves no new catalogue. QSaveFile replaces the target
    // only on commit, which keeps an earlier info.xml whole if writing fails.
    QSaveFile catalogue(folder + QStringLiteral("/info.xml"));
    if (!catalogue.open(QIODevice::WriteOnly) || catalogue.write(kCatalogue) < 0 || !catalogue.commit()) {
        std::fprintf(stderr, "kavrit-factory-templates: cannot write %s/info.xml\n", argv[1]);
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace kavrit

int main(int argc, char** argv) { return kavrit::writeFactoryTemplates(argc, argv); }
