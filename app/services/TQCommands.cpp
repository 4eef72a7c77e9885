#include "app/services/TQCommands.h"

#include <QApplication>
#include <QMenu>

namespace kavrit {

namespace {

const char* const kSelectorProperty = "kavritSelector";

}  // namespace

void TQCommandTable::addCommand(const QString& selector, Perform perform, Validate validate) {
    commands_.insert(selector, {std::move(perform), std::move(validate)});
}

QStringList TQCommandTable::commandSelectors() const {
    QStringList selectors = commands_.keys();
    selectors.sort();
    return selectors;
}

void TQCommandTable::performCommand(const QString& selector) {
    if (const auto it = commands_.constFind(selector); it != commands_.cend() && it->perform) it->perform();
}

TQCommandValidation TQCommandTable::validateCommand(const QString& selector) {
    if (const auto it = commands_.constFind(selector); it != commands_.cend() && it->validate) return it->validate();
    return {};
}

TQCommandResponder* TQResponderChain::targetForCommand(const QString& selector) const {
    for (TQCommandResponder* responder : links_)
        if (responder && responder->respondsToCommand(selector)) return responder;
    return nullptr;
}

bool TQResponderChain::performCommand(const QString& selector) const {
    TQCommandResponder* target = targetForCommand(selector);
    if (!target) return false;
    target->performCommand(selector);
    return true;
}

TQCommandValidation TQResponderChain::validateCommand(const QString& selector) const {
    TQCommandResponder* target = targetForCommand(selector);
    if (!target) return {.enabled = false};
    return target->validateCommand(selector);
}

TQCommandRegistry::TQCommandRegistry(TQResponderChain& chain, QObject* parent) : QObject(parent), chain_(chain) {}

QAction* TQCommandRegistry::addCommand(const QString& selector, const QString& title, const QKeySequence& shortcut) {
    if (QAction* existing = actions_.value(selector)) return existing;
    auto* action = new QAction(title, this);
    action->setProperty(kSelectorProperty, selector);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, selector] {
        if (!chain_.performCommand(selector)) QApplication::beep();
    });
    actions_.insert(selector, action);
    return action;
}

QString TQCommandRegistry::selectorOfAction(const QAction* action) {
    return action ? action->property(kSelectorProperty).toString() : QString();
}

void TQCommandRegistry::attachMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateActions(menu->actions()); });
    connect(menu, &QMenu::aboutToHide, this, [menu] {
        for (QAction* action : menu->actions())
            if (!selectorOfAction(action).isEmpty()) action->setEnabled(true);
    });
}

void TQCommandRegistry::validateActions(const QList<QAction*>& actions) const {
    for (QAction* action : actions) {
        const QString selector = selectorOfAction(action);
        if (selector.isEmpty()) continue;
        const TQCommandValidation validation = chain_.validateCommand(selector);
        action->setEnabled(validation.enabled);
        action->setCheckable(validation.checked.has_value());
        if (validation.checked) action->setChecked(*validation.checked);
        if (validation.title) action->setText(*validation.title);
    }
}

}  // namespace kavrit
