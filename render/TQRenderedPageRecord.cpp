#include "render/TQRenderedPageRecord.h"

#include "layout/TQLineStrike.h"

#include "strikes/TQContainerStrike.h"
#include "strikes/TQRenderedColumn.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <algorithm>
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

}  // namespace

void TQRenderedPageRecord::addFrame(const TQStrikeBox& frame, Point origin) {
    if (!frame.wrappableInlines().empty() || frame.drawingAttachment()) followed_ = false;
    const Ref<TQStrike>& root = frame.strikes();
    if (!root) return;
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
    if (!page.floatingElements().empty()) record.followed_ = false;
    const Point content = offsetBy(page.pageBounds().origin, page.contentBounds().origin);
    for (const Ref<TQHooterColumn>& hooter : {page.headerFrame(), page.footerFrame()})
        record.hooters_.push_back(hooter ? Frame{hooter.get(), hooter->box(), hooter->flags()} : Frame{});
    for (const Ref<TQRenderedFlachta>& band : page.flachtas()) {
        if (band->lineNumberAttributes()) record.followed_ = false;
        record.bands_.push_back(rectMovedBy(band->bounds(), content));
        const Point inBand = offsetBy(content, band->bounds().origin);
        for (const Ref<TQRenderedColumn>& column : band->columns()) {
            record.columns_.push_back(
                {rectMovedBy(column->bounds(), inBand), column->flags(), column->backgroundColor().get()});
            const Point inColumn = offsetBy(inBand, column->bounds().origin);
            if (column->mainFrame()) record.addFrame(*column->mainFrame(), inColumn);
            for (const TQNoteFrames* group :
                 {&column->footnoteFrames(), &column->bottomnoteFrames(), &column->endnoteFrames()})
                for (const Ref<TQStrikeBox>& note : *group) record.addFrame(*note, inColumn);
        }
    }
    for (const Ref<TQGhostInlineIndicator>& indicator : page.indexMarkIndicators())
        record.indicators_.push_back(indicator->frame());
    return record;
}

bool TQRenderedPageRecord::sameBesideLines(const TQRenderedPageRecord& other) const {
    return followed_ && other.followed_ && pageBounds_ == other.pageBounds_ && contentBounds_ == other.contentBounds_ &&
           sameColor(background_, other.background_) && backgroundImage_ == other.backgroundImage_ &&
           pageIndex_ == other.pageIndex_ && pageRangeStart_ == other.pageRangeStart_ && pageType_ == other.pageType_ &&
           hooters_ == other.hooters_ && bands_ == other.bands_ && columns_ == other.columns_ &&
           indicators_ == other.indicators_;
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
    return changed;
}

}  // namespace kavrit
