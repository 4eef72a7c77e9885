#pragma once
// The token glypher of a format element in a format field: a badge showing the element's display
// string, with the up and down arrows when the element has a popup. Subclasses answer the display
// string and whether there is a popup. Main thread only.

#include "app/lists/TQBadgeRendering.h"

namespace kavrit {

class TQFormatElementRendering : public TQBadgeRendering {
public:
    virtual QString displayString() const = 0;
    virtual bool hasPopup() const { return false; }

    QString badgeText() const final { return displayString(); }
    bool badgeArrows() const final { return hasPopup(); }
    // The same class and display string.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return qHash(displayString()); }
};

}  // namespace kavrit
