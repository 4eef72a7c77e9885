#pragma once
// What a rendered page draws, kept so that a view can tell which parts of its pixels a new
// rendering of the same page changes. The record holds the page's drawn lines (the children of
// every frame's root strike, or the root itself: main text, notes, header and footer) with their
// refreshing bounds in rendering coordinates, and everything else that decides the pixels (page
// geometry and paper, the header and footer frames, bands, columns, indicators) as plain values.
//
// Lines are compared by identity and place: layout hands an unchanged line to the next plan as the
// same object, and a line draws the same wherever it stands. The record retains its lines, so an
// identity is never taken over by another line. A line made again (the rest of an edited
// paragraph) at the place of one of the other page counts as unchanged when both are plain text
// (no table, notes, annotations, links or other marks whose drawing hangs on their offsets) and
// both draw the same calls (TQRecordingGraphicsContext) with the view's options and delegate,
// pictures excepted. Beside the lines the record keeps the marks drawn at their own places
// (revision bars, ghost indicators, line numbers) and the floating elements: a mark or element
// that the other page does not draw alike at the same place changes its rectangle; an element
// draws alike when it shows the same picture and draws the same calls. A page holding anything
// else whose drawing the record does not follow (wrappable inlines, drawing attachments) compares
// as changed throughout.
//
// Take the record when the rendering is made and placed: layout moves shared lines afterwards.

#include "strikes/TQRenderedPage.h"

#include <cstdint>
#include <memory>

#include <optional>
#include <utility>
#include <vector>

namespace kavrit {

struct TQGraphicsCall;

class TQRenderedPageRecord {
public:
    static TQRenderedPageRecord of(const TQRenderedPage& page);

    // The rectangles (rendering coordinates) whose pixels differ between the two pages: the lines
    // of either that the other does not draw at the same place. Nothing when the pages differ
    // beyond their lines: the whole page is to be drawn again.
    struct Drawing {
        std::uint32_t renderOptions = 0;
        TQRenderingDelegate* delegate = nullptr;
    };
    static std::optional<std::vector<Rect>> changedRects(const TQRenderedPageRecord& before,
                                                         const TQRenderedPageRecord& after, const Drawing& drawing);
    // The same with the lines that only moved up or down told apart: a band of lines that both
    // pages draw alike, the later page dy lower or higher (rendering coordinates), its rectangle on
    // the earlier page meeting nothing else that page draws and the moved one nothing else of the
    // later page, so that the band's pixels may be moved instead of drawn. rects holds the rest.
    struct Line;
    // Lines of either page that are not the band's may reach into its edges (tall glyphs, the
    // next column's lines): that far into the moved band is to be drawn again.
    struct Edges {
        double above = 0, below = 0, left = 0, right = 0;
    };
    struct Move {
        Rect from;
        double dy = 0;
        std::vector<const Line*> lines;  // of the later page, top down
        Edges edges{};
        Rect to() const { return {{from.origin.x, from.origin.y + dy}, from.size}; }
    };
    struct Changes {
        std::vector<Rect> rects;
        std::vector<Move> moves;
    };
    static std::optional<Changes> changes(const TQRenderedPageRecord& before, const TQRenderedPageRecord& after,
                                          const Drawing& drawing);

    struct Line {
        Ref<TQStrike> strike;
        Rect bounds;
        Rect boundsInParent;  // the strike's refreshing bounds when recorded
        bool plain = false;   // may be compared by what it draws
        // What it drew when it was last compared, kept for the next comparison.
        mutable std::shared_ptr<const std::vector<TQGraphicsCall>> calls{};
    };
    const std::vector<Line>& lines() const { return lines_; }
    // What each plain line draws, recorded now rather than by the next comparison that needs it
    // (the first comparison after a page is drawn records the earlier page's lines then): for a
    // view to call when idle, with the drawing its comparisons use. A line whose strike moved
    // since the record was taken is left to be compared as changed.
    void recordLineDrawings(const Drawing& drawing) const;
    // Where a line that draws glyphs and nothing else, all on one baseline, has them: the
    // baseline's y (rendering coordinates); drawsNothing for a line without ink. None for a line
    // that draws anything else or turns its glyphs. Its pixels at another y are then its glyphs'
    // own, each moved by whole pixels. Only for a line of a record of the rendering as it is.
    struct Baseline {
        bool drawsNothing = false;
        double y = 0;
    };
    static std::optional<Baseline> glyphBaseline(const Line& line, const Drawing& drawing);

    // How rendering y maps to rows of pixels counted down: row = top - scale * y. glyphRows: the
    // pixels are whole device pixels in which glyphs stand at whole rows, rounded.
    struct PixelRows {
        double top = 0;
        double scale = 1;
        bool glyphRows = false;
    };
    // The lines of a move in runs whose pixels all move by the same whole rows, the run furthest
    // along the move first (so that no run's pixels are covered before they move): every line
    // for a move by whole rows, else (with glyphRows) the lines that draw only glyphs on one
    // baseline, by the rows their glyphs move; the others are to be drawn again. Each run has
    // the rows at its top and bottom and the columns at its sides, after the move, to be drawn
    // again: at least edgeRows, more where a neighbour's or the band's edge pixels are shared.
    struct PixelRun {
        std::vector<const Line*> lines;
        int rows = 0;
        int edgeTop = 0, edgeBottom = 0, edgeLeft = 0, edgeRight = 0;
    };
    struct PixelMoves {
        std::vector<PixelRun> runs;
        std::vector<const Line*> redrawn;
    };
    // More than mostRuns runs: none, every line drawn again (told before all lines are looked at).
    static PixelMoves pixelMoves(const Move& move, const PixelRows& rows, int edgeRows, std::size_t mostRuns,
                                 const Drawing& drawing);

    // Drawn at a place of its own, the same wherever its identity and bounds are the same.
    enum class MarkKind : std::uint8_t { weakRevisionBar, strongRevisionBar, indicator, lineNumber };
    struct Mark {
        MarkKind kind = MarkKind::indicator;
        Rect bounds;
        const void* identity = nullptr;  // a line number's strike; none for the others
        bool operator==(const Mark&) const = default;
    };
    const std::vector<Mark>& marks() const { return marks_; }
    struct Floater {
        Ref<TQFloatingElementRendering> element;
        Rect bounds;
        const void* picture = nullptr;  // the image a picture shows
        mutable std::shared_ptr<const std::vector<TQGraphicsCall>> calls{};
    };

private:
    // Values of the page other than its lines, in drawing order.
    struct Frame {
        const void* identity = nullptr;  // the header and footer frames only
        Rect box;
        std::uint8_t flags = 0;
        bool operator==(const Frame&) const = default;
    };
    struct Column {
        Rect bounds;
        std::uint32_t flags = 0;
        const void* background = nullptr;
        bool filled = false;  // its background colour draws
        bool operator==(const Column&) const = default;
    };

    bool followed_ = true;
    Rect pageBounds_;
    Rect contentBounds_;
    TQRGBColor background_{};
    const void* backgroundImage_ = nullptr;
    bool backgroundPicture_ = false;  // the background image draws
    std::uint64_t pageIndex_ = 0;
    std::uint64_t pageRangeStart_ = 0;
    int pageType_ = 0;
    std::vector<Frame> hooters_;
    std::vector<Rect> bands_;
    std::vector<Column> columns_;
    // The main frames beside which line numbers stand, with their numbering.
    std::vector<std::pair<Rect, const void*>> numberedFrames_;
    std::vector<Line> lines_;
    std::vector<Mark> marks_;
    std::vector<Floater> floaters_;

    bool sameBesideLines(const TQRenderedPageRecord& other) const;
    // The changes, the moved lines told apart only with moves (else among the rectangles).
    static std::optional<Changes> compare(const TQRenderedPageRecord& before, const TQRenderedPageRecord& after,
                                          const Drawing& drawing, bool moves);
    // How far into the rectangle's edges the lines the page draws but those listed reach; none
    // when one reaches half way or anything else meets it.
    std::optional<Edges> edgesMet(const Rect& area, const std::vector<const Line*>& lines) const;
    void addFrame(const TQStrikeBox& frame, Point origin);
    void addLine(const Ref<TQStrike>& strike, Point parentOrigin);
    void addRevisionBars(const TQStrikeBox& frame, Point origin);
    void addLineNumbers(const TQRenderedColumn& column, const TQRenderedFlachta& band, std::size_t columnIndex,
                        Point origin);
};

// The bounds of the items of either list that the other does not hold, each item matched once.
template <typename T, typename Same>
void TQAddUnmatchedBounds(const std::vector<T>& before, const std::vector<T>& after, Same same,
                          std::vector<Rect>& changed) {
    std::vector<bool> matched(before.size(), false);
    for (const T& item : after) {
        std::size_t i = 0;
        while (i < before.size() && (matched[i] || !same(before[i], item))) ++i;
        if (i < before.size())
            matched[i] = true;
        else
            changed.push_back(item.bounds);
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!matched[i]) changed.push_back(before[i].bounds);
}

}  // namespace kavrit
