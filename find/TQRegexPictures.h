#pragma once
// The pictures of the expression editor: its named images (drawn by code, 17 points high, at one
// pixel a point), the 5-row pixel text of counts and marks, and the picture of one
// TQRegexInlineGlypher composed from them. A name outside the set draws as "regex_set_separator".
//
// Functions keep no state and may be called from any thread, each caller with its own context.

#include "platform/graphics/TQGraphicsContext.h"

#include <QString>

namespace kavrit {

class TQRegexInlineGlypher;

// The height of every named image and of a composed picture.
inline constexpr int kTQRegexPictureHeight = 17;

// The width of a named image in points.
int TQRegexImageWidth(const QString& name);
// Draws the named image with its bottom-left corner at origin (y up), at its own size.
void TQRegexDrawImage(const QString& name, TQGraphicsContext& context, Point origin);

// Draws text in the pixel font: characters left to right from at.x with one empty column between
// them, row r of a glyph filling one-point squares at height at.y + 4 - r in the colour, at the
// pixel's opacity. With draw false only measures. Answers the width in columns.
int TQRegexDrawPixelText(TQGraphicsContext* context, Point at, const QString& text, const TQContextColor& color,
                         bool draw = true);

// The glypher's picture for a direction: calculateWidth() wide and 17 high, premultiplied ARGB on
// a clear background, one pixel a point. Null only when its pixels could not be drawn.
Ref<const TQGraphicsImage> TQRegexComposePicture(const TQRegexInlineGlypher& glypher, bool rightToLeft);

}  // namespace kavrit
