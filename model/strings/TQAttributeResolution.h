#pragma once
// Values of a run resolved from its attributes and its character style.

#include "model/vocabulary/TQTextLanguage.h"

#include "platform/foundation/Value.h"

namespace kavrit {

// The run's "language" attribute, else the language of the run's character style in the run's
// variation (the base when the run names none), else the none language. Never null.
Ref<const TQTextLanguage> resolveTextLanguage(const Dictionary& attributes);

}  // namespace kavrit
