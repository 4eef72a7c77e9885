// The start-up sequence, the quit (documents asked, the analytics quit event waited for), the
// delegate's timers and menus, and the application controller's errors and settings.

#include "app/shell/TQAboutPanel.h"
#include "app/shell/TQAutoindentMenus.h"
#include "app/shell/TQKavritApplicationDelegate.h"
#include "app/shell/TQKavritShell.h"
#include "app/shell/TQShellDocumentManagers.h"
#include "app/shell/TQWelcomeWindow.h"

#include "app/index/IndexHooks.h"
#include "app/index/TQBibliographyPalette.h"
#include "app/palettes/TQStatisticsPalette.h"
#include "app/palettes/TQTPaletteManager.h"

#include "app/controls/TQZoomManager.h"
#include "app/services/TQKavritBorderlessWindow.h"
#include "app/services/TQMenuMnemonics.h"

#include "app/services/TQAttributesUIRegistry.h"
#include "app/styleui/TQStyleManagers.h"

#include "app/window/TQDocumentImports.h"
#include "app/window/TQDocumentPaletteClients.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQNoteManager.h"
#include "app/window/TQTemplateManager.h"
#include "app/window/tests/DialogDriving.h"
#include "app/window/tests/DocumentTestSupport.h"

#include "app/testing/TestShortcuts.h"
#include "app/testing/TestWindows.h"

#include "editing/TQTextEditor.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"
#include "layout/hyphenation/TQHyphenationManager.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QShowEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <set>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
// Set only where __has_feature exists and reports AddressSanitizer, so the leak interface header
// and the code that uses it further down are compiled together or not at all.
#define KAVRIT_LEAK_CHECKED 1
#endif
#endif
#ifndef KAVRIT_LEAK_CHECKED
// Defined as 0 instead of being left out, so the later #if has a value to read in every build.
#define KAVRIT_LEAK_CHECKED 0
#endif

namespace kavrit::documenttest {
namespace {

// Fixture with the managers, the document controller and the application controller of a shell,
// which counts or records what they report back. The delegate is not a member, because several
// tests have to write defaults or support files before makeDelegate() constructs it.
class Shell : public DocumentTest {
protected:
    // With analytics off a quit has no event to wait for, which lets the quit tests expect
    // termination at once. The switch is static, so a test that turns it on has to turn it off
    // again.
    void SetUp() override {
        DocumentTest::SetUp();
        TQAnalyticsEvent::setAnalyticsEnabled(false);
    }
    // Builds the delegate on the fixture's own objects and replaces termination by a counter, so a
    // test can quit several times and go on. The delegate refers to fixture members; as a local of
    // the test it is gone before they are.
    std::unique_ptr<TQKavritApplicationDelegate> makeDelegate() {
        auto delegate = std::make_unique<TQKavritApplicationDelegate>(
            documents, controller,
            TQKavritApplicationDelegateOptions{.defaults = &defaults,
                                               .supportFolder = &support,
                                               .terminate = [this] { ++terminations; },
                                               .hyphenation = &hyphenation});
        // The delegate is both sender and context, so the connection ends with it and the counter
        // stays with the fixture.
        QObject::connect(delegate.get(), &TQKavritApplicationDelegate::welcomeWindowWanted, delegate.get(),
                         [this] { ++welcomes; });
        // Connected before the caller starts launching, because the first step is already reported
        // during applicationDidFinishLaunching().
        QObject::connect(delegate.get(), &TQKavritApplicationDelegate::startupStepRan, delegate.get(),
                         [this](TQKavritStartupState s) { steps.push_back(s); });
        return delegate;
    }
    // Flattens a menu to its titles with "-" for a separator, so order, grouping and missing items
    // can be checked in one comparison. Submenus count as their title only.
    static std::vector<QString> titles(const QMenu& menu) {
        std::vector<QString> result;
        for (const QAction* action : menu.actions())
            result.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    }

    // The analytics context reads this through a lambda at every call, so a test moves time
    // forward by adding seconds to it instead of waiting.
    double now = 800'000'000;
    QNetworkAccessManager network;
    TQAnalyticsContext context{.defaults = &defaults, .now = [this] { return now; }, .network = &network};
    // Declared after the context, so it is destroyed first and the hook does not outlast the
    // object it points to.
    ScopedHook<TQAnalyticsContext*> bound{TQAnalyticsContext::hook(), &context};
    // The declaration order from here on matters: hyphenation and templates take the support
    // folder, and the document controller takes the templates, so each must be constructed before
    // its users and destroyed after them.
    TQApplicationSupportResourceManager support{path("support")};
    TQHyphenationManager hyphenation{support, {}};
    TQTemplateManager templates{
        {.factoryTemplatesFolder = path("factory"), .supportFolder = &support, .defaults = &defaults}};
    TQKavritDocumentController documents{
        host, {.defaults = &defaults, .templates = &templates, .documentOptions = options()}};
    // Errors are collected in shownErrors instead of being shown, so a test can check their
    // number, code and text.
    TQKavritAppController controller{
        documents, {.defaults = &defaults, .templates = &templates, .showError = [this](const Error& e) {
                        shownErrors.push_back(e);
                    }}};
    std::vector<Error> shownErrors;
    std::vector<TQKavritStartupState> steps;
    int welcomes = 0;
    int terminations = 0;
};

// The request for an untitled document comes while the sequence is still at Start. It has to be
// held until the welcome step, neither served early nor lost, and be served once.
TEST_F(Shell, TheStartUpSequenceRunsOneStateAPassAndServesTheUntitledRequestInItsStep) {
    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    delegate->applicationOpenUntitledFile();
    // Start runs inside the launch call itself; the remaining steps need passes of the event loop,
    // and none has run yet.
    EXPECT_EQ(steps, std::vector{TQKavritStartupState::Start});
    EXPECT_EQ(welcomes, 0);
    // The limit of 1000 passes turns a sequence that stalls into a failed comparison instead of a
    // hanging test.
    for (int pass = 0; pass < 1000 && delegate->startupState() != TQKavritStartupState::Done; ++pass) {
        const std::size_t before = steps.size();
        QCoreApplication::processEvents();
        // A pass may run no step at all, but two steps in one pass would break the spacing this
        // test is about.
        EXPECT_LE(steps.size(), before + 1) << "more than one step in a pass";
        if (steps.back() == TQKavritStartupState::ShowWelcomeWindow) EXPECT_EQ(welcomes, 1);
        // The comparison relies on the enumerators being declared in the order the steps run.
        if (steps.back() < TQKavritStartupState::ShowWelcomeWindow) EXPECT_EQ(welcomes, 0);
    }
    // Gives a step wrongly scheduled after Done the time to run, so it would show up in the exact
    // list compared next.
    QTest::qWait(5);
    EXPECT_EQ(steps, (std::vector{TQKavritStartupState::Start, TQKavritStartupState::ImportOldSettings,
                                  TQKavritStartupState::ShowWelcomeWindow, TQKavritStartupState::ShowCampaign,
                                  TQKavritStartupState::Done}));
    // After Done a request is served at once.
    delegate->applicationOpenUntitledFile();
    // The count went from 1 to 2 without another pass of the event loop.
    EXPECT_EQ(welcomes, 2);
    // A value outside the enumeration falls back to the name of the first state.
    EXPECT_EQ(stringFromKavritStartupSequenceState(99), u"kKSSS_Start");
    const std::vector<QString> menus = titles(delegate->mainMenu());
    // "xxx" is the title of the developer menu, which must be absent as long as its default is not
    // set.
    EXPECT_EQ(std::count(menus.begin(), menus.end(), u"xxx"), 0);
}

// Typing alone would leave an undo group open. The launched delegate closes it at the end of each
// pass, which makes edits of different passes separate undo steps.
TEST_F(Shell, AfterLaunchingEveryPassOfTheEventLoopClosesTheUndoGroupsOfThePass) {
    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    const auto document = newDocument();
    // Puts the insertion point at the start of the text, so startsWith below sees exactly what was
    // inserted.
    ASSERT_TRUE(
        document->documentModel().selectDocumentTextRange(TQDocumentTextRange::plainRange({0, 0}).get(), 0, false));
    TQTextEditor* editor = document->documentModel().editor().currentEventResponderEditor();
    ASSERT_TRUE(editor);
    // Two edits in two passes, neither continuing a typing run: two steps.
    for (const char* text : {"one ", "two "}) {
        document->documentModel().undoManager().setIgnoreNextLeaveOpen(true);
        editor->insertStringAtSelection(QString::fromLatin1(text));
        // A pass ends when the event loop waits for events, as the program's does between them.
        QEventLoop pass;
        // A nested loop that sleeps for up to 20 ms is used because processEvents() returns
        // without waiting, and the wait is what marks the end of a pass.
        QTimer::singleShot(20, &pass, &QEventLoop::quit);
        pass.exec();
    }
    // Level 0 means that no group is open, so the undo below starts from a finished step.
    EXPECT_EQ(document->documentModel().undoManager().undoManager()->groupingLevel(), 0) << "closed by the beat";
    document->undo();
    // One undo takes back "two " and leaves "one ". Had both edits shared a group, neither would
    // remain.
    EXPECT_TRUE(text(*document).startsWith(u"one ")) << text(*document).left(20).toStdString();
    EXPECT_FALSE(text(*document).startsWith(u"one two "));
}

// The default is written before the delegate is made, so the menu bar is built with it in place.
TEST_F(Shell, TheDeveloperMenuNeedsItsDefault) {
    defaults.setBoolForKey(true, QStringLiteral("ShowFakeUserMenu"));
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    const std::vector<QString> menus = titles(delegate->mainMenu());
    // Without two menus the index size() - 2 below would wrap around, so the test stops here.
    ASSERT_GE(menus.size(), 2u);
    EXPECT_EQ(menus[menus.size() - 2], u"xxx") << "before Help, which stays last";
    EXPECT_EQ(menus.back(), u"&Help");
}

// The delegate listens to the defaults as a whole: no call of the test tells it what changed, and
// the timer and the variables menu still have to follow each write.
TEST_F(Shell, AnyDefaultsChangeChecksTheBackupTimerAndRebuildsTheVariables) {
    auto delegate = makeDelegate();
    defaults.setBoolForKey(true, kTQAutoBackupEnabledKey);
    defaults.setDoubleForKey(45, kTQAutoBackupIntervalKey);
    ASSERT_TRUE(delegate->autoBackupTimer());
    // 45 minutes × 60 × 1000 = 2,700,000 ms.
    EXPECT_EQ(delegate->autoBackupTimer()->interval(), 2'700'000);
    // The address is kept to show that an unrelated change does not replace the timer, which would
    // start its interval anew and could put a backup off again and again.
    const QTimer* running = delegate->autoBackupTimer();
    defaults.setStringForKey(QStringLiteral("x"), QStringLiteral("unrelated"));
    EXPECT_EQ(delegate->autoBackupTimer(), running) << "an unchanged interval keeps its timer";
    // Hand-edited intervals are kept within 1-60 minutes.
    defaults.setDoubleForKey(0, kTQAutoBackupIntervalKey);
    // The stored 0 is raised to one minute, 60,000 ms; a timer with interval 0 would fire on every
    // pass of the event loop.
    EXPECT_EQ(delegate->autoBackupTimer()->interval(), 60'000);
    defaults.setBoolForKey(false, kTQAutoBackupEnabledKey);
    // Switching backups off leaves no timer object, not a stopped one.
    EXPECT_FALSE(delegate->autoBackupTimer());

    // The full list of default names is taken and one entry replaced, so the test can tell the
    // changed name from those that must keep their default.
    QStringList names = TQKavritAppController::defaultCustomVariableNames();
    names[0] = QStringLiteral("Headline");
    auto stored = Array::make();
    for (const QString& name : names) stored->addObject(box(name));
    defaults.setObjectForKey(stored, kTQCustomVariableNames);
    const QList<QAction*> items = delegate->documentVariablesMenu().actions();
    ASSERT_EQ(items.size(), kTQDocumentVariableCount);
    EXPECT_EQ(items[0]->text(), u"Headline");
    // The characters count down from U+F7FF by the item's index: item 19 has 0xF7FF − 0x13 =
    // 0xF7EC.
    EXPECT_EQ(items[0]->data().toString(), QString(QChar(0xF7FF)));
    EXPECT_EQ(items[19]->data().toString(), QString(QChar(0xF7EC)));
    // The twentieth name was not changed and still reads as its default, numbered from 1.
    EXPECT_EQ(items[19]->text(), u"Variable #20");
}

// The menu is checked after an open and after a clear, without being rebuilt by the test in
// between.
TEST_F(Shell, OpenRecentFollowsTheRecentDocuments) {
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    const QString file = copyOfGenerated("recent.kavrit");
    Error error;
    ASSERT_TRUE(documents.openDocumentWithContentsOfURL(file, false, &error)) << error.text().toStdString();
    EXPECT_EQ(titles(delegate->recentMenu()), (std::vector<QString>{"recent.kavrit", "-", "Clear Menu"}));
    // "Clear Menu" is the last item. Triggering it empties the list, yet the separator and the
    // item itself remain.
    delegate->recentMenu().actions().back()->trigger();
    EXPECT_EQ(titles(delegate->recentMenu()), (std::vector<QString>{"-", "Clear Menu"}));
}

// Covers the cases a folder scan has to tell apart: a folder with documents, one without, and a
// folder whose own name has a document's extension.
TEST_F(Shell, TheFileMenuListsTheSupportFoldersDocuments) {
    const QString folder = path("support/File Menu Items");
    QDir().mkpath(folder + "/Letters");
    QDir().mkpath(folder + "/Empty");
    // A document may be a folder on disk. This one has to be listed as a single document, although
    // it holds another matching name.
    QDir().mkpath(folder + "/Report.kavrit/Inner.kavrit");
    QFile::copy(generatedDocument(), folder + "/Letters/One.kavrit");
    auto delegate = makeDelegate();
    QMenu menu;
    delegate->addItemsWithExtensions({"kavrit", "kavtem"}, folder, menu, TQCommandId::OpenKavritFile, true);
    // "Empty" is left out because nothing in it matches, and the separator in front divides the
    // new items from whatever the menu held before.
    EXPECT_EQ(titles(menu), (std::vector<QString>{"-", "Letters", "Report.kavrit"}));
    ASSERT_TRUE(menu.actions()[1]->menu());
    // The subfolder became a submenu whose item keeps the file's extension.
    EXPECT_EQ(titles(*menu.actions()[1]->menu()), std::vector<QString>{"One.kavrit"});
}

// The same key is wanted by two menus, and a key bound twice would fire neither item. So it has to
// move from one to the other as autoindent is switched.
TEST_F(Shell, TheLevelKeysBelongToAutoindentWhileItIsOnElseToTheListItems) {
    std::vector<QString> sent;
    // Catches the commands the Auto Indent items send, so the last check can name the command
    // without a palette.
    const ScopedHook<TQAutoindentTarget> palette{
        TQAutoindentTargetHook(), [&](TQCommandId command) { sent.push_back(TQCommandSelector(command)); }};
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    TQAutoindentMenus& menus = delegate->autoindentMenus();
    // The Format menu is found by the List item it contains, which keeps the search independent of
    // its title and position.
    QMenu* format = nullptr;
    for (QAction* action : delegate->mainMenu().actions())
        if (action->menu() && action->menu()->actions().contains(menus.listMenuItem())) format = action->menu();
    ASSERT_TRUE(format);
    // Tells an item without a key, which gives an empty string, from an item that is not there.
    const auto shortcut = [](const QMenu& menu, const QString& title) {
        for (const QAction* action : menu.actions())
            if (action->text() == title) return action->shortcut().toString();
        return QStringLiteral("(no item)");
    };
    const QMenu& list = *menus.listMenuItem()->menu();
    struct Case {
        bool on;
        const char* increase;  // the List item's key
        const char* indent;    // the Auto Indent item's key
    };
    // On, off and on again: the third case shows that the item and its keys come back after having
    // been removed.
    for (const Case& c : {Case{true, "", "Ctrl+]"}, Case{false, "Ctrl+]", "(no item)"}, Case{true, "", "Ctrl+]"}}) {
        SCOPED_TRACE(c.on);
        delegate->configureMenuForAutoindentOn(c.on);
        EXPECT_EQ(shortcut(list, QStringLiteral("Increase One Level")), QString::fromLatin1(c.increase));
        EXPECT_EQ(bool(menus.autoindentMenuItem()), c.on);
        // With autoindent off there is no Auto Indent item, so the checks that use its pointer are
        // left out.
        if (!c.on) continue;
        // The List item has to be the direct neighbour. value() gives null past the end, so a
        // missing neighbour fails the comparison instead of ending the program.
        const qsizetype at = format->actions().indexOf(menus.autoindentMenuItem());
        EXPECT_EQ(format->actions().value(at + 1), menus.listMenuItem()) << "just before the List item";
        EXPECT_EQ(shortcut(*menus.autoindentMenuItem()->menu(), QStringLiteral("Indent Level")),
                  QString::fromLatin1(c.indent));
    }
    // The same state again changes nothing: the item stays.
    QAction* item = menus.autoindentMenuItem();
    // The same pointer afterwards shows that the item was kept, not removed and made again.
    delegate->configureMenuForAutoindentOn(true);
    EXPECT_EQ(menus.autoindentMenuItem(), item);
    // An empty string here means the item exists and has no key; a missing item would give "(no
    // item)".
    EXPECT_EQ(shortcut(list, QStringLiteral("Reset list")), QString());
    menus.autoindentMenuItem()->menu()->actions()[3]->trigger();
    EXPECT_EQ(sent, std::vector<QString>{"autoIndentKeepSameLevel:"});
}

// Follows images from the support folder to the menu and from there into a document, with a
// subfolder and a file of another kind beside them.
TEST_F(Shell, InsertMenuImagesOfTheSupportFolderGoIntoTheCurrentDocument) {
    const QString folder = path("support/Insert Menu Items");
    QDir().mkpath(folder + "/Logos");
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The extension in capitals checks that the case of a file name does not hide an image.
    ASSERT_TRUE(picture.save(folder + "/Stamp.PNG"));
    ASSERT_TRUE(picture.save(folder + "/Logos/Round.jpg"));
    QFile notes(folder + "/notes.txt");
    // A text file in the same folder, which must not turn up among the items.
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    auto delegate = makeDelegate();
    // Taken before the managers fill the menu, so its fixed items can be cut off and the
    // comparison covers just what was added.
    const std::vector<QString> before = titles(delegate->insertMenu());
    delegate->initManagersAndWarmupCaches();
    std::vector<QString> added = titles(delegate->insertMenu());
    added.erase(added.begin(), added.begin() + qsizetype(before.size()));
    // The file notes.txt is missing from the list, the subfolder is there by name, and a separator
    // divides them from the fixed items.
    EXPECT_EQ(added, (std::vector<QString>{"-", "Logos", "Stamp.PNG"}));

    Error error;
    // Opened after the menu was built: the item has to look for the current document when it is
    // triggered, not when it is made.
    TQKavritDocumentWindow* window =
        documents.openDocumentWithContentsOfURL(copyOfGenerated("i.kavrit"), false, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    // The last item is Stamp.PNG. An inserted image counts as one graphic object character in the
    // text.
    delegate->insertMenu().actions().back()->trigger();
    EXPECT_EQ(text(window->document()).count(QChar(TQGraphicObjectCharacter)), 1);
}

// Checks the fixed layout of the menu by index and then one option through a full round: item,
// document option and tick.
TEST_F(Shell, TheViewMenuTogglesTheFrontWindowsViewOptions) {
    auto delegate = makeDelegate();
    QMenu& show = delegate->viewMenu();
    const std::vector<QString> items = titles(show);
    // The window's items, then the Show items from Spaces on, then the Zoom submenu.
    ASSERT_EQ(items.size(), 37u);
    EXPECT_EQ(items.back(), u"&Zoom");
    // Comparing the menu's address shows that the shared menu is used, not a copy that could fall
    // out of step with it.
    EXPECT_EQ(show.actions().back()->menu(), TQZoomManager::sharedManager().menu()) << "the shared zoom manager's";
    EXPECT_EQ(items[0], u"Page View");
    // The Show items begin at index 14, so the two sums below name positions within that group: 17
    // is its separator and 25 the item for all characters.
    EXPECT_EQ(items[14], u"Spaces");
    EXPECT_EQ(items[14 + 3], u"-");
    EXPECT_EQ(items[14 + 11], u"All Invisible Characters");
    QAction* spaces = show.actions()[14];
    // No window: nothing answers.
    QMetaObject::invokeMethod(&show, "aboutToShow");
    // The state is refreshed by aboutToShow, which the test emits itself so that no menu has to
    // pop up.
    EXPECT_FALSE(spaces->isEnabled());
    QMetaObject::invokeMethod(&show, "aboutToHide");

    Error error;
    TQKavritDocumentWindow* window =
        documents.openDocumentWithContentsOfURL(copyOfGenerated("v.kavrit"), false, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    // Kept to compare with afterwards, since the document may open with the option on or off.
    const std::uint32_t before = window->document().documentModel().documentViewOptions();
    spaces->trigger();
    // The exclusive or leaves the bits that differ. The result 1 means that the lowest bit was
    // flipped and the other options stayed as they were.
    EXPECT_EQ(window->document().documentModel().documentViewOptions() ^ before, 0x1u);
    QMetaObject::invokeMethod(&show, "aboutToShow");
    EXPECT_TRUE(spaces->isEnabled());
    // If the bit was clear before, the trigger set it and the item is ticked; if it was set, the
    // tick is gone.
    EXPECT_EQ(spaces->isChecked(), !(before & 0x1));
}

// The titles are compared with their "&", so a changed mnemonic fails here as well as a changed
// order.
TEST_F(Shell, TheMenuBarRunsFileEditViewInsertNotesBibliographyFormatStylesReviewMarkersPalettesHelp) {
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    EXPECT_EQ(titles(delegate->mainMenu()),
              (std::vector<QString>{"&File", "&Edit", "&View", "&Insert", "No&tes", "&Bibliography", "F&ormat",
                                    "&Styles", "&Review", "&Markers", "&Palettes", "&Help"}));
    // The style menus first, then the style sets of the delegate's support folder.
    QMenu& styles = delegate->stylesMenu();
    // The style items are built as the menu shows, so the signal has to come before the titles are
    // read.
    QMetaObject::invokeMethod(&styles, "aboutToShow");
    const std::vector<QString> items = titles(styles);
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(std::vector<QString>(items.begin(), items.begin() + 4),
              (std::vector<QString>{"Character Style", "Paragraph Style", "Section Style", "Page Style"}));
    // The part after the tab is shown as the key of the item; it belongs to the text and not to a
    // QAction shortcut.
    EXPECT_EQ(items.back(), u"Edit style sets...\tCtrl+Shift+A");
    EXPECT_TRUE(QDir(path("support")).exists(QStringLiteral("Style Sets")));
    // The File menu's commands come from the registry, with their keys.
    const QList<QAction*> file = delegate->fileMenu().actions();
    TQCommandRegistry& registry = delegate->commandRegistry();
    // The menu has to hold the registry's own action objects. A copy with the same title would
    // miss later changes of state or shortcut.
    for (const TQCommandId command :
         {TQCommandId::NewDocument, TQCommandId::OpenDocument, TQCommandId::PerformClose, TQCommandId::SaveDocument,
          TQCommandId::SaveDocumentAs, TQCommandId::PrintDocument, TQCommandId::Terminate})
        EXPECT_TRUE(file.contains(registry.action(command))) << TQCommandInfoOf(command).selector;
    EXPECT_EQ(file.back(), registry.action(TQCommandId::Terminate)) << "Quit last";
    // Compared with Qt's standard key, so the check follows the platform's own binding for Undo.
    EXPECT_EQ(registry.action(TQCommandId::Undo)->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(registry.action(TQCommandId::Undo)->text(), u"Undo") << "no key typed into the title";
}

// Typing, Ctrl+Z and Ctrl+S in a real window whose menu bar is hidden, the focus in the document
// view: the registry's actions, added to the window, reach their commands.
TEST_F(Shell, TheCommandsKeysWorkInTheWindowWithTheMenuBarHidden) {
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    const QString file = copyOfGenerated("keys.kavrit");
    Error error;
    TQKavritDocumentWindow* window = documents.openDocumentWithContentsOfURL(file, false, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    delegate->installMenus(*window);
    // Looked up by object name because the window is the only thing the test has been given.
    auto* bar = window->findChild<QMenuBar*>(QStringLiteral("menuBar"));
    ASSERT_TRUE(bar);
    window->show();
    window->activateWindow();
    // Shortcuts go to the active window, so without activation the key clicks below would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    bar->hide();
    window->view().setFocus();
    const QString before = text(window->document());

    QTest::keyClicks(&window->view(), QStringLiteral("xyz"));
    // Keys are queued by the view; flushing applies them before the text is read.
    window->view().flushEventQueue();
    ASSERT_EQ(text(window->document()).size(), before.size() + 3);
    QTest::keyClick(&window->view(), Qt::Key_Z, Qt::ControlModifier);
    // One Ctrl+Z takes back three characters, so a run of typing is one undo step.
    EXPECT_EQ(text(window->document()), before) << "Ctrl+Z undid the typing";
    // A fresh edit after the undo, so that Ctrl+S has something to save.
    QTest::keyClicks(&window->view(), QStringLiteral("q"));
    window->view().flushEventQueue();
    ASSERT_TRUE(window->document().isDocumentEdited());
    QTest::keyClick(&window->view(), Qt::Key_S, Qt::ControlModifier);
    // The save may finish after the key click returns. The loop polls up to 50 times, 10 ms apart,
    // and ends as soon as the document is no longer edited.
    for (int turn = 0; turn < 50 && window->document().isDocumentEdited(); ++turn) QTest::qWait(10);
    EXPECT_FALSE(window->document().isDocumentEdited()) << "Ctrl+S saved it";
}

// A menu item whose command nothing answers yet is disabled, never inert: with a document open,
// the items of the menu bar that no responder answers are these, and they are disabled.
TEST_F(Shell, AnItemOfACommandNotBuiltYetIsDisabled) {
    // The managers are initialised first, so the walk below meets the filled menus.
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    Error error;
    TQKavritDocumentWindow* window =
        documents.openDocumentWithContentsOfURL(copyOfGenerated("u.kavrit"), false, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    TQCommandRegistry& registry = delegate->commandRegistry();
    // Collects selectors instead of counting, so a failure names the commands concerned.
    std::vector<std::string> unanswered;
    // Held in a std::function because the walk calls itself for submenus, which a plain lambda
    // cannot do by name.
    std::function<void(QMenu&)> visit = [&](QMenu& menu) {
        // Items are enabled or disabled as their menu shows, so the signal has to come before the
        // state is read.
        emit menu.aboutToShow();
        for (QAction* action : menu.actions()) {
            if (action->menu()) visit(*action->menu());
            const std::optional<TQCommandId> command = TQCommandRegistry::commandOfAction(action);
            // Skips items without a command and those that are not the registry's action for their
            // command; their state is not decided by the responder chain in the way checked here.
            if (!command || registry.actionForCommand(*command) != action) continue;
            // A responder that takes the command settles the item, whether or not it is enabled at
            // the moment.
            if (window->responderChain().targetForCommand(*command)) continue;
            unanswered.push_back(TQCommandInfoOf(*command).selector);
            EXPECT_FALSE(action->isEnabled()) << TQCommandInfoOf(*command).selector;
        }
        emit menu.aboutToHide();
    };
    for (QAction* menu : delegate->mainMenu().actions()) visit(*menu->menu());
    // Sorted so the comparison does not depend on the order of the menus.
    std::sort(unanswered.begin(), unanswered.end());
    // The expected list is empty: with a document open, a registry command in the menu bar that
    // finds no target fails the test.
    EXPECT_EQ(unanswered, (std::vector<std::string>{}));
}

// Every menu title has an Alt key of its own; in every menu, as it shows, its items have keys no
// other item of the menu has, and an item without one has no character left to take.
TEST_F(Shell, EveryMenuOfTheMenuBarHasItsOwnMnemonicsAndItsItemsTheirs) {
    // The document window opened below gives the menus a front document, so they are checked as a
    // user working in a document sees them.
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    Error error;
    TQKavritDocumentWindow* window =
        documents.openDocumentWithContentsOfURL(copyOfGenerated("m.kavrit"), false, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    // Goes through the items twice: the second pass asks whether a letter is still free, which is
    // known only once the first has gathered every key in use.
    const auto expectOwnKeys = [](const QString& where, const std::vector<QAction*>& items) {
        std::set<QChar> taken;
        for (const QAction* item : items) {
            const QChar key = TQMnemonicOfTitle(item->text());
            if (key.isNull()) continue;
            // Keys are compared without regard to case, as "&Save" and "&style" would both answer
            // to Alt+S.
            EXPECT_TRUE(taken.insert(key.toCaseFolded()).second)
                << where.toStdString() << ": " << item->text().toStdString() << " repeats its key";
        }
        for (const QAction* item : items) {
            // An item without a key passes only when each letter and digit of its title is taken
            // by another item.
            if (!TQMnemonicOfTitle(item->text()).isNull()) continue;
            // A key shown after a tab is no part of the title.
            for (const QChar c : item->text().section(u'\t', 0, 0))
                EXPECT_FALSE(c.isLetterOrNumber() && !taken.contains(c.toCaseFolded()))
                    << where.toStdString() << ": " << item->text().toStdString() << " could take "
                    << QString(c).toStdString();
        }
    };
    // Copied into a vector because the menu bar's titles are checked by the same function as the
    // items of each menu.
    std::vector<QAction*> titles;
    for (QAction* title : delegate->mainMenu().actions()) titles.push_back(title);
    expectOwnKeys(QStringLiteral("the menu bar"), titles);
#if KAVRIT_LEAK_CHECKED
    // Qt keeps the fontconfig pattern of each fallback font it tried for a character the menu font
    // lacks (a style menu's black diamond) in its thread's font cache, past the leak check at exit.
    const __lsan::ScopedDisabler qtFallbackPatterns;
#endif
    std::function<void(QMenu&, const QString&)> visit = [&](QMenu& menu, const QString& where) {
        emit menu.aboutToShow();
        QShowEvent shown;
        // The event is sent directly, without a popup, to reach code that finishes the titles when
        // the menu receives its show event.
        QCoreApplication::sendEvent(&menu, &shown);
        std::vector<QAction*> items;
        // Separators, hidden items and items without text show no title, so they neither need a
        // key nor take one.
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->isVisible() && !action->text().isEmpty()) items.push_back(action);
        expectOwnKeys(where, items);
        // The path grows on the way down, as in "&File > Open Recent", and tells a failure in one
        // submenu from the same title elsewhere.
        for (QAction* action : items)
            if (action->menu()) visit(*action->menu(), where + QStringLiteral(" > ") + action->text());
        emit menu.aboutToHide();
    };
    for (QAction* title : titles) visit(*title->menu(), title->text());
}

// Every key bound once where it is active: in the document window with its menu bar, the welcome
// window and the palettes, and in each dialog or window a menu item of the menu bar opens ("...",
// the bibliography's through its palette) while it shows. Qt fires neither of two clashing
// shortcuts.
// Its own suite: its test run reads the end-to-end programs' leak suppressions (CMakeLists.txt).
class ShellShortcuts : public Shell {};

// Shows the windows that can be open together, looks for clashes among them, then opens every
// dialog it can reach from the menus and looks again while each one shows.
TEST_F(ShellShortcuts, NoTwoShortcutsShareAKeyWhereBothAreActive) {
    // Set before the delegate is made, so the menu items for the bibliography find their palette
    // from the start.
    const ScopedHook<TQBibliographyPaletteGetter> bibliography{TQBibliographyPaletteHook(),
                                                               &TQBibliographyPalette::sharedPalette};
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    Error error;
    TQKavritDocumentWindow* window =
        documents.openDocumentWithContentsOfURL(copyOfGenerated("shortcuts.kavrit"), false, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    delegate->installMenus(*window);
    // Empty thumbnails keep the recent list from having to produce pictures, which do not matter
    // here.
    TQWelcomeWindow welcome(documents, {.thumbnails = [](const QString&, int) { return QImage(); }});
    welcome.show();
    for (QWidget* palette : TQTPaletteManager::sharedManager().paletteWindows()) palette->show();
    window->show();
    window->activateWindow();
    // Which bindings count depends on the active window, so the test cannot go on without
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QStringList clashes;
    // A clash between two windows that stay open would turn up again under each dialog. It is
    // reported once, under the place where it was first seen.
    QSet<QString> seen;
    const auto check = [&](const QString& where) {
        for (const QString& clash : windowtest::shortcutClashes(windowtest::applicationShortcutBindings()))
            if (!seen.contains(clash)) {
                seen.insert(clash);
                clashes << QStringLiteral("%1: %2").arg(where, clash);
            }
    };
    check(QStringLiteral("the windows"));
    std::vector<QAction*> openers;
    // The items are gathered before the first one is triggered, so opening dialogs cannot change a
    // menu while it is being walked.
    std::function<void(QMenu&)> collect = [&](QMenu& menu) {
        emit menu.aboutToShow();
        for (QAction* action : menu.actions()) {
            // A submenu is entered and is not itself an opener. Among the rest, the three dots at
            // the end mark the items that open a dialog or window.
            if (action->menu())
                collect(*action->menu());
            else if (action->isEnabled() && action->text().endsWith(u"..."))
                openers.push_back(action);
        }
        emit menu.aboutToHide();
    };
    for (QAction* menu : delegate->mainMenu().actions()) collect(*menu->menu());
    // Guards against a walk that finds next to nothing, after which the loop below would pass
    // without having checked a thing.
    ASSERT_GT(openers.size(), 10u);
    for (QAction* opener : openers) {
        const QString title = opener->text();
        QList<QWidget*> shown;
        // The windows already on screen are noted, so what the item opens can be told from them
        // afterwards.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) shown << w;
        // A modal window is checked and closed as soon as it shows, one that refuses hidden.
        QPointer<QWidget> closing;
        // trigger() does not return while a modal dialog runs its own event loop. The timer fires
        // inside that loop, and is the one place from which the dialog can be checked and closed.
        QTimer closer;
        // Interval 0 fires on each pass of the event loop, so the dialog is met soon after it
        // shows.
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            // Met a second time, the window has refused to close and is hidden, as otherwise the
            // trigger would not return. The guarded pointer becomes null when a window is deleted,
            // so a new one at the same address is not mistaken for it.
            if (modal == closing) return modal->hide();
            closing = modal;
            check(QStringLiteral("%1 (%2)").arg(title, modal->windowTitle()));
            // A dialog is rejected, so it ends as if cancelled and applies nothing to the
            // document.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        closer.start();
        // The previous dialog may have left another window active, and the item has to act on the
        // document window.
        window->activateWindow();
        // An earlier opener may have changed the item's state, and QAction::trigger() does nothing
        // on a disabled action.
        opener->setEnabled(true);
        opener->trigger();
        // Leaves time for a window that is not modal to appear; such a window is not handled by
        // the timer.
        QTest::qWait(20);
        closer.stop();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !shown.contains(w) && !qobject_cast<QMenu*>(w)) {
                // What is new on screen now is a window without a modal loop. It is checked while
                // visible and closed before the next opener, so two such windows do not add up to
                // a clash.
                check(QStringLiteral("%1 (%2)").arg(title, w->windowTitle()));
                w->close();
            }
    }
    // The clashes are joined into the message, one on a line, so a failure shows where each was
    // found.
    EXPECT_EQ(clashes, QStringList{}) << clashes.join(u'\n').toStdString();
}

// A document closed and opened again leaves no binding behind: its new window, its menu bar with
// every menu shown once (the Styles menu builds its items as it shows) and the palettes bind every
// key once, as the first window did.
TEST_F(ShellShortcuts, AfterACloseAndAReopenEveryKeyIsBoundOnce) {
    // The registry and the menus live on in the delegate while the windows come and go, which is
    // where a binding could be left behind.
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    // The program's shell binds these commands' keys in every window.
    for (const TQCommandId command :
         {TQCommandId::ShowStyleSetsEditorWindow, TQCommandId::EditCharacterStyle, TQCommandId::EditParagraphStyle,
          TQCommandId::EditSectionStyle, TQCommandId::EditPageStyle})
        delegate->commandRegistry().action(command);
    // Shows every menu once, submenus included, because some create their items and shortcuts at
    // that moment.
    std::function<void(QMenu&)> showAll = [&](QMenu& menu) {
        emit menu.aboutToShow();
        for (QAction* action : menu.actions())
            if (action->menu()) showAll(*action->menu());
        emit menu.aboutToHide();
    };
    for (QWidget* palette : TQTPaletteManager::sharedManager().paletteWindows()) palette->show();
    const QString file = copyOfGenerated(QStringLiteral("reopened.kavrit"));
    // Used for both rounds, so the second window goes through the same steps as the first. A
    // failed open returns null and is left to the caller's ASSERT: the macro itself cannot be used
    // in a function that returns a value.
    const auto open = [&] {
        Error error;
        TQKavritDocumentWindow* window = documents.openDocumentWithContentsOfURL(file, true, &error);
        EXPECT_TRUE(window) << error.text().toStdString();
        if (!window) return window;
        delegate->installMenus(*window);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        for (QAction* menu : delegate->mainMenu().actions()) showAll(*menu->menu());
        return window;
    };
    // Joined to one string, so the comparison with "" prints the clashes when it fails.
    const auto clashes = [] {
        return windowtest::shortcutClashes(windowtest::applicationShortcutBindings()).join(u'\n').toStdString();
    };
    // The guarded pointer becomes null when the window is deleted, which is what the wait below
    // looks for.
    QPointer<TQKavritDocumentWindow> first = open();
    ASSERT_TRUE(first);
    // The first round has to be free of clashes, or the second would say nothing about what the
    // reopening left behind.
    EXPECT_EQ(clashes(), "");
    first->close();
    // The window may be deleted later than close() returns, so the event loop runs for up to three
    // seconds. Opening before that would count the keys of both windows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 3000)) << "the closed window is freed";
    TQKavritDocumentWindow* second = open();
    ASSERT_TRUE(second);
    EXPECT_EQ(clashes(), "");
}

// Blocking replaces the clients of the palettes, and the calls nest. The test goes through one
// block, a nested one, one unblock too many and a new registration.
TEST_F(Shell, BlockingLeavesThePalettesTheBlockerOrNoClient) {
    struct TableClient final : TQFrontClient {};
    // Has just enough code to be registered: the registry is asked which client it holds, and the
    // methods do nothing.
    struct CharacterClient final : TQCharacterAttributesUIClient {
        bool supportsNilCharacterAttributes() const override { return false; }
        Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() override { return nullptr; }
        void setCurrentCharacterAttribute(const QString&, const ObjectRef&) override {}
        void setMainFontFamily(const QString&) override {}
        void setSecondaryFontFamily(const QString&) override {}
        void convertCurrentFontFaceToBold(bool) override {}
        void convertCurrentFontFaceToItalic(bool) override {}
        void setOpentypeFeatureBits(std::uint32_t, std::uint32_t) override {}
    };
    TQAttributesUIRegistry& registry = TQAttributesUIRegistry::shared();
    TableClient table;
    // Two clients of one family, so that an older one could come to the front if blocking removed
    // the newest only.
    CharacterClient older;
    CharacterClient character;
    registry.registerFrontClient(TQFrontClientFamily::Table, &table);
    registry.registerFrontClient(TQFrontClientFamily::Character, &older);
    registry.registerFrontClient(TQFrontClientFamily::Character, &character);
    // The cross-reference palette stands for the document's palettes, which lose their client too.
    struct ReferenceClient final : TQCrossReferencePaletteClient {
        bool canInsertCrossReferences() override { return true; }
        void insertBookmark() override {}
        void insertReference() override {}
        void findNextReference(TQReferenceFindKind) override {}
        void findPreviousReference(TQReferenceFindKind) override {}
    } references;
    TQCrossReferencePalette::sharedPalette().registerFrontClient(&references);
    // A reference to the shared manager, so the checks below see its client change as the blocks
    // come and go.
    TQStyleMenuManager& characterStyles = TQStyleMenuManager::shared(TQStyleMenuKind::character);
    controller.blockAllManagersAndPalettes();
    EXPECT_EQ(TQCrossReferencePalette::sharedPalette().frontClient(), nullptr);
    // The table family gets no blocker and simply has no client, unlike the character family in
    // the next check.
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Table), nullptr);
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character), &controller.dummyBlockerEditor());
    EXPECT_EQ(registry.clients(TQFrontClientFamily::Character).size(), 1u) << "no client left behind the blocker";
    EXPECT_EQ(TQStatisticsPalette::sharedPalette().frontClient(), nullptr);
    ASSERT_TRUE(characterStyles.frontClient());
    EXPECT_TRUE(characterStyles.frontClient()->isBlocker());
    // Of the style menus, the character one has the blocker while the paragraph one has no client.
    EXPECT_EQ(TQStyleMenuManager::shared(TQStyleMenuKind::paragraph).frontClient(), nullptr);
    // An editor opened from a blocking window: its end leaves the block of the window in place.
    controller.blockAllManagersAndPalettes();
    // Two blocks and one unblock leave one block standing, so the blocker must still be in front.
    controller.unblockAllManagersAndPalettes();
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character), &controller.dummyBlockerEditor());
    EXPECT_TRUE(characterStyles.frontClient());
    controller.unblockAllManagersAndPalettes();
    // The second unblock ends the last block. The earlier clients are not put back from the
    // registry; it stays empty until one registers.
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character), nullptr);
    EXPECT_EQ(characterStyles.frontClient(), nullptr);
    // The count is already zero and has to stay there. If it went to −1, the block that follows
    // would only bring it back to zero and have no effect.
    controller.unblockAllManagersAndPalettes();
    controller.blockAllManagersAndPalettes();
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character), &controller.dummyBlockerEditor())
        << "an unblock too many is no credit";
    controller.unblockAllManagersAndPalettes();
    // The next editor to gain the focus registers again.
    registry.registerFrontClient(TQFrontClientFamily::Character, &character);
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character), &character);
    // The registry is shared by the tests and the client is a local variable, so it must be taken
    // out before it goes.
    registry.resignFrontClient(TQFrontClientFamily::Character, &character);
}

// A modal editor's end gives the palettes back to the document they showed at once, its text
// editor's selection included, though no window is active after the editor's window went (as with
// no window manager): the first of two windows, not the last opened.
TEST_F(Shell, AfterABlockThePalettesShowTheirDocumentAgainAtOnce) {
    // Installed through a hook for this test alone, so that the shared palettes follow the
    // documents opened here.
    TQShellDocumentManagers managers;
    const ScopedHook<TQKavritDocumentManagers*> bound{TQKavritDocumentManagers::hook(), &managers};
    TQAttributesUIRegistry& registry = TQAttributesUIRegistry::shared();
    // Connects the text editors to the same registry the checks read.
    const ScopedHook<TQAttributesUIManagers> editorManagers{TQAttributesUIManagersHook(), registry.editorManagers()};
    Error error;
    TQKavritDocumentWindow* window =
        documents.openDocumentWithContentsOfURL(copyOfGenerated(QStringLiteral("blocked.kavrit")), true, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    // A second document, opened last, so that giving the palettes back to the most recent one
    // would be noticed.
    TQKavritDocumentWindow* other =
        documents.openDocumentWithContentsOfURL(copyOfGenerated(QStringLiteral("other.kavrit")), true, &error);
    ASSERT_TRUE(other) << error.text().toStdString();
    // Focus goes to the first window, which makes its editor the client that has to return after
    // the block.
    ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
    TQFrontClient* character = registry.frontClient(TQFrontClientFamily::Character);
    TQFrontClient* paragraph = registry.frontClient(TQFrontClientFamily::Paragraph);
    // Both must be set, since comparing null with null after the block would pass without meaning
    // anything.
    ASSERT_TRUE(character && paragraph);
    TQCrossReferencePaletteClient* references = TQCrossReferencePalette::sharedPalette().frontClient();
    ASSERT_TRUE(references);
    ASSERT_EQ(TQStatisticsPalette::sharedPalette().frontClient(), &window->document());
    controller.blockAllManagersAndPalettes();
    // Confirms that the block took effect; otherwise the checks after it would hold without any
    // restoring.
    ASSERT_NE(registry.frontClient(TQFrontClientFamily::Character), character);
    {  // The modal editor's window, active while it runs.
        QDialog editor;
        editor.show();
        ASSERT_TRUE(windowtest::showAndFocus(&editor));
        editor.hide();
    }
    controller.unblockAllManagersAndPalettes();
    // No event is processed between the unblock and these checks, so the clients have to be back
    // when the call returns.
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character), character);
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Paragraph), paragraph);
    EXPECT_EQ(TQCrossReferencePalette::sharedPalette().frontClient(), references);
    EXPECT_EQ(TQStatisticsPalette::sharedPalette().frontClient(), &window->document());
    // One answer for each of the two windows closed below.
    host.answers = {kTQAlertSecondButtonReturn, kTQAlertSecondButtonReturn};  // Don't Save
    other->close();
    window->close();
    QCoreApplication::processEvents();
    // With both documents gone, the shared palette must not keep a pointer to either of them.
    EXPECT_EQ(TQStatisticsPalette::sharedPalette().frontClient(), nullptr);
}

// Compares the figures on the palette with those the document itself computes, first as opened and
// then after typing, and last checks that closing leaves no client behind.
TEST_F(Shell, TheStatisticsPaletteAndTheNotesMenuFollowTheDocumentWhoseWindowIsKey) {
    TQShellDocumentManagers managers;
    const ScopedHook<TQKavritDocumentManagers*> bound{TQKavritDocumentManagers::hook(), &managers};
    TQStatisticsPalette& statistics = TQStatisticsPalette::sharedPalette();
    statistics.paletteSurface();
    statistics.setActivated(true);
    // Takes everything but digits out of the field, so grouping does not matter: "1,234" is read
    // as 1234.
    const auto count = [&](const char* field) {
        return statistics.field(field)->text().remove(QRegularExpression(QStringLiteral("[^0-9]"))).toULongLong();
    };
    Error error;
    TQKavritDocumentWindow* window =
        documents.openDocumentWithContentsOfURL(copyOfGenerated(QStringLiteral("counted.kavrit")), true, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
    TQKavritDocument& document = window->document();
    ASSERT_EQ(statistics.frontClient(), &document);
    EXPECT_EQ(TQNoteManager::sharedManager().frontClient(), &document);
    TQGeneralStatistics counted{};
    // Counted with the palette's own options, because other options could give other figures for
    // the same text.
    document.collectDocumentStatistics(&counted, statistics.statisticsOptions());
    // A document of some size is needed: fields that stayed at zero would otherwise match an empty
    // count.
    ASSERT_GT(counted.documentWordCount, 100u);
    EXPECT_EQ(count("general_characters"), counted.documentCharacterCount);
    EXPECT_EQ(count("general_words"), counted.documentWordCount);
    EXPECT_EQ(count("general_paragraphs"), counted.documentParagraphCount);
    // Two words typed at the start: the palette asks at once (the counts cached), and again within
    // the document's half-second refresh.
    type(document, QStringLiteral("Two words "));
    // The typed text adds two words. The refresh runs on a timer, so the field is polled for up to
    // three seconds instead of being read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return count("general_words") == counted.documentWordCount + 2; }, 3000))
        << count("general_words");
    // The typing left the document edited, so closing it asks whether to save.
    host.answers = {kTQAlertSecondButtonReturn};  // Don't Save
    window->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(documents.documents().empty());
    // The palette is shared and outlives the document, so a client left here would be a dangling
    // pointer.
    EXPECT_EQ(statistics.frontClient(), nullptr) << "the document resigned as it went";
    EXPECT_EQ(TQNoteManager::sharedManager().frontClient(), nullptr);
}

// Reads the submenus by position, then triggers one character item and one variable item to see
// both reach the text.
TEST_F(Shell, SpecialCharacterItemsTypeTheirCharacterIntoTheCurrentDocument) {
    auto delegate = makeDelegate();
    QMenu* special = nullptr;
    // The submenu is found by title, one level below the menu bar, whichever menu holds it.
    for (QAction* menu : delegate->mainMenu().actions())
        for (QAction* action : menu->menu()->actions())
            if (action->text() == u"Special Characters") special = action->menu();
    ASSERT_TRUE(special);
    const QList<QAction*> submenus = special->actions();
    ASSERT_GE(submenus.size(), 11);
    // The title starts with the character itself and is followed by its name.
    EXPECT_EQ(submenus[0]->menu()->actions()[1]->text(), QStringLiteral("\u00A7 Section sign"));
    EXPECT_EQ(submenus[8]->text(), u"Spaces");
    EXPECT_EQ(submenus[8]->menu()->actions()[0]->text(), u"No-Break space") << "spaces show no example";
    // The last item carries a command instead of a character, so it can be told from the others by
    // its action.
    EXPECT_EQ(TQCommandRegistry::commandOfAction(submenus[8]->menu()->actions().back()),
              TQCommandId::InsertCustomCharacter);
    const std::vector<QString> breaks = titles(*submenus[7]->menu());
    ASSERT_EQ(breaks.size(), 11u);
    EXPECT_EQ(breaks[2], u"-");
    EXPECT_TRUE(breaks[0].startsWith(u"Page break"));

    Error error;
    TQKavritDocumentWindow* window =
        documents.openDocumentWithContentsOfURL(copyOfGenerated("s.kavrit"), false, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    // Two items in a row: the text must start with both characters in this order, the second being
    // the one of variable 0.
    submenus[0]->menu()->actions()[1]->trigger();
    delegate->documentVariablesMenu().actions()[0]->trigger();
    EXPECT_TRUE(text(window->document()).startsWith(QStringLiteral("\u00A7\uF7FF")));
}

// Quits twice with different answers on the same edited document, so the second quit also shows
// that a cancelled one left nothing half done.
TEST_F(Shell, QuittingAsksForEachEditedDocumentAndCancelKeepsTheProgram) {
    auto delegate = makeDelegate();
    Error error;
    TQKavritDocumentWindow* window =
        documents.openDocumentWithContentsOfURL(copyOfGenerated("q.kavrit"), false, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    // Makes the document edited; without a change there would be nothing to ask about.
    type(window->document(), QStringLiteral("x"));
    // The third button is Cancel here: the program and the document have to stay.
    host.answers = {kTQAlertThirdButtonReturn};
    delegate->terminate();
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(documents.documents().size(), 1u);
    // Don't Save with analytics off: the quit is immediate and the windows close.
    host.answers = {kTQAlertSecondButtonReturn};
    delegate->terminate();
    // The count is read straight after the call, with no event loop in between.
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(documents.documents().empty());
    EXPECT_TRUE(QFile::exists(path("support/Hyphenation Dictionaries/User Dictionary.plist")))
        << "the user hyphenation dictionary stored";
}

// Analytics are switched on for this test, with a server that accepts the connection and is given
// no code to answer it. The quit has to wait for the event, but not without end.
TEST_F(Shell, AHangingQuitEventIsWaitedForUntilItTimesOut) {
    QTcpServer hanging;
    ASSERT_TRUE(hanging.listen(QHostAddress::LocalHost));
    // listen() was given no port, so the system chose a free one, which has to be asked for here.
    defaults.setStringForKey(QStringLiteral("http://127.0.0.1:%1/collect").arg(hanging.serverPort()),
                             kTQAnalyticsCollectionURL);
    defaults.setStringForKey(QStringLiteral("UA-T"), kTQAnalyticsTrackingID);
    TQAnalyticsEvent::setAnalyticsEnabled(true);
    auto delegate = makeDelegate();
    delegate->terminate();
    ASSERT_TRUE(delegate->quitEvent());
    EXPECT_EQ(terminations, 0);
    // Three polling intervals pass in real time, enough for a quit that did not wait to show
    // itself.
    QTest::qWait(3 * kTQQuitEventPollMilliseconds);
    EXPECT_TRUE(delegate->quitEvent()->isSending());
    EXPECT_EQ(terminations, 0) << "still waiting while the event is sent";
    // The context's clock jumps ahead by 10.5 seconds, so the time-out is reached without the test
    // waiting that long.
    now += 10.5;
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminations == 1; }, 5000));
    // The setting is static and would otherwise carry over to the test that runs next.
    TQAnalyticsEvent::setAnalyticsEnabled(false);
}

// Mixes two paths that fail for different reasons with one that opens, the good one last, so that
// stopping at a failure would be noticed.
TEST_F(Shell, AFileOfTheCommandLineThatCannotBeOpenedIsNamedInAnAlertWithTheReason) {
    const QString garbage = path(QStringLiteral("garbage.kavrit"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name has the right extension while the content does not, so the refusal has to come from
    // reading the file.
    file.write("not a document");
    file.close();
    const QString missing = path(QStringLiteral("missing.kavrit"));
    // The result counts the documents opened: one of the three paths.
    EXPECT_EQ(openCommandLineFiles(documents, {garbage, missing, copyOfGenerated(QStringLiteral("good.kavrit"))}), 1);
    EXPECT_EQ(documents.documents().size(), 1u) << "the files after a failure still open";
    ASSERT_EQ(host.alerts.size(), 2u);
    // Pairs each alert with its file name and reason, which also checks that the alerts come in
    // the order of the paths.
    for (const auto& [alert, name, reason] :
         {std::tuple{host.alerts[0], QStringLiteral("garbage.kavrit"), QStringLiteral("not a Kavrit document")},
          std::tuple{host.alerts[1], QStringLiteral("missing.kavrit"), QStringLiteral("no such file or folder")}}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(alert.message.contains(name)) << alert.message.toStdString();
        // The reason as the tools print it after the file's name, the file named once.
        EXPECT_EQ(alert.informativeText, reason);
    }
    // An empty list opens nothing, returns 0 and adds no document.
    EXPECT_EQ(openCommandLineFiles(documents, {}), 0);
}

// Open... offers every form the opener reads, all of them first, each kind alone after, and opens
// the file chosen in it (an RTF through it: the end-to-end case "opening").
TEST_F(Shell, TheOpenDialogOffersEveryReadableFormAndOpensTheFileChosen) {
    auto delegate = makeDelegate();
    const QString chosen = copyOfGenerated(QStringLiteral("chosen.kavrit"));
    QStringList filters;
    // Queued before the command is triggered, because the trigger does not return until the dialog
    // closes; the timer then runs inside the dialog's own loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // If no file dialog is in front, the filters stay empty and the comparison below fails.
        if (!dialog) return;
        filters = dialog->nameFilters();
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept();  // as its Open button does
    });
    delegate->commandRegistry().action(TQCommandId::OpenDocument)->trigger();
    // Compared as a whole list, so order, labels and patterns are all fixed by it.
    const QStringList expected{
        QStringLiteral("All readable files (*.kavrit *.kavr *.kavtem *.ktem *.rtf *.rtfd *.docx *.doc *.opml *.html "
                       "*.htm *.txt *.text)"),
        QStringLiteral("Kavrit documents (*.kavrit *.kavr)"),
        QStringLiteral("Kavrit templates (*.kavtem *.ktem)"),
        QStringLiteral("RTF documents (*.rtf *.rtfd)"),
        QStringLiteral("Word documents (*.docx *.doc)"),
        QStringLiteral("OPML outlines (*.opml)"),
        QStringLiteral("HTML pages (*.html *.htm)"),
        QStringLiteral("Text files (*.txt *.text)"),
        QStringLiteral("All files (*)"),
    };
    EXPECT_EQ(filters, expected);
    // One document shows that the chosen file was opened, not just accepted by the dialog.
    EXPECT_EQ(documents.documents().size(), 1u);
}

// An error may carry a description, or just a reason. The operation's text is needed in the second
// case and would only get in the way in the first.
TEST_F(Shell, AnErrorWithOnlyAReasonShowsTheOperationFirst) {
    // The description is empty and the reason sits in the user info under its standard key.
    const Error reasonOnly(QStringLiteral("d"), 4, QString(),
                           makeRef<Dictionary>(Dictionary{{kLocalizedFailureReasonErrorKey, box("bad outline")}}));
    controller.presentErrorForOperation(reasonOnly, QStringLiteral("Could not import OPML file."));
    const Error described(QStringLiteral("d"), 4, QStringLiteral("Described"));
    controller.presentErrorForOperation(described, QStringLiteral("Could not import OPML file."));
    ASSERT_EQ(shownErrors.size(), 2u);
    // Operation and reason are joined by a space; the error with a description is shown unchanged.
    EXPECT_EQ(shownErrors[0].text(), u"Could not import OPML file. bad outline");
    EXPECT_EQ(shownErrors[1].text(), u"Described");
}

// Runs an import that fails and one that is cancelled. The first must be reported once and leave
// no setting behind, the second must not be reported at all.
TEST_F(Shell, AnImportCommandsFailureIsPresentedAndItsEncodingLastsForItsImportOnly) {
    useStandardDefaultsInFolder();
    QFile file(path("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("notes");
    file.close();
    // No import template in this installation: the import fails with code 7.
    whenModal([&](QDialog& dialog) { typeFileNameAndReturn(dialog, file.fileName()); });
    controller.importPlainText();
    // Stops here if nothing was shown, since the next line reads the first error.
    ASSERT_EQ(shownErrors.size(), 1u);
    EXPECT_EQ(shownErrors[0].code(), kTQKavritDocumentNoDefaultTemplateError);
    // The encoding is shared state set for one import. It has to be reset on failure too, or the
    // next import would inherit it.
    EXPECT_EQ(TQDocumentImportSettings::tempPlainTextEncoding(), kTQNoImportEncoding);
    EXPECT_TRUE(documents.documents().empty());

    // Queued before the import is called, which runs its dialog modally.
    whenModal([](QDialog& dialog) { cancel(dialog); });
    controller.importRTF();
    EXPECT_EQ(shownErrors.size(), 1u);  // a cancelled dialog imports nothing
}

// The index of an item is its mode, so the loop can use one number to trigger it and to check the
// result.
TEST_F(Shell, TheSpellingItemsFollowTheMode) {
    QMenu menu;
    controller.buildSpellingMenu(menu);
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 3);
    // Mode 1 comes twice in a row: triggering an item that is already ticked must keep its tick,
    // not take it away.
    for (const int mode : {2, 1, 1, 0}) {
        items[mode]->trigger();
        EXPECT_EQ(TQTextEditor::defaultSpellAsYouTypeMode(), mode);
        // All three items are checked after each step, so a tick left on the previous mode is
        // noticed.
        for (int item = 0; item < 3; ++item) EXPECT_EQ(items[item]->isChecked(), item == mode) << mode << item;
    }
}

// Tries the page without an address, with a web address and with a file address. Only the web
// address may reach the browser.
TEST_F(Shell, TheMakersPagesOpenOnlyWithItsAddress) {
    std::vector<QUrl> opened;
    // A controller of its own, because the fixture's has no browser callback; this one records the
    // address instead of opening it.
    TQKavritAppController pages{documents,
                                {.defaults = &defaults, .templates = &templates, .openInBrowser = [&](const QUrl& url) {
                                     opened.push_back(url);
                                 }}};
    pages.openMakerPage(QStringLiteral("/learn"));
    // With no address stored there is nothing to build a page from, so nothing is opened.
    EXPECT_TRUE(opened.empty());
    defaults.setStringForKey(QStringLiteral("https://maker.example/"), kTQMakerWebAddress);
    pages.openMakerPage(QStringLiteral("/learn"));
    defaults.setStringForKey(QStringLiteral("file:///etc"), kTQMakerWebAddress);
    pages.openMakerPage(QStringLiteral("/passwd"));
    // Still one after the third call: the file address was refused.
    ASSERT_EQ(opened.size(), 1u);
    // The address ends with a slash and the page begins with one, and the result has a single
    // slash between them.
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://maker.example/learn")));
}

TEST_F(Shell, SettingsOfTheController) {
    struct Case {
        std::optional<std::int64_t> stored;
        std::int64_t read;
    };
    // A missing value and a stored 0 both read as 10, while −1 and 25 come back as stored. So 0
    // means "not set" here, and a negative limit is kept.
    for (const Case& c : {Case{std::nullopt, 10}, Case{0, 10}, Case{-1, -1}, Case{25, 25}}) {
        // The case without a value removes the key, so it does not depend on what an earlier case
        // stored.
        if (c.stored)
            controller.setQuickViewPreviewLimit(*c.stored);
        else
            defaults.removeObjectForKey(kTQQuickViewPreviewLimit);
        EXPECT_EQ(controller.quickViewPreviewLimit(), c.read);
    }
    // The first launch stored the quote options id with typographer quotes off.
    EXPECT_EQ(defaults.stringForKey(kTQTypographerQuotesOptionsID), u"englishUS_id");
    // The stored default and the editor's own setting are separate, so both are checked.
    EXPECT_FALSE(TQTextEditor::typographerQuotesEnabled());
}

// The application's keys from the windows that are not documents: Ctrl+N (the open-template
// window), Ctrl+O (the open panel) and Ctrl+Q from the welcome window and from a palette, each
// titled by what it is.
TEST_F(Shell, TheApplicationsKeysWorkFromTheWelcomeWindowAndAPalette) {
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    int templateWindows = 0;
    // Counts the requests instead of showing a window, so focus stays with the window under test.
    documents.setShowOpenTemplateWindow([&templateWindows] { ++templateWindows; });
    TQWelcomeWindow welcome(documents, {.thumbnails = [](const QString&, int) { return QImage(); }});
    welcome.show();
    const std::vector<QWidget*> palettes = TQTPaletteManager::sharedManager().paletteWindows();
    // The palette list is used without a further check below, so an empty one ends the test here.
    ASSERT_FALSE(palettes.empty());
    QWidget* palette = palettes.front();
    palette->show();
    EXPECT_FALSE(palette->windowTitle().isEmpty());
    // "kavrit" would be the name of the program, which does not tell one window from another.
    EXPECT_NE(palette->windowTitle(), u"kavrit");
    // The welcome window comes first and the palette second; the expected counts below depend on
    // that order.
    for (QWidget* window : {static_cast<QWidget*>(welcome.window()), palette}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        // Read anew for each window, since the counter goes on from the previous round.
        const int before = terminations;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        // The counter is not reset between the windows: 1 after the welcome window, 2 after the
        // palette.
        EXPECT_EQ(templateWindows, window == palette ? 2 : 1);
        QString panel;
        // Set up before the key is pressed, because Ctrl+O does not return until the panel has
        // been closed.
        whenModal([&panel](QDialog& dialog) {
            panel = dialog.windowTitle();
            cancel(dialog);
        });
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(panel, u"Open");
        // The panel was the active window until it closed, so activation is restored before the
        // next key.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(terminations, before + 1) << "nothing to save: at once";
    }
    palette->hide();
}

// Without a document the program shows its welcome window (the last document closed, a window
// leading to one closed without one); closing the welcome window then quits, and does nothing
// while a document is open.
TEST_F(Shell, WithoutADocumentTheWelcomeWindowShowsAndClosingItQuits) {
    auto delegate = makeDelegate();
    // Launched without a request for an untitled document, so the welcome count is still 0 when
    // the start-up is done.
    delegate->applicationDidFinishLaunching();
    for (int pass = 0; pass < 100 && delegate->startupState() != TQKavritStartupState::Done; ++pass)
        QCoreApplication::processEvents();
    ASSERT_EQ(delegate->startupState(), TQKavritStartupState::Done);
    Error error;
    TQKavritDocumentWindow* window =
        documents.openDocumentWithContentsOfURL(copyOfGenerated("w.kavrit"), false, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    // Both calls have to do nothing while a document is open, which the two zero counts below
    // confirm.
    delegate->showWelcomeWindowWhenNoDocumentIsOpen();
    delegate->welcomeWindowClosed();
    EXPECT_EQ(welcomes, 0);
    EXPECT_EQ(terminations, 0) << "a document is open";
    window->close();
    // Lets the closed document leave the controller's list before the delegate is asked again.
    QCoreApplication::processEvents();
    delegate->showWelcomeWindowWhenNoDocumentIsOpen();
    EXPECT_EQ(welcomes, 1);
    // The same call that did nothing before now ends the program, because no document is left.
    delegate->welcomeWindowClosed();
    EXPECT_EQ(terminations, 1);
}

// Ctrl++ and Ctrl+=, Ctrl+- and Ctrl+0 in the front document window zoom it in, out and to 100%
// through the View menu's Zoom items, which with the bottom bar's zoom show the zoom, and type
// nothing.
TEST_F(Shell, TheZoomKeysZoomTheFrontDocumentAndTypeNothing) {
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    Error error;
    TQKavritDocumentWindow* window =
        documents.openDocumentWithContentsOfURL(copyOfGenerated("zoom.kavrit"), false, &error);
    ASSERT_TRUE(window) << error.text().toStdString();
    delegate->installMenus(*window);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->view().setFocus();
    TQKavritDocumentModel& model = window->document().documentModel();
    // A known starting point, since the document may have been stored with a zoom of its own.
    model.setNominalZoomValue(100);
    const QString before = text(window->document());
    // Each case goes on from the zoom the one before it left: 100, 112, 128, back to 112 and then
    // 100. They cannot be reordered on their own.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double zoom;
    } cases[] = {
        {Qt::Key_Plus, Qt::ControlModifier, 112},
        {Qt::Key_Equal, Qt::ControlModifier, 128},
        {Qt::Key_Minus, Qt::ControlModifier, 112},
        {Qt::Key_0, Qt::ControlModifier, 100},
    };
    for (const Case& c : cases) {
        QTest::keyClick(&window->view(), c.key, c.modifiers);
        // The key is queued by the view, so the zoom is read after the queue has been emptied.
        window->view().flushEventQueue();
        EXPECT_EQ(model.viewSettings().nominalZoomPercent, c.zoom)
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
        // The model, the bottom bar and the menu each show the zoom and are checked after every
        // key, so one that lags behind is found at the step where it does.
        EXPECT_EQ(window->zoomButton().getZoomPercent(), c.zoom) << "the bottom bar follows";
        const QAction* item = TQZoomManager::sharedManager().itemForNominalZoomValue(c.zoom);
        EXPECT_TRUE(item && item->isChecked()) << "the Zoom menu follows";
    }
    // Plus, equals, minus and zero are ordinary characters as well, and none of them may reach the
    // text.
    EXPECT_EQ(text(window->document()), before) << "no + typed";
}

// "Browse" leads to the window for choosing a template and must not create a document by itself.
TEST_F(Shell, NewFromTemplatesBrowseShowsTheOpenTemplateWindow) {
    auto delegate = makeDelegate();
    delegate->initManagersAndWarmupCaches();
    int templateWindows = 0;
    documents.setShowOpenTemplateWindow([&templateWindows] { ++templateWindows; });
    // The submenu is built into a menu of the test's own, so its items can be read without
    // searching the menu bar.
    QMenu templates;
    controller.buildOpenTemplateSubmenu(templates);
    // front() on an empty list is not allowed, so the test ends here if nothing was built.
    ASSERT_FALSE(templates.actions().isEmpty());
    EXPECT_EQ(templates.actions().front()->text(), u"Browse");
    templates.actions().front()->trigger();
    EXPECT_EQ(templateWindows, 1);
    EXPECT_TRUE(documents.documents().empty());
}

}  // namespace
}  // namespace kavrit::documenttest
