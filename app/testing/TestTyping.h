#pragma once
// Text into a widget as a person enters it: typed key by key, or composed and committed by an
// input method (as Arabic and Hebrew input methods do: the preedit string first, then the commit).

#include <QString>

class QWidget;

namespace kavrit::windowtest {

// Types the text into the widget, one key press and release a character: Latin-1 text through
// QTest::keyClicks, any other character (which QTest::keyClicks drops) as a key whose event
// carries it. Nothing for a null widget.
void typeKeys(QWidget* widget, const QString& text);

struct InputMethodOptions {
    // Composes the text before committing it: each longer prefix of it (by grapheme) shown in turn
    // as the preedit string, the cursor at its end.
    bool preedit = true;
    // The receiver; null: the application's focus widget.
    QWidget* widget = nullptr;
};

// Commits the text through QInputMethodEvents, composed first with options.preedit. False when
// there is no receiver, it takes no input-method events or it refuses one.
[[nodiscard]] bool commitText(const QString& text, const InputMethodOptions& options = {});

}  // namespace kavrit::windowtest
