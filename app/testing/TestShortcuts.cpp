/*
 * Collects the shortcut bindings active in the application's widgets and finds the pairs that
 * would compete for one key. applicationShortcutBindings walks the widgets, takes their actions
 * and direct QShortcut children, and has addScoped turn each into one record per key with the
 * widget it is active in. shortcutClashes then compares the records pairwise through overlap and
 * words each clash with describe and place. The records hold plain pointers to live objects, so
 * they are to be used before those widgets, actions or shortcuts are deleted.
 */
#include "app/testing/TestShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QWidget>

#include <set>

namespace kavrit::windowtest {
namespace {

QString describe(const QObject* object) {
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty()) text += QStringLiteral(" \"%1\"").arg(object->objectName());
    if (const auto* action = qobject_cast<const QAction*>(object); action && !action->text().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(action->text());
    return text;
}

QString place(const QWidget* scope) {
    if (!scope) return QStringLiteral("everywhere");
    const QString text = QStringLiteral("in ") + describe(scope);
    if (scope->window() != scope) return text + QStringLiteral(" of window \"%1\"").arg(scope->window()->windowTitle());
    return text + QStringLiteral(" \"%1\"").arg(scope->windowTitle());
}

// The widget an action added to a menu is active through: the menu bar (or other widget) the menu
// hangs from, else the menu itself.
const QWidget* menuHost(const QMenu* menu, std::set<const QMenu*>& seen) {
    // A menu met before ends the recursion, so menus that contain each other cannot loop for ever;
    // returning the menu itself reads to the caller as no host found this way.
    if (!seen.insert(menu).second) return menu;
    for (const QObject* object : menu->menuAction()->associatedObjects()) {
        const auto* widget = qobject_cast<const QWidget*>(object);
        if (!widget) continue;
        if (const auto* outer = qobject_cast<const QMenu*>(widget)) {
            const QWidget* host = menuHost(outer, seen);
            // Getting the outer menu back means it hangs from no other widget, so the search goes
            // on. A submenu of a menu on a menu bar climbs two steps and yields the bar.
            if (host != outer) return host;
        } else {
            return widget;
        }
    }
    return menu;
}

void addScoped(std::vector<ShortcutBinding>& bindings, const QList<QKeySequence>& keys, const QObject* binding,
               const QWidget* widget, Qt::ShortcutContext context) {
    // As Qt's shortcut map: a hidden widget's bindings are not active (a disabled one's are
    // counted: it is enabled again); nor is a widget binding of a widget that takes no focus (a
    // menu bar showing a window-wide action's key).
    if (!widget->isVisible()) return;
    if (context == Qt::WidgetShortcut && widget->focusPolicy() == Qt::NoFocus) return;
    ShortcutBinding b{.binding = binding, .description = describe(binding)};
    switch (context) {
    case Qt::ApplicationShortcut: b.scope = nullptr; break;
    // withChildren stays true here, so within() accepts every widget of that window.
    case Qt::WindowShortcut: b.scope = widget->window(); break;
    case Qt::WidgetWithChildrenShortcut: b.scope = widget; break;
    case Qt::WidgetShortcut:
        b.scope = widget;
        b.withChildren = false;
        break;
    }
    for (const QKeySequence& key : keys) {
        // Two empty sequences compare equal and would look like a clash.
        if (key.isEmpty()) continue;
        b.key = key;
        bindings.push_back(b);
    }
}

// The widgets where a binding is active, as a scope: within the scope's window.
bool within(const QWidget* widget, const QWidget* scope) {
    // A dialog can have a parent in another window, so ancestry alone is not enough: both must
    // share the window.
    if (widget->window() != scope->window()) return false;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == scope) return true;
        if (w->isWindow()) break;
    }
    return false;
}

// Each scope is a single widget or a subtree, so two of them share a widget only if the root of
// one lies in the other. Two sibling panels never overlap; a panel and its window do.
bool overlap(const ShortcutBinding& a, const ShortcutBinding& b) {
    if (!a.scope || !b.scope) return true;
    if (!a.withChildren && !b.withChildren) return a.scope == b.scope;
    if (!a.withChildren) return within(a.scope, b.scope);
    if (!b.withChildren) return within(b.scope, a.scope);
    return within(a.scope, b.scope) || within(b.scope, a.scope);
}

}  // namespace

std::vector<ShortcutBinding> applicationShortcutBindings() {
    std::vector<ShortcutBinding> bindings;
    for (const QWidget* widget : QApplication::allWidgets()) {
        for (const QAction* action : widget->actions()) {
            if (!action->isVisible() || action->shortcuts().isEmpty()) continue;
            const QWidget* where = widget;
            if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
                std::set<const QMenu*> seen;
                where = menuHost(menu, seen);
            }
            addScoped(bindings, action->shortcuts(), action, where, action->shortcutContext());
        }
        // The outer loop visits each widget itself, so a recursive search would list a shortcut
        // again for each of its ancestors.
        for (const QShortcut* shortcut : widget->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
            if (shortcut->isEnabled()) addScoped(bindings, shortcut->keys(), shortcut, widget, shortcut->context());
    }
    return bindings;
}

QStringList shortcutClashes(const std::vector<ShortcutBinding>& bindings) {
    QStringList clashes;
    std::set<std::pair<const QObject*, const QObject*>> reported;
    for (std::size_t i = 0; i < bindings.size(); ++i)
        for (std::size_t j = i + 1; j < bindings.size(); ++j) {
            const ShortcutBinding &a = bindings[i], &b = bindings[j];
            // One action added to a menu and a tool bar gives several records with the same
            // binding; it does not clash with itself.
            if (a.binding == b.binding || a.key != b.key || !overlap(a, b)) continue;
            // minmax puts the two pointers in a fixed order, so a pair that meets again through
            // another key or widget is reported once, under the first key found.
            if (!reported.insert(std::minmax(a.binding, b.binding)).second) continue;
            clashes << QStringLiteral("%1: %2 %3 / %4 %5")
                           .arg(a.key.toString(), a.description, place(a.scope), b.description, place(b.scope));
        }
    return clashes;
}

}  // namespace kavrit::windowtest
