#pragma once
// Menu commands and the responder chain, keyed by selector name ("toggleInputLanguage:"): a menu
// item or shortcut goes to the first responder of the chain (front editor, its view, the
// document, the application) that answers the command, and is disabled when none does. The
// command registry keeps one QAction a command; menus validate their actions just before they
// show, and after they close the actions are enabled again, so a shortcut is judged when it is
// pressed. Main thread only; responders are not retained (each clears its link before it goes).

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QMenu;

namespace kavrit {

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
    virtual bool respondsToCommand(const QString& selector) const = 0;
    virtual void performCommand(const QString& selector) = 0;
    // Asked only of the responder that answers the command.
    virtual TQCommandValidation validateCommand(const QString& /*selector*/) { return {}; }
};

// A responder over a table of commands, for owners that register functions.
class TQCommandTable : public TQCommandResponder {
public:
    using Perform = std::function<void()>;
    using Validate = std::function<TQCommandValidation()>;

    void addCommand(const QString& selector, Perform perform, Validate validate = {});
    void removeCommand(const QString& selector) { commands_.remove(selector); }

    bool respondsToCommand(const QString& selector) const override { return commands_.contains(selector); }
    // The selectors of the table, sorted.
    QStringList commandSelectors() const;
    void performCommand(const QString& selector) override;
    TQCommandValidation validateCommand(const QString& selector) override;

private:
    struct Command {
        Perform perform;
        Validate validate;
    };
    QHash<QString, Command> commands_;
};

class TQResponderChain {
public:
    enum class Link { FrontEditor, View, Document, Application };

    // Not retained; null empties the link.
    void setResponder(Link link, TQCommandResponder* responder) { links_[static_cast<int>(link)] = responder; }
    TQCommandResponder* responder(Link link) const { return links_[static_cast<int>(link)]; }

    // The first responder, in link order, that answers the command; null when none does.
    TQCommandResponder* targetForCommand(const QString& selector) const;
    // False when no responder answers.
    bool performCommand(const QString& selector) const;
    // Disabled when no responder answers.
    TQCommandValidation validateCommand(const QString& selector) const;

private:
    std::array<TQCommandResponder*, 4> links_{};
};

class TQCommandRegistry : public QObject {
    Q_OBJECT
public:
    explicit TQCommandRegistry(TQResponderChain& chain, QObject* parent = nullptr);

    // The command's action, made on the first call (later calls keep its title and shortcut);
    // triggering it performs the command through the chain.
    QAction* addCommand(const QString& selector, const QString& title, const QKeySequence& shortcut = {});
    QAction* actionForCommand(const QString& selector) const { return actions_.value(selector); }
    // The action's command, empty for an action of no command.
    static QString selectorOfAction(const QAction* action);

    // Validates the menu's command actions each time it is about to show, and enables them again
    // when it hides.
    void attachMenu(QMenu* menu);
    void validateActions(const QList<QAction*>& actions) const;

private:
    TQResponderChain& chain_;
    QHash<QString, QAction*> actions_;
};

}  // namespace kavrit
