#include "app/services/TQLatinShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <utility>

namespace kavrit {

namespace {

constexpr Qt::KeyboardModifiers kShortcutModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The window whose actions a key sent to the receiver reaches.
QWidget* windowOf(QObject* receiver) {
    if (receiver && receiver->isWidgetType()) return static_cast<QWidget*>(receiver)->window();
    return QApplication::activeWindow();
}

}  // namespace

std::optional<QKeyCombination> TQLatinShortcutKey(const QKeyEvent& event, const TQKeyboardLayout* layout) {
    if (!layout || !(event.modifiers() & kShortcutModifiers) || event.nativeScanCode() == 0) return std::nullopt;
    const std::uint32_t group = (event.nativeModifiers() >> 13) & 3;
    const char16_t c = layout->latinShortcutCharacter(event.nativeScanCode(), group);
    if (c == 0) return std::nullopt;
    const auto key = static_cast<Qt::Key>(QChar(c).toUpper().unicode());
    if (key == event.key()) return std::nullopt;
    return QKeyCombination(event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier), key);
}

QList<QAction*> TQActionsForShortcutKey(const QWidget& window, QKeyCombination key) {
    const QKeySequence sequence(key);
    QList<QAction*> found;
    const auto take = [&](const QWidget& widget) {
        for (QAction* action : widget.actions())
            if (!found.contains(action) && action->isEnabled() && action->shortcutContext() != Qt::WidgetShortcut &&
                action->shortcuts().contains(sequence))
                found << action;
    };
    take(window);
    // The menus' items reach the window while hidden; other widgets' actions while shown.
    for (const QWidget* child : window.findChildren<QWidget*>())
        if (qobject_cast<const QMenu*>(child) || qobject_cast<const QMenuBar*>(child) || child->isVisible())
            take(*child);
    return found;
}

namespace {

// The one action of the key triggered, as Qt's shortcut map does; of two or more none (Qt's
// ambiguous shortcut). False when the key has none.
bool triggerActionOfKey(QObject* receiver, QKeyCombination key) {
    const QWidget* window = windowOf(receiver);
    const QList<QAction*> actions = window ? TQActionsForShortcutKey(*window, key) : QList<QAction*>();
    if (actions.isEmpty()) return false;
    if (actions.size() == 1)
        actions.front()->trigger();
    else
        qWarning("Ambiguous shortcut overload: %s", qPrintable(QKeySequence(key).toString()));
    return true;
}

}  // namespace

TQLatinShortcutFilter::TQLatinShortcutFilter(Layout layout, QObject* parent)
    : QObject(parent), layout_(std::move(layout)) {
    qApp->installEventFilter(this);
}

TQLatinShortcutFilter::~TQLatinShortcutFilter() {
    if (qApp) qApp->removeEventFilter(this);
}

bool TQLatinShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto& key = *static_cast<QKeyEvent*>(event);
    const std::optional<QKeyCombination> latin = TQLatinShortcutKey(key, layout_ ? layout_() : nullptr);
    if (!latin) return false;
    return event->type() == QEvent::ShortcutOverride ? shortcutOverride(watched, key, *latin)
                                                     : keyPress(watched, key, *latin);
}

bool TQLatinShortcutFilter::shortcutOverride(QObject* receiver, QKeyEvent& event, QKeyCombination latin) {
    taken_.reset();
    QKeyEvent asked(QEvent::ShortcutOverride, latin.key(), latin.keyboardModifiers(), event.text(),
                    event.isAutoRepeat(), event.count());
    asked.ignore();
    if (receiver) QCoreApplication::sendEvent(receiver, &asked);
    Taken taken{.receiver = receiver, .scanCode = event.nativeScanCode(), .byWidget = asked.isAccepted()};
    if (!taken.byWidget) {
        // The action fires here, where Qt fires its shortcuts, in place of any of the key's own
        // character; the key press that follows is taken.
        if (!triggerActionOfKey(receiver, latin)) return false;
    }
    taken_ = taken;
    event.accept();
    return true;
}

bool TQLatinShortcutFilter::keyPress(QObject* receiver, QKeyEvent& event, QKeyCombination latin) {
    const std::optional<Taken> taken = std::exchange(taken_, std::nullopt);
    if (!taken || taken->receiver != receiver || taken->scanCode != event.nativeScanCode()) {
        // No override came first: the action of the Latin key, if any.
        return triggerActionOfKey(receiver, latin);
    }
    if (taken->byWidget) {
        QKeyEvent pressed(QEvent::KeyPress, latin.key(), latin.keyboardModifiers(), event.text(), event.isAutoRepeat(),
                          event.count());
        QCoreApplication::sendEvent(receiver, &pressed);
    }
    return true;
}

}  // namespace kavrit
