// Launch, the delegate's timers and menus, and the quit.

#include "app/shell/TQKavritApplicationDelegate.h"
#include "app/shell/TQKavritShell.h"

#include "app/shell/ShellTr.h"

#include "app/shell/TQAutoindentMenus.h"
#include "app/shell/TQNetworkServices.h"

#include "app/shell/TQSpecialCharacterMenus.h"

#include "app/palettes/TQTPaletteApplication.h"

#include "app/styleui/TQStyleSetManager.h"
#include "app/styleui/TQStylesMenu.h"

#include "app/controls/TQZoomManager.h"

#include "app/window/TQAllDocuments.h"
#include "app/window/TQCommentCharacterAttributes.h"
#include "app/window/TQDocumentAutotitleCommands.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentExports.h"
#include "app/window/TQDocumentImports.h"
#include "app/window/TQDocumentMarkingsClient.h"
#include "app/window/TQDocumentPaletteClients.h"
#include "app/window/TQDocumentPrinting.h"
#include "app/window/TQDocumentTemplateSaving.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQKavritDocumentPreferences.h"
#include "app/window/TQTemplateManager.h"

#include "app/services/TQMenuMnemonics.h"
#include "app/services/TQNotifyingMenu.h"
#include "app/services/TQTextLanguageManager.h"

#include "editing/TQTextEditor.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"
#include "layout/hyphenation/TQHyphenationManager.h"

#include "base/Log.h"
#include "base/TQIdleBeatManager.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMenuBar>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Builds the application's menu bar, runs the launch sequence, keeps the autosave and backup
// timers, and carries out the quit. The constructor makes the menus and the command chain; launch
// then fills the File menu and starts a chain of startup states, each step queued on the event
// loop. Clicks resolve the current document window when they happen, so one set of menus serves
// all windows. Quitting reviews unsaved documents, may wait for an analytics event, then stores
// the settings and closes the windows.
const QString kFileMenuItems = QStringLiteral("File Menu Items");
const QString kInsertMenuItems = QStringLiteral("Insert Menu Items");
const QString kShowFakeUserMenu = QStringLiteral("ShowFakeUserMenu");

// Minutes of a timer as read from the defaults: 1 to 60 (0 or less would fire at once, forever).
std::int64_t clampedMinutes(double minutes) {
    // This test comes first because llround has no defined result for NaN or infinity. Finite
    // values round before the clamp: 2.5 gives 3, 0.4 rounds to 0 and becomes 1, and 90 becomes
    // 60.
    if (!std::isfinite(minutes)) return 1;
    return std::clamp<std::int64_t>(std::llround(minutes), 1, 60);
}

}  // namespace

// A number that matches no state falls out of the switch and is reported as the start state, so
// any integer is accepted.
QString stringFromKavritStartupSequenceState(std::int32_t state) {
    switch (TQKavritStartupState(state)) {
    case TQKavritStartupState::ImportOldSettings: return QStringLiteral("kKSSS_ImportOldSettings");
    case TQKavritStartupState::ShowWelcomeWindow: return QStringLiteral("kKSSS_ShowWelcomeWindow");
    case TQKavritStartupState::ShowCampaign: return QStringLiteral("kKSSS_ShowCampaign");
    case TQKavritStartupState::Done: return QStringLiteral("kKSSS_Done");
    case TQKavritStartupState::Start: break;
    }
    return QStringLiteral("kKSSS_Start");
}

// Wires the command chain and builds the menus in bar order. The File menu and the two variables
// submenus are left empty here; initManagersAndWarmupCaches fills them at launch, so it has to run
// before they are of use.
TQKavritApplicationDelegate::TQKavritApplicationDelegate(TQKavritDocumentController& documents,
                                                         TQKavritAppController& controller,
                                                         TQKavritApplicationDelegateOptions options)
    : documents_(documents), controller_(controller), options_(std::move(options)),
      frontWindow_([this]() -> const TQResponderChain* {
          // Looked up on each use and not stored, so commands follow the window that is current at
          // that moment; null means no document window is open.
          TQKavritDocumentWindow* window = documents_.currentDocumentWindow();
          return window ? &window->responderChain() : nullptr;
      }) {
    observers_.observe(kUserDefaultsDidChangeNotification, &defaults(),
                       [this](const Notification&) { userDefaultsChanged(); });
    // A focused editor window (a modal style editor) takes the commands it answers first; the front
    // window's chain answers the window's and its document's commands (and, at its end, the
    // application's); without a window the application's answer alone.
    commandChain_.setResponder(TQResponderChain::Link::FrontEditor, &focusedEditorWindow_);
    commandChain_.setResponder(TQResponderChain::Link::View, &frontWindow_);
    commandChain_.setResponder(TQResponderChain::Link::Application, &documents_.applicationCommands());
    TQCommandTable& application = documents_.applicationCommands();
    commandRegistry_.setApplicationWideCommands({TQCommandId::NewDocument, TQCommandId::OpenDocument,
                                                 TQCommandId::ShowPreferences, TQCommandId::Terminate,
                                                 TQCommandId::TogglePalettes, TQCommandId::ResetPalettePositions});
    // These handlers capture the delegate but live in the document controller's table, which is
    // why the destructor has to remove them.
    application.addCommand(TQCommandId::Terminate, [this] { terminate(); });
    application.addCommand(TQCommandId::OpenDocument, [this] {
        // A cancelled dialog returns an empty path, and nothing is opened.
        const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), ShellTr::tr("Open"), QString(),
                                                          TQOpenDialogNameFilters().join(QStringLiteral(";;")));
        // A file that cannot be opened is named with the reason, as on the command line.
        if (!path.isEmpty()) (void)openCommandLineFiles(documents_, {path});
    });

    // The menu bar in the order of the desktop: File, Edit, View, Insert, Bibliography, Format,
    // Styles, Review, Markers, Palettes, Help last.
    fileMenu_ = mainMenu_.addMenu(ShellTr::tr("&File"));
    QMenu* edit = mainMenu_.addMenu(ShellTr::tr("&Edit"));
    addDocumentEditMenuItems(*edit, commandRegistry_);
    edit->addSeparator();
    controller_.buildSpellingMenu(*edit->addMenu(ShellTr::tr("Spelling")));
    viewMenu_ = mainMenu_.addMenu(ShellTr::tr("&View"));
    buildViewMenuInMenu(*viewMenu_, commandRegistry_);
    // The shared zoom manager's menu, for the front document.
    viewMenu_->addSeparator();
    TQZoomManager::sharedManager().setMenu(viewMenu_->addMenu(ShellTr::tr("&Zoom")));
    insertMenu_ = mainMenu_.addMenu(ShellTr::tr("&Insert"));
    QMenu* special = insertMenu_->addMenu(ShellTr::tr("Special Characters"));
    // The command argument is ignored; the character alone decides what is typed, through the same
    // insertCharacter the variables menus use.
    setupSpecialCharacterMenus(*special, [this](TQCommandId, QChar character) { insertCharacter(character); });
    pageVariables_ = special->addMenu(ShellTr::tr("Page Variables"));
    documentVariables_ = special->addMenu(ShellTr::tr("Document Variables"));
    // The front client's flows and "Edit title flows...".
    TQSetAutotitleNumberMenu(insertMenu_->addMenu(ShellTr::tr("Auto-title")));
    addDocumentInsertMenuItems(*insertMenu_, commandRegistry_);
    // Filled by the note manager for the front document.
    noteMenu_ = mainMenu_.addMenu(ShellTr::tr("No&tes"));
    addDocumentBibliographyMenuItems(*mainMenu_.addMenu(ShellTr::tr("&Bibliography")), commandRegistry_);
    QMenu* format = mainMenu_.addMenu(ShellTr::tr("F&ormat"));
    addDocumentFormatMenuItems(*format, commandRegistry_);
    // After the direction items.
    autoindent_ = std::make_unique<TQAutoindentMenus>(*format, 2, commandRegistry_);
    // Kept as a member because TQStylesMenu is attached to it at launch, once the style sets are
    // available.
    stylesMenu_ = new TQNotifyingMenu(ShellTr::tr("&Styles"), nullptr, &mainMenu_);
    mainMenu_.addMenu(stylesMenu_);
    addDocumentReviewMenuItems(*mainMenu_.addMenu(ShellTr::tr("&Review")), commandRegistry_);
    // The markings palette's menu, rebuilt for the front client when it shows.
    auto* markers = new TQNotifyingMenu(ShellTr::tr("&Markers"), nullptr, &mainMenu_);
    mainMenu_.addMenu(markers);
    TQSetMarkersMenu(markers);
    palettesMenu_ = mainMenu_.addMenu(ShellTr::tr("&Palettes"));
    // Remembered so that setupDebugMenus can put its menu in front of it later.
    helpMenu_ = mainMenu_.addMenu(ShellTr::tr("&Help"));
    controller_.buildHelpMenu(*helpMenu_);
    if (options_.network) options_.network->addHelpMenuItems(*helpMenu_);
    for (QAction* title : mainMenu_.actions())
        if (QMenu* menu = title->menu()) TQGiveMenuMnemonics(*menu);
}

TQKavritApplicationDelegate::~TQKavritApplicationDelegate() {
    // The wiring refers to the Styles menu, the style sets and the command chain, so it is let go
    // while those members still exist.
    stylesMenuWiring_.reset();
    // The table belongs to the document controller and can outlive the delegate. A handler left in
    // it would run with a pointer to a destroyed object.
    TQCommandTable& application = documents_.applicationCommands();
    for (const TQCommandId command : {TQCommandId::Terminate, TQCommandId::OpenDocument, TQCommandId::TogglePalettes,
                                      TQCommandId::ResetPalettePositions})
        application.removeCommand(command);
}

UserDefaults& TQKavritApplicationDelegate::defaults() const {
    return options_.defaults ? *options_.defaults : UserDefaults::standardUserDefaults();
}

// An injected manager wins; without a support folder the shared one serves; otherwise a private
// manager is made for that folder on first use and loaded before it is handed out. Launch and quit
// both ask here, so the sets stored at the end are those of the manager that filled the Styles
// menu.
TQStyleSetManager& TQKavritApplicationDelegate::styleSets() {
    if (options_.styleSets) return *options_.styleSets;
    if (!options_.supportFolder) return TQStyleSetManager::sharedManager();
    if (!ownStyleSets_) {
        ownStyleSets_ =
            std::make_unique<TQStyleSetManager>(TQStyleSetManagerOptions{.supportFolder = options_.supportFolder});
        ownStyleSets_->loadStyleSets();
    }
    return *ownStyleSets_;
}

const TQApplicationSupportResourceManager& TQKavritApplicationDelegate::support() const {
    return options_.supportFolder ? *options_.supportFolder : TQApplicationSupportResourceManager::sharedManager();
}

void TQKavritApplicationDelegate::installMenus(QWidget& window) {
    auto* bar = new QMenuBar(&window);
    bar->setObjectName(QStringLiteral("menuBar"));
    // The bar receives the same actions in each window, not copies, so a submenu rebuilt once is
    // up to date everywhere.
    for (QAction* action : mainMenu_.actions()) bar->addAction(action);
    // The bar is placed through the layout, so a window needs its layout before this call for the
    // bar to be managed by it.
    if (window.layout()) window.layout()->setMenuBar(bar);
    // The commands' keys work in the window whether the menu bar shows or not.
    commandRegistry_.addActionsToWindow(window);
}

// ---- Launch

void TQKavritApplicationDelegate::applicationDidFinishLaunching() {
    if (TQDiagnosticLoggingOn) TQLog_imp(3, QStringLiteral("Diagnostic Logging On"));
    TQLog_imp(1, QStringLiteral("Error Logging On"));
    // From now on every pass of the event loop ends with a beat, which closes its undo groups.
    TQIdleBeatManager::sharedManager()->applicationDidFinishLaunching();
    // No crash reporter: its main-window callback runs at once.
    crashReporterAllowsMainWindow();
}

// The managers and menus come first because the startup steps emit signals, such as the one asking
// for the welcome window, whose receivers may rely on them.
void TQKavritApplicationDelegate::crashReporterAllowsMainWindow() {
    initManagersAndWarmupCaches();
    TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::ApplicationLaunch);
    TQAnalyticsEvent::postEventWithCategoryActionLabelValueDimensionsMetrics(
        QStringLiteral("general"), QStringLiteral("launch-quit"), QStringLiteral("launch"), 1);
    startupSequenceStep();
}

// Runs once per launch: it appends to the File and Page Variables menus without clearing them, so
// a second call would double their entries. The order of the calls is the order in which the items
// appear.
void TQKavritApplicationDelegate::initManagersAndWarmupCaches() {
    TQTextLanguageManager::sharedManager().fullLanguageList();
    // The style sets right after the text languages; the style managers fill the Styles menu.
    stylesMenuWiring_ = std::make_unique<TQStylesMenu>(*stylesMenu_, styleSets(), commandChain_);
    TQTemplateManager::sharedManager();
    TQApplyAnnotationCharacterAttributes(*TQAnnotationsCharacterAttributes(support()));
    // The palettes receive the application's command table, the same one the destructor clears of
    // the palette commands.
    TQTPaletteStartPalettes(*palettesMenu_, commandRegistry_, documents_.applicationCommands());
    QMenu* templates = fileMenu_->addMenu(ShellTr::tr("New from Template"));
    controller_.buildOpenTemplateSubmenu(*templates);
    fileMenu_->addAction(commandRegistry_.action(TQCommandId::NewDocument));
    fileMenu_->addAction(commandRegistry_.action(TQCommandId::OpenDocument));
    recentMenu_ = fileMenu_->addMenu(ShellTr::tr("Open Recent"));
    rebuildRecentMenu();
    // The recent menu is the context object, so the rebuild cannot be called after the menu is
    // gone.
    connect(&documents_, &TQKavritDocumentController::recentDocumentsChanged, recentMenu_,
            [this] { rebuildRecentMenu(); });
    fileMenu_->addSeparator();
    fileMenu_->addAction(commandRegistry_.action(TQCommandId::PerformClose));
    fileMenu_->addAction(commandRegistry_.action(TQCommandId::SaveDocument));
    fileMenu_->addAction(commandRegistry_.action(TQCommandId::SaveDocumentAs));
    fileMenu_->addAction(ShellTr::tr("Save as Template..."), [this] {
        // The window is looked up at the click, and without one the command does nothing.
        if (TQKavritDocumentWindow* window = documents_.currentDocumentWindow())
            TQRunSaveAsTemplateSheet(window->document(), documents_);
    });
    QMenu* imports = fileMenu_->addMenu(ShellTr::tr("&Import"));
    // The import items call the controller directly instead of going through the command registry,
    // so the registry has no action for them.
    imports->addAction(ShellTr::tr("Plain Text..."), [this] { controller_.importPlainText(); });
    imports->addAction(ShellTr::tr("RTF..."), [this] { controller_.importRTF(); });
    imports->addAction(ShellTr::tr("Word Document..."), [this] { controller_.importDOC(); });
    imports->addAction(ShellTr::tr("OPML..."), [this] { controller_.importOPML(); });
    addCommandMenuItems(*fileMenu_->addMenu(ShellTr::tr("E&xport")), commandRegistry_,
                        {TQCommandId::ExportPlainText, TQCommandId::ExportRTF, TQCommandId::ExportWordFormat,
                         TQCommandId::ExportOpml, TQCommandId::ExportPDF});
    fileMenu_->addAction(commandRegistry_.action(TQCommandId::RunPageLayout));
    fileMenu_->addAction(commandRegistry_.action(TQCommandId::PrintDocument));
    fileMenu_->addSeparator();
    fileMenu_->addAction(commandRegistry_.action(TQCommandId::Terminate));
    commandRegistry_.attachMenu(fileMenu_);
    for (const auto& [character, title] :
         {std::pair{char16_t(0xF800), QT_TRANSLATE_NOOP("kavrit::ShellTr", "Page Number")},
          std::pair{char16_t(0xF6FF), QT_TRANSLATE_NOOP("kavrit::ShellTr", "Total Number of Pages")}}) {
        QAction* item = pageVariables_->addAction(ShellTr::tr(title));
        // The character is stored as the item's data and the insert command is set on the item,
        // but a click types it directly through insertCharacter.
        item->setData(QString(QChar(character)));
        TQSetActionCommand(*item, TQCommandId::InsertCustomCharacter);
        QObject::connect(item, &QAction::triggered, this, [this, c = QChar(character)] { insertCharacter(c); });
    }
    rebuildVariablesMenu();
    // Autosave by timer starts only in the timed mode; in other modes no timer is made here.
    const TQAutosaveSettings autosave = TQKavritDocumentPreferences::autosaveSettings();
    if (autosave.mode == TQAutosaveMode::timed) activateAutosave(autosave.intervalMinutes);
    if (defaults().boolForKey(kTQAutoBackupEnabledKey))
        activateAutoBackup(clampedMinutes(defaults().doubleForKey(kTQAutoBackupIntervalKey)));
    // Forced, so the menu is set up for "off" whatever state it believes it is in; later changes
    // arrive through the configurer connected next, without force.
    configureMenuForAutoindentOn(false, true);
    TQConnectAutoindentMenuConfigurer(*this, [this](bool on) { configureMenuForAutoindentOn(on); });
    // Called after the fixed items are in place, so entries from the support folder land below
    // them at the end of the menu.
    setupFileMenuItems();
    setupInsertMenuItems();
    setupDebugMenus();
    if (options_.network) options_.network->applicationDidFinishLaunching();
}

bool TQKavritApplicationDelegate::applicationOpenUntitledFile() {
    // Once startup is done the signal goes out at once. Before that the wish is only noted, and
    // the ShowWelcomeWindow step emits the signal when the sequence gets there.
    if (state_ == TQKavritStartupState::Done) {
        emit welcomeWindowWanted();
    } else {
        triggerWelcomeWindow_ = true;
    }
    return true;
}

void TQKavritApplicationDelegate::showWelcomeWindowWhenNoDocumentIsOpen() {
    // terminating_ is set while the quit waits for its analytics event, so no welcome window is
    // asked for during that wait.
    if (terminating_ || !documents_.documents().empty()) return;
    applicationOpenUntitledFile();
}

void TQKavritApplicationDelegate::welcomeWindowClosed() {
    // With no document open, closing the welcome window would leave the application without a
    // window, so it quits. If a document was opened in the meantime, nothing happens.
    if (documents_.documents().empty()) terminate();
}

void TQKavritApplicationDelegate::switchToStartupState(TQKavritStartupState state) {
    state_ = state;
    // A zero timer runs the step on a later pass of the event loop, so pending events are handled
    // between steps and the steps do not nest. Done also gets its step, which announces the state
    // and ends the chain.
    if (state <= TQKavritStartupState::Done) QTimer::singleShot(0, this, [this] { startupSequenceStep(); });
}

void TQKavritApplicationDelegate::switchToNextStartupState() {
    // The next state is the current number plus one, so the numeric order of the enumerators is
    // the startup order, and a new state must be placed accordingly.
    if (state_ < TQKavritStartupState::Done) switchToStartupState(TQKavritStartupState(std::int32_t(state_) + 1));
}

void TQKavritApplicationDelegate::startupSequenceStep() {
    if (TQDiagnosticLoggingOn)
        TQLog_imp(3, QStringLiteral("%1 state = %2"),
                  QStringLiteral("-[TQKavritApplicationDelegate startupSequenceStep]"),
                  stringFromKavritStartupSequenceState(std::int32_t(state_)));
    // Emitted before the state's own work. A directly connected receiver that asks for an untitled
    // file during the ShowWelcomeWindow step therefore still gets its welcome window in that same
    // step.
    emit startupStepRan(state_);
    switch (state_) {
    case TQKavritStartupState::ShowWelcomeWindow:
        // Without an earlier request the step passes silently, for example when launch opened a
        // document and applicationOpenUntitledFile was not called.
        if (triggerWelcomeWindow_) emit welcomeWindowWanted();
        triggerWelcomeWindow_ = false;
        break;
    case TQKavritStartupState::Done: return;
    case TQKavritStartupState::ShowCampaign:
        if (options_.network) options_.network->startupReachedCampaignStep();
        break;
    // No older installation on this system to import (TQMigrationAssistant.h finds none).
    case TQKavritStartupState::Start:
    case TQKavritStartupState::ImportOldSettings: break;
    }
    switchToNextStartupState();
}

// ---- Timers

std::unique_ptr<QTimer> TQKavritApplicationDelegate::repeatingTimer(std::int64_t minutes,
                                                                    void (TQAllDocuments::*due)()) {
    auto timer = std::make_unique<QTimer>();
    // Minutes become milliseconds after clamping: 5 gives 300,000, and the upper bound of 60 gives
    // 3,600,000, which fits the timer's integer interval.
    timer->setInterval(std::chrono::milliseconds(clampedMinutes(double(minutes)) * 60'000));
    // The shared documents object is the receiver, so the timer calls its slot directly and the
    // delegate takes no part in the save. Destroying the returned timer stops the calls.
    QObject::connect(timer.get(), &QTimer::timeout, &TQAllDocuments::shared(), due);
    timer->start();
    return timer;
}

void TQKavritApplicationDelegate::activateAutosave(std::int64_t minutes) {
    minutes = clampedMinutes(double(minutes));
    // An unchanged interval leaves the running timer alone, so its countdown is not started over.
    // The comparison uses the clamped value: 90 and then 60 both mean 60.
    if (autosaveTimer_ && autosaveInterval_ == minutes) return;
    autosaveInterval_ = minutes;
    autosaveTimer_ = repeatingTimer(minutes, &TQAllDocuments::autosaveDue);
}

void TQKavritApplicationDelegate::activateAutoBackup(std::int64_t minutes) {
    minutes = clampedMinutes(double(minutes));
    // This check matters because userDefaultsChanged calls in after each change of any setting.
    // Restarting the countdown each time could put the backup off again and again.
    if (autoBackupTimer_ && autoBackupInterval_ == minutes) return;
    deactivateAutoBackup();
    autoBackupInterval_ = minutes;
    autoBackupTimer_ = repeatingTimer(minutes, &TQAllDocuments::autoBackupDue);
}

// The interval is kept but the timer is gone. Switching backups on again with the same number
// therefore passes the early return in activateAutoBackup and makes a new timer.
void TQKavritApplicationDelegate::deactivateAutoBackup() { autoBackupTimer_.reset(); }

void TQKavritApplicationDelegate::userDefaultsChanged() {
    // The notification does not say which setting changed, so the backup timer and the variable
    // names are both brought up to date each time.
    if (defaults().boolForKey(kTQAutoBackupEnabledKey))
        activateAutoBackup(clampedMinutes(defaults().doubleForKey(kTQAutoBackupIntervalKey)));
    else
        deactivateAutoBackup();
    rebuildVariablesMenu();
}

// ---- Menus

void TQKavritApplicationDelegate::rebuildVariablesMenu() {
    // Clearing deletes the menu's own actions, and their connections go with them, so repeated
    // rebuilds do not pile up handlers.
    documentVariables_->clear();
    // The array may be null or hold entries of another type. Either case falls back to the default
    // name in the loop.
    const Ref<const Array> names = defaults().arrayForKey(kTQCustomVariableNames);
    const QStringList fallback = TQKavritAppController::defaultCustomVariableNames();
    // Variables count from 1 and the array from 0. With 5 stored names, n = 5 reads index 4, while
    // n = 6 fails the count test and takes the default at index 5.
    for (int n = 1; n <= kTQDocumentVariableCount; ++n) {
        // A shorter list than the program writes: the default names for the rest.
        const auto* stored = names && std::size_t(n) <= names->count()
                                 ? dynamic_cast<const String*>(names->objectAtIndex(std::size_t(n - 1)).get())
                                 : nullptr;
        // value() gives an empty string for an index outside the list, where the index operator
        // would fail.
        QAction* item = documentVariables_->addAction(stored ? stored->string() : fallback.value(n - 1));
        const QChar character(TQDocumentVariableCharacter(n));
        item->setData(QString(character));
        TQSetActionCommand(*item, TQCommandId::InsertCustomCharacter);
        QObject::connect(item, &QAction::triggered, this, [this, character] { insertCharacter(character); });
    }
}

void TQKavritApplicationDelegate::rebuildRecentMenu() {
    recentMenu_->clear();
    for (const QString& path : documents_.recentDocumentURLs()) {
        // Only the file name is shown, so two files of the same name look alike; the full path in
        // the data, the tooltip and the handler tells them apart.
        QAction* item = recentMenu_->addAction(QFileInfo(path).fileName());
        item->setData(path);
        item->setToolTip(path);
        QObject::connect(item, &QAction::triggered, this, [this, path] { openKavritFile(path); });
    }
    recentMenu_->addSeparator();
    recentMenu_->addAction(ShellTr::tr("Clear Menu"), [this] { documents_.clearRecentDocuments(); });
}

// Walks a folder in name order and mirrors it as menu items and submenus, calling itself for
// subfolders. The extensions must be given in lower case, since each entry's suffix is lowered
// before the comparison.
void TQKavritApplicationDelegate::addItemsWithExtensions(const QStringList& extensions, const QString& folderPath,
                                                         QMenu& menu, TQCommandId command, bool addSeparator) {
    bool first = true;
    // The separator waits for the first real entry, so a folder without matching files leaves no
    // stray line in the menu.
    const auto separate = [&] {
        if (first && addSeparator) menu.addSeparator();
        first = false;
    };
    for (const QFileInfo& entry :
         QDir(folderPath).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Tested before the folder case, so a directory whose name carries a matching extension
        // becomes one item and is not opened as a submenu.
        if (extensions.contains(entry.suffix().toLower())) {
            separate();
            QAction* item = menu.addAction(entry.fileName());
            item->setData(entry.absoluteFilePath());
            TQSetActionCommand(*item, command);
            if (command == TQCommandId::OpenKavritFile)
                QObject::connect(item, &QAction::triggered, this,
                                 [this, path = entry.absoluteFilePath()] { openKavritFile(path); });
            if (command == TQCommandId::InsertFile)
                QObject::connect(item, &QAction::triggered, this,
                                 [this, path = entry.absoluteFilePath()] { insertFile(path); });
        } else if (entry.isDir() && !entry.isSymLink()) {
            // Built without a parent and held by the unique_ptr, so a submenu that turns out empty
            // is deleted when the loop moves on. Links to folders are skipped by the condition
            // above, which keeps a link to a parent folder from recursing without end.
            auto submenu = std::make_unique<QMenu>(entry.fileName());
            // Passing false for the separator keeps an empty subfolder truly empty, which the next
            // test depends on.
            addItemsWithExtensions(extensions, entry.absoluteFilePath(), *submenu, command, false);
            if (submenu->actions().isEmpty()) continue;
            separate();
            QMenu* kept = submenu.release();
            // addMenu does not take ownership, so the submenu is given a parent that will delete
            // it. The flags are passed along because setParent alone would reset them and the menu
            // would stop being a popup.
            kept->setParent(&menu, kept->windowFlags());
            menu.addMenu(kept);
        }
    }
}

void TQKavritApplicationDelegate::setupFileMenuItems() {
    if (!support().resourceFolderExistsWithFolder(kFileMenuItems)) return;
    addItemsWithExtensions({TQKavritDocumentExtension, TQKavritTemplateExtension},
                           support().rootFolder() + u'/' + kFileMenuItems, *fileMenu_, TQCommandId::OpenKavritFile,
                           true);
}

void TQKavritApplicationDelegate::setupInsertMenuItems() {
    // A missing folder is a normal case and leaves the menu as it is.
    if (!support().resourceFolderExistsWithFolder(kInsertMenuItems)) return;
    addItemsWithExtensions(documentInsertableImageExtensions(), support().rootFolder() + u'/' + kInsertMenuItems,
                           *insertMenu_, TQCommandId::InsertFile, true);
}

void TQKavritApplicationDelegate::insertFile(const QString& path) {
    // The path travels as the represented object of the sender, and the document's own command
    // does the insertion. Without a current window nothing happens.
    if (TQKavritDocumentWindow* window = documents_.currentDocumentWindow())
        window->document().commands().performCommandWithSender(TQCommandId::InsertFile,
                                                               {.representedObject = box(path)});
}

void TQKavritApplicationDelegate::configureMenuForAutoindentOn(bool on, bool force) {
    autoindent_->configureMenuForAutoindentOn(on, force);
}

void TQKavritApplicationDelegate::setupDebugMenus() {
    // The setting is read once at launch, so changing it takes effect at the next start.
    if (!defaults().boolForKey(kShowFakeUserMenu)) return;
    // Before Help, which stays last.
    auto* fake = new QMenu(QStringLiteral("xxx"), &mainMenu_);
    // insertMenu leaves ownership with the parent given above, so the main menu deletes the extra
    // one.
    mainMenu_.insertMenu(helpMenu_->menuAction(), fake);
    addCommandMenuItems(*fake, commandRegistry_, {TQCommandId::FakeUser});
}

void TQKavritApplicationDelegate::insertCharacter(QChar character) {
    TQKavritDocumentWindow* window = documents_.currentDocumentWindow();
    // A document closed to editing is refused here, because the text is typed straight into the
    // editor and does not pass through the command system.
    if (!window || !window->document().editingEnabled()) return;
    // The current editor may be null, for instance when no text has the focus; the character is
    // then dropped.
    if (TQTextEditor* editor = window->view().currentTextEditor())
        editor->typeStringAtSelection(QString(character), nullptr);
}

void TQKavritApplicationDelegate::openKavritFile(const QString& path) {
    Error error;
    // Menu items may name files that have since been moved or deleted, so a failure is reported
    // together with the path.
    if (!documents_.openDocumentWithContentsOfURL(path, true, &error)) documents_.presentOpenFailure(path, error);
}

// ---- Quit

void TQKavritApplicationDelegate::terminate() {
    // A second quit command during the wait for the analytics event is ignored; otherwise the
    // review would run again and a second event would be posted.
    if (terminating_) return;
    // A false result from the review ends the quit here, before anything has been stored or
    // closed.
    if (!documents_.reviewUnsavedDocuments()) return;
    switch (applicationShouldTerminate()) {
    case TerminateReply::now: replyToApplicationShouldTerminate(true); break;
    // The first poll runs from the event loop, after this assignment, so the reply cannot clear
    // the flag before it is set.
    case TerminateReply::later: terminating_ = true; break;
    case TerminateReply::cancel: break;
    }
}

TQKavritApplicationDelegate::TerminateReply TQKavritApplicationDelegate::applicationShouldTerminate() {
    // Drops the event of an earlier quit, so that the test below looks at this attempt only.
    quitEvent_.reset();
    if (TQAnalyticsEvent::analyticsEnabled()) {
        const TQAnalyticsTrace& trace = TQAnalyticsTrace::sharedTrace();
        // The session length is divided by 60 and rounded: 150 gives 2.5 and is reported as 3,
        // while 80 gives 1.
        const auto minutes = std::int64_t(std::round(trace.sessionLength() / 60.0));
        quitEvent_ = TQAnalyticsEvent::postEventWithCategoryActionLabelValueDimensionsMetrics(
            QStringLiteral("general"), QStringLiteral("launch-quit"), QStringLiteral("quit"), minutes,
            trace.quitDimensions().get());
    }
    // Null when analytics are off or no event was made; there is nothing to wait for, and the quit
    // goes on at once.
    if (!quitEvent_) return TerminateReply::now;
    QTimer::singleShot(kTQQuitEventPollMilliseconds, this, [this] { checkQuitEventDone(); });
    return TerminateReply::later;
}

void TQKavritApplicationDelegate::checkQuitEventDone() {
    // Polls while the event is still sending and has not timed out. Success, failure and timeout
    // all end the wait the same way, so a lost connection delays the quit but does not prevent it.
    if (quitEvent_ && quitEvent_->isSending() && !quitEvent_->didTimeout()) {
        QTimer::singleShot(kTQQuitEventPollMilliseconds, this, [this] { checkQuitEventDone(); });
        return;
    }
    replyToApplicationShouldTerminate(true);
}

void TQKavritApplicationDelegate::replyToApplicationShouldTerminate(bool proceed) {
    // Cleared on both answers, so that after a refusal a later quit command is accepted again.
    terminating_ = false;
    if (!proceed) return;
    // The shutdown work runs before the event loop is told to stop, while the windows and managers
    // still exist.
    applicationWillTerminate();
    if (options_.terminate)
        options_.terminate();
    else
        QApplication::quit();
}

void TQKavritApplicationDelegate::applicationWillTerminate() {
    // The palettes' arrangement, the style sets, then the user hyphenation dictionary; the quick
    // index has no store yet. The windows close without asking again (mode 1 saves titled
    // documents).
    TQTPaletteManager::sharedManager().saveCurrentConfiguration();
    styleSets().storeStyleSets();
    TQHyphenationManager& hyphenation =
        options_.hyphenation ? *options_.hyphenation : TQHyphenationManager::sharedManager();
    Error error;
    // A failed save is logged and the shutdown continues, since stopping here would leave the
    // documents open and the preferences unsaved.
    if (!hyphenation.saveUserDictionary(&error))
        TQLog_imp(1, QStringLiteral("the user hyphenation dictionary was not stored: %1"), error.text());
    // Set before the first window closes, so that the closing below already happens under the
    // quitting rules.
    documents_.setTerminating(true);
    // The pointers are copied first because closing a window can change the controller's list, and
    // a loop running over that list would then be invalid.
    std::vector<TQKavritDocumentWindow*> windows;
    for (const auto& window : documents_.documents()) windows.push_back(window.get());
    for (TQKavritDocumentWindow* window : windows) window->close();
    // Last, so that settings changed by the palettes or by closing windows are written too.
    if (!defaults().synchronize()) TQLog_imp(1, QStringLiteral("the preferences were not stored"));
}

}  // namespace kavrit
