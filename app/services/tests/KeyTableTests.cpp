/*
 * Checks the path of a key press from a Qt event to the program's own key event and on to a
 * command. The conversion maps the modifiers and works out both the characters without modifiers
 * and the keycap. Two lookups then name a command for the event, and a last step rewrites quote
 * characters. These are functions of the event and the options passed in, apart from the keycap,
 * which can also depend on the current keyboard layout.
 */
#include "app/services/TQKeyEvent.h"

#include "editing/TQKeycap.h"
#include "editing/TQTypographerQuotesOptions.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Builds an event without a native keycode, so no key made here can be looked up in the keyboard
// layout.
TQKeyEvent key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
    return TQKeyEventFromQt(QKeyEvent(QEvent::KeyPress, qtKey, modifiers, text));
}

TEST(KeyTable, ModifiersMapCommandToCtrlOptionToAltControlToMeta) {
    // Qt's names do not match one for one: its ControlModifier becomes Command, and MetaModifier
    // becomes Control.
    EXPECT_EQ(TQModifierFlagsFromQt(Qt::ControlModifier), std::uint32_t(kTQEventCommandMask));
    EXPECT_EQ(TQModifierFlagsFromQt(Qt::AltModifier), std::uint32_t(kTQEventOptionMask));
    EXPECT_EQ(TQModifierFlagsFromQt(Qt::MetaModifier | Qt::ShiftModifier),
              std::uint32_t(kTQEventControlMask | kTQEventShiftMask));
    // Ctrl makes a control character of a letter; ignoring modifiers it is the letter again.
    const TQKeyEvent ctrlA = key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    EXPECT_EQ(ctrlA.charactersIgnoringModifiers, QStringLiteral("a"));
    // An arrow key carries no text, so its character without modifiers is the function key code.
    EXPECT_EQ(key(Qt::Key_Right).charactersIgnoringModifiers, QString(QChar(kTQRightArrowFunctionKey)));
}

TEST(KeyTable, AKeycapIsTheKeysCharacterWithoutShift) {
    constexpr std::uint32_t kKey1 = 10;  // the X keycode of the "1" key
    const TQKeyboardLayout* layout = TQKeyboardLayout::current();
    // The test depends on the keymap of the machine. Without a layout, or where keycode 10 gives
    // something other than "1", the expected values would not hold, so it is skipped rather than
    // failed.
    if (!layout || layout->keycapCharacter(kKey1, 0) != u'1') GTEST_SKIP() << "the default keymap is not a US one";
    const TQKeyEvent shifted =
        TQKeyEventFromQt(QKeyEvent(QEvent::KeyPress, Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, kKey1,
                                   0x21, 0, QStringLiteral("!")));
    // Shift still counts among the characters without modifiers, which gives "!", while the keycap
    // ignores Shift too and gives "1".
    EXPECT_EQ(shifted.charactersIgnoringModifiers, QStringLiteral("!"));
    EXPECT_EQ(shifted.keycap, u'1');
    // The text is a control character and there is no keycode, so the keycap comes from the Qt
    // key, in lower case.
    EXPECT_EQ(key(Qt::Key_L, Qt::ControlModifier, QStringLiteral("\x0c")).keycap, u'l') << "no keycode: the key's";
}

// There are two lookups. The override lookup names fewer commands: plain Return and the movement
// keys have none there, but the general lookup finds them. Where an override exists, both lookups
// agree. An event with neither, such as a plain or shifted space, is ordinary text.
TEST(KeyTable, Commands) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::optional<TQCommandId> override;
        std::optional<TQCommandId> command;
    } cases[] = {
        {Qt::Key_Space, Qt::MetaModifier, " ", TQCommandId::InsertDirectionBreakingSpace,
         TQCommandId::InsertDirectionBreakingSpace},
        {Qt::Key_Space, Qt::MetaModifier | Qt::ShiftModifier, " ", TQCommandId::InsertDirectionBreakingSpace,
         TQCommandId::InsertDirectionBreakingSpace},
        {Qt::Key_Space, Qt::NoModifier, " ", std::nullopt, std::nullopt},
        {Qt::Key_Space, Qt::ShiftModifier, " ", std::nullopt, std::nullopt},
        {Qt::Key_Minus, Qt::MetaModifier, "-", TQCommandId::InsertSoftHyphen, TQCommandId::InsertSoftHyphen},
        {Qt::Key_Return, Qt::ShiftModifier, "\r", TQCommandId::InsertLineBreak, TQCommandId::InsertLineBreak},
        {Qt::Key_Return, Qt::NoModifier, "\r", std::nullopt, TQCommandId::InsertNewline},
        {Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, "\r", TQCommandId::InsertPageBreak,
         TQCommandId::InsertPageBreak},
        {Qt::Key_Right, Qt::ControlModifier, "", std::nullopt, TQCommandId::MoveWordRight},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, "", std::nullopt,
         TQCommandId::MoveToBeginningOfDocumentAndModifySelection},
        {Qt::Key_Home, Qt::NoModifier, "", std::nullopt, TQCommandId::MoveToBeginningOfLine},
        {Qt::Key_Backspace, Qt::ControlModifier, "\b", std::nullopt, TQCommandId::DeleteWordBackward},
        {Qt::Key_A, Qt::NoModifier, "a", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const TQKeyEvent event = key(c.qtKey, c.modifiers, c.text);
        // A missing command has no selector to show, so those cases are labelled as text.
        SCOPED_TRACE(c.command ? TQCommandInfoOf(*c.command).selector : "text");
        EXPECT_EQ(overrideCommandForKeyEvent(event), c.override);
        EXPECT_EQ(commandForKeyEvent(event), c.command);
    }
}

// Converts quote keys under two switches, the Hebrew fix and the typographer's quotes. With both
// on they act in turn: gershayim becomes a straight double quote and then the double placeholder.
// With only the fix on, geresh stops at the straight quote. Control asks for the unconverted
// character and is then removed from the flags, but only while a switch is on; Command leaves the
// event as it is.
TEST(KeyTable, QuoteKeys) {
    const QString apostrophe = QStringLiteral("'");
    const QString geresh = QString(QChar(kTQGeresh));
    const QString gershayim = QString(QChar(kTQGershayim));
    struct Case {
        const char* name;
        TQKeyEvent event;
        bool fixHebrew, typographer;
        QString characters;
        std::uint32_t flags;
    } cases[] = {
        {"apostrophe to the single placeholder", key(Qt::Key_Apostrophe, Qt::NoModifier, apostrophe), false, true,
         QString(QChar(kTQSingleQuotePlaceholder)), 0},
        {"geresh stays without the Hebrew fix", key(kTQGeresh, Qt::NoModifier, geresh), false, true, geresh, 0},
        {"Control types it unconverted and is dropped", key(Qt::Key_Apostrophe, Qt::MetaModifier, apostrophe), false,
         true, apostrophe, 0},
        {"Command leaves it", key(Qt::Key_Apostrophe, Qt::ControlModifier, apostrophe), false, true, apostrophe,
         kTQEventCommandMask},
        {"both off leave it", key(Qt::Key_Apostrophe, Qt::NoModifier, apostrophe), false, false, apostrophe, 0},
        {"both off leave Control too", key(Qt::Key_Apostrophe, Qt::MetaModifier, apostrophe), false, false, apostrophe,
         kTQEventControlMask},
        {"gershayim with both on to the double placeholder", key(kTQGershayim, Qt::NoModifier, gershayim), true, true,
         QString(QChar(kTQDoubleQuotePlaceholder)), 0},
        {"geresh fixed to a straight quote", key(kTQGeresh, Qt::NoModifier, geresh), true, false, apostrophe, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQKeyEvent converted = convertKeyEventForSpecialFeatures(c.event, c.fixHebrew, c.typographer);
        EXPECT_EQ(converted.characters, c.characters);
        // The flags are compared whole, so a Control that was used up must be gone and a Command
        // that was not must remain.
        EXPECT_EQ(converted.modifierFlags, c.flags);
        // When the character is replaced, the field without modifiers has to change with it, or
        // later lookups would still see the old quote.
        if (converted.characters != c.event.characters) EXPECT_EQ(converted.charactersIgnoringModifiers, c.characters);
    }
}

}  // namespace
}  // namespace kavrit
