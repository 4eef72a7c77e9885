#include "editing/TQCaretBlinkTimer.h"

#include "platform/foundation/RunLoop.h"

namespace kavrit {

namespace {

// Re-arms one delayed perform at every tick; the perform's target is the timer itself.
class RunLoopBlinkTimer final : public TQCaretBlinkTimer {
public:
    RunLoopBlinkTimer(std::chrono::milliseconds interval, std::function<void()> tick)
        : interval_(interval), tick_(std::move(tick)) {
        arm();
    }
    ~RunLoopBlinkTimer() override {
        if (RunLoop* loop = RunLoop::existingCurrent()) loop->cancelPreviousPerformRequests(this);
    }
    RunLoopBlinkTimer(const RunLoopBlinkTimer&) = delete;
    RunLoopBlinkTimer& operator=(const RunLoopBlinkTimer&) = delete;

private:
    void arm() {
        RunLoop::current().performAfterDelay(this, interval_,
                                             [this] {
                                                 // The tick may destroy the timer: it runs from a copy, and nothing of the timer is
                                                 // touched after it.
                                                 const std::function<void()> tick = tick_;
                                                 arm();
                                                 tick();
                                             },
                                             {kRunLoopCommonModes});
    }

    std::chrono::milliseconds interval_;
    std::function<void()> tick_;
};

}  // namespace

Hook<TQCaretBlinkTimerFactory>& TQCaretBlinkTimerFactoryHook() {
    static Hook<TQCaretBlinkTimerFactory> hook("TQCaretBlinkTimerFactory");
    return hook;
}

std::unique_ptr<TQCaretBlinkTimer> TQMakeCaretBlinkTimer(std::function<void()> tick) {
    if (const TQCaretBlinkTimerFactory& factory = TQCaretBlinkTimerFactoryHook().get())
        return factory(kTQCaretBlinkInterval, std::move(tick));
    return std::make_unique<RunLoopBlinkTimer>(kTQCaretBlinkInterval, std::move(tick));
}

}  // namespace kavrit
