#pragma once
// The node of the strike tree, the drawable form of laid-out text: which characters it shows (its
// logical range, counted from the start of its parent container strike, or in the text of the
// strike box for the root), where it lies and how large it is (its bounds: origin in the parent's
// coordinates, y up; size its advance) and the rendering container it is drawn in (a back link,
// never retained; set by the parent). Glyph runs (TQCGStrike) and container strikes
// (TQContainerStrike: lines and vertical clusters) derive from it.
//
// Every other operation is virtual with a neutral default. Those that must be overridden
// (hit testing, the strike at an offset) log a level-1 line and answer a neutral value instead
// of raising: offset all ones with the trailing edge, null. Without a rendering container the
// page index is 0 and the transform all zero, each logged.
//
// A strike is built, then only read; a tree is drawn and asked by one thread at a time.

#include "strikes/TQRenderOptions.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace kavrit {

class TQGhostInlineIndicator;
class TQLineNumberingAttributes;
class TQLineNumberRenderingBase;

struct TQCursor;

// The view a rendering container is shown in; the page view, the header and footer field and the
// other views that show laid-out text implement it. Conversions go between this view's
// coordinates and another view's (null: the window's), as the window system converts them; a
// repaint request marks a rectangle of this view; cursor rectangles are registered while the
// view resets its cursor zones.
class TQRenderingView {
public:
    virtual ~TQRenderingView() = default;
    virtual Point convertPointFromView(Point point, const TQRenderingView* view) const = 0;
    virtual Point convertPointToView(Point point, const TQRenderingView* view) const = 0;
    virtual Rect convertRectFromView(const Rect& rect, const TQRenderingView* view) const = 0;
    virtual Rect convertRectToView(const Rect& rect, const TQRenderingView* view) const = 0;
    virtual void setNeedsDisplayInRect(const Rect& rect) = 0;
    virtual void addCursorRect(const Rect& rect, const TQCursor& cursor) = 0;
};

// What glyphers and child strikes drawn inside a strike, strike box or inline container ask of
// it: the transform from their local coordinates to the view that shows them (the view, when
// asked for, written through view), and the index of the page that shows them.
class TQRenderingContainer {
public:
    virtual ~TQRenderingContainer() = default;
    virtual AffineTransform fetchTransformAndView(TQRenderingView** view) const = 0;
    virtual std::uint64_t pageIndex() const = 0;
};

// A miss of a hit test: offset all ones (not kNotFound), trailing edge.
inline constexpr std::uint64_t kTQStrikeMiss = std::numeric_limits<std::uint64_t>::max();

struct TQSelectionRegionOptions {
    bool leadingEdge = true;   // the caret's side for an empty range
    bool unifyHeight = false;  // height 0: the line gives the rectangles their height
};

using TQGhostInlineIndicators = std::vector<Ref<TQGhostInlineIndicator>>;
using TQLineNumberRenderings = std::vector<Ref<TQLineNumberRenderingBase>>;

class TQStrike : public Object, public TQRenderingContainer {
public:
    explicit TQStrike(Range logicalRange) : logicalRange_(logicalRange) {}

    Range logicalRange() const { return logicalRange_; }
    std::uint64_t logicalOffset() const { return logicalRange_.location; }
    virtual std::uint64_t logicalLength() const { return logicalRange_.length; }
    const Rect& bounds() const { return bounds_; }
    // The rectangle to repaint when the strike changes.
    virtual Rect refreshingBounds() const { return bounds_; }
    Point origin() const { return bounds_.origin; }
    Size advance() const { return bounds_.size; }
    // Sets the location and answers the length, so consecutive strikes are laid end to end by
    // adding each answer to a running offset.
    virtual std::uint64_t setLogicalOffset(std::uint64_t offset);
    // Not retained.
    void setRenderingContainer(TQRenderingContainer* container) { renderingContainer_ = container; }
    TQRenderingContainer* renderingContainer() const { return renderingContainer_; }

    // rect is in the parent's coordinates.
    virtual void drawStrikeInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                                     TQRenderingDelegate* delegate) const;
    virtual void drawStrikeBackgroundInContext(TQGraphicsContext* context, const Rect& rect,
                                               std::uint32_t renderOptions, TQRenderingDelegate* delegate) const;

    void translate(double dx, double dy);
    // Answers the size.
    Size translateTo(double x, double y);
    // Measures a container again from its children (a line, a cluster); the base sets the size to 0
    // and keeps the origin. A glyph run takes its width when made and is not measured again.
    virtual void calculateMeasures();
    virtual void layout() {}

    // The point of a character edge, in the parent's coordinates; the base answers the origin.
    virtual Point getCharacterEdgePosition(TQCharacterEdge edge) const;
    // Rectangles in the parent's coordinates; empty for none.
    virtual std::vector<Rect> getSelectionRegion(Range range, TQSelectionRegionOptions options) const;
    // The character edge under a point of the parent's coordinates.
    virtual TQCharacterEdge hitTestStrike(Point point, bool adjustForClick) const;
    // The deepest strike holding the offset (a glyph run answers itself) and the line holding it.
    virtual const TQStrike* strikeAtOffset(std::uint64_t offset) const;
    virtual const TQStrike* lineStrikeAtOffset(std::uint64_t offset) const;

    // location <= offset < location + length.
    bool offsetInStrike(std::uint64_t offset) const { return logicalRange_.contains(offset); }
    // The ranges overlap.
    bool rangeRelevantToStrike(Range range) const;
    // Overlap, or for an empty range (a caret) standing at the start with the leading edge or at
    // the end with the trailing edge.
    bool rangeRelevantToStrike(Range range, bool leadingEdge) const;
    Point pointToLocalPoint(Point point) const { return {point.x - bounds_.origin.x, point.y - bounds_.origin.y}; }
    // Half-open: 0 <= x < width, 0 <= y < height.
    bool localPointInStrike(Point local) const;
    bool pointInStrike(Point point) const { return localPointInStrike(pointToLocalPoint(point)); }

    virtual void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                     TQRenderingDelegate* delegate) const;
    virtual void clearSpellingMarksRendering() const {}
    virtual void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const;
    // offset: where the parent starts in the part's text; indicators: the page's list.
    virtual void renderGhostInlineIndicators(Point translation, const TQDocumentPart* baseDocumentPart,
                                             std::uint64_t offset, std::int64_t offsetCorrection,
                                             TQGhostInlineIndicators& indicators) const;
    // Appends the numbers of the numbered lines; translation: where the parent stands in the
    // coordinates the numbers are wanted in. The base has none.
    virtual void renderLineNumbersWithAttributes(const TQLineNumberingAttributes& attributes,
                                                 TQLineNumberRenderings& renderings, Point translation) const;

    // TQRenderingContainer: through the rendering container, translated by the origin.
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    std::uint64_t pageIndex() const override;

    QString className() const override { return QStringLiteral("TQStrike"); }

protected:
    void setBounds(const Rect& bounds) { bounds_ = bounds; }
    void setAdvance(Size size) { bounds_.size = size; }
    void setLogicalLength(std::uint64_t length) { logicalRange_.length = length; }

private:
    Range logicalRange_;
    Rect bounds_{};
    TQRenderingContainer* renderingContainer_ = nullptr;
};

// The transform translated by (x, y) in its own space: t applied after the translation.
AffineTransform TQTransformTranslate(const AffineTransform& t, double x, double y);
// The bounding box of the transformed rectangle.
Rect TQRectApplyAffineTransform(const Rect& rect, const AffineTransform& t);

}  // namespace kavrit
