#pragma once
// The special-character submenus of the Insert menu and the breaks menu. Every item carries its
// character as data and its command as object name ("kavritInsertSpacialCharacter:",
// "kavritInsertCustomCharacter:" or "kavritInsertBreak:"); triggering it calls the insert
// function with the character. Main thread only.

#include <QMenu>
#include <QString>

#include <functional>

namespace kavrit {

using TQInsertCharacter = std::function<void(const QString& selector, QChar character)>;

// The submenus other, quotation marks, accents, hyphens and dashes, mathematical, currency,
// Hebrew, breaks, spaces, Arabic and page variables, added to the menu in that order.
void setupSpecialCharacterMenus(QMenu& menu, const TQInsertCharacter& insert);
// The breaks (page, page style, column, section, line, return, tab, direction-breaking space).
void buildBreaksMenu(QMenu& menu, const TQInsertCharacter& insert);

}  // namespace kavrit
