#pragma once
// A two-way map between objects: the source at index i maps to the mapped object at index i.
// Lookups are linear and by content equality, first match.

#include "platform/foundation/Value.h"

#include <vector>

namespace kavrit {

class TQObjectMap : public Object {
public:
    TQObjectMap() = default;
    // Null (after one log line) when either array is null or their counts differ.
    static Ref<TQObjectMap> withSourceObjectsMappedObjects(const Array* sourceObjects, const Array* mappedObjects);

    std::size_t count() const { return sourceObjects_.size(); }
    // A null argument logs and adds nothing.
    void addSourceAndMap(ObjectRef source, ObjectRef map);
    ObjectRef getMappedObjectForSource(const Object* source) const;
    ObjectRef getSourceObjectForMapped(const Object* mapped) const;
    // Replaces the mapped object of the source, or adds the pair.
    void setMappingForSource(ObjectRef mapped, ObjectRef source);

private:
    static std::ptrdiff_t indexOf(const std::vector<ObjectRef>& objects, const Object* o);

    std::vector<ObjectRef> sourceObjects_;
    std::vector<ObjectRef> mappedObjects_;
};

}  // namespace kavrit
