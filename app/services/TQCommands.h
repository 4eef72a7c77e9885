#pragma once
// Menu commands and the responder chain, keyed by command id (editing/TQCommandIds.h): a menu
// item or shortcut goes to the first responder of the chain (front editor, its view, the
// document, the application) that answers the command, and is disabled when none does. The
// command registry keeps one QAction a command, titled and keyed from the command's row of the
// ids table; menus validate their actions just before they show, and after they close the
// actions are enabled again, so a shortcut is judged when it is pressed. The registry's actions
// are added to each window it serves, so their keys work there with the menu bar hidden; the
// application's own commands (New, Open..., Quit) reach the program from any of its windows. Main
// thread only; responders are not retained (each clears its link before it goes).

#include "editing/TQCommandIds.h"

#include "platform/foundation/Value.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace kavrit {

// The keys of the command's row: the bindings of its standard key on this platform, then its own
// key (alone where the standard key has no binding) unless the platform binds it to another
// command's standard key (Switch to Reference Database's Ctrl+Y where it is Redo); empty for
// none. Menus show the first.
QList<QKeySequence> TQCommandShortcuts(TQCommandId command);
// The first of them; empty for none.
QKeySequence TQCommandShortcut(TQCommandId command);
QKeySequence::StandardKey TQQtStandardKey(TQStandardKey key);
// The command's title, translated.
QString TQCommandTitleText(TQCommandId command);

// Titles a menu's own item for a command (an item of the menu's own title, data and trigger) and
// shows the command's key after a tab, where menus show keys. The key is the registry's action's
// in every window; the item binds none, so no window has the key twice (Qt would fire neither).
void TQSetCommandItemTitle(QAction& item, const QString& title, TQCommandId command);

// Marks an action made outside a registry (a menu item of its own title, data and trigger) as
// standing for the command, so that TQCommandRegistry::commandOfAction names it; no registry
// validates it.
void TQSetActionCommand(QAction& action, TQCommandId command);

// What a command is sent with: the menu item's represented object and the modifiers held (none
// given: those of the keyboard now).
struct TQCommandSender {
    ObjectRef representedObject;
    std::optional<Qt::KeyboardModifiers> modifiers;
};

// What a menu item shows for a command.
struct TQCommandValidation {
    bool enabled = true;
    std::optional<bool> checked;
    std::optional<QString> title;
    // Some but not all of what the item stands for is on (unchecked in a Qt menu).
    bool mixed = false;
};

class TQCommandResponder {
public:
    virtual ~TQCommandResponder() = default;
    virtual bool respondsToCommand(TQCommandId command) const = 0;
    virtual void performCommand(TQCommandId command) = 0;
    // The command with its sender; false, doing nothing, when the responder does not answer it.
    // A responder that reads no sender performs the command.
    virtual bool performCommandWithSender(TQCommandId command, const TQCommandSender& sender);
    // Asked only of the responder that answers the command.
    virtual TQCommandValidation validateCommand(TQCommandId /*command*/) { return {}; }
};

// A responder over a table of commands, for owners that register functions.
class TQCommandTable : public TQCommandResponder {
public:
    using Perform = std::function<void()>;
    using Validate = std::function<TQCommandValidation()>;

    void addCommand(TQCommandId command, Perform perform, Validate validate = {});
    void removeCommand(TQCommandId command) { commands_.remove(command); }

    bool respondsToCommand(TQCommandId command) const override { return commands_.contains(command); }
    // The commands of the table, in id order.
    std::vector<TQCommandId> commandIds() const;
    void performCommand(TQCommandId command) override;
    TQCommandValidation validateCommand(TQCommandId command) override;

private:
    struct Command {
        Perform perform;
        Validate validate;
    };
    QHash<TQCommandId, Command> commands_;
};

class TQResponderChain {
public:
    enum class Link { FrontEditor, View, Document, Application };

    // Not retained; null empties the link.
    void setResponder(Link link, TQCommandResponder* responder) { links_[static_cast<int>(link)] = responder; }
    TQCommandResponder* responder(Link link) const { return links_[static_cast<int>(link)]; }

    // The first responder, in link order, that answers the command; null when none does.
    TQCommandResponder* targetForCommand(TQCommandId command) const;
    // False when no responder answers.
    bool performCommand(TQCommandId command) const;
    bool performCommandWithSender(TQCommandId command, const TQCommandSender& sender) const;
    // Disabled when no responder answers.
    TQCommandValidation validateCommand(TQCommandId command) const;

private:
    std::array<TQCommandResponder*, 4> links_{};
};

// Answers what the responder of the moment answers (the host's application commands); nothing
// while there is none.
class TQForwardingResponder final : public TQCommandResponder {
public:
    explicit TQForwardingResponder(std::function<TQCommandResponder*()> target) : target_(std::move(target)) {}
    bool respondsToCommand(TQCommandId command) const override;
    void performCommand(TQCommandId command) override;
    bool performCommandWithSender(TQCommandId command, const TQCommandSender& sender) override;
    TQCommandValidation validateCommand(TQCommandId command) override;

private:
    std::function<TQCommandResponder*()> target_;
};

// Answers what the chain of the moment answers (the front window's), validated by that chain;
// nothing, and disabled, while there is none.
class TQChainForwardingResponder final : public TQCommandResponder {
public:
    explicit TQChainForwardingResponder(std::function<const TQResponderChain*()> chain) : chain_(std::move(chain)) {}
    bool respondsToCommand(TQCommandId command) const override;
    void performCommand(TQCommandId command) override;
    bool performCommandWithSender(TQCommandId command, const TQCommandSender& sender) override;
    TQCommandValidation validateCommand(TQCommandId command) override;

private:
    std::function<const TQResponderChain*()> chain_;
};

// The windows that answer commands of their own while they run (a modal style editor, whose menus
// are the application's): the application's chain asks the focused one first (its front-editor
// link forwards to focusedResponder). Focused: the active window when it is registered; while a
// tool window (a palette) or no window is active, the last registered window still shown. Not
// retained; a window that goes leaves the list.
class TQEditorWindowResponders {
public:
    static TQEditorWindowResponders& shared();
    void registerWindow(QWidget& window, TQCommandResponder& responder);
    void unregisterWindow(const QWidget& window);
    TQCommandResponder* focusedResponder() const;

private:
    struct Entry {
        QPointer<QWidget> window;
        TQCommandResponder* responder = nullptr;
    };
    std::vector<Entry> entries_;
};

class TQCommandRegistry : public QObject {
    Q_OBJECT

public:
    // Whether the actions carry the commands' keys: the registry of the menu bar does; one whose
    // actions only fill a window's own menus (a toolbar's) does not, so that no key is bound twice.
    enum class Keys { bound, none };
    explicit TQCommandRegistry(TQResponderChain& chain, QObject* parent = nullptr, Keys keys = Keys::bound);

    // The command's action, made on the first call with the command's translated title and, when
    // the registry binds keys, its key; triggering it performs the command through the chain (a
    // beep when no responder answers).
    QAction* action(TQCommandId command);
    // Null while the action is not made.
    QAction* actionForCommand(TQCommandId command) const { return actions_.value(command); }
    // The action's command; none for an action of no command.
    static std::optional<TQCommandId> commandOfAction(const QAction* action);
    // The actions made so far, in id order.
    QList<QAction*> actions() const;

    // Every action, made now or later, is added to the window (Qt::WindowShortcut), so that its key
    // works in the window whatever has the focus and whether or not a menu bar shows. Not retained:
    // a window that goes is forgotten.
    void addActionsToWindow(QWidget& window);

    // The commands whose keys reach the program from any of its windows (Qt::ApplicationShortcut)
    // rather than only from a window the registry serves: the application's own (New, Open...,
    // Quit). Their actions, made now or later, are added to every window of the program that is
    // neither modal nor a popup as it shows (an event filter of the application): the welcome
    // window, the palettes, the preferences. A modal window shadows them, so none fires in a
    // dialog.
    void setApplicationWideCommands(std::initializer_list<TQCommandId> commands);
    bool isApplicationWide(TQCommandId command) const { return applicationWide_.contains(command); }
    // The application-wide actions made so far, in id order.
    QList<QAction*> applicationActions() const;

    // Validates the menu's actions of this registry each time it is about to show, and enables them
    // again when it hides; the menu's other actions (TQSetActionCommand's) are left as they are.
    void attachMenu(QMenu* menu);
    void validateActions(const QList<QAction*>& actions) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool owns(const QAction* action) const;
    void bindKeys(QAction& action, TQCommandId command) const;
    // A window neither modal nor a popup takes the application-wide actions.
    void addApplicationActions(QWidget& window) const;
    void addApplicationActionsToShownWindows() const;

    TQResponderChain& chain_;
    Keys keys_;
    QHash<TQCommandId, QAction*> actions_;
    std::vector<QPointer<QWidget>> windows_;
    QSet<TQCommandId> applicationWide_;
};

}  // namespace kavrit
