/*
 * Supplies the cursor shapes that cursor zones register with a view, and keeps the character
 * rectangles of a line in order for caret queries. A cursor type is the index into one static
 * table, so the table's order and the type values must agree. Insertion sorts by centre, and the
 * edge searches walk that order from the left or, for leftEdgeForPosition, from the right, so
 * their answers depend on it.
 */
#include "strikes/TQViewFeatureZone.h"

#include "platform/foundation/Exception.h"

#include <array>
#include <cmath>

namespace kavrit {

namespace {

TQCursor systemCursor(int type, int shape) { return TQCursor{type, shape, QString(), {}}; }
TQCursor pictureCursor(int type, const char* name, double x, double y) {
    return TQCursor{type, TQCursor::kPicture, QString::fromLatin1(name), {x, y}};
}

}  // namespace

const TQCursor* TQCursorRect::cursorForCursorType(int cursorType) {
    // C++ runs this initialisation once even when threads race to it. The pointers handed out lead
    // into this array.
    static const std::array<TQCursor, 11> cursors{
        systemCursor(kTQCursorArrow, TQCursor::kArrow),
        systemCursor(kTQCursorPointingHand, TQCursor::kPointingHand),
        systemCursor(kTQCursorIBeam, TQCursor::kIBeam),
        pictureCursor(kTQCursorColumnEdge, "cursorHorizontal", 7, 8),
        pictureCursor(kTQCursorRowEdge, "cursorVertical", 8, 6),
        pictureCursor(kTQCursorTableLeadingSpaceRTL, "cursorTableLeadingSpaceRTL", 8, 6),
        pictureCursor(kTQCursorTableLeadingSpaceLTR, "cursorTableLeadingSpaceLTR", 8, 6),
        pictureCursor(kTQCursorResizeTopLeftBottomRight, "cursor_resize_tlbr", 8, 8),
        pictureCursor(kTQCursorResizeTopRightBottomLeft, "cursor_resize_trbl", 9, 8),
        pictureCursor(kTQCursorVerticalPicture, "cursorVertical.png", 9, 8),
        pictureCursor(kTQCursorHorizontalPicture, "cursorHorizontal.png", 9, 8),
    };
    if (cursorType < 0 || std::size_t(cursorType) >= cursors.size()) return nullptr;
    return &cursors[std::size_t(cursorType)];
}

void TQCursorRect::addToView(TQRenderingView* view, const Rect& limitingRect) const {
    const Rect cut = RectIntersection(rect(), limitingRect);
    const TQCursor* cursor = cursorForCursorType(cursorType_);
    if (view && cursor && cut.height() > 0) view->addCursorRect(cut, *cursor);
}

void TQCharacterRectsArray::addCharacterRect(const TQCharacterRect& rect) {
    const double c = rect.centre();
    // Stops at the first centre strictly greater, so with centres 5, 10, 10 a new 10 goes in at
    // index 3.
    auto at = rects_.begin();
    while (at != rects_.end() && !(at->centre() > c)) ++at;
    rects_.insert(at, rect);
}

const TQCharacterRect& TQCharacterRectsArray::rectAtIndex(std::size_t index) const {
    if (index >= rects_.size())
        TQRaise(kRangeException,
                QStringLiteral("TQCharacterRectsArray: index %1 beyond bounds %2").arg(index).arg(rects_.size()));
    return rects_[index];
}

std::uint64_t TQCharacterRectsArray::indexForEdge(TQCharacterEdge edge) const {
    for (std::size_t i = 0; i < rects_.size(); ++i)
        if (TQCharacterEdgesEqual(rects_[i].leftEdge, edge) || TQCharacterEdgesEqual(rects_[i].rightEdge, edge))
            return i;
    return kNotFound;
}

double TQCharacterRectsArray::positionForEdge(TQCharacterEdge edge) const {
    for (const TQCharacterRect& r : rects_) {
        if (TQCharacterEdgesEqual(r.leftEdge, edge)) return r.leftX;
        if (TQCharacterEdgesEqual(r.rightEdge, edge)) return r.rightX;
    }
    // 0 can also be a real position; indexForEdge tells the two apart.
    return 0;
}

TQCharacterEdge TQCharacterRectsArray::edgeForPosition(double x) const {
    TQCharacterEdge best{kNotFound, true};
    double distance = 10000;
    auto consider = [&](TQCharacterEdge edge, double at) {
        const double d = std::fabs(at - x);
        // The first edge is taken whatever its distance, so 10000 limits nothing. After that only
        // a smaller distance wins: with edges at 0 and 10, x = 5 keeps the one at 0.
        if (best.fOffset == kNotFound || distance > d) {
            best = edge;
            distance = d;
        }
    };
    for (const TQCharacterRect& r : rects_) {
        consider(r.leftEdge, r.leftX);
        consider(r.rightEdge, r.rightX);
    }
    return best;
}

TQCharacterEdge TQCharacterRectsArray::rightEdgeForPosition(double x) const {
    // With rectangles 0 to 10 and 10 to 20, x = 10 gives the right edge at 20.
    for (const TQCharacterRect& r : rects_)
        if (r.rightX > x) return r.rightEdge;
    return {kNotFound, false};
}

TQCharacterEdge TQCharacterRectsArray::leftEdgeForPosition(double x) const {
    // With the same two rectangles, x = 10 gives the left edge at 0, because the one at 10 is not
    // smaller.
    for (auto it = rects_.rbegin(); it != rects_.rend(); ++it)
        if (it->leftX < x) return it->leftEdge;
    return {kNotFound, false};
}

}  // namespace kavrit
