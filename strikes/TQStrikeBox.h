#pragma once
// One laid-out text frame placed in a page, a view or a table cell: its rectangle (origin in the
// coordinates of the container above, y up), the root strike that draws its lines (a vertical
// cluster hanging from the top of the box: at x 0, y = box height - strike height), the wrappable
// inline elements the text flows around, the revision bars to draw beside it, and unretained
// links to the column or page above it and to an optional drawing attachment. Views and editors
// reach laid-out text through it (TQStrikeContainer): transforms, caret points, selection
// rectangles, lookups by offset, and deep hit tests that descend from a point into inline
// elements, text boxes and table cells.
//
// Offsets are those of the frame's text; subclasses whose laid-out text starts with characters
// the caller's text lacks (a note's symbol, a field's prefix) correct them
// (containerOffsetCorrection). A box may have no root strike: it then answers neutral values and
// draws only its wrappable inlines. Without a super container the transform is the identity and
// "-[TQStrikeBox fetchTransformAndView:]: called while superContainer==nil" is logged (level 1).
//
// Drawing (TQStrikeBoxDrawing.cpp) changes no state; the caller saves the graphics state around
// renderInRect and restores it, since the box leaves the context translated to its origin.
//
// A box is built, placed, then drawn and asked by one thread at a time.

#include "strikes/TQStrikeContainer.h"

#include "model/strings/TQRevisionMarkRange.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQDocumentPart;
class TQNote;
class TQSuperContainer;

// The bit of a strike box's flags that tells its text may contain annotations.
inline constexpr std::uint8_t kTQStrikeBoxMayContainAnnotations = 1;

// The bar area beside a rectangle: 2 points wide, its left edge 7 points left of the rectangle.
Rect RevisionMarksRect(const Rect& rect);

// The view conversions of a strike container (through its fetchTransformAndView) whose missing
// own view stands for the window: a point or rectangle then goes through the asked view's
// conversion to or from the window.
Point TQWindowedPointFromView(const TQStrikeContainer& container, Point point, const TQRenderingView* view);
Point TQWindowedPointToView(const TQStrikeContainer& container, Point point, const TQRenderingView* view);
Rect TQWindowedRectFromView(const TQStrikeContainer& container, const Rect& rect, const TQRenderingView* view);
Rect TQWindowedRectToView(const TQStrikeContainer& container, const Rect& rect, const TQRenderingView* view);

using TQWrappableInlines = std::vector<Ref<TQWrappableInlineElementRendering>>;
using TQRevisionMarkRanges = std::vector<Ref<const TQRevisionMarkRange>>;

class TQStrikeBox : public Object, public TQStrikeContainer, public TQRenderingContainer {
public:
    // The box becomes the root strike's rendering container and hangs it from its top.
    TQStrikeBox(const Rect& box, Ref<TQStrike> strikes, TQWrappableInlines wrappableInlines, std::uint8_t flags);
    ~TQStrikeBox() override;

    std::uint8_t flags() const { return flags_; }
    virtual Rect box() const { return box_; }
    const Ref<TQStrike>& strikes() const { return strikes_; }
    const TQWrappableInlines& wrappableInlines() const { return wrappableInlines_; }
    // Each element gets the box as its container.
    void setWrappableInlines(TQWrappableInlines inlines);
    void setBoxOrigin(Point origin) { box_.origin = origin; }
    // Moves the root strike to hang from the new top and the wrappable inlines by the change.
    void setBoxHeight(double height);
    // Lowers the height to the value when smaller; moves nothing.
    void limitBoxHeight(double height);
    // Empty keeps none.
    void setRevisionMarkRanges(TQRevisionMarkRanges ranges) { revisionMarkRanges_ = std::move(ranges); }
    const TQRevisionMarkRanges& revisionMarkRanges() const { return revisionMarkRanges_; }
    // Not retained.
    void setSuperContainer(TQSuperContainer* container) { superContainer_ = container; }
    TQSuperContainer* superContainer() const { return superContainer_; }
    TQStrikeContainerDrawingAttachment* drawingAttachment() const { return drawingAttachment_; }

    // ---- offsets and lookups
    std::uint64_t logicalOffset() const override;
    std::uint64_t logicalLength() const override;
    Range logicalRange() const override;
    virtual std::uint64_t logicalEnd() const { return logicalOffset() + logicalLength(); }
    virtual std::int64_t containerOffsetCorrection() const { return 0; }
    const TQStrike* strikeAtOffset(std::uint64_t offset) const override;
    const TQStrike* lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                       std::int64_t& lengthCorrection) const override;
    // The first whose offset equals the given one.
    const TQWrappableInlineElementRendering* wrappableInlineForOffset(std::uint64_t offset) const override;
    // The end of the inline element (autotitle, citation, hyperlink) whose chunk holds the
    // offset: past every following strike of the same inline; the offset itself for other text.
    std::uint64_t findInlineEndOffset(std::uint64_t offset) const;

    // ---- geometry and transforms
    Point pixelToLocalPixel(Point point) const { return {point.x - box_.origin.x, point.y - box_.origin.y}; }
    Point getOrigin() const override { return box_.origin; }
    Size getBounds() const override { return box_.size; }
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    TQRenderingView* getView() const override;
    std::uint64_t pageIndex() const override;
    Point transPointFromView(Point point, const TQRenderingView* view) const override;
    Point transPointToView(Point point, const TQRenderingView* view) const override;
    Rect transRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect transRectToView(const Rect& rect, const TQRenderingView* view) const override;

    // ---- caret and selection
    std::vector<Rect> getSelectionRectsForRange(Range range, TQSelectionRegionOptions options) const override;
    // The origin of the glyph rectangle at the offset; (0, 0) for none.
    Point getGlyphOriginAtOffset(std::uint64_t offset) const override;
    bool pointForTextLocation(TQCaretPoint* caret, TQTextLocation location) const override;

    // ---- hit testing
    TQCharacterEdge hitTestContainer(Point point, bool adjustForClick) const override;
    TQCharacterEdge hitTestContainerPoint(Point point) const override;
    // The location under a point of the container's coordinates, descending into inline elements,
    // text boxes and table cells; the innermost container that holds it is written through
    // mostDeepContainer, the table part hit through tableResult (when given: cell edges count;
    // without one a table hit always lands in a cell).
    virtual TQTextLocationEdge deepHitTestContainer(Point point, TQTableHitTestResult* tableResult,
                                                    const TQStrikeContainer** mostDeepContainer) const;
    // With table edges counting, no container asked for.
    TQTextLocationEdge textLocationEdgeAtPoint(Point point) const;
    // The deep hit family: offset of the inline's chunk, point in box coordinates.
    virtual TQTextLocationEdge deepHitTestAutotitleAtOffset(std::uint64_t offset, Point localPoint,
                                                            const TQStrikeContainer** mostDeepContainer) const;
    virtual TQTextLocationEdge deepHitTestCitationAtOffset(std::uint64_t offset, Point localPoint,
                                                           const TQStrikeContainer** mostDeepContainer) const;
    virtual TQTextLocationEdge deepHitTestInlineTextBoxAtOffset(std::uint64_t offset, Point localPoint,
                                                                const TQStrikeContainer** mostDeepContainer) const;
    virtual TQTextLocationEdge deepHitTestHyperlinkAtOffset(std::uint64_t offset, Point localPoint,
                                                            const TQStrikeContainer** mostDeepContainer) const;
    virtual TQTextLocationEdge deepHitTestReferenceAtOffset(std::uint64_t offset, Point localPoint,
                                                            const TQStrikeContainer** mostDeepContainer) const;
    virtual TQTextLocationEdge deepHitTestStoryPointAtOffset(std::uint64_t offset, Point localPoint,
                                                             const TQStrikeContainer** mostDeepContainer) const;
    virtual TQTextLocationEdge deepHitTestTableAtOffset(std::uint64_t offset, Point localPoint,
                                                        const TQStrikeContainer** mostDeepContainer,
                                                        TQTableHitTestResult* tableResult) const;

    // ---- passes over the tree (wrappable inlines in order)
    virtual void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                     TQRenderingDelegate* delegate) const;
    virtual void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const;
    virtual void clearSpellingMarksRendering() const;
    // The indicators stand 10 points left of the frame.
    void renderGhostInlineIndicators(Point translation, const TQDocumentPart* baseDocumentPart,
                                     TQGhostInlineIndicators& indicators) const;
    // The numbers of the numbered lines, in the coordinates of the container above (the box
    // origin is the strike's translation).
    void renderLineNumbersWithAttributes(const TQLineNumberingAttributes& attributes,
                                         TQLineNumberRenderings& renderings) const;

    // ---- the frame of a note (layout's note frame answers these; other boxes hold no note)
    virtual Ref<const TQNote> note() const { return {}; }
    // The frame holds the start of its note.
    virtual bool isFirstFrame() const { return false; }
    // The point (the column's coordinates) falls on the note's symbol.
    virtual bool clickIsInsideSymbol(Point) const { return false; }

    // ---- drawing (TQStrikeBoxDrawing.cpp)
    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const override;
    // In the container's coordinates: the box joined with the ink of its root strike.
    virtual Rect refreshingBounds() const;
    // The bars of one strength; true when a range of the other strength is there. The context is
    // translated to the box origin.
    virtual bool drawRevisionMarks(const TQRevisionMarkRanges& ranges, TQGraphicsContext* context, bool strong) const;
    virtual void drawAnnotationMarkupBackgroundRanges(const std::vector<Range>& ranges, TQGraphicsContext* context,
                                                      const Rect& rect, std::uint32_t renderOptions) const;
    virtual void drawAnnotationMarkupForegroundRanges(const std::vector<Range>& ranges, TQGraphicsContext* context,
                                                      const Rect& rect, std::uint32_t renderOptions) const;
    void refreshRenderingOfRange(Range range) const override;
    void setDrawingAttachment(TQStrikeContainerDrawingAttachment* attachment) override {
        drawingAttachment_ = attachment;
    }

    QString className() const override { return QStringLiteral("TQStrikeBox"); }

protected:
    // Replaces the root strike (null: none); the box becomes its rendering container and the
    // caller places it (a table cell's text stands where its alignment puts it).
    void replaceStrikes(Ref<TQStrike> strikes);
    // The selection region of the root strike; empty without one.
    std::vector<Rect> rootSelectionRegion(Range range, TQSelectionRegionOptions options) const;
    Rect firstRootRect(Range range, TQSelectionRegionOptions options) const;
    TQTextLocationEdge plainLocationEdge(TQCharacterEdge edge, const TQStrikeContainer** mostDeepContainer) const;
    // The shared part of the autotitle, citation, hyperlink and reference members.
    TQTextLocationEdge deepHitTestSegmentAtOffset(std::uint64_t offset, Point localPoint,
                                                  const TQStrikeContainer** mostDeepContainer,
                                                  TQInlineLocationType type) const;

private:
    std::uint8_t flags_;
    Rect box_;
    Ref<TQStrike> strikes_;
    TQWrappableInlines wrappableInlines_;
    TQRevisionMarkRanges revisionMarkRanges_;
    TQSuperContainer* superContainer_ = nullptr;
    TQStrikeContainerDrawingAttachment* drawingAttachment_ = nullptr;
};

// The main-text frame of a rendered column; views tell it apart by its class.
class TQMainColumnStrikeBox final : public TQStrikeBox {
public:
    using TQStrikeBox::TQStrikeBox;
    QString className() const override { return QStringLiteral("TQMainColumnStrikeBox"); }
};

}  // namespace kavrit
