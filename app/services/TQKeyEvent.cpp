/*
 * Turns a Qt key event into a TQKeyEvent, can rewrite its quote characters, and looks up the
 * editing command it stands for. TQKeyEventFromQt fills the record that the other functions read:
 * the override lookup compares characters and the binding table compares Qt key codes, both
 * together with the modifier flags. convertKeyEventForSpecialFeatures returns a new event and
 * leaves its argument alone. The functions here keep no state between calls, so the same event
 * gives the same command.
 */
#include "app/services/TQKeyEvent.h"

#include "editing/TQKeycap.h"
#include "editing/TQTypographerQuotesOptions.h"
#include "platform/foundation/CodePointString.h"

#include <QKeyEvent>

#include <array>

namespace kavrit {

namespace {

// The modifiers that count when a binding is matched. Other flag bits, such as Caps Lock, are
// masked off first and cannot stop a binding from matching.
constexpr std::uint32_t kModifierMask =
    kTQEventShiftMask | kTQEventControlMask | kTQEventOptionMask | kTQEventCommandMask;

// The character a non-text key carries; 0 for a key that types text.
char16_t functionKeyCharacter(int key) {
    // These keys get a fixed character whatever text Qt reports for them, so later code can
    // compare one value on every platform.
    switch (key) {
    case Qt::Key_Up: return kTQUpArrowFunctionKey;
    case Qt::Key_Down: return kTQDownArrowFunctionKey;
    case Qt::Key_Left: return kTQLeftArrowFunctionKey;
    case Qt::Key_Right: return kTQRightArrowFunctionKey;
    case Qt::Key_Insert: return kTQInsertFunctionKey;
    case Qt::Key_Delete: return kTQDeleteFunctionKey;
    case Qt::Key_Home: return kTQHomeFunctionKey;
    case Qt::Key_End: return kTQEndFunctionKey;
    case Qt::Key_PageUp: return kTQPageUpFunctionKey;
    case Qt::Key_PageDown: return kTQPageDownFunctionKey;
    case Qt::Key_Return: return u'\r';
    case Qt::Key_Enter: return kTQEnterCharacter;
    case Qt::Key_Tab: return u'\t';
    case Qt::Key_Backtab: return 0x0019;
    case Qt::Key_Backspace: return 0x007F;
    case Qt::Key_Escape: return 0x001B;
    default: break;
    }
    // Qt numbers F1 to F35 consecutively, so the offset carries over: F5 gives 0xF704 + 4 =
    // 0xF708, and F35 gives 0xF726, the last value before kTQInsertFunctionKey.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return char16_t(kTQF1FunctionKey + (key - Qt::Key_F1));
    return 0;
}

bool isControlCharacter(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// One row of the key table. The modifiers must match exactly, not as a subset: Ctrl+Alt+Left has
// no row and gives no command. Qt reports Shift+Tab as Key_Backtab with Shift still set, so that
// row needs both.
struct Binding {
    int key;
    std::uint32_t modifiers;
    TQCommandId command;
};

constexpr std::uint32_t kShift = kTQEventShiftMask;
constexpr std::uint32_t kCommand = kTQEventCommandMask;

// Linux conventions; Shift extends the selection.
constexpr std::array kBindings = {
    Binding{Qt::Key_Left, 0, TQCommandId::MoveLeft},
    Binding{Qt::Key_Left, kShift, TQCommandId::MoveLeftAndModifySelection},
    Binding{Qt::Key_Right, 0, TQCommandId::MoveRight},
    Binding{Qt::Key_Right, kShift, TQCommandId::MoveRightAndModifySelection},
    Binding{Qt::Key_Left, kCommand, TQCommandId::MoveWordLeft},
    Binding{Qt::Key_Left, kCommand | kShift, TQCommandId::MoveWordLeftAndModifySelection},
    Binding{Qt::Key_Right, kCommand, TQCommandId::MoveWordRight},
    Binding{Qt::Key_Right, kCommand | kShift, TQCommandId::MoveWordRightAndModifySelection},
    Binding{Qt::Key_Up, 0, TQCommandId::MoveUp},
    Binding{Qt::Key_Up, kShift, TQCommandId::MoveUpAndModifySelection},
    Binding{Qt::Key_Down, 0, TQCommandId::MoveDown},
    Binding{Qt::Key_Down, kShift, TQCommandId::MoveDownAndModifySelection},
    Binding{Qt::Key_Up, kCommand, TQCommandId::MoveToBeginningOfParagraph},
    Binding{Qt::Key_Up, kCommand | kShift, TQCommandId::MoveToBeginningOfParagraphAndModifySelection},
    Binding{Qt::Key_Down, kCommand, TQCommandId::MoveToEndOfParagraph},
    Binding{Qt::Key_Down, kCommand | kShift, TQCommandId::MoveToEndOfParagraphAndModifySelection},
    Binding{Qt::Key_Home, 0, TQCommandId::MoveToBeginningOfLine},
    Binding{Qt::Key_Home, kShift, TQCommandId::MoveToBeginningOfLineAndModifySelection},
    Binding{Qt::Key_End, 0, TQCommandId::MoveToEndOfLine},
    Binding{Qt::Key_End, kShift, TQCommandId::MoveToEndOfLineAndModifySelection},
    Binding{Qt::Key_Home, kCommand, TQCommandId::MoveToBeginningOfDocument},
    Binding{Qt::Key_Home, kCommand | kShift, TQCommandId::MoveToBeginningOfDocumentAndModifySelection},
    Binding{Qt::Key_End, kCommand, TQCommandId::MoveToEndOfDocument},
    Binding{Qt::Key_End, kCommand | kShift, TQCommandId::MoveToEndOfDocumentAndModifySelection},
    Binding{Qt::Key_PageUp, 0, TQCommandId::PageUp},
    Binding{Qt::Key_PageUp, kShift, TQCommandId::PageUpAndModifySelection},
    Binding{Qt::Key_PageDown, 0, TQCommandId::PageDown},
    Binding{Qt::Key_PageDown, kShift, TQCommandId::PageDownAndModifySelection},
    Binding{Qt::Key_Backspace, 0, TQCommandId::DeleteBackward},
    Binding{Qt::Key_Backspace, kShift, TQCommandId::DeleteBackward},
    Binding{Qt::Key_Backspace, kCommand, TQCommandId::DeleteWordBackward},
    Binding{Qt::Key_Delete, 0, TQCommandId::DeleteForward},
    Binding{Qt::Key_Delete, kCommand, TQCommandId::DeleteWordForward},
    Binding{Qt::Key_Return, 0, TQCommandId::InsertNewline},
    Binding{Qt::Key_Enter, 0, TQCommandId::InsertNewline},
    Binding{Qt::Key_Tab, 0, TQCommandId::InsertTab},
    Binding{Qt::Key_Backtab, kShift, TQCommandId::InsertBacktab},
    Binding{Qt::Key_Escape, 0, TQCommandId::CancelOperation},
};

}  // namespace

std::uint32_t TQModifierFlagsFromQt(Qt::KeyboardModifiers modifiers) {
    // Only these four modifiers are carried over. Qt's keypad modifier is dropped, so an arrow on
    // the numeric keypad matches the same row as the ordinary arrow.
    std::uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= kTQEventShiftMask;
    if (modifiers & Qt::ControlModifier) flags |= kTQEventCommandMask;
    if (modifiers & Qt::AltModifier) flags |= kTQEventOptionMask;
    if (modifiers & Qt::MetaModifier) flags |= kTQEventControlMask;
    return flags;
}

TQKeyEvent TQKeyEventFromQt(const QKeyEvent& event, double timestamp) {
    TQKeyEvent e;
    e.type = event.type() == QEvent::KeyRelease ? TQKeyEventType::keyUp : TQKeyEventType::keyDown;
    e.modifierFlags = TQModifierFlagsFromQt(event.modifiers());
    e.key = event.key();
    e.keyCode = event.nativeScanCode();
    e.isARepeat = event.isAutoRepeat();
    e.timestamp = timestamp;
    const QString text = event.text();
    // Function, movement and editing keys are finished here, before their Qt text is looked at;
    // both character fields and the keycap get the same single character.
    if (const char16_t function = functionKeyCharacter(event.key())) {
        e.characters = e.charactersIgnoringModifiers = QString(QChar(function));
        e.keycap = function;
        return e;
    }
    e.characters = text;
    // Printable text is taken as it is. Empty text or a control character falls through to the key
    // code, which is used only within the Unicode range; Qt's codes for keys without a character,
    // such as Key_Shift, start at 0x01000000 and leave the field empty.
    if (!text.isEmpty() && !isControlCharacter(text.front())) {
        e.charactersIgnoringModifiers = text;
    } else if (event.key() > 0 && event.key() < 0x110000 && event.key() != Qt::Key_unknown) {
        // Ctrl turns letters into control characters; the key names the character.
        const QString fromKey = TQCodePointString(char32_t(e.key));
        // Qt key codes name letters in upper case. Ctrl+C has key 0x43, which gives "C" and is
        // lowered to "c"; with Shift it stays "C".
        e.charactersIgnoringModifiers = (e.modifierFlags & kTQEventShiftMask) ? fromKey : fromKey.toLower();
    }
    // Must come after charactersIgnoringModifiers is settled, since that string is one of the
    // inputs.
    e.keycap = TQKeycapValue({.keycode = e.keyCode,
                              .nativeModifiers = event.nativeModifiers(),
                              .characters = e.charactersIgnoringModifiers});
    return e;
}

std::optional<TQCommandId> overrideCommandForKeyEvent(const TQKeyEvent& event) {
    if (event.charactersIgnoringModifiers.size() != 1) return std::nullopt;
    // Reads the characters without modifiers on purpose: where Ctrl+C types U+0003, that is also
    // kTQEnterCharacter, and testing the plain characters would confuse the two keys.
    const char16_t c = event.charactersIgnoringModifiers.front().unicode();
    const std::uint32_t flags = event.modifierFlags;
    // These tests look at one flag and disregard the rest, unlike the table: Ctrl+Shift+Return is
    // still a line break.
    if (c == u' ' && (flags & kTQEventControlMask)) return TQCommandId::InsertDirectionBreakingSpace;
    if (c == u'-' && (flags & kTQEventControlMask)) return TQCommandId::InsertSoftHyphen;
    if (c == u'\r' && (flags & kTQEventShiftMask)) return TQCommandId::InsertLineBreak;
    if (c == kTQEnterCharacter && (flags & kTQEventShiftMask)) return TQCommandId::InsertPageBreak;
    return std::nullopt;
}

TQKeyEvent convertKeyEventForSpecialFeatures(const TQKeyEvent& event, bool fixHebrewQuotes, bool typographerQuotes) {
    if ((event.modifierFlags & kTQEventCommandOptionCapsMask) || (!fixHebrewQuotes && !typographerQuotes)) return event;
    std::uint32_t flags = event.modifierFlags;
    char16_t c;
    char16_t converted;
    // With Control held, only the four quote characters are handled. The character stays the same
    // and just the flag is removed, so Control+" becomes a plain " without Control.
    if (flags & kTQEventControlMask) {
        if (event.charactersIgnoringModifiers.isEmpty()) return event;
        c = converted = event.charactersIgnoringModifiers.front().unicode();
        if (c != kTQGeresh && c != kTQGershayim && c != u'\'' && c != u'"') return event;
        flags &= ~std::uint32_t(kTQEventControlMask);
    } else {
        if (event.characters.isEmpty()) return event;
        c = converted = event.characters.front().unicode();
        // The order matters, because the Hebrew step feeds the typographer step. With both flags
        // on, gershayim U+05F4 becomes a straight double quote and then the double quote
        // placeholder; with typographerQuotes alone it stays as typed.
        if (fixHebrewQuotes) {
            if (converted == kTQGershayim) converted = u'"';
            if (converted == kTQGeresh) converted = u'\'';
        }
        if (typographerQuotes) {
            if (converted == u'"') converted = kTQDoubleQuotePlaceholder;
            if (converted == u'\'') converted = kTQSingleQuotePlaceholder;
        }
    }
    // The flags are compared too, because the Control branch changes nothing but them.
    if (converted == c && flags == event.modifierFlags) return event;
    TQKeyEvent result = event;
    result.modifierFlags = flags;
    // Only the characters and flags change; key, keyCode and keycap still describe the key that
    // was pressed.
    result.characters = result.charactersIgnoringModifiers = QString(QChar(converted));
    return result;
}

std::optional<TQCommandId> commandForKeyEvent(const TQKeyEvent& event) {
    if (const std::optional<TQCommandId> command = overrideCommandForKeyEvent(event)) return command;
    // Ctrl+Shift+Left arrives as Command and Shift with Key_Left and finds
    // MoveWordLeftAndModifySelection. Each pair of key and modifiers occurs once in the table, so
    // the order of rows does not affect the result.
    const std::uint32_t modifiers = event.modifierFlags & kModifierMask;
    for (const Binding& binding : kBindings)
        if (binding.key == event.key && binding.modifiers == modifiers) return binding.command;
    return std::nullopt;
}

}  // namespace kavrit
