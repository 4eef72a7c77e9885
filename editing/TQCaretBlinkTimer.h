#pragma once
// The caret's blink timer: a repeating tick every kTQCaretBlinkInterval on the current run loop,
// in the default, modal-panel and event-tracking modes (so the caret blinks during menus, modal
// panels and drags). Destroying the timer stops it. Tests install a factory of their own in
// TQCaretBlinkTimerFactoryHook and tick by hand; without one the run loop's delayed performs
// drive it.

#include "platform/foundation/Hook.h"

#include <chrono>
#include <functional>
#include <memory>

namespace kavrit {

inline constexpr std::chrono::milliseconds kTQCaretBlinkInterval{500};

class TQCaretBlinkTimer {
public:
    virtual ~TQCaretBlinkTimer() = default;
};

using TQCaretBlinkTimerFactory =
    std::function<std::unique_ptr<TQCaretBlinkTimer>(std::chrono::milliseconds interval, std::function<void()> tick)>;
Hook<TQCaretBlinkTimerFactory>& TQCaretBlinkTimerFactoryHook();

// Through the installed factory, else on the run loop of the calling thread.
std::unique_ptr<TQCaretBlinkTimer> TQMakeCaretBlinkTimer(std::function<void()> tick);

}  // namespace kavrit
