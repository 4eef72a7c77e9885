#pragma once
// The keycap value of a key event: the character its key gives in the current keyboard layout
// without modifiers, so that a key equivalent reads the same with Shift held or not. Keyboard
// layouts are xkbcommon keymaps: the display server's own where the editing platform gives it
// (TQEditingPlatform.h; under X11), elsewhere the one the XKB_DEFAULT_* variables name
// (xkbcommon's defaults without them).
//
// Main thread only.

#include <QString>

#include <cstdint>
#include <memory>

struct xkb_context;
struct xkb_keymap;

namespace kavrit {

class TQKeyboardLayout {
public:
    // The keymap of the layouts and variants, comma-separated as setxkbmap takes them (empty: the
    // defaults); null when it does not compile.
    static std::unique_ptr<TQKeyboardLayout> withNames(const QString& layouts, const QString& variants = {});
    // Takes over a reference to each; null without a keymap.
    static std::unique_ptr<TQKeyboardLayout> withKeymap(xkb_context* context, xkb_keymap* keymap);
    // The editing platform's server layout, else the defaults; made at the first call and kept.
    // Null when none compiles.
    static const TQKeyboardLayout* current();

    ~TQKeyboardLayout();
    TQKeyboardLayout(const TQKeyboardLayout&) = delete;
    TQKeyboardLayout& operator=(const TQKeyboardLayout&) = delete;

    std::uint32_t groupCount() const;
    // The character of the key (an X keycode) at the first shift level of the group. A key whose
    // character there is not Latin answers its Latin one from another group, else the US
    // layout's (latinShortcutCharacter), as shortcuts read keys; 0 for a key that gives no
    // character.
    char16_t keycapCharacter(std::uint32_t keycode, std::uint32_t group) const;
    // The key's own character at the first shift level of the group, Latin or not; 0 for none.
    char16_t ownCharacter(std::uint32_t keycode, std::uint32_t group) const;
    // Whether the group writes Latin letters (its key of the US "a" gives one).
    bool groupWritesLatin(std::uint32_t group) const;
    // What shortcuts read the key as in a group that writes no Latin letters (Hebrew, Arabic):
    // the key's character at the first level of the first group that writes them, else of the US
    // layout, as on the key's Latin keycap. 0 in a group that writes Latin letters (its own
    // characters are the shortcuts') and for a key that gives no character.
    char16_t latinShortcutCharacter(std::uint32_t keycode, std::uint32_t group) const;

    struct Keymap;

private:
    explicit TQKeyboardLayout(std::unique_ptr<Keymap> keymap);
    std::unique_ptr<Keymap> keymap_;
};

// What a key event tells of its key.
struct TQKeycapKey {
    // The native scan code (an X keycode); 0 when unknown.
    std::uint32_t keycode = 0;
    // The native modifier state; under X11 bits 13 and 14 hold the layout group.
    std::uint32_t nativeModifiers = 0;
    // The characters the event typed, the answer when the layout gives none.
    QString characters;
};

// The key's character in the current layout (TQKeyboardLayout::current) in the event's group,
// else the first of its characters, else 0.
char16_t TQKeycapValue(const TQKeycapKey& key);
// The same in the given layout (null: none).
char16_t TQKeycapValueInLayout(const TQKeycapKey& key, const TQKeyboardLayout* layout);

}  // namespace kavrit
