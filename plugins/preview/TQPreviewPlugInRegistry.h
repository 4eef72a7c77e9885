#pragma once
// The preview plug-in's table of live instances per factory (the plug-in mechanism's own): an
// instance is added when it is made and removed when it is freed, so a host can tell whether a
// factory's instances are all gone before it unloads the library. Safe from any thread.

#include <QUuid>

#include <cstdint>

namespace kavrit::preview {

class TQPlugInRegistry {
public:
    // May throw std::bad_alloc.
    static void addInstanceForFactory(const QUuid& factoryID);
    static void removeInstanceForFactory(const QUuid& factoryID) noexcept;
    static std::uint64_t instanceCountForFactory(const QUuid& factoryID) noexcept;
};

}  // namespace kavrit::preview
