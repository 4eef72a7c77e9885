#pragma once
// Small pieces that editors and views share: a rectangle kept reachable inside a bounding
// rectangle (dragged objects stay on their page, windows on the screen) and the size a text box
// needs for its text.
//
// Main thread only (the text box layout).

#include "platform/foundation/Geometry.h"

namespace kavrit {

class TQTextBox;

// r moved, its size kept, until it meets b inset by d on every side; a rectangle that meets the
// inset rectangle already stays where it is, so at least a strip of width d of r lies within b.
Rect TQMoveRectInsideRect(Rect r, Rect b, double d);

// The padding, plus half the frame line when a frame is drawn.
double TQTextBoxInnerMargin(const TQTextBox& box);
// Width 0 asks for the natural width (the widest line, at most the limit's width); a given width
// is used unchanged. The height is that of the text laid out inside the margins, at most the
// limit's height when that is above 0. Both are whole points plus the margins.
Size TQTextBoxFittingSizeForWidth(const TQTextBox& box, double width, Size limit);

}  // namespace kavrit
