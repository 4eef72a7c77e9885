/*
 * Draws a divider's rule as one horizontal stroke, resolving its colour on the first drawing that
 * gets past the early return and reusing it afterwards.
 */
#include "layout/TQDivider.h"

#include "strikes/TQStrokeDrawing.h"

#include "base/archive/TQColorValue.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

void TQDivider::drawInContext(TQGraphicsContext* context, Point origin, bool onScreen,
                              std::uint32_t viewOptions) const {
    if (!context || !spec_.drawesLine) return;
    // The red of 2 set at construction marks the cache as unfilled; storing black for a missing
    // colour also ends that state.
    if (strokeColorCache_.Red > 1) {
        if (spec_.strokeColor) {
            const TQRGBAColor c = spec_.strokeColor->rgba();
            strokeColorCache_ = {c.Red, c.Green, c.Blue};
        } else {
            strokeColorCache_ = {0, 0, 0};
        }
    }
    const TQGraphicsStateScope state(*context);
    // With y upwards, an origin at 100 and a line position of 6 put the rule at 106.
    const double y = origin.y + spec_.linePosition;
    TQDrawStroke(context, spec_.strokeType, strokeColorCache_,
                 {.onScreen = onScreen, .documentViewOptions = viewOptions}, spec_.strokeWidth,
                 {origin.x + spec_.strokeStart, y}, {origin.x + spec_.strokeEnd, y});
}

}  // namespace kavrit
