// Frame strings and the standard frame of a document window.

#include "app/window/TQKavritDocumentFrame.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kavrit {

// The flip measures from the first screen's bottom edge, and a rectangle's y-up origin is its
// lower edge, so the height is subtracted too. With a first screen at y 0 and 1000 high, a
// rectangle at y 100 and 300 high gets y 600. The bottom is summed by hand because QRect::bottom()
// is one less than y plus height.
Rect TQUpRectFromScreenRect(const QRect& rect, const QRect& firstScreen) {
    const double top = firstScreen.y() + firstScreen.height();
    return MakeRect(rect.x(), top - rect.y() - rect.height(), rect.width(), rect.height());
}

QRect TQScreenRectFromUpRect(const Rect& rect, const QRect& firstScreen) {
    const double top = firstScreen.y() + firstScreen.height();
    return QRect(int(std::lround(rect.minX())), int(std::lround(top - rect.maxY())), int(std::lround(rect.width())),
                 int(std::lround(rect.height())));
}

QString TQStringWithSavedFrame(const QRect& frame, const QRect& visibleScreenFrame, const QRect& firstScreen) {
    const Rect w = TQUpRectFromScreenRect(frame, firstScreen);
    const Rect s = TQUpRectFromScreenRect(visibleScreenFrame, firstScreen);
    QStringList parts;
    for (const double v : {w.minX(), w.minY(), w.width(), w.height(), s.minX(), s.minY(), s.width(), s.height()})
        parts << QString::number(std::lround(v));
    // The string ends in a space after the eighth number; the reader skips empty parts, so it
    // makes no extra field.
    return parts.join(u' ') + u' ';
}

std::optional<QRect> TQFrameFromSavedString(const QString& string, const QRect& firstScreen) {
    const QStringList parts = string.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 4) return std::nullopt;
    double v[4];
    // Only the window's own four numbers are read; the screen's four may be missing or malformed
    // without the string being refused.
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toDouble(&ok);
        if (!ok) return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return TQScreenRectFromUpRect(MakeRect(v[0], v[1], v[2], v[3]), firstScreen);
}

Rect TQStandardWindowFrame(const TQStandardFrameInput& in) {
    double availableWidth = in.defaultFrame.width();
    const double availableHeight = in.defaultFrame.height();
    if (in.lastPaletteGroupWidth) availableWidth -= *in.lastPaletteGroupWidth + 2;
    const Size content = in.fittedZoom ? Size{availableWidth, availableHeight} : in.slotSize;
    const double wanted = content.width + in.scrollViewFrameExtra.width + in.chrome.width;
    const double wantedHeight = content.height + in.scrollViewFrameExtra.height + in.chrome.height;
    // The minimum is applied last, so it wins over the available area: with 300 available and a
    // minimum of 400 the width is 400.
    const double width = std::max(in.minimumSize.width, std::min(availableWidth, wanted));
    const double height = std::max(in.minimumSize.height, std::min(availableHeight, wantedHeight));
    // Centred in the width left of the palette group and aligned with the top edge. For a default
    // frame of 1440 by 900 at the origin and a group 238 wide, 1200 is available, so an 800 by 700
    // window lands at x 200, y 200.
    return MakeRect(in.defaultFrame.minX() + availableWidth / 2 - width / 2,
                    in.defaultFrame.minY() + in.defaultFrame.height() - height, width, height);
}

Rect TQFittedWindowFrame(const Rect& window, const Rect& visibleFrame, const Rect& standardFrame) {
    if (standardFrame.width() <= window.width()) return window;
    Rect out = window;
    out.size.width = standardFrame.width();
    if (window.minX() + out.width() > visibleFrame.minX() + visibleFrame.width()) out.origin.x = standardFrame.minX();
    return out;
}

}  // namespace kavrit
