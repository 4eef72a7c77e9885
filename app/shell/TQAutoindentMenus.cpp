// The List and Auto Indent submenus of the Format menu.

#include "app/shell/TQAutoindentMenus.h"

#include <QCoreApplication>
#include <QMenu>

namespace kavrit {

namespace {

QString autoindentText(const char* text) { return QCoreApplication::translate("TQKavritApplicationDelegate", text); }

struct LevelItem {
    const char* selector;
    const char* title;
    Qt::Key key;
};

constexpr LevelItem kAutoindentItems[] = {
    {"kavritIncreaseLevel:", "Indent Level", Qt::Key_BracketRight},
    {"kavritDecreaseLevel:", "Outdent Level", Qt::Key_BracketLeft},
    {"autoIndentReset:", "Clear Level", Qt::Key_Backslash},
    {"autoIndentKeepSameLevel:", "Continue Same Level", Qt::Key_Apostrophe},
};

constexpr LevelItem kListItems[] = {
    {"kavritIncreaseLevel:", "Increase One Level", Qt::Key_BracketRight},
    {"kavritDecreaseLevel:", "Decrease One Level", Qt::Key_BracketLeft},
    {"kavritListResetLevel:", "Reset list", Qt::Key_Backslash},
};

}  // namespace

Hook<TQAutoindentTarget>& TQAutoindentTargetHook() {
    static Hook<TQAutoindentTarget> hook("TQAutoindentTargetHook");
    return hook;
}

TQAutoindentMenus::TQAutoindentMenus(QMenu& menu, int index, TQCommandRegistry& registry)
    : menu_(menu), registry_(registry), listMenu_(std::make_unique<QMenu>(autoindentText("List"))) {
    const QList<QAction*> actions = menu_.actions();
    QAction* before = index >= 0 && index < actions.size() ? actions[index] : nullptr;
    listMenuItem_ = listMenu_->menuAction();
    menu_.insertAction(before, listMenuItem_);
    registry_.attachMenu(listMenu_.get());
    rebuildListMenu(false);
}

TQAutoindentMenus::~TQAutoindentMenus() {
    if (listMenuItem_) menu_.removeAction(listMenuItem_);
    if (autoindentMenuItem_) menu_.removeAction(autoindentMenuItem_);
}

void TQAutoindentMenus::configureMenuForAutoindentOn(bool on, bool force) {
    if (!force && on == bool(autoindentMenuItem_)) return;
    if (on && !autoindentMenuItem_) {
        autoindentMenu_ = std::make_unique<QMenu>(autoindentText("Auto Indent"));
        const TQAutoindentTarget& target = TQAutoindentTargetHook().get();
        for (const LevelItem& item : kAutoindentItems) {
            QAction* action = autoindentMenu_->addAction(autoindentText(item.title));
            const QString selector = QString::fromLatin1(item.selector);
            action->setObjectName(selector);
            action->setShortcut(QKeySequence(Qt::CTRL | item.key));
            action->setEnabled(bool(target));
            QObject::connect(action, &QAction::triggered, autoindentMenu_.get(), [selector] {
                if (const TQAutoindentTarget& bound = TQAutoindentTargetHook().get()) bound(selector);
            });
        }
        autoindentMenuItem_ = autoindentMenu_->menuAction();
        menu_.insertAction(listMenuItem_, autoindentMenuItem_);
    } else if (!on && autoindentMenuItem_) {
        menu_.removeAction(autoindentMenuItem_);
        autoindentMenuItem_ = nullptr;
        autoindentMenu_.reset();
    }
    rebuildListMenu(on);
}

void TQAutoindentMenus::rebuildListMenu(bool autoindentOn) {
    // The registry owns the List items; they are only taken off the menu.
    for (QAction* action : listMenu_->actions()) listMenu_->removeAction(action);
    for (const LevelItem& item : kListItems) {
        QAction* action = registry_.addCommand(QString::fromLatin1(item.selector), autoindentText(item.title));
        action->setShortcut(autoindentOn ? QKeySequence() : QKeySequence(Qt::CTRL | item.key));
        listMenu_->addAction(action);
    }
}

}  // namespace kavrit
