#pragma once
// The symbols of invisible characters (spaces, tabs, paragraph ends, breaks, soft hyphens) shown
// when the user asks to see them: fixed patterns of rectangles in points, filled in the context's
// fill colour, placed from a glyph's pen position (x, y up), mirrored in right-to-left text.

#include "platform/graphics/TQGraphicsContext.h"

namespace kavrit {

// The fill colour of the symbols: red 0, green 0.6, blue 1, alpha 1.
inline constexpr TQContextColor kTQHiddenCharacterColor{0, 0.6, 1, 1};

void drawHiddenSpace(TQGraphicsContext* context, bool rtl, double x, double y, double advance, double size);
void drawHiddenTab(TQGraphicsContext* context, bool rtl, double x, double y, double advance, double size);
void drawHiddenReturn(TQGraphicsContext* context, bool rtl, double x, double y);
void drawHiddenLineBreak(TQGraphicsContext* context, bool rtl, double x, double y, double advance);
void drawHiddenPageBreak(TQGraphicsContext* context, bool rtl, double x, double y, double advance);
void drawHiddenPageStyleBreak(TQGraphicsContext* context, bool rtl, double x, double y, double advance);
void drawHiddenSectionBreak(TQGraphicsContext* context, bool rtl, double x, double y, double advance);
void drawHiddenColumnBreak(TQGraphicsContext* context, bool rtl, double x, double y, double advance);
// The direction does not matter; advance is 0.
void drawHiddenSoftHyphen(TQGraphicsContext* context, bool rtl, double x, double y, double advance, double size);

}  // namespace kavrit
