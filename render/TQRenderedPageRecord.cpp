/*
 * Takes down what a page shows, in page coordinates, and compares two such records to find the
 * rectangles to draw again and the bands of lines whose pixels can be moved instead. A comparison
 * first requires that everything beside the lines agrees, then pairs lines by identity, and last
 * by the graphics calls they draw. Those calls are made when first needed, kept in the line and
 * handed on to the next record while the line stays in place. A band's move in points is turned
 * into whole pixel rows in a separate step, which may send some of its lines back to be drawn.
 */
#include "render/TQRenderedPageRecord.h"

#include "render/TQInlineImageRendering.h"

#include "layout/TQLineNumberRendering.h"
#include "layout/TQLineStrike.h"

#include "model/styles/TQPageBackgroundImage.h"

#include "strikes/TQContainerStrike.h"
#include "strikes/TQGraphicElementRenderings.h"
#include "strikes/TQRenderedColumn.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <unordered_map>

namespace kavrit {

namespace {

Point offsetBy(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

Rect rectMovedBy(const Rect& r, Point by) { return {offsetBy(r.origin, by), r.size}; }

// Lines whose places differ by less moved alike.
constexpr double kSameMove = 1e-6;

bool sameColor(TQRGBColor a, TQRGBColor b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue; }

// Lines whose drawing follows from their glyphs alone.
constexpr std::uint32_t kOffsetBoundLineFeatures =
    kTQLineHasNotes | kTQLineTableLine | kTQLineHasWrappableInlines | kTQLineHasXRefItems | kTQLineHasCitations |
    kTQLineHasHyperlinks | kTQLineMayHaveAnnotations | kTQLineHasIndexMarks | kTQLineHasStoryPoints |
    kTQLineHasAutotitles | kTQLineHasCollapsedStoryPoint;

// Only a plain line may be matched with another by its calls; a strike of any other class, a table
// line or a line with one of the features above counts as different unless it is the same strike.
bool isPlainLine(const TQStrike& strike) {
    const auto* line = objectCast<const TQLineStrike>(&strike);
    return line && !line->isTableLineStrike() && !(line->layoutLineFlags() & kOffsetBoundLineFeatures);
}

// The calls a strike draws, backgrounds first, as its container draws it; nothing for a picture,
// which the record notes by its size alone.
std::shared_ptr<const std::vector<TQGraphicsCall>> drawnCalls(const TQStrike& strike,
                                                              const TQRenderedPageRecord::Drawing& drawing) {
    // The strike draws into a recorder with a rectangle so large that none of its parts is left
    // out for lying outside it.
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
    // A yes here only means that drawing both lines to compare them is worth the cost; the calls
    // decide.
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
        // The record holds the strike itself, not a copy, so layout may have moved it since. What
        // it would draw now is then not what the recorded page showed, and the two lines count as
        // different.
        if (earlier.strike->refreshingBounds() != earlier.boundsInParent) return false;
        earlier.calls = drawnCalls(*earlier.strike, drawing);
    }
    if (!later.calls) later.calls = drawnCalls(*later.strike, drawing);
    // Missing calls, as of a line with a picture, make the lines differ, so they are drawn again.
    return earlier.calls && later.calls && *earlier.calls == *later.calls;
}

// A rectangle of any sign of height as one of positive size.
Rect normalized(const Rect& r) {
    // A height of -12 at y 100 becomes a rectangle from 88 to 100, 12 high.
    return MakeRect(std::min(r.minX(), r.maxX()), std::min(r.origin.y, r.origin.y + r.size.height),
                    std::abs(r.size.width), std::abs(r.size.height));
}

// What a floating element draws; nothing when it draws a picture it does not show as its own.
std::shared_ptr<const std::vector<TQGraphicsCall>> drawnCalls(const TQRenderedPageRecord::Floater& floater,
                                                              const TQRenderedPageRecord::Drawing& drawing) {
    TQRecordingGraphicsContext context;
    floater.element->renderInRect(MakeRect(-1e9, -1e9, 2e9, 2e9), &context, drawing.renderOptions, drawing.delegate);
    // The element's own picture may be drawn, because the comparison checks that picture by
    // identity beside the calls. Any other image, and any pattern, leaves the element without
    // calls and so different from every other.
    for (const TQGraphicsCall& call : context.calls())
        if ((call.kind == TQGraphicsCallKind::drawImage && !floater.picture) ||
            call.kind == TQGraphicsCallKind::setFillPattern)
            return nullptr;
    return std::make_shared<const std::vector<TQGraphicsCall>>(context.calls());
}

bool drawSame(const TQRenderedPageRecord::Floater& earlier, const TQRenderedPageRecord::Floater& later,
              const TQRenderedPageRecord::Drawing& drawing) {
    // The cheap tests come first; an element that has moved or shows another picture is not drawn
    // for the comparison.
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
    // The marks are drawn relative to the frame's box, so each one is moved by the box's place on
    // the page.
    const Point box = offsetBy(origin, frame.box().origin);
    // Weak and strong marks are recorded in separate passes, since a recorded rectangle does not
    // tell which of the two it is.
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
    // Kept so that a new frame box or other numbering attributes make the whole comparison fail; a
    // column without a main frame adds a zero rectangle to keep the entries in step with the
    // columns.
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
        // The ink bounds are in the coordinates of the strike's parent, so the strike's origin is
        // taken off. With the position at y 100, a baseline of 10, the origin at 3 and the ink
        // starting at 5, the number's ink starts at 100 - 10 + 5 - 3 = 92.
        const Point at{number->position().x + ink.minX() - strike->origin().x,
                       number->position().y - strike->baseline() + ink.minY() - strike->origin().y};
        marks_.push_back(
            {.kind = MarkKind::lineNumber, .bounds = rectMovedBy({at, ink.size}, origin), .identity = strike});
    }
}

void TQRenderedPageRecord::addFrame(const TQStrikeBox& frame, Point origin) {
    // Wrappable elements and drawings are not recorded, so a page with them cannot be compared.
    // Its lines are still taken down.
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
    // The lines' bounds are relative to the cluster, whose own origin is added to that of the box.
    const Point inCluster = offsetBy(box, cluster->origin());
    for (const Ref<TQStrike>& line : cluster->strikes()) addLine(line, inCluster);
}

void TQRenderedPageRecord::addLine(const Ref<TQStrike>& strike, Point parentOrigin) {
    // The bounds are kept twice: on the page, to compare places between records, and in the
    // parent, to notice later that the strike has been moved since.
    const Rect bounds = strike->refreshingBounds();
    lines_.push_back({.strike = strike,
                      .bounds = rectMovedBy(bounds, parentOrigin),
                      .boundsInParent = bounds,
                      .plain = isPlainLine(*strike)});
}

// Origins add up on the way down: with the page at (0, 0), the content at (72, 72), a band at (0,
// 100) in it and a column at (250, 0) in the band, the column's frames are placed from (322, 172).
TQRenderedPageRecord TQRenderedPageRecord::of(const TQRenderedPage& page) {
    TQRenderedPageRecord record;
    record.pageBounds_ = page.pageBounds();
    record.contentBounds_ = page.contentBounds();
    record.background_ = page.backgroundColor();
    record.backgroundImage_ = page.backgroundImage().get();
    // A background image counts as a picture only when it has data and is not fully transparent;
    // only then does it keep lines from being moved.
    record.backgroundPicture_ =
        page.backgroundImage() && page.backgroundImage()->imageData() && page.backgroundImage()->alpha() > 0;
    record.pageIndex_ = page.pageIndex();
    record.pageRangeStart_ = page.pageRangeStart();
    record.pageType_ = page.pageType();
    for (const Ref<TQFloatingElementRendering>& element : page.floatingElements())
        record.floaters_.push_back({.element = element,
                                    .bounds = rectMovedBy(element->frame(), page.pageBounds().origin),
                                    .picture = pictureOf(*element)});
    const Point content = offsetBy(page.pageBounds().origin, page.contentBounds().origin);
    // The header takes the first entry and the footer the second, and a missing one leaves an
    // empty entry, so a page with only a header does not equal one with only a footer.
    for (const Ref<TQHooterColumn>& hooter : {page.headerFrame(), page.footerFrame()})
        record.hooters_.push_back(hooter ? Frame{hooter.get(), hooter->box(), hooter->flags()} : Frame{});
    for (const Ref<TQRenderedFlachta>& band : page.flachtas()) {
        record.bands_.push_back(rectMovedBy(band->bounds(), content));
        const Point inBand = offsetBy(content, band->bounds().origin);
        for (std::size_t i = 0; i < band->columns().size(); ++i) {
            const TQRenderedColumn* column = band->columns()[i].get();
            record.columns_.push_back({rectMovedBy(column->bounds(), inBand), column->flags(),
                                       column->backgroundColor().get(),
                                       column->backgroundColor() && column->backgroundColor()->isDrawn()});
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
    // A difference here makes the comparison give no answer at all, not a list of rectangles.
    // Images, column colours and numbering attributes are compared by address, so an equal one
    // made anew counts as a change.
    return followed_ && other.followed_ && pageBounds_ == other.pageBounds_ && contentBounds_ == other.contentBounds_ &&
           sameColor(background_, other.background_) && backgroundImage_ == other.backgroundImage_ &&
           pageIndex_ == other.pageIndex_ && pageRangeStart_ == other.pageRangeStart_ && pageType_ == other.pageType_ &&
           hooters_ == other.hooters_ && bands_ == other.bands_ && columns_ == other.columns_ &&
           numberedFrames_ == other.numberedFrames_;
}

namespace {

// Overlapping by more than a shared edge.
bool overlap(const Rect& a, const Rect& b) {
    // Rectangles from 0 to 10 and from 10 to 20 share an edge and do not overlap; the small margin
    // lets rounded sums pass as touching.
    constexpr double kEdge = 1e-6;
    return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()) > kEdge &&
           std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY()) > kEdge;
}

}  // namespace

// Replays the line's recorded calls with a transform stack and a text matrix to find the one
// height on which all its glyphs stand. It gives no answer as soon as a call is met whose effect
// on the rows it does not follow.
std::optional<TQRenderedPageRecord::Baseline> TQRenderedPageRecord::glyphBaseline(const Line& line,
                                                                                  const Drawing& drawing) {
    if (!line.calls) {
        // As in the comparison of lines, a strike moved since it was recorded can no longer be
        // drawn as the page showed it.
        if (line.strike->refreshingBounds() != line.boundsInParent) return std::nullopt;
        line.calls = drawnCalls(*line.strike, drawing);
    }
    if (!line.calls) return std::nullopt;
    // Without rotation or shear a glyph's height on the page depends on its y alone.
    const auto upright = [](const AffineTransform& t) { return t.b == 0 && t.c == 0; };
    // t then u.
    const auto then = [](const AffineTransform& t, const AffineTransform& u) {
        // A scale by 2 followed by a translation by 10 takes 3 to 16.
        return AffineTransform{t.a * u.a + t.b * u.c, t.a * u.b + t.b * u.d,          t.c * u.a + t.d * u.c,
                               t.c * u.b + t.d * u.d, t.tx * u.a + t.ty * u.c + u.tx, t.tx * u.b + t.ty * u.d + u.ty};
    };
    AffineTransform ctm{};
    std::vector<AffineTransform> saved;
    AffineTransform text{};
    std::optional<double> baseline;
    for (const TQGraphicsCall& call : *line.calls) {
        using enum TQGraphicsCallKind;
        switch (call.kind) {
        case saveState: saved.push_back(ctm); break;
        case restoreState:
            if (saved.empty()) return std::nullopt;
            ctm = saved.back();
            saved.pop_back();
            break;
        // Each new transform applies before those already in force, so it stands first in the
        // product.
        case translateCTM: ctm = then({1, 0, 0, 1, call.values.at(0), call.values.at(1)}, ctm); break;
        case scaleCTM: ctm = then({call.values.at(0), 0, 0, call.values.at(1), 0, 0}, ctm); break;
        case concatCTM: ctm = then(call.transform, ctm); break;
        case setTextMatrix: text = call.transform; break;
        // These calls change how glyphs look but not the height of their baseline.
        case setFillColor:
        case setStrokeColor:
        case setFont:
        case setFontSize:
        case setAlpha: break;
        case setTextDrawingMode:
            if (call.mode != TQTextDrawingMode::fill && call.mode != TQTextDrawingMode::invisible) return std::nullopt;
            break;
        case showGlyphs: {
            const AffineTransform toParent = then(text, ctm);
            if (!upright(toParent) || !upright(ctm)) return std::nullopt;
            for (const TQGraphicsGlyph& glyph : call.glyphs) {
                const double y = toParent.apply({glyph.x, glyph.y}).y;
                // Raised or lowered glyphs would round to rows of their own, so the line must have
                // a single baseline.
                if (baseline && std::abs(*baseline - y) > 1e-9) return std::nullopt;
                baseline = y;
            }
            break;
        }
        // Other drawing, such as a filled rectangle, has ink whose rows do not follow from the
        // baseline's rounding.
        default: return std::nullopt;
        }
    }
    if (!baseline) return Baseline{.drawsNothing = true};
    // The calls are in the parent's coordinates; the difference of the two bounds takes the result
    // to the page. With the line at 5 in its parent and 205 on the page, a baseline of 9 becomes
    // 209.
    return Baseline{.y = *baseline + line.bounds.minY() - line.boundsInParent.minY()};
}

// Works out for each line by how many whole rows its pixels move, joins neighbours that move alike
// into runs, and lists the remaining lines to be drawn again. When more than mostRuns runs would
// be needed, all lines are drawn again.
TQRenderedPageRecord::PixelMoves TQRenderedPageRecord::pixelMoves(const Move& move, const PixelRows& rows, int edgeRows,
                                                                  std::size_t mostRuns, const Drawing& drawing) {
    // Heights grow upwards and rows downwards: with the top at 1000 and a scale of 2, y 100 is row
    // 800, and a move by 6 points up is one by -12 rows.
    const auto row = [&](double y) { return rows.top - rows.scale * y; };
    const double by = -rows.scale * move.dy;
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    // A glyph rounded half way could round either way.
    const auto roundsSurely = [](double v) { return std::abs(v - std::floor(v) - 0.5) > 1e-3; };
    struct Moving {
        const Line* line;
        int top, bottom;  // the rows its pixels take before the move, bottom excluded
        std::optional<int> by;
        bool any = false;  // no ink: any move will do
    };
    std::vector<Moving> lines;
    const auto none = [&] { return PixelMoves{.redrawn = move.lines}; };
    std::size_t runs = 0;
    std::optional<int> last;
    for (const Line* line : move.lines) {
        // The lines stand at their new places, so the move is taken off to get the rows they had
        // before; the top row comes from maxY.
        Moving m{line,
                 int(std::floor(row(line->bounds.maxY() - move.dy))),
                 int(std::ceil(row(line->bounds.minY() - move.dy))),
                 {}};
        // When the move is a whole number of rows, every line moves by it and no baseline is
        // needed.
        if (whole(by)) {
            m.by = int(std::lround(by));
        } else if (rows.glyphRows) {
            const std::optional<Baseline> baseline = glyphBaseline(*line, drawing);
            if (baseline && baseline->drawsNothing) {
                m.any = true;
            } else if (baseline) {
                // With glyphs set on whole rows, lines of one band can move by different amounts.
                // For a move of 10.4 rows, a baseline now at 100.7 was at 90.3 and goes from row
                // 90 to 101, which is 11, while one now at 100.4 was at 90.0 and moves by 10.
                const double now = row(baseline->y), then = row(baseline->y - move.dy);
                if (roundsSurely(now) && roundsSurely(then))
                    m.by = int(std::lround(std::floor(now + 0.5) - std::floor(then + 0.5)));
            }
        }
        // An early way out, before more lines are drawn for their baselines. Lines without a move
        // are passed over here, though they do part runs, so the count is checked again at the
        // end.
        if (m.by && m.by != last && ++runs > mostRuns) return none();
        if (m.by) last = m.by;
        lines.push_back(m);
    }
    // A line without ink moves with the one before it, or after it.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].any) {
            // The line before may itself have taken its move from another, so a move passes down
            // through several lines without ink. With none to take, the line is drawn again.
            if (i > 0 && lines[i - 1].by)
                lines[i].by = lines[i - 1].by;
            else if (i + 1 < lines.size() && !lines[i + 1].any)
                lines[i].by = lines[i + 1].by;
        }
    // Neighbours moved apart: a line whose pixels a neighbour's move would cover before they
    // move is drawn again with it.
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            Moving& a = lines[i];
            Moving& b = lines[i + 1];
            if (!a.by || !b.by || a.by == b.by) continue;
            // The rows both lines cover. If a ends at row 120 and b starts at 117, they share 3:
            // moves of 2 and 3 rows are too short to get clear of them and both lines are drawn
            // again, while moves of 10 and 11 stand.
            const int shared = std::max(0, a.bottom - b.top);
            if (std::min(std::abs(*a.by), std::abs(*b.by)) <= shared) {
                a.by.reset();
                b.by.reset();
                again = true;
            }
        }
    }
    PixelMoves moves;
    const auto shared = [&](std::size_t upper) { return std::max(0, lines[upper].bottom - lines[upper + 1].top); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Moving& m = lines[i];
        if (!m.by) {
            moves.redrawn.push_back(m.line);
            continue;
        }
        // A line with a move is put in the last run at once, so when the line before has the same
        // move, the last run is the one that holds it.
        if (i > 0 && lines[i - 1].by == m.by) {
            moves.runs.back().lines.push_back(m.line);
        } else {
            // Inside the band the edge is what the line shares with its upper neighbour; the first
            // line takes what lines outside the band reach into it, turned into rows.
            const int edge = i > 0 ? shared(i - 1) : int(std::ceil(move.edges.above * rows.scale));
            moves.runs.push_back({{m.line},
                                  *m.by,
                                  edgeRows + edge,
                                  edgeRows,
                                  edgeRows + int(std::ceil(move.edges.left * rows.scale)),
                                  edgeRows + int(std::ceil(move.edges.right * rows.scale))});
        }
        // Set anew for each line added, so the run ends with the value of its lowest line.
        moves.runs.back().edgeBottom =
            edgeRows + (i + 1 < lines.size() ? shared(i) : int(std::ceil(move.edges.below * rows.scale)));
    }
    if (moves.runs.size() > mostRuns) return none();
    // Top down; a move down starts at the bottom.
    if (by > 0) std::ranges::reverse(moves.runs);
    return moves;
}

// Tells how far lines outside the band reach into the area at each side, or gives no answer when
// the area shows something that does not move with the band.
std::optional<TQRenderedPageRecord::Edges> TQRenderedPageRecord::edgesMet(const Rect& area,
                                                                          const std::vector<const Line*>& lines) const {
    // Behind the lines the paper, and a column's colour only all over the area.
    const auto inside = [&](const Rect& r) {
        // True when r covers the whole area, not when it lies within it.
        return r.minX() <= area.minX() && r.minY() <= area.minY() && r.maxX() >= area.maxX() && r.maxY() >= area.maxY();
    };
    if (backgroundPicture_ || !inside(pageBounds_)) return std::nullopt;
    // A coloured column that covers only a part of the area would have its border moved along with
    // the lines.
    for (const Column& column : columns_)
        if (column.filled && overlap(column.bounds, area) && !inside(column.bounds)) return std::nullopt;
    // Marks and floating elements are recorded apart from the lines and need not move with them,
    // so even one in the area rules out a move.
    if (std::ranges::any_of(marks_, [&](const Mark& m) { return overlap(m.bounds, area); }) ||
        std::ranges::any_of(floaters_, [&](const Floater& f) { return overlap(f.bounds, area); }))
        return std::nullopt;
    // y up: the top edge is at maxY.
    Edges edges;
    for (const Line& line : lines_) {
        // The band's own lines are told by address, so the pointers given must lead into this
        // record's lines.
        if (!overlap(line.bounds, area) || std::find(lines.begin(), lines.end(), &line) != lines.end()) continue;
        const Rect& b = line.bounds;
        // For an area from 100 to 200, a line from 195 to 210 reaches 5 in from above, which is
        // less than half the height and becomes the upper edge. A line from 140 to 160 reaches
        // over no side of the area's height, and unless it does so at the left or right, there is
        // no answer.
        const double above = area.maxY() - b.minY(), below = b.maxY() - area.minY();
        const double left = b.maxX() - area.minX(), right = area.maxX() - b.minX();
        if (b.maxY() >= area.maxY() && above < area.height() / 2)
            edges.above = std::max(edges.above, above);
        else if (b.minY() <= area.minY() && below < area.height() / 2)
            edges.below = std::max(edges.below, below);
        else if (b.minX() <= area.minX() && left < area.width() / 2)
            edges.left = std::max(edges.left, left);
        else if (b.maxX() >= area.maxX() && right < area.width() / 2)
            edges.right = std::max(edges.right, right);
        else
            return std::nullopt;
    }
    return edges;
}

// Draws the lines ahead of need, while their strikes still stand where they were recorded; once
// layout has moved a strike, its earlier drawing can no longer be made.
void TQRenderedPageRecord::recordLineDrawings(const Drawing& drawing) const {
    for (const Line& line : lines_)
        if (line.plain && !line.calls && line.strike->refreshingBounds() == line.boundsInParent)
            line.calls = drawnCalls(*line.strike, drawing);
}

std::optional<std::vector<Rect>> TQRenderedPageRecord::changedRects(const TQRenderedPageRecord& before,
                                                                    const TQRenderedPageRecord& after,
                                                                    const Drawing& drawing) {
    // Without moves, a line that changed its place is given as two rectangles, the one it left and
    // the one it took.
    std::optional<Changes> c = compare(before, after, drawing, false);
    if (!c) return std::nullopt;
    return std::move(c->rects);
}

std::optional<TQRenderedPageRecord::Changes> TQRenderedPageRecord::changes(const TQRenderedPageRecord& before,
                                                                           const TQRenderedPageRecord& after,
                                                                           const Drawing& drawing) {
    return compare(before, after, drawing, true);
}

std::optional<TQRenderedPageRecord::Changes> TQRenderedPageRecord::compare(const TQRenderedPageRecord& before,
                                                                           const TQRenderedPageRecord& after,
                                                                           const Drawing& drawing, bool moves) {
    // No answer means that the records cannot be told apart by rectangles, which is different from
    // an empty list for pages that draw the same.
    if (!before.sameBesideLines(after)) return std::nullopt;
    std::unordered_map<const TQStrike*, const Line*> earlier;
    earlier.reserve(before.lines_.size());
    for (const Line& line : before.lines_) earlier.emplace(line.strike.get(), &line);
    // A line drawn alike somewhere else: the same line, or one made again that draws the same.
    struct Moved {
        const Line* from;
        const Line* to;
        double dy;
    };
    std::vector<Moved> moved;
    const auto movedBy = [](const Line& from, const Line& to) -> std::optional<double> {
        // Only a vertical move counts: left edge, width and height must agree within the
        // tolerance. A line at exactly the same height has not moved and is refused.
        const auto same = [](double a, double b) { return std::abs(a - b) < kSameMove; };
        if (!same(from.bounds.minX(), to.bounds.minX()) || !same(from.bounds.width(), to.bounds.width()) ||
            !same(from.bounds.height(), to.bounds.height()) || from.bounds.minY() == to.bounds.minY())
            return std::nullopt;
        return to.bounds.minY() - from.bounds.minY();
    };
    std::vector<const Line*> made;
    for (const Line& line : after.lines_) {
        const auto at = earlier.find(line.strike.get());
        if (at != earlier.end() && at->second->bounds == line.bounds) {
            // Kept at its place: what it draws, if recorded, stays known for the next comparison.
            if (!line.calls) line.calls = at->second->calls;
            // What remains in the map after this loop are the strikes that found no place in the
            // later page.
            earlier.erase(at);
        } else if (moves && at != earlier.end() && movedBy(*at->second, line)) {
            moved.push_back({at->second, &line, *movedBy(*at->second, line)});
            earlier.erase(at);
        } else {
            // A strike kept but given another size or another left edge also lands here, and its
            // earlier place stays in the map to be drawn again.
            made.push_back(&line);
        }
    }
    // The earlier page's lines not kept, in order: a line made again takes one at its place, else
    // one it draws like elsewhere.
    std::vector<const Line*> gone;
    // The record's own order is walked, because the map's order is arbitrary and the first match
    // wins below.
    for (const Line& line : before.lines_)
        if (earlier.contains(line.strike.get())) gone.push_back(&line);
    Changes changes;
    std::vector<const Line*> unmatched;
    for (const Line* line : made) {
        // All lines are tried at their own places before any is tried elsewhere, so that a line
        // does not take the earlier one that another would match in place. Matched entries are set
        // to null and so used only once.
        const auto at = std::find_if(gone.begin(), gone.end(), [&](const Line* old) {
            return old && old->bounds == line->bounds && drawSame(*old, *line, drawing);
        });
        if (at != gone.end())
            *at = nullptr;
        else
            unmatched.push_back(line);
    }
    for (const Line* line : unmatched) {
        const auto at = std::find_if(gone.begin(), gone.end(), [&](const Line* old) {
            return moves && old && movedBy(*old, *line) && drawSame(*old, *line, drawing);
        });
        if (at != gone.end()) {
            moved.push_back({*at, line, *movedBy(**at, *line)});
            *at = nullptr;
        } else {
            changes.rects.push_back(line->bounds);
        }
    }
    // The earlier lines nothing has taken must have their places drawn again, so that their ink
    // goes.
    for (const Line* line : gone)
        if (line) changes.rects.push_back(line->bounds);
    // Bands of lines moved alike, top down, each of one column; one that meets anything else
    // but at its edges is drawn again at both places. The lines of one move took their places as
    // sums of other heights: their moves differ by what those sums rounded, and are told as one.
    std::ranges::sort(moved, {}, &Moved::dy);
    // Each move is compared with the one before it as already adjusted, so a group keeps the value
    // of its smallest and cannot drift: 12 and 12.0000004 both become 12. After this, equal moves
    // can be compared exactly.
    for (std::size_t i = 1; i < moved.size(); ++i)
        if (moved[i].dy - moved[i - 1].dy < kSameMove) moved[i].dy = moved[i - 1].dy;
    // Puts lines of one move and one left edge next to each other, the highest first, which is the
    // order in which pixelMoves compares neighbours.
    std::ranges::sort(moved, [](const Moved& a, const Moved& b) {
        return std::tuple(a.dy, a.to->bounds.minX(), -a.to->bounds.maxY()) <
               std::tuple(b.dy, b.to->bounds.minX(), -b.to->bounds.maxY());
    });
    for (std::size_t first = 0; first < moved.size();) {
        std::size_t end = first + 1;
        while (end < moved.size() && moved[end].dy == moved[first].dy &&
               moved[end].to->bounds.minX() == moved[first].to->bounds.minX())
            ++end;
        Move band{moved[first].from->bounds, moved[first].dy, {}};
        std::vector<const Line*> fromLines;
        for (std::size_t i = first; i < end; ++i) {
            band.from = RectUnion(band.from, moved[i].from->bounds);
            fromLines.push_back(moved[i].from);
            band.lines.push_back(moved[i].to);
        }
        // The area left is checked against the earlier page and the area taken against the later
        // one, each with the lines of its own record.
        const auto edgesBefore = before.edgesMet(band.from, fromLines);
        const auto edgesAfter = after.edgesMet(band.to(), band.lines);
        if (edgesBefore && edgesAfter) {
            // The larger reach of the two pages is taken at each side, so that the edges cover
            // what either page shows there.
            band.edges = {
                std::max(edgesBefore->above, edgesAfter->above), std::max(edgesBefore->below, edgesAfter->below),
                std::max(edgesBefore->left, edgesAfter->left), std::max(edgesBefore->right, edgesAfter->right)};
            changes.moves.push_back(std::move(band));
        } else {
            // Both places are needed: the old one to remove the line and the new one to show it.
            for (std::size_t i = first; i < end; ++i) {
                changes.rects.push_back(moved[i].from->bounds);
                changes.rects.push_back(moved[i].to->bounds);
            }
        }
        first = end;
    }
    TQAddUnmatchedBounds(before.marks_, after.marks_, std::equal_to<>(), changes.rects);
    // Floating elements are paired by what they draw, so one made anew with the same bounds,
    // picture and calls counts as unchanged.
    TQAddUnmatchedBounds(
        before.floaters_, after.floaters_, [&](const Floater& a, const Floater& b) { return drawSame(a, b, drawing); },
        changes.rects);
    return changes;
}

}  // namespace kavrit
