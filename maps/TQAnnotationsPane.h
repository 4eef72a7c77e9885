#pragma once
// The annotations pane beside a page: one bubble for every comment and tracked change of the
// page, each at the height of its text, pushed apart so that none overlap; bubbles beyond the
// pane's height go to further bubble pages, turned with two buttons in the 20-point strip at the
// bottom; a connection line leads from each bubble of the shown page to its text. Bubbles whose
// text meets the document's selection are selected, and when exactly one is, the pane turns to
// its bubble page.
//
// Coordinates have y up. A bubble page lies at {0, 20, pane width, pane height - 20} in the pane;
// bubble frames are in their bubble page's coordinates. The pushes keep the single-precision
// roundings they are specified with. Addresses that name no page or bubble address nothing (zero
// rectangles, no highlight). A pane without owner (exports) skips selection and repaints and
// answers the all-zero transform. Main thread only.

#include "maps/TQAnnotationBubble.h"

#include <vector>

namespace kavrit {

class TQDocumentTextRange;

struct TQAnnotationsPaneBubbleSpec {
    std::uint64_t bubblePageIndex = 0;
    std::uint64_t bubbleIndex = 0;
    friend constexpr bool operator==(const TQAnnotationsPaneBubbleSpec&, const TQAnnotationsPaneBubbleSpec&) = default;
};

struct TQAnnotationsPaneElementSpec {
    std::int32_t elementType = kTQAnnotationsPaneNothing;
    TQAnnotationsPaneBubbleSpec bubbleSpec;
    friend constexpr bool operator==(const TQAnnotationsPaneElementSpec&,
                                     const TQAnnotationsPaneElementSpec&) = default;
};

constexpr TQAnnotationsPaneElementSpec TQAnnotationsPaneElementSpecMake(std::int32_t type, std::uint64_t page,
                                                                        std::uint64_t bubble) {
    return {type, {page, bubble}};
}
constexpr bool TQAnnotationsPaneBubbleSpecsEqual(TQAnnotationsPaneBubbleSpec a, TQAnnotationsPaneBubbleSpec b) {
    return a == b;
}

// What the pane asks of the page view that owns it.
class TQAnnotationsPaneOwner {
public:
    virtual ~TQAnnotationsPaneOwner() = default;
    // The document's selection; null for none.
    virtual Ref<const TQDocumentTextRange> currentDocumentTextRange() const = 0;
    virtual void refreshRectForAnnotationsPaneRect(const Rect& rect) = 0;
    virtual void refreshViewForAnnotationPane() = 0;
    virtual std::uint64_t pageIndexForAnnotaionsPane() const = 0;
    virtual AffineTransform fetchTransformAndViewForAnnotationsPane(TQRenderingView** view) const = 0;
};

class TQAnnotationsPane;

class TQAnnotationBubblePage final : public Object, public TQRenderingContainer {
public:
    TQAnnotationBubblePage(const Rect& frame, TQRenderingContainer* superContainer);

    const std::vector<Ref<TQAnnotationBubble>>& bubbles() const { return bubbles_; }
    const Rect& frame() const { return frame_; }
    double accumulatedBubbleHeight() const;
    bool canAddBubble(const TQAnnotationBubble& bubble) const;
    void addBubble(Ref<TQAnnotationBubble> bubble);
    void layoutWithPageOffset(double offset);
    // Moves bubble index up by up to delta; answers how far it moved.
    double pushBubble(std::size_t index, double delta);

    void drawInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                       TQRenderingDelegate* delegate) const;
    // geometry.bubblePageFrameInView holds the pane's rectangle in the view.
    void drawConnectionsInContext(TQGraphicsContext* context, TQAnnotationConnectionGeometry geometry) const;
    // Point in pane coordinates; the page index of the answer is 0.
    TQAnnotationsPaneElementSpec hitTestPoint(Point point) const;
    Rect rectForElement(TQAnnotationsPaneElementSpec spec) const;
    Rect setHilightForElement(bool hilight, TQAnnotationsPaneElementSpec spec);
    bool hilightForElement(TQAnnotationsPaneElementSpec spec) const;
    void updateMouseOverForPoint(Point point);
    void addViewFeatureZones(TQViewFeatureZoneList& zones, TQRenderingDelegate* delegate) const;

    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    std::uint64_t pageIndex() const override;
    QString className() const override { return QStringLiteral("TQAnnotationBubblePage"); }

private:
    TQAnnotationBubble* bubbleAt(std::uint64_t index) const {
        return index < bubbles_.size() ? bubbles_[index].get() : nullptr;
    }

    TQRenderingContainer* superContainer_;
    Rect frame_;
    std::vector<Ref<TQAnnotationBubble>> bubbles_;
};

class TQAnnotationsPane final : public Object, public TQRenderingContainer {
public:
    TQAnnotationsPane(Size size, TQAnnotationsPaneOwner* owner, TQAnnotationBubbleHeader header);

    void setAnnotationLocations(const std::vector<Ref<const TQAnnotationLocation>>& locations, double pageOffset);
    void reset();
    void addPage();
    void addBubble(Ref<TQAnnotationBubble> bubble);
    void layoutBubblePagesWithPageOffset(double offset);

    Size size() const { return size_; }
    Rect nominalRect() const { return Rect{{0, 0}, size_}; }
    const std::vector<Ref<TQAnnotationBubblePage>>& bubblePages() const { return bubblePages_; }
    std::uint64_t currentBubblePageIndex() const { return currentBubblePage_; }
    // Null without bubble pages.
    TQAnnotationBubblePage* currentBubblePage() const;
    // Past the end: the last page (0 without pages).
    void setCurrentBubblePageIndex(std::uint64_t index);
    bool pageUpEnabled() const { return currentBubblePage_ != 0; }
    bool pageDownEnabled() const { return currentBubblePage_ + 1 < bubblePages_.size(); }
    void pageUp();
    void pageDown();
    static Rect buttonRectForPageUp(bool pageUp, const Rect& rect);

    void drawInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                       TQRenderingDelegate* delegate) const;
    static void drawPageButtonInContext(TQGraphicsContext* context, const Rect& rect, const TQImage* image,
                                        bool enabled, bool hilighted);
    // geometry.bubblePageFrameInView is the pane's rectangle in the view, bubblePageScaling its
    // scaling.
    void drawConnectionsInContext(TQGraphicsContext* context, const TQAnnotationConnectionGeometry& geometry) const;

    TQAnnotationsPaneElementSpec hitTestPoint(Point point) const;
    Rect rectForElement(TQAnnotationsPaneElementSpec spec) const;
    void setHilightForElement(bool hilight, TQAnnotationsPaneElementSpec spec);
    bool hilightForElement(TQAnnotationsPaneElementSpec spec) const;
    TQAnnotationBubble* getBubble(TQAnnotationsPaneBubbleSpec spec) const;
    TQAnnotationBubble* annotationBubbleWithLocation(const TQDocumentTextRange& range) const;
    void refreshSelection(bool refresh = true);
    void updateMouseOverForPoint(Point point);
    void addViewFeatureZones(TQViewFeatureZoneList& zones, TQRenderingDelegate* delegate) const;

    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    std::uint64_t pageIndex() const override;
    QString className() const override { return QStringLiteral("TQAnnotationsPane"); }

private:
    TQAnnotationBubblePage* pageAt(std::uint64_t index) const {
        return index < bubblePages_.size() ? bubblePages_[index].get() : nullptr;
    }

    TQAnnotationsPaneOwner* owner_;
    Size size_;
    std::vector<Ref<TQAnnotationBubblePage>> bubblePages_;
    std::uint64_t currentBubblePage_ = 0;
    bool pageUpHilighted_ = false;
    bool pageDownHilighted_ = false;
    TQAnnotationBubbleHeader header_;
};

}  // namespace kavrit
