/*
 * Lays the text of a box out at most once and answers drawing, hit tests, selections, carets and
 * repaints from the strike this leaves behind. Readers go through strike(), which starts the
 * layout when a constructor has not already run it; whichever call comes first settles the
 * providers for good. Points and rectangles are in content coordinates, and fetchTransformAndView
 * adds the container's transform and half the frame line on the way to a view.
 */
#include "render/TQTextBoxRendering.h"

#include "strikes/TQBaseImageAdditions.h"
#include "strikes/TQInterfaceImages.h"
#include "strikes/TQRenderOptions.h"
#include "strikes/TQStrikeBox.h"

#include "layout/TQLineStrike.h"
#include "layout/TQPostRenderingMaps.h"
#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>
#include <optional>

namespace kavrit {

namespace {

// Not the identity: a point sent through it lands at (0, 0). It answers for a box that has no
// container yet.
constexpr AffineTransform kZeroTransform{0, 0, 0, 0, 0, 0};
// The overflow mark's distance from the content's right and bottom edges, without a frame line.
constexpr double kOverflowInset = 2;

}  // namespace

// The text is taken into a string of its own, and a box without text gets an empty one, so text_
// is never null.
TQTextBoxRendering::TQTextBoxRendering(const TQTextBox& textBox, const TQInnerTextRequest* request)
    : TQGraphicObjectRendering(textBox),
      text_(textBox.text() ? Ref<const AttributedString>(makeRef<AttributedString>(*textBox.text()))
                           : Ref<const AttributedString>(makeRef<AttributedString>())),
      padding_(textBox.padding()) {
    if (request) layOut(request);
}

TQTextBoxRendering::TQTextBoxRendering(const TQTextBox& textBox, Size frameSize, const TQInnerTextRequest* request)
    : TQTextBoxRendering(textBox) {
    // The delegated constructor gets no request, so the once-flag is still unspent here. The size
    // has to change before layOut, which takes both the wrapping width and the strike's position
    // from frameSize() and will not run a second time.
    overrideFrameSize(frameSize);
    if (request) layOut(request);
}

// A frame 100 wide with 4 of padding and a 2-point line gives 100 - 2 * 5 = 90; one 6 wide with
// the same padding and no line would give -2 and is laid out at 1.
double TQTextBoxRendering::layoutWidth() const { return std::max(1.0, frameSize().width - 2 * bleedAndPadding()); }

const TQStrike* TQTextBoxRendering::strike() const {
    layOut(nullptr);
    return strike_.get();
}

// A request handed in after the first completed run is ignored. Callers on other threads wait in
// call_once until the fields are filled.
void TQTextBoxRendering::layOut(const TQInnerTextRequest* request) const {
    std::call_once(layoutOnce_, [this, request] {
        TQSingleFrameLayoutOptions options;
        // Declared outside the branch because options holds its address while layoutText runs.
        std::optional<TQInnerTextAutotitleResolver> autotitles;
        if (request) {
            const TQTextProviders& providers = request->providers;
            options.variableProvider = providers.variableProvider;
            options.xrefResolver = providers.xrefResolver;
            if (providers.autotitleResolver) {
                options.autotitleMap =
                    &autotitles.emplace(*providers.autotitleResolver, request->offset, request->story);
                options.doAutotitlesInTables = true;
            }
        }
        TQSingleFrameLayoutResult result = TQSingleFrameLayoutEngine::layoutText(text_, layoutWidth(), options);
        // The flag is spent even so: strike_ stays null, lines_ empty and the flags 0, and later
        // calls do not try again.
        if (!result.strike) return;
        lines_ = std::move(result.lines);
        lineFlags_ = result.lineFeatureFlags;
        Ref<TQStrike> s = std::move(result.strike);
        s->setRenderingContainer(const_cast<TQTextBoxRendering*>(this));
        const Size frame = frameSize();
        // With y up, the strike's top sits at the frame height less bleed and padding. In a frame
        // 80 high with 5 of both, a 40-high text gets y = 80 - 5 - 40 = 35; a text higher than 70
        // gets a y below 5, which is what the overflow mark tests for.
        s->translateTo((frame.width - s->advance().width) / 2, frame.height - bleedAndPadding() - s->advance().height);
        strike_ = std::move(s);
    });
}

std::uint32_t TQTextBoxRendering::ownTextLineFlags() const {
    strike();
    return lineFlags_;
}

void TQTextBoxRendering::reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                                   TQStoryPointMapRecording* storyPointMap,
                                                   std::uint64_t offset) const {
    if (!(ownTextLineFlags() & kTQLinePostRenderingPassFlags)) return;
    // Named, so that it lives past the loop. The offset here is the box's place in the outer text,
    // while at counts from 0 inside the box.
    const TQTextBoxPassScope box(xrefMap, citationMap, storyPointMap, offset);
    std::uint64_t at = 0;
    for (const Ref<TQLineStrike>& line : lines_) {
        line->performPostRenderingPass(xrefMap, citationMap, storyPointMap, at, 0);
        at += line->logicalLength();
    }
}

void TQTextBoxRendering::drawGraphicObjectContentInContext(TQGraphicsContext* context, const Rect& rect,
                                                           std::uint32_t renderOptions,
                                                           TQRenderingDelegate* delegate) const {
    if (!context) return;
    const TQStrike* s = strike();
    const double w = rect.width(), h = rect.height();
    context->translateCTM(rect.minX(), rect.minY());
    const Rect local = MakeRect(0, 0, w, h);
    context->clipToRect(local);
    if (!s) return;
    {
        // Ends before the attachment and the mark are drawn, so state set while drawing the strike
        // does not carry over to them.
        const TQGraphicsStateScope state(*context);
        if (renderOptions & kTQRenderContent) s->drawStrikeBackgroundInContext(context, local, renderOptions, delegate);
        if (renderOptions & kTQRenderEditorOverlays) {
            TQRenderingDelegate& d = TQRenderingDelegate::orNone(delegate);
            d.drawBackgroundForObject(this, context, renderOptions);
            s->drawStrikeInContext(context, local, renderOptions, delegate);
            d.drawForegroundForObject(this, context, renderOptions);
        } else {
            s->drawStrikeInContext(context, local, renderOptions, delegate);
        }
    }
    if ((renderOptions & kTQRenderContent) && attachment_) attachment_->drawStrikeBoxAttachment(context);
    // Two 20-point lines with padding 4 in a frame 47 high start at y = 47 - 4 - 40 = 3, below the
    // padding, and get the mark; at 48 they start at 4 and do not.
    if ((renderOptions & kTQRenderOnScreen) && bleedAndPadding() > s->origin().y) {
        const Ref<const TQImage> mark = TQInterfaceImageNamed(kTQTextBoxOverflowImageName);
        if (!mark) return;
        const double inset = kOverflowInset + halfBleed();
        const Size m = mark->size();
        drawInRectAlpha(*mark, context, MakeRect(w - m.width - inset, inset, m.width, m.height), 1);
    }
}

void TQTextBoxRendering::clearSpellingMarksRendering() const {
    // Reads the field and not strike(), so clearing marks never starts a layout.
    if (strike_) strike_->clearSpellingMarksRendering();
}

void TQTextBoxRendering::refreshRenderingOfRange(Range range) const {
    TQRenderingView* view = nullptr;
    const AffineTransform t = fetchTransformAndView(&view);
    Rect area{};
    for (Rect r : getSelectionRectsForRange(range, {true, true})) {
        // A rectangle of no width, as for a caret, would leave nothing to repaint; it is widened
        // by 1 to each side, so x = 10 becomes 9 to 11.
        if (r.size.width == 0) r = MakeRect(r.origin.x - 1, r.origin.y, 2, r.size.height);
        // A zero width means no rectangle has been taken yet; a union with the initial zero
        // rectangle would stretch the area to the content's origin.
        area = area.size.width > 0 ? RectUnion(area, r) : r;
    }
    if (view) view->setNeedsDisplayInRect(TQRectApplyAffineTransform(area, t));
}

AffineTransform TQTextBoxRendering::fetchTransformAndView(TQRenderingView** view) const {
    if (view) *view = nullptr;
    if (!container_) return kZeroTransform;
    const AffineTransform t = container_->fetchTransformAndView(view);
    const double half = halfBleed();
    return half == 0 ? t : TQTransformTranslate(t, half, half);
}

TQRenderingView* TQTextBoxRendering::getView() const {
    TQRenderingView* view = nullptr;
    fetchTransformAndView(&view);
    return view;
}

// A box without its own view converts through the window (the null view), as strike boxes do.
Point TQTextBoxRendering::transPointFromView(Point point, const TQRenderingView* view) const {
    return TQWindowedPointFromView(*this, point, view);
}
Point TQTextBoxRendering::transPointToView(Point point, const TQRenderingView* view) const {
    return TQWindowedPointToView(*this, point, view);
}
Rect TQTextBoxRendering::transRectFromView(const Rect& rect, const TQRenderingView* view) const {
    return TQWindowedRectFromView(*this, rect, view);
}
Rect TQTextBoxRendering::transRectToView(const Rect& rect, const TQRenderingView* view) const {
    return TQWindowedRectToView(*this, rect, view);
}

TQCharacterEdge TQTextBoxRendering::hitTestContainerPoint(Point point) const { return hitTestContainer(point, true); }

TQCharacterEdge TQTextBoxRendering::hitTestContainer(Point point, bool adjustForClick) const {
    const TQStrike* s = strike();
    return s ? s->hitTestStrike(point, adjustForClick) : TQCharacterEdge{};
}

std::vector<Rect> TQTextBoxRendering::getSelectionRectsForRange(Range range, TQSelectionRegionOptions options) const {
    const TQStrike* s = strike();
    return s ? s->getSelectionRegion(range, options) : std::vector<Rect>{};
}

Point TQTextBoxRendering::getGlyphOriginAtOffset(std::uint64_t offset) const {
    const std::vector<Rect> rects = getSelectionRectsForRange(MakeRange(offset, 1), {true, false});
    return rects.empty() ? Point{} : rects.front().origin;
}

std::uint64_t TQTextBoxRendering::logicalOffset() const {
    const TQStrike* s = strike();
    return s ? s->logicalOffset() : 0;
}

std::uint64_t TQTextBoxRendering::logicalLength() const {
    const TQStrike* s = strike();
    return s ? s->logicalLength() : 0;
}

Range TQTextBoxRendering::logicalRange() const {
    const TQStrike* s = strike();
    return s ? s->logicalRange() : Range{};
}

const TQStrike* TQTextBoxRendering::strikeAtOffset(std::uint64_t offset) const {
    const TQStrike* s = strike();
    return s ? s->strikeAtOffset(offset) : nullptr;
}

const TQStrike* TQTextBoxRendering::lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                                       std::int64_t& lengthCorrection) const {
    offsetCorrection = 0;
    lengthCorrection = 0;
    const TQStrike* s = strike();
    return s ? s->lineStrikeAtOffset(offset) : nullptr;
}

void TQTextBoxRendering::renderInRect(const Rect&, TQGraphicsContext* context, std::uint32_t renderOptions,
                                      TQRenderingDelegate* delegate) const {
    drawInContext(context, {0, 0}, renderOptions, delegate);
}

bool TQTextBoxRendering::pointForTextLocation(TQCaretPoint* caret, TQTextLocation location) const {
    if (!TQTextLocationIsPlainLocation(location) || !strike()) return false;
    const std::uint64_t offset = TQTextLocationGetFineOffset(location);
    const std::vector<Rect> unified = getSelectionRectsForRange(MakeRange(offset, 0), {true, true});
    const std::vector<Rect> glyphs = getSelectionRectsForRange(MakeRange(offset, 0), {true, false});
    const Rect a = unified.empty() ? Rect{} : unified.front();
    const double b = glyphs.empty() ? 0 : glyphs.front().origin.y;
    // The two distances share out the height of the first rectangle at b: from 35 to 55 with b at
    // 39 they are 4 and 16. Without rectangles the caret is all zeros and the answer is still
    // true.
    if (caret) *caret = {a.origin, b - a.origin.y, a.maxY() - b};
    return true;
}

}  // namespace kavrit
