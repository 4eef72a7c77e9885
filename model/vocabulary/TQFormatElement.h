#pragma once
// The abstract element of automatic-title, reference and index formats.

#include "platform/foundation/Object.h"

namespace kavrit {

class TQFormatElement : public Object {
public:
    // The element's title in format menus. Every subclass answers its own; the base logs
    // "TQFormatElement:menuTitle not implemented" and answers "???".
    virtual QString menuTitle() const;
};

}  // namespace kavrit
