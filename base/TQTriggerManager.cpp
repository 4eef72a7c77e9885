/*
 * Collects keyed blocks while the blocking level is above 0 and runs them when it falls back to 0.
 * Blocking nests, and wrap pairs the two calls around a function. A flush works on a list of its
 * own, and until it ends no new trigger is accepted.
 */
#include "base/TQTriggerManager.h"

#include "platform/foundation/Exception.h"

#include <algorithm>
#include <exception>

namespace kavrit {

void TQTriggerManager::doTriggerForKeyPriority(Block block, const QString& key, unsigned priority) {
    // Tested before the level, so a trigger calling this raises even when nothing is blocked; the
    // flush loop catches that like any other exception.
    if (isFlushing_) TQRaise(kInternalInconsistencyException, QStringLiteral("do trigger called while flushing"));
    if (blockingLevel_ == 0) {
        if (block) block();
        return;
    }
    auto it = std::find_if(triggers_.begin(), triggers_.end(), [&](const Record& r) { return r.key == key; });
    if (it != triggers_.end()) {
        // The record keeps its place, so among equal priorities a replaced block still runs in its
        // key's original order.
        it->block = std::move(block);
        it->priority = priority;
    } else {
        triggers_.push_back({key, std::move(block), priority});
    }
}

void TQTriggerManager::block() { ++blockingLevel_; }

void TQTriggerManager::unblock() {
    if (blockingLevel_-- == 1) flushTriggers();
}

void TQTriggerManager::wrap(const Block& fn) {
    block();
    try {
        if (fn) fn();
    } catch (...) {
        unblock();
        throw;
    }
    unblock();
}

void TQTriggerManager::purge() { triggers_.clear(); }

void TQTriggerManager::flushTriggers() {
    // A flush started from inside a trigger (a wrap in a trigger) keeps the outer flush marked.
    const bool wasFlushing = isFlushing_;
    isFlushing_ = true;
    // Taking the records out first keeps the loop valid when a block calls purge or causes another
    // flush.
    std::vector<Record> records = std::move(triggers_);
    triggers_.clear();
    // Stable, so equal priorities keep their stored order: a(1), b(5), c(1) run as b, a, c.
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.priority > b.priority; });
    std::exception_ptr first;
    for (auto& r : records) {
        try {
            if (r.block) r.block();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    // Restored before rethrowing, or the manager would refuse triggers from then on.
    isFlushing_ = wasFlushing;
    if (first) std::rethrow_exception(first);
}

}  // namespace kavrit
