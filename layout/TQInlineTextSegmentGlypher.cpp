/*
 * Stands in the outer text for one line's piece of an inline element's display text: the
 * constructor measures the piece's glyphs, and the outer layout sees a single placeholder glyph of
 * that size. The first call that needs geometry goes through strike(), which turns the glyph array
 * into a private line and releases the array. Offsets arrive in the element's text, are clipped by
 * logicalRange() and reach the line through lineOffsetOf(); autotitles override both to count from
 * their title. Points move between the view, the placeholder's baseline and the line's corner by
 * shifts of baseline(). The derived kinds add their frames, view zones, PDF links and map reports
 * around this.
 */
#include "layout/TQInlineTextSegmentGlypher.h"

#include "layout/TQLineStrike.h"
#include "layout/TQSingleLineStrike.h"

#include "strikes/TQRenderOptions.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"

#include "model/vocabulary/TQMarkerType.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "base/Log.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_set>

namespace kavrit {

TQInlineTextSegmentGlypher::TQInlineTextSegmentGlypher(TQSegmentGlyphs glyphs, std::int16_t paragraphLevel,
                                                       std::uint64_t offsetInModel)
    : originalGlyphs_(glyphs.shared()), originalText_(glyphs.text()), paragraphLevel_(paragraphLevel),
      offsetInModel_(offsetInModel) {
    // Read now because the glyphs are gone once the line is built. A null or empty array leaves
    // the start at 0.
    if (originalGlyphs_ && originalGlyphs_->fCount) lineStartOffset_ = originalGlyphs_->fGlyphs[0].fGlyphOffset;
    calculateMeasures();
}

// The last sharer to let go runs GG_Dispose; the cast is needed because the array is held as
// const. A shared_ptr with its own deleter also runs it for a null pointer, so a null array
// reaches GG_Dispose too.
TQSegmentGlyphs::TQSegmentGlyphs(TQGlyphArray* taken, QString text)
    : glyphs_(taken, [](const TQGlyphArray* glyphs) { GG_Dispose(const_cast<TQGlyphArray*>(glyphs)); }),
      text_(std::move(text)) {}

// Defined here, where TQLineStrike is a complete type; the class header only declares it forward.
TQInlineTextSegmentGlypher::~TQInlineTextSegmentGlypher() = default;

void TQInlineTextSegmentGlypher::calculateMeasures() {
    // The zeros are floors for the maxima below, so an empty segment keeps them and gets an
    // advance of 0.
    TQFontMetrics m{0, 0, 0, -0.1, 1.0, 0};
    double width = 0;
    const TQGlyphArray* glyphs = originalGlyphs_.get();
    const std::uint64_t n = glyphs ? glyphs->fCount : 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        // Font metrics belong to a run, so they are looked up at the first glyph and wherever the
        // run index changes: indices 0, 0, 1, 1, 0 cost three lookups. Meeting a run again does no
        // harm, since only maxima are kept.
        if (i == 0 || g.fGlyphRunIndex != glyphs->fGlyphs[i - 1].fGlyphRunIndex)
            if (const TQGlyphRunAttributes* entry = GG_RunAttributesOfGlyph(glyphs, g)) {
                m.ascent = std::max(m.ascent, entry->fontMetrics.ascent);
                m.descent = std::max(m.descent, entry->fontMetrics.descent);
                m.leading = std::max(m.leading, entry->fontMetrics.leading);
                m.xHeight = std::max(m.xHeight, entry->fontMetrics.xHeight);
            }
        // Glyphs further inside a cluster add nothing to the width: advances 5, 3 and 6 with the
        // second glyph inside the first one's cluster give 11.
        if (g.fOffsetInsideCluster == 0) width += g.fGlyphX.fFloat;
    }
    metrics_ = m;
    glyphAdvance_ = width;
}

// Once makeStrike has released the glyphs this returns at once. Measuring without them would
// replace the good width and metrics by those of an empty segment.
void TQInlineTextSegmentGlypher::recalculateWidth() {
    if (!originalGlyphs_) return;
    strike_ = {};
    calculateMeasures();
}

// Const because it only fills the mutable cache. Without glyphs it leaves strike_ null, and
// strike() then supplies an empty line.
void TQInlineTextSegmentGlypher::makeStrike() const {
    if (!originalGlyphs_) return;
    // The lowest bit of the paragraph level gives the direction: level 1 is right to left, levels
    // 0 and 2 are left to right.
    strike_ = TQBuildLineStrikeFromGlyphs(
        originalGlyphs_.get(),
        {.rightToLeft = (paragraphLevel_ & 1) != 0, .spellingMarks = true, .text = originalText_});
    // The line points back to this object, so code that starts from the line can reach
    // fetchTransformAndView and pageIndex here. The cast is needed because this method is const
    // and the setter takes a non-const container.
    strike_->setRenderingContainer(const_cast<TQInlineTextSegmentGlypher*>(this));
    // Released only now, because the builder above reads both the array and the text. For a shared
    // array this gives up just this segment's share.
    originalGlyphs_.reset();
    originalText_.clear();
    strike_->translateTo(0, 0);
}

// Even a small question such as baseline() or logicalRange() comes through here, so it can build
// the line and end the life of the array that originalGlyphs() returned.
TQLineStrike& TQInlineTextSegmentGlypher::strike() const {
    if (!strike_) {
        makeStrike();
        // An array given up before the line was built (never: only recalculateWidth drops a line,
        // and only while the glyphs are held) still yields an empty line.
        if (!strike_) strike_ = TQBuildLineStrikeFromGlyphs(nullptr, {});
    }
    return *strike_;
}

// Each record gets the whole segment's advance times its own scale, whatever its glyph ID: an
// advance of 40 at scale 0.5 gives 20. Tracking is ignored, so it does not widen the placeholder.
void TQInlineTextSegmentGlypher::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = glyphAdvance_ * records[i].fGlyphScale;
}

std::uint32_t TQInlineTextSegmentGlypher::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return 0;
}

// Goes together with getGlyphID, which answers the same placeholder glyph for every character.
const TQUnicodeTable* TQInlineTextSegmentGlypher::unicodeTable() const {
    return TQSharedSingleGlyphTable(kTQInlineTextSegmentGlyph);
}

// The glyphs and their count are ignored: one call draws the whole private line once, at
// drawing.at.
void TQInlineTextSegmentGlypher::drawGlyphs(const TQStrikeGlyph*, std::uint64_t,
                                            const TQGlyphRunDrawing& drawing) const {
    TQGraphicsContext* context = drawing.context;
    if (!context) return;
    TQLineStrike& line = strike();
    // drawing.at lies on the baseline while the line is placed by its lower-left corner: at y 100
    // with a baseline of 3 the line goes to 97.
    line.translateTo(drawing.at.x, drawing.at.y - line.baseline());
    const TQGraphicsStateScope state(*context);
    // Backgrounds come before the line itself so that they lie behind the text.
    if (drawing.renderOptions & kTQRenderContent)
        line.drawStrikeBackgroundInContext(context, line.bounds(), drawing.renderOptions, drawing.renderingDelegate);
    line.drawStrikeInContext(context, line.bounds(), drawing.renderOptions, drawing.renderingDelegate);
}

// Looks at strike_ and not strike(): a line not yet built has no drawn marks to clear, and
// building it here would release the glyphs for nothing.
void TQInlineTextSegmentGlypher::clearSpellingMarksRendering() const {
    if (strike_) strike_->clearSpellingMarksRendering();
}

AffineTransform TQInlineTextSegmentGlypher::fetchTransformAndView(TQRenderingView** view) const {
    // Cleared before the early return, so a caller that tests the view for null never reads a
    // stale pointer.
    if (view) *view = nullptr;
    if (!renderingContainer_) return AffineTransform{0, 0, 0, 0, 0, 0};
    const AffineTransform t = renderingContainer_->fetchTransformAndView(view);
    // Moves the line's corner below the placeholder's baseline: with a baseline of 3, local y 3
    // falls where the container's transform puts y 0.
    return TQTransformTranslate(t, 0, -strike().baseline());
}

std::uint64_t TQInlineTextSegmentGlypher::pageIndex() const {
    return renderingContainer_ ? renderingContainer_->pageIndex() : 0;
}

// With a baseline of 3 the glyph point (5, 2) becomes the local point (5, 5). pointForTextLocation
// makes the opposite shift.
Point TQInlineTextSegmentGlypher::pixelToLocalPixel(Point point) const { return {point.x, point.y + baseline()}; }

// Takes just the size from the line's bounds, so the result does not depend on where a drawing
// last moved the line.
Rect TQInlineTextSegmentGlypher::localFrame() const {
    const Rect& b = strike().bounds();
    return MakeRect(0, 0, b.size.width, b.size.height);
}

double TQInlineTextSegmentGlypher::baseline() const { return strike().baseline(); }

Range TQInlineTextSegmentGlypher::logicalRange() const { return {lineStartOffset_, strike().logicalLength()}; }

// logicalRange and lineOffsetOf are virtual and must be overridden as a pair: the first decides
// which offsets are accepted, the second maps an accepted offset onto the line. The autotitle does
// so and reuses this code for its non-empty ranges.
std::vector<Rect> TQInlineTextSegmentGlypher::selectionRectsForRange(Range range,
                                                                     TQSelectionRegionOptions options) const {
    const Range logical = logicalRange();
    // A caret needs its own branch, because the intersection below would have length 0 and be
    // taken for a range outside the line.
    if (range.length == 0) {
        if (!logical.contains(range.location)) return {};
        return strike().getSelectionRegion({lineOffsetOf(range.location), 0}, options);
    }
    // Clipping comes before the conversion, so the unsigned subtraction in lineOffsetOf cannot
    // wrap. For a line that starts at 12 with length 8, the range (10, 5) is clipped to (12, 3)
    // and asked of the line as (0, 3).
    const Range i = IntersectionRange(range, logical);
    if (i.length == 0) return {};
    return strike().getSelectionRegion({lineOffsetOf(i.location), i.length}, options);
}

// Asks for the caret twice, once unified for its full height and once not unified for the glyph's
// baseline, and derives the two distances from the pair. A null caret still gets the yes or no
// answer.
bool TQInlineTextSegmentGlypher::localCaretPoint(TQCaretPoint* caret, TQTextLocation location) const {
    if (!TQTextLocationIsPlainLocation(location)) return false;
    const std::uint64_t o = TQTextLocationGetFineOffset(location);
    const std::vector<Rect> unified = selectionRectsForRange({o, 0}, {true, true});
    if (unified.empty()) return false;
    const std::vector<Rect> glyph = selectionRectsForRange({o, 0}, {true, false});
    const Rect r = unified.front();
    const double y2 = glyph.empty() ? 0 : glyph.front().origin.y;
    // With a unified rectangle from y 0 to 14 and a glyph origin at y 3, the caret gets 3 below
    // the baseline and 11 above it.
    if (caret) *caret = {r.origin, y2 - r.origin.y, r.maxY() - y2};
    return true;
}

bool TQInlineTextSegmentGlypher::pointForTextLocation(TQCaretPoint* caret, TQTextLocation location) const {
    TQCaretPoint local;
    if (!localCaretPoint(&local, location)) return false;
    // Only the point moves into glyph space; the distances below and above the baseline are the
    // same in both spaces.
    if (caret) *caret = {{local.point.x, local.point.y - baseline()}, local.descent, local.ascent};
    return true;
}

TQCharacterEdge TQInlineTextSegmentGlypher::hitTestContainerPoint(Point local, bool adjustForClick) const {
    TQCharacterEdge hit = strike().hitTestStrike(local, adjustForClick);
    // A miss is a marker value and must pass through unchanged, since adding the start would make
    // it look like an offset. A real hit at 4 on a line that starts at 12 becomes 16.
    if (hit.fOffset != kTQStrikeMiss) hit.fOffset += lineStartOffset_;
    return hit;
}

// ---- the strike-container behaviour of autotitles, citations and hyperlinks

namespace {

// The inverse; a transform that cannot be inverted leaves points as they are.
AffineTransform inverted(const AffineTransform& t) {
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0 || !std::isfinite(det)) return {};
    const double a = t.d / det, b = -t.b / det, c = -t.c / det, d = t.a / det;
    // The translation uses the already inverted a to d. For scale 2 with shift (10, 4) the inverse
    // is scale 0.5 with shift (-5, -2), which takes (12, 8) back to (1, 2).
    return {a, b, c, d, -(a * t.tx + c * t.ty), -(b * t.tx + d * t.ty)};
}

}  // namespace

// Collects the range's rectangles in local space and marks their union, carried into the view's
// space, for redrawing. Without a view nothing is marked.
void TQInlineTextSegmentStrikeContainer::refreshRenderingOfRange(Range range) const {
    TQRenderingView* view = nullptr;
    const AffineTransform t = fetchTransformAndView(&view);
    Rect u{};
    for (Rect r : selectionRectsForRange(range, {true, true})) {
        // A caret rectangle has no width and would give an empty area to repaint; at x 10 it is
        // widened to run from 9 to 11.
        if (r.size.width == 0) r = MakeRect(r.origin.x - 1, r.origin.y, 2, r.size.height);
        // The first rectangle replaces the empty start value. A union with that value could
        // stretch the area to the origin.
        u = u.size.width > 0 ? RectUnion(r, u) : r;
    }
    if (view) view->setNeedsDisplayInRect(TQRectApplyAffineTransform(u, t));
}

Point TQInlineTextSegmentStrikeContainer::transPointFromView(Point point, const TQRenderingView* view) const {
    TQRenderingView* own = nullptr;
    const AffineTransform t = fetchTransformAndView(&own);
    // Nothing is converted when the point is already in the container's own view. In the last case
    // own is null and view differs from it, so view can be dereferenced.
    if (view != own) point = own ? own->convertPointFromView(point, view) : view->convertPointToView(point, nullptr);
    // Without a container the transform is all zeros; inverted() finds a determinant of 0, and the
    // point comes back without a local shift.
    return inverted(t).apply(point);
}

// The steps of transPointFromView in reverse: first out of local space into the container's view,
// then from there into the requested view.
Point TQInlineTextSegmentStrikeContainer::transPointToView(Point point, const TQRenderingView* view) const {
    TQRenderingView* own = nullptr;
    const AffineTransform t = fetchTransformAndView(&own);
    point = t.apply(point);
    if (view != own) point = own ? own->convertPointToView(point, view) : view->convertPointFromView(point, nullptr);
    return point;
}

// Unlike the point versions, the rectangle versions give an empty rectangle when the container has
// no view, with no conversion through the other view.
Rect TQInlineTextSegmentStrikeContainer::transRectFromView(const Rect& rect, const TQRenderingView* view) const {
    TQRenderingView* own = nullptr;
    const AffineTransform t = fetchTransformAndView(&own);
    if (!own) return {};
    const Rect r = view != own ? own->convertRectFromView(rect, view) : rect;
    return TQRectApplyAffineTransform(r, inverted(t));
}

Rect TQInlineTextSegmentStrikeContainer::transRectToView(const Rect& rect, const TQRenderingView* view) const {
    TQRenderingView* own = nullptr;
    const AffineTransform t = fetchTransformAndView(&own);
    if (!own) return {};
    const Rect r = TQRectApplyAffineTransform(rect, t);
    return view != own ? own->convertRectToView(r, view) : r;
}

// Uses the rectangles that are not unified, whose origin localCaretPoint also takes as the glyph's
// baseline. An offset outside the logical range gives (0, 0), which a caller cannot tell from a
// real origin at that point.
Point TQInlineTextSegmentStrikeContainer::getGlyphOriginAtOffset(std::uint64_t offset) const {
    const std::vector<Rect> rects = selectionRectsForRange({offset, 1}, {true, false});
    return rects.empty() ? Point{} : rects.front().origin;
}

// With a container set this also builds the line, because the transform fetched along with the
// view needs the baseline.
TQRenderingView* TQInlineTextSegmentStrikeContainer::getView() const {
    TQRenderingView* view = nullptr;
    fetchTransformAndView(&view);
    return view;
}

Size TQInlineTextSegmentStrikeContainer::getBounds() const { return strike().bounds().size; }

const TQStrike* TQInlineTextSegmentStrikeContainer::strikeAtOffset(std::uint64_t offset) const {
    // Must come before lineOffsetOf: an offset before the line's start would wrap to a huge
    // unsigned number.
    if (!logicalRange().contains(offset)) return nullptr;
    return strike().strikeAtOffset(lineOffsetOf(offset));
}

// Both corrections are zero because here the whole line belongs to the logical text. The autotitle
// overrides this, since its title may fill just a part of the line.
const TQStrike* TQInlineTextSegmentStrikeContainer::lineStrikeAtOffset(std::uint64_t offset,
                                                                       std::int64_t& offsetCorrection,
                                                                       std::int64_t& lengthCorrection) const {
    offsetCorrection = 0;
    lengthCorrection = 0;
    return logicalRange().contains(offset) ? &strike() : nullptr;
}

// Passing the baseline as y cancels the shift made while drawing: with a baseline of 3 the context
// moves by 3 - 3 = 0 and the line's corner lands on the origin. The call is virtual, so the kind's
// own frame is drawn too.
void TQInlineTextSegmentStrikeContainer::renderInRect(const Rect&, TQGraphicsContext* context,
                                                      std::uint32_t renderOptions,
                                                      TQRenderingDelegate* delegate) const {
    drawGlyphs(nullptr, 0,
               {.at = {0, baseline()},
                .context = context,
                .scale = 1,
                .renderOptions = renderOptions,
                .renderingDelegate = delegate});
}

// viewOrigin lies on the baseline, and the delegate is given the line's lower-left corner.
void TQInlineTextSegmentStrikeContainer::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewOrigin, double,
                                                             TQRenderingDelegate* delegate) const {
    TQRenderingDelegate::orNone(delegate).addViewFeatureZonesForObject(zones, this,
                                                                       {viewOrigin.x, viewOrigin.y - baseline()});
}

// The order of the steps is the stacking order: the kind's fill lies lowest, then the line's
// backgrounds, the delegate's background, the text, the delegate's foreground, and the attachment
// on top.
void TQInlineTextSegmentStrikeContainer::drawFramed(const TQGlyphRunDrawing& drawing,
                                                    const std::function<void(const FrameDrawing&)>& fill) const {
    TQGraphicsContext* context = drawing.context;
    if (!context) return;
    TQLineStrike& line = strike();
    const Rect f = localFrame();
    const std::uint32_t options = drawing.renderOptions;
    TQRenderingDelegate& delegate = TQRenderingDelegate::orNone(drawing.renderingDelegate);
    const TQGraphicsStateScope state(*context);
    // The context is moved here, not the line as in the base class. The delegate and the
    // attachment therefore draw in the same local space that selectionRectsForRange answers in.
    context->translateCTM(drawing.at.x, drawing.at.y - line.baseline());
    // The line is drawn in F without being moved: it stays at (0, 0).
    line.translateTo(0, 0);
    // Called once, before this method returns. FrameDrawing holds the delegate by reference, so a
    // fill must not keep it for later.
    fill({context, f, options, delegate});
    if (options & kTQRenderContent) line.drawStrikeBackgroundInContext(context, f, options, &delegate);
    if (options & kTQRenderEditorOverlays) delegate.drawBackgroundForObject(this, context, options);
    line.drawStrikeInContext(context, f, options, &delegate);
    if (options & kTQRenderEditorOverlays) delegate.drawForegroundForObject(this, context, options);
    if ((options & kTQRenderContent) && attachment_) attachment_->drawStrikeBoxAttachment(context);
}

// ---- citations

TQCitationStrikeContainer::TQCitationStrikeContainer(TQSegmentGlyphs glyphs, std::uint64_t offsetInModel,
                                                     std::int16_t paragraphLevel, bool isFirstChunk,
                                                     Ref<const TQExternalCitation> citation)
    : TQInlineTextSegmentStrikeContainer(glyphs, paragraphLevel, offsetInModel), citation_(std::move(citation)),
      isFirstChunk_(isFirstChunk) {}

void TQCitationStrikeContainer::drawGlyphs(const TQStrikeGlyph*, std::uint64_t,
                                           const TQGlyphRunDrawing& drawing) const {
    drawFramed(drawing, [this](const FrameDrawing& d) {
        if (!TQRenderOnScreenContent(d.renderOptions) || !(d.delegate.documentViewOptions() & kTQViewCitationFrames))
            return;
        // A missing citation counts as not final and, further down, as not verified: it gets the
        // temporary colour and the dashed lines.
        const bool final = citation_ && citation_->renderAsFinal();
        const TQRGBColor c = final ? kTQFinalCitationFrameColor : kTQTemporaryCitationFrameColor;
        // The frame colours are given as they look over white, so the paint colour has to be
        // worked back for the alpha: a red of 179 comes from 103, since half of 103 plus half of
        // 255 is 179.
        TQRGBColorSetFillColor(d.context, TQRGBColorExtractOriginalRGBWithAlpha(c, 0.5), 0.5);
        d.context->fillRect(d.frame);
        if (citation_ && citation_->isVerified()) return;
        // Dash, width and stroke colour get a scope of their own because the line's text is drawn
        // into the same context right after this fill.
        const TQGraphicsStateScope state(*d.context);
        d.context->setStrokeColor({kTQInlineWarningRed.Red, kTQInlineWarningRed.Green, kTQInlineWarningRed.Blue, 0.5});
        d.context->setLineDash({0, {4, 4}});
        d.context->setLineWidth(2);
        const double maxX = d.frame.maxX(), maxY = d.frame.maxY();
        d.context->beginPath();
        // The two lines run along the frame's bottom and top edges. A stroke of width 2 is centred
        // on its path, so half of it falls outside the frame.
        d.context->moveTo({0, 0});
        d.context->lineTo({maxX, 0});
        d.context->moveTo({0, maxY});
        d.context->lineTo({maxX, maxY});
        d.context->strokePath();
    });
}

// ---- hyperlinks

TQHyperlinkStrikeContainer::TQHyperlinkStrikeContainer(TQSegmentGlyphs glyphs, std::uint64_t offsetInModel,
                                                       std::int16_t paragraphLevel, Ref<const TQHyperlink> hyperlink)
    : TQInlineTextSegmentStrikeContainer(glyphs, paragraphLevel, offsetInModel), hyperlink_(std::move(hyperlink)) {}

// The fill captures nothing: the frame looks the same for every hyperlink, whether or not its URL
// can be linked.
void TQHyperlinkStrikeContainer::drawGlyphs(const TQStrikeGlyph*, std::uint64_t,
                                            const TQGlyphRunDrawing& drawing) const {
    drawFramed(drawing, [](const FrameDrawing& d) {
        if (!TQRenderOnScreenContent(d.renderOptions) || !(d.delegate.documentViewOptions() & kTQViewHyperlinkFrame))
            return;
        TQRGBColorSetFillColor(d.context, TQRGBColorExtractOriginalRGBWithAlpha(kTQHyperlinkFrameColor, 0.5), 0.5);
        d.context->fillRect(d.frame);
    });
}

void TQHyperlinkStrikeContainer::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewOrigin, double,
                                                     TQRenderingDelegate* delegate) const {
    const Size size = strike().bounds().size;
    const Point origin{viewOrigin.x, viewOrigin.y - baseline()};
    // The same rectangle serves the cursor and the tooltip, so the hand and the URL text appear
    // over the same area.
    const Rect q = MakeRect(origin.x, origin.y, size.width, size.height);
    zones.push_back(TQCursorRect::cursorRectWithCursorType(kTQCursorPointingHand, q));
    TQRenderingDelegate::orNone(delegate).addViewFeatureZonesForObject(zones, this, origin);
    // The zone gets this object as its owner and not the text, which stringForToolTip supplies.
    zones.push_back(TQTooltipRect::tooltipRectWithRect(q, this));
}

// Shows the URL as the document holds it, without the checks of linkableURL, so a URL that gets no
// PDF link still has its tooltip.
QString TQHyperlinkStrikeContainer::stringForToolTip(Point) const {
    return hyperlink_ ? hyperlink_->urlString() : QString();
}

QString TQHyperlinkStrikeContainer::linkableURL(const QString& urlString) {
    // Trimmed first, because strict parsing would refuse a URL for blanks around it.
    const QUrl url(urlString.trimmed(), QUrl::StrictMode);
    // Text without a scheme is relative for QUrl, so a bare host name is refused here and not
    // completed to a web address.
    if (!url.isValid() || url.isRelative()) return {};
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                     QStringLiteral("ftp")};
    if (!schemes.contains(url.scheme().toLower())) return {};
    // A mailto URL names a mailbox and has no host. The other three schemes need one, so http
    // followed by just a path is refused.
    if (url.scheme() != QStringLiteral("mailto") && url.host().isEmpty()) return {};
    // The encoded form is plain ASCII with percent escapes, which is what the link receives.
    return QString::fromUtf8(url.toEncoded());
}

namespace {

// At most this many refused URLs are remembered as logged; later ones are not logged at all.
constexpr std::size_t kTQRefusedURLLogBudget = 1024;
// Cuts the display text and the URL in the log line, each on its own. The key that detects repeats
// uses both in full.
constexpr qsizetype kTQRefusedURLLogTextLength = 64;

// True the first time a hyperlink's refusal is asked for (any thread).
bool firstRefusalOf(const QString& key) {
    // One mutex and one set serve all hyperlinks of the process, and the lock covers both the size
    // test and the insertion.
    static std::mutex mutex;
    static std::unordered_set<QString> logged;
    std::lock_guard lock(mutex);
    // Tested before inserting, so the set never grows beyond the budget. Once it is full, the
    // answer is false for new keys as well.
    if (logged.size() >= kTQRefusedURLLogBudget) return false;
    return logged.insert(key).second;
}

}  // namespace

void TQHyperlinkStrikeContainer::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double,
                                                                    Point origin) const {
    if (!context || !hyperlink_) return;
    const QString url = linkableURL(hyperlink_->urlString());
    if (url.isEmpty()) {
        const QString display = hyperlink_->displayText() ? hyperlink_->displayText()->string() : QString();
        // The null character keeps the two parts apart: "ab" with "c" and "a" with "bc" would
        // otherwise give the same key. The key is text and not the object, so two hyperlinks with
        // equal text and URL share one log entry.
        if (firstRefusalOf(display + QChar(0) + hyperlink_->urlString()))
            TQLog_imp(1, QStringLiteral("setupPDFAnchorsAndLinksWithContext: nil url: display: %1, urlstring: %2"),
                      display.left(kTQRefusedURLLogTextLength),
                      hyperlink_->urlString().left(kTQRefusedURLLogTextLength));
        return;
    }
    // Reached only with an accepted URL, so a refused one does not cause the line to be built
    // here.
    const Size size = strike().bounds().size;
    // origin lies on the baseline: with y 700, a baseline of 3 and a height of 14, the link covers
    // y 697 to 711.
    context->addLink(MakeRect(origin.x, origin.y - baseline(), size.width, size.height), {.uri = url});
}

// ---- live locators, story points and references

TQLiveLocatorStrikeContainer::TQLiveLocatorStrikeContainer(TQSegmentGlyphs glyphs, std::uint64_t offsetInModel,
                                                           std::int16_t paragraphLevel,
                                                           Ref<const TQLiveLocator> liveLocator)
    : TQInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel), liveLocator_(std::move(liveLocator)) {}

void TQLiveLocatorStrikeContainer::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double,
                                                                      Point origin) const {
    // The identifier is tested before anything touches strike(), which keeps the glyphs
    // unconverted when there is nothing to link.
    if (!context || !liveLocator_ || liveLocator_->targetIdentifier().isEmpty()) return;
    const Size size = strike().bounds().size;
    context->addLink(MakeRect(origin.x, origin.y - baseline(), size.width, size.height),
                     {.destination = liveLocator_->targetIdentifier()});
}

TQStoryPointStrikeContainer::TQStoryPointStrikeContainer(TQSegmentGlyphs glyphs, std::uint64_t offsetInModel,
                                                         std::int16_t paragraphLevel,
                                                         Ref<const TQStoryPoint> storyPoint, const TQMarkerType* marker,
                                                         bool expanded)
    : TQInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel), storyPoint_(std::move(storyPoint)),
      marker_(marker), expanded_(expanded) {}

// The flag stops the drawing only. Metrics and advance were taken from the glyphs in the
// constructor, so they do not depend on it in this class.
void TQStoryPointStrikeContainer::drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count,
                                             const TQGlyphRunDrawing& drawing) const {
    if (expanded_) TQInlineTextSegmentGlypher::drawGlyphs(glyphs, count, drawing);
}

TQReferenceRendering::TQReferenceRendering(TQSegmentGlyphs glyphs, std::int16_t paragraphLevel,
                                           Ref<const TQReference> reference, bool isFirstChunk,
                                           ObjectRef originalString, std::uint64_t offsetInModel)
    : TQInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel), reference_(std::move(reference)),
      originalString_(std::move(originalString)), isFirstChunk_(isFirstChunk) {}

// Fills the box first and then leaves the line to the base drawing, so the text lies on top. The
// base tests the context for null itself, which is why only the box is guarded here.
void TQReferenceRendering::drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count,
                                      const TQGlyphRunDrawing& drawing) const {
    if (drawing.context && TQRenderOnScreenContent(drawing.renderOptions) &&
        (TQRenderingDelegate::orNone(drawing.renderingDelegate).documentViewOptions() & kTQViewReferenceFrame)) {
        const Size size = strike().bounds().size;
        const TQGraphicsStateScope state(*drawing.context);
        TQRGBColorSetFillColor(drawing.context, kTQReferenceFrameColor, 0.4);
        // Placed in the caller's coordinates, because this kind does not move the context; the
        // base drawing moves the line to the same corner.
        drawing.context->fillRect(MakeRect(drawing.at.x, drawing.at.y - baseline(), size.width, size.height));
    }
    TQInlineTextSegmentGlypher::drawGlyphs(glyphs, count, drawing);
}

void TQReferenceRendering::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double, Point origin) const {
    if (!context || !reference_ || reference_->xRefTargetID().isEmpty()) return;
    const Size size = strike().bounds().size;
    // The link is by name and leads to an autotitle when that autotitle has registered the same
    // target ID with addDestination.
    context->addLink(MakeRect(origin.x, origin.y - baseline(), size.width, size.height),
                     {.destination = reference_->xRefTargetID()});
}

TQCharacterEdge TQReferenceRendering::hitTestContainerPoint(Point local, bool adjustForClick) const {
    strike().translateTo(0, 0);
    return TQInlineTextSegmentGlypher::hitTestContainerPoint(local, adjustForClick);
}

// ---- autotitles

TQAutotitleStrikeContainer::TQAutotitleStrikeContainer(TQSegmentGlyphs glyphs, std::uint64_t offsetInModel,
                                                       std::int16_t paragraphLevel, Spec spec)
    : TQInlineTextSegmentStrikeContainer(glyphs, paragraphLevel, offsetInModel), spec_(std::move(spec)),
      titleRange_(spec_.titleRange) {
    // Adds the caret position after the last character: a title of 5 characters gets length 6 and
    // offsets 0 to 5. Even an empty title keeps length 1, so N - 1 in the hit test cannot wrap.
    // spec_.titleRange keeps the title's own length.
    if (hasTitle()) titleRange_.length += 1;
    setKimboaInfo(spec_.kimboaInfo);
    // The record was handed on by setKimboaInfo just above. Dropping this reference keeps spec_
    // from holding an outdated record if another is set later.
    spec_.kimboaInfo = {};
}

QString TQAutotitleStrikeContainer::renderingUniqueIdentification() const {
    // The cast gives null both for a missing rendering info and for one of another type, and
    // either way the identification is empty.
    const auto* identity = dynamic_cast<const TQAutotitleRenderingIdentity*>(spec_.renderingInfo.get());
    return identity ? identity->uniqueIdentification() : QString();
}

const void* TQAutotitleStrikeContainer::inlineIdentity() const {
    // The number is only dressed as a pointer for comparing identities and must never be
    // dereferenced. The citation, hyperlink and reference kinds return the address of their model
    // object here.
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(spec_.autotitleIdentification));
}

// In offsets of the element's text. For a title of 10 characters at 5, held as (5, 11), a line (0,
// 9) gives (5, 4) and the next line (9, 20) gives (9, 7).
Range TQAutotitleStrikeContainer::titleOnLine() const {
    if (!hasTitle()) return {};
    return IntersectionRange({lineStartOffset(), strike().logicalLength()}, titleRange_);
}

// The same part counted from the title's start. In that example the two lines answer (0, 4) and
// (4, 7), so the pieces join without gap or overlap. A line that starts behind the title is held
// at the title's length and gets an empty range.
Range TQAutotitleStrikeContainer::logicalRange() const {
    if (!hasTitle()) return {};
    const std::uint64_t l = titleRange_.location, start = lineStartOffset();
    const std::uint64_t offset = l >= start ? 0 : std::min(titleRange_.length, start - l);
    return {offset, titleOnLine().length};
}

// Always answers a position in the title, so a click on the text around it still places the caret.
// With the title held as (5, 11), element offset 3 gives 0, 8 gives 3, and 15 or more gives 10. A
// miss becomes 0 instead of being passed on as in the base class.
TQCharacterEdge TQAutotitleStrikeContainer::hitTestContainerPoint(Point local, bool adjustForClick) const {
    if (!hasTitle()) return {0, true};
    const TQCharacterEdge hit = strike().hitTestStrike(local, adjustForClick);
    const std::uint64_t l = titleRange_.location, n = titleRange_.length;
    if (hit.fOffset == kTQStrikeMiss) return {0, true};
    const std::uint64_t h = hit.fOffset + lineStartOffset();
    if (h <= l) return {0, true};
    if (h - l < n - 1) return {h - l, hit.fLeadingEdge};
    return {n - 1, true};
}

std::vector<Rect> TQAutotitleStrikeContainer::selectionRectsForRange(Range range,
                                                                     TQSelectionRegionOptions options) const {
    if (!hasTitle()) return {};
    if (range.length > 0) return TQInlineTextSegmentStrikeContainer::selectionRectsForRange(range, options);
    const std::uint64_t o = range.location;
    // A caret on a trailing edge belongs to the character before it. On a line that holds title
    // offsets 0 to 3, a caret at 4 is found here with the trailing edge, while with the leading
    // edge it belongs to the next line. Offset 0 has no character before it and is tested as it
    // is.
    const std::uint64_t tested = o > 0 && !options.leadingEdge ? o - 1 : o;
    if (!logicalRange().contains(tested)) return {};
    // The line is asked about the caret's own offset; the shifted one only decides whether this
    // line may answer.
    return strike().getSelectionRegion({lineOffsetOf(o), 0}, options);
}

// Tells the caller how the title's part differs from the whole returned line: how far in it
// begins, and how much shorter it is.
const TQStrike* TQAutotitleStrikeContainer::lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                                               std::int64_t& lengthCorrection) const {
    offsetCorrection = 0;
    lengthCorrection = 0;
    if (!hasTitle() || !logicalRange().contains(offset)) return nullptr;
    const Range i = titleOnLine();
    offsetCorrection = std::int64_t(i.location) - std::int64_t(lineStartOffset());
    // Signed, because the title's part is never longer than the line. A part (5, 4) on a line (0,
    // 9) gives the corrections 5 and -5.
    lengthCorrection = std::int64_t(i.length) - std::int64_t(strike().logicalLength());
    return &strike();
}

void TQAutotitleStrikeContainer::drawGlyphs(const TQStrikeGlyph*, std::uint64_t,
                                            const TQGlyphRunDrawing& drawing) const {
    drawFramed(drawing, [this](const FrameDrawing& d) {
        // The outline marks an autotitle without rendering info and depends on no view option,
        // unlike the tint below.
        if (TQRenderOnScreenContent(d.renderOptions) && !spec_.renderingInfo) {
            const TQGraphicsStateScope state(*d.context);
            d.context->setStrokeColor(
                {kTQInlineWarningRed.Red, kTQInlineWarningRed.Green, kTQInlineWarningRed.Blue, 0.5});
            d.context->setLineWidth(0.5);
            d.context->strokeRect(d.frame);
        }
        if (!(d.renderOptions & kTQRenderContent)) return;
        // A marker fills the frame wherever content is rendered, on screen or not, and replaces
        // the tint. A marker with value 0 counts as none, so the tint can still apply.
        if (spec_.marker && spec_.marker->value() != 0) {
            TQRGBColorSetFillColor(d.context, TQMarkerType::rgbColorWithMarkerTypeValue(spec_.marker->value()), 1.0);
            d.context->fillRect(d.frame);
        } else if ((d.renderOptions & kTQRenderOnScreen) &&
                   (d.delegate.documentViewOptions() & kTQViewAutotitleFrame)) {
            TQRGBColorSetFillColor(d.context, {0, 0, 0}, 0.06);
            d.context->fillRect(d.frame);
        }
    });
}

void TQAutotitleStrikeContainer::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double,
                                                                    Point origin) const {
    if (!context) return;
    const Point at{origin.x, origin.y + strike().bounds().size.height};
    // The two names are independent, so the autotitle can register both, one or none, and both
    // lead to the same point.
    if (!spec_.xRefTargetID.isEmpty()) context->addDestination(spec_.xRefTargetID, at);
    if (const QString unique = renderingUniqueIdentification(); !unique.isEmpty()) context->addDestination(unique, at);
}

// ---- what the pass after layout reports

void TQCitationStrikeContainer::reportToPostRenderingMaps(TQXRefKimboaRecording*, TQCitationMapRecording* citationMap,
                                                          TQStoryPointMapRecording*, std::uint64_t offset) const {
    // A citation broken over several lines has a container on each; the flag lets it enter the map
    // once.
    if (citationMap && isFirstChunk_) citationMap->addCitation(citation_.get(), offset);
}

void TQStoryPointStrikeContainer::reportToPostRenderingMaps(TQXRefKimboaRecording*, TQCitationMapRecording*,
                                                            TQStoryPointMapRecording* storyPointMap,
                                                            std::uint64_t offset) const {
    // There is no first-chunk flag in this kind: the chunk at offset 0 is the first. A collapsed
    // story point is reported as well.
    if (storyPointMap && offsetInModel() == 0) storyPointMap->addStoryPoint(storyPoint_.get(), marker_, offset);
}

void TQReferenceRendering::reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording*,
                                                     TQStoryPointMapRecording*, std::uint64_t offset) const {
    // Hands over the rendering and not just the reference, which gives the map access to the
    // display string and the record slot held here.
    if (xrefMap && isFirstChunk_) xrefMap->kambeaReferenceRendering(*this, offset);
}

void TQAutotitleStrikeContainer::reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording*,
                                                           TQStoryPointMapRecording*, std::uint64_t offset) const {
    // The spec carries the target ID on the first chunk only, so this test also keeps the later
    // chunks from reporting again.
    if (xrefMap && !spec_.xRefTargetID.isEmpty()) xrefMap->kambeaAutotitle(*this, offset);
}

}  // namespace kavrit
