#pragma once
// The special-character submenus of the Insert menu and the breaks menu. Every item carries its
// character as data and its command (TQSetActionCommand: InsertSpacialCharacter,
// InsertCustomCharacter or InsertBreak); triggering it calls the insert function with the
// character. A break's item shows the key the document view answers for it. Main thread only.

#include "app/services/TQCommands.h"

#include <QMenu>
#include <QString>

#include <functional>

namespace kavrit {

using TQInsertCharacter = std::function<void(TQCommandId command, QChar character)>;

// The submenus other, quotation marks, accents, hyphens and dashes, mathematical, currency,
// Hebrew, breaks, spaces, Arabic and page variables, added to the menu in that order.
void setupSpecialCharacterMenus(QMenu& menu, const TQInsertCharacter& insert);
// The breaks (page, page style, column, section, line, return, tab, direction-breaking space).
void buildBreaksMenu(QMenu& menu, const TQInsertCharacter& insert);

}  // namespace kavrit
