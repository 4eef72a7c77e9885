#pragma once
// The application's life: the launch (the managers in their fixed order, then the start-up
// sequence one state a pass of the event loop, Start to Done), the services of the application
// delegate (the timers of timed autosave and automatic backup, the document variables menu, the
// File menu's items of the support folder, the developer menu) and the quit (every edited
// document asked Save, Don't Save or Cancel, then the analytics quit event waited for, then the
// saves of the global stores that exist: the palettes' arrangement and the user hyphenation
// dictionary). The application's commands (New, Open..., Quit, Preferences..., the palettes')
// reach the program from every window of it; the program ends only by quitting: without a
// document it shows the welcome window (the untitled request), and closing that window then
// quits.
//
// Stand-ins: the crash reporter's callback runs at once; the welcome window is the untitled
// document from the default template; managers of subsystems not built are skipped in the order.
// The autosave and backup intervals are kept within 1-60 minutes when read.
//
// Main thread only.

#include "app/shell/TQKavritAppController.h"

#include "app/window/TQDocumentCommandMenus.h"
#include "app/window/TQShowMenu.h"

#include "app/services/TQAnalytics.h"
#include "app/services/TQCommands.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/NotificationCenter.h"

#include <QMenu>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kavrit {

class TQAllDocuments;
class TQAutoindentMenus;
class TQHyphenationManager;
class TQStyleSetManager;
class TQStylesMenu;
class TQKavritDocumentController;
class UserDefaults;

enum class TQKavritStartupState : std::int32_t { Start, ImportOldSettings, ShowWelcomeWindow, ShowCampaign, Done };
QString stringFromKavritStartupSequenceState(std::int32_t state);

inline constexpr int kTQQuitEventPollMilliseconds = 100;

class TQNetworkServices;

struct TQKavritApplicationDelegateOptions {
    // Null: the standard defaults and the shared support folder.
    UserDefaults* defaults = nullptr;
    const TQApplicationSupportResourceManager* supportFolder = nullptr;
    // The program's end once the quit may proceed (QApplication::quit when unset).
    std::function<void()> terminate;
    // The network services (Help items, update checks, the launch's notice); none in tests.
    TQNetworkServices* network = nullptr;
    // Whose user dictionary is stored at quit; null: the shared one.
    TQHyphenationManager* hyphenation = nullptr;
    // The global style sets; null: the shared manager, or, with a support folder given, one of
    // the delegate's own over that folder.
    TQStyleSetManager* styleSets = nullptr;
};

class TQKavritApplicationDelegate final : public QObject {
    Q_OBJECT

public:
    TQKavritApplicationDelegate(TQKavritDocumentController& documents, TQKavritAppController& controller,
                                TQKavritApplicationDelegateOptions options = {});
    ~TQKavritApplicationDelegate() override;

    TQKavritAppController& appController() const { return controller_; }
    TQKavritDocumentController& documentController() const { return documents_; }
    // The main menu: its actions are the menu bar's menus, shown in every document window.
    QMenu& mainMenu() { return mainMenu_; }
    QMenu& fileMenu() { return *fileMenu_; }
    QMenu& documentVariablesMenu() { return *documentVariables_; }
    // The front window's view: its furniture, side pane and document view options.
    QMenu& viewMenu() { return *viewMenu_; }
    QMenu& helpMenu() { return *helpMenu_; }
    // Styles: the four style menus, then the style sets (wired at launch).
    QMenu& stylesMenu() { return *stylesMenu_; }
    TQStyleSetManager& styleSets();
    // The menu bar's actions, one a command, through the application's chain: the front window's
    // chain, then the application's commands.
    TQCommandRegistry& commandRegistry() { return commandRegistry_; }
    // Fills the window's menu bar with the main menu and adds the commands' actions to the window,
    // so that their keys work in it with the menu bar hidden.
    void installMenus(QWidget& window);

    // ---- Launch
    void applicationDidFinishLaunching();
    // What the crash reporter's callback runs.
    void crashReporterAllowsMainWindow();
    void initManagersAndWarmupCaches();
    // The platform's untitled-document request (a plain launch, a reopen).
    bool applicationOpenUntitledFile();
    // ---- The program's windows
    // A document window closed, or a window leading to a document closed without one: with no
    // document open (and not quitting) the untitled request, so that the welcome window shows.
    void showWelcomeWindowWhenNoDocumentIsOpen();
    // The user closed the welcome window: with no document open nothing is left to show, so the
    // program quits.
    void welcomeWindowClosed();
    TQKavritStartupState startupState() const { return state_; }
    bool welcomeWindowRequested() const { return triggerWelcomeWindow_; }
    void switchToStartupState(TQKavritStartupState state);
    void switchToNextStartupState();
    void startupSequenceStep();

    // ---- Timers
    void activateAutosave(std::int64_t minutes);
    void activateAutoBackup(std::int64_t minutes);
    void deactivateAutoBackup();
    const QTimer* autosaveTimer() const { return autosaveTimer_.get(); }
    const QTimer* autoBackupTimer() const { return autoBackupTimer_.get(); }
    // Any defaults change: the backup timer checked, the variables menu rebuilt.
    void userDefaultsChanged();

    // ---- Menus
    void rebuildVariablesMenu();
    // File > Open Recent: the recent documents, newest first, and "Clear Menu".
    void rebuildRecentMenu();
    QMenu& recentMenu() { return *recentMenu_; }
    void setupFileMenuItems();
    void setupDebugMenus();
    // The items of the folder's files with the extensions (lower case), folders as submenus with
    // their own items (none: no submenu), a matching folder one item; the separator first when set.
    void addItemsWithExtensions(const QStringList& extensions, const QString& folderPath, QMenu& menu,
                                TQCommandId command, bool addSeparator);
    void openKavritFile(const QString& path);
    // The Insert menu's images of the support folder's "Insert Menu Items", after a separator;
    // each inserts its file into the front document.
    void setupInsertMenuItems();
    void insertFile(const QString& path);
    QMenu& insertMenu() { return *insertMenu_; }
    QMenu& noteMenu() { return *noteMenu_; }
    // The Format menu's List and Auto Indent submenus (TQAutoindentMenus.h).
    void configureMenuForAutoindentOn(bool on, bool force = false);
    TQAutoindentMenus& autoindentMenus() const { return *autoindent_; }
    // The special characters' and variables' items: the character typed at the selection of the
    // current document.
    void insertCharacter(QChar character);

    // ---- Quit
    enum class TerminateReply { now, later, cancel };
    // The quit command: the edited documents asked first, then the analytics gate.
    void terminate();
    TerminateReply applicationShouldTerminate();
    void checkQuitEventDone();
    void applicationWillTerminate();
    const std::shared_ptr<TQAnalyticsEvent>& quitEvent() const { return quitEvent_; }

signals:
    // The untitled request is served: the welcome window is wanted.
    void welcomeWindowWanted();
    // Each state as its step runs.
    void startupStepRan(TQKavritStartupState state);

private:
    UserDefaults& defaults() const;
    const TQApplicationSupportResourceManager& support() const;
    void replyToApplicationShouldTerminate(bool proceed);
    // Every period of minutes, the signal of every open document.
    static std::unique_ptr<QTimer> repeatingTimer(std::int64_t minutes, void (TQAllDocuments::*due)());

    TQKavritDocumentController& documents_;
    TQKavritAppController& controller_;
    TQKavritApplicationDelegateOptions options_;
    TQKavritStartupState state_ = TQKavritStartupState::Start;
    bool triggerWelcomeWindow_ = false;
    bool terminating_ = false;

    QMenu mainMenu_;
    QMenu* fileMenu_ = nullptr;
    QMenu* insertMenu_ = nullptr;
    QMenu* noteMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* palettesMenu_ = nullptr;
    QMenu* documentVariables_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* stylesMenu_ = nullptr;
    QMenu* pageVariables_ = nullptr;
    // The menu bar's commands: the focused editor window's, the front window's chain, then the
    // application's commands.
    TQResponderChain commandChain_;
    TQCommandRegistry commandRegistry_{commandChain_};
    TQForwardingResponder focusedEditorWindow_{[] { return TQEditorWindowResponders::shared().focusedResponder(); }};
    TQChainForwardingResponder frontWindow_;
    std::unique_ptr<TQAutoindentMenus> autoindent_;
    std::unique_ptr<TQStyleSetManager> ownStyleSets_;
    std::unique_ptr<TQStylesMenu> stylesMenuWiring_;

    std::unique_ptr<QTimer> autosaveTimer_;
    std::int64_t autosaveInterval_ = 0;
    std::unique_ptr<QTimer> autoBackupTimer_;
    std::int64_t autoBackupInterval_ = 0;
    std::shared_ptr<TQAnalyticsEvent> quitEvent_;
    ObserverToken observers_;
};

}  // namespace kavrit
