#pragma once
// The shaping library's part of start-up.

namespace kavrit {

// Binds the concrete character font (TQCharacterFontConcrete::registerAsConcreteSubclass).
void bindShapingHooks();

}  // namespace kavrit
