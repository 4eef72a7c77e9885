#include "platform/foundation/Hook.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace kavrit {

namespace {
std::atomic<bool> gStartUpFinished{false};
}

bool StartUp::isFinished() noexcept { return gStartUpFinished.load(std::memory_order_acquire); }

void StartUp::finish() noexcept { gStartUpFinished.store(true, std::memory_order_release); }

namespace hook_detail {

void reportLateBind(const char* name) {
#ifndef NDEBUG
    std::fprintf(stderr, "hook %s bound after start-up finished\n", name);
    std::abort();
#else
    qWarning("hook %s bound after start-up finished", name);
#endif
}

}  // namespace hook_detail

}  // namespace kavrit
