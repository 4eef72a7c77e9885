// Drawing a strike box: the revision bars beside the frame, the text with the layers editors and
// annotations add under and over it, the drawing attachment and the wrappable inlines; and the
// repaint of a range.

#include "strikes/TQRectangleOutlines.h"
#include "strikes/TQStrikeBox.h"

#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

namespace {

constexpr TQContextColor kWeakRevisionBar{0.72, 0.72, 0.72, 1};
constexpr TQContextColor kStrongRevisionBar{0, 0, 0, 1};
constexpr TQContextColor kAnnotationBackground{252 / 255.0, 240 / 255.0, 167 / 255.0, 0.7};
constexpr TQContextColor kAnnotationOutline{188 / 255.0, 188 / 255.0, 88 / 255.0, 0.7};

// An empty lookup becomes the zero rectangle, so callers can read an edge without testing for
// emptiness.
Rect lastOr0(const std::vector<Rect>& rects) { return rects.empty() ? Rect{} : rects.back(); }

}  // namespace

// The root strike reports its ink in box coordinates, so it is shifted by the box origin before
// the union. renderInRect culls with this result, so ink reaching outside the frame still gets
// drawn.
Rect TQStrikeBox::refreshingBounds() const {
    const Rect frame = box();
    if (!strikes_) return frame;
    Rect ink = strikes_->refreshingBounds();
    ink.origin = {ink.origin.x + frame.origin.x, ink.origin.y + frame.origin.y};
    return RectUnion(frame, ink);
}

// The fill colour is set once, so one call draws one strength and merely notes that the other
// occurs.
bool TQStrikeBox::drawRevisionMarks(const TQRevisionMarkRanges& ranges, TQGraphicsContext* context, bool strong) const {
    context->setFillColor(strong ? kStrongRevisionBar : kWeakRevisionBar);
    bool other = false;
    for (const Ref<const TQRevisionMarkRange>& mark : ranges) {
        if (mark->strong() != strong) {
            other = true;
            continue;
        }
        const Range r = TQTextLocationRangeGetRange(mark->textLocationRange());
        const Rect a = lastOr0(getSelectionRectsForRange(MakeRange(r.location, 0), {true, true}));
        const Rect b = lastOr0(getSelectionRectsForRange(MakeRange(r.location + r.length, 0), {false, true}));
        // The y axis points up, so this is the upper edge of the range's first position. For a
        // line at y 100 with height 14, top is 114 and the bar runs from 111 down by 10 to 101.
        const double top = a.origin.y + a.size.height;
        // A negative height fills downwards.
        context->fillRect(MakeRect(-7, top - 3, 2, b.origin.y + 1 - (top - 3)));
    }
    return other;
}

void TQStrikeBox::drawAnnotationMarkupBackgroundRanges(const std::vector<Range>& ranges, TQGraphicsContext* context,
                                                       const Rect&, std::uint32_t) const {
    // The ranges count in the caller's text. With a correction of 1, range (10, 4) is looked up as
    // (11, 4); a negative correction also works, because the unsigned addition wraps around.
    const std::int64_t c = containerOffsetCorrection();
    context->setFillColor(kAnnotationBackground);
    for (const Range& range : ranges) {
        // One path per range blends the translucent colour once for that range; where two ranges
        // overlap, it is blended twice.
        context->beginPath();
        for (const Rect& r :
             rootSelectionRegion(MakeRange(range.location + std::uint64_t(c), range.length), {false, true}))
            context->addRect(r);
        context->closePath();
        context->drawPath(TQPathDrawingMode::fill);
    }
}

void TQStrikeBox::drawAnnotationMarkupForegroundRanges(const std::vector<Range>& ranges, TQGraphicsContext* context,
                                                       const Rect&, std::uint32_t) const {
    const std::int64_t c = containerOffsetCorrection();
    context->setStrokeColor(kAnnotationOutline);
    for (const Range& range : ranges) {
        // The outline follows the union of the range's rectangles, so its lines are not boxed one
        // by one.
        const TQGraphicsPath path = CreateUnionPathFromRectArray(
            rootSelectionRegion(MakeRange(range.location + std::uint64_t(c), range.length), {false, true}));
        context->beginPath();
        path.addToContext(context);
        context->drawPath(TQPathDrawingMode::stroke);
    }
}

void TQStrikeBox::renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                               TQRenderingDelegate* delegate) const {
    if (!context) return;
    // The calls below use d without a null test, while strikes and inlines receive the caller's
    // own pointer.
    TQRenderingDelegate& d = TQRenderingDelegate::orNone(delegate);
    const Rect frame = box();

    // 1. The bars stand left of the frame, so they are drawn even when the text is not.
    if ((renderOptions & kTQRenderRevisionMarks) && !revisionMarkRanges_.empty() &&
        RectIntersectsRect(RevisionMarksRect(frame), rect)) {
        // The scope must end before the translation further down, or the frame origin would be
        // applied twice.
        const TQGraphicsStateScope state(*context);
        context->translateCTM(frame.origin.x, frame.origin.y);
        // Weak bars go first, so strong ones cover them where they meet. The second pass runs only
        // if the first met a strong range.
        if (drawRevisionMarks(revisionMarkRanges_, context, false))
            drawRevisionMarks(revisionMarkRanges_, context, true);
    }
    // Leaving here precedes willRenderContainerWithRange, so the delegate's will and did calls
    // stay paired.
    if (!RectIntersectsRect(refreshingBounds(), rect)) return;

    // The caller's save and restore undo the translation.
    context->translateCTM(frame.origin.x, frame.origin.y);
    d.willRenderContainerWithRange(logicalRange(), containerOffsetCorrection());
    // With the frame at (100, 250), a rect at (120, 300) becomes (20, 50), matching the translated
    // context.
    const Rect local{{rect.origin.x - frame.origin.x, rect.origin.y - frame.origin.y}, rect.size};
    if (strikes_) {
        std::vector<Range> annotations;
        if ((renderOptions & kTQRenderAnnotationMarkup) && (flags_ & kTQStrikeBoxMayContainAnnotations))
            annotations = d.annotationLevelsForObject(this);
        const bool content = renderOptions & kTQRenderContent;
        const bool overlays = renderOptions & kTQRenderEditorOverlays;
        {
            // Layers are painted from back to front: strike background, annotation fill, editor
            // background, text, annotation outline, editor foreground. State they change is
            // restored before the attachment draws.
            const TQGraphicsStateScope state(*context);
            if (content) {
                strikes_->drawStrikeBackgroundInContext(context, local, renderOptions, delegate);
                if (!annotations.empty())
                    drawAnnotationMarkupBackgroundRanges(annotations, context, local, renderOptions);
            }
            if (overlays) d.drawBackgroundForObject(this, context, renderOptions);
            strikes_->drawStrikeInContext(context, local, renderOptions, delegate);
            if (content && !annotations.empty())
                drawAnnotationMarkupForegroundRanges(annotations, context, local, renderOptions);
            if (overlays) d.drawForegroundForObject(this, context, renderOptions);
        }
        if (content && drawingAttachment_) drawingAttachment_->drawStrikeBoxAttachment(context);
    }
    // This stands outside the root strike test, so a box without text still draws its inlines.
    for (const Ref<TQWrappableInlineElementRendering>& w : wrappableInlines_) {
        const TQGraphicsStateScope state(*context);
        w->renderInRect(local, context, renderOptions, delegate);
    }
    d.didRenderContainer();
}

void TQStrikeBox::refreshRenderingOfRange(Range range) const {
    TQRenderingView* view = nullptr;
    const AffineTransform t = fetchTransformAndView(&view);
    Rect area{};
    for (Rect r : getSelectionRectsForRange(range, {true, true})) {
        // A caret has no width; at x 50 it becomes the strip from 49 to 51. This also matters
        // below, where zero width means that nothing has been gathered yet.
        if (r.size.width == 0) r = MakeRect(r.origin.x - 1, r.origin.y, 2, r.size.height);
        area = area.size.width == 0 ? r : RectUnion(area, r);
    }
    if (!view) return;
    // The area is in box coordinates until the transform takes it to the view's.
    view->setNeedsDisplayInRect(TQRectApplyAffineTransform(area, t));
}

}  // namespace kavrit
