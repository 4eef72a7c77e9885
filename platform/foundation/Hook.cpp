#include "platform/foundation/Hook.h"

#include "platform/foundation/Invariant.h"

#include <QtGlobal>

#include <string>

namespace kavrit {

namespace {
std::atomic<bool> gStartUpFinished{false};
}

bool StartUp::isFinished() noexcept { return gStartUpFinished.load(std::memory_order_acquire); }

void StartUp::finish() noexcept { gStartUpFinished.store(true, std::memory_order_release); }

namespace hook_detail {

void reportLateBind(const char* name) {
    const std::string message = std::string("hook ") + name + " bound after start-up finished";
    if constexpr (kTQCheckInvariants) TQInvariantViolated(message.c_str());
    qWarning("%s", message.c_str());
}

}  // namespace hook_detail

}  // namespace kavrit
