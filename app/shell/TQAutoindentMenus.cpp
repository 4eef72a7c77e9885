// The List and Auto Indent submenus of the Format menu.

#include "app/shell/TQAutoindentMenus.h"

#include "app/shell/ShellTr.h"

#include <QCoreApplication>
#include <QMenu>

namespace kavrit {

namespace {

// The Auto Indent items have titles of their own; the List items are the commands' own.
struct LevelItem {
    // The title is the untranslated source text; it is looked up when the menu is built.
    TQCommandId command;
    const char* title;
};

constexpr LevelItem kAutoindentItems[] = {
    {TQCommandId::IncreaseLevel, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Indent Level")},
    {TQCommandId::DecreaseLevel, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Outdent Level")},
    {TQCommandId::AutoIndentReset, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Clear Level")},
    {TQCommandId::AutoIndentKeepSameLevel, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Continue Same Level")},
};

constexpr TQCommandId kListItems[] = {TQCommandId::IncreaseLevel, TQCommandId::DecreaseLevel,
                                      TQCommandId::ListResetLevel};

}  // namespace

Hook<TQAutoindentTarget>& TQAutoindentTargetHook() {
    static Hook<TQAutoindentTarget> hook("TQAutoindentTargetHook");
    return hook;
}

TQAutoindentMenus::TQAutoindentMenus(QMenu& menu, int index, TQCommandRegistry& registry)
    : menu_(menu), registry_(registry), listMenu_(std::make_unique<QMenu>(ShellTr::tr("List"))) {
    const QList<QAction*> actions = menu_.actions();
    // An index outside the menu leaves this null, and insertAction() then appends. With five
    // actions, index 2 inserts before the third and 5 appends.
    QAction* before = index >= 0 && index < actions.size() ? actions[index] : nullptr;
    listMenuItem_ = listMenu_->menuAction();
    menu_.insertAction(before, listMenuItem_);
    registry_.attachMenu(listMenu_.get());
    rebuildListMenu(false);
}

TQAutoindentMenus::~TQAutoindentMenus() {
    // The submenus' own actions are taken off the caller's menu before the members that own them
    // are destroyed.
    if (listMenuItem_) menu_.removeAction(listMenuItem_);
    if (autoindentMenuItem_) menu_.removeAction(autoindentMenuItem_);
}

void TQAutoindentMenus::configureMenuForAutoindentOn(bool on, bool force) {
    // Without force, asking for the present state does nothing. With force and no change of state,
    // only the List menu is filled again.
    if (!force && on == bool(autoindentMenuItem_)) return;
    if (on && !autoindentMenuItem_) {
        autoindentMenu_ = std::make_unique<QMenu>(ShellTr::tr("Auto Indent"));
        const TQAutoindentTarget& target = TQAutoindentTargetHook().get();
        for (const LevelItem& item : kAutoindentItems) {
            QAction* action = autoindentMenu_->addAction(ShellTr::tr(item.title));
            TQSetActionCommand(*action, item.command);
            action->setShortcut(TQCommandShortcut(item.command));
            // Read once, while the menu is being built.
            action->setEnabled(bool(target));
            QObject::connect(action, &QAction::triggered, autoindentMenu_.get(), [command = item.command] {
                // The hook is read again at each trigger, so the target bound at that moment gets
                // the command, and an unbound hook is passed over.
                if (const TQAutoindentTarget& bound = TQAutoindentTargetHook().get()) bound(command);
            });
        }
        autoindentMenuItem_ = autoindentMenu_->menuAction();
        // Goes directly before the List item, wherever that now stands.
        menu_.insertAction(listMenuItem_, autoindentMenuItem_);
    } else if (!on && autoindentMenuItem_) {
        menu_.removeAction(autoindentMenuItem_);
        // Cleared before the menu is destroyed, since the action belongs to that menu. It also
        // marks the submenu as off for the next call.
        autoindentMenuItem_ = nullptr;
        autoindentMenu_.reset();
    }
    rebuildListMenu(on);
}

void TQAutoindentMenus::rebuildListMenu(bool autoindentOn) {
    // The registry owns the List items; they are only taken off the menu.
    for (QAction* action : listMenu_->actions()) listMenu_->removeAction(action);
    for (const TQCommandId command : kListItems) {
        QAction* action = registry_.action(command);
        // Indent and outdent are in both submenus, and Qt treats one shortcut on two enabled
        // actions as ambiguous and triggers neither. While Auto Indent is on, its items hold the
        // shortcuts and all List items give theirs up; turning it off restores them.
        action->setShortcut(autoindentOn ? QKeySequence() : TQCommandShortcut(command));
        listMenu_->addAction(action);
    }
}

}  // namespace kavrit
