/*
 * Hosts one strike tree in a rectangle and links it to the view, to selection and to nested
 * containers such as table cells and text boxes. The root strike and the wrappable inlines are
 * placed in the box's local coordinates, which begin at its origin. A click is tried on the
 * wrappable inlines, then on the strikes, and then handed to the glypher of the strike found,
 * which may pass it on to another container. pointForTextLocation goes the other way, from a text
 * location to a caret point, and adds back the origins that hit testing takes off.
 */
#include "strikes/TQStrikeBox.h"

#include "strikes/TQCGStrike.h"

#include "base/Log.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// The inverse; a transform that cannot be inverted leaves points as they are.
AffineTransform inverted(const AffineTransform& t) {
    // The inverse's translation is the old one sent through the inverted linear part and negated:
    // a scale of 2 with tx 10 becomes 0.5 with tx -5, so 16 goes back to 3. A determinant of 0
    // would divide by zero, and the finite test stops overflow and NaN.
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0 || !std::isfinite(det)) return {};
    const double a = t.d / det, b = -t.b / det, c = -t.c / det, d = t.a / det;
    return {a, b, c, d, -(a * t.tx + c * t.ty), -(b * t.tx + d * t.ty)};
}

// Moves a point from a nested element's coordinates to the enclosing ones, given the element's
// origin there; offsetBack undoes it.
Point offsetBy(Point p, Point by) { return {p.x + by.x, p.y + by.y}; }
Point offsetBack(Point p, Point by) { return {p.x - by.x, p.y - by.y}; }

}  // namespace

// A null strike, or one that isn't a glyph run, gives null. Callers therefore pass the result of
// strikeAtOffset straight in and test just the end of the chain.
const TQGlypher* TQStrikeGlypher(const TQStrike* strike) {
    const auto* run = dynamic_cast<const TQCGStrike*>(strike);
    return run ? &run->glypher() : nullptr;
}

// A null glypher, or one without the kind interface, counts as other, so kinds can be compared
// without a null test first.
TQRenderGlypherKind TQRenderGlypherKindOf(const TQGlypher* glypher) {
    const auto* source = dynamic_cast<const TQRenderGlypherKindSource*>(glypher);
    return source ? source->renderGlypherKind() : TQRenderGlypherKind::other;
}

// The bar is 2 wide and starts 7 left of the rectangle: for a rectangle at x 100 it covers 93 to
// 95, which leaves a gap of 5. The rectangle's width plays no part.
Rect RevisionMarksRect(const Rect& rect) { return MakeRect(rect.origin.x - 7, rect.origin.y, 2, rect.size.height); }

// ---- construction

TQStrikeBox::TQStrikeBox(const Rect& box, Ref<TQStrike> strikes, TQWrappableInlines wrappableInlines,
                         std::uint8_t flags)
    : flags_(flags), box_(box), strikes_(std::move(strikes)) {
    if (strikes_) {
        strikes_->setRenderingContainer(this);
        // With y up, this puts the top of the strikes at the top of the box: strikes 30 high in a
        // box 100 high get y 70. Strikes taller than the box get a negative y and reach below it.
        strikes_->translateTo(0, box_.size.height - strikes_->advance().height);
    }
    if (!wrappableInlines.empty()) setWrappableInlines(std::move(wrappableInlines));
}

TQStrikeBox::~TQStrikeBox() {
    // The tree is held by reference and may by now be attached to another box, so the link is
    // cleared only while it still points here.
    if (strikes_ && strikes_->renderingContainer() == this) strikes_->setRenderingContainer(nullptr);
    for (const Ref<TQWrappableInlineElementRendering>& w : wrappableInlines_)
        w->setStrikeAndRenderingContainer(nullptr);
}

// The old tree is unlinked before the new one is linked, so passing the same tree again leaves it
// linked. Unlike the constructor, this doesn't place the tree: it keeps the origin it came with,
// and a later setBoxHeight with an unchanged height returns early without placing it.
void TQStrikeBox::replaceStrikes(Ref<TQStrike> strikes) {
    if (strikes_ && strikes_->renderingContainer() == this) strikes_->setRenderingContainer(nullptr);
    strikes_ = std::move(strikes);
    if (strikes_) strikes_->setRenderingContainer(this);
}

void TQStrikeBox::setWrappableInlines(TQWrappableInlines inlines) {
    wrappableInlines_ = std::move(inlines);
    for (const Ref<TQWrappableInlineElementRendering>& w : wrappableInlines_) w->setStrikeAndRenderingContainer(this);
}

void TQStrikeBox::setBoxHeight(double height) {
    const double old = box_.size.height;
    if (height == old) return;
    // Content hangs from the top, so a new height moves it. The strikes are placed from the new
    // height, the inlines shifted by the difference: growing from 100 to 120 puts strikes 30 high
    // at y 90 and lifts an inline from y 60 to 80.
    if (strikes_) strikes_->translateTo(0, height - strikes_->advance().height);
    for (const Ref<TQWrappableInlineElementRendering>& w : wrappableInlines_) {
        const Rect f = w->frame();
        w->setFrameOrigin({f.origin.x, f.origin.y + (height - old)});
    }
    box_.size.height = height;
}

// Lowers the height without moving strikes or inlines, unlike setBoxHeight, so content near the
// old top can lie above the new one. A greater height changes nothing.
void TQStrikeBox::limitBoxHeight(double height) {
    if (height < box_.size.height) box_.size.height = height;
}

// ---- offsets and lookups

std::uint64_t TQStrikeBox::logicalOffset() const { return strikes_ ? strikes_->logicalOffset() : 0; }
std::uint64_t TQStrikeBox::logicalLength() const { return strikes_ ? strikes_->logicalLength() : 0; }
Range TQStrikeBox::logicalRange() const { return strikes_ ? strikes_->logicalRange() : Range{}; }

const TQStrike* TQStrikeBox::strikeAtOffset(std::uint64_t offset) const {
    return strikes_ ? strikes_->strikeAtOffset(offset) : nullptr;
}

const TQStrike* TQStrikeBox::lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                                std::int64_t& lengthCorrection) const {
    // Both corrections are written before the lookup, so the caller can read them even when the
    // answer is null.
    offsetCorrection = 0;
    lengthCorrection = 0;
    return strikes_ ? strikes_->lineStrikeAtOffset(offset) : nullptr;
}

// Searches by the offset of the inline's placeholder character in the text; if two inlines share
// an offset, the first in the list is answered.
const TQWrappableInlineElementRendering* TQStrikeBox::wrappableInlineForOffset(std::uint64_t offset) const {
    for (const Ref<TQWrappableInlineElementRendering>& w : wrappableInlines_)
        if (w->offset() == offset) return w.get();
    return nullptr;
}

namespace {

// The inline a strike's chunk belongs to: its kind and identity; other for plain text.
struct InlineOfStrike {
    TQInlineTextSegment::Kind kind = TQInlineTextSegment::Kind::other;
    // Compared by address alone, to tell two neighbouring inlines of the same kind apart.
    const void* identity = nullptr;
};

InlineOfStrike inlineOf(const TQStrike* strike) {
    const TQGlypher* g = TQStrikeGlypher(strike);
    if (TQRenderGlypherKindOf(g) != TQRenderGlypherKind::inlineTextSegment) return {};
    const auto* segment = dynamic_cast<const TQInlineTextSegment*>(g);
    if (!segment) return {};
    // Kinds left to the default, such as reference and storyPoint, come back as other, so
    // findInlineEndOffset doesn't extend over them.
    switch (segment->segmentKind()) {
    case TQInlineTextSegment::Kind::autotitle:
    case TQInlineTextSegment::Kind::citation:
    case TQInlineTextSegment::Kind::hyperlink: return {segment->segmentKind(), segment->inlineIdentity()};
    default: return {};
    }
}

}  // namespace

// An inline may be split into several strikes, for instance by a line break, so this steps from
// strike to strike until the kind or identity changes. Strikes of length 4 and 3 from offset 10
// give 17. The offset has to be the first character of its strike, since the strike's whole length
// is added to it.
std::uint64_t TQStrikeBox::findInlineEndOffset(std::uint64_t offset) const {
    const TQStrike* strike = strikeAtOffset(offset);
    const InlineOfStrike first = inlineOf(strike);
    // A null strike leaves here too, since it has no glypher and so counts as other; that is why
    // strike can be dereferenced below. An answer equal to offset tells the caller there is no
    // such inline.
    if (first.kind == TQInlineTextSegment::Kind::other) return offset;
    // Every strike found holds a character, so each step advances.
    std::uint64_t o = offset + strike->logicalLength();
    const std::uint64_t end = logicalEnd();
    while (o < end) {
        const TQStrike* next = strikeAtOffset(o);
        if (!next || next->logicalLength() == 0) break;
        const InlineOfStrike other = inlineOf(next);
        if (other.kind != first.kind || other.identity != first.identity) break;
        o += next->logicalLength();
    }
    return o;
}

// ---- geometry and transforms

AffineTransform TQStrikeBox::fetchTransformAndView(TQRenderingView** view) const {
    // Written first, so that a box without a super container answers a null view and not whatever
    // the caller's variable held.
    if (view) *view = nullptr;
    if (!superContainer_) {
        TQLog_imp(1, QStringLiteral("%1: called while superContainer==nil"),
                  QStringLiteral("-[TQStrikeBox fetchTransformAndView:]"));
        // The default transform leaves points unchanged, where TQStrike answers all zeros in the
        // same situation.
        return {};
    }
    // Starts null because a container may return without writing the view, as TQStrike does when
    // it has no rendering container.
    TQRenderingView* own = nullptr;
    const AffineTransform t = superContainer_->fetchTransformAndView(&own);
    if (view) *view = own;
    // A local point is shifted by the box's origin first and then carried outward by the super
    // container's transform.
    return TQTransformTranslate(t, box_.origin.x, box_.origin.y);
}

// Does the full walk up the containers and drops the transform, so without a super container it
// logs the same line as fetchTransformAndView.
TQRenderingView* TQStrikeBox::getView() const {
    TQRenderingView* view = nullptr;
    fetchTransformAndView(&view);
    return view;
}

// Without a super container the answer is 0 with no log line, unlike TQStrike::pageIndex.
std::uint64_t TQStrikeBox::pageIndex() const { return superContainer_ ? superContainer_->pageIndex() : 0; }

// A container without its own view converts through the window (the null view).
Point TQWindowedPointFromView(const TQStrikeContainer& container, Point point, const TQRenderingView* view) {
    TQRenderingView* own = nullptr;
    const AffineTransform t = container.fetchTransformAndView(&own);
    // The point has to be in the container's own view before the inverse transform means anything,
    // so the view conversion comes first. Equal views, both null included, need no conversion.
    // That test also covers the last branch: when own is null and differs from view, view can't be
    // null.
    if (view != own) point = own ? own->convertPointFromView(point, view) : view->convertPointToView(point, nullptr);
    return inverted(t).apply(point);
}

Point TQWindowedPointToView(const TQStrikeContainer& container, Point point, const TQRenderingView* view) {
    TQRenderingView* own = nullptr;
    const AffineTransform t = container.fetchTransformAndView(&own);
    // The steps of TQWindowedPointFromView in reverse: out of the container's coordinates first,
    // then from its own view, or from the window, to the view asked for.
    point = t.apply(point);
    if (view != own) point = own ? own->convertPointToView(point, view) : view->convertPointFromView(point, nullptr);
    return point;
}

Rect TQWindowedRectFromView(const TQStrikeContainer& container, const Rect& rect, const TQRenderingView* view) {
    TQRenderingView* own = nullptr;
    const AffineTransform t = container.fetchTransformAndView(&own);
    Rect r = rect;
    if (view != own) r = own ? own->convertRectFromView(r, view) : view->convertRectToView(r, nullptr);
    // The result is a bounding box, so under a rotation that isn't a multiple of a right angle, a
    // rectangle converted to a view and back comes out larger.
    return TQRectApplyAffineTransform(r, inverted(t));
}

Rect TQWindowedRectToView(const TQStrikeContainer& container, const Rect& rect, const TQRenderingView* view) {
    TQRenderingView* own = nullptr;
    const AffineTransform t = container.fetchTransformAndView(&own);
    // Going through the four corners keeps width and height non-negative even when the transform
    // flips an axis.
    Rect r = TQRectApplyAffineTransform(rect, t);
    if (view != own) r = own ? own->convertRectToView(r, view) : view->convertRectFromView(r, nullptr);
    return r;
}

Point TQStrikeBox::transPointFromView(Point point, const TQRenderingView* view) const {
    return TQWindowedPointFromView(*this, point, view);
}
Point TQStrikeBox::transPointToView(Point point, const TQRenderingView* view) const {
    return TQWindowedPointToView(*this, point, view);
}
Rect TQStrikeBox::transRectFromView(const Rect& rect, const TQRenderingView* view) const {
    return TQWindowedRectFromView(*this, rect, view);
}
Rect TQStrikeBox::transRectToView(const Rect& rect, const TQRenderingView* view) const {
    return TQWindowedRectToView(*this, rect, view);
}

// ---- caret and selection

std::vector<Rect> TQStrikeBox::rootSelectionRegion(Range range, TQSelectionRegionOptions options) const {
    // The box is the root strike's parent, so the rectangles are in the box's local coordinates.
    return strikes_ ? strikes_->getSelectionRegion(range, options) : std::vector<Rect>{};
}

// Used below to find where a nested element stands, by taking the rectangle's origin. A range that
// has no rectangle gives a default Rect instead of an error.
Rect TQStrikeBox::firstRootRect(Range range, TQSelectionRegionOptions options) const {
    const std::vector<Rect> rects = rootSelectionRegion(range, options);
    return rects.empty() ? Rect{} : rects.front();
}

std::vector<Rect> TQStrikeBox::getSelectionRectsForRange(Range range, TQSelectionRegionOptions options) const {
    return rootSelectionRegion(range, options);
}

Point TQStrikeBox::getGlyphOriginAtOffset(std::uint64_t offset) const {
    // Asks for one character, as an empty range would mean a caret, and without unified height, so
    // that the origin is the glyph's and not the line's.
    const std::vector<Rect> rects = getSelectionRectsForRange(MakeRange(offset, 1), {true, false});
    return rects.empty() ? Point{} : rects.front().origin;
}

// Handles a plain location itself. For a table cell, a text-like inline or a text box, the nested
// element answers in its own coordinates and the result is shifted by that element's origin here.
// False means no caret was found, and *caret is then left as it was. A null caret just tests
// whether there is one.
bool TQStrikeBox::pointForTextLocation(TQCaretPoint* caret, TQTextLocation location) const {
    // Ascent and descent are lengths, so the shift applies to the point alone. The constant true
    // lets a branch end with this call.
    auto moved = [&](const TQCaretPoint& inner, Point by) {
        if (caret) *caret = {offsetBy(inner.point, by), inner.descent, inner.ascent};
        return true;
    };
    if (TQTextLocationIsPlainLocation(location)) {
        const std::uint64_t f = TQTextLocationGetFineOffset(location);
        // The same caret is asked for twice: with unified height it spans the line, without it the
        // glyph. The glyph's origin splits the line's height: a line from y 10 to 30 with a glyph
        // origin at 14 gives descent 4 and ascent 16.
        const std::vector<Rect> unified = getSelectionRectsForRange(MakeRange(f, 0), {true, true});
        if (unified.empty()) return false;
        const std::vector<Rect> glyphs = getSelectionRectsForRange(MakeRange(f, 0), {true, false});
        const Rect a = unified.front();
        const Rect b = glyphs.empty() ? Rect{} : glyphs.front();
        if (caret) *caret = {a.origin, b.origin.y - a.origin.y, a.maxY() - b.origin.y};
        return true;
    }
    if (TQTextLocationInTableCell(location)) {
        const std::uint64_t t = TQTextLocationGetTableOffset(location);
        // A location whose table lies outside this box's characters is refused before its offset
        // is used for a lookup.
        if (!TQTextLocationInRootRange(logicalRange(), location)) return false;
        const auto* table = dynamic_cast<const TQRenderedTableGlypher*>(TQStrikeGlypher(strikeAtOffset(t)));
        if (!table || TQRenderGlypherKindOf(TQStrikeGlypher(strikeAtOffset(t))) != TQRenderGlypherKind::renderedTable)
            return false;
        TQCaretPoint inner;
        // The table part is taken off the location, so the cell gets one in its own terms;
        // deepHitTestTableAtOffset does the packing.
        if (!table->pointForTextLocationInCell(&inner, TQTextLocationMakeByUnpackingTableCell(location),
                                               TQTextLocationGetCellIndex(location)))
            return false;
        return moved(inner, firstRootRect(MakeRange(t, 1), {true, false}).origin);
    }
    const TQInlineLocationType type = TQTextLocationInlineType(location);
    const std::uint64_t f = TQTextLocationGetFineOffset(location);
    if (type == TQInlineLocationType::Autotitle || type == TQInlineLocationType::Citation ||
        type == TQInlineLocationType::Hyperlink) {
        // An inline may begin before this box: with the inline at 90 and the box starting at 100,
        // the walk starts at 100, the first character the box holds.
        std::uint64_t v = std::max(TQTextLocationGetInlineOffset(location), logicalOffset());
        const std::uint64_t w = findInlineEndOffset(v);
        if (v >= w) return false;
        while (true) {
            const TQStrike* strike = strikeAtOffset(v);
            const auto* segment = dynamic_cast<const TQInlineTextSegment*>(TQStrikeGlypher(strike));
            if (!segment) return false;
            // Two numberings meet here: v counts in the box's text, f and chunk in the text of the
            // inline.
            const Range chunk = segment->logicalRange();
            // Later chunks lie further on in the inline's text, so an f before this chunk belongs
            // to a part this box doesn't show.
            if (f < chunk.location) return false;
            // The chunk is half-open, so an f where two chunks meet is answered by the second, at
            // its start.
            if (chunk.contains(f)) {
                TQCaretPoint inner;
                if (!segment->pointForTextLocation(&inner, TQTextLocationMakePlain(f))) return false;
                return moved(inner, firstRootRect(MakeRange(v, 1), {true, false}).origin);
            }
            v += strike->logicalLength();
            // A strike of length 0 would leave v where it is and the loop would not end.
            if (v >= w || strike->logicalLength() == 0) return false;
        }
    }
    if (type == TQInlineLocationType::TextBox) {
        const std::uint64_t o = TQTextLocationGetInlineOffset(location);
        const TQGlypher* g = TQStrikeGlypher(strikeAtOffset(o));
        const TQRenderGlypherKind kind = TQRenderGlypherKindOf(g);
        // The text holds just a placeholder character for a text box that text wraps around; the
        // content belongs to the wrappable inline with the same offset, and its frame gives the
        // shift.
        if (kind == TQRenderGlypherKind::wrappablePlaceholder) {
            const TQWrappableInlineElementRendering* w = wrappableInlineForOffset(o);
            const TQStrikeContainer* textBox = w ? w->textBoxRendering() : nullptr;
            TQCaretPoint inner;
            if (textBox && textBox->pointForTextLocation(&inner, TQTextLocationMakePlain(f)))
                return moved(inner, w->frame().origin);
            // If the text box gives no caret, the search goes on with the location around it, so
            // the caret can still land in the outer text.
            return pointForTextLocation(caret, TQTextLocationStepOutOfInline(location));
        }
        const auto* textBox = dynamic_cast<const TQStrikeContainer*>(g);
        // A text box set in the line is glypher and container in one, and stands where its single
        // character at o stands.
        if (kind == TQRenderGlypherKind::textBox && textBox) {
            TQCaretPoint inner;
            if (!textBox->pointForTextLocation(&inner, TQTextLocationMakePlain(f))) return false;
            return moved(inner, firstRootRect(MakeRange(o, 1), {true, false}).origin);
        }
        return false;
    }
    return false;
}

// ---- hit testing

TQCharacterEdge TQStrikeBox::hitTestContainer(Point point, bool adjustForClick) const {
    return strikes_ ? strikes_->hitTestStrike(pixelToLocalPixel(point), adjustForClick) : TQCharacterEdge{};
}

// The point is already local, so the box's origin isn't taken off as in hitTestContainer. Callers
// that have subtracted a frame's origin themselves, as for wrapping text boxes, need this one.
TQCharacterEdge TQStrikeBox::hitTestContainerPoint(Point point) const {
    return strikes_ ? strikes_->hitTestStrike(point, true) : TQCharacterEdge{};
}

TQTextLocationEdge TQStrikeBox::textLocationEdgeAtPoint(Point point) const {
    // Not just a dummy: a null result changes how deepHitTestTableAtOffset asks the table, so the
    // location is found in the same way as for a caller that wants the table details.
    TQTableHitTestResult scratch;
    return deepHitTestContainer(point, &scratch, nullptr);
}

// The common fallback: the edge becomes a plain location in this box, and a miss keeps its offset
// of all ones.
TQTextLocationEdge TQStrikeBox::plainLocationEdge(TQCharacterEdge edge,
                                                  const TQStrikeContainer** mostDeepContainer) const {
    if (mostDeepContainer) *mostDeepContainer = this;
    return TQTextLocationEdgeMake(TQTextLocationMakePlain(edge.fOffset), edge.fLeadingEdge);
}

// Works from the top layer down and answers the innermost location it can name. Where a table or a
// text segment yields nothing, the plain edge e is answered instead, so the click still lands in
// the text. tableResult is filled in just for a table of this box; tables nested in its cells are
// asked without it.
TQTextLocationEdge TQStrikeBox::deepHitTestContainer(Point point, TQTableHitTestResult* tableResult,
                                                     const TQStrikeContainer** mostDeepContainer) const {
    const Point p = pixelToLocalPixel(point);
    auto inBox = [&](TQTextLocation location, bool leading) {
        if (mostDeepContainer) *mostDeepContainer = this;
        return TQTextLocationEdgeMake(location, leading);
    };

    // 1. Wrappable inlines lie over the text.
    for (const Ref<TQWrappableInlineElementRendering>& w : wrappableInlines_) {
        // Where frames overlap, the inline earlier in the list takes the click.
        const Rect frame = w->frame();
        if (!frame.containsPoint(p)) continue;
        if (const TQStrikeContainer* textBox = w->textBoxRendering()) {
            const TQCharacterEdge edge = textBox->hitTestContainerPoint(offsetBack(p, frame.origin));
            if (mostDeepContainer) *mostDeepContainer = textBox;
            // The two offsets are kept apart: character 5 of a text box whose placeholder stands
            // at 40 becomes a TextBox location with fine offset 5 and inline offset 40.
            return TQTextLocationEdgeMake(TQTextLocationMakeByMakingInline(TQInlineLocationType::TextBox, edge.fOffset,
                                                                           TQTextLocationMakePlain(w->offset())),
                                          edge.fLeadingEdge);
        }
        return inBox(TQTextLocationMakeWrappableInline(w->offset()), true);
    }

    // 2. The text under the point.
    if (!strikes_) return plainLocationEdge({0, true}, mostDeepContainer);
    const TQCharacterEdge e = strikes_->hitTestStrike(p, true);
    // A miss is all ones and no character, so it has to leave before the offset arithmetic and the
    // lookup.
    if (e.fOffset == kTQStrikeMiss) return plainLocationEdge(e, mostDeepContainer);
    const std::uint64_t r = TQCharacterEdgeGetRealOffset(e);
    // strikeAtOffset is then asked just for characters the strikes hold.
    if (!strikes_->logicalRange().contains(r)) return plainLocationEdge(e, mostDeepContainer);
    const TQStrike* strike = strikeAtOffset(r);
    const TQGlypher* g = TQStrikeGlypher(strike);
    const TQRenderGlypherKind kind = TQRenderGlypherKindOf(g);
    const bool inside = MakeRect(0, 0, box_.size.width, box_.size.height).containsPoint(p);

    // 3. Tables.
    if (kind == TQRenderGlypherKind::renderedTable) {
        const TQTextLocationEdge found = deepHitTestTableAtOffset(r, p, mostDeepContainer, tableResult);
        // The table reports nothing when the point hits no part of it or no cell; the edge beside
        // the table's character is used then.
        if (!TQTextLocationNotFound(found.location)) return found;
        return plainLocationEdge(e, mostDeepContainer);
    }

    // 4. Inline elements that are not text segments.
    if (kind != TQRenderGlypherKind::inlineTextSegment) {
        // A strike without a glypher also has a kind of other than a segment, so this has to
        // precede the read of the flags.
        if (!g) return plainLocationEdge(e, mostDeepContainer);
        const std::uint32_t flags = g->glypherFlags(nullptr);
        const TQTextLocation plain = TQTextLocationMakePlain(r);
        // Custom inlines and note references keep the side that was hit in the fine offset, 0
        // before and 1 after, while the edge they return is leading in both cases.
        const std::uint64_t trailing = e.fLeadingEdge ? 0 : 1;
        // The order of these tests decides between them: a graphic object that is also flagged as
        // a custom inline is answered as an inline element. A text box is picked out so that the
        // click goes on into its text.
        if (flags & kTQGlypherGraphicObjectRendering) {
            if (kind == TQRenderGlypherKind::textBox && dynamic_cast<const TQStrikeContainer*>(g))
                return deepHitTestInlineTextBoxAtOffset(r, p, mostDeepContainer);
            return inBox(TQTextLocationMakeInlineElement(r), true);
        }
        if (kind == TQRenderGlypherKind::bookmark)
            return inBox(TQTextLocationMakeByMakingInline(TQInlineLocationType::Bookmark, 0, plain), true);
        if (flags & kTQGlypherCustomInlineRendering)
            return inBox(TQTextLocationMakeByMakingInline(TQInlineLocationType::CustomInline, trailing, plain), true);
        if (kind == TQRenderGlypherKind::noteSymbol)
            return inBox(TQTextLocationMakeByMakingInline(TQInlineLocationType::NoteReference, trailing, plain), true);
        return plainLocationEdge(e, mostDeepContainer);
    }

    // 5. Inline text segments: a click left of the frame at the leading edge of an inline's first
    // chunk places the caret before the inline.
    const auto* segment = dynamic_cast<const TQInlineTextSegment*>(g);
    // offsetInModel is 0 for the first chunk, so a chunk that continues an inline on a new line is
    // entered even from outside the frame.
    if (!segment || !(inside || !e.fLeadingEdge || segment->offsetInModel() != 0))
        return plainLocationEdge(e, mostDeepContainer);
    // The helpers need the first character of the strike. On a trailing edge r is its last: a
    // strike of length 5 hit at 24 gives 24 + 1 - 5 = 20.
    const std::uint64_t s = e.fLeadingEdge ? r : r + 1 - strike->logicalLength();
    TQTextLocationEdge found = TQTextLocationEdgeMake(TQTextLocationMakePlain(kNotFound), true);
    const TQStrikeContainer* container = nullptr;
    switch (segment->segmentKind()) {
    case TQInlineTextSegment::Kind::autotitle: found = deepHitTestAutotitleAtOffset(s, p, &container); break;
    case TQInlineTextSegment::Kind::citation: found = deepHitTestCitationAtOffset(s, p, &container); break;
    case TQInlineTextSegment::Kind::hyperlink: found = deepHitTestHyperlinkAtOffset(s, p, &container); break;
    case TQInlineTextSegment::Kind::reference: found = deepHitTestReferenceAtOffset(s, p, &container); break;
    case TQInlineTextSegment::Kind::storyPoint:
        // When not expanded, found keeps its initial not-found value and the plain edge is
        // answered.
        if (segment->expanded()) found = deepHitTestStoryPointAtOffset(s, p, &container);
        break;
    case TQInlineTextSegment::Kind::other: break;
    }
    if (TQTextLocationNotFound(found.location)) return plainLocationEdge(e, mostDeepContainer);
    // Held in a local until now, so a container from a helper whose answer is dropped doesn't
    // reach the caller.
    if (mostDeepContainer) *mostDeepContainer = container;
    return found;
}

// Shared by the four thin wrappers below, which differ just in type. The offset has to be the
// first character of the segment's strike, because both the anchor and the rectangle are worked
// out from it.
TQTextLocationEdge TQStrikeBox::deepHitTestSegmentAtOffset(std::uint64_t offset, Point localPoint,
                                                           const TQStrikeContainer** mostDeepContainer,
                                                           TQInlineLocationType type) const {
    const TQStrike* strike = strikeAtOffset(offset);
    const auto* segment = dynamic_cast<const TQInlineTextSegment*>(TQStrikeGlypher(strike));
    if (!segment) return TQTextLocationEdgeMake(TQTextLocationMakePlain(kNotFound), true);
    // Anchors the location at the inline's first character, so its chunks agree: a chunk at 130
    // that starts 30 characters into the inline gives 100. pointForTextLocation starts its walk
    // from this anchor.
    const std::uint64_t root = offset - segment->offsetInModel();
    TQCharacterEdge edge{kNotFound, true};
    // An autotitle without a title range has no text to hit, so edge keeps kNotFound as its fine
    // offset.
    const bool noTitle = type == TQInlineLocationType::Autotitle && segment->titleRange().location == kTQStrikeMiss;
    if (!noTitle) {
        // The rectangle covers the whole strike; its origin turns the box's point into the
        // segment's own coordinates.
        const Rect rect = firstRootRect(MakeRange(offset, strike->logicalLength()), {false, false});
        edge = segment->hitTestContainer(offsetBack(localPoint, rect.origin), true);
    }
    // Names the segment's own container when there is one. A cross reference stays with this box
    // even then.
    if (mostDeepContainer)
        *mostDeepContainer = type == TQInlineLocationType::CrossReference || !segment->segmentStrikeContainer()
                                 ? static_cast<const TQStrikeContainer*>(this)
                                 : segment->segmentStrikeContainer();
    const TQTextLocation location =
        type == TQInlineLocationType::Autotitle
            ? TQTextLocationMakeAutotitle(root, edge.fOffset)
            : TQTextLocationMakeByMakingInline(type, edge.fOffset, TQTextLocationMakePlain(root));
    return TQTextLocationEdgeMake(location, edge.fLeadingEdge);
}

TQTextLocationEdge TQStrikeBox::deepHitTestAutotitleAtOffset(std::uint64_t offset, Point localPoint,
                                                             const TQStrikeContainer** mostDeepContainer) const {
    return deepHitTestSegmentAtOffset(offset, localPoint, mostDeepContainer, TQInlineLocationType::Autotitle);
}

TQTextLocationEdge TQStrikeBox::deepHitTestCitationAtOffset(std::uint64_t offset, Point localPoint,
                                                            const TQStrikeContainer** mostDeepContainer) const {
    return deepHitTestSegmentAtOffset(offset, localPoint, mostDeepContainer, TQInlineLocationType::Citation);
}

TQTextLocationEdge TQStrikeBox::deepHitTestHyperlinkAtOffset(std::uint64_t offset, Point localPoint,
                                                             const TQStrikeContainer** mostDeepContainer) const {
    return deepHitTestSegmentAtOffset(offset, localPoint, mostDeepContainer, TQInlineLocationType::Hyperlink);
}

TQTextLocationEdge TQStrikeBox::deepHitTestReferenceAtOffset(std::uint64_t offset, Point localPoint,
                                                             const TQStrikeContainer** mostDeepContainer) const {
    return deepHitTestSegmentAtOffset(offset, localPoint, mostDeepContainer, TQInlineLocationType::CrossReference);
}

// A story point is answered as a whole, with fine offset 0 and a leading edge wherever it was hit,
// so the point isn't used.
TQTextLocationEdge TQStrikeBox::deepHitTestStoryPointAtOffset(std::uint64_t offset, Point,
                                                              const TQStrikeContainer** mostDeepContainer) const {
    const auto* segment = dynamic_cast<const TQInlineTextSegment*>(TQStrikeGlypher(strikeAtOffset(offset)));
    if (!segment) return TQTextLocationEdgeMake(TQTextLocationMakePlain(kNotFound), true);
    if (mostDeepContainer) *mostDeepContainer = this;
    return TQTextLocationEdgeMake(
        TQTextLocationMakeByMakingInline(TQInlineLocationType::StoryPoint, 0,
                                         TQTextLocationMakePlain(offset - segment->offsetInModel())),
        true);
}

TQTextLocationEdge TQStrikeBox::deepHitTestInlineTextBoxAtOffset(std::uint64_t offset, Point localPoint,
                                                                 const TQStrikeContainer** mostDeepContainer) const {
    const auto* textBox = dynamic_cast<const TQStrikeContainer*>(TQStrikeGlypher(strikeAtOffset(offset)));
    if (!textBox) return TQTextLocationEdgeMake(TQTextLocationMakePlain(kNotFound), true);
    const Rect rect = firstRootRect(MakeRange(offset, 1), {false, false});
    // The rectangle's origin gives a point in the coordinates around the text box;
    // hitTestContainer goes on from there to local ones, unlike hitTestContainerPoint.
    const TQCharacterEdge edge = textBox->hitTestContainer(offsetBack(localPoint, rect.origin), true);
    if (mostDeepContainer) *mostDeepContainer = textBox;
    return TQTextLocationEdgeMake(
        TQTextLocationMakeByMakingInline(TQInlineLocationType::TextBox, edge.fOffset, TQTextLocationMakePlain(offset)),
        edge.fLeadingEdge);
}

TQTextLocationEdge TQStrikeBox::deepHitTestTableAtOffset(std::uint64_t offset, Point localPoint,
                                                         const TQStrikeContainer** mostDeepContainer,
                                                         TQTableHitTestResult* tableResult) const {
    // Stands for no table at the offset, no part hit or no cell at the index. The caller turns it
    // into a plain edge.
    const TQTextLocationEdge notFound = TQTextLocationEdgeMake(TQTextLocationMakePlain(kNotFound), true);
    const auto* table = dynamic_cast<const TQRenderedTableGlypher*>(TQStrikeGlypher(strikeAtOffset(offset)));
    if (!table) return notFound;
    const Rect rect = firstRootRect(MakeRange(offset, 1), {true, false});
    const Point q = offsetBack(localPoint, rect.origin);
    // The second argument is true when no result is wanted. The call for a cell below passes null
    // down, so a table nested in a cell is tested that way.
    const TQTableHitTestResult hit = table->hitTestTable(q, tableResult == nullptr);
    if (hit.tablePart == kTQTablePartNone) return notFound;
    const TQStrikeBox* cell = table->cellAtIndex(hit.cellIndex);
    if (!cell) return notFound;
    // Written after the checks, so a failed hit leaves the caller's result as it was.
    if (tableResult) *tableResult = hit;
    if (hit.tablePart == kTQTablePartCell) {
        // The grid's origin comes off here and the cell's own origin inside the call. Whatever the
        // cell finds is wrapped once per table level: offset 12 in cell 3 of a table at 50 is
        // packed with 50 and 3.
        const TQTextLocationEdge inCell =
            cell->deepHitTestContainer(offsetBack(q, table->gridOrigin()), nullptr, mostDeepContainer);
        return TQTextLocationEdgeMake(TQTextLocationMakeByPackingInTableCell(offset, hit.cellIndex, inCell.location),
                                      inCell.leadingEdge);
    }
    // A hit on another part of the table means the table as a whole, yet the cell at the reported
    // index is still named as the deepest container.
    if (mostDeepContainer) *mostDeepContainer = cell;
    return TQTextLocationEdgeMake(
        TQTextLocationMakeByMakingInline(TQInlineLocationType::Table, 0, TQTextLocationMakePlain(offset)), true);
}

// ---- passes

void TQStrikeBox::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                      TQRenderingDelegate* delegate) const {
    // Inlines and strikes are placed in the box's coordinates, so the box's origin is added before
    // the translation is handed on.
    const Point t = offsetBy(viewTranslation, box_.origin);
    for (const Ref<TQWrappableInlineElementRendering>& w : wrappableInlines_)
        w->addViewFeatureZones(zones, t, delegate);
    if (strikes_) strikes_->addViewFeatureZones(zones, t, delegate);
    // The delegate comes last, after the inlines and strikes have had the list, and gets the box
    // itself as the object.
    TQRenderingDelegate::orNone(delegate).addViewFeatureZonesForObject(zones, this, t);
}

void TQStrikeBox::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const {
    const Point t = offsetBy(translation, box_.origin);
    if (strikes_) strikes_->setupPDFAnchorsAndLinksWithContext(context, t);
    for (const Ref<TQWrappableInlineElementRendering>& w : wrappableInlines_)
        w->setupPDFAnchorsAndLinksWithContext(context, t);
}

void TQStrikeBox::clearSpellingMarksRendering() const {
    if (strikes_) strikes_->clearSpellingMarksRendering();
    for (const Ref<TQWrappableInlineElementRendering>& w : wrappableInlines_) w->clearSpellingMarksRendering();
}

void TQStrikeBox::renderGhostInlineIndicators(Point translation, const TQDocumentPart* baseDocumentPart,
                                              TQGhostInlineIndicators& indicators) const {
    if (!strikes_) return;
    // The x moves 10 to the left of the box: a box at x 72 with no translation passes 62. The
    // parent offset is 0 because the root strike's range already counts in the box's text; any
    // correction travels separately.
    strikes_->renderGhostInlineIndicators({translation.x + box_.origin.x - 10, translation.y + box_.origin.y},
                                          baseDocumentPart, 0, containerOffsetCorrection(), indicators);
}

// There is no outer translation, so the numbers come out in the coordinates the box's origin is
// given in. The wrappable inlines aren't visited.
void TQStrikeBox::renderLineNumbersWithAttributes(const TQLineNumberingAttributes& attributes,
                                                  TQLineNumberRenderings& renderings) const {
    if (strikes_) strikes_->renderLineNumbersWithAttributes(attributes, renderings, box_.origin);
}

}  // namespace kavrit
