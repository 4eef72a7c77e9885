/*
 * Holds the process-wide flag that ends start-up and reports the binding mistakes that the Hook
 * template detects. The template calls a report before it stores the value, so a report that
 * returns lets the bind go ahead.
 */
#include "platform/foundation/Hook.h"

#include "platform/foundation/Invariant.h"

#include <QtGlobal>

#include <string>

namespace kavrit {

namespace {
std::atomic<bool> gStartUpFinished{false};
}

// The acquire load pairs with the release store in finish, so a thread that sees true also sees
// the hooks bound before it.
bool StartUp::isFinished() noexcept { return gStartUpFinished.load(std::memory_order_acquire); }

void StartUp::finish() noexcept { gStartUpFinished.store(true, std::memory_order_release); }

namespace hook_detail {

namespace {
void report(const char* name, const char* what) {
    const std::string message = std::string("hook ") + name + what;
    // Does not return, so the warning below is reached only in builds without invariant checks.
    if constexpr (kTQCheckInvariants) TQInvariantViolated(message.c_str());
    qWarning("%s", message.c_str());
}
}  // namespace

void reportLateBind(const char* name) { report(name, " bound after start-up finished"); }

void reportSecondBind(const char* name) { report(name, " bound twice"); }

void reportDefaultOfBoundOnceHook(const char* name) { report(name, " is bound once and takes no default"); }

}  // namespace hook_detail

}  // namespace kavrit
