// The program's run.

#include "app/shell/TQKavritShell.h"
#include "app/shell/TQDocumentToolbarShellMenus.h"

#include "app/shell/ShellTr.h"
#include "app/shell/TQKavritApplicationDelegate.h"
#include "app/shell/TQNetworkServices.h"
#include "app/shell/TQPreferencesWindow.h"
#include "app/shell/TQShellDocumentManagers.h"
#include "app/shell/TQWelcomeWindow.h"

#include "app/controls/TQPixelImageConversion.h"
#include "app/palettes/TQTPaletteApplication.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "app/styleui/TQListSectionPalettes.h"
#include "app/styleui/TQStyleEditorFrame.h"
#include "app/styleui/TQStyleEditors.h"
#include "app/styleui/TQStyleManagers.h"
#include "app/styleui/TQStyleSetManager.h"
#include "app/styleui/TQStyleSetsEditorWindow.h"

#include "app/window/TQKavritDocument.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQKavritDocumentHost.h"
#include "app/window/TQKavritDocumentWindow.h"
#include "app/window/TQNoteManager.h"
#include "app/window/TQOpenTemplateWindow.h"
#include "app/window/TQTemplateManager.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>

namespace kavrit {

void bindKavritShellHooks() {
    // Static because the manager is handed only an address: the delegate has to stay alive for as
    // long as edits can reach it through that global pointer, which is longer than this call.
    static TQKavritEditDelegate editDelegate;
    TQEditGlobalDelegateManager::setDelegate(&editDelegate);
    TQTPaletteBindManager();
    bindAttributesUIRegistryHooks(TQStyleInterfaceUIManagers());
    bindDocumentToolbarShellMenus();
    bindPixelImageHooks();
    bindShellDocumentManagers();
    bindStyleUIHooks();
}

int openCommandLineFiles(TQKavritDocumentController& documents, const QStringList& files) {
    int opened = 0;
    for (const QString& file : files) {
        // A fresh Error for each file, so the reason shown for one failure can't be left over from
        // the file before it.
        Error error;
        if (documents.openDocumentWithContentsOfURL(file, true, &error)) {
            ++opened;
            continue;
        }
        documents.presentOpenFailure(file, error);
    }
    // Failures don't count: with two files of which one fails the answer is 1, and runKavritShell
    // asks for the welcome window only at 0.
    return opened;
}

// The locals are declared in order of dependence, since they are destroyed in reverse: the host
// outlives the document controller, which outlives the windows, network services and delegate that
// hold references to it. Moving a declaration can leave a reference to a destroyed object during
// teardown.
int runKavritShell(const QStringList& files) {
    TQKavritWidgetsDocumentHost host;
    // Breaks a circle: the network services need a way to quit through the delegate, and the
    // delegate takes the network services when it is made. The quit callback captures this
    // variable by reference and reads it when called, so it must not run before the pointer is set
    // below.
    TQKavritApplicationDelegate* delegate = nullptr;
    // The program ends by quitting, never because its last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    TQKavritDocumentController documents(host);
    // Done before the launch and before a document is opened, so that a default template ID
    // changed by the migration is already in place for them.
    TQTemplateManager::sharedManager().migrateTemplates(
        [&documents](const QString& templateID) { documents.setDefaultTemplateID(templateID); });
    TQKavritAppController controller(documents);
    // The style editors block the managers and palettes while they run.
    TQStyleUIServices& styleUI = TQStyleUIServices::shared();
    // The style services are a shared object that outlives this function, while these callbacks
    // refer to its locals. They are therefore emptied again after the event loop.
    styleUI.blockManagersAndPalettes = [&controller] { controller.blockAllManagersAndPalettes(); };
    styleUI.unblockManagersAndPalettes = [&controller] { controller.unblockAllManagersAndPalettes(); };
    // The documents open when a style-sets session starts take no editing until it ends.
    std::vector<QPointer<TQKavritDocumentWindow>> sessionBlocked;
    // Unblocking goes through the windows recorded at blocking, not through the documents open at
    // that moment, so that each unblockEditing matches an earlier blockEditing. Example: A and B
    // are blocked, B closes and C opens during the session; at the end B's pointer is null and
    // skipped, A is unblocked and C is left alone.
    styleUI.blockDocumentEditing = [&documents, &sessionBlocked](bool block) {
        if (block) {
            for (const auto& window : documents.documents()) {
                window->document().blockEditing();
                sessionBlocked.emplace_back(window.get());
            }
            return;
        }
        for (const QPointer<TQKavritDocumentWindow>& window : sessionBlocked)
            if (window) window->document().unblockEditing();
        // Emptied so that the next session doesn't unblock this session's windows a second time.
        sessionBlocked.clear();
    };
    TQNetworkServices network({.defaults = nullptr,
                               .closeAllDocuments = [&documents] { return documents.reviewUnsavedDocuments(); },
                               .quit = [&delegate] { delegate->terminate(); }});
    TQOpenTemplateWindow openTemplate(documents);
    documents.setShowOpenTemplateWindow([&openTemplate] { openTemplate.show(); });
    TQWelcomeWindow welcome(documents);
    welcome.connectOpenTemplateWindow(openTemplate);
    QObject::connect(&welcome, &TQWelcomeWindow::openAnotherDocumentRequested, &welcome,
                     [&documents] { documents.applicationCommands().performCommand(TQCommandId::OpenDocument); });
    TQKavritApplicationDelegate application(documents, controller, {.network = &network});
    delegate = &application;
    // All these connections are made before applicationDidFinishLaunching and before the files
    // open. A signal emitted earlier would be lost: a welcome request would show nothing, and a
    // window made before the windowMade connection would have no menus installed.
    QObject::connect(&application, &TQKavritApplicationDelegate::welcomeWindowWanted, &welcome, &TQWelcomeWindow::show);
    QObject::connect(&openTemplate, &TQOpenTemplateWindow::closed, &application,
                     &TQKavritApplicationDelegate::showWelcomeWindowWhenNoDocumentIsOpen);
    QObject::connect(&welcome, &TQWelcomeWindow::closed, &application,
                     &TQKavritApplicationDelegate::welcomeWindowClosed);
    QObject::connect(&documents, &TQKavritDocumentController::windowMade, &application,
                     [&application](TQKavritDocumentWindow& window) { application.installMenus(window); });
    QObject::connect(&documents, &TQKavritDocumentController::documentClosed, &application,
                     &TQKavritApplicationDelegate::showWelcomeWindowWhenNoDocumentIsOpen);
    TQNoteManager::sharedManager().setNoteMenu(&application.noteMenu());
    application.applicationDidFinishLaunching();
    // Preferences..., before Quit.
    TQPreferencesWindowController preferences(documents, controller);
    documents.applicationCommands().addCommand(TQCommandId::ShowPreferences,
                                               [&preferences] { preferences.showWindow(); });
    TQCommandRegistry& registry = application.commandRegistry();
    // Inserting before the Terminate action places Preferences... directly above Quit; QMenu would
    // append it instead if that action were not in the menu.
    application.fileMenu().insertAction(registry.action(TQCommandId::Terminate),
                                        registry.action(TQCommandId::ShowPreferences));
    // The Styles menu's edit keys: the style editors of the front client's selection.
    constexpr std::array<std::pair<TQCommandId, TQStyleMenuKind>, 4> kStyleEditKeys{
        {{TQCommandId::EditCharacterStyle, TQStyleMenuKind::character},
         {TQCommandId::EditParagraphStyle, TQStyleMenuKind::paragraph},
         {TQCommandId::EditSectionStyle, TQStyleMenuKind::section},
         {TQCommandId::EditPageStyle, TQStyleMenuKind::page}}};
    for (const auto& [command, kind] : kStyleEditKeys) {
        documents.applicationCommands().addCommand(
            command, [menuKind = kind] { TQStyleMenuManager::shared(menuKind).editStyle(nullptr); });
        // The returned action isn't needed here; asking for it makes the command known to the
        // registry before the first file's window gets its menus.
        registry.action(command);
    }
    // Edit style sets...: one editor window, over the front document's set or the application's.
    QPointer<TQStyleSetsEditorWindow> styleSetsEditor;
    documents.applicationCommands().addCommand(TQCommandId::ShowStyleSetsEditorWindow, [&documents, &styleSetsEditor] {
        // The editor deletes itself on closing, which clears this QPointer. A non-null pointer
        // thus means the window still exists and is brought forward, with the client it was opened
        // for; after a close the next command builds a new one for the current front client.
        if (styleSetsEditor) {
            styleSetsEditor->raise();
            styleSetsEditor->activateWindow();
            return;
        }
        TQStyleSetManager& sets = TQStyleSetManager::sharedManager();
        auto* editor = new TQStyleSetsEditorWindow(sets, sets.frontClient());
        editor->setAttribute(Qt::WA_DeleteOnClose);
        // A document whose own set was made global takes the global one.
        QObject::connect(&editor->session(), &TQStyleSetsSession::documentSetMadeGlobal, editor,
                         [&documents](TQStyleSetManagerClient& client, const Ref<TQStyleSet>& set) {
                             // The session names the document only as a style set client. The cast
                             // converts each document to that base first, so that two addresses of
                             // the same base subobject are compared.
                             for (const auto& window : documents.documents())
                                 if (static_cast<TQStyleSetManagerClient*>(&window->document()) == &client)
                                     window->document().documentModel().setStyleSet(set, 3);
                         });
        styleSetsEditor = editor;
        editor->show();
    });
    registry.action(TQCommandId::ShowStyleSetsEditorWindow);
    // Nothing opened: the welcome window, as at a plain launch.
    if (openCommandLineFiles(documents, files) == 0) application.applicationOpenUntitledFile();
    // Blocks until the program quits. The callbacks registered above capture locals by reference,
    // so the steps after it detach them while those locals still exist.
    const int exitCode = QApplication::exec();
    // The commands sit in the document controller, which is destroyed after the preferences
    // controller and the editor pointer they capture.
    documents.applicationCommands().removeCommand(TQCommandId::ShowPreferences);
    for (const auto& edit : kStyleEditKeys) documents.applicationCommands().removeCommand(edit.first);
    documents.applicationCommands().removeCommand(TQCommandId::ShowStyleSetsEditorWindow);
    // The editor has no parent to delete it, and its connection refers to the documents, so it
    // goes while they exist. After a normal close the pointer is null and the delete does nothing.
    delete styleSetsEditor;
    // The template window is destroyed before the document controller, which must not keep a
    // callback into it.
    documents.setShowOpenTemplateWindow({});
    styleUI.blockManagersAndPalettes = {};
    styleUI.unblockManagersAndPalettes = {};
    styleUI.blockDocumentEditing = {};
    return exitCode;
}

}  // namespace kavrit
