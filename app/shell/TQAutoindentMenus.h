#pragma once
// The Format menu's List submenu and, while autoindent is on, the Auto Indent submenu just before
// it. The level keys (Ctrl+], Ctrl+[ and Ctrl+\) belong to one item at a time: the Auto Indent
// items' while autoindent is on (with Ctrl+' continuing the same level), the List items' while it
// is off. The List items go to the front document through the registry's chain; the Auto Indent
// items go to the autotitle palette, and are disabled while none is bound.
//
// Main thread only.

#include "app/services/TQCommands.h"

#include "platform/foundation/Hook.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace kavrit {

// The autotitle palette's level commands (IncreaseLevel, DecreaseLevel, AutoIndentReset,
// AutoIndentKeepSameLevel); bound once at start-up.
using TQAutoindentTarget = std::function<void(TQCommandId command)>;
Hook<TQAutoindentTarget>& TQAutoindentTargetHook();

class TQAutoindentMenus {
public:
    // The List item goes into the menu at the index (past the end: appended).
    TQAutoindentMenus(QMenu& menu, int index, TQCommandRegistry& registry);
    ~TQAutoindentMenus();
    TQAutoindentMenus(const TQAutoindentMenus&) = delete;
    TQAutoindentMenus& operator=(const TQAutoindentMenus&) = delete;

    // Nothing unless forced when autoindent already is as asked (on exactly while the Auto Indent
    // item exists).
    void configureMenuForAutoindentOn(bool on, bool force = false);
    QAction* listMenuItem() const { return listMenuItem_; }
    // Null while autoindent is off.
    QAction* autoindentMenuItem() const { return autoindentMenuItem_; }

private:
    void rebuildListMenu(bool autoindentOn);

    QMenu& menu_;
    TQCommandRegistry& registry_;
    std::unique_ptr<QMenu> listMenu_;
    QPointer<QAction> listMenuItem_;
    std::unique_ptr<QMenu> autoindentMenu_;
    QPointer<QAction> autoindentMenuItem_;
};

}  // namespace kavrit
