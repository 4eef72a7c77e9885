#pragma once
// What kind of drawing a draw is: the render option bits every drawing call carries unchanged
// from the rendered page down to each glyph, the values each output passes, the document view
// and print option bits the rendering delegate answers (TQRenderingDelegate, shaping/TQGlypher.h),
// and the container interfaces that tie a rendered page to the view that shows it.

#include "shaping/TQGlypher.h"

#include "platform/foundation/Geometry.h"

#include <cstdint>

namespace kavrit {

class TQDocumentTextRange;
class TQRenderingView;
class TQStrikeContainer;
class TQRenderedPage;
class TQFloatingElementRendering;

enum TQRenderOption : std::uint32_t {
    kTQRenderBackgrounds = 0x001,
    kTQRenderEditorOverlays = 0x002,
    kTQRenderContent = 0x004,
    kTQRenderNoHeaderLine = 0x008,
    kTQRenderNoFooterLine = 0x010,
    kTQRenderCompactView = 0x020,
    kTQRenderOnScreen = 0x040,
    kTQRenderAnnotationMarkup = 0x080,
    kTQRenderRevisionMarks = 0x100,
    kTQRenderObjectWithoutFill = 0x200,
};
static_assert(std::uint32_t(kTQRenderContent) == std::uint32_t(kTQRenderDrawGlyphs) &&
              std::uint32_t(kTQRenderOnScreen) == std::uint32_t(kTQRenderShowHiddenCharacters));

// The render options of each output.
enum : std::uint32_t {
    kTQRenderPageViewWithAnnotationsPane = 0xC7,
    kTQRenderPageView = 0x1C7,
    kTQRenderPrintWithAnnotationsPane = 0x85,
    kTQRenderPrint = 0x105,
    kTQRenderPreview = 0x05,  // template previews, thumbnails, the preview plug-in
};

// How far past the object it is drawn over an editor's overlay may draw (a picture's handles), in
// device pixels: a view that draws part of a page with the overlays asks the page for this much
// more around that part, so that an object just outside it draws what it reaches in.
inline constexpr double kTQEditorOverlayReach = 6;

// On-screen decorations need content and on screen together.
constexpr bool TQRenderOnScreenContent(std::uint32_t options) {
    return (options & (kTQRenderContent | kTQRenderOnScreen)) == (kTQRenderContent | kTQRenderOnScreen);
}

// Document view option bits beyond the hidden characters (kTQHidden..., shaping/TQGlypher.h),
// each stored under its own key of the document dictionary.
enum TQDocumentViewOption : std::uint32_t {
    kTQViewHyperlinkFrame = 0x800000,           // "hyperlink-frame"
    kTQViewReferenceFrame = 0x1000000,          // "reference-frame"
    kTQViewAutotitleFrame = 0x2000000,          // "autotitle-frame"
    kTQViewCitationFrames = 0x4000000,          // "citation-frames"
    kTQViewHeaderAndFooterFrames = 0x10000000,  // "header-and-footer-frames"
    kTQViewInvisibleTableLines = 0x40000000,    // "invisible-table-lines"
    kTQViewPageMargins = 0x80000000,            // "page-margins"
};

// Document print option bit: run markers in output that is not on screen.
inline constexpr std::uint32_t kTQPrintRunMarkers = 1;

// The containers of the page level (rendered page, flachta, column): their children hold them
// without retaining them and ask them for the transform to the view.
class TQSuperContainer {
public:
    virtual ~TQSuperContainer() = default;
    virtual std::uint64_t pageIndex() const = 0;
    // The transform from the container's coordinates to the view that shows it; the view, when
    // asked for, is written through view.
    virtual AffineTransform fetchTransformAndView(TQRenderingView** view) const = 0;
    virtual void positionSubContainers() = 0;
    // Null when no text lies under the point.
    virtual Ref<TQDocumentTextRange> documentLocationAtPoint(Point point) const = 0;
    virtual std::vector<TQStrikeContainer*> mainFlowContainers() const = 0;
    virtual void clearSpellingMarksRendering() = 0;
    virtual void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                     TQRenderingDelegate* delegate) const = 0;
    virtual std::uint64_t logicalOffset() const = 0;
    virtual std::uint64_t logicalLength() const = 0;
    virtual void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const = 0;
};

// The container of a page's floating element renderings.
class TQFloatingElementRenderingContainer {
public:
    virtual ~TQFloatingElementRenderingContainer() = default;
    virtual AffineTransform fetchTransformAndViewForFloater(TQRenderingView** view,
                                                            const TQFloatingElementRendering* floater) const = 0;
    virtual std::uint64_t pageIndex() const = 0;
};

// The view that shows a rendered page: itself as the view, and the transform from the page's
// rendering coordinates to its own. A page without one (printing, export, previews) uses the
// identity.
class TQRenderedPageRenderingContainer {
public:
    virtual ~TQRenderedPageRenderingContainer() = default;
    virtual AffineTransform fetchTransformAndViewForPageRendering(TQRenderingView** view,
                                                                  const TQRenderedPage* page) const = 0;
};

}  // namespace kavrit
