#pragma once
// The root of the drawable tree of one page: its geometry and identity, paper colour and
// background image, header and footer frames (TQHooterColumn), the bands of its sections
// (TQRenderedFlachta, top to bottom) and the elements floating on it (back to front). It stacks
// its frames (header at the top of the content area, bands downward from below it, footer at
// the bottom), answers the transform from any of its nodes to the view that shows it, and draws
// (TQRenderedPageDrawing.cpp) the paper, the background image, the frame guides, the bands, the
// header, the footer, the floating elements and the ghost indicators, in that order. Asked about
// a point, a location or what it shows, it hands the question to the node concerned.
//
// Three coordinate systems, y up: rendering coordinates (the page lies at its pageBounds origin),
// page coordinates (origin the page's lower-left corner) and content coordinates (page
// coordinates minus the contentBounds origin). Header, footer and bands stand in content
// coordinates, floating elements in page coordinates. Caret points answer page coordinates, the
// floating text boxes' as the others' (the page bounds origin is never added).
//
// The background image is placed by its positioning (values outside 0-10 at the rectangle's
// origin, at its limited size); "tile" fills the rectangle with one repeating pattern of the
// picture from the top-left corner. A page without its rendering container uses the identity
// and no view.
//
// A page is never changed by layout (a new layout makes new pages); only the page bounds origin,
// the rendering container, the indicators and, through the page, the frames' revision and
// spelling marks change after it is made. Drawn and asked by one thread at a time.

#include "strikes/TQFloatingElementRendering.h"
#include "strikes/TQGhostInlineIndicator.h"
#include "strikes/TQHooterColumn.h"
#include "strikes/TQRenderedFlachta.h"

#include "model/styles/TQPageBackgroundImage.h"

#include "base/TQValueTypes.h"

#include <cstdint>
#include <vector>

namespace kavrit {

using TQRenderedFlachtas = std::vector<Ref<TQRenderedFlachta>>;
using TQFloatingElementRenderings = std::vector<Ref<TQFloatingElementRendering>>;

// The light grey of the frame guides.
inline constexpr TQRGBColor kTQFrameGuideColor{0.867, 0.867, 0.867};

struct TQRenderedPageSpec {
    Rect pageBounds{};                                 // origin in rendering coordinates, size the paper's
    Rect contentBounds{};                              // inside the margins, in page coordinates
    Ref<const TQColorValue> backgroundColor;           // the paper; null: all zero
    Ref<const TQPageBackgroundImage> backgroundImage;  // null: the null image
    std::uint64_t pageIndex = 0;
    std::uint64_t indexInPageRange = 0;
    std::uint64_t pageRangeStart = 0;
    int pageType = 0;  // 0 first page of its range, 1 odd, 2 even
    Ref<TQHooterColumn> headerFrame;
    Ref<TQHooterColumn> footerFrame;
    TQRenderedFlachtas flachtas;
    TQFloatingElementRenderings floatingElements;
};

// Options of the frame guides.
struct TQFrameGuideOptions {
    bool compactMode = false;
    bool blockHeaderLine = false;
    bool blockFooterLine = false;
};

class TQRenderedPage final : public Object, public TQSuperContainer, public TQFloatingElementRenderingContainer {
public:
    // The caller places the frames (positionSubContainers) before handing the page out.
    explicit TQRenderedPage(TQRenderedPageSpec spec);
    ~TQRenderedPage() override;

    // ---- identity and frames
    const Rect& pageBounds() const { return pageBounds_; }
    const Rect& contentBounds() const { return contentBounds_; }
    TQRGBColor backgroundColor() const { return backgroundColor_; }
    const Ref<const TQPageBackgroundImage>& backgroundImage() const { return backgroundImage_; }
    std::uint64_t pageIndex() const override { return pageIndex_; }
    std::uint64_t indexInPageRange() const { return indexInPageRange_; }
    std::uint64_t pageRangeStart() const { return pageRangeStart_; }
    int pageType() const { return pageType_; }
    const Ref<TQHooterColumn>& headerFrame() const { return headerFrame_; }
    const Ref<TQHooterColumn>& footerFrame() const { return footerFrame_; }
    const TQRenderedFlachtas& flachtas() const { return flachtas_; }
    const TQFloatingElementRenderings& floatingElements() const { return floatingElements_; }
    const TQGhostInlineIndicators& indexMarkIndicators() const { return indexMarkIndicators_; }
    TQRenderedPageRenderingContainer* renderingContainer() const { return renderingContainer_; }

    // Each makes the page the super (or floater) container of what it is given.
    void setHeaderFrame(Ref<TQHooterColumn> frame);
    void setFooterFrame(Ref<TQHooterColumn> frame);
    void setFlachtas(TQRenderedFlachtas flachtas);
    void setFloatingElements(TQFloatingElementRenderings elements);
    void setIndexMarkIndicators(TQGhostInlineIndicators indicators) { indexMarkIndicators_ = std::move(indicators); }
    // Not retained.
    void setRenderingContainer(TQRenderedPageRenderingContainer* container) { renderingContainer_ = container; }
    void setPageBoundsOrigin(Point origin) { pageBounds_.origin = origin; }

    // The first element of an equal identification; null for none.
    const TQFloatingElementRendering* floatingElementWithID(const QString& identification) const;
    std::uint64_t columnCount() const;
    // Counting the columns of all bands in order; null past the end.
    const TQRenderedColumn* columnAtIndex(std::uint64_t index) const;
    std::uint64_t logicalEnd() const { return logicalOffset() + logicalLength(); }

    // ---- transforms
    // Content coordinates to the view.
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    // Page coordinates to the view.
    AffineTransform fetchTransformAndViewForFloater(TQRenderingView** view,
                                                    const TQFloatingElementRendering* floater) const override;

    // ---- TQSuperContainer
    void positionSubContainers() override;
    // point in rendering coordinates, floating elements first.
    Ref<TQDocumentTextRange> documentLocationAtPoint(Point point) const override;
    std::vector<TQStrikeContainer*> mainFlowContainers() const override;
    void clearSpellingMarksRendering() override;
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                             TQRenderingDelegate* delegate) const override;
    // Of the first band (0 without one).
    std::uint64_t logicalOffset() const override;
    std::uint64_t logicalLength() const override;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const override;

    // ---- background image (also the page picture of the page-style editor)
    static Rect getBackgroundImageRect(const TQPageBackgroundImage& image, const Rect& rect);
    // Clipped to the rectangle, at the image's alpha; the context's state is as before.
    static void drawBackgroundImage(const TQPageBackgroundImage& image, const Rect& rect, TQGraphicsContext* context);
    // In content coordinates, in the light grey at the context's line width.
    void drawFrameGuides(TQGraphicsContext* context, std::uint32_t viewOptions, TQFrameGuideOptions options) const;

    // ---- drawing and questions (TQRenderedPageDrawing.cpp)
    // rect in rendering coordinates; the context's state is as before.
    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const;
    // point in page coordinates.
    Ref<TQDocumentTextRange> documentLocationIgnoringFloatersAtPoint(Point point) const;
    // The caret in page coordinates; caret may be null to ask whether the page shows the location.
    bool pointForDocumentLocation(TQCaretPoint* caret, const TQDocumentTextRange& location) const;
    // Header, bands, footer, floating text boxes.
    TQDocumentTextRanges collectTextRanges() const;
    void renderRevisionMarks(const TQRevisionMarksInfoProvider& provider);
    void clearRevisionMarks();
    void renderGhostInlineIndicators();

    QString className() const override { return QStringLiteral("TQRenderedPage"); }

private:
    Ref<const TQDocumentPart> headerPart() const;
    Ref<const TQDocumentPart> footerPart() const;
    Ref<const TQDocumentPart> floatingElementPart(const TQFloatingElementRendering& element) const;
    Ref<TQDocumentTextRange> hooterRange(const TQHooterColumn& frame, Ref<const TQDocumentPart> part) const;

    Rect pageBounds_;
    Rect contentBounds_;
    TQRGBColor backgroundColor_;
    std::uint64_t pageIndex_;
    std::uint64_t indexInPageRange_;
    std::uint64_t pageRangeStart_;
    int pageType_;
    Ref<TQHooterColumn> headerFrame_;
    Ref<TQHooterColumn> footerFrame_;
    TQRenderedFlachtas flachtas_;
    TQFloatingElementRenderings floatingElements_;
    TQGhostInlineIndicators indexMarkIndicators_;
    Ref<const TQPageBackgroundImage> backgroundImage_;
    TQRenderedPageRenderingContainer* renderingContainer_ = nullptr;
};

}  // namespace kavrit
