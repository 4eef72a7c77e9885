#pragma once
// The table of live plug-in instances per factory that the plug-in mechanism keeps (each plug-in
// has its own copy, linked inside it): an instance
// is added when it is made and removed when it is freed, so a host can tell whether a factory's
// instances are all gone before it unloads the library. Safe from any thread.

#include <QUuid>

#include <cstdint>

namespace kavrit {

class TQPlugInRegistry {
public:
    // May throw std::bad_alloc.
    static void addInstanceForFactory(const QUuid& factoryID);
    static void removeInstanceForFactory(const QUuid& factoryID) noexcept;
    static std::uint64_t instanceCountForFactory(const QUuid& factoryID) noexcept;
};

}  // namespace kavrit
