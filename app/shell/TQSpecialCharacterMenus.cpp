// The special-character and breaks menus.

#include "app/shell/TQSpecialCharacterMenus.h"

#include <QApplication>
#include <QKeySequence>

#include <initializer_list>

namespace kavrit {

namespace {

struct Entry {
    char16_t character;
    const char* title;
    bool custom = false;
};

constexpr TQCommandId kSpecial = TQCommandId::InsertSpacialCharacter;
constexpr TQCommandId kCustom = TQCommandId::InsertCustomCharacter;
constexpr TQCommandId kBreak = TQCommandId::InsertBreak;

QString menuText(const char* text) { return QApplication::translate("TQSpecialCharacterMenus", text); }

QAction* addItem(QMenu& menu, const QString& title, TQCommandId command, QChar character,
                 const TQInsertCharacter& insert) {
    QAction* item = menu.addAction(title);
    item->setData(QString(character));
    TQSetActionCommand(*item, command);
    QObject::connect(item, &QAction::triggered, item, [insert, command, character] {
        if (insert) insert(command, character);
    });
    return item;
}

// "CHARACTER TITLE", or the title alone without the example.
void fill(QMenu& menu, std::initializer_list<Entry> entries, const TQInsertCharacter& insert, bool example = true) {
    for (const Entry& entry : entries) {
        const QChar character(entry.character);
        const QString title =
            example ? QStringLiteral("%1 %2").arg(character).arg(menuText(entry.title)) : menuText(entry.title);
        addItem(menu, title, entry.custom ? kCustom : kSpecial, character, insert);
    }
}

}  // namespace

void setupSpecialCharacterMenus(QMenu& menu, const TQInsertCharacter& insert) {
    fill(*menu.addMenu(menuText("Other")),
         {{0x00B6, "Paragraph sign"},
          {0x00A7, "Section sign"},
          {0x00A9, "Copyright sign"},
          {0x00AE, "Registered Trademark sign"},
          {0x2122, "Trade Mark sign"},
          {0x2022, "Bullet"},
          {0x2026, "Ellipsis"},
          {0x2030, "Per mille sign"},
          {0x00A1, "Inverted exclamation mark"},
          {0x00BF, "Inverted question mark"},
          {0x00B0, "Degree sign"},
          {0x2126, "Ohm sign"},
          {0x212B, "Angstrom"}},
         insert);
    fill(*menu.addMenu(menuText("Quotation Marks")),
         {{0x201C, "Open Paired Quotation marks"},
          {0x201D, "Close Paired Quotation marks"},
          {0x201C, "Left double quotation mark"},
          {0x201D, "Right double quotation mark"},
          {0x2018, "Left single quotation mark"},
          {0x2019, "Right single quotation mark"},
          {0x201E, "Double low quotation mark"},
          {0x201F, "Double high quotation mark"},
          {0x201A, "Single low quotation mark"},
          {0x201B, "Single high quotation mark"},
          {0x00AB, "Chevrons (Left Guillemet)"},
          {0x00BB, "Right Guillemet"},
          {0x2039, "Left single Guillemet"},
          {0x203A, "Right single Guillemet"}},
         insert);
    fill(*menu.addMenu(menuText("Accents")),
         {{0x00C0, "A with Grave"},
          {0x00C1, "A with Acute"},
          {0x00C2, "A with Circumflex"},
          {0x00C3, "A with Tilde"},
          {0x00C4, "A with Diaeresis (umlaut)"},
          {0x00C5, "A with Ring (Angstrom)"},
          {0x00C6, "AE Ligature"},
          {0x00E6, "ae ligature"},
          {0x00C7, "C with Cedilla"},
          {0x00E7, "c with Cedilla"},
          {0x00C8, "E with Grave"},
          {0x00C9, "E with Acute"},
          {0x00CA, "E with Circumflex"},
          {0x00CB, "E with Diaeresis (umlaut)"},
          {0x00CC, "I with Grave"},
          {0x00CD, "I with Acute"},
          {0x00CE, "I with Circumflex"},
          {0x00CF, "I with Diaeresis (umlaut)"},
          {0x00D0, "Eth"},
          {0x00D1, "N with Tilde"},
          {0x00D2, "O with Grave"},
          {0x00D3, "O with Acute"},
          {0x00D4, "O with Circumflex"},
          {0x00D5, "O with Tilde"},
          {0x00D6, "O with Diaeresis (umlaut)"},
          {0x00D8, "O with Stroke"},
          {0x00D9, "U with Grave"},
          {0x00DA, "U with Acute"},
          {0x00DD, "Y with Acute"},
          {0x00DF, "Eszett"}},
         insert);
    fill(*menu.addMenu(menuText("Hyphens and Dashes")),
         {{0x00AD, "Soft Hyphen (Control+hyphen)"},
          {0x2010, "Hyphen"},
          {0x2011, "Non breaking Hyphen"},
          {0x2012, "Figure dash"},
          {0x2013, "en dash"},
          {0x2014, "em dash"},
          {0x2015, "Horizontal bar (Quotation dash)"},
          {0x00AC, "Angled dash"}},
         insert);
    fill(*menu.addMenu(menuText("Mathematical")),
         {{0x00D7, "Multiplication"},
          {0x2260, "Not equal to"},
          {0x03B1, "Alpha"},
          {0x03B2, "Beta"},
          {0x03B3, "Gamma"},
          {0x03B4, "Delta"},
          {0x00AC, "Not sign"},
          {0x00BC, "One Quarter"},
          {0x00BD, "One Half"},
          {0x00BE, "Three Quarters"},
          {0x00B1, "Plus-Minus sign"},
          {0x2213, "Minus-or-plus sign"},
          {0x00B2, "Squared"},
          {0x00B3, "Cubed"}},
         insert);
    fill(*menu.addMenu(menuText("Currency")),
         {{0x00A4, "Currency sign"},
          {0x20AC, "Euro sign"},
          {0x00A3, "Pound"},
          {0x00A2, "cent sign"},
          {0x00A5, "Yen sign"},
          {0x20AA, "New Israeli Sheqel"}},
         insert);
    fill(*menu.addMenu(menuText("Hebrew")),
         {{0x2014, "Hebrew long dash"},
          {0x05BE, "Hebrew high dash"},
          {0x2013, "Hebrew regular dash"},
          {0x2015, "Hebrew very long dash"}},
         insert);
    buildBreaksMenu(*menu.addMenu(menuText("Breaks")), insert);
    fill(*menu.addMenu(menuText("Spaces")),
         {{0x00A0, "No-Break space"},
          {0xF504, "Fixed width No-Break space"},
          {0x202F, "Narrow No-Break space"},
          {0xFEFF, "Zero width No-Break space"},
          {0x2003, "Em space"},
          {0x2002, "En space"},
          {0x2009, "Thin space"},
          {0x200A, "Hair space"},
          {0x200B, "Zero width space"},
          {0xF500, "Direction Breaking Space (Control+Space)", true}},
         insert, false);
    fill(*menu.addMenu(menuText("Arabic")), {{0x200D, "Zero Width Joiner"}, {0x200C, "Zero width Non-Joiner"}}, insert,
         false);
}

void buildBreaksMenu(QMenu& menu, const TQInsertCharacter& insert) {
    struct Break {
        char16_t character;
        const char* title;
        QKeySequence keys;
        bool isBreak;
    };
    // Command is Ctrl here, Option Alt; the keys are shown, the document's own keys type them.
    const Break groups[][4] = {
        {{0x000C, "Page break", QKeySequence(Qt::SHIFT | Qt::Key_Enter), true},
         {0xF501, "Page style break", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Enter), true}},
        {{0xF503, "Column break", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K), true},
         {0xF502, "Section break", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L), true}},
        {{0x2028, "Line break", QKeySequence(Qt::SHIFT | Qt::Key_Return), true}, {0x000D, "Return", {}, false}},
        {{0x0009, "Tab", {}, false}, {0xF500, "Direction Breaking Space (Control+Space)", {}, false}},
    };
    bool first = true;
    for (const auto& group : groups) {
        if (!first) menu.addSeparator();
        first = false;
        for (const Break& entry : group) {
            if (!entry.title) continue;
            QAction* item =
                addItem(menu, menuText(entry.title), entry.isBreak ? kBreak : kCustom, QChar(entry.character), insert);
            // The view answers these keys; the menu only shows them.
            item->setShortcut(entry.keys);
            item->setShortcutContext(Qt::WidgetShortcut);
        }
    }
}

}  // namespace kavrit
