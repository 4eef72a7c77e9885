#pragma once
// What the items of the style menus carry besides their title: the object they stand for (a style,
// a style set, the null-style marker), a tag, and a state of on, off or mixed (a Qt menu has no
// mixed mark: such an item shows unchecked). An item of a command performs it through a responder
// chain with its object as the sender, and is enabled only while the chain would perform it.
// Main thread only.

#include "app/services/TQCommands.h"

#include "platform/foundation/Value.h"

#include <QAction>
#include <QString>

class QMenu;

namespace kavrit {

enum class TQMenuItemState { off, on, mixed };

void TQSetMenuItemObject(QAction& item, ObjectRef object);
// Null for an item without one.
ObjectRef TQMenuItemObject(const QAction& item);
void TQSetMenuItemTag(QAction& item, int tag);
// 0 for an item without one.
int TQMenuItemTag(const QAction& item);
void TQSetMenuItemState(QAction& item, TQMenuItemState state);
TQMenuItemState TQMenuItemStateOf(const QAction& item);

// An item of the menu titled and carrying the object, which performs the command with the object
// as sender through the chain the function answers when triggered (a beep when none answers).
QAction* TQAddCommandMenuItem(QMenu& menu, const QString& title, TQCommandId command, ObjectRef object,
                              std::function<const TQResponderChain*()> chain);
// A disabled separator with a caption.
QAction* TQAddLabeledSeparator(QMenu& menu, const QString& title);
// Whether the chain would perform the item's command now; true for an item of no command and
// without a chain.
bool TQChainValidatesItem(const QAction& item, const TQResponderChain* chain);

}  // namespace kavrit
