/*
 * Compares two renderings by class first, which makes the downcast valid, then by display string.
 */
#include "app/lists/TQFormatElementRendering.h"

namespace kavrit {

bool TQFormatElementRendering::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) &&
           static_cast<const TQFormatElementRendering&>(other).displayString() == displayString();
}

}  // namespace kavrit
