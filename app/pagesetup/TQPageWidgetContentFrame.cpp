/*
 * Turns four margins into four border lines on the page picture, and a moved line back into
 * margins. The page rectangle and the margins meet in positionBorders, which places the text area
 * and its lines; drags and arrow keys take the opposite way and end in the owner's setMargins.
 * Nothing moves until the owner calls setMargins here with the new values. The margins are limited
 * against the stored page size, so setPageRectInView has to come first. Borders are told apart by
 * their address in borders_.
 */
#include "app/pagesetup/TQPageWidgetContentFrame.h"

#include "app/pagesetup/TQPageWidgetGeometry.h"

#include "app/services/TQKeyEvent.h"
#include "app/services/TQView.h"

#include "layout/TQNewPageModel.h"
#include "strikes/TQViewFeatureZone.h"

#include "model/vocabulary/TQMeasureUnit.h"

#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

TQPageWidgetContentFrame::TQPageWidgetContentFrame(TQPageWidgetElementOwner& owner) : owner_(owner) {
    for (TQPageWidgetBorder& b : borders_) b.setColor({101 / 255.0, 97 / 255.0, 148 / 255.0, 1});
}

// Margins already held are placed again but not limited anew for the changed page size; the next
// setMargins does that.
void TQPageWidgetContentFrame::setPageRectInView(const Rect& pageRect, Size pageSize, bool innerSideOnLeft) {
    pageRectInView_ = pageRect;
    pageSize_ = pageSize;
    innerSideOnLeft_ = innerSideOnLeft;
    positionBorders();
}

void TQPageWidgetContentFrame::setMargins(const TQPageMargins& margins) {
    margins_ = TQNewPageModel::limitPageMargins(margins, pageSize_);
    positionBorders();
}

Point TQPageWidgetContentFrame::scale() const {
    // A page without a size gives the scale (0, 0) instead of a division by zero, and
    // sendValueChangeOfBorder takes that as a reason to send nothing.
    if (pageSize_.width <= 0 || pageSize_.height <= 0) return {};
    return MakePoint(pageRectInView_.width() / pageSize_.width, pageRectInView_.height() / pageSize_.height);
}

double TQPageWidgetContentFrame::leftSideMargin() const {
    return innerSideOnLeft_ ? margins_.innerOrLeft : margins_.outerOrRight;
}

double TQPageWidgetContentFrame::rightSideMargin() const {
    return innerSideOnLeft_ ? margins_.outerOrRight : margins_.innerOrLeft;
}

void TQPageWidgetContentFrame::positionBorders() {
    const Point s = scale();
    const Rect& p = pageRectInView_;
    const double px = p.origin.x, py = p.origin.y, pw = p.size.width, ph = p.size.height;
    // A 600 x 800 page shown at half size from (66, 18), with margins of 50 left, 40 right, 60 top
    // and 70 bottom, gives the text area x 66 + 25 = 91, y 18 + 35 = 53, width 510 / 2 = 255 and
    // height 670 / 2 = 335.
    contentRect_ = TQIntegralRect(MakeRect(px + leftSideMargin() * s.x, py + margins_.bottom * s.y,
                                           (pageSize_.width - margins_.innerOrLeft - margins_.outerOrRight) * s.x,
                                           (pageSize_.height - margins_.top - margins_.bottom) * s.y));
    const double cx = contentRect_.origin.x, cy = contentRect_.origin.y, cw = contentRect_.size.width,
                 ch = contentRect_.size.height;
    // The horizontal lines run on to the page's outer edge, where the vertical measures stand.
    const double horizontalPrefix = innerSideOnLeft_ ? 0 : cx - px;
    const double horizontalSuffix = innerSideOnLeft_ ? (px + pw) - (cx + cw) : 0;
    // Both vertical lines run on up to the page's top edge, towards the horizontal measures; the
    // one on the outer side also runs down to the bottom edge.
    const double up = (py + ph) - (cy + ch);
    // The lines lie half a point inside the area and are one point shorter than its side. With the
    // area (91, 53, 255, 335) the top line starts at (91.5, 387.5) and is 254 long.
    borders_[top].setStart(MakePoint(cx + 0.5, cy + ch - 0.5), cw - 1, horizontalPrefix, horizontalSuffix);
    borders_[bottom].setStart(MakePoint(cx + 0.5, cy + 0.5), cw - 1, horizontalPrefix, horizontalSuffix);
    borders_[left].setStart(MakePoint(cx + 0.5, cy + 0.5), ch - 1, innerSideOnLeft_ ? 0 : cy - py, up);
    borders_[right].setStart(MakePoint(cx + cw - 0.5, cy + 0.5), ch - 1, innerSideOnLeft_ ? cy - py : 0, up);
}

TQPageWidgetBorder* TQPageWidgetContentFrame::getHitBorder(Point point) {
    for (TQPageWidgetBorder& b : borders_)
        if (b.hitTest(point)) return &b;
    return nullptr;
}

void TQPageWidgetContentFrame::selectBorder(TQPageWidgetBorder* border) {
    // Compared by address: a pointer that is not into borders_ deselects all four, just as null
    // does.
    for (TQPageWidgetBorder& b : borders_) b.setSelected(&b == border);
    owner_.setNeedsDisplay();
}

TQPageWidgetBorder* TQPageWidgetContentFrame::selectedBorder() {
    for (TQPageWidgetBorder& b : borders_)
        if (b.selected()) return &b;
    return nullptr;
}

// The border must be one of borders_, since whatever is not the top, bottom or left one is taken
// for the right one.
void TQPageWidgetContentFrame::sendValueChangeOfBorder(const TQPageWidgetBorder& border, Point r) {
    const Point s = scale();
    if (s.x <= 0 || s.y <= 0) return;
    // From here d is measured from the page's corner, still in view points. The half point is a
    // view distance too, so it is put right before the division by the scale.
    Point d = MakePoint(r.x - pageRectInView_.origin.x, r.y - pageRectInView_.origin.y);
    // The lines lie half a point inside the text area.
    if (&border == &borders_[top]) d.y += 0.5;
    if (&border == &borders_[bottom]) d.y -= 0.5;
    if (&border == &borders_[left]) d.x -= 0.5;
    if (&border == &borders_[right]) d.x += 0.5;
    d.x /= s.x;
    d.y /= s.y;
    TQPageMargins m = margins_;
    if (&border == &borders_[top]) {
        m.top = TQRoundInSinglePrecision(std::max(0.0, pageSize_.height - d.y));
    } else if (&border == &borders_[bottom]) {
        m.bottom = TQRoundInSinglePrecision(std::max(0.0, d.y));
    } else if (&border == &borders_[left]) {
        // A line dragged past the page's edge gives a margin of 0, never a negative one.
        const double v = d.x > 0 ? TQRoundInSinglePrecision(d.x) : 0;
        (innerSideOnLeft_ ? m.innerOrLeft : m.outerOrRight) = v;
    } else {
        const double w = pageSize_.width - d.x;
        const double v = w > 0 ? TQRoundInSinglePrecision(w) : 0;
        (innerSideOnLeft_ ? m.outerOrRight : m.innerOrLeft) = v;
    }
    // Limited before it is sent, so the owner gets margins that already keep their distance from
    // each other.
    owner_.setMargins(TQNewPageModel::limitPageMargins(m, pageSize_));
}

void TQPageWidgetContentFrame::drawInContext(TQGraphicsContext& context) {
    const TQGraphicsStateScope scope(context);
    context.setTextMatrix({});
    const TQPageWidgetBorder* selected = nullptr;
    for (const TQPageWidgetBorder& b : borders_) {
        if (b.selected() && !selected)
            selected = &b;
        else
            b.drawInContext(context);
    }
    // On top where the lines cross.
    if (selected) selected->drawInContext(context);
}

// A hit counts as the handle's area, 11 x 5 = 55 square points, so a handle wins the click over a
// larger part lying under it.
double TQPageWidgetContentFrame::hitTest(Point point) const {
    for (const TQPageWidgetBorder& b : borders_)
        if (b.hitTest(point)) return NSRectArea(b.handleFrame());
    return 0;
}

void TQPageWidgetContentFrame::trackMouse(const TQMouseEvent& event) {
    TQView& view = owner_.pictureView();
    const Point click = view.convertPointFromWindow(event.locationInWindow);
    TQPageWidgetBorder* border = getHitBorder(click);
    if (!border) return;
    selectBorder(border);
    owner_.deselectAllButMe(*this);
    const Point reference = border->referencePoint();
    // Taken once, at the press: a click 2 points right of the handle's centre gives an offset of
    // -2, so the line does not jump to the pointer on the first drag.
    const Point offset = MakePoint(reference.x - click.x, reference.y - click.y);
    // The frame keeps its margins until the owner hands new ones back: each step is measured
    // against the same grab offset.
    TQTrackPageWidgetMouse(view, [&](Point p) {
        // Looked up at every step, so the drag sends nothing once the selection has been dropped.
        if (TQPageWidgetBorder* b = selectedBorder())
            sendValueChangeOfBorder(*b, MakePoint(p.x + offset.x, p.y + offset.y));
    });
}

bool TQPageWidgetContentFrame::keyDown(const TQKeyEvent& event) {
    TQPageWidgetBorder* border = selectedBorder();
    if (!border || event.characters.isEmpty()) return false;
    const char16_t c = event.characters.at(0).unicode();
    TQPageMargins m = margins_;
    const auto step = [](double& value, std::int64_t count) {
        value = TQMeasureUnit::incrementPointValue(value, count, true);
    };
    // References into the copy m: a step changes the margin on that side of the picture, whichever
    // of inner and outer it is, and leaves margins_ alone.
    double& leftSide = innerSideOnLeft_ ? m.innerOrLeft : m.outerOrRight;
    double& rightSide = innerSideOnLeft_ ? m.outerOrRight : m.innerOrLeft;
    if (border == &borders_[top]) {
        // The line moves the way the arrow points, so the sign depends on the side: up makes the
        // top margin smaller but the bottom margin larger.
        if (c == kTQUpArrowFunctionKey) step(m.top, -1);
        if (c == kTQDownArrowFunctionKey) step(m.top, 1);
    } else if (border == &borders_[bottom]) {
        if (c == kTQUpArrowFunctionKey) step(m.bottom, 1);
        if (c == kTQDownArrowFunctionKey) step(m.bottom, -1);
    } else if (border == &borders_[left]) {
        if (c == kTQLeftArrowFunctionKey) step(leftSide, -1);
        if (c == kTQRightArrowFunctionKey) step(leftSide, 1);
    } else {
        if (c == kTQLeftArrowFunctionKey) step(rightSide, 1);
        if (c == kTQRightArrowFunctionKey) step(rightSide, -1);
    }
    // No margin changed, as with an arrow across the line's direction or any other key: the key is
    // left for others.
    if (TQPageMarginsEqual(m, margins_)) return false;
    // A step below 0 is refused with a beep, but the key counts as used.
    if (m.top < 0 || m.bottom < 0 || m.innerOrLeft < 0 || m.outerOrRight < 0) {
        TQSystemBeep();
        return true;
    }
    // Not limited here: the picture shows the limited margins once they come back.
    owner_.setMargins(m);
    return true;
}

void TQPageWidgetContentFrame::addViewFeatureZones(std::vector<Ref<const TQViewFeatureZone>>& zones) const {
    // Each handle gets the pointer shape for moving its line: a row edge for the horizontal lines,
    // a column edge for the vertical ones.
    for (const TQPageWidgetBorder& b : borders_)
        zones.push_back(TQCursorRect::cursorRectWithCursorType(
            b.isHorizontal() ? kTQCursorRowEdge : kTQCursorColumnEdge, b.handleFrame()));
}

}  // namespace kavrit
