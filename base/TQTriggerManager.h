#pragma once
// Deferred blocks: while the manager is blocked, each key keeps only its latest block; when the
// outermost unblock returns the blocking level to 0, the kept blocks run, higher priority first.

#include "platform/foundation/Object.h"

#include <QString>

#include <functional>
#include <vector>

namespace kavrit {

class TQTriggerManager : public Object {
public:
    using Block = std::function<void()>;

    TQTriggerManager() = default;
    ~TQTriggerManager() override = default;  // stored triggers are dropped unrun
    TQTriggerManager(const TQTriggerManager&) = delete;
    TQTriggerManager& operator=(const TQTriggerManager&) = delete;

    QString className() const override { return QStringLiteral("TQTriggerManager"); }

    // Runs the block at once when not blocked; otherwise stores it under the key, replacing the
    // block stored there before (with its priority). Raises an internal-inconsistency exception
    // while a flush runs.
    void doTriggerForKeyPriority(Block block, const QString& key, unsigned priority);
    void block();
    // The unblock that brings the level from 1 to 0 flushes.
    void unblock();
    // Block, run fn, unblock; the level is restored also when fn raises.
    void wrap(const Block& fn);
    // Drops every stored trigger without running it.
    void purge();
    // Runs and removes every stored trigger, higher priority first. A trigger that raises does not
    // stop the others; the first exception is raised again once all have run.
    void flushTriggers();

    bool isFlushing() const { return isFlushing_; }
    long blockingLevel() const { return blockingLevel_; }
    std::size_t triggerCount() const { return triggers_.size(); }

private:
    struct Record {
        QString key;
        Block block;
        unsigned priority;
    };
    std::vector<Record> triggers_;  // in the order the keys were first stored
    bool isFlushing_ = false;
    long blockingLevel_ = 0;
};

}  // namespace kavrit
