// The special-character and breaks menus.

#include "app/shell/TQSpecialCharacterMenus.h"

#include "app/shell/ShellTr.h"

#include <QApplication>
#include <QKeySequence>

#include <initializer_list>

namespace kavrit {

namespace {

// One menu item as written in the tables below. The title is the untranslated source text, marked
// by QT_TRANSLATE_NOOP for extraction and translated only in fill. The character is a single
// UTF-16 unit, so a code point above U+FFFF does not fit here.
struct Entry {
    char16_t character;
    const char* title;
    // Chooses kCustom over kSpecial in fill. The default lets ordinary rows give just two values;
    // the Direction Breaking Space in the Spaces menu is the row that sets it.
    bool custom = false;
};

// The command travels with the character to the insert callback, so the receiver can treat the
// same kind of item differently: fill uses the first two, buildBreaksMenu the last two.
constexpr TQCommandId kSpecial = TQCommandId::InsertSpacialCharacter;
constexpr TQCommandId kCustom = TQCommandId::InsertCustomCharacter;
constexpr TQCommandId kBreak = TQCommandId::InsertBreak;

// Both builders make their items here, so each item carries its character and its command. The
// menu owns the action; it is returned because buildBreaksMenu still has to set a shortcut on it,
// while fill ignores it.
QAction* addItem(QMenu& menu, const QString& title, TQCommandId command, QChar character,
                 const TQInsertCharacter& insert) {
    QAction* item = menu.addAction(title);
    // Kept as a one-character string, so the item's data reads back with toString.
    item->setData(QString(character));
    TQSetActionCommand(*item, command);
    // Captures by value: the lambda outlives this call and must not hold the caller's reference to
    // insert. With an empty callback the item is still listed but does nothing when chosen. The
    // item as context ends the connection with it.
    QObject::connect(item, &QAction::triggered, item, [insert, command, character] {
        if (insert) insert(command, character);
    });
    return item;
}

// "CHARACTER TITLE", or the title alone without the example.
void fill(QMenu& menu, std::initializer_list<Entry> entries, const TQInsertCharacter& insert, bool example = true) {
    for (const Entry& entry : entries) {
        const QChar character(entry.character);
        // U+00B6 gives "¶ Paragraph sign" with the example and "Paragraph sign" without. The
        // character goes in first and the second arg scans the result again, which is harmless as
        // long as no table holds a percent sign; the per mille sign U+2030 is a different
        // character.
        const QString title =
            example ? QStringLiteral("%1 %2").arg(character).arg(ShellTr::tr(entry.title)) : ShellTr::tr(entry.title);
        addItem(menu, title, entry.custom ? kCustom : kSpecial, character, insert);
    }
}

}  // namespace

// Appends one submenu per group in the order of the calls below, so moving a call moves its
// submenu. Nothing is cleared first: a second call on the same menu would add every submenu again.
void setupSpecialCharacterMenus(QMenu& menu, const TQInsertCharacter& insert) {
    fill(*menu.addMenu(ShellTr::tr("Other")),
         {{0x00B6, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Paragraph sign")},
          {0x00A7, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Section sign")},
          {0x00A9, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Copyright sign")},
          {0x00AE, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Registered Trademark sign")},
          {0x2122, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Trade Mark sign")},
          {0x2022, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Bullet")},
          {0x2026, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Ellipsis")},
          {0x2030, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Per mille sign")},
          {0x00A1, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Inverted exclamation mark")},
          {0x00BF, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Inverted question mark")},
          {0x00B0, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Degree sign")},
          {0x2126, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Ohm sign")},
          {0x212B, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Angstrom")}},
         insert);
    // A character may appear more than once: U+201C and U+201D are listed both as paired marks and
    // as left and right double marks. Such items differ in title only and send the same command
    // and character.
    fill(*menu.addMenu(ShellTr::tr("Quotation Marks")),
         {{0x201C, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Open Paired Quotation marks")},
          {0x201D, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Close Paired Quotation marks")},
          {0x201C, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Left double quotation mark")},
          {0x201D, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Right double quotation mark")},
          {0x2018, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Left single quotation mark")},
          {0x2019, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Right single quotation mark")},
          {0x201E, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Double low quotation mark")},
          {0x201F, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Double high quotation mark")},
          {0x201A, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Single low quotation mark")},
          {0x201B, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Single high quotation mark")},
          {0x00AB, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Chevrons (Left Guillemet)")},
          {0x00BB, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Right Guillemet")},
          {0x2039, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Left single Guillemet")},
          {0x203A, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Right single Guillemet")}},
         insert);
    // Ordered by base letter, not by code: æ (U+00E6) stands beside Æ (U+00C6), and ç (U+00E7)
    // beside Ç (U+00C7). Apart from æ, ç and ß the letters are capitals.
    fill(*menu.addMenu(ShellTr::tr("Accents")),
         {{0x00C0, QT_TRANSLATE_NOOP("kavrit::ShellTr", "A with Grave")},
          {0x00C1, QT_TRANSLATE_NOOP("kavrit::ShellTr", "A with Acute")},
          {0x00C2, QT_TRANSLATE_NOOP("kavrit::ShellTr", "A with Circumflex")},
          {0x00C3, QT_TRANSLATE_NOOP("kavrit::ShellTr", "A with Tilde")},
          {0x00C4, QT_TRANSLATE_NOOP("kavrit::ShellTr", "A with Diaeresis (umlaut)")},
          {0x00C5, QT_TRANSLATE_NOOP("kavrit::ShellTr", "A with Ring (Angstrom)")},
          {0x00C6, QT_TRANSLATE_NOOP("kavrit::ShellTr", "AE Ligature")},
          {0x00E6, QT_TRANSLATE_NOOP("kavrit::ShellTr", "ae ligature")},
          {0x00C7, QT_TRANSLATE_NOOP("kavrit::ShellTr", "C with Cedilla")},
          {0x00E7, QT_TRANSLATE_NOOP("kavrit::ShellTr", "c with Cedilla")},
          {0x00C8, QT_TRANSLATE_NOOP("kavrit::ShellTr", "E with Grave")},
          {0x00C9, QT_TRANSLATE_NOOP("kavrit::ShellTr", "E with Acute")},
          {0x00CA, QT_TRANSLATE_NOOP("kavrit::ShellTr", "E with Circumflex")},
          {0x00CB, QT_TRANSLATE_NOOP("kavrit::ShellTr", "E with Diaeresis (umlaut)")},
          {0x00CC, QT_TRANSLATE_NOOP("kavrit::ShellTr", "I with Grave")},
          {0x00CD, QT_TRANSLATE_NOOP("kavrit::ShellTr", "I with Acute")},
          {0x00CE, QT_TRANSLATE_NOOP("kavrit::ShellTr", "I with Circumflex")},
          {0x00CF, QT_TRANSLATE_NOOP("kavrit::ShellTr", "I with Diaeresis (umlaut)")},
          {0x00D0, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Eth")},
          {0x00D1, QT_TRANSLATE_NOOP("kavrit::ShellTr", "N with Tilde")},
          {0x00D2, QT_TRANSLATE_NOOP("kavrit::ShellTr", "O with Grave")},
          {0x00D3, QT_TRANSLATE_NOOP("kavrit::ShellTr", "O with Acute")},
          {0x00D4, QT_TRANSLATE_NOOP("kavrit::ShellTr", "O with Circumflex")},
          {0x00D5, QT_TRANSLATE_NOOP("kavrit::ShellTr", "O with Tilde")},
          {0x00D6, QT_TRANSLATE_NOOP("kavrit::ShellTr", "O with Diaeresis (umlaut)")},
          {0x00D8, QT_TRANSLATE_NOOP("kavrit::ShellTr", "O with Stroke")},
          {0x00D9, QT_TRANSLATE_NOOP("kavrit::ShellTr", "U with Grave")},
          {0x00DA, QT_TRANSLATE_NOOP("kavrit::ShellTr", "U with Acute")},
          {0x00DD, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Y with Acute")},
          {0x00DF, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Eszett")}},
         insert);
    // U+00AC is here as the angled dash and again under Mathematical as the not sign; a change to
    // one row does not touch the other.
    fill(*menu.addMenu(ShellTr::tr("Hyphens and Dashes")),
         {{0x00AD, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Soft Hyphen (Control+hyphen)")},
          {0x2010, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Hyphen")},
          {0x2011, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Non breaking Hyphen")},
          {0x2012, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Figure dash")},
          {0x2013, QT_TRANSLATE_NOOP("kavrit::ShellTr", "en dash")},
          {0x2014, QT_TRANSLATE_NOOP("kavrit::ShellTr", "em dash")},
          {0x2015, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Horizontal bar (Quotation dash)")},
          {0x00AC, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Angled dash")}},
         insert);
    fill(*menu.addMenu(ShellTr::tr("Mathematical")),
         {{0x00D7, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Multiplication")},
          {0x2260, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Not equal to")},
          {0x03B1, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Alpha")},
          {0x03B2, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Beta")},
          {0x03B3, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Gamma")},
          {0x03B4, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Delta")},
          {0x00AC, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Not sign")},
          {0x00BC, QT_TRANSLATE_NOOP("kavrit::ShellTr", "One Quarter")},
          {0x00BD, QT_TRANSLATE_NOOP("kavrit::ShellTr", "One Half")},
          {0x00BE, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Three Quarters")},
          {0x00B1, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Plus-Minus sign")},
          {0x2213, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Minus-or-plus sign")},
          {0x00B2, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Squared")},
          {0x00B3, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Cubed")}},
         insert);
    fill(*menu.addMenu(ShellTr::tr("Currency")),
         {{0x00A4, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Currency sign")},
          {0x20AC, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Euro sign")},
          {0x00A3, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Pound")},
          {0x00A2, QT_TRANSLATE_NOOP("kavrit::ShellTr", "cent sign")},
          {0x00A5, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Yen sign")},
          {0x20AA, QT_TRANSLATE_NOOP("kavrit::ShellTr", "New Israeli Sheqel")}},
         insert);
    // Three of these dashes, U+2013, U+2014 and U+2015, are also under Hyphens and Dashes with
    // other titles. Only U+05BE is a character of the Hebrew block.
    fill(*menu.addMenu(ShellTr::tr("Hebrew")),
         {{0x2014, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Hebrew long dash")},
          {0x05BE, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Hebrew high dash")},
          {0x2013, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Hebrew regular dash")},
          {0x2015, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Hebrew very long dash")}},
         insert);
    // Built by the same function that serves a separate breaks menu, so both have the same items.
    // fill would not do here: these items need shortcuts, separators and the break command.
    buildBreaksMenu(*menu.addMenu(ShellTr::tr("Breaks")), insert);
    // The false at the end leaves out the example, as a space would show as a mere gap before the
    // title. U+F500 and U+F504 lie in the Private Use Area, where Unicode assigns no meaning; they
    // work only where the receiving code knows them, so their values must not be changed here
    // alone.
    fill(*menu.addMenu(ShellTr::tr("Spaces")),
         {{0x00A0, QT_TRANSLATE_NOOP("kavrit::ShellTr", "No-Break space")},
          {0xF504, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Fixed width No-Break space")},
          {0x202F, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Narrow No-Break space")},
          {0xFEFF, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Zero width No-Break space")},
          {0x2003, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Em space")},
          {0x2002, QT_TRANSLATE_NOOP("kavrit::ShellTr", "En space")},
          {0x2009, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Thin space")},
          {0x200A, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Hair space")},
          {0x200B, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Zero width space")},
          {0xF500, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Direction Breaking Space (Control+Space)"), true}},
         insert, false);
    // Also without the example: both characters have no width of their own.
    fill(*menu.addMenu(ShellTr::tr("Arabic")),
         {{0x200D, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Zero Width Joiner")},
          {0x200C, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Zero width Non-Joiner")}},
         insert, false);
}

// Fills the given menu with four groups of two items, separated by lines. Like the function above
// it only appends, so it expects a fresh menu. Callers may pass any menu, not just the Breaks
// submenu.
void buildBreaksMenu(QMenu& menu, const TQInsertCharacter& insert) {
    // Differs from Entry in having a key sequence and a flag that selects kBreak. A null title
    // marks an unused slot.
    struct Break {
        char16_t character;
        const char* title;
        QKeySequence keys;
        // True sends kBreak and false kCustom: the page break U+000C goes out as a break, while
        // Return, Tab and the Direction Breaking Space go out as custom characters. The last one
        // thus uses the same command here as in the Spaces menu.
        bool isBreak;
    };
    // Command is Ctrl here, Option Alt; the keys are shown, the document's own keys type them.
    const Break groups[][4] = {
        {{0x000C, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Page break"), QKeySequence(Qt::SHIFT | Qt::Key_Enter), true},
         {0xF501, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Page style break"),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Enter), true}},
        {{0xF503, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Column break"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K),
          true},
         {0xF502, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Section break"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L),
          true}},
        {{0x2028, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Line break"), QKeySequence(Qt::SHIFT | Qt::Key_Return), true},
         {0x000D, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Return"), {}, false}},
        {{0x0009, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Tab"), {}, false},
         {0xF500, QT_TRANSLATE_NOOP("kavrit::ShellTr", "Direction Breaking Space (Control+Space)"), {}, false}},
    };
    bool first = true;
    for (const auto& group : groups) {
        // A line goes before each group but the first, so the four groups get three lines and none
        // at the top or bottom.
        if (!first) menu.addSeparator();
        first = false;
        for (const Break& entry : group) {
            // Each group has room for four entries and names two; the language zero-fills the
            // rest, leaving their titles null. Of the 16 slots, 8 become items. Without this test
            // the empty ones would be added as items for U+0000.
            if (!entry.title) continue;
            // The title has no example in front, since these characters have no visible form of
            // their own.
            QAction* item = addItem(menu, ShellTr::tr(entry.title), entry.isBreak ? kBreak : kCustom,
                                    QChar(entry.character), insert);
            // The view answers these keys; the menu only shows them.
            item->setShortcut(entry.keys);
            // The default window context would let the action take the key while the window is
            // active, before the view sees it. Items with an empty sequence, such as Tab, show no
            // key at all.
            item->setShortcutContext(Qt::WidgetShortcut);
        }
    }
}

}  // namespace kavrit
