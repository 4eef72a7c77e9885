#pragma once
// Interface strings measured and drawn with the program's own shaping and layout, so that
// right-to-left and mixed scripts look as they do in documents.
//
// Plain strings take the interface font (the font manager's system font, regular or bold) at a
// size, colour, direction and alignment, on one line or wrapped in a width; model strings are
// laid out by the single-frame engine with the system styles filled in where their first
// character has none, wrapped, on one line, or on one line truncated with an ellipsis. Between
// calls the two interface character styles are kept (made once, thread-safely), and each thread
// keeps the strikes of the last plain strings it drew or measured (by string, style and width);
// strikeForWidth and the model strings shape and lay out anew every call. An empty string gives
// no strike, sizes and heights of 0 and draws nothing. Drawing saves and restores the context's
// state and never suspends more than the calling thread's substitute-font highlight. Any thread,
// each call with its own context.

#include "strikes/TQContainerStrike.h"

#include "base/archive/TQColorValue.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQCharacterStyle;

// How an interface string is set: the size in points, bold or regular, its direction, its colour
// (black when null) and its alignment (a TQParagraphAlignment value: 0 start, 1 center, 2 end,
// 3 justify).
struct TQInterfaceStringStyle {
    double size = 12;
    bool bold = false;
    bool rightToLeft = false;
    Ref<const TQColorValue> color;
    std::int32_t alignment = 0;
};

// Where a one-line string goes relative to the point it is drawn at.
struct TQInterfaceStringPlacement {
    bool extendLeft = false;       // the text ends at the point
    bool pointIsBaseline = false;  // the baseline lies on the point, else the line's bottom
};

// The interface character styles: the system font's family, "Regular" or "Bold", 12 pt, black.
Ref<TQCharacterStyle> TQInterfaceCharacterStyle(bool bold);

// kavritAttributedStringWithSystemFontSize:bold:color:rtl:align: — the string (with its
// end-of-text character) carrying the interface style, the system paragraph style, the direction,
// size, alignment and colour over its whole length.
Ref<AttributedString> kavritAttributedStringWithSystemFont(const QString& string, const TQInterfaceStringStyle& style);

// The size of the string on one line (colour and alignment play no part).
Size sizeWithSystemFont(const QString& string, const TQInterfaceStringStyle& style);
// The string on one line at the point.
void drawStringAtPoint(const QString& string, Point point, TQGraphicsContext* context,
                       const TQInterfaceStringStyle& style, TQInterfaceStringPlacement placement);
// The string wrapped into the width, laid out; null for an empty string.
Ref<TQVerticalStrikeCluster> strikeForWidth(const QString& string, double width, const TQInterfaceStringStyle& style);
// The height of strikeForWidth with no colour and alignment 0; 0 without strike.
double heightInWidth(const QString& string, double width, const TQInterfaceStringStyle& style);
// The wrapped string top-aligned in the rectangle.
void drawStringInRect(const QString& string, const Rect& rect, TQGraphicsContext* context,
                      const TQInterfaceStringStyle& style);

// ---- model strings

// Null for an empty string; the string itself when its first character has a character style, a
// paragraph style and a direction; else a copy with the missing ones (system character style,
// system paragraph style, left to right) set over the whole string.
Ref<const AttributedString> drawableKavritString(const Ref<const AttributedString>& string);
// The single-frame engine's frame strike of the string in the width (0 or less: each paragraph on
// one line); null for an empty string.
Ref<TQVerticalStrikeCluster> makeStrikeForWidth(const Ref<const AttributedString>& string, double width);
Size sizeAsKavritString(const Ref<const AttributedString>& string);
double heightAsKavritStringInWidth(const Ref<const AttributedString>& string, double width);
// Wrapped in the rectangle's width, top-aligned.
void drawAsKavritStringInRect(const Ref<const AttributedString>& string, const Rect& rect, TQGraphicsContext* context);
// The first paragraph on one line, its end replaced by U+2026 from where it stops fitting.
void drawAsKavritStringInSingleLineAndTruncateIfNeededInRect(const Ref<const AttributedString>& string,
                                                             const Rect& rect, TQGraphicsContext* context);
// The union of the range's selection rectangles in the string's one-line layout, in the strike's
// own coordinates; the zero rectangle without drawable string.
Rect rectForKavritStringRange(const Ref<const AttributedString>& string, Range range);
// The truncated model string drawInSingleLine draws (the string itself when it fits); exposed for
// tests and measuring.
Ref<const AttributedString> truncatedKavritStringForWidth(const Ref<const AttributedString>& string, double width);

// A plain string with an attribute dictionary, then the operation of the same name.
Size sizeAsKavritStringWithAttributes(const QString& string, const Ref<const Dictionary>& attributes);
double heightAsKavritStringInWidthWithAttributes(const QString& string, double width,
                                                 const Ref<const Dictionary>& attributes);
void drawAsKavritStringInRectWithAttributes(const QString& string, const Rect& rect, TQGraphicsContext* context,
                                            const Ref<const Dictionary>& attributes);

}  // namespace kavrit
