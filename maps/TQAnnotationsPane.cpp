/*
 * Spreads bubbles over bubble pages, places them beside their text and passes drawing, hits and
 * highlights between the page view and the bubbles. setAnnotationLocations drives the setup: it
 * empties the pane, fills pages in the order given, lays each one out and then works out the
 * selection. Drawing and hit tests go from the pane to the shown page and on to its bubbles;
 * points are shifted by the page's origin on the way in, rectangles shifted back on the way out.
 * Transform requests run the other way, from page to pane to owner.
 */
#include "maps/TQAnnotationsPane.h"

#include "maps/TQAnnotationPaneImages.h"

#include "strikes/TQBaseImageAdditions.h"
#include "strikes/TQDrawingFunctions.h"
#include "strikes/TQRenderOptions.h"

#include "model/strings/TQDocumentTextRange.h"

#include "base/TQValueTypes.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <cmath>

namespace kavrit {

namespace {

// Height of the button strip. addPage starts bubble pages above it and buttonRectForPageUp fills
// it, so both must use the same value. The strip is kept free even when a single page needs no
// buttons.
constexpr double kButtonStrip = 20;

Rect offsetRect(Rect r, Point by) {
    r.origin.x += by.x;
    r.origin.y += by.y;
    return r;
}

// Levels run from 0 to 255 and are scaled to 0 to 1; alpha is already 0 to 1.
TQContextColor grey(double level, double alpha = 1) { return {level / 255, level / 255, level / 255, alpha}; }
TQRGBColor greyPlain(double level) { return {level / 255, level / 255, level / 255}; }

// Both bits must be set; either one alone gives false, and then the pane draws neither its
// background nor its page buttons.
bool onScreenBackgrounds(std::uint32_t o) {
    return (o & (kTQRenderBackgrounds | kTQRenderOnScreen)) == (kTQRenderBackgrounds | kTQRenderOnScreen);
}

}  // namespace

// ---- bubble page

TQAnnotationBubblePage::TQAnnotationBubblePage(const Rect& frame, TQRenderingContainer* superContainer)
    : superContainer_(superContainer), frame_(frame) {}

double TQAnnotationBubblePage::accumulatedBubbleHeight() const {
    double height = 0;
    for (const Ref<TQAnnotationBubble>& bubble : bubbles_) height += bubble->frame().size.height;
    return height;
}

// Counts heights only, not positions: layout may move bubbles anywhere in the page, so a page is
// full when the sum exceeds its height. With 700 points and 660 used, a bubble of 40 still fits
// and one of 41 does not.
bool TQAnnotationBubblePage::canAddBubble(const TQAnnotationBubble& bubble) const {
    return frame_.size.height >= accumulatedBubbleHeight() + bubble.frame().size.height;
}

void TQAnnotationBubblePage::addBubble(Ref<TQAnnotationBubble> bubble) {
    bubble->setSuperContainer(this);
    bubbles_.push_back(std::move(bubble));
}

// Expects the bubbles from top to bottom, since each is checked only against the one before it,
// whose bottom edge is the limit for its own top.
void TQAnnotationBubblePage::layoutWithPageOffset(double offset) {
    const double base = offset + frame_.origin.y;
    for (std::size_t i = 0; i < bubbles_.size(); ++i) {
        TQAnnotationBubble& bubble = *bubbles_[i];
        const double w = bubble.frame().size.width, h = bubble.frame().size.height;
        const Point p = bubble.location()->locationInPage();
        // Puts the bubble's top 10 points above its text, in bubble page coordinates. For text at
        // 500, offset 0, a page origin of 20 and height 40, y is 450 and the top 490, which is 510
        // in the pane.
        double y = std::max(0.0, std::round(p.y - base - h + 10));
        if (i > 0) {
            const double previousY = bubbles_[i - 1]->frame().origin.y;
            if (y + h > previousY) {
                // The overlap is shared: this bubble goes down by about half and the one above is
                // pushed up by what is left. With y 280, height 40 and the previous bottom at 300,
                // the overlap is 20, y becomes 270 and the previous bubble rises to 310.
                const double half = std::round(float((y + h - previousY) * 0.5));
                y = std::max(0.0, y - half);
                // Measured again because the rounding and the stop at 0 can make the downward move
                // differ from half the overlap.
                const double over = y + h - previousY;
                const double moved = pushBubble(i - 1, over);
                // What the bubbles above could not give way is taken by this one: if they rise by
                // only 4 of 10 points, y drops by the other 6.
                if (over - moved != 0) y -= over - moved;
            }
        }
        bubble.setFrame(MakeRect(0, y, w, h));
    }
}

// Works upward by recursion: a bubble that would run into the one above pushes that one first,
// then moves only as far as room was made. Asked for 10 with 5 points of clearance, it pushes the
// next by 5; if that one manages 2, this one moves 7.
double TQAnnotationBubblePage::pushBubble(std::size_t index, double delta) {
    if (index >= bubbles_.size()) return 0;
    TQAnnotationBubble& bubble = *bubbles_[index];
    const Rect f = bubble.frame();
    if (index > 0) {
        const double aboveY = bubbles_[index - 1]->frame().origin.y;
        if (f.origin.y + f.size.height + delta > aboveY) {
            const double over = f.origin.y + f.size.height + delta - aboveY;
            const double moved = pushBubble(index - 1, over);
            delta -= over - moved;
        }
    } else if (f.origin.y + f.size.height + delta > frame_.size.height) {
        // The topmost bubble has no neighbour to push and stops at the page's upper edge. In a
        // page 700 high, a bubble of 40 at 655 asked to rise 10 moves 5.
        delta = frame_.size.height - f.size.height - f.origin.y;
    }
    Rect moved = f;
    moved.origin.y = f.origin.y + delta;
    bubble.setFrame(moved);
    return delta;
}

// Only the x and width of rect are used; the vertical placement comes from each bubble's frame, in
// the coordinates set by the translation, which the scope undoes on return.
void TQAnnotationBubblePage::drawInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t o,
                                           TQRenderingDelegate* delegate) const {
    if (!context) return;
    const TQGraphicsStateScope state(*context);
    context->translateCTM(frame_.origin.x, frame_.origin.y);
    for (const Ref<TQAnnotationBubble>& bubble : bubbles_)
        bubble->renderInRect(
            MakeRect(rect.origin.x, bubble->frame().origin.y, rect.size.width, bubble->frame().size.height), context, o,
            delegate);
}

void TQAnnotationBubblePage::drawConnectionsInContext(TQGraphicsContext* context,
                                                      TQAnnotationConnectionGeometry geometry) const {
    const Rect pane = geometry.bubblePageFrameInView;
    // The copy of the geometry is narrowed from the pane to this page. Scaling comes before the
    // shift, because the pane's origin is already in view units while the frame is in points.
    geometry.bubblePageFrameInView = offsetRect(CGRectScale(frame_, geometry.bubblePageScaling), pane.origin);
    for (const Ref<TQAnnotationBubble>& bubble : bubbles_) bubble->drawConnectionsInContext(context, geometry);
}

// The first bubble that reports a part wins. The page does not know its own index, so it answers 0
// and the pane fills in the right one.
TQAnnotationsPaneElementSpec TQAnnotationBubblePage::hitTestPoint(Point point) const {
    const Point p{point.x - frame_.origin.x, point.y - frame_.origin.y};
    for (std::size_t i = 0; i < bubbles_.size(); ++i)
        if (const std::int32_t type = bubbles_[i]->hitTestPoint(p)) return TQAnnotationsPaneElementSpecMake(type, 0, i);
    return {};
}

// The bubble answers in page coordinates; adding the page's origin gives pane coordinates. An
// index past the end gives the zero rectangle, unshifted.
Rect TQAnnotationBubblePage::rectForElement(TQAnnotationsPaneElementSpec spec) const {
    const TQAnnotationBubble* bubble = bubbleAt(spec.bubbleSpec.bubbleIndex);
    return bubble ? offsetRect(bubble->rectForElementType(spec.elementType), frame_.origin) : Rect{};
}

Rect TQAnnotationBubblePage::setHilightForElement(bool hilight, TQAnnotationsPaneElementSpec spec) {
    TQAnnotationBubble* bubble = bubbleAt(spec.bubbleSpec.bubbleIndex);
    return bubble ? offsetRect(bubble->setHilightForElementType(hilight, spec.elementType), frame_.origin) : Rect{};
}

bool TQAnnotationBubblePage::hilightForElement(TQAnnotationsPaneElementSpec spec) const {
    const TQAnnotationBubble* bubble = bubbleAt(spec.bubbleSpec.bubbleIndex);
    return bubble && bubble->hilightForElementType(spec.elementType);
}

// Tells every bubble of the page, not just the one hit, so that the bubble the mouse has left
// drops its state too.
void TQAnnotationBubblePage::updateMouseOverForPoint(Point point) {
    const Point p{point.x - frame_.origin.x, point.y - frame_.origin.y};
    for (const Ref<TQAnnotationBubble>& bubble : bubbles_) bubble->setBubbleMouseOver(bubble->hitTestPoint(p) != 0);
}

void TQAnnotationBubblePage::addViewFeatureZones(TQViewFeatureZoneList& zones, TQRenderingDelegate* delegate) const {
    for (const Ref<TQAnnotationBubble>& bubble : bubbles_) bubble->addViewFeatureZones(zones, frame_.origin, delegate);
}

AffineTransform TQAnnotationBubblePage::fetchTransformAndView(TQRenderingView** view) const {
    // Cleared first, so that the caller gets a defined null when there is no container to ask.
    if (view) *view = nullptr;
    const AffineTransform t =
        superContainer_ ? superContainer_->fetchTransformAndView(view) : AffineTransform{0, 0, 0, 0, 0, 0};
    return TQTransformTranslate(t, frame_.origin.x, frame_.origin.y);
}

std::uint64_t TQAnnotationBubblePage::pageIndex() const { return superContainer_ ? superContainer_->pageIndex() : 0; }

// ---- pane

TQAnnotationsPane::TQAnnotationsPane(Size size, TQAnnotationsPaneOwner* owner, TQAnnotationBubbleHeader header)
    : owner_(owner), size_(size), header_(header) {}

// The order matters: all bubbles must be on their pages before layout pushes them apart, and the
// selection comes last because it can change the shown page. No repaint is requested here. Null
// locations are skipped.
void TQAnnotationsPane::setAnnotationLocations(const std::vector<Ref<const TQAnnotationLocation>>& locations,
                                               double pageOffset) {
    reset();
    for (const Ref<const TQAnnotationLocation>& location : locations)
        if (location) addBubble(makeRef<TQAnnotationBubble>(location, header_));
    layoutBubblePagesWithPageOffset(pageOffset);
    refreshSelection(false);
}

// The page index and the button highlights refer to the old pages, so they are cleared together
// with them.
void TQAnnotationsPane::reset() {
    bubblePages_.clear();
    currentBubblePage_ = 0;
    pageUpHilighted_ = false;
    pageDownHilighted_ = false;
}

void TQAnnotationsPane::addPage() {
    bubblePages_.push_back(
        makeRef<TQAnnotationBubblePage>(MakeRect(0, kButtonStrip, size_.width, size_.height - kButtonStrip), this));
}

// Only the last page is tried, never an earlier one with room left, so the bubbles keep their
// order across pages.
void TQAnnotationsPane::addBubble(Ref<TQAnnotationBubble> bubble) {
    if (bubblePages_.empty()) addPage();
    if (!bubblePages_.back()->canAddBubble(*bubble)) addPage();
    bubblePages_.back()->addBubble(std::move(bubble));
}

// Hidden pages are laid out as well, so turning to one needs no further layout. Each page stands
// alone: pushes do not cross from one to another.
void TQAnnotationsPane::layoutBubblePagesWithPageOffset(double offset) {
    for (const Ref<TQAnnotationBubblePage>& page : bubblePages_) page->layoutWithPageOffset(offset);
}

TQAnnotationBubblePage* TQAnnotationsPane::currentBubblePage() const { return pageAt(currentBubblePage_); }

// Changes the index only; unlike pageUp and pageDown it does not ask the owner for a repaint.
void TQAnnotationsPane::setCurrentBubblePageIndex(std::uint64_t index) {
    if (index >= bubblePages_.size()) index = bubblePages_.empty() ? 0 : bubblePages_.size() - 1;
    currentBubblePage_ = index;
}

void TQAnnotationsPane::pageUp() {
    // Besides disabling the button, this keeps the unsigned index from wrapping below 0.
    if (!pageUpEnabled()) return;
    --currentBubblePage_;
    if (owner_) owner_->refreshViewForAnnotationPane();
}

void TQAnnotationsPane::pageDown() {
    if (!pageDownEnabled()) return;
    ++currentBubblePage_;
    if (owner_) owner_->refreshViewForAnnotationPane();
}

Rect TQAnnotationsPane::buttonRectForPageUp(bool pageUp, const Rect& r) {
    // Page up gets the left half rounded down and page down the rest, so no gap remains: a width
    // of 169 splits into 84 and 85.
    const double half = std::floor(float(r.size.width * 0.5));
    return pageUp ? MakeRect(r.origin.x, r.origin.y, half, kButtonStrip)
                  : MakeRect(r.origin.x + half, r.origin.y, r.size.width - half, kButtonStrip);
}

void TQAnnotationsPane::drawInContext(TQGraphicsContext* context, const Rect& r, std::uint32_t o,
                                      TQRenderingDelegate* delegate) const {
    if (!context) return;
    if (onScreenBackgrounds(o)) {
        if (const Ref<const TQImage> image = TQAnnotationPaneImageNamed(QStringLiteral("annotation_pane_background"))) {
            const TQGraphicsStateScope state(*context);
            context->setFillPattern(fillPatternWithImage(*image, Rect{{0, 0}, image->size()}));
            context->fillRect(r);
        }
    }
    if (const TQAnnotationBubblePage* page = currentBubblePage())
        page->drawInContext(context, MakeRect(r.origin.x, r.maxY() - size_.height, r.size.width, size_.height), o,
                            delegate);
    // Drawn after the bubbles and only with two or more pages, the same count hitTestPoint
    // requires. Hits are tested against nominalRect(), so they match the drawn buttons when r is
    // that rectangle.
    if (onScreenBackgrounds(o) && bubblePages_.size() >= 2) {
        drawPageButtonInContext(context, buttonRectForPageUp(true, r),
                                TQAnnotationPaneImageNamed(QStringLiteral("AP_page_up")).get(), pageUpEnabled(),
                                pageUpHilighted_);
        drawPageButtonInContext(context, buttonRectForPageUp(false, r),
                                TQAnnotationPaneImageNamed(QStringLiteral("AP_page_down")).get(), pageDownEnabled(),
                                pageDownHilighted_);
    }
}

void TQAnnotationsPane::drawPageButtonInContext(TQGraphicsContext* context, const Rect& r, const TQImage* image,
                                                bool enabled, bool hilighted) {
    if (!context) return;
    const TQGraphicsStateScope state(*context);
    // The layers fill the button without gaps. For one 20 points high, the gradient covers 1 to
    // 16, the three lines below cover 16 to 19, and the border takes the outermost point on each
    // side.
    MYCGContextDrawGradientInRect(context, false,
                                  MakeRect(r.origin.x + 1, r.origin.y + 1, r.size.width - 2, r.size.height - 5),
                                  greyPlain(236), greyPlain(249));
    const double lines[][2] = {{251, 2}, {242, 3}, {229, 4}};
    for (const auto& [level, below] : lines) {
        context->setFillColor(grey(level));
        context->fillRect(MakeRect(r.origin.x + 1, r.maxY() - below, r.size.width - 2, 1));
    }
    context->setStrokeColor(grey(149));
    context->strokeRect(RectInset(r, 0.5, 0.5));
    // The picture's box reaches 6 points below the middle and 4 above, so it sits one point low. A
    // disabled button shows it at half strength.
    if (image) drawInRectAlpha(*image, context, MakeRect(r.midX() - 9, r.midY() - 6, 18, 10), enabled ? 1.0 : 0.5);
    // Painted last, so that the darkening covers gradient, border and picture alike.
    if (hilighted) {
        context->setFillColor({0, 0, 0, 0.2});
        context->fillRect(r);
    }
}

void TQAnnotationsPane::drawConnectionsInContext(TQGraphicsContext* context,
                                                 const TQAnnotationConnectionGeometry& geometry) const {
    if (const TQAnnotationBubblePage* page = currentBubblePage()) page->drawConnectionsInContext(context, geometry);
}

// The buttons are asked before the bubbles. A disabled button is not a hit, and the point then
// goes on to the page like any other.
TQAnnotationsPaneElementSpec TQAnnotationsPane::hitTestPoint(Point p) const {
    const TQAnnotationBubblePage* page = currentBubblePage();
    if (!page) return {};
    const bool buttons = bubblePages_.size() >= 2;
    if (buttons && buttonRectForPageUp(true, nominalRect()).containsPoint(p) && pageUpEnabled())
        return TQAnnotationsPaneElementSpecMake(kTQAnnotationsPanePageUp, 0, 0);
    if (buttons && buttonRectForPageUp(false, nominalRect()).containsPoint(p) && pageDownEnabled())
        return TQAnnotationsPaneElementSpecMake(kTQAnnotationsPanePageDown, 0, 0);
    TQAnnotationsPaneElementSpec spec = page->hitTestPoint(p);
    // Set only on a hit, so that a miss stays equal to a default-made spec.
    if (spec.elementType != kTQAnnotationsPaneNothing) spec.bubbleSpec.bubblePageIndex = currentBubblePage_;
    return spec;
}

// Answers in pane coordinates, and only for things that can be highlighted: a bubble's body gives
// the zero rectangle like an unknown type.
Rect TQAnnotationsPane::rectForElement(TQAnnotationsPaneElementSpec spec) const {
    switch (spec.elementType) {
    case kTQAnnotationsPaneRejectButton:
    case kTQAnnotationsPaneAcceptButton: {
        const TQAnnotationBubblePage* page = pageAt(spec.bubbleSpec.bubblePageIndex);
        return page ? page->rectForElement(spec) : Rect{};
    }
    case kTQAnnotationsPanePageUp: return buttonRectForPageUp(true, nominalRect());
    case kTQAnnotationsPanePageDown: return buttonRectForPageUp(false, nominalRect());
    default: return {};
    }
}

void TQAnnotationsPane::setHilightForElement(bool hilight, TQAnnotationsPaneElementSpec spec) {
    Rect rect{};
    switch (spec.elementType) {
    case kTQAnnotationsPaneRejectButton:
    case kTQAnnotationsPaneAcceptButton:
        if (TQAnnotationBubblePage* page = pageAt(spec.bubbleSpec.bubblePageIndex))
            rect = page->setHilightForElement(hilight, spec);
        else
            return;
        break;
    case kTQAnnotationsPanePageUp:
        // An unchanged state returns early and saves the owner a repaint.
        if (pageUpHilighted_ == hilight) return;
        pageUpHilighted_ = hilight;
        rect = buttonRectForPageUp(true, nominalRect());
        break;
    case kTQAnnotationsPanePageDown:
        if (pageDownHilighted_ == hilight) return;
        pageDownHilighted_ = hilight;
        rect = buttonRectForPageUp(false, nominalRect());
        break;
    default: return;
    }
    // The negative inset grows the area by one point on each side, so an 84 x 20 button repaints
    // 86 x 22.
    if (owner_) owner_->refreshRectForAnnotationsPaneRect(RectInset(rect, -1, -1));
}

bool TQAnnotationsPane::hilightForElement(TQAnnotationsPaneElementSpec spec) const {
    switch (spec.elementType) {
    case kTQAnnotationsPaneRejectButton:
    case kTQAnnotationsPaneAcceptButton: {
        const TQAnnotationBubblePage* page = pageAt(spec.bubbleSpec.bubblePageIndex);
        return page && page->hilightForElement(spec);
    }
    case kTQAnnotationsPanePageUp: return pageUpHilighted_;
    case kTQAnnotationsPanePageDown: return pageDownHilighted_;
    default: return false;
    }
}

// The bubble stays owned by its page; reset() and setAnnotationLocations() release the pages, so
// the pointer should not be kept across them.
TQAnnotationBubble* TQAnnotationsPane::getBubble(TQAnnotationsPaneBubbleSpec spec) const {
    const TQAnnotationBubblePage* page = pageAt(spec.bubblePageIndex);
    if (!page || spec.bubbleIndex >= page->bubbles().size()) return nullptr;
    return page->bubbles()[spec.bubbleIndex].get();
}

// Looks through all pages, shown or not, and skips tracked changes. Both the comment's ID and the
// start of its text must match, the start being compared with the given range after stepping out
// of inline text.
TQAnnotationBubble* TQAnnotationsPane::annotationBubbleWithLocation(const TQDocumentTextRange& range) const {
    const std::uint64_t id = range.annotationID();
    const Ref<const TQDocumentTextRange> outside = range.locationBySteppingOutOfInline();
    for (const Ref<TQAnnotationBubblePage>& page : bubblePages_)
        for (const Ref<TQAnnotationBubble>& bubble : page->bubbles()) {
            const TQAnnotationLocation& location = *bubble->location();
            if (location.locationType() != TQAnnotationLocationAnnotation || location.annotationUniqueID() != id)
                continue;
            const Ref<const TQDocumentTextRange> start =
                location.documentTextRange() ? location.documentTextRange()->startLocation() : nullptr;
            if (start && outside && start->isEqual(*outside)) return bubble.get();
        }
    return nullptr;
}

// Visits every bubble even when the document has no selection, because that is how earlier
// selected states get cleared.
void TQAnnotationsPane::refreshSelection(bool refresh) {
    if (!owner_ || bubblePages_.empty()) return;
    const Ref<const TQDocumentTextRange> current = owner_->currentDocumentTextRange();
    std::uint64_t selectedCount = 0;
    std::uint64_t firstSelectedPage = 0;
    bool changed = false;
    for (std::uint64_t p = 0; p < bubblePages_.size(); ++p)
        for (const Ref<TQAnnotationBubble>& bubble : bubblePages_[p]->bubbles()) {
            const Ref<const TQDocumentTextRange>& range = bubble->location()->documentTextRange();
            const bool selected = current && range && range->intersectsWithDocumentTextRange(*current);
            // The count goes up for each selected bubble, but the page is noted only for the
            // first.
            if (selected && selectedCount++ == 0) firstSelectedPage = p;
            if (bubble->setSelected(selected)) changed = true;
        }
    // Decided after the loop, as only then is the count final. One selected bubble on page 2 turns
    // the pane to page 2; a second one anywhere leaves the shown page alone. The turn happens even
    // if refresh is false.
    if (selectedCount == 1 && firstSelectedPage != currentBubblePage_) {
        currentBubblePage_ = firstSelectedPage;
        changed = true;
    }
    if (refresh && changed) owner_->refreshViewForAnnotationPane();
}

void TQAnnotationsPane::updateMouseOverForPoint(Point point) {
    if (TQAnnotationBubblePage* page = currentBubblePage()) page->updateMouseOverForPoint(point);
}

void TQAnnotationsPane::addViewFeatureZones(TQViewFeatureZoneList& zones, TQRenderingDelegate* delegate) const {
    if (const TQAnnotationBubblePage* page = currentBubblePage()) page->addViewFeatureZones(zones, delegate);
}

// The view is cleared before the owner is checked, so a pane without one leaves the caller a null
// view rather than an unset pointer.
AffineTransform TQAnnotationsPane::fetchTransformAndView(TQRenderingView** view) const {
    if (view) *view = nullptr;
    if (!owner_) return AffineTransform{0, 0, 0, 0, 0, 0};
    return owner_->fetchTransformAndViewForAnnotationsPane(view);
}

std::uint64_t TQAnnotationsPane::pageIndex() const { return owner_ ? owner_->pageIndexForAnnotaionsPane() : 0; }

}  // namespace kavrit
