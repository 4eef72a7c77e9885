#pragma once
// The geometry of a document window that is not tied to a live window: the frame string saved in
// a document ("X Y W H SX SY SW SH": the window's frame and its screen's visible frame, integers,
// with the origin at the bottom left of the first screen, y up) and the standard frame the window
// zooms to. Qt's screen coordinates (origin at the top left, y down) are converted here, at the
// window's edge.

#include "platform/foundation/Geometry.h"

#include <QRect>
#include <QString>

#include <optional>

namespace kavrit {

// The stored form of a frame in Qt's coordinates; the first screen's geometry gives the flip.
QString TQStringWithSavedFrame(const QRect& frame, const QRect& visibleScreenFrame, const QRect& firstScreen);
// The frame of a stored string in Qt's coordinates; none for a string that is not one (fewer than
// four numbers, or an empty size).
std::optional<QRect> TQFrameFromSavedString(const QString& string, const QRect& firstScreen);

// Y-up rectangles of Qt rectangles and back, against the first screen's geometry.
Rect TQUpRectFromScreenRect(const QRect& rect, const QRect& firstScreen);
QRect TQScreenRectFromUpRect(const Rect& rect, const QRect& firstScreen);

// What the standard frame is made of, all in points, y up.
struct TQStandardFrameInput {
    // The area the window may take (the screen's visible frame).
    Rect defaultFrame;
    // The width of the last visible palette group; none when no group is visible.
    std::optional<double> lastPaletteGroupWidth;
    // Fit width or fit page: the content fills the available area.
    bool fittedZoom = false;
    // The size the pages need at the nominal zoom.
    Size slotSize;
    // What the scroll view adds around its content (its scrollers and border).
    Size scrollViewFrameExtra;
    // The window's chrome around the scroll view (window size minus scroll view size).
    Size chrome;
    Size minimumSize;
};

Rect TQStandardWindowFrame(const TQStandardFrameInput& input);

// The frame fitWindow gives: wider when the standard frame is, moved to the standard frame's x
// only when it would pass the right edge of the visible frame; never narrower, y and height kept.
Rect TQFittedWindowFrame(const Rect& window, const Rect& visibleFrame, const Rect& standardFrame);

}  // namespace kavrit
