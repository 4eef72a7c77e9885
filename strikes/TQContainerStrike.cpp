/*
 * Makes a list of child strikes behave as one strike by converting between the parent's space and
 * the children's. Offsets lose the container's logical offset on the way down, and positions and
 * rectangles gain its origin on the way back up, so nested containers compose by each applying its
 * own step. Selection can skip children by binary search when a flag set at construction allows
 * it; the vertical cluster turns that flag off. A cluster reads its children's advances when it is
 * constructed, and its layout must have placed them before drawing or position queries give
 * meaningful results.
 */
#include "strikes/TQContainerStrike.h"

#include "base/Log.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>

namespace kavrit {

TQContainerStrike::TQContainerStrike(std::vector<Ref<TQStrike>> strikes, Range logicalRange)
    : TQStrike(logicalRange), strikes_(std::move(strikes)) {
    strikes_.shrink_to_fit();  // lines are kept for the whole document
    // The children receive this object's own address, so it has to stay where it was constructed
    // for as long as they use it; a copied or moved container would leave them naming the old one.
    for (const Ref<TQStrike>& s : strikes_) s->setRenderingContainer(this);
    // The flag is true when no neighbouring pair overlaps or runs backwards, so an empty list or a
    // single child passes. Ranges 0 to 3 and 3 to 5 pass because 3 > 3 is false; in the opposite
    // order 5 > 0 is found and the flag is false.
    childrenFollowOneAnother_ = std::adjacent_find(strikes_.begin(), strikes_.end(), [](const auto& a, const auto& b) {
                                    return a->logicalRange().end() > b->logicalRange().location;
                                }) == strikes_.end();
}

void TQContainerStrike::layout() {
    for (const Ref<TQStrike>& s : strikes_) s->layout();
}

void TQContainerStrike::drawChildren(TQGraphicsContext* context, const Rect& rect, bool backgrounds,
                                     std::uint32_t renderOptions, TQRenderingDelegate* delegate) const {
    if (!context) return;
    const TQGraphicsStateScope state(*context);
    // The context moves by the origin and the rectangle moves the opposite way, so it still covers
    // the same area: with origin (10, 20), a rectangle at (15, 50) reaches the children at (5,
    // 30). The scope above takes the translation back on return.
    context->translateCTM(origin().x, origin().y);
    const Rect local{{rect.origin.x - origin().x, rect.origin.y - origin().y}, rect.size};
    for (const Ref<TQStrike>& s : strikes_) {
        if (backgrounds)
            s->drawStrikeBackgroundInContext(context, local, renderOptions, delegate);
        else
            s->drawStrikeInContext(context, local, renderOptions, delegate);
    }
}

void TQContainerStrike::drawStrikeInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                                            TQRenderingDelegate* delegate) const {
    drawChildren(context, rect, false, renderOptions, delegate);
}

void TQContainerStrike::drawStrikeBackgroundInContext(TQGraphicsContext* context, const Rect& rect,
                                                      std::uint32_t renderOptions,
                                                      TQRenderingDelegate* delegate) const {
    drawChildren(context, rect, true, renderOptions, delegate);
}

const TQStrike* TQContainerStrike::childHolding(std::uint64_t r) const {
    for (const Ref<TQStrike>& s : strikes_)
        if (s->offsetInStrike(r)) return s.get();
    return nullptr;
}

Point TQContainerStrike::getCharacterEdgePosition(TQCharacterEdge edge) const {
    const std::uint64_t r = edge.fOffset - logicalOffset();
    // With children 0 to 3 and 3 to 5, a trailing edge at 3 probes 2 and finds the first child,
    // while a leading edge at 3 finds the second. The test for 0 keeps the unsigned subtraction
    // from wrapping.
    const std::uint64_t probe = !edge.fLeadingEdge && r != 0 ? r - 1 : r;
    // The probe only selects the child; the question itself still carries r, the real edge.
    if (const TQStrike* child = childHolding(probe))
        return translated(child->getCharacterEdgePosition({r, edge.fLeadingEdge}));
    TQLog_imp(1, QStringLiteral("getCharacterEdgePosition:should nevert ger here"));
    return origin();
}

std::vector<Rect> TQContainerStrike::getSelectionRegion(Range range, TQSelectionRegionOptions options) const {
    if (!rangeRelevantToStrike(range, options.leadingEdge) || strikes_.empty()) return {};
    // The part inside the container, counted from its start.
    const Range own = logicalRange();
    // For a container covering 10 to 18 and a range of 5 to 14, start is 10 and end is 14, so the
    // children are asked for 0 to 4. When nothing overlaps, the length becomes 0 instead of
    // wrapping below zero.
    const std::uint64_t start = std::max(range.location, own.location);
    const std::uint64_t end = std::min(range.location + range.length, own.location + own.length);
    const Range relative{start - own.location, end > start ? end - start : 0};
    std::vector<Rect> region;
    // Children in logical order: those ending before the range starts, and those starting past its
    // end, hold none of it, even at an edge.
    auto first = strikes_.begin();
    // The binary search needs the children's ends in ascending order, which the flag guarantees.
    // The comparison is strict, so a child ending exactly where the range starts is still asked.
    if (childrenFollowOneAnother_)
        first = std::partition_point(strikes_.begin(), strikes_.end(), [&](const Ref<TQStrike>& s) {
            return s->logicalRange().end() < relative.location;
        });
    for (auto child = first; child != strikes_.end(); ++child) {
        const Ref<TQStrike>& s = *child;
        // A child starting exactly at the range's end is still asked; the first one past it ends
        // the walk, since later ones start no earlier.
        if (childrenFollowOneAnother_ && s->logicalRange().location > relative.end()) break;
        const std::vector<Rect> part = s->getSelectionRegion(relative, options);
        if (part.empty()) {
            // Empty answers before the first rectangle are skipped; one after it closes the run.
            if (!region.empty()) break;
            continue;
        }
        for (Rect r : part) {
            r.origin = translated(r.origin);
            region.push_back(r);
        }
    }
    return region;
}

const TQStrike* TQContainerStrike::strikeAtOffset(std::uint64_t offset) const {
    // The child gets r, which is in the space its own range is counted in, and a nested container
    // subtracts again: offset 125 in a container at 100 becomes 25, and a child container at 20
    // looks up 5.
    const std::uint64_t r = offset - logicalOffset();
    if (const TQStrike* child = childHolding(r)) return child->strikeAtOffset(r);
    TQLog_imp(1, QStringLiteral("strikeAtOffset:should nevert ger here"));
    return nullptr;
}

const TQStrike* TQContainerStrike::lineStrikeAtOffset(std::uint64_t offset) const {
    const std::uint64_t r = offset - logicalOffset();
    if (const TQStrike* child = childHolding(r)) return child->lineStrikeAtOffset(r);
    TQLog_imp(1, QStringLiteral("lineStrikeAtOffset: should nevert ger here"));
    return nullptr;
}

void TQContainerStrike::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                            TQRenderingDelegate* delegate) const {
    // The translation accumulates down the tree, so a leaf receives the sum of the origins above
    // it.
    for (const Ref<TQStrike>& s : strikes_) s->addViewFeatureZones(zones, translated(viewTranslation), delegate);
}

void TQContainerStrike::clearSpellingMarksRendering() const {
    for (const Ref<TQStrike>& s : strikes_) s->clearSpellingMarksRendering();
}

void TQContainerStrike::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const {
    for (const Ref<TQStrike>& s : strikes_) s->setupPDFAnchorsAndLinksWithContext(context, translated(translation));
}

void TQContainerStrike::renderGhostInlineIndicators(Point translation, const TQDocumentPart* baseDocumentPart,
                                                    std::uint64_t offset, std::int64_t offsetCorrection,
                                                    TQGhostInlineIndicators& indicators) const {
    const Point moved{translation.x, translation.y + origin().y};
    // Here the offset is a running base that grows with depth, the reverse of the lookups: a base
    // of 100 in a container at 20 is passed on as 120.
    for (const Ref<TQStrike>& s : strikes_)
        s->renderGhostInlineIndicators(moved, baseDocumentPart, offset + logicalOffset(), offsetCorrection, indicators);
}

void TQContainerStrike::renderLineNumbersWithAttributes(const TQLineNumberingAttributes& attributes,
                                                        TQLineNumberRenderings& renderings, Point translation) const {
    for (const Ref<TQStrike>& s : strikes_)
        s->renderLineNumbersWithAttributes(attributes, renderings, translated(translation));
}

// ---- the vertical cluster

TQVerticalStrikeCluster::TQVerticalStrikeCluster(std::vector<Ref<TQStrike>> strikes, Range logicalRange)
    : TQContainerStrike(std::move(strikes), logicalRange) {
    // The children need their advances by now, because the size is taken from them as they stand.
    calculateMeasures();
    // The layout gives the lines new offsets after the cluster is made.
    childrenFollowOneAnother_ = false;
}

Rect TQVerticalStrikeCluster::refreshingBounds() const {
    Rect r = bounds();
    const std::vector<Ref<TQStrike>>& children = strikes();
    auto moved = [&](const TQStrike& s) {
        Rect b = s.refreshingBounds();
        b.origin = translated(b.origin);
        return b;
    };
    if (!children.empty()) r = RectUnion(r, moved(*children.front()));
    // With a single child, front and back are the same strike, so it is joined only once.
    if (children.size() >= 2) r = RectUnion(r, moved(*children.back()));
    return r;
}

void TQVerticalStrikeCluster::calculateMeasures() {
    double width = 0;
    double height = 0;
    for (const Ref<TQStrike>& s : strikes()) {
        width = std::max(width, s->advance().width);
        height += s->advance().height;
    }
    setAdvance({width, height});
}

void TQVerticalStrikeCluster::layout() {
    double s = 0;
    const std::vector<Ref<TQStrike>>& children = strikes();
    // Walking backwards lets s hold the height already stacked below the current line. Heights of
    // 12, 10 and 14 in list order put the last line at 0, the middle one at 14 and the first at
    // 24.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->layout();
        s += (*it)->translateTo(0, s).height;
    }
}

TQCharacterEdge TQVerticalStrikeCluster::hitTestStrike(Point point, bool adjustForClick) const {
    const Point local = pointToLocalPoint(point);
    if (local.y < 0) return {logicalOffset() + logicalLength(), false};
    if (local.y >= advance().height) return {logicalOffset(), true};
    double s = 0;
    const std::vector<Ref<TQStrike>>& children = strikes();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const double h = (*it)->advance().height;
        if (local.y >= s && local.y < s + h) {
            TQCharacterEdge edge = (*it)->hitTestStrike(local, adjustForClick);
            // A miss is a reserved value; adding the offset to it would turn it into an ordinary
            // position.
            if (edge.fOffset != kTQStrikeMiss) edge.fOffset += logicalOffset();
            return edge;
        }
        s += h;
    }
    TQLog_imp(1, QStringLiteral("TQVerticalStrikeCluster:pixelToChar:Should never get here"));
    return {kTQStrikeMiss, false};
}

}  // namespace kavrit
