#pragma once
// The key bindings of the application's widgets as Qt's shortcut map holds them (every QAction
// with a shortcut, each where it is added; every enabled QShortcut) and the pairs of them that
// clash: the same key where one focus widget would have both, so that Qt fires neither and warns
// "Ambiguous shortcut overload". A binding is active in a window (WindowShortcut; an action of a
// menu in the window of the menu bar it hangs from, else in the menu's own), in a widget and its
// children within the widget's window (WidgetWithChildrenShortcut), in the widget alone
// (WidgetShortcut), or everywhere (ApplicationShortcut). As in Qt's shortcut map, the bindings of
// hidden widgets are left out, and widget bindings of widgets that take no focus, and actions
// hidden by setVisible(false); those of disabled widgets and actions are not: validation enables
// them again.

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <vector>

class QObject;
class QWidget;

namespace kavrit::windowtest {

struct ShortcutBinding {
    QKeySequence key;
    const QObject* binding = nullptr;  // the QAction or QShortcut
    const QWidget* scope = nullptr;    // null: everywhere
    bool withChildren = true;
    QString description;
};

// Every binding of the application's widgets now.
std::vector<ShortcutBinding> applicationShortcutBindings();
// "KEY: A / B" for each clashing pair of the bindings.
QStringList shortcutClashes(const std::vector<ShortcutBinding>& bindings);

}  // namespace kavrit::windowtest
