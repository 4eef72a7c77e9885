#pragma once
// What the document view needs of the text language manager: the current input language of typing
// and the two Ctrl+L switches. The manager implements it and binds the hook at start-up; without a
// binding typing carries no language and the switches do nothing.

#include "platform/foundation/Hook.h"

namespace kavrit {

class TQTextLanguage;

class TQInputLanguageSwitch {
public:
    virtual ~TQInputLanguageSwitch() = default;

    // The language typed text takes; nullptr for none. With followKeyboard the answer may first
    // follow a change of the keyboard's input source.
    virtual TQTextLanguage* currentInputLanguage(bool followKeyboard) = 0;
    // Ctrl+L: back to the language used before the current one.
    virtual void toggleInputLanguage() = 0;
    // Ctrl+Shift+L: the next favourite language.
    virtual void cycleInputLanguage() = 0;

    static TQInputLanguageSwitch* shared() { return sharedHook().get(); }
    static Hook<TQInputLanguageSwitch*>& sharedHook() {
        static Hook<TQInputLanguageSwitch*> hook("TQInputLanguageSwitch::shared");
        return hook;
    }
};

}  // namespace kavrit
