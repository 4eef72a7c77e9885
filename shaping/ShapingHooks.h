#pragma once
// The shaping library's part of start-up.

namespace kavrit {

// Binds the concrete character font (TQCharacterFontConcrete::registerAsConcreteSubclass) and
// the services the platform fonts take from above (TQFontServices: the Macintosh script tables,
// the symbol encoding and the log).
void bindShapingHooks();

}  // namespace kavrit
