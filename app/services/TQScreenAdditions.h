#pragma once
// Screens and windows for the palettes and the borderless windows, in the y-up screen space of
// the rest of the program: the origin at the bottom left of the first screen (Qt's primary
// screen), y growing upwards. The geometry works on lists of frames, so that it is the same for
// Qt's screens and for tests; the Qt forms read QGuiApplication's screens, primary first.
//
// Not here: the front-to-back order of two windows. Qt has no list of the on-screen windows in
// stacking order that holds on every platform.

#include "platform/foundation/Geometry.h"

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QScreen;

namespace kavrit {

// A rectangle in the platform's string form, "{{x, y}, {width, height}}", numbers in the C locale.
QString TQStringFromRect(const Rect& rect);

// The screen-layout key: every frame's string form joined by ";"; the empty string for none.
QString TQScreenConfigurationKey(const std::vector<Rect>& frames);
// The index of the first frame that, grown by half a point on every side, holds the point; the
// first screen when none does; nothing without screens.
std::optional<std::size_t> TQFindMouseScreen(const std::vector<Rect>& frames, Point point);
// The visible frame; the first screen's moved by (1, 1) and 2 narrower, 1 lower.
Rect TQFudgedVisibleFrame(const Rect& visibleFrame, bool firstScreen);
// The frame moved (never resized) into the fudged visible frame: its top no higher than the top,
// its top less the title bar no lower than the bottom, then its left edge, then its right edge.
Rect TQLimitWindowFrame(const Rect& frame, double titleBarHeight, const Rect& fudgedVisibleFrame);

// Qt's screens, primary first, then the others in Qt's order.
std::vector<QScreen*> TQScreensInOrder();
// Between Qt's y-down global coordinates and the y-up screen space.
Rect TQScreenRectFromQt(const QRectF& rect);
QRectF TQQtRectFromScreenRect(const Rect& rect);
std::vector<Rect> TQScreenFrames();
QString currentScreenConfigurationKey();
// A window's frame kept in the defaults as "x y width height" (Qt's global coordinates); a
// string of another form, or an empty frame, reads as none.
QString TQWindowFrameString(const QRect& frame);
std::optional<QRect> TQWindowFrameFromString(const QString& text);
// Null without screens.
QScreen* findMouseScreen(Point point);
Rect fudgedVisibleFrame(QScreen* screen);
Rect limitWindowFrameTitleBarHeight(QScreen* screen, const Rect& frame, double titleBarHeight);

}  // namespace kavrit
