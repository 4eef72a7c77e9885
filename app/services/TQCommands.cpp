#include "app/services/TQCommands.h"

#include "app/services/TQLatinShortcuts.h"

#include "base/TQValueTypes.h"
#include "editing/EditingTr.h"

#include <QApplication>
#include <QMenu>

#include <algorithm>

namespace kavrit {

namespace {

const char* const kCommandProperty = "kavritCommand";

}  // namespace

QKeySequence::StandardKey TQQtStandardKey(TQStandardKey key) {
    switch (key) {
    case TQStandardKey::None: break;
    case TQStandardKey::New: return QKeySequence::New;
    case TQStandardKey::Open: return QKeySequence::Open;
    case TQStandardKey::Close: return QKeySequence::Close;
    case TQStandardKey::Save: return QKeySequence::Save;
    case TQStandardKey::SaveAs: return QKeySequence::SaveAs;
    case TQStandardKey::Print: return QKeySequence::Print;
    case TQStandardKey::Quit: return QKeySequence::Quit;
    case TQStandardKey::Preferences: return QKeySequence::Preferences;
    case TQStandardKey::Undo: return QKeySequence::Undo;
    case TQStandardKey::Redo: return QKeySequence::Redo;
    case TQStandardKey::Cut: return QKeySequence::Cut;
    case TQStandardKey::Copy: return QKeySequence::Copy;
    case TQStandardKey::Paste: return QKeySequence::Paste;
    case TQStandardKey::SelectAll: return QKeySequence::SelectAll;
    case TQStandardKey::Find: return QKeySequence::Find;
    case TQStandardKey::FullScreen: return QKeySequence::FullScreen;
    case TQStandardKey::ZoomIn: return QKeySequence::ZoomIn;
    case TQStandardKey::ZoomOut: return QKeySequence::ZoomOut;
    }
    return QKeySequence::UnknownKey;
}

void TQSetCommandItemTitle(QAction& item, const QString& title, TQCommandId command) {
    item.setShortcut({});
    const QKeySequence key = TQCommandShortcut(command);
    item.setText(key.isEmpty() ? title : title + u'\t' + key.toString(QKeySequence::NativeText));
}

void TQSetActionCommand(QAction& action, TQCommandId command) {
    action.setProperty(kCommandProperty, static_cast<int>(command));
}

QString TQCommandTitleText(TQCommandId command) { return EditingTr::tr(TQCommandTitle(command)); }

namespace {

// Whether the platform binds the key to the standard key of another command (Ctrl+Y is Redo on
// most Linux desktops): two actions of one key would make Qt fire neither.
bool standardKeyOfAnotherCommand(const QKeySequence& key, TQCommandId command) {
    for (const TQCommandInfo& other : TQAllCommands())
        if (other.id != command && other.standardKey != TQStandardKey::None &&
            QKeySequence::keyBindings(TQQtStandardKey(other.standardKey)).contains(key))
            return true;
    return false;
}

}  // namespace

QList<QKeySequence> TQCommandShortcuts(TQCommandId command) {
    const TQCommandInfo& info = TQCommandInfoOf(command);
    QList<QKeySequence> keys;
    if (info.standardKey != TQStandardKey::None) keys = QKeySequence::keyBindings(TQQtStandardKey(info.standardKey));
    const QKeySequence own(info.key);
    if (info.key.key() != Qt::Key_unknown && !keys.contains(own) && !standardKeyOfAnotherCommand(own, command))
        keys.append(own);
    return keys;
}

QKeySequence TQCommandShortcut(TQCommandId command) {
    const QList<QKeySequence> keys = TQCommandShortcuts(command);
    return keys.isEmpty() ? QKeySequence() : keys.front();
}

bool TQCommandResponder::performCommandWithSender(TQCommandId command, const TQCommandSender&) {
    if (!respondsToCommand(command)) return false;
    performCommand(command);
    return true;
}

void TQCommandTable::addCommand(TQCommandId command, Perform perform, Validate validate) {
    commands_.insert(command, {std::move(perform), std::move(validate)});
}

std::vector<TQCommandId> TQCommandTable::commandIds() const {
    std::vector<TQCommandId> ids(commands_.keyBegin(), commands_.keyEnd());
    std::sort(ids.begin(), ids.end());
    return ids;
}

void TQCommandTable::performCommand(TQCommandId command) {
    if (const auto it = commands_.constFind(command); it != commands_.cend() && it->perform) it->perform();
}

TQCommandValidation TQCommandTable::validateCommand(TQCommandId command) {
    if (const auto it = commands_.constFind(command); it != commands_.cend() && it->validate) return it->validate();
    return {};
}

TQCommandResponder* TQResponderChain::targetForCommand(TQCommandId command) const {
    for (TQCommandResponder* responder : links_)
        if (responder && responder->respondsToCommand(command)) return responder;
    return nullptr;
}

bool TQResponderChain::performCommand(TQCommandId command) const {
    TQCommandResponder* target = targetForCommand(command);
    if (!target) return false;
    target->performCommand(command);
    return true;
}

bool TQResponderChain::performCommandWithSender(TQCommandId command, const TQCommandSender& sender) const {
    TQCommandResponder* target = targetForCommand(command);
    return target && target->performCommandWithSender(command, sender);
}

TQCommandValidation TQResponderChain::validateCommand(TQCommandId command) const {
    if (!TQCommandHasService(command)) return {.enabled = false};
    TQCommandResponder* target = targetForCommand(command);
    if (!target) return {.enabled = false};
    return target->validateCommand(command);
}

bool TQForwardingResponder::respondsToCommand(TQCommandId command) const {
    TQCommandResponder* target = target_ ? target_() : nullptr;
    return target && target->respondsToCommand(command);
}

void TQForwardingResponder::performCommand(TQCommandId command) {
    if (TQCommandResponder* target = target_ ? target_() : nullptr) target->performCommand(command);
}

bool TQForwardingResponder::performCommandWithSender(TQCommandId command, const TQCommandSender& sender) {
    TQCommandResponder* target = target_ ? target_() : nullptr;
    return target && target->performCommandWithSender(command, sender);
}

TQCommandValidation TQForwardingResponder::validateCommand(TQCommandId command) {
    TQCommandResponder* target = target_ ? target_() : nullptr;
    return target ? target->validateCommand(command) : TQCommandValidation{.enabled = false};
}

bool TQChainForwardingResponder::respondsToCommand(TQCommandId command) const {
    const TQResponderChain* chain = chain_ ? chain_() : nullptr;
    return chain && chain->targetForCommand(command);
}

void TQChainForwardingResponder::performCommand(TQCommandId command) {
    if (const TQResponderChain* chain = chain_ ? chain_() : nullptr) chain->performCommand(command);
}

bool TQChainForwardingResponder::performCommandWithSender(TQCommandId command, const TQCommandSender& sender) {
    const TQResponderChain* chain = chain_ ? chain_() : nullptr;
    return chain && chain->performCommandWithSender(command, sender);
}

TQCommandValidation TQChainForwardingResponder::validateCommand(TQCommandId command) {
    const TQResponderChain* chain = chain_ ? chain_() : nullptr;
    return chain ? chain->validateCommand(command) : TQCommandValidation{.enabled = false};
}

TQEditorWindowResponders& TQEditorWindowResponders::shared() {
    static TQEditorWindowResponders responders;
    return responders;
}

void TQEditorWindowResponders::registerWindow(QWidget& window, TQCommandResponder& responder) {
    unregisterWindow(window);
    entries_.push_back({.window = &window, .responder = &responder});
}

void TQEditorWindowResponders::unregisterWindow(const QWidget& window) {
    std::erase_if(entries_, [&window](const Entry& entry) { return !entry.window || entry.window == &window; });
}

TQCommandResponder* TQEditorWindowResponders::focusedResponder() const {
    const QWidget* active = QApplication::activeWindow();
    for (const Entry& entry : entries_)
        if (entry.window && entry.window == active) return entry.responder;
    if (active && active->windowType() != Qt::Tool && active->windowType() != Qt::Popup) return nullptr;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->window && it->window->isVisible()) return it->responder;
    return nullptr;
}

TQCommandRegistry::TQCommandRegistry(TQResponderChain& chain, QObject* parent, Keys keys)
    : QObject(parent), chain_(chain), keys_(keys) {
    // One for the program: the keys of a Hebrew or Arabic layout reach the commands' shortcuts.
    static QPointer<TQLatinShortcutFilter> latinKeys;
    if (keys_ == Keys::bound && !latinKeys && qApp)
        latinKeys = new TQLatinShortcutFilter(&TQKeyboardLayout::current, qApp);
}

QAction* TQCommandRegistry::action(TQCommandId command) {
    if (QAction* existing = actions_.value(command)) return existing;
    auto* action = new QAction(TQCommandTitleText(command), this);
    TQSetActionCommand(*action, command);
    bindKeys(*action, command);
    connect(action, &QAction::triggered, this, [this, command] {
        if (!chain_.performCommand(command)) TQSystemBeep();
    });
    actions_.insert(command, action);
    std::erase_if(windows_, [](const QPointer<QWidget>& window) { return window.isNull(); });
    for (const QPointer<QWidget>& window : windows_) window->addAction(action);
    if (isApplicationWide(command)) addApplicationActionsToShownWindows();
    return action;
}

void TQCommandRegistry::bindKeys(QAction& action, TQCommandId command) const {
    if (keys_ != Keys::bound) return;
    action.setShortcuts(TQCommandShortcuts(command));
    action.setShortcutContext(isApplicationWide(command) ? Qt::ApplicationShortcut : Qt::WindowShortcut);
}

void TQCommandRegistry::setApplicationWideCommands(std::initializer_list<TQCommandId> commands) {
    if (applicationWide_.isEmpty()) qApp->installEventFilter(this);
    for (const TQCommandId command : commands) {
        applicationWide_.insert(command);
        if (QAction* made = actions_.value(command)) bindKeys(*made, command);
    }
    addApplicationActionsToShownWindows();
}

QList<QAction*> TQCommandRegistry::applicationActions() const {
    QList<QAction*> list;
    for (QAction* action : actions())
        if (isApplicationWide(*commandOfAction(action))) list << action;
    return list;
}

void TQCommandRegistry::addApplicationActions(QWidget& window) const {
    if (!window.isWindow() || window.windowModality() != Qt::NonModal) return;
    const Qt::WindowType type = window.windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) return;
    const QList<QAction*> present = window.actions();
    for (QAction* action : applicationActions())
        if (!present.contains(action)) window.addAction(action);
}

void TQCommandRegistry::addApplicationActionsToShownWindows() const {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) addApplicationActions(*window);
}

bool TQCommandRegistry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType())
        addApplicationActions(*static_cast<QWidget*>(watched));
    return false;
}

bool TQCommandRegistry::owns(const QAction* action) const {
    const std::optional<TQCommandId> command = commandOfAction(action);
    return command && actions_.value(*command) == action;
}

std::optional<TQCommandId> TQCommandRegistry::commandOfAction(const QAction* action) {
    const QVariant value = action ? action->property(kCommandProperty) : QVariant();
    if (!value.isValid()) return std::nullopt;
    return static_cast<TQCommandId>(value.toInt());
}

QList<QAction*> TQCommandRegistry::actions() const {
    QList<QAction*> list;
    for (const TQCommandInfo& info : TQAllCommands())
        if (QAction* action = actions_.value(info.id)) list << action;
    return list;
}

void TQCommandRegistry::addActionsToWindow(QWidget& window) {
    if (std::any_of(windows_.begin(), windows_.end(), [&](const QPointer<QWidget>& w) { return w == &window; })) return;
    windows_.emplace_back(&window);
    window.addActions(actions());
}

void TQCommandRegistry::attachMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateActions(menu->actions()); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        for (QAction* action : menu->actions())
            if (owns(action)) action->setEnabled(true);
    });
}

void TQCommandRegistry::validateActions(const QList<QAction*>& actions) const {
    for (QAction* action : actions) {
        const std::optional<TQCommandId> command = commandOfAction(action);
        if (!command || !owns(action)) continue;
        const TQCommandValidation validation = chain_.validateCommand(*command);
        action->setEnabled(validation.enabled);
        action->setCheckable(validation.checked.has_value());
        if (validation.checked) action->setChecked(*validation.checked);
        if (validation.title) action->setText(*validation.title);
    }
}

}  // namespace kavrit
