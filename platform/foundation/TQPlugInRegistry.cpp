/*
 * Keeps one map from factory UUID to live-instance count, created on first use, and holds its
 * mutex through every lookup or change. An entry exists only while its count is above zero, so a
 * factory whose instances are all gone reads as 0, just like one never added.
 */
#include "platform/foundation/TQPlugInRegistry.h"

#include <map>
#include <mutex>

namespace kavrit {

namespace {

struct Table {
    std::mutex mutex;
    std::map<QUuid, std::uint64_t> counts;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

void TQPlugInRegistry::addInstanceForFactory(const QUuid& factoryID) {
    Table& t = table();
    const std::lock_guard lock(t.mutex);
    ++t.counts[factoryID];
}

void TQPlugInRegistry::removeInstanceForFactory(const QUuid& factoryID) noexcept {
    Table& t = table();
    const std::lock_guard lock(t.mutex);
    const auto it = t.counts.find(factoryID);
    // An unknown factory is ignored, so the unsigned count cannot wrap below zero.
    if (it == t.counts.end()) return;
    if (--it->second == 0) t.counts.erase(it);
}

std::uint64_t TQPlugInRegistry::instanceCountForFactory(const QUuid& factoryID) noexcept {
    Table& t = table();
    const std::lock_guard lock(t.mutex);
    const auto it = t.counts.find(factoryID);
    return it == t.counts.end() ? 0 : it->second;
}

}  // namespace kavrit
