#pragma once
// A value with an interface text of its own (its stringDescription): enumeration values, the
// vocabulary's value objects, styles, fonts, margins, tab groups, list level attributes. A tracked
// attribute change is described by these texts (TQAttributeDescriptions.h).

#include <QString>

namespace kavrit {

class TQStringDescribing {
public:
    virtual ~TQStringDescribing() = default;
    virtual QString stringDescription() const = 0;
};

}  // namespace kavrit
