// The program's run.

#include "app/shell/TQKavritShell.h"
#include "app/shell/TQDocumentToolbarShellMenus.h"

#include "app/shell/ShellTr.h"
#include "app/shell/TQKavritApplicationDelegate.h"
#include "app/shell/TQNetworkServices.h"
#include "app/shell/TQPreferencesWindow.h"
#include "app/shell/TQWelcomeWindow.h"

#include "app/controls/TQPixelImageConversion.h"
#include "app/palettes/TQTPaletteApplication.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "app/styleui/TQStyleManagers.h"
#include "app/styleui/TQStyleSetManager.h"

#include "app/window/TQKavritDocument.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQKavritDocumentHost.h"
#include "app/window/TQKavritDocumentWindow.h"
#include "app/window/TQOpenTemplateWindow.h"
#include "app/window/TQTemplateManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace kavrit {

namespace {

// What the documents tell the application's managers: so far the style-set manager's part.
class ShellDocumentManagers final : public TQKavritDocumentManagers {
public:
    void showLockedStyleSetAlert() override { TQStyleSetManager::showLockedStyleSetAlert(); }
    void updateMenus() override {
        if (TQStyleSetManager* sets = TQStyleSetManager::sharedManagerIfMade())
            sets->adjustForClient(sets->frontClient());
    }
    void registerFrontClient(TQKavritDocument& document) override {
        TQStyleSetManager::sharedManager().registerFrontClient(&document);
    }
    void registerDocument(TQKavritDocument& document) override {
        TQStyleSetManager::sharedManager().registerDocument(&document);
    }
};

}  // namespace

void bindKavritShellHooks() {
    static TQKavritEditDelegate editDelegate;
    TQEditGlobalDelegateManager::setDelegate(&editDelegate);
    TQTPaletteBindManager();
    bindAttributesUIRegistryHooks(TQStyleMenuManager::sharedUIManagers());
    static ShellDocumentManagers documentManagers;
    TQKavritDocumentManagers::hook().bind(&documentManagers);
    bindDocumentToolbarShellMenus();
    bindPixelImageHooks();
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
    TQNetworkServices network({.defaults = nullptr,
                               .closeAllDocuments = [&documents] { return documents.reviewUnsavedDocuments(); },
                               .quit = [&delegate] { delegate->terminate(); }});
    TQOpenTemplateWindow openTemplate(documents);
    documents.setShowOpenTemplateWindow([&openTemplate] { openTemplate.show(); });
    TQWelcomeWindow welcome(
        documents,
        {.showOpenTemplateWindow = [&openTemplate] { openTemplate.show(); },
         .openDocument = [&documents] { documents.applicationCommands().performCommand(TQCommandId::OpenDocument); }});
    TQKavritApplicationDelegate application(documents, controller,
                                            {.showWelcomeWindow = [&welcome] { welcome.show(); }, .network = &network});
    delegate = &application;
    application.applicationDidFinishLaunching();
    // Preferences..., before Quit.
    TQPreferencesWindowController preferences(documents, controller);
    documents.applicationCommands().addCommand(TQCommandId::ShowPreferences,
                                               [&preferences] { preferences.showWindow(); });
    TQCommandRegistry& registry = application.commandRegistry();
    application.fileMenu().insertAction(registry.action(TQCommandId::Terminate),
                                        registry.action(TQCommandId::ShowPreferences));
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
    documents.applicationCommands().removeCommand(TQCommandId::ShowPreferences);
    documents.setShowOpenTemplateWindow({});
    return exitCode;
}

}  // namespace kavrit
