/*
 * Supplies the geometry and range tests that strikes share, and neutral answers for operations a
 * derived strike may override. Positions nest: an origin is in the parent's coordinates, so the
 * transform is fetched from the rendering container first and this strike's origin is added to it,
 * which climbs the tree to whatever supplies the view. Moving a strike changes its origin alone
 * and leaves its children's coordinates as they are.
 */
#include "strikes/TQStrike.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

AffineTransform TQTransformTranslate(const AffineTransform& t, double x, double y) {
    AffineTransform r = t;
    // The offset passes through the linear part first: with a scale of 2 and tx 10, translating by
    // x 3 gives 2 * 3 + 10 = 16.
    r.tx = t.a * x + t.c * y + t.tx;
    r.ty = t.b * x + t.d * y + t.ty;
    return r;
}

Rect TQRectApplyAffineTransform(const Rect& r, const AffineTransform& t) {
    // Under rotation or shear a different corner may become the extreme, so all four are mapped.
    const Point corners[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                              t.apply({r.maxX(), r.maxY()}), t.apply({r.minX(), r.maxY()})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return MakeRect(x0, y0, x1 - x0, y1 - y0);
}

std::uint64_t TQStrike::setLogicalOffset(std::uint64_t offset) {
    logicalRange_.location = offset;
    return logicalRange_.length;
}

void TQStrike::drawStrikeInContext(TQGraphicsContext*, const Rect&, std::uint32_t, TQRenderingDelegate*) const {}

void TQStrike::drawStrikeBackgroundInContext(TQGraphicsContext*, const Rect&, std::uint32_t,
                                             TQRenderingDelegate*) const {}

void TQStrike::translate(double dx, double dy) {
    bounds_.origin.x += dx;
    bounds_.origin.y += dy;
}

Size TQStrike::translateTo(double x, double y) {
    bounds_.origin = {x, y};
    return bounds_.size;
}

void TQStrike::calculateMeasures() { bounds_.size = {}; }

Point TQStrike::getCharacterEdgePosition(TQCharacterEdge) const { return bounds_.origin; }

std::vector<Rect> TQStrike::getSelectionRegion(Range, TQSelectionRegionOptions) const { return {}; }

TQCharacterEdge TQStrike::hitTestStrike(Point, bool) const {
    TQLog_imp(1, QStringLiteral("TQStrike:hitTestStrike:Should never get called"));
    return {kTQStrikeMiss, false};
}

const TQStrike* TQStrike::strikeAtOffset(std::uint64_t) const {
    TQLog_imp(1, QStringLiteral("TQStrike:strikeAtOffset:Should never get called"));
    return nullptr;
}

const TQStrike* TQStrike::lineStrikeAtOffset(std::uint64_t) const {
    TQLog_imp(1, QStringLiteral("TQStrike:lineStrikeAtOffset:Should never get called"));
    return nullptr;
}

bool TQStrike::rangeRelevantToStrike(Range r) const {
    // Ranges that just touch don't overlap: 5 to 8 and 8 to 10 give false. An empty range strictly
    // inside the strike passes, one at either end fails.
    return logicalRange_.location < r.location + r.length && r.location < logicalRange_.location + logicalRange_.length;
}

bool TQStrike::rangeRelevantToStrike(Range r, bool leadingEdge) const {
    if (rangeRelevantToStrike(r)) return true;
    // A caret at 8 borders both the strike ending there and the one starting there; leadingEdge
    // picks the latter.
    if (r.length != 0) return false;
    return leadingEdge ? r.location == logicalRange_.location
                       : r.location == logicalRange_.location + logicalRange_.length;
}

bool TQStrike::localPointInStrike(Point p) const {
    return p.x >= 0 && p.x < bounds_.size.width && p.y >= 0 && p.y < bounds_.size.height;
}

void TQStrike::addViewFeatureZones(TQViewFeatureZoneList&, Point, TQRenderingDelegate*) const {}

void TQStrike::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext*, Point) const {}

void TQStrike::renderGhostInlineIndicators(Point, const TQDocumentPart*, std::uint64_t, std::int64_t,
                                           TQGhostInlineIndicators&) const {}

void TQStrike::renderLineNumbersWithAttributes(const TQLineNumberingAttributes&, TQLineNumberRenderings&, Point) const {
}

AffineTransform TQStrike::fetchTransformAndView(TQRenderingView** view) const {
    // Without a container the result stays all zero, because the origin is multiplied by zero
    // coefficients below. *view isn't written on that path, so a caller that reads it sets it
    // beforehand.
    AffineTransform t{0, 0, 0, 0, 0, 0};
    if (renderingContainer_)
        t = renderingContainer_->fetchTransformAndView(view);
    else
        TQLog_imp(1, QStringLiteral("%1 called while renderingContainer == nil"),
                  QStringLiteral("-[TQStrike fetchTransformAndView:]"));
    return TQTransformTranslate(t, bounds_.origin.x, bounds_.origin.y);
}

std::uint64_t TQStrike::pageIndex() const {
    if (renderingContainer_) return renderingContainer_->pageIndex();
    TQLog_imp(1, QStringLiteral("%1 called while renderingContainer == nil"), QStringLiteral("-[TQStrike pageIndex]"));
    return 0;
}

}  // namespace kavrit
