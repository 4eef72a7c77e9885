#pragma once
// Alt mnemonics for menu items: each shown item without one takes the first letter of one of its
// words, else any letter or digit of its title, not taken by another item of its menu. Main
// thread only.

#include <QString>

#include <vector>

class QMenu;

namespace kavrit {

// The mnemonic character of a title ("&File" F), null when it has none ("&&" is a plain "&").
QChar TQMnemonicOfTitle(const QString& title);

// The titles given mnemonics where they lack one, unique among the titles (case aside); a title
// whose characters are all taken keeps its text.
std::vector<QString> TQTitlesWithMnemonics(const std::vector<QString>& titles);

// The menu's items (and those of its submenus, as they show) take mnemonics each time it shows,
// after its builders have filled it.
void TQGiveMenuMnemonics(QMenu& menu);

}  // namespace kavrit
