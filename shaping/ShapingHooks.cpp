#include "shaping/ShapingHooks.h"

#include "shaping/TQConcreteCharacterFont.h"

namespace kavrit {

void bindShapingHooks() { TQCharacterFontConcrete::registerAsConcreteSubclass(); }

}  // namespace kavrit
