#pragma once
// The user defaults of a test program.

#include "platform/foundation/UserDefaults.h"

namespace kavrit {

namespace enumtests {

// The program's defaults: the test main keeps them in a folder of the program's own. Tests remove
// the keys they use before they start.
inline UserDefaults& privateDefaults() { return UserDefaults::standardUserDefaults(); }

}  // namespace enumtests

}  // namespace kavrit
