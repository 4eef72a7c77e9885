#pragma once
// Key events as the editing views read them, and the one key table from Qt key events to the
// editing commands (TQCommandId). Modifiers map once, here: Command is Ctrl, Option Alt,
// Control Meta (TQEventModifierFlags); Caps Lock is not reported. A key's characters ignoring
// modifiers are what it types without Ctrl, Alt or Meta (Shift counts); function and movement keys
// carry the private function-key characters U+F700 and up, Return U+000D, Enter U+0003.
//
// The table looks up the views' override keys first (Control+Space, Control+hyphen, Shift+Return,
// Shift+Enter), then the movement and deletion keys as Linux has them (Ctrl+arrows by word, Home
// and End by line, Ctrl+Home and Ctrl+End by document, Shift to extend the selection). Immutable;
// main thread (Qt events).

#include "editing/TQCommandIds.h"
#include "editing/TQTracker.h"

#include <QString>

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace kavrit {

enum class TQKeyEventType : std::int32_t { keyDown, keyUp };

struct TQKeyEvent {
    TQKeyEventType type = TQKeyEventType::keyDown;
    QString characters;
    QString charactersIgnoringModifiers;
    std::uint32_t modifierFlags = 0;  // TQEventModifierFlags
    int key = 0;                      // Qt::Key
    std::uint32_t keyCode = 0;        // the native scan code
    // The key's character in the current keyboard layout without modifiers (TQKeycapValue), what
    // key equivalents compare; 0 when unknown.
    char16_t keycap = 0;
    bool isARepeat = false;
    double timestamp = 0;
};

// Private function-key characters.
inline constexpr char16_t kTQUpArrowFunctionKey = 0xF700;
inline constexpr char16_t kTQDownArrowFunctionKey = 0xF701;
inline constexpr char16_t kTQLeftArrowFunctionKey = 0xF702;
inline constexpr char16_t kTQRightArrowFunctionKey = 0xF703;
inline constexpr char16_t kTQF1FunctionKey = 0xF704;  // F1 to F35 follow in order
inline constexpr char16_t kTQInsertFunctionKey = 0xF727;
inline constexpr char16_t kTQDeleteFunctionKey = 0xF728;
inline constexpr char16_t kTQHomeFunctionKey = 0xF729;
inline constexpr char16_t kTQEndFunctionKey = 0xF72B;
inline constexpr char16_t kTQPageUpFunctionKey = 0xF72C;
inline constexpr char16_t kTQPageDownFunctionKey = 0xF72D;
inline constexpr char16_t kTQEnterCharacter = 0x0003;

inline constexpr char16_t kTQGeresh = 0x05F3;
inline constexpr char16_t kTQGershayim = 0x05F4;

std::uint32_t TQModifierFlagsFromQt(Qt::KeyboardModifiers modifiers);
// timestamp in seconds.
TQKeyEvent TQKeyEventFromQt(const QKeyEvent& event, double timestamp = 0);

// The command to perform instead of text input for the views' override keys; none for other keys.
std::optional<TQCommandId> overrideCommandForKeyEvent(const TQKeyEvent& event);
// The event with quote keys converted: with Control the quote types unconverted (Control dropped);
// otherwise Hebrew geresh and gershayim become straight quotes when fixHebrewQuotes, and straight
// quotes the typographer placeholders (U+F41E, U+F41F) when typographerQuotes. Command, Option or
// Caps Lock, or both flags off, leave the event unchanged.
TQKeyEvent convertKeyEventForSpecialFeatures(const TQKeyEvent& event, bool fixHebrewQuotes, bool typographerQuotes);
// The override command, else the movement or deletion command of the key; none for text input.
std::optional<TQCommandId> commandForKeyEvent(const TQKeyEvent& event);

}  // namespace kavrit
