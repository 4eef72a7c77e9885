// Drawing a rendered page and what it answers about points, locations and the texts it shows.

#include "strikes/TQRenderedPage.h"

#include "model/strings/TQDocumentPart.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

namespace {

// offset turns a point of an inner coordinate system into the outer one, given the inner origin;
// minus is the way back.
Point offset(Point p, Point by) { return {p.x + by.x, p.y + by.y}; }
Point minus(Point p, Point by) { return {p.x - by.x, p.y - by.y}; }

// Strictly inside the vertical extent.
bool strictlyWithinHeight(const Rect& r, double y) { return r.origin.y < y && y < r.origin.y + r.size.height; }

// Text in a floating element is addressed as the inside of an inline at plain location 0. The
// offset within the text box goes into offsetInsideInline, so inner offset 12 leaves the outer
// location at 0.
TQTextLocation textBoxLocation(std::uint64_t innerOffset) {
    TQTextLocation l = TQTextLocationMakePlain(0);
    l.inlineLocationType = TQInlineLocationType::TextBox;
    l.offsetInsideInline = innerOffset;
    return l;
}

}  // namespace

Ref<const TQDocumentPart> TQRenderedPage::headerPart() const {
    return TQDocumentPart::documentPartWithHeaderAtPageIndex(pageIndex_, pageType_, pageRangeStart_);
}

Ref<const TQDocumentPart> TQRenderedPage::footerPart() const {
    return TQDocumentPart::documentPartWithFooterAtPageIndex(pageIndex_, pageType_, pageRangeStart_);
}

// Keyed by the start of the page range and the identification, not by the page index as headers
// and footers are. Pages of one range therefore name the same part for the same identification.
Ref<const TQDocumentPart> TQRenderedPage::floatingElementPart(const TQFloatingElementRendering& element) const {
    return TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(pageRangeStart_, element.identification());
}

// Used both for the collected ranges and for the revision mark queries, so the two describe a
// header or footer by the same part and range.
Ref<TQDocumentTextRange> TQRenderedPage::hooterRange(const TQHooterColumn& frame,
                                                     Ref<const TQDocumentPart> part) const {
    return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        std::move(part), TQTextLocationRangeMakeFromNSRange(frame.logicalRange()));
}

// ---- drawing

void TQRenderedPage::renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t options,
                                  TQRenderingDelegate* delegate) const {
    if (!context) return;
    // d can be called without a null test. The child nodes are given the caller's pointer instead,
    // which may be null.
    TQRenderingDelegate& d = TQRenderingDelegate::orNone(delegate);
    const Rect paper = MakeRect(0, 0, pageBounds_.size.width, pageBounds_.size.height);
    // The dirty rectangle moves inward together with the context's translation. With the page at
    // (0, 800) and the content at (72, 72), a rectangle origin of (20, 850) becomes (20, 50) here
    // and (-52, -22) in contentRect below. A translation changed without its rectangle would make
    // nodes judge the wrong area.
    const Rect pageRect{minus(rect.origin, pageBounds_.origin), rect.size};

    {
        const TQGraphicsStateScope pageState(*context);
        context->translateCTM(pageBounds_.origin.x, pageBounds_.origin.y);
        if (options & kTQRenderBackgrounds) {
            // Exactly white paper is a case of its own: on screen the delegate's colour takes its
            // place, and elsewhere nothing is filled, leaving what is already beneath. Other
            // colours are painted in both cases.
            const bool white = backgroundColor_.Red == 1 && backgroundColor_.Green == 1 && backgroundColor_.Blue == 1;
            if (!white) {
                TQRGBColorSetFillColor(context, backgroundColor_, 1);
                context->fillRect(paper);
            } else if (options & kTQRenderOnScreen) {
                TQRGBColorSetFillColor(context, d.screenBackgroundColor(), 1);
                context->fillRect(paper);
            }
            if (backgroundImage_ && backgroundImage_ != TQPageBackgroundImage::nullImage())
                drawBackgroundImage(*backgroundImage_, paper, context);
        }

        {
            const TQGraphicsStateScope contentState(*context);
            context->translateCTM(contentBounds_.origin.x, contentBounds_.origin.y);
            // Guides appear only on screen and with backgrounds. They come before the text, so the
            // text lies over them.
            if ((options & kTQRenderBackgrounds) && (options & kTQRenderOnScreen)) {
                const std::uint32_t viewOptions = d.documentViewOptions();
                if (viewOptions & (kTQViewPageMargins | kTQViewHeaderAndFooterFrames))
                    drawFrameGuides(context, viewOptions,
                                    {.compactMode = (options & kTQRenderCompactView) != 0,
                                     .blockHeaderLine = (options & kTQRenderNoHeaderLine) != 0,
                                     .blockFooterLine = (options & kTQRenderNoFooterLine) != 0});
            }
            // The paper fill and the guides may have left their own colours on the context.
            // Without this reset, nodes that set no colour themselves would draw in the paper
            // colour or the guides' grey.
            context->setStrokeColor({0, 0, 0, 1});
            context->setFillColor({0, 0, 0, 1});
            const Rect contentRect{minus(pageRect.origin, contentBounds_.origin), rect.size};
            for (const Ref<TQRenderedFlachta>& f : flachtas_) {
                // One scope per band, so that state changed by one band does not carry over to the
                // next.
                const TQGraphicsStateScope flachtaState(*context);
                f->renderInRect(contentRect, context, options, delegate);
            }
            // The part reference lives until the call ends, so the delegate gets the same valid
            // pointer before and after the frame is drawn. Calls that announce a part must stay
            // paired with those that end it.
            auto drawHooter = [&](const TQHooterColumn& frame, const Ref<const TQDocumentPart>& part) {
                const TQGraphicsStateScope hooterState(*context);
                d.willRenderDocumentPart(part.get());
                frame.renderInRect(contentRect, context, options, delegate);
                d.didRenderDocumentPart(part.get());
            };
            if (headerFrame_) drawHooter(*headerFrame_, headerPart());
            if (footerFrame_) drawHooter(*footerFrame_, footerPart());
        }

        // The content scope has ended, so the context is back in page coordinates, in which the
        // elements' frames are given. List order is back to front; documentLocationAtPoint walks
        // it the other way.
        if ((options & (kTQRenderEditorOverlays | kTQRenderContent)) && !floatingElements_.empty())
            for (const Ref<TQFloatingElementRendering>& e : floatingElements_) {
                const Ref<const TQDocumentPart> part = floatingElementPart(*e);
                d.willRenderDocumentPart(part.get());
                e->renderInRect(pageRect, context, options, delegate);
                d.didRenderDocumentPart(part.get());
            }
        // The list is empty until renderGhostInlineIndicators or setIndexMarkIndicators fills it.
        // The indicators are an aid on screen and are left out of other output.
        if (options & kTQRenderOnScreen)
            for (const Ref<TQGhostInlineIndicator>& g : indexMarkIndicators_)
                g->renderInRect(pageRect, context, options, delegate);
    }

    // Anchors and links are set up only when content is drawn for something other than the screen.
    if ((options & kTQRenderContent) && !(options & kTQRenderOnScreen))
        setupPDFAnchorsAndLinksWithContext(context, {0, 0});
}

// ---- points

Ref<TQDocumentTextRange> TQRenderedPage::documentLocationAtPoint(Point point) const {
    const Point p = minus(point, pageBounds_.origin);
    // Walked from the end because the last element is drawn on top, so where two overlap, the
    // visible one answers.
    for (auto e = floatingElements_.rbegin(); e != floatingElements_.rend(); ++e) {
        const Rect frame = (*e)->frame();
        if (!frame.containsPoint(p)) continue;
        const Ref<const TQDocumentPart> part = floatingElementPart(**e);
        const TQStrikeContainer* textBox = (*e)->textBoxRendering();
        // An element without text still claims the point, with its whole part and no location
        // inside it, so the text underneath is not hit.
        if (!textBox) return TQDocumentTextRange::documentTextRangeWithDocumentPart(part);
        // The text box is asked relative to its frame: for a frame at (100, 200), page point (130,
        // 260) becomes (30, 60).
        const TQCharacterEdge edge = textBox->hitTestContainerPoint(minus(p, frame.origin));
        return TQDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(
            part, TQTextLocationEdgeMake(textBoxLocation(edge.fOffset), edge.fLeadingEdge));
    }
    return documentLocationIgnoringFloatersAtPoint(p);
}

Ref<TQDocumentTextRange> TQRenderedPage::documentLocationIgnoringFloatersAtPoint(Point point) const {
    const Point p = minus(point, contentBounds_.origin);
    // Only the height is compared, so a point in the side margin next to the header still belongs
    // to it. Header and footer are asked before the bands and win where they overlap. The frame
    // receives the point in content coordinates, not relative to its box.
    if (headerFrame_ && strictlyWithinHeight(headerFrame_->box(), p.y))
        return TQDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(
            headerPart(), headerFrame_->textLocationEdgeAtPoint(p));
    if (footerFrame_ && strictlyWithinHeight(footerFrame_->box(), p.y))
        return TQDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(
            footerPart(), footerFrame_->textLocationEdgeAtPoint(p));
    for (const Ref<TQRenderedFlachta>& f : flachtas_)
        if (strictlyWithinHeight(f->bounds(), p.y)) return f->documentLocationAtPoint(p);
    if (flachtas_.empty()) return {};
    const TQRenderedFlachta& last = *flachtas_.back();
    // A point below the last band is answered by that band, so the empty space under a short text
    // still leads to a location. Above the first band, or exactly on the edge between two bands,
    // the answer is null.
    if (p.y < last.bounds().origin.y) return last.documentLocationAtPoint(p);
    return {};
}

bool TQRenderedPage::pointForDocumentLocation(TQCaretPoint* caret, const TQDocumentTextRange& location) const {
    const TQDocumentPart* part = location.documentPart().get();
    if (!part) return false;
    TQCaretPoint inner;
    // Nodes are passed null when the caller wants no caret, and then only report whether they show
    // the location.
    TQCaretPoint* want = caret ? &inner : nullptr;
    // by is the node's origin in page coordinates. The caret is written only here, after a node
    // has found the location, so it keeps its old value when the method returns false.
    auto answer = [&](Point by) {
        if (caret) *caret = {offset(inner.point, by), inner.descent, inner.ascent};
        return true;
    };
    switch (part->type()) {
    case kDP_MainColumn:
    case kDP_Note:
        // The first band showing the location wins. Its caret is relative to the band: (10, 5) in
        // a band at (0, 450), with the content at (72, 72), becomes (82, 527).
        for (const Ref<TQRenderedFlachta>& f : flachtas_)
            if (f->pointForDocumentLocation(want, location))
                return answer(offset(f->bounds().origin, contentBounds_.origin));
        return false;
    case kDP_Header:
    case kDP_Footer: {
        // Header and footer parts carry a page index, and one made for another page is refused
        // even if this page has such a frame.
        if (part->pageIndex() != pageIndex_) return false;
        const TQHooterColumn* frame = (part->type() == kDP_Header ? headerFrame_ : footerFrame_).get();
        if (!frame || !frame->pointForTextLocation(want, location.location())) return false;
        return answer(offset(frame->box().origin, contentBounds_.origin));
    }
    case kDP_FloatingElement: {
        const TQFloatingElementRendering* element = floatingElementWithID(part->uniqueID());
        const TQStrikeContainer* textBox = element ? element->textBoxRendering() : nullptr;
        // The counterpart of textBoxLocation: the text box knows only its own text, so it is asked
        // for a plain location built from the fine offset.
        if (!textBox || !textBox->pointForTextLocation(want, TQTextLocationMakePlain(location.fineOffset())))
            return false;
        // The frame already stands in page coordinates, so the content origin is not added as it
        // is for bands and header or footer.
        return answer(element->frame().origin);
    }
    default: return false;
    }
}

// ---- what the page shows

TQDocumentTextRanges TQRenderedPage::collectTextRanges() const {
    TQDocumentTextRanges ranges;
    if (headerFrame_) ranges.push_back(hooterRange(*headerFrame_, headerPart()));
    for (const Ref<TQRenderedFlachta>& f : flachtas_) f->collectDocumentTextRanges(ranges);
    if (footerFrame_) ranges.push_back(hooterRange(*footerFrame_, footerPart()));
    for (const Ref<TQFloatingElementRendering>& e : floatingElements_) {
        const TQStrikeContainer* textBox = e->textBoxRendering();
        if (!textBox) continue;
        // The text box range is turned into a location inside the inline: location 5 and length 40
        // give a range of length 40 whose start has 5 as its inner offset. Elements without a text
        // box have no text and add nothing.
        const Range r = textBox->logicalRange();
        ranges.push_back(TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            floatingElementPart(*e), TQTextLocationRangeMake(r.length, textBoxLocation(r.location))));
    }
    return ranges;
}

// Each frame's marks are replaced by what the provider returns for the range that frame shows.
// Floating elements take no part, here or in clearRevisionMarks.
void TQRenderedPage::renderRevisionMarks(const TQRevisionMarksInfoProvider& provider) {
    if (headerFrame_)
        headerFrame_->setRevisionMarkRanges(
            provider.revisionMarksRangesForDocumentTextRange(*hooterRange(*headerFrame_, headerPart())));
    for (const Ref<TQRenderedFlachta>& f : flachtas_) f->renderRevisionMarks(provider);
    if (footerFrame_)
        footerFrame_->setRevisionMarkRanges(
            provider.revisionMarksRangesForDocumentTextRange(*hooterRange(*footerFrame_, footerPart())));
}

void TQRenderedPage::clearRevisionMarks() {
    if (headerFrame_) headerFrame_->setRevisionMarkRanges({});
    if (footerFrame_) footerFrame_->setRevisionMarkRanges({});
    for (const Ref<TQRenderedFlachta>& f : flachtas_) f->clearRevisionMarks();
}

void TQRenderedPage::renderGhostInlineIndicators() {
    // Collected into a new list that replaces the old one, so repeated calls do not pile up
    // indicators, and a page whose bands add none ends up with an empty list.
    TQGhostInlineIndicators indicators;
    const Point t = offset(pageBounds_.origin, contentBounds_.origin);
    for (const Ref<TQRenderedFlachta>& f : flachtas_) f->renderGhostInlineIndicators(t, indicators);
    indexMarkIndicators_ = std::move(indicators);
}

// Spelling marks, unlike revision marks, are also cleared in the floating elements.
void TQRenderedPage::clearSpellingMarksRendering() {
    if (headerFrame_) headerFrame_->clearSpellingMarksRendering();
    if (footerFrame_) footerFrame_->clearSpellingMarksRendering();
    for (const Ref<TQRenderedFlachta>& f : flachtas_) f->clearSpellingMarksRendering();
    for (const Ref<TQFloatingElementRendering>& e : floatingElements_) e->clearSpellingMarksRendering();
}

void TQRenderedPage::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                         TQRenderingDelegate* delegate) const {
    // t1 leads from page coordinates to the view and t2 from content coordinates. With no view
    // translation, a page at (0, 800) and the content at (72, 72), t1 is (0, 800) and t2 is (72,
    // 872). Floating elements need t1, the other nodes t2.
    const Point t1 = offset(viewTranslation, pageBounds_.origin);
    const Point t2 = offset(t1, contentBounds_.origin);
    if (footerFrame_) footerFrame_->addViewFeatureZones(zones, t2, delegate);
    if (headerFrame_) headerFrame_->addViewFeatureZones(zones, t2, delegate);
    for (const Ref<TQRenderedFlachta>& f : flachtas_) f->addViewFeatureZones(zones, t2, delegate);
    for (const Ref<TQFloatingElementRendering>& e : floatingElements_) e->addViewFeatureZones(zones, t1, delegate);
}

void TQRenderedPage::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const {
    // The bands stand in content coordinates, so the content origin is added to the caller's
    // translation before they are asked. Header and footer are not asked.
    const Point t = offset(translation, contentBounds_.origin);
    for (const Ref<TQRenderedFlachta>& f : flachtas_) f->setupPDFAnchorsAndLinksWithContext(context, t);
    for (const Ref<TQFloatingElementRendering>& e : floatingElements_)
        e->setupPDFAnchorsAndLinksWithContext(context, {0, 0});
}

}  // namespace kavrit
