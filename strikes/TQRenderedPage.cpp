/*
 * Builds a page from its spec, ties it to the nodes it holds, stacks its frames and draws the
 * background image and the frame guides. The constructor sends frames, bands and floating elements
 * through the setters, which store them and give each node a plain pointer back to the page; the
 * destructor withdraws those pointers. positionSubContainers has to run before the page is drawn
 * or asked about points, because the other methods only read the origins it sets. Since y points
 * up, the top edge of anything is found as a height minus what lies above it.
 */
#include "strikes/TQRenderedPage.h"

#include "strikes/TQBaseImageAdditions.h"
#include "strikes/TQDrawingFunctions.h"

#include "model/content/TQImageData.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

namespace {

constexpr std::int32_t kTile = 9;
constexpr std::int32_t kFitToPage = 10;

// The picture of a background image; null for none.
const TQImage* pictureOf(const TQPageBackgroundImage& image) {
    // The cast yields null both for missing image data and for data of another kind, so callers
    // need only the one null test. The pointer is borrowed from the image, which must outlive its
    // use.
    const auto* data = dynamic_cast<const TQImageData*>(image.imageData().get());
    if (!data) return nullptr;
    return data->image().get();
}

}  // namespace

// A null background image is replaced by the null image, so backgroundImage_ holds the same value
// renderInRect compares with to skip the drawing.
TQRenderedPage::TQRenderedPage(TQRenderedPageSpec spec)
    : pageBounds_(spec.pageBounds), contentBounds_(spec.contentBounds), pageIndex_(spec.pageIndex),
      indexInPageRange_(spec.indexInPageRange), pageRangeStart_(spec.pageRangeStart), pageType_(spec.pageType),
      backgroundImage_(spec.backgroundImage ? std::move(spec.backgroundImage) : TQPageBackgroundImage::nullImage()) {
    // Only red, green and blue are kept. Without a colour the paper becomes 0, 0, 0, which
    // renderInRect does not take for white and therefore paints.
    if (spec.backgroundColor) {
        const TQRGBAColor c = spec.backgroundColor->rgba();
        backgroundColor_ = {c.Red, c.Green, c.Blue};
    } else {
        backgroundColor_ = {};
    }
    // The setters are used instead of the initialiser list because they also set the back pointers
    // and drop null entries.
    setHeaderFrame(std::move(spec.headerFrame));
    setFooterFrame(std::move(spec.footerFrame));
    setFlachtas(std::move(spec.flachtas));
    setFloatingElements(std::move(spec.floatingElements));
}

// The nodes are reference counted and may outlive the page, while their container pointers do not
// keep it alive. Without this reset a surviving node would ask a destroyed page for its transform.
TQRenderedPage::~TQRenderedPage() {
    for (const Ref<TQFloatingElementRendering>& e : floatingElements_) e->setFloaterContainer(nullptr);
    for (const Ref<TQRenderedFlachta>& f : flachtas_) f->setSuperContainer(nullptr);
    if (headerFrame_) headerFrame_->setSuperContainer(nullptr);
    if (footerFrame_) footerFrame_->setSuperContainer(nullptr);
}

void TQRenderedPage::setHeaderFrame(Ref<TQHooterColumn> frame) {
    headerFrame_ = std::move(frame);
    if (headerFrame_) headerFrame_->setSuperContainer(this);
}

void TQRenderedPage::setFooterFrame(Ref<TQHooterColumn> frame) {
    footerFrame_ = std::move(frame);
    if (footerFrame_) footerFrame_->setSuperContainer(this);
}

void TQRenderedPage::setFlachtas(TQRenderedFlachtas flachtas) {
    flachtas_ = std::move(flachtas);
    // Nulls go out before the loop below, and the other methods rely on it: they dereference the
    // bands without a test. The same holds for the floating elements.
    std::erase(flachtas_, nullptr);
    for (const Ref<TQRenderedFlachta>& f : flachtas_) f->setSuperContainer(this);
}

void TQRenderedPage::setFloatingElements(TQFloatingElementRenderings elements) {
    floatingElements_ = std::move(elements);
    std::erase(floatingElements_, nullptr);
    for (const Ref<TQFloatingElementRendering>& e : floatingElements_) e->setFloaterContainer(this);
}

const TQFloatingElementRendering* TQRenderedPage::floatingElementWithID(const QString& identification) const {
    for (const Ref<TQFloatingElementRendering>& e : floatingElements_)
        if (e->identification() == identification) return e.get();
    return nullptr;
}

std::uint64_t TQRenderedPage::columnCount() const {
    std::uint64_t n = 0;
    for (const Ref<TQRenderedFlachta>& f : flachtas_) n += f->columns().size();
    return n;
}

// index is reduced by the column count of each band passed over. With bands of 2 and 3 columns,
// index 3 fails the first band, becomes 1 and gives the second column of the second band; index 5
// becomes 0 after both and ends in null.
const TQRenderedColumn* TQRenderedPage::columnAtIndex(std::uint64_t index) const {
    for (const Ref<TQRenderedFlachta>& f : flachtas_) {
        if (index < f->columns().size()) return f->columns()[index].get();
        index -= f->columns().size();
    }
    return nullptr;
}

// ---- transforms

AffineTransform TQRenderedPage::fetchTransformAndViewForFloater(TQRenderingView** view,
                                                                const TQFloatingElementRendering*) const {
    AffineTransform t{};
    // The container writes the view itself. Without one the view is set to null here, so a caller
    // that passed a pointer never reads an old value.
    if (renderingContainer_)
        t = renderingContainer_->fetchTransformAndViewForPageRendering(view, this);
    else if (view)
        *view = nullptr;
    // A page point is shifted by the page origin before the container's transform applies: with
    // the page at (0, 800), point (10, 20) counts as (10, 820). The floater argument is ignored,
    // which is why fetchTransformAndView can pass null.
    return TQTransformTranslate(t, pageBounds_.origin.x, pageBounds_.origin.y);
}

AffineTransform TQRenderedPage::fetchTransformAndView(TQRenderingView** view) const {
    return TQTransformTranslate(fetchTransformAndViewForFloater(view, nullptr), contentBounds_.origin.x,
                                contentBounds_.origin.y);
}

// ---- TQSuperContainer

void TQRenderedPage::positionSubContainers() {
    // running is the height used up from the top, header included. With a content height of 700, a
    // header of 50 and bands of 200 and 300, the header stands at y 650, the first band at 450 and
    // the second at 150. The footer takes nothing from running.
    const double h = contentBounds_.size.height;
    double running = 0;
    if (headerFrame_) {
        running = headerFrame_->box().size.height;
        headerFrame_->setBoxOrigin({0, h - running});
    }
    if (footerFrame_) footerFrame_->setBoxOrigin({0, 0});
    for (const Ref<TQRenderedFlachta>& f : flachtas_) {
        // The band places its own contents before its height is read, so a height settled by that
        // step is the one counted.
        f->positionSubContainers();
        running += f->bounds().size.height;
        f->setBoundsOrigin({0, h - running});
    }
}

// Only the bands contribute, in page order; header, footer and floating text boxes are outside the
// main flow.
std::vector<TQStrikeContainer*> TQRenderedPage::mainFlowContainers() const {
    std::vector<TQStrikeContainer*> all;
    for (const Ref<TQRenderedFlachta>& f : flachtas_) {
        const std::vector<TQStrikeContainer*> some = f->mainFlowContainers();
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

std::uint64_t TQRenderedPage::logicalOffset() const {
    return flachtas_.empty() ? 0 : flachtas_.front()->logicalOffset();
}

// The sum of the band lengths. logicalEnd adds it to the first band's offset, so that end is right
// only while the bands follow each other in the text without gaps.
std::uint64_t TQRenderedPage::logicalLength() const {
    std::uint64_t n = 0;
    for (const Ref<TQRenderedFlachta>& f : flachtas_) n += f->logicalLength();
    return n;
}

// ---- background image

Rect TQRenderedPage::getBackgroundImageRect(const TQPageBackgroundImage& image, const Rect& rect) {
    const TQImage* picture = pictureOf(image);
    const Size own = picture ? picture->size() : Size{};
    const double x = rect.origin.x, y = rect.origin.y, W = rect.size.width, H = rect.size.height;
    // -1 stands for a missing positioning and matches none of the cases below.
    const std::int32_t positioning = image.positioning() ? image.positioning()->value() : -1;
    // The tile keeps the picture's own size and touches the top-left corner. A picture of 100 by
    // 50 in a rectangle of 600 by 800 at (0, 0) gives the cell (0, 750, 100, 50), from which
    // drawBackgroundImage repeats the pattern.
    if (positioning == kTile) return MakeRect(x, y + H - own.height, own.width, own.height);
    const Size s = positioning == kFitToPage ? TQScaleSizeToFit(own, {W, H}) : TQLimitSize(own, {W, H});
    const double w = s.width, h = s.height;
    Point o{};
    // 0 to 8 form a grid read from the top left, three to a row, so 4 is the centre and 8 the
    // bottom right. For a rectangle of 600 by 800 at (0, 0) and a size of 200 by 100, case 5 gives
    // x 400 and y 350. Fit to page is centred like 4 and differs only in its size.
    switch (positioning) {
    case 0: o = {x, y + H - h}; break;
    case 1: o = {x + W / 2 - w / 2, y + H - h}; break;
    case 2: o = {x + W - w, y + H - h}; break;
    case 3: o = {x, y + H / 2 - h / 2}; break;
    case 4: o = {x + W / 2 - w / 2, y + H / 2 - h / 2}; break;
    case 5: o = {x + W - w, y + H / 2 - h / 2}; break;
    case 6: o = {x, y}; break;
    case 7: o = {x + W / 2 - w / 2, y}; break;
    case 8: o = {x + W - w, y}; break;
    case kFitToPage: o = {x + W / 2 - w / 2, y + H / 2 - h / 2}; break;
    default: break;
    }
    return {o, s};
}

void TQRenderedPage::drawBackgroundImage(const TQPageBackgroundImage& image, const Rect& rect,
                                         TQGraphicsContext* context) {
    const TQImage* picture = pictureOf(image);
    if (!context || !picture) return;
    // Must come before the clip and the alpha, so that both end with this scope and do not reach
    // what is drawn after the image.
    const TQGraphicsStateScope state(*context);
    context->clipToRect(rect);
    const std::int32_t positioning = image.positioning() ? image.positioning()->value() : -1;
    if (positioning == kTile) {
        // One pattern repeating from the top-left tile, rather than a picture per tile.
        const Rect cell = getBackgroundImageRect(image, rect);
        if (rect.size.width > 0 && rect.size.height > 0 && cell.size.width > 0 && cell.size.height > 0) {
            // The pattern is painted by a plain fill, so the alpha has to be set on the context;
            // the single picture below takes it as an argument.
            context->setAlpha(image.alpha());
            context->setFillPattern(fillPatternWithImage(*picture, cell));
            context->fillRect(rect);
        }
    } else {
        drawInRectAlpha(*picture, context, getBackgroundImageRect(image, rect), image.alpha());
    }
}

// ---- frame guides

void TQRenderedPage::drawFrameGuides(TQGraphicsContext* context, std::uint32_t viewOptions,
                                     TQFrameGuideOptions options) const {
    if (!context) return;
    const double W = contentBounds_.size.width, H = contentBounds_.size.height;
    TQRGBColorSetStrokeColor(context, kTQFrameGuideColor);
    auto line = [context](Point a, Point b) {
        context->beginPath();
        context->moveTo(a);
        context->lineTo(b);
        context->strokePath();
    };
    const bool hooterFrames = (viewOptions & kTQViewHeaderAndFooterFrames) != 0;
    // Page margins take precedence: this branch returns at its end, so the outlines further down
    // are drawn only when the header and footer option is set alone.
    if (viewOptions & kTQViewPageMargins) {
        if (!options.compactMode) {
            context->beginPath();
            // The half unit puts the stroke outside the content area: at a line width of 1 it
            // covers -1 to 0 and leaves the content itself untouched.
            context->moveTo({-0.5, H + 0.5});
            context->lineTo({-0.5, -0.5});
            context->lineTo({W + 0.5, -0.5});
            context->lineTo({W + 0.5, H + 0.5});
            context->closePath();
            context->strokePath();
        }
        if (!hooterFrames) return;
        if (headerFrame_ && !options.blockHeaderLine) {
            const double y = H - headerFrame_->box().size.height - 0.5;
            line({0, y}, {W, y});
            // An unadjusted height above the box height means the header's text did not fit into
            // its frame, which the indicator at the right end of the line shows.
            if (headerFrame_->unadjustedHeight() > headerFrame_->box().size.height)
                DrawOverflowIndicatorAroundPoint(context, {W - 4.5, y});
        }
        if (options.blockFooterLine) return;
        if (footerFrame_) {
            const double y = footerFrame_->box().size.height + 0.5;
            line({0, y}, {W, y});
            if (footerFrame_->unadjustedHeight() > footerFrame_->box().size.height)
                DrawOverflowIndicatorAroundPoint(context, {W - 4.5, -0.5});
        }
        return;
    }
    if (!hooterFrames) return;
    // The boxes grown by 0.5: left edge up, top, right edge down, bottom closing the path; a
    // blocked edge is left out.
    auto outline = [&](const Rect& box, bool top, bool bottom) {
        const double x0 = box.origin.x - 0.5, y0 = box.origin.y - 0.5;
        const double x1 = box.origin.x + box.size.width + 0.5, y1 = box.origin.y + box.size.height + 0.5;
        context->beginPath();
        context->moveTo({x0, y0});
        context->lineTo({x0, y1});
        if (top)
            context->lineTo({x1, y1});
        else
            context->moveTo({x1, y1});
        context->lineTo({x1, y0});
        // Closing is possible only with the top edge drawn. After a blocked top the path was
        // restarted at the upper right corner, and closing it would lead back there instead of
        // along the bottom, so the bottom edge is drawn explicitly.
        if (bottom && top)
            context->closePath();
        else if (bottom)
            context->lineTo({x0, y0});
        context->strokePath();
    };
    if (headerFrame_) outline(headerFrame_->box(), !options.blockFooterLine, !options.blockHeaderLine);
    if (footerFrame_) outline(footerFrame_->box(), true, !options.blockFooterLine);
}

}  // namespace kavrit
