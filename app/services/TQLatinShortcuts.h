#pragma once
// Shortcuts under a keyboard layout of another script. With a Hebrew or Arabic layout active, a key
// pressed with Ctrl, Alt or Meta gives a character no shortcut names (Ctrl+ת on the comma key);
// Qt's xcb plug-in finds the key's Latin character only in another group of the keymap, and then
// not for every key. Here such a key stands for its Latin character
// (TQKeyboardLayout::latinShortcutCharacter: the first Latin group's, else the US layout's), so
// that every shortcut works as with the US layout:
//
// - at the key's shortcut override the focus widget is asked first (a ShortcutOverride of the
//   Latin key, as Qt asks it): when it takes the key (a line edit's Ctrl+C), it gets the key
//   press as the Latin key;
// - else an enabled action of the window (or an application-wide one) whose shortcut is the
//   Latin key is triggered then, where Qt triggers shortcuts, in place of any shortcut of the
//   key's own character, and the key press is dropped;
// - a key press that no override came before (Qt matched none of its keys' shortcuts and asked no
//   widget) triggers that action too.
//
// Keys of a group that writes Latin letters, and events without the native key (synthesized
// ones), are left to Qt. Main thread only.

#include "editing/TQKeycap.h"

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QKeyEvent;
class QWidget;

namespace kavrit {

// The Latin key combination a key event with Ctrl, Alt or Meta stands for in the layout; none
// when the event's own key is it, it has none of those modifiers, no native key or no Latin
// character.
std::optional<QKeyCombination> TQLatinShortcutKey(const QKeyEvent& event, const TQKeyboardLayout* layout);

// The enabled actions of the window, of its menus and of its shown widgets whose shortcuts hold
// the key alone, in a context that reaches the window (window or application). One is triggered; of two or more none, as Qt
// reports an ambiguous shortcut.
QList<QAction*> TQActionsForShortcutKey(const QWidget& window, QKeyCombination key);

// An application event filter: installed on the application while it lives. The registries that
// bind keys install one for the program (TQCommandRegistry), over the current layout.
class TQLatinShortcutFilter final : public QObject {
    Q_OBJECT

public:
    using Layout = std::function<const TQKeyboardLayout*()>;
    explicit TQLatinShortcutFilter(Layout layout = &TQKeyboardLayout::current, QObject* parent = nullptr);
    ~TQLatinShortcutFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool shortcutOverride(QObject* receiver, QKeyEvent& event, QKeyCombination latin);
    bool keyPress(QObject* receiver, QKeyEvent& event, QKeyCombination latin);

    Layout layout_;
    // The key whose shortcut override was taken: for the focus widget (its key press goes to it
    // as the Latin key) or for the action triggered then (its key press is dropped).
    struct Taken {
        QPointer<QObject> receiver;
        quint32 scanCode = 0;
        bool byWidget = false;
    };
    std::optional<Taken> taken_;
};

}  // namespace kavrit
