#include "model/strings/TQLayoutServices.h"

#include <atomic>

namespace kavrit {

namespace {
std::atomic<const TQLayoutServices*> gLayoutServices{nullptr};
}

const TQLayoutServices* TQLayoutServices::installed() { return gLayoutServices.load(std::memory_order_acquire); }

void TQLayoutServices::install(const TQLayoutServices* services) {
    gLayoutServices.store(services, std::memory_order_release);
}

}  // namespace kavrit
