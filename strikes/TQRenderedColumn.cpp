/*
 * Stacks the main text and the note frames of one column, draws them, and translates between
 * points and text locations. Drawing, ranges and marks go through one walk over the frames; hit
 * testing and note lookups scan the note groups themselves. Coordinates grow upward from the
 * column's lower left corner, and points, rectangles and translations that come in are shifted by
 * the column's origin before the frames see them. The frames must have been handed over by the
 * setters and placed by positionSubContainers before the column is drawn or asked about a
 * position.
 */
#include "strikes/TQRenderedColumn.h"

#include "strikes/TQDrawingFunctions.h"
#include "strikes/TQStrike.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/strings/TQDocumentPart.h"
#include "model/vocabulary/TQBackgroundColor.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

namespace {

// The flag alone tells the main frame apart, so note() is read for note frames only.
Ref<const TQDocumentPart> partOfFrame(const TQStrikeBox& frame, bool main) {
    return main ? TQDocumentPart::mainColumnPart() : TQDocumentPart::documentPartWithNote(frame.note());
}

// Collecting ranges and asking for revision marks both build their range here, so the provider is
// asked about exactly the ranges that collectDocumentTextRanges reports.
Ref<TQDocumentTextRange> rangeOfFrame(const TQStrikeBox& frame, Ref<const TQDocumentPart> part) {
    return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        std::move(part), TQTextLocationRangeMakeFromNSRange(frame.logicalRange()));
}

}  // namespace

TQRenderedColumn::TQRenderedColumn(TQRenderedColumnSpec spec)
    : bounds_(spec.bounds), flags_(spec.flags), backgroundColor_(std::move(spec.backgroundColor)),
      nominalLogicalOffset_(spec.nominalLogicalOffset) {
    // The frames go through the setters rather than the initialiser list because the setters also
    // make this column their super container.
    setMainFrame(std::move(spec.mainFrame));
    setFootnotes(std::move(spec.footnoteFrames));
    setBottomnotes(std::move(spec.bottomnoteFrames));
    setEndnotes(std::move(spec.endnoteFrames));
}

TQRenderedColumn::~TQRenderedColumn() = default;

// Null entries are skipped but stay in the vector, so each loop over a group has to test for them.
void TQRenderedColumn::adopt(TQNoteFrames& frames) {
    for (const Ref<TQStrikeBox>& f : frames)
        if (f) f->setSuperContainer(this);
}

void TQRenderedColumn::setMainFrame(Ref<TQStrikeBox> frame) {
    mainFrame_ = std::move(frame);
    if (mainFrame_) mainFrame_->setSuperContainer(this);
}

void TQRenderedColumn::setFootnotes(TQNoteFrames frames) {
    footnotes_ = std::move(frames);
    adopt(footnotes_);
}

void TQRenderedColumn::setBottomnotes(TQNoteFrames frames) {
    bottomnotes_ = std::move(frames);
    adopt(bottomnotes_);
}

void TQRenderedColumn::setEndnotes(TQNoteFrames frames) {
    endnotes_ = std::move(frames);
    adopt(endnotes_);
}

// The flag passed to visit is true for the main frame only; partOfFrame needs it to choose the
// document part. Constness of the column does not reach the frames behind the Refs, which lets
// renderRevisionMarks change them through this const walk.
template <class Visit>
void TQRenderedColumn::forEachFrame(Visit&& visit) const {
    if (mainFrame_) visit(*mainFrame_, true);
    for (const TQNoteFrames* group : {&footnotes_, &bottomnotes_, &endnotes_})
        for (const Ref<TQStrikeBox>& f : *group)
            if (f) visit(*f, false);
}

const TQStrikeBox* TQRenderedColumn::getFrameForNote(const TQNote* note) const {
    // Without this test a null note would match the first box that has no note.
    if (!note) return nullptr;
    for (const TQNoteFrames* group : {&footnotes_, &bottomnotes_, &endnotes_})
        for (const Ref<TQStrikeBox>& f : *group)
            if (f && f->note().get() == note) return f.get();
    return nullptr;
}

// ---- TQSuperContainer

std::uint64_t TQRenderedColumn::pageIndex() const { return superContainer_ ? superContainer_->pageIndex() : 0; }

// The containers above are asked first and each level then adds its own origin, so the result
// leads from column coordinates outward. With no container above, *view is set to null rather than
// left as it was.
AffineTransform TQRenderedColumn::fetchTransformAndView(TQRenderingView** view) const {
    AffineTransform t{};
    if (superContainer_)
        t = superContainer_->fetchTransformAndView(view);
    else if (view)
        *view = nullptr;
    return TQTransformTranslate(t, bounds_.origin.x, bounds_.origin.y);
}

// Example with h 700, a main frame 500 high, an endnote of 50, a bottom note of 30 and footnotes
// of 20 and 10: the main frame gets y 200, the endnote 150, the bottom note 120, the first
// footnote 10 and the last 0.
void TQRenderedColumn::positionSubContainers() {
    const double h = bounds_.size.height;
    double used = 0;
    if (mainFrame_) {
        used = mainFrame_->box().size.height;
        mainFrame_->setBoxOrigin({0, h - used});
    }
    double y = 0;
    // Runs backwards because y grows from the foot: the last footnote is set at 0 and the first
    // ends up on top, in reading order.
    for (auto f = footnotes_.rbegin(); f != footnotes_.rend(); ++f) {
        if (!*f) continue;
        (*f)->setBoxOrigin({0, y});
        y += (*f)->box().size.height;
    }
    // Endnotes precede bottom notes here, unlike in the other loops, since this is their order
    // from top to bottom. The height is added before the origin is set because an origin is a
    // frame's lower edge.
    for (const TQNoteFrames* group : {&endnotes_, &bottomnotes_})
        for (const Ref<TQStrikeBox>& f : *group) {
            if (!f) continue;
            used += f->box().size.height;
            f->setBoxOrigin({0, h - used});
        }
}

// The frames are asked with p in the column's coordinates; their own origin is not subtracted.
Ref<TQDocumentTextRange> TQRenderedColumn::documentLocationAtPoint(Point point) const {
    const Point p{point.x - bounds_.origin.x, point.y - bounds_.origin.y};
    for (const TQNoteFrames* group : {&footnotes_, &bottomnotes_, &endnotes_})
        for (const Ref<TQStrikeBox>& f : *group) {
            if (!f) continue;
            const Rect box = f->box();
            // Only the height counts, so a point beside a note still belongs to it. Both edges are
            // excluded: with footnotes from 0 to 10 and 10 to 30, a point at y 10 hits neither and
            // falls through to the main text.
            if (!(box.origin.y < p.y && p.y < box.origin.y + box.size.height)) continue;
            // A frame that continues a note is not asked about the symbol; a point in it always
            // gives the note's text.
            const Ref<const TQDocumentPart> part = f->isFirstFrame() && f->clickIsInsideSymbol(p)
                                                       ? TQDocumentPart::documentPartWithNoteSymbol(f->note())
                                                       : TQDocumentPart::documentPartWithNote(f->note());
            return TQDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(
                part, f->textLocationEdgeAtPoint(p));
        }
    // Without a main frame the answer is location 0 of the main text.
    const TQTextLocationEdge edge =
        mainFrame_ ? mainFrame_->textLocationEdgeAtPoint(p) : TQTextLocationEdgeMake(TQTextLocationMakePlain(0), false);
    return TQDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(TQDocumentPart::mainColumnPart(),
                                                                                  edge);
}

std::vector<TQStrikeContainer*> TQRenderedColumn::mainFlowContainers() const {
    if (!mainFrame_) return {};
    return {mainFrame_.get()};
}

void TQRenderedColumn::clearSpellingMarksRendering() {
    forEachFrame([](const TQStrikeBox& f, bool) { f.clearSpellingMarksRendering(); });
}

void TQRenderedColumn::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                           TQRenderingDelegate* delegate) const {
    const Point t{viewTranslation.x + bounds_.origin.x, viewTranslation.y + bounds_.origin.y};
    forEachFrame([&](const TQStrikeBox& f, bool) { f.addViewFeatureZones(zones, t, delegate); });
}

// A column that holds only notes still reports its place in the main text through the nominal
// offset.
std::uint64_t TQRenderedColumn::logicalOffset() const {
    return mainFrame_ ? mainFrame_->logicalOffset() : nominalLogicalOffset_;
}

// Notes are not counted, so the band's sum over its columns is a length of main text alone.
std::uint64_t TQRenderedColumn::logicalLength() const { return mainFrame_ ? mainFrame_->logicalLength() : 0; }

void TQRenderedColumn::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const {
    if (!(flags_ & kTQColumnHasPDFAnchors)) return;
    const Point t{translation.x + bounds_.origin.x, translation.y + bounds_.origin.y};
    forEachFrame([&](const TQStrikeBox& f, bool) { f.setupPDFAnchorsAndLinksWithContext(context, t); });
}

// ---- drawing

void TQRenderedColumn::renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                                    TQRenderingDelegate* delegate) const {
    if (!context) return;
    // Not undone here; TQRenderedFlachta::renderInRect puts a graphics state scope around each
    // column for this reason.
    context->translateCTM(bounds_.origin.x, bounds_.origin.y);
    // The rectangle moves the opposite way to the context, so it still covers the same area: with
    // the origin at x 174, a rectangle at 200 becomes 26.
    const Rect local{{rect.origin.x - bounds_.origin.x, rect.origin.y - bounds_.origin.y}, rect.size};
    const double w = bounds_.size.width, h = bounds_.size.height;

    if (renderOptions & kTQRenderBackgrounds) {
        // The fill depends on setInContext returning true; otherwise it would use whatever colour
        // the context held before.
        if (backgroundColor_ && backgroundColor_->setInContext(context)) context->fillRect(MakeRect(0, 0, w, h));
        if ((renderOptions & kTQRenderOnScreen) && (flags_ & kTQColumnBibliography)) {
            // Seven strips, one point wide, just outside the column's leading edge, from 0.91
            // beside the column to 0.66 farthest out. With w 153 they stand at x 153 to 159 in a
            // right-to-left section, else at -1 to -7.
            static constexpr double kShade[] = {0.91, 0.86, 0.82, 0.77, 0.72, 0.69, 0.66};
            for (int k = 0; k < 7; ++k) {
                context->setFillColor({kShade[k], kShade[k], kShade[k], 1});
                const double x = isRightToLeft() ? w + k : -(k + 1);
                context->fillRect(MakeRect(x, -1, 1, h + 2));
            }
        }
    }

    // The notices go through d, while the frames receive the caller's own pointer, which may be
    // null.
    TQRenderingDelegate& d = TQRenderingDelegate::orNone(delegate);
    forEachFrame([&](const TQStrikeBox& f, bool main) {
        // This reference keeps the part alive across both notices, which get only a bare pointer.
        const Ref<const TQDocumentPart> part = partOfFrame(f, main);
        const TQGraphicsStateScope state(*context);
        d.willRenderDocumentPart(part.get());
        f.renderInRect(local, context, renderOptions, delegate);
        d.didRenderDocumentPart(part.get());
    });
    // Comes after the frames so that the mark lies on top of the cut text.
    if ((renderOptions & kTQRenderOnScreen) && (flags_ & kTQColumnCutsALine)) {
        const TQGraphicsStateScope state(*context);
        context->setLineWidth(1);
        DrawOverflowIndicatorAroundPoint(context, {isRightToLeft() ? 6.5 : w - 6.5, 6.5});
    }
}

void TQRenderedColumn::collectDocumentTextRanges(TQDocumentTextRanges& ranges) const {
    forEachFrame([&](const TQStrikeBox& f, bool main) { ranges.push_back(rangeOfFrame(f, partOfFrame(f, main))); });
}

// The provider's answer is set on each frame even when it is empty, so marks from an earlier pass
// do not linger.
void TQRenderedColumn::renderRevisionMarks(const TQRevisionMarksInfoProvider& provider) {
    forEachFrame([&](TQStrikeBox& f, bool main) {
        const Ref<TQDocumentTextRange> range = rangeOfFrame(f, partOfFrame(f, main));
        f.setRevisionMarkRanges(provider.revisionMarksRangesForDocumentTextRange(*range));
    });
}

void TQRenderedColumn::clearRevisionMarks() {
    forEachFrame([](TQStrikeBox& f, bool) { f.setRevisionMarkRanges({}); });
}

void TQRenderedColumn::renderGhostInlineIndicators(Point translation, TQGhostInlineIndicators& indicators) const {
    const Point t{translation.x + bounds_.origin.x, translation.y + bounds_.origin.y};
    forEachFrame([&](const TQStrikeBox& f, bool main) {
        const Ref<const TQDocumentPart> part = partOfFrame(f, main);
        f.renderGhostInlineIndicators(t, part.get(), indicators);
    });
}

// A null caret asks only whether the column shows the location. *caret is written on success
// alone, so a caller's value survives a false answer.
bool TQRenderedColumn::pointForDocumentLocation(TQCaretPoint* caret, const TQDocumentTextRange& location) const {
    auto askFrame = [&](const TQStrikeBox& frame) {
        TQCaretPoint inner;
        if (!frame.pointForTextLocation(caret ? &inner : nullptr, location.location())) return false;
        if (caret) {
            // The frame answers relative to itself; adding its origin gives column coordinates.
            const Point o = frame.box().origin;
            *caret = {{inner.point.x + o.x, inner.point.y + o.y}, inner.descent, inner.ascent};
        }
        return true;
    };
    const TQDocumentPart* part = location.documentPart().get();
    if (!part) return false;
    if (part->type() == kDP_MainColumn) return mainFrame_ && askFrame(*mainFrame_);
    if (part->type() != kDP_Note || !part->note()) return false;
    const TQNoteStream* stream = part->note()->stream();
    if (!stream) return false;
    const TQNoteFrames* group = nullptr;
    // The stream's position picks the one group to search, so a note is not looked for in the
    // other two. An unknown position gives no answer.
    switch (stream->notePosition()) {
    case 0: group = &footnotes_; break;
    case 1: group = &bottomnotes_; break;
    case 2: group = &endnotes_; break;
    default: return false;
    }
    for (const Ref<TQStrikeBox>& f : *group)
        if (f && f->note().get() == part->note().get()) return askFrame(*f);
    return false;
}

// ---- line numbers

const TQLineNumberRenderings& TQRenderedColumn::lineNumberRenderings(const TQLineNumberingAttributes& attributes,
                                                                     bool isLastColumn, bool isEvenColumn) const {
    // An empty optional means not yet made, while an empty list is a valid result that is kept, as
    // for a column without a main frame.
    if (!lineNumberRenderings_) {
        TQLineNumberRenderings collected;
        if (mainFrame_) mainFrame_->renderLineNumbersWithAttributes(attributes, collected);
        // The main frame's box is read only now, on the first call, so positionSubContainers must
        // have run before it.
        lineNumberRenderings_ = mainFrame_ ? TQPlaceLineNumbers(std::move(collected), attributes, mainFrame_->box(),
                                                                {isRightToLeft(), isLastColumn, isEvenColumn})
                                           : TQLineNumberRenderings{};
    }
    return *lineNumberRenderings_;
}

// The rectangle is not used: all numbers of the column are drawn whatever area is asked for.
void TQRenderedColumn::drawLineNumbersInRect(const Rect&, TQGraphicsContext* context,
                                             const TQLineNumberingAttributes& attributes, bool isLastColumn,
                                             bool isEvenColumn) const {
    if (!context) return;
    context->translateCTM(bounds_.origin.x, bounds_.origin.y);
    const TQLineNumberRenderings& numbers = lineNumberRenderings(attributes, isLastColumn, isEvenColumn);
    // Without a main frame there are no numbers and no text for a rule to stand beside.
    if (mainFrame_)
        TQDrawLineNumbers(context, numbers, attributes, mainFrame_->box(),
                          {isRightToLeft(), isLastColumn, isEvenColumn});
}

}  // namespace kavrit
