// Shortcuts under the Hebrew and the Arabic keyboard layout: the key where a shortcut's character
// lies on the US layout, pressed as the xcb plug-in hands it over (the layout's own character with
// the native key code), performs the shortcut's command.

#include "app/services/TQCommands.h"
#include "app/services/TQLatinShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kavrit {
namespace {

// Answers every command with a key and records what it performed.
class Recording : public TQCommandTable {
public:
    Recording() {
        for (const TQCommandInfo& info : TQAllCommands())
            if (!TQCommandShortcuts(info.id).isEmpty())
                addCommand(info.id, [this, id = info.id] { performed.push_back(id); });
    }
    std::vector<TQCommandId> performed;
};

// The US key (an X keycode) whose unshifted character is the Qt key's; 0 for none (keys named by
// their shifted character, function and movement keys).
std::uint32_t usKeyOf(const TQKeyboardLayout& us, int qtKey) {
    for (std::uint32_t keycode = 8; keycode < 256; ++keycode)
        if (const char16_t c = us.keycapCharacter(keycode, 0); c != 0 && QChar(c).toUpper().unicode() == qtKey)
            return keycode;
    return 0;
}

class LatinShortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        us = TQKeyboardLayout::withNames(QStringLiteral("us"));
        if (!us || !TQKeyboardLayout::withNames(QStringLiteral("il"))) GTEST_SKIP() << "no XKB layouts";
        chain.setResponder(TQResponderChain::Link::Application, &recording);
        for (const TQCommandInfo& info : TQAllCommands())
            if (!TQCommandShortcuts(info.id).isEmpty()) registry.action(info.id);
        registry.setApplicationWideCommands({TQCommandId::NewDocument, TQCommandId::Terminate});
        registry.addActionsToWindow(window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(focus = new QWidget);
        layout->addWidget(field = new QLineEdit);
        focus->setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The key pressed as the platform hands it over: its shortcut override with the native key,
    // then Qt's own matching of its character when no one took the override. The key press that
    // follows is sent when asked: a synthesized one is matched by Qt again, without its native
    // key, which the platform's is not.
    enum class Then { nothing, keyPress };
    void press(QWidget& receiver, std::uint32_t keycode, char16_t c, Qt::KeyboardModifiers modifiers,
               Then then = Then::nothing) {
        const auto key = static_cast<Qt::Key>(QChar(c).toUpper().unicode());
        const QString text(QChar{c});
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, keycode, 0, 0, text);
        override.ignore();
        QApplication::sendEvent(&receiver, &override);
        if (!override.isAccepted()) {
            QTest::keyClick(&receiver, key, modifiers);
            return;
        }
        if (then == Then::nothing) return;
        QKeyEvent pressed(QEvent::KeyPress, key, modifiers, keycode, 0, 0, text);
        QApplication::sendEvent(&receiver, &pressed);
    }

    std::unique_ptr<TQKeyboardLayout> us;
    const TQKeyboardLayout* shown = nullptr;
    Recording recording;
    TQResponderChain chain;
    TQCommandRegistry registry{chain};
    QWidget window;
    QWidget* focus = nullptr;
    QLineEdit* field = nullptr;
    TQLatinShortcutFilter filter{[this] { return shown; }};
};

// What each key does under the US layout (its command; nothing where two commands share it and
// neither is chosen) it does under the Hebrew and the Arabic one.
TEST_F(LatinShortcuts, EveryCommandsKeyDoesUnderTheHebrewAndTheArabicLayoutWhatItDoesUnderTheUSOne) {
    const std::unique_ptr<TQKeyboardLayout> hebrew = TQKeyboardLayout::withNames(QStringLiteral("il"));
    const std::unique_ptr<TQKeyboardLayout> arabic = TQKeyboardLayout::withNames(QStringLiteral("ara"));
    ASSERT_TRUE(hebrew && arabic);
    int performedAsNamed = 0;
    for (const TQCommandInfo& info : TQAllCommands()) {
        for (const QKeySequence& sequence : TQCommandShortcuts(info.id)) {
            const QKeyCombination combination = sequence[0];
            const std::uint32_t keycode = usKeyOf(*us, combination.key());
            if (sequence.count() != 1 || keycode == 0) continue;
            const auto performedUnder = [&](const TQKeyboardLayout& layout) {
                shown = &layout;
                recording.performed.clear();
                focus->setFocus();
                press(*focus, keycode, layout.ownCharacter(keycode, 0), combination.keyboardModifiers());
                return recording.performed;
            };
            const std::vector<TQCommandId> expected = performedUnder(*us);
            performedAsNamed += expected == std::vector<TQCommandId>{info.id};
            for (const TQKeyboardLayout* layout : {hebrew.get(), arabic.get()})
                EXPECT_EQ(performedUnder(*layout), expected)
                    << info.selector << " " << sequence.toString().toStdString() << " on U+" << std::hex
                    << int(layout->ownCharacter(keycode, 0));
        }
    }
    EXPECT_GE(performedAsNamed, 40) << "the commands' keys of letters and signs, each its own";
}

// A line edit that takes Ctrl+A itself gets it as Ctrl+A; keys of a Latin layout are Qt's alone.
TEST_F(LatinShortcuts, AFieldTakesItsKeysAndALatinLayoutIsLeftToQt) {
    const std::unique_ptr<TQKeyboardLayout> hebrew = TQKeyboardLayout::withNames(QStringLiteral("il"));
    shown = hebrew.get();
    field->setText(QStringLiteral("words"));
    field->setFocus();
    field->deselect();
    const std::uint32_t a = usKeyOf(*us, Qt::Key_A);
    press(*field, a, hebrew->ownCharacter(a, 0), Qt::ControlModifier, Then::keyPress);
    EXPECT_EQ(field->selectedText(), u"words");
    EXPECT_TRUE(recording.performed.empty());

    const std::unique_ptr<TQKeyboardLayout> german = TQKeyboardLayout::withNames(QStringLiteral("de"));
    ASSERT_TRUE(german);
    const std::uint32_t y = usKeyOf(*us, Qt::Key_Y);  // the German Z
    const QKeyEvent pressed(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, y, 0, 0, QStringLiteral("z"));
    EXPECT_EQ(TQLatinShortcutKey(pressed, german.get()), std::nullopt);
    EXPECT_EQ(TQLatinShortcutKey(pressed, hebrew.get()), QKeyCombination(Qt::ControlModifier, Qt::Key_Y));
}

}  // namespace
}  // namespace kavrit
