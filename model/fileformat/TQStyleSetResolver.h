#pragma once
// What the document reader asks of the global style sets (the style set manager adopts it): the
// set with an ID and the factory default set.

#include "model/styles/TQStyleSet.h"

#include <QString>

namespace kavrit {

class TQStyleSetResolver {
public:
    virtual ~TQStyleSetResolver() = default;
    // The global style set with the ID, or null.
    virtual Ref<TQStyleSet> styleSetWithID(const QString& styleSetID) const = 0;
    virtual Ref<TQStyleSet> defaultStyleSet() const = 0;
};

}  // namespace kavrit
