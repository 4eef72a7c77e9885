/*
 * Places a graphic object rendering at the origin of a floating or a wrappable inline element.
 * Drawing goes down: the element hands its origin to a shared helper, which draws the rendering
 * between the delegate's overlays. Transforms go up: the element asks its page or box and adds its
 * own origin. The rendering's link back to its element is shared state, set on construction for a
 * floating element but only on being given a box for an inline one.
 */
#include "strikes/TQGraphicElementRenderings.h"

#include "strikes/TQStrikeBox.h"
#include "strikes/TQViewFeatureZone.h"

namespace kavrit {

namespace {

constexpr AffineTransform kZeroTransform{0, 0, 0, 0, 0, 0};

// Overlays behind, the object at the origin, overlays over it.
void renderAt(const Object* owner, const TQGraphicObjectRendering& rendering, Point origin, TQGraphicsContext* context,
              std::uint32_t renderOptions, TQRenderingDelegate* delegate) {
    TQRenderingDelegate& d = TQRenderingDelegate::orNone(delegate);
    const bool overlays = renderOptions & kTQRenderEditorOverlays;
    // The delegate is given the placed element, not the rendering inside it. The two option bits
    // are independent, so overlays can be drawn without content and content without overlays.
    if (overlays) d.drawBackgroundForObject(owner, context, renderOptions);
    if (renderOptions & kTQRenderContent) rendering.drawInContext(context, origin, renderOptions, delegate);
    if (overlays) d.drawForegroundForObject(owner, context, renderOptions);
}

void addZones(const Object* owner, const Rect& frame, TQViewFeatureZoneList& zones, Point translation,
              TQRenderingDelegate* delegate) {
    // Only the zone's origin moves: a frame at (10, 20) with translation (100, 200) gives a zone
    // at (110, 220) of the same size.
    zones.push_back(TQCursorRect::cursorRectWithCursorType(
        kTQCursorArrow, Rect{{frame.origin.x + translation.x, frame.origin.y + translation.y}, frame.size}));
    TQRenderingDelegate::orNone(delegate).addViewFeatureZonesForObject(zones, owner, translation);
}

}  // namespace

// ---- floating elements

TQFloatingElementRenderingImp::TQFloatingElementRenderingImp(Ref<const TQGraphicObjectRendering> rendering,
                                                             QString identification, Point origin)
    : rendering_(std::move(rendering)), identification_(std::move(identification)), origin_(origin) {
    // The rendering must not be null. It holds a single container link, so this replaces whichever
    // container it had before.
    rendering_->setRenderingContainer(this);
}

TQFloatingElementRenderingImp::~TQFloatingElementRenderingImp() {
    // Another container may have taken the rendering over since; its link has to stay. Clearing
    // our own matters because the rendering is reference counted and can outlive this element.
    if (rendering_->renderingContainer() == this) rendering_->setRenderingContainer(nullptr);
}

const TQStrikeContainer* TQFloatingElementRenderingImp::textBoxRendering() const {
    return dynamic_cast<const TQStrikeContainer*>(rendering_.get());
}

void TQFloatingElementRenderingImp::renderInRect(const Rect&, TQGraphicsContext* context, std::uint32_t renderOptions,
                                                 TQRenderingDelegate* delegate) const {
    renderAt(this, *rendering_, origin_, context, renderOptions, delegate);
}

void TQFloatingElementRenderingImp::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                                        TQRenderingDelegate* delegate) const {
    addZones(this, frame(), zones, viewTranslation, delegate);
}

void TQFloatingElementRenderingImp::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context,
                                                                       Point translation) const {
    rendering_->setupPDFAnchorsAndLinksWithContext(context, 1.0,
                                                   {translation.x + origin_.x, translation.y + origin_.y});
}

AffineTransform TQFloatingElementRenderingImp::fetchTransformAndView(TQRenderingView** view) const {
    if (view) *view = nullptr;
    // The page serves many floaters through one call, so it is told which one asks.
    const AffineTransform t = container_ ? container_->fetchTransformAndViewForFloater(view, this) : kZeroTransform;
    return TQTransformTranslate(t, origin_.x, origin_.y);
}

// ---- wrappable inline elements

TQWrappableInlineElementRenderingImp::TQWrappableInlineElementRenderingImp(
    Ref<const TQGraphicObjectRendering> rendering, Rect frame, std::uint64_t offset)
    : rendering_(std::move(rendering)), frame_(frame), offset_(offset) {}

TQWrappableInlineElementRenderingImp::~TQWrappableInlineElementRenderingImp() {
    // Without a box ever set, the link was never pointed here and the test leaves the rendering
    // alone.
    if (rendering_->renderingContainer() == this) rendering_->setRenderingContainer(nullptr);
}

void TQWrappableInlineElementRenderingImp::setStrikeAndRenderingContainer(TQStrikeBox* box) {
    // A null box makes the element answer as unplaced again, while the rendering stays linked to
    // it.
    box_ = box;
    rendering_->setRenderingContainer(this);
}

const TQStrikeContainer* TQWrappableInlineElementRenderingImp::textBoxRendering() const {
    return dynamic_cast<const TQStrikeContainer*>(rendering_.get());
}

void TQWrappableInlineElementRenderingImp::renderInRect(const Rect&, TQGraphicsContext* context,
                                                        std::uint32_t renderOptions,
                                                        TQRenderingDelegate* delegate) const {
    renderAt(this, *rendering_, frame_.origin, context, renderOptions, delegate);
}

void TQWrappableInlineElementRenderingImp::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                                               TQRenderingDelegate* delegate) const {
    addZones(this, frame_, zones, viewTranslation, delegate);
}

void TQWrappableInlineElementRenderingImp::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context,
                                                                              Point translation) const {
    rendering_->setupPDFAnchorsAndLinksWithContext(context, 1.0,
                                                   {translation.x + frame_.origin.x, translation.y + frame_.origin.y});
}

AffineTransform TQWrappableInlineElementRenderingImp::fetchTransformAndView(TQRenderingView** view) const {
    // Cleared first, so that the caller reads null rather than an old pointer when there is no box
    // to fill it in.
    if (view) *view = nullptr;
    const AffineTransform t = box_ ? box_->fetchTransformAndView(view) : kZeroTransform;
    return TQTransformTranslate(t, frame_.origin.x, frame_.origin.y);
}

std::uint64_t TQWrappableInlineElementRenderingImp::pageIndex() const { return box_ ? box_->pageIndex() : 0; }

}  // namespace kavrit
