#pragma once
// Mouse-loop time for tests: it moves only when a test says so, and the periodic ticks due fire
// as it passes them.

#include "app/services/TQMouseLoop.h"

#include <functional>

namespace kavrit {

class ManualMouseClock final : public TQMouseLoopClock {
public:
    double now() const override { return now_; }
    void startTicks(double delay, double period, std::function<void()> tick) override {
        first_ = now_ + delay;
        period_ = period;
        fired_ = 0;
        tick_ = std::move(tick);
    }
    void stopTicks() override { tick_ = nullptr; }
    void advance(double seconds) {
        const double end = now_ + seconds;
        while (tick_) {
            const double due = first_ + double(fired_) * period_;
            if (due > end + 1e-9) break;
            now_ = due;
            ++fired_;
            const std::function<void()> tick = tick_;
            tick();
        }
        now_ = end;
    }

private:
    double now_ = 0;
    double first_ = 0;
    double period_ = 0;
    int fired_ = 0;
    std::function<void()> tick_;
};

}  // namespace kavrit
