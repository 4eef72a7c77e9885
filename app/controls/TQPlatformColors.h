#pragma once
// The platform's named control colours, taken from the application's palette: the selected
// control (the highlight) and its text, the disabled control text and the selected text
// background. Main thread only.
#include "platform/graphics/TQGraphicsContext.h"

class QColor;

namespace kavrit {

TQContextColor TQAlternateSelectedControlColor();
TQContextColor TQAlternateSelectedControlTextColor();
TQContextColor TQDisabledControlTextColor();
TQContextColor TQSelectedTextBackgroundColor();
TQContextColor TQContextColorOfQColor(const QColor& color);

}  // namespace kavrit
