#pragma once
// The object a style decoder hands each decoded style to (installed per kind with
// TQStyle::setStyleContextOverrideForKind): it answers an existing style to use instead, or
// registers the decoded style itself and answers null.

#include "model/styles/TQStyle.h"

#include "platform/foundation/Object.h"

#include <cstdint>

namespace kavrit {

// How a decoded style is matched against known styles.
//   0 same name and ID                      1 same name, ID and content (same name and ID with
//   2 same name and ID, or same name and      other content: a copy with a new ID)
//     content (IDs ignored)
//   3 as 2, else a copy with a new ID       4 same name only
//   5 as 4, else a copy with a new ID       6 equal content (names and IDs ignored)
//   7 as 6, else a copy with a new ID       any other value behaves as 2
using TQStyleMatchingMethod = std::int32_t;

class TQStyleContext : public Object {
public:
    virtual void setStyleMatchingMethod(TQStyleMatchingMethod method) = 0;
    // The existing style to use instead of decoded, or null after registering decoded.
    virtual Ref<TQStyle> matchStyleAndRegisterInContext(const Ref<TQStyle>& decoded) = 0;
};

}  // namespace kavrit
