/*
 * Keeps an item's object, tag and state as dynamic properties of its QAction, so a plain action
 * can carry them without a subclass. A command item holds its object twice: in the property, where
 * menu code finds and compares it, and in the triggered handler, which sends it along with the
 * command. The handler asks for the responder chain anew at each trigger, while validation uses
 * the chain its caller passes.
 */
#include "app/styleui/TQStyleMenuItems.h"
#include "base/TQValueTypes.h"

#include <QApplication>
#include <QMenu>
#include <QVariant>

namespace kavrit {

namespace {

const char* const kItemObjectProperty = "kavritRepresentedObject";
const char* const kItemTagProperty = "kavritTag";
const char* const kItemStateProperty = "kavritState";

}  // namespace

void TQSetMenuItemObject(QAction& item, ObjectRef object) {
    item.setProperty(kItemObjectProperty, QVariant::fromValue(std::move(object)));
}

ObjectRef TQMenuItemObject(const QAction& item) {
    const QVariant value = item.property(kItemObjectProperty);
    return value.canConvert<ObjectRef>() ? value.value<ObjectRef>() : ObjectRef{};
}

void TQSetMenuItemTag(QAction& item, int tag) { item.setProperty(kItemTagProperty, tag); }

int TQMenuItemTag(const QAction& item) { return item.property(kItemTagProperty).toInt(); }

void TQSetMenuItemState(QAction& item, TQMenuItemState state) {
    // The property keeps what the check mark cannot: mixed is stored as 2 but shows unchecked,
    // just like off.
    item.setProperty(kItemStateProperty, static_cast<int>(state));
    // Only the on state shows a mark; an unchecked checkable item would draw an empty box.
    item.setCheckable(state == TQMenuItemState::on);
    item.setChecked(state == TQMenuItemState::on);
}

TQMenuItemState TQMenuItemStateOf(const QAction& item) {
    // An item never given a state reads as 0, which is off.
    return static_cast<TQMenuItemState>(item.property(kItemStateProperty).toInt());
}

QAction* TQAddCommandMenuItem(QMenu& menu, const QString& title, TQCommandId command, ObjectRef object,
                              std::function<const TQResponderChain*()> chain) {
    QAction* item = menu.addAction(title);
    TQSetActionCommand(*item, command);
    TQSetMenuItemObject(*item, object);
    // The item is also the connection's context, so the handler and the object it captured go away
    // with the item.
    QObject::connect(item, &QAction::triggered, item, [command, object, chain = std::move(chain)] {
        const TQResponderChain* target = chain ? chain() : nullptr;
        if (!target || !target->performCommandWithSender(command, {.representedObject = object})) TQSystemBeep();
    });
    return item;
}

QAction* TQAddLabeledSeparator(QMenu& menu, const QString& title) {
    QAction* item = menu.addSection(title);
    item->setEnabled(false);
    return item;
}

bool TQChainValidatesItem(const QAction& item, const TQResponderChain* chain) {
    const std::optional<TQCommandId> command = TQCommandRegistry::commandOfAction(&item);
    if (!command || !chain) return true;
    return chain->validateCommand(*command).enabled;
}

}  // namespace kavrit
