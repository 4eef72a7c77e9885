/*
 * Maps an X keycode and layout group to the character that shortcuts compare, using xkbcommon
 * keymaps. TQKeycapValue takes the group out of the event's modifiers and asks the current layout,
 * falling back on the typed characters. The layout looks at the key's own character first, then at
 * its other groups, then at the US layout, so that a key can match a Latin shortcut while a
 * Cyrillic or Hebrew group is active. In these functions 0 stands for no character.
 */
#include "editing/TQKeycap.h"

#include "editing/TQEditingPlatform.h"

#include <xkbcommon/xkbcommon.h>

namespace kavrit {

// Owns one reference to each object. Both unref functions accept null, so a half-filled Keymap can
// be dropped on any failure path.
struct TQKeyboardLayout::Keymap {
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    ~Keymap() {
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
};

namespace {

// Letters, digits and signs of the Latin blocks, and the controls and spaces below them.
bool isLatin(char32_t c) { return c != 0 && c < 0x0250; }

// Level 0 is the key without Shift. Only the first symbol counts, and one that stands for no
// character, such as a dead key, converts to 0.
char32_t characterAtFirstLevel(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout) {
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &syms) < 1) return 0;
    return xkb_keysym_to_utf32(syms[0]);
}

// Narrower than isLatin, which also takes digits and punctuation. The two exclusions are the
// multiplication and division signs, which sit among the accented letters.
bool isLatinLetter(char32_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= 0x00C0 && c < 0x0250 && c != 0x00D7 && c != 0x00F7);
}

bool keyInRange(xkb_keymap* keymap, xkb_keycode_t key) {
    return key >= xkb_keymap_min_keycode(keymap) && key <= xkb_keymap_max_keycode(keymap);
}

// The character at the first level of the group, a group past the key's own wrapping as the
// server does.
char32_t characterInGroup(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t group) {
    if (!keyInRange(keymap, key)) return 0;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, key);
    // The zero test also keeps the modulo from dividing by zero. A key with 2 layouts asked for
    // group 3 answers from layout 1.
    return layouts == 0 ? 0 : characterAtFirstLevel(keymap, key, group % layouts);
}

}  // namespace

TQKeyboardLayout::TQKeyboardLayout(std::unique_ptr<Keymap> keymap) : keymap_(std::move(keymap)) {}

// Defined here because the unique_ptr's deleter needs the complete Keymap, which the header only
// declares.
TQKeyboardLayout::~TQKeyboardLayout() = default;

std::unique_ptr<TQKeyboardLayout> TQKeyboardLayout::withNames(const QString& layouts, const QString& variants) {
    auto keymap = std::make_unique<Keymap>();
    keymap->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!keymap->context) return nullptr;
    // Named variables, since names keeps bare pointers into these arrays until the keymap is
    // compiled.
    const QByteArray layout = layouts.toUtf8();
    const QByteArray variant = variants.toUtf8();
    const xkb_rule_names names{.rules = nullptr,
                               .model = nullptr,
                               .layout = layouts.isEmpty() ? nullptr : layout.constData(),
                               .variant = variants.isEmpty() ? nullptr : variant.constData(),
                               .options = nullptr};
    keymap->keymap = xkb_keymap_new_from_names(keymap->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap->keymap) return nullptr;
    return std::unique_ptr<TQKeyboardLayout>(new TQKeyboardLayout(std::move(keymap)));
}

std::unique_ptr<TQKeyboardLayout> TQKeyboardLayout::withKeymap(xkb_context* context, xkb_keymap* keymap) {
    auto held = std::make_unique<Keymap>();
    // Both are stored before the null test, so the context's reference is released even when there
    // is no keymap.
    held->context = context;
    held->keymap = keymap;
    if (!keymap) return nullptr;
    return std::unique_ptr<TQKeyboardLayout>(new TQKeyboardLayout(std::move(held)));
}

const TQKeyboardLayout* TQKeyboardLayout::current() {
    // Initialized once: a null result is kept too, and later layout changes are not picked up.
    static const std::unique_ptr<TQKeyboardLayout> layout = [] {
        if (const TQEditingPlatform* platform = TQEditingPlatformHook().get())
            if (std::unique_ptr<TQKeyboardLayout> server = platform->serverKeyboardLayout()) return server;
        return withNames({});
    }();
    return layout.get();
}

std::uint32_t TQKeyboardLayout::groupCount() const { return xkb_keymap_num_layouts(keymap_->keymap); }

char16_t TQKeyboardLayout::keycapCharacter(std::uint32_t keycode, std::uint32_t group) const {
    xkb_keymap* keymap = keymap_->keymap;
    if (keycode < xkb_keymap_min_keycode(keymap) || keycode > xkb_keymap_max_keycode(keymap)) return 0;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
    if (layouts == 0) return 0;
    // A group past the key's own wraps, as the server does.
    char32_t c = characterAtFirstLevel(keymap, keycode, group % layouts);
    // With layouts "us,ru" and group 1, keycode 24 gives a Cyrillic letter, and layout 0 then
    // supplies q. With "ru" alone the loop finds nothing and latinShortcutCharacter gets q from
    // the US layout. If that fails as well, the Cyrillic letter stays.
    for (xkb_layout_index_t other = 0; c != 0 && !isLatin(c) && other < layouts; ++other) {
        const char32_t latin = characterAtFirstLevel(keymap, keycode, other);
        if (isLatin(latin)) c = latin;
    }
    if (c != 0 && !isLatin(c))
        if (const char16_t latin = latinShortcutCharacter(keycode, group)) c = latin;
    // A character above 0xFFFF does not fit one UTF-16 unit, and cutting it would give a different
    // character.
    return c <= 0xFFFF ? char16_t(c) : 0;
}

char16_t TQKeyboardLayout::ownCharacter(std::uint32_t keycode, std::uint32_t group) const {
    const char32_t c = characterInGroup(keymap_->keymap, keycode, group);
    return c <= 0xFFFF ? char16_t(c) : 0;
}

bool TQKeyboardLayout::groupWritesLatin(std::uint32_t group) const {
    xkb_keymap* keymap = keymap_->keymap;
    const xkb_keycode_t a = xkb_keymap_key_by_name(keymap, "AC01");
    // Without that key the group counts as Latin, which turns the substitution off.
    if (a == XKB_KEYCODE_INVALID) return true;
    const xkb_layout_index_t groups = xkb_keymap_num_layouts(keymap);
    return groups == 0 || isLatinLetter(characterInGroup(keymap, a, group % groups));
}

char16_t TQKeyboardLayout::latinShortcutCharacter(std::uint32_t keycode, std::uint32_t group) const {
    if (groupWritesLatin(group)) return 0;
    xkb_keymap* keymap = keymap_->keymap;
    char32_t c = 0;
    for (xkb_layout_index_t other = 0; other < xkb_keymap_num_layouts(keymap); ++other)
        if (groupWritesLatin(other)) {
            c = characterInGroup(keymap, keycode, other);
            // Stops at the first Latin group even if the key gives nothing there; the US layout is
            // asked next.
            break;
        }
    if (c == 0) {
        static const std::unique_ptr<TQKeyboardLayout> us = withNames(QStringLiteral("us"));
        if (us) c = characterInGroup(us->keymap_->keymap, keycode, 0);
    }
    return isLatin(c) && c <= 0xFFFF ? char16_t(c) : 0;
}

char16_t TQKeycapValueInLayout(const TQKeycapKey& key, const TQKeyboardLayout* layout) {
    // Two bits, so the group is 0 to 3: 0x2010 gives 1.
    const std::uint32_t group = (key.nativeModifiers >> 13) & 3;
    if (layout && key.keycode != 0)
        if (const char16_t c = layout->keycapCharacter(key.keycode, group)) return c;
    return key.characters.isEmpty() ? 0 : key.characters.front().unicode();
}

char16_t TQKeycapValue(const TQKeycapKey& key) { return TQKeycapValueInLayout(key, TQKeyboardLayout::current()); }

}  // namespace kavrit
