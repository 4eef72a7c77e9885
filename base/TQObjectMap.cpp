/*
 * Pairs objects through two parallel vectors: a lookup finds an index in one and reads the same
 * index in the other. The factory rejects unequal counts and addSourceAndMap appends to both
 * vectors or to neither, so their lengths stay equal.
 */
#include "base/TQObjectMap.h"

#include "base/Log.h"

namespace kavrit {

namespace {

const QString kNilArgument = QStringLiteral("TQObjectMap:addSource:andMap nil argument");

}  // namespace

Ref<TQObjectMap> TQObjectMap::withSourceObjectsMappedObjects(const Array* sourceObjects, const Array* mappedObjects) {
    if (!sourceObjects || !mappedObjects || sourceObjects->count() != mappedObjects->count()) {
        TQLog_imp(1, QStringLiteral(
                         "TQObjectMap:initWithSourceObjects:mappedObjects nil argument or non matching object counts"));
        return {};
    }
    Ref<TQObjectMap> map = makeRef<TQObjectMap>();
    map->sourceObjects_ = sourceObjects->items();
    map->mappedObjects_ = mappedObjects->items();
    return map;
}

// Empty entries are skipped. When equal sources sit at indexes 0 and 3, index 0 wins, so the later
// pair can't be reached from its source.
std::ptrdiff_t TQObjectMap::indexOf(const std::vector<ObjectRef>& objects, const Object* o) {
    if (!o) return -1;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i] && objects[i]->isEqual(*o)) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void TQObjectMap::addSourceAndMap(ObjectRef source, ObjectRef map) {
    if (!source || !map) {
        TQLog_imp(1, kNilArgument);
        return;
    }
    sourceObjects_.push_back(std::move(source));
    mappedObjects_.push_back(std::move(map));
}

ObjectRef TQObjectMap::getMappedObjectForSource(const Object* source) const {
    const std::ptrdiff_t i = indexOf(sourceObjects_, source);
    return i < 0 ? ObjectRef() : mappedObjects_[static_cast<std::size_t>(i)];
}

ObjectRef TQObjectMap::getSourceObjectForMapped(const Object* mapped) const {
    const std::ptrdiff_t i = indexOf(mappedObjects_, mapped);
    return i < 0 ? ObjectRef() : sourceObjects_[static_cast<std::size_t>(i)];
}

void TQObjectMap::setMappingForSource(ObjectRef mapped, ObjectRef source) {
    const std::ptrdiff_t i = indexOf(sourceObjects_, source.get());
    // A null mapped object also takes this path, where addSourceAndMap logs and returns, so an
    // existing pair keeps its old mapped object instead of being cleared.
    if (i < 0 || !mapped) {
        addSourceAndMap(std::move(source), std::move(mapped));
        return;
    }
    mappedObjects_[static_cast<std::size_t>(i)] = std::move(mapped);
}

}  // namespace kavrit
