// The program's run.

#include "app/shell/TQKavritShell.h"

#include "app/shell/TQKavritApplicationDelegate.h"

#include "app/palettes/TQTPaletteApplication.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQTemplateManager.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace kavrit {

void bindKavritShellHooks() {
    TQTPaletteBindManager();
    bindAttributesUIRegistryHooks();
}

int runKavritShell(const QStringList& files) {
    TQKavritWidgetsDocumentHost host;
    TQKavritApplicationDelegate* delegate = nullptr;
    TQKavritDocumentController documents(host, {.windowMade = [&delegate](TQKavritDocumentWindow& window) {
                                             if (delegate) delegate->installMenus(window);
                                         }});
    TQTemplateManager::sharedManager().migrateTemplates(
        [&documents](const QString& templateID) { documents.setDefaultTemplateID(templateID); });
    TQKavritAppController controller(documents);
    int status = 0;
    TQKavritApplicationDelegate application(
        documents, controller, {.showWelcomeWindow = [&documents, &status] {
            if (documents.openNewKavritDocumentFromDefaultTemplate() || !documents.documents().empty()) return;
            std::fprintf(stderr, "kavrit: the default template %s cannot be opened\n",
                         qUtf8Printable(documents.defaultTemplatePath()));
            status = 1;
            QApplication::exit(1);
        }});
    delegate = &application;
    application.applicationDidFinishLaunching();
    if (files.isEmpty()) {
        application.applicationOpenUntitledFile();
    } else {
        for (const QString& file : files) {
            Error error;
            if (documents.openDocumentWithContentsOfURL(file, true, &error)) continue;
            if (!TQIsUserCancelledError(error))
                std::fprintf(stderr, "kavrit: %s: %s\n", qUtf8Printable(file), qUtf8Printable(error.text()));
        }
        if (documents.documents().empty()) return 1;
    }
    const int exitCode = QApplication::exec();
    return status != 0 ? status : exitCode;
}

}  // namespace kavrit
