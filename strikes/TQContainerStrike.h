#pragma once
// Strikes that hold child strikes: the line (its glyph runs and inline renderings, derived in
// layout) and the vertical cluster of lines (a column's main frame, a note frame, a frame of the
// single-frame layout, a table cell). A container draws its children at their origins, passes
// every question about an offset to the first child holding it (offsets of its own space minus
// its logical offset; the child's answer back in the container's parent space) and gathers
// selection rectangles, zones, PDF anchors and ghost indicators from them.
//
// The children are fixed when the container is made (it becomes their rendering container, not
// retained by them) and walked in order; nothing is sorted. A line whose children's logical ranges
// follow one another (a line of one direction) finds the children of a selection range by a search
// on their ranges; a cluster, whose lines the layout moves, walks them all. A child that holds no
// offset asked for is logged at level 1, and the answer is neutral (the origin, null).

#include "strikes/TQStrike.h"

#include <vector>

namespace kavrit {

class TQContainerStrike : public TQStrike {
public:
    // Becomes every child's rendering container; of size 0 until its kind measures it (a line, a
    // cluster).
    TQContainerStrike(std::vector<Ref<TQStrike>> strikes, Range logicalRange);

    const std::vector<Ref<TQStrike>>& strikes() const { return strikes_; }

    void layout() override;
    // Saves the state, translates by the origin, draws every child with the rectangle in the
    // container's coordinates, restores.
    void drawStrikeInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                             TQRenderingDelegate* delegate) const override;
    void drawStrikeBackgroundInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                                       TQRenderingDelegate* delegate) const override;
    // A trailing edge belongs to the character before it (probed at r - 1, at 0 for r = 0).
    Point getCharacterEdgePosition(TQCharacterEdge edge) const override;
    // The children's rectangles moved by the origin, in order; a contiguous run: the first child
    // without one after a child with one ends it.
    std::vector<Rect> getSelectionRegion(Range range, TQSelectionRegionOptions options) const override;
    const TQStrike* strikeAtOffset(std::uint64_t offset) const override;
    const TQStrike* lineStrikeAtOffset(std::uint64_t offset) const override;
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                             TQRenderingDelegate* delegate) const override;
    void clearSpellingMarksRendering() const override;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const override;
    // The children get the translation's y plus the origin's (x unchanged) and the offset plus the
    // logical offset.
    void renderGhostInlineIndicators(Point translation, const TQDocumentPart* baseDocumentPart, std::uint64_t offset,
                                     std::int64_t offsetCorrection, TQGhostInlineIndicators& indicators) const override;
    // The children get the translation plus the origin.
    void renderLineNumbersWithAttributes(const TQLineNumberingAttributes& attributes,
                                         TQLineNumberRenderings& renderings, Point translation) const override;

    QString className() const override { return QStringLiteral("TQContainerStrike"); }

protected:
    // The first child holding r (in the children's space), or null.
    const TQStrike* childHolding(std::uint64_t r) const;
    Point translated(Point p) const { return {p.x + origin().x, p.y + origin().y}; }
    // Whether each child's logical range ends at or before the next one's starts, as made.
    bool childrenFollowOneAnother_ = false;

private:
    void drawChildren(TQGraphicsContext* context, const Rect& rect, bool backgrounds, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const;

    std::vector<Ref<TQStrike>> strikes_;
};

// Lines stacked top to bottom: the last child stands at y = 0, the first at the top.
class TQVerticalStrikeCluster final : public TQContainerStrike {
public:
    TQVerticalStrikeCluster(std::vector<Ref<TQStrike>> strikes, Range logicalRange);

    // Its bounds joined with the first and the last child's refreshing bounds (moved by the
    // origin); the children between are not asked.
    Rect refreshingBounds() const override;
    // Width the widest child's, height the sum of the children's.
    void calculateMeasures() override;
    // From the last child to the first: each laid out, then moved to (0, heights of those after it).
    void layout() override;
    // Through the child whose band holds the point's y; below the cluster the end of its text
    // (trailing), at or above its top its start (leading). A child's miss stays a miss.
    TQCharacterEdge hitTestStrike(Point point, bool adjustForClick) const override;

    QString className() const override { return QStringLiteral("TQVerticalStrikeCluster"); }
};

}  // namespace kavrit
