/*
 * Tests how a command travels from an id to the code that performs it. Ids map to selectors,
 * titles and keys; a responder chain finds the first responder that answers an id; a registry
 * makes one action for each id, which validates and performs through the chain; and a notifying
 * menu lets its clients rebuild it before the registry validates its items. Most tests let small
 * responders write to a log and compare that log with what should have run. The key tests need
 * real, active windows, since Qt delivers shortcuts by window.
 */
#include "app/services/TQCommands.h"
#include "app/services/TQNotifyingMenu.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kavrit {
namespace {

using Link = TQResponderChain::Link;
using C = TQCommandId;

// Used to label failures with a readable command name.
std::string selectorOf(TQCommandId command) { return TQCommandInfoOf(command).selector; }

// A responder that answers a fixed set of commands and records what it performed.
class Answering : public TQCommandTable {
public:
    // The log is captured by reference and must outlive the responder, while the name is copied
    // into each handler. A performed command leaves an entry such as "editor:copy:".
    Answering(const QString& name, QStringList& log, std::initializer_list<TQCommandId> commands) {
        for (const TQCommandId command : commands)
            addCommand(command, [&log, name, command] {
                log.append(name + u':' + QString::fromLatin1(TQCommandInfoOf(command).selector));
            });
    }
};

TEST(CommandIds, EachIdHasOneSelectorAndOneTitleAndItsNameLeadsBackToIt) {
    std::set<std::string> selectors, titles;
    for (const TQCommandInfo& info : TQAllCommands()) {
        SCOPED_TRACE(info.selector);
        EXPECT_TRUE(selectors.insert(info.selector).second) << "a selector of two ids";
        QString title = QString::fromLatin1(info.title);
        // The ampersand marks the mnemonic letter and is not seen as part of the title, so two
        // titles that differ by it alone count as the same.
        title.remove(u'&');
        EXPECT_FALSE(title.isEmpty());
        EXPECT_TRUE(titles.insert(title.toStdString()).second) << "a title of two ids";
        // The lookup must work both ways: selector to id and id to selector.
        EXPECT_EQ(TQCommandIdForSelector(QString::fromLatin1(info.selector)), info.id);
        EXPECT_EQ(TQCommandSelector(info.id), QString::fromLatin1(info.selector));
    }
    // The lookup is exact. A missing colon, another case or a trailing space makes the name
    // unknown, and unknown names give no id rather than a default.
    for (const char* unknown : {"", "undo", "Undo:", "frobnicate:", "undo: "})
        EXPECT_EQ(TQCommandIdForSelector(QString::fromLatin1(unknown)), std::nullopt) << unknown;
}

TEST(CommandIds, KeysAreQtsStandardKeysWhereQtHasOneElseTheirOwn) {
    using Keys = QList<QKeySequence>;
    // The expected keys are asked of Qt at run time, so the table holds on desktops with different
    // bindings. A standard key can have several bindings, or none.
    const auto standard = [](QKeySequence::StandardKey key) { return QKeySequence::keyBindings(key); };
    struct Case {
        TQCommandId command;
        Keys keys;
    } cases[] = {
        {C::Undo, standard(QKeySequence::Undo)},
        {C::Redo, standard(QKeySequence::Redo)},
        {C::Cut, standard(QKeySequence::Cut)},
        {C::Copy, standard(QKeySequence::Copy)},
        {C::Paste, standard(QKeySequence::Paste)},
        {C::SelectAll, standard(QKeySequence::SelectAll)},
        {C::NewDocument, standard(QKeySequence::New)},
        {C::OpenDocument, standard(QKeySequence::Open)},
        {C::PerformClose, standard(QKeySequence::Close)},
        {C::SaveDocument, standard(QKeySequence::Save)},
        {C::PrintDocument, standard(QKeySequence::Print)},
        {C::Terminate, Keys{QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        {C::ShowFindPanel, standard(QKeySequence::Find)},
        // The own key beside the standard key's bindings, or in place of none.
        {C::ZoomIn, standard(QKeySequence::ZoomIn) + Keys{QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
        {C::ZoomOut, standard(QKeySequence::ZoomOut)},
        {C::ZoomToActualSize, {QKeySequence(Qt::CTRL | Qt::Key_0)}},
        {C::ActivateTrackChanges, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}},
        {C::CheckSpelling, {QKeySequence(Qt::CTRL | Qt::Key_Semicolon)}},
        {C::TogglePalettes, {QKeySequence(Qt::CTRL | Qt::Key_Asterisk)}},
        {C::InsertTable, {}},
        {C::MoveLeft, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TQCommandShortcuts(c.command), c.keys) << selectorOf(c.command);
        // value(0) gives an empty key sequence for an empty list, so this also covers the commands
        // without keys, such as InsertTable.
        EXPECT_EQ(TQCommandShortcut(c.command), c.keys.value(0)) << selectorOf(c.command) << ": the first shows";
    }
    EXPECT_EQ(QKeySequence(QKeySequence::Save), QKeySequence(Qt::CTRL | Qt::Key_S)) << "the desktop's Save";
    EXPECT_EQ(TQCommandShortcut(C::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Quit, Save As, Full Screen and Preferences are Ctrl+Q, Ctrl+Shift+S, F11 and Ctrl+, whether
    // or not the desktop binds them.
    EXPECT_TRUE(TQCommandShortcuts(C::SwitchToFullScreen).contains(QKeySequence(Qt::Key_F11)));
    EXPECT_TRUE(TQCommandShortcuts(C::ShowPreferences).contains(QKeySequence(Qt::CTRL | Qt::Key_Comma)));
    EXPECT_TRUE(TQCommandShortcuts(C::SaveDocumentAs).contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    // An own key the platform gives another command's standard key stays that command's alone.
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    // Where the platform binds Ctrl+Y to Redo, the other command ends up with no key at all;
    // elsewhere it has Ctrl+Y. Without this rule the two actions would hold the same shortcut,
    // which Qt treats as ambiguous and gives to neither.
    EXPECT_EQ(TQCommandShortcuts(C::SwitchToReferenceDatabase),
              standard(QKeySequence::Redo).contains(ctrlY) ? Keys{} : Keys{ctrlY});
}

TEST(ResponderChain, TheFirstAnsweringResponderGetsTheCommand) {
    QStringList log;
    // The command sets overlap on purpose: copy is in editor and view, showing spaces in view and
    // document, saving in document and application. Each overlap shows that the earlier link wins.
    Answering editor("editor", log, {C::Copy, C::SetDirectionRTL});
    Answering view("view", log, {C::Copy, C::ShowSpaces});
    Answering document("document", log, {C::SaveDocument, C::ShowSpaces});
    Answering application("application", log, {C::SaveDocument, C::NewDocument});
    TQResponderChain chain;
    chain.setResponder(Link::FrontEditor, &editor);
    chain.setResponder(Link::View, &view);
    chain.setResponder(Link::Document, &document);
    chain.setResponder(Link::Application, &application);

    struct Case {
        TQCommandId command;
        const char* performedBy;  // empty: disabled
    };
    for (const Case& c : {Case{C::Copy, "editor"}, Case{C::ShowSpaces, "view"}, Case{C::SaveDocument, "document"},
                          Case{C::NewDocument, "application"}, Case{C::PrintDocument, ""}}) {
        SCOPED_TRACE(selectorOf(c.command));
        log.clear();
        // An empty name means that nobody answers, so the command must be disabled, performing it
        // must report false, and the log must stay empty.
        EXPECT_EQ(chain.validateCommand(c.command).enabled, *c.performedBy != 0);
        EXPECT_EQ(chain.performCommand(c.command), *c.performedBy != 0);
        EXPECT_EQ(log, *c.performedBy ? QStringList{QString(c.performedBy) + ':' + TQCommandSelector(c.command)}
                                      : QStringList{});
    }
    // A command whose service the platform lacks is disabled however it is answered.
    Answering lookUp("editor", log, {C::LookUpInDictionary});
    // Setting a link again replaces its responder. Having a target is not enough here: the chain
    // finds one, yet validation still says disabled.
    chain.setResponder(Link::FrontEditor, &lookUp);
    EXPECT_TRUE(chain.targetForCommand(C::LookUpInDictionary));
    EXPECT_FALSE(chain.validateCommand(C::LookUpInDictionary).enabled);
    // Without a front editor, the view answers copy.
    chain.setResponder(Link::FrontEditor, nullptr);
    // A null responder empties the link, and the search passes on to the next one.
    EXPECT_EQ(chain.targetForCommand(C::Copy), &view);
}

TEST(ResponderChain, ForwardersAnswerWhatTheirTargetOfTheMomentAnswers) {
    QStringList log;
    Answering window("window", log, {C::SaveDocument});
    TQResponderChain windowChain;
    windowChain.setResponder(Link::Document, &window);
    // The forwarders capture these pointers by reference and read them at each request. Assigning
    // front or host later is therefore enough, with no new call to setResponder. While a pointer
    // is null, its forwarder answers nothing.
    const TQResponderChain* front = nullptr;
    TQChainForwardingResponder frontWindow([&front] { return front; });
    TQCommandResponder* host = nullptr;
    TQForwardingResponder application([&host] { return host; });
    TQResponderChain chain;
    chain.setResponder(Link::View, &frontWindow);
    chain.setResponder(Link::Application, &application);

    EXPECT_FALSE(chain.validateCommand(C::SaveDocument).enabled) << "no front window";
    front = &windowChain;
    // The command passes through two chains: the outer one reaches the front window's forwarder,
    // which hands it to the window's own chain, where the document link performs it.
    EXPECT_TRUE(chain.performCommand(C::SaveDocument));
    EXPECT_EQ(log, QStringList{"window:saveDocument:"});
    EXPECT_FALSE(chain.validateCommand(C::NewDocument).enabled) << "no host yet";
    Answering commands("application", log, {C::NewDocument});
    host = &commands;
    EXPECT_TRUE(chain.performCommand(C::NewDocument));
    EXPECT_EQ(log.last(), "application:newDocument:");
}

// Adds an item to the menu each time it is told to update. The registry hands out the same action
// for an id each time, and Qt keeps an action only once in a widget, so repeated updates do not
// pile up items.
class Rebuilding : public TQNotifyingMenuClient {
public:
    explicit Rebuilding(QMenu& menu, TQCommandRegistry& registry) : menu_(menu), registry_(registry) {}
    void notifyingMenuClientUpdate() override {
        ++updates;
        menu_.addAction(registry_.action(C::SetParagraphStyle));
    }
    int updates = 0;

private:
    QMenu& menu_;
    TQCommandRegistry& registry_;
};

TEST(CommandRegistry, MenusRebuildThenValidate) {
    QStringList log;
    TQCommandTable document;
    bool canSave = false;
    // canSave is captured by reference and read at every validation, so the test can flip it later
    // and the next judgement sees the new value.
    document.addCommand(
        C::SaveDocument, [&] { log.append("save"); }, [&] { return TQCommandValidation{.enabled = canSave}; });
    // A validation can also set the check mark and replace the title; the item shows "Hide Ruler"
    // after the menu has opened.
    document.addCommand(
        C::ShowParagraphRuler, [] {}, [] { return TQCommandValidation{.checked = true, .title = "Hide Ruler"}; });
    TQResponderChain chain;
    chain.setResponder(Link::Document, &document);
    TQCommandRegistry registry(chain);
    TQNotifyingMenu menu("File", &registry);
    QAction* save = registry.action(C::SaveDocument);
    QAction* ruler = registry.action(C::ShowParagraphRuler);
    QAction* print = registry.action(C::PrintDocument);
    // An item standing for a command with a trigger of its own: no registry validates it.
    QAction own(QStringLiteral("Own"));
    TQSetActionCommand(own, C::PrintDocument);
    menu.addActions({save, ruler, print, &own});
    // Asking again for the same command gives the same action, so its state is shared by every
    // menu that shows it.
    EXPECT_EQ(registry.action(C::SaveDocument), save);
    EXPECT_EQ(save->text(), "Save") << "the command's title";
    EXPECT_EQ(save->shortcut(), QKeySequence(QKeySequence::Save)) << "and its key";
    EXPECT_EQ(TQCommandRegistry::commandOfAction(&own), C::PrintDocument);
    Rebuilding client(menu, registry);
    // Clients are registered for notifying menus in general, not for this one. The client is a
    // local, so it must be removed before the test ends.
    TQNotifyingMenu::addClient(&client);

    // Emitting the signal runs the rebuild and the validation without a popup on screen. The
    // client has to run first, or the item it adds would miss the validation.
    emit menu.aboutToShow();
    EXPECT_EQ(client.updates, 1);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(ruler->isChecked());
    EXPECT_EQ(ruler->text(), "Hide Ruler");
    EXPECT_FALSE(print->isEnabled()) << "nothing answers it";
    // The item carries the id of a command that nothing answers, yet stays enabled, because its
    // action was not made by the registry.
    EXPECT_TRUE(own.isEnabled());
    // The client's new item was validated too: nothing answers it.
    EXPECT_FALSE(registry.actionForCommand(C::SetParagraphStyle)->isEnabled());

    // Closed, the actions are judged when triggered: a shortcut reaches the document.
    emit menu.aboutToHide();
    // canSave is still false, but the action is enabled again when the menu closes. Qt ignores the
    // shortcut of a disabled action, so leaving it disabled would block the key even after the
    // document became able to save.
    EXPECT_TRUE(save->isEnabled());
    canSave = true;
    save->trigger();
    EXPECT_EQ(log, QStringList{"save"});

    // After removal, opening another menu must not reach the client, so its count stays at 1.
    TQNotifyingMenu::removeClient(&client);
    TQNotifyingMenu other("Edit");
    emit other.aboutToShow();
    EXPECT_EQ(client.updates, 1);
}

// The keys of a registry's actions reach their commands in the window whatever has the focus,
// with the window's menu bar hidden; a registry that binds no keys leaves them alone.
TEST(CommandRegistry, KeysReachTheirCommandsInTheWindowWithTheMenuBarHidden) {
    QStringList log;
    Answering document("document", log, {C::SaveDocument, C::Undo});
    TQResponderChain chain;
    chain.setResponder(Link::Document, &document);
    TQCommandRegistry registry(chain);
    // Both registries share one chain and differ in whether they bind keys.
    TQCommandRegistry unbound(chain, nullptr, TQCommandRegistry::Keys::none);
    EXPECT_TRUE(unbound.action(C::PrintDocument)->shortcut().isEmpty());

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->addAction(registry.action(C::SaveDocument));
    layout->setMenuBar(bar);
    auto* focus = new QWidget(&window);
    // The plain widget has to accept focus, so that the keys go to something that knows nothing of
    // the commands.
    focus->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(focus);
    // The second call is deliberate. Adding a window twice must leave each action in it once,
    // which the count at the end checks.
    registry.addActionsToWindow(window);
    registry.addActionsToWindow(window);
    // Made after the window was added: added too.
    registry.action(C::Undo);
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The bar is hidden once the window is active, so from here on the shortcuts can come only
    // from the actions held by the window itself.
    bar->hide();
    focus->setFocus();

    // The keys are sent to the focused child, not to the window. The undo action was made after
    // the window was added, so Ctrl+Z shows that later actions reach it as well.
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(log, (QStringList{"document:saveDocument:", "document:undo:"}));
    EXPECT_EQ(window.actions().count(registry.action(C::SaveDocument)), 1) << "added once";
}

// The application's commands reach the program from each of its windows, shown before or after
// they were made application-wide, a tool window (a palette) among them; a modal window shadows
// them, and a window's own commands stay in the windows the registry serves.
TEST(CommandRegistry, ApplicationWideKeysWorkInEveryWindowButUnderAModalOne) {
    QStringList log;
    // The responder answers saving too, but saving is not made application-wide below. If its key
    // still fired, a third entry would show up in the log.
    Answering application("application", log, {C::NewDocument, C::Terminate, C::SaveDocument});
    TQResponderChain chain;
    chain.setResponder(Link::Application, &application);
    TQCommandRegistry registry(chain);
    QWidget before;
    before.resize(200, 100);
    // This window is on screen before the commands become application-wide, so the registry has to
    // reach windows that already exist.
    before.show();
    registry.setApplicationWideCommands({C::NewDocument, C::Terminate});
    // Terminate gets its action before the next two windows show and NewDocument after them, which
    // covers both orders of action and window.
    registry.action(C::Terminate);
    registry.action(C::SaveDocument);
    QWidget welcome;
    QWidget palette(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    for (QWidget* window : {&welcome, &palette}) {
        window->resize(200, 100);
        window->show();
    }
    registry.action(C::NewDocument);  // made after the windows showed
    // The two contexts differ by command: an application shortcut works from any window that is
    // not blocked, while a window shortcut needs its action in the active window.
    EXPECT_EQ(registry.action(C::Terminate)->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_EQ(registry.action(C::SaveDocument)->shortcutContext(), Qt::WindowShortcut);

    for (QWidget* window : {&before, &welcome, &palette}) {
        SCOPED_TRACE(window == &palette ? "palette" : window == &welcome ? "welcome" : "shown before");
        log.clear();
        window->activateWindow();
        // Shortcuts are matched against the active window, so each window must really be active
        // before the keys are sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        // No window was added with addActionsToWindow, so Ctrl+S must do nothing in any of the
        // three.
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(log, (QStringList{"application:newDocument:", "application:terminate:"}));
    }

    log.clear();
    QWidget dialog;
    // Modality has to be set before the window is shown, or Qt does not apply it until the window
    // is hidden and shown again.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.resize(200, 100);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(log.isEmpty()) << "no quit from a modal dialog";
    // The dialog must not have been given the action either, because an action held by the dialog
    // itself could fire inside it despite the modality.
    EXPECT_FALSE(dialog.actions().contains(registry.action(C::Terminate)));
}

}  // namespace
}  // namespace kavrit
