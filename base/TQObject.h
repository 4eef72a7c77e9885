#pragma once
// Base of the many planned and rendered objects that layout makes and drops in each pass.

#include "platform/foundation/Object.h"

namespace kavrit {

// A thin subclass of Object: it shares Object's intrusive count (relaxed atomic increments, held
// by Ref<T>), so layout objects mix freely with every other reference-counted object.
class TQObject : public Object {
public:
    using Object::Object;
};

}  // namespace kavrit
