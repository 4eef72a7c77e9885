#include "render/TQRenderedPageRecord.h"

#include "render/TQInlineImageRendering.h"

#include "layout/TQLineNumberRendering.h"
#include "layout/TQLineStrike.h"

#include "strikes/TQContainerStrike.h"
#include "strikes/TQGraphicElementRenderings.h"
#include "strikes/TQRenderedColumn.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace kavrit {

namespace {

Point offsetBy(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

Rect rectMovedBy(const Rect& r, Point by) { return {offsetBy(r.origin, by), r.size}; }

bool sameColor(TQRGBColor a, TQRGBColor b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue; }

// Lines whose drawing follows from their glyphs alone.
constexpr std::uint32_t kOffsetBoundLineFeatures =
    kTQLineHasNotes | kTQLineTableLine | kTQLineHasWrappableInlines | kTQLineHasXRefItems | kTQLineHasCitations |
    kTQLineHasHyperlinks | kTQLineMayHaveAnnotations | kTQLineHasIndexMarks | kTQLineHasStoryPoints |
    kTQLineHasAutotitles | kTQLineHasCollapsedStoryPoint;

bool isPlainLine(const TQStrike& strike) {
    const auto* line = objectCast<const TQLineStrike>(&strike);
    return line && !line->isTableLineStrike() && !(line->layoutLineFlags() & kOffsetBoundLineFeatures);
}

// The calls a strike draws, backgrounds first, as its container draws it; nothing for a picture,
// which the record notes by its size alone.
std::shared_ptr<const std::vector<TQGraphicsCall>> drawnCalls(const TQStrike& strike,
                                                              const TQRenderedPageRecord::Drawing& drawing) {
    TQRecordingGraphicsContext context;
    const Rect everywhere = MakeRect(-1e9, -1e9, 2e9, 2e9);
    strike.drawStrikeBackgroundInContext(&context, everywhere, drawing.renderOptions, drawing.delegate);
    strike.drawStrikeInContext(&context, everywhere, drawing.renderOptions, drawing.delegate);
    for (const TQGraphicsCall& call : context.calls())
        if (call.kind == TQGraphicsCallKind::drawImage || call.kind == TQGraphicsCallKind::setFillPattern)
            return nullptr;
    return std::make_shared<const std::vector<TQGraphicsCall>>(context.calls());
}

// Lines of other lengths or word widths draw differently; told without drawing them.
bool mayDrawSame(const TQStrike& a, const TQStrike& b) {
    if (a.logicalRange().length != b.logicalRange().length) return false;
    const auto* x = objectCast<const TQContainerStrike>(&a);
    const auto* y = objectCast<const TQContainerStrike>(&b);
    if (!x || !y || x->strikes().size() != y->strikes().size()) return false;
    for (std::size_t i = 0; i < x->strikes().size(); ++i)
        if (x->strikes()[i]->advance() != y->strikes()[i]->advance()) return false;
    return true;
}

// Two lines at one place draw the same pixels: the earlier one as it drew when last compared, or
// now when it has not moved since it was recorded.
bool drawSame(const TQRenderedPageRecord::Line& earlier, const TQRenderedPageRecord::Line& later,
              const TQRenderedPageRecord::Drawing& drawing) {
    if (!earlier.plain || !later.plain || !mayDrawSame(*earlier.strike, *later.strike)) return false;
    if (!earlier.calls) {
        if (earlier.strike->refreshingBounds() != earlier.boundsInParent) return false;
        earlier.calls = drawnCalls(*earlier.strike, drawing);
    }
    if (!later.calls) later.calls = drawnCalls(*later.strike, drawing);
    return earlier.calls && later.calls && *earlier.calls == *later.calls;
}

// A rectangle of any sign of height as one of positive size.
Rect normalized(const Rect& r) {
    return MakeRect(std::min(r.minX(), r.maxX()), std::min(r.origin.y, r.origin.y + r.size.height),
                    std::abs(r.size.width), std::abs(r.size.height));
}

// What a floating element draws; nothing when it draws a picture it does not show as its own.
std::shared_ptr<const std::vector<TQGraphicsCall>> drawnCalls(const TQRenderedPageRecord::Floater& floater,
                                                              const TQRenderedPageRecord::Drawing& drawing) {
    TQRecordingGraphicsContext context;
    floater.element->renderInRect(MakeRect(-1e9, -1e9, 2e9, 2e9), &context, drawing.renderOptions, drawing.delegate);
    for (const TQGraphicsCall& call : context.calls())
        if ((call.kind == TQGraphicsCallKind::drawImage && !floater.picture) ||
            call.kind == TQGraphicsCallKind::setFillPattern)
            return nullptr;
    return std::make_shared<const std::vector<TQGraphicsCall>>(context.calls());
}

bool drawSame(const TQRenderedPageRecord::Floater& earlier, const TQRenderedPageRecord::Floater& later,
              const TQRenderedPageRecord::Drawing& drawing) {
    if (earlier.bounds != later.bounds || earlier.picture != later.picture) return false;
    if (!earlier.calls) earlier.calls = drawnCalls(earlier, drawing);
    if (!later.calls) later.calls = drawnCalls(later, drawing);
    return earlier.calls && later.calls && *earlier.calls == *later.calls;
}

// The image a floating picture shows; null for anything else.
const void* pictureOf(const TQFloatingElementRendering& element) {
    const auto* placed = objectCast<const TQFloatingElementRenderingImp>(&element);
    const auto* picture =
        placed ? objectCast<const TQInlineImageRendering>(placed->graphicObjectRendering().get()) : nullptr;
    return picture ? picture->image().get() : nullptr;
}

}  // namespace

void TQRenderedPageRecord::addRevisionBars(const TQStrikeBox& frame, Point origin) {
    if (frame.revisionMarkRanges().empty()) return;
    const Point box = offsetBy(origin, frame.box().origin);
    for (const bool strong : {false, true}) {
        TQRecordingGraphicsContext context;
        frame.drawRevisionMarks(frame.revisionMarkRanges(), &context, strong);
        for (const TQGraphicsCall& call : context.callsOfKind(TQGraphicsCallKind::fillRect))
            marks_.push_back({.kind = strong ? MarkKind::strongRevisionBar : MarkKind::weakRevisionBar,
                              .bounds = rectMovedBy(normalized(call.rects.front()), box)});
    }
}

void TQRenderedPageRecord::addLineNumbers(const TQRenderedColumn& column, const TQRenderedFlachta& band,
                                          std::size_t columnIndex, Point origin) {
    const bool last = columnIndex + 1 == band.columns().size();
    const TQLineNumberRenderings& numbers =
        column.lineNumberRenderings(*band.lineNumberAttributes(), last, columnIndex % 2 == 0);
    numberedFrames_.emplace_back(column.mainFrame() ? rectMovedBy(column.mainFrame()->box(), origin) : Rect{},
                                 band.lineNumberAttributes().get());
    for (const Ref<TQLineNumberRenderingBase>& number : numbers) {
        const auto* rendering = objectCast<const TQLineNumberRendering>(number.get());
        const TQLineStrike* strike = rendering ? rendering->strike() : nullptr;
        if (!strike) {
            // A number drawn by other means: its place is not known.
            followed_ = false;
            continue;
        }
        // Drawn with its baseline at the position's y.
        const Rect ink = strike->refreshingBounds();
        const Point at{number->position().x + ink.minX() - strike->origin().x,
                       number->position().y - strike->baseline() + ink.minY() - strike->origin().y};
        marks_.push_back(
            {.kind = MarkKind::lineNumber, .bounds = rectMovedBy({at, ink.size}, origin), .identity = strike});
    }
}

void TQRenderedPageRecord::addFrame(const TQStrikeBox& frame, Point origin) {
    if (!frame.wrappableInlines().empty() || frame.drawingAttachment()) followed_ = false;
    const Ref<TQStrike>& root = frame.strikes();
    if (!root) return;
    addRevisionBars(frame, origin);
    const Point box = offsetBy(origin, frame.box().origin);
    // A frame's lines are the children of its vertical cluster; any other root draws as one.
    const auto* cluster = objectCast<const TQVerticalStrikeCluster>(root.get());
    if (!cluster) {
        addLine(root, box);
        return;
    }
    const Point inCluster = offsetBy(box, cluster->origin());
    for (const Ref<TQStrike>& line : cluster->strikes()) addLine(line, inCluster);
}

void TQRenderedPageRecord::addLine(const Ref<TQStrike>& strike, Point parentOrigin) {
    const Rect bounds = strike->refreshingBounds();
    lines_.push_back({.strike = strike,
                      .bounds = rectMovedBy(bounds, parentOrigin),
                      .boundsInParent = bounds,
                      .plain = isPlainLine(*strike)});
}

TQRenderedPageRecord TQRenderedPageRecord::of(const TQRenderedPage& page) {
    TQRenderedPageRecord record;
    record.pageBounds_ = page.pageBounds();
    record.contentBounds_ = page.contentBounds();
    record.background_ = page.backgroundColor();
    record.backgroundImage_ = page.backgroundImage().get();
    record.pageIndex_ = page.pageIndex();
    record.pageRangeStart_ = page.pageRangeStart();
    record.pageType_ = page.pageType();
    for (const Ref<TQFloatingElementRendering>& element : page.floatingElements())
        record.floaters_.push_back({.element = element,
                                    .bounds = rectMovedBy(element->frame(), page.pageBounds().origin),
                                    .picture = pictureOf(*element)});
    const Point content = offsetBy(page.pageBounds().origin, page.contentBounds().origin);
    for (const Ref<TQHooterColumn>& hooter : {page.headerFrame(), page.footerFrame()})
        record.hooters_.push_back(hooter ? Frame{hooter.get(), hooter->box(), hooter->flags()} : Frame{});
    for (const Ref<TQRenderedFlachta>& band : page.flachtas()) {
        record.bands_.push_back(rectMovedBy(band->bounds(), content));
        const Point inBand = offsetBy(content, band->bounds().origin);
        for (std::size_t i = 0; i < band->columns().size(); ++i) {
            const TQRenderedColumn* column = band->columns()[i].get();
            record.columns_.push_back(
                {rectMovedBy(column->bounds(), inBand), column->flags(), column->backgroundColor().get()});
            const Point inColumn = offsetBy(inBand, column->bounds().origin);
            if (band->lineNumberAttributes()) record.addLineNumbers(*column, *band, i, inColumn);
            if (column->mainFrame()) record.addFrame(*column->mainFrame(), inColumn);
            for (const TQNoteFrames* group :
                 {&column->footnoteFrames(), &column->bottomnoteFrames(), &column->endnoteFrames()})
                for (const Ref<TQStrikeBox>& note : *group) record.addFrame(*note, inColumn);
        }
    }
    for (const Ref<TQGhostInlineIndicator>& indicator : page.indexMarkIndicators())
        record.marks_.push_back({.kind = MarkKind::indicator, .bounds = indicator->frame()});
    return record;
}

bool TQRenderedPageRecord::sameBesideLines(const TQRenderedPageRecord& other) const {
    return followed_ && other.followed_ && pageBounds_ == other.pageBounds_ && contentBounds_ == other.contentBounds_ &&
           sameColor(background_, other.background_) && backgroundImage_ == other.backgroundImage_ &&
           pageIndex_ == other.pageIndex_ && pageRangeStart_ == other.pageRangeStart_ && pageType_ == other.pageType_ &&
           hooters_ == other.hooters_ && bands_ == other.bands_ && columns_ == other.columns_ &&
           numberedFrames_ == other.numberedFrames_;
}

std::optional<std::vector<Rect>> TQRenderedPageRecord::changedRects(const TQRenderedPageRecord& before,
                                                                    const TQRenderedPageRecord& after,
                                                                    const Drawing& drawing) {
    if (!before.sameBesideLines(after)) return std::nullopt;
    std::unordered_map<const TQStrike*, const Line*> earlier;
    earlier.reserve(before.lines_.size());
    for (const Line& line : before.lines_) earlier.emplace(line.strike.get(), &line);
    std::vector<const Line*> made;
    for (const Line& line : after.lines_) {
        const auto at = earlier.find(line.strike.get());
        if (at != earlier.end() && at->second->bounds == line.bounds)
            earlier.erase(at);
        else
            made.push_back(&line);
    }
    // The earlier page's lines not kept, in order: a line made again takes one at its place.
    std::vector<const Line*> gone;
    for (const Line& line : before.lines_)
        if (earlier.contains(line.strike.get())) gone.push_back(&line);
    std::vector<Rect> changed;
    for (const Line* line : made) {
        const auto at = std::find_if(gone.begin(), gone.end(), [&](const Line* old) {
            return old && old->bounds == line->bounds && drawSame(*old, *line, drawing);
        });
        if (at != gone.end())
            *at = nullptr;
        else
            changed.push_back(line->bounds);
    }
    for (const Line* line : gone)
        if (line) changed.push_back(line->bounds);
    TQAddUnmatchedBounds(before.marks_, after.marks_, std::equal_to<>(), changed);
    TQAddUnmatchedBounds(
        before.floaters_, after.floaters_, [&](const Floater& a, const Floater& b) { return drawSame(a, b, drawing); },
        changed);
    return changed;
}

}  // namespace kavrit
