/*
 * Lays out, draws and hit tests a table that stands in a line of text as if it were a glyph.
 * Setting a cell's height stacks its line chunks into one cluster of strikes and places that
 * cluster by the cell's vertical alignment; this has to happen before the cell has text to draw.
 * Drawing moves from the line's position to the grid origin, renders each cell there and then
 * strokes the borders. Cells are placed in grid coordinates, so positions that leave the table add
 * the grid origin. Cells also point back to their table for transforms and page indexes, a link
 * the table sets and clears.
 */
#include "render/TQRenderedTable.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQStrokeDrawing.h"
#include "strikes/TQViewFeatureZone.h"

#include "shaping/TQGlyphArray.h"

#include "base/Log.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>

namespace kavrit {

namespace {

Point plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// All zeros, not the identity: the starting value for a cell or table that has no container to
// ask.
const AffineTransform kZeroTransform{0, 0, 0, 0, 0, 0};

}  // namespace

// Strokes one border from start to end; a cell without a border on that side passes null and
// nothing is drawn. A border without a colour is stroked in the default TQRGBColor.
void TQCellBorderDrawInContext(const TQCellBorder* border, TQGraphicsContext* context, Point start, Point end,
                               bool onScreen, std::uint32_t documentViewOptions) {
    if (!border || !context) return;
    TQRGBColor color{};
    if (border->color()) {
        const TQRGBAColor c = border->color()->rgba();
        // Only red, green and blue go on to the stroke; the alpha component is not passed.
        color = {c.Red, c.Green, c.Blue};
    }
    TQDrawStroke(context, border->type(), color,
                 {.onScreen = onScreen, .documentViewOptions = documentViewOptions, .border = true}, border->width(),
                 start, end);
}

// ---- cells

TQRenderedTableCell::TQRenderedTableCell(Rect box, TQRenderedTableCellSpec spec)
    : TQStrikeBox(box, nullptr, {},
                  (spec.cellLineFeatureFlags & 0x20000) ? kTQStrikeBoxMayContainAnnotations : std::uint8_t(0)),
      spec_(std::move(spec)), cellContentHeight_(box.size.height) {}

// Text is laid out relative to the cell's own box, so a cell that merely moves gets a new origin
// and keeps its layout. Only a new height, or the first call, costs a layout.
void TQRenderedTableCell::setCellHeight(double height, Point origin) {
    // didLayout_ covers a first call with the height the cell was built with: made 40 high and set
    // to 40, it must still lay out once.
    if (height != box().size.height || !didLayout_) {
        setBoxHeight(height);
        layout();
    }
    const Point o = box().origin;
    if (origin.x != o.x || origin.y != o.y) setBoxOrigin(origin);
}

// Rebuilds the cell's strikes from its chunks: measure or share out the chunk heights, collect
// lines and inlines from the top down, then place the cluster upward from the bottom padding.
void TQRenderedTableCell::layout() {
    didLayout_ = true;
    // Drops the earlier cluster first, so that a cell whose chunks give no lines ends up without
    // strikes instead of showing old ones.
    replaceStrikes(nullptr);
    const double top = spec_.topPadding, bottom = spec_.bottomPadding;
    const double room = box().size.height - top - bottom;
    // The part of the original content height that the text does not use. With a content height of
    // 100, paddings of 5 and 5 and a strike height of 80, spare is 10; it stays below the text in
    // every alignment.
    const double spare = cellContentHeight_ - top - bottom - spec_.strikeHeight;
    const bool justify = spec_.verticalAlignment == 3;
    const TQLineChunks& chunks = spec_.lineChunks;

    // Justified: the lines after the first chunk share what the first chunk and the spare height
    // leave of the room. Without such lines there is nothing to share.
    double each = 0;
    if (justify && !chunks.empty()) {
        // The first chunk keeps its natural height even when justified; only the lines of later
        // chunks are stretched or squeezed.
        const double first = chunks[0]->calcAndSetChunkHeight(true, nullptr, 0);
        std::uint64_t lines = 0;
        for (std::size_t i = 1; i < chunks.size(); ++i) lines += chunks[i]->chunkLineCount();
        // With room 90, a first chunk of 20, spare 10 and 3 later lines, each line gets (90 - 30)
        // / 3 = 20. The test also keeps a zero line count out of the division.
        if (lines > 0) each = (room - (first + spare)) / double(lines);
    }

    std::vector<Ref<TQLineStrike>> lines;
    TQWrappableInlines inlines;
    std::uint64_t length = 0;
    double height = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        TQLineChunk& chunk = *chunks[i];
        double h;
        if (i == 0) {
            h = chunk.calcAndSetChunkHeight(true, nullptr, 0);
        } else if (justify) {
            // A chunk's share follows its line count: at 20 a line, a chunk of two lines becomes
            // 40 high. Space after the previous chunk is not added here.
            h = double(chunk.chunkLineCount()) * each;
            chunk.setChunkHeight(h);
        } else {
            // Unlike the first chunk, which has nothing above it and gets 0, this one is given the
            // space after its predecessor.
            h = chunk.calcAndSetChunkHeight(false, nullptr, chunks[i - 1]->spaceAfter());
        }
        chunk.addChunkLinesToArray(lines);
        // Must come before h is added: height is still the distance from the top of the text to
        // this chunk, which its inlines are placed by.
        if (chunk.hasInlines()) chunk.renderChunkInlinesToArray(inlines, height);
        // Summed over all chunks, those without lines included, since it becomes the end of the
        // cluster's logical range.
        length += chunk.logicalLength();
        height += h;
    }
    // No cluster can be placed, but the inlines are still handed over so that those of an earlier
    // layout do not remain.
    if (lines.empty()) {
        setWrappableInlines(std::move(inlines));
        return;
    }
    std::vector<Ref<TQStrike>> strikes(lines.begin(), lines.end());
    Ref<TQVerticalStrikeCluster> cluster = makeRef<TQVerticalStrikeCluster>(std::move(strikes), MakeRange(0, length));
    replaceStrikes(cluster);
    cluster->layout();
    setWrappableInlines(std::move(inlines));

    // Read after the cluster's own layout, which stacks the lines this height comes from.
    const double textHeight = cluster->advance().height;
    // The gap below the text that the alignment asks for. With room 90 and text 60, alignment 0
    // gives 30 (text at the top), 1 gives 15 (centred), and the others, justified included, leave
    // 0.
    double free = 0;
    if (spec_.verticalAlignment == 0)
        free = room - textHeight;
    else if (spec_.verticalAlignment == 1)
        free = (room - textHeight) / 2;
    // The larger gap wins. With spare 10, the gaps of 30 and 15 stand and a gap of 0 becomes 10.
    // Justified text was sized to leave out exactly spare, so lifted by it the text reaches up to
    // the top padding.
    const double below = std::max(spare, free);
    cluster->translateTo(spec_.leftPadding, bottom + below);
    // The top of the text, measured from the bottom padding, which is also where renderInRect puts
    // the origin for inlines.
    flipWrappableInlinesForHeight(textHeight + below);
}

// Turns inline frames measured down from the text's top into frames measured up from the bottom
// padding. With height 70, a frame at 10 that is 20 high goes to 70 - 30 = 40. A second call with
// the same height would turn it back, so it runs once per layout.
void TQRenderedTableCell::flipWrappableInlinesForHeight(double height) {
    for (const Ref<TQWrappableInlineElementRendering>& w : wrappableInlines()) {
        const Rect f = w->frame();
        w->setFrameOrigin({f.origin.x, height - (f.origin.y + f.size.height)});
    }
}

// Draws the cell's contents but not its borders, from back to front: cell background, strike
// background, annotation background, overlay background, text, then the foregrounds in the same
// order, the attachment and the inlines. rect is in the coordinates of the cell's box, and a cell
// outside it draws nothing and tells the delegate nothing.
void TQRenderedTableCell::renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                                       TQRenderingDelegate* delegate) const {
    const Rect b = box();
    if (!context || !RectIntersectsRect(b, rect)) return;
    TQRenderingDelegate& d = TQRenderingDelegate::orNone(delegate);
    const bool content = renderOptions & kTQRenderContent;
    const bool overlays = renderOptions & kTQRenderEditorOverlays;
    const TQGraphicsStateScope state(*context);
    context->translateCTM(b.origin.x, b.origin.y);
    const Rect local{{0, 0}, b.size};
    // The colour itself reports whether it was set; if not, the fill is skipped rather than done
    // in whatever colour the context holds.
    if (content && spec_.backgroundColor && spec_.backgroundColor->setInContext(context)) context->fillRect(local);
    d.willRenderContainerWithRange(logicalRange(), 0);
    if (const Ref<TQStrike>& s = strikes()) {
        if (content) s->drawStrikeBackgroundInContext(context, local, renderOptions, delegate);
        // Stays empty unless markup is asked for and the box may hold annotations, and then the
        // foreground pass is skipped too. Both passes use the same levels, so the delegate is
        // asked once.
        std::vector<Range> annotations;
        if ((renderOptions & kTQRenderAnnotationMarkup) && (flags() & kTQStrikeBoxMayContainAnnotations)) {
            annotations = d.annotationLevelsForObject(this);
            if (!annotations.empty()) drawAnnotationMarkupBackgroundRanges(annotations, context, rect, renderOptions);
        }
        if (overlays) d.drawBackgroundForObject(this, context, renderOptions);
        s->drawStrikeInContext(context, local, renderOptions, delegate);
        if (content && !annotations.empty())
            drawAnnotationMarkupForegroundRanges(annotations, context, rect, renderOptions);
        if (overlays) d.drawForegroundForObject(this, context, renderOptions);
        if (content && drawingAttachment()) drawingAttachment()->drawStrikeBoxAttachment(context);
    }
    if (content && !wrappableInlines().empty()) {
        // Applies to everything drawn afterwards in this scope, so inlines come last, after the
        // text and attachment that are placed from the cell's corner.
        context->translateCTM(spec_.leftPadding, spec_.bottomPadding);
        for (const Ref<TQWrappableInlineElementRendering>& w : wrappableInlines()) {
            // One scope for each inline, so that a transform or clip set by one does not carry
            // over to the next.
            const TQGraphicsStateScope inlineState(*context);
            w->renderInRect(rect, context, renderOptions, delegate);
        }
    }
    // Closes willRenderContainerWithRange; nothing between the two returns, so a new early exit
    // would have to make this call as well.
    d.didRenderContainer();
}

// Strokes the sides and diagonals in grid coordinates, without moving to the cell's corner as
// renderInRect does.
void TQRenderedTableCell::drawFrameInContext(TQGraphicsContext* context, bool onScreen,
                                             std::uint32_t documentViewOptions) const {
    if (!context) return;
    const TQGraphicsStateScope state(*context);
    const Rect b = box();
    const double x = b.origin.x, y = b.origin.y, w = b.size.width, h = b.size.height;
    const auto draw = [&](const Ref<const TQCellBorder>& border, Point from, Point to, bool screen) {
        TQCellBorderDrawInContext(border.get(), context, from, to, screen, documentViewOptions);
    };
    // y grows upward here, so the top side lies at y + h and the bottom side at y.
    draw(spec_.topLine, {x, y + h}, {x + w, y + h}, onScreen);
    draw(spec_.bottomLine, {x, y}, {x + w, y}, onScreen);
    draw(spec_.leftLine, {x, y}, {x, y + h}, onScreen);
    draw(spec_.rightLine, {x + w, y}, {x + w, y + h}, onScreen);
    // Diagonals never show a guide.
    draw(spec_.rtlDiagonal, {x, y + h}, {x + w, y}, false);
    draw(spec_.ltrDiagonal, {x, y}, {x + w, y + h}, false);
}

void TQRenderedTableCell::addCellViewFeatureZones(TQViewFeatureZoneList& zones, Point translation, bool rtl,
                                                  TQRenderingDelegate* delegate) const {
    TQStrikeBox::addViewFeatureZones(zones, translation, delegate);
    const Rect b = box();
    const Point p = plus(translation, b.origin);
    // The trailing side of the cell: the right one, or the left one in a right-to-left table.
    const double edge = rtl ? p.x : p.x + b.size.width;
    // A strip 5 wide that starts 2 before the edge: an edge at 100 gives 98 to 103, reaching into
    // the neighbouring cell.
    zones.push_back(
        TQCursorRect::cursorRectWithCursorType(kTQCursorColumnEdge, MakeRect(edge - 2, p.y, 5, b.size.height)));
    zones.push_back(TQCursorRect::cursorRectWithCursorType(kTQCursorRowEdge, MakeRect(p.x, p.y, b.size.width, 4)));
}

void TQRenderedTableCell::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const {
    if (spec_.cellLineFeatureFlags & kTQTablePDFAnchorFlags)
        TQStrikeBox::setupPDFAnchorsAndLinksWithContext(context, translation);
}

void TQRenderedTableCell::performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                                   TQStoryPointMapRecording* storyPointMap) const {
    if (!(spec_.cellLineFeatureFlags & kTQTablePostRenderingPassFlags)) return;
    // Where the chunk starts in the cell's text. Chunks of 10 and 5 characters are passed 0 and
    // 10, so they must be visited in order.
    std::uint64_t offset = 0;
    for (const TQLineChunkRef& chunk : spec_.lineChunks) {
        chunk->performPostRenderingPass(xrefMap, citationMap, storyPointMap, offset, 0);
        offset += chunk->logicalLength();
    }
}

// The container's transform moved to the cell's corner. A table as container has already added its
// grid origin, so only the box origin is added here. Without a container the view is set to null
// and the call is logged.
AffineTransform TQRenderedTableCell::fetchTransformAndView(TQRenderingView** view) const {
    AffineTransform t = kZeroTransform;
    if (!container_) {
        if (view) *view = nullptr;
        TQLog_imp(1, QStringLiteral("%1 called while container == nil"),
                  QStringLiteral("-[TQRenderedTableCell fetchTransformAndView:]"));
    } else {
        t = container_->fetchTransformAndView(view);
    }
    const Point o = box().origin;
    return TQTransformTranslate(t, o.x, o.y);
}

std::uint64_t TQRenderedTableCell::pageIndex() const { return container_ ? container_->pageIndex() : 0; }

// ---- the band

TQRenderedTable::TQRenderedTable(TQRenderedTableSpec spec) : spec_(std::move(spec)) {
    // The other methods use the grid without testing it, so a table made without one gets an empty
    // grid.
    if (!spec_.grid) spec_.grid = makeRef<TQTableGrid>();
    // The cells point back to this table without keeping it alive; the destructor clears the
    // pointer.
    for (const Ref<TQRenderedTableCell>& cell : spec_.cells) cell->setContainer(this);
}

TQRenderedTable::~TQRenderedTable() {
    // A cell that has meanwhile been given to another container keeps that one; only pointers to
    // this table are cleared.
    for (const Ref<TQRenderedTableCell>& cell : spec_.cells)
        if (cell->container() == this) cell->setContainer(nullptr);
}

// Searches the cells in order and returns the first whose grid rectangle holds the point, so any
// point of a cell spanning several rows or columns finds it. Null when no cell covers the point.
const TQRenderedTableCell* TQRenderedTable::getCellAtGridPoint(TQGridPoint point) const {
    for (const Ref<TQRenderedTableCell>& cell : spec_.cells)
        if (TQGridPointInRect(point, cell->gridRect())) return cell.get();
    return nullptr;
}

const TQRenderedTableCell* TQRenderedTable::cellAtTableTextLocation(TQTableCellLocation location) const {
    return location.cellIndex < spec_.cells.size() ? spec_.cells[location.cellIndex].get() : nullptr;
}

// Gives the rectangle in the table's coordinates, not the grid's.
Rect TQRenderedTable::getCellRect(TQGridRect rect) const {
    Rect r = spec_.grid->rectFromGridRect(rect);
    r.origin = plus(r.origin, spec_.gridOrigin);
    return r;
}

const TQLineNotes& TQRenderedTable::collectNotes() const {
    // The notes are gathered in cell order on the first call, once even with several threads
    // calling. Notes a cell gains later do not appear in the list.
    std::call_once(notesOnce_, [&] {
        for (const Ref<TQRenderedTableCell>& cell : spec_.cells)
            notes_.insert(notes_.end(), cell->cellNotes().begin(), cell->cellNotes().end());
    });
    return notes_;
}

TQFontMetrics TQRenderedTable::metrics() const {
    TQFontMetrics m;
    // The whole height counts as ascent, so the table stands on the baseline of its line.
    m.ascent = spec_.size.height;
    m.xHeight = spec_.size.height;
    m.underlineThickness = 1;
    return m;
}

void TQRenderedTable::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    // Each glyph record gets the table's full width times its scale: a width of 400 at scale 0.5
    // gives 200.
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = spec_.size.width * records[i].fGlyphScale;
}

std::uint32_t TQRenderedTable::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return 0;
}

// Draws the whole table whatever glyphs are passed; only the drawing's position, options and
// delegate matter.
void TQRenderedTable::drawGlyphs(const TQStrikeGlyph*, std::uint64_t, const TQGlyphRunDrawing& drawing) const {
    TQGraphicsContext* context = drawing.context;
    if (!context) return;
    const std::uint32_t options = drawing.renderOptions;
    TQRenderingDelegate& d = TQRenderingDelegate::orNone(drawing.renderingDelegate);
    const TQGraphicsStateScope state(*context);
    context->translateCTM(drawing.at.x, drawing.at.y);
    if (options & kTQRenderEditorOverlays) d.drawBackgroundForObject(this, context, options);
    {
        // An inner scope, so that the grid origin is undone before the foreground overlay, which
        // like the background overlay is drawn from the table's own origin.
        const TQGraphicsStateScope gridState(*context);
        context->translateCTM(spec_.gridOrigin.x, spec_.gridOrigin.y);
        // The cells are tested against the full grid, not against the area being redrawn, so each
        // cell that meets the grid is rendered.
        const Rect grid{{0, 0}, spec_.grid->pixelSize()};
        for (std::size_t i = 0; i < spec_.cells.size(); ++i) {
            d.willRenderTableCellOfIndex(i);
            spec_.cells[i]->renderInRect(grid, context, options, drawing.renderingDelegate);
            d.didRenderTableCell();
        }
        // All borders after all contents.
        if (options & kTQRenderContent) {
            const std::uint32_t viewOptions = d.documentViewOptions();
            // A second pass, because a border lies on the edge two cells share: drawn along with
            // its own cell, the half reaching into the next cell would be covered by that cell's
            // background.
            for (const Ref<TQRenderedTableCell>& cell : spec_.cells)
                cell->drawFrameInContext(context, options & kTQRenderOnScreen, viewOptions);
        }
    }
    if (options & kTQRenderEditorOverlays) d.drawForegroundForObject(this, context, options);
}

void TQRenderedTable::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewOrigin, double,
                                          TQRenderingDelegate* delegate) const {
    const Point t = plus(viewOrigin, spec_.gridOrigin);
    const TQTableGrid& grid = *spec_.grid;
    const int type = grid.isRTL() ? kTQCursorTableLeadingSpaceRTL : kTQCursorTableLeadingSpaceLTR;
    // The strip straddles the grid's first column boundary, 2 before it and 3 after.
    const double x = t.x + grid.pointFromGridPoint({0, 0}).x - 2;
    zones.push_back(TQCursorRect::cursorRectWithCursorType(type, MakeRect(x, t.y, 5, grid.pixelSize().height)));
    for (const Ref<TQRenderedTableCell>& cell : spec_.cells)
        cell->addCellViewFeatureZones(zones, t, grid.isRTL(), delegate);
}

void TQRenderedTable::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double, Point translation) const {
    const Point t = plus(translation, spec_.gridOrigin);
    for (const Ref<TQRenderedTableCell>& cell : spec_.cells) cell->setupPDFAnchorsAndLinksWithContext(context, t);
}

void TQRenderedTable::clearSpellingMarksRendering() const {
    for (const Ref<TQRenderedTableCell>& cell : spec_.cells) cell->clearSpellingMarksRendering();
}

// Adds the grid origin, which the cells rely on when they ask their table for a transform. Without
// a container the view is set to null.
AffineTransform TQRenderedTable::fetchTransformAndView(TQRenderingView** view) const {
    AffineTransform t = kZeroTransform;
    if (renderingContainer_)
        t = renderingContainer_->fetchTransformAndView(view);
    else if (view)
        *view = nullptr;
    return TQTransformTranslate(t, spec_.gridOrigin.x, spec_.gridOrigin.y);
}

std::uint64_t TQRenderedTable::pageIndex() const { return renderingContainer_ ? renderingContainer_->pageIndex() : 0; }

// Finds what lies under a point given in the table's coordinates. With constrain the answer is
// always a cell part, never an edge or a miss, though its index stays kNotFound when no cell
// covers the point.
TQTableHitTestResult TQRenderedTable::hitTestTable(Point point, bool constrain) const {
    const TQTableGrid& grid = *spec_.grid;
    const Size size = grid.pixelSize();
    const Point p = subGridOrigin(point);
    const TQTableHitTestResult miss;
    // The sides have 3 units of slack so that the outer column edges can be caught from outside: a
    // grid 200 wide takes x from -3 up to, but not including, 203. Above and below there is none.
    if (!constrain && !(p.x >= -3 && p.x < size.width + 3 && p.y >= 0 && p.y < size.height)) return miss;
    const TQGridSize extent = grid.gridSize();
    // Answers for a grid without rows or columns before any cell is looked up in it.
    if (extent.width <= 0 || extent.height <= 0) return constrain ? TQTableHitTestResult{kTQTablePartCell} : miss;

    const TQRenderedTableCell* cell = getCellAtGridPoint(grid.gridPointFromPoint(p));
    std::uint64_t index = kNotFound;
    for (std::size_t i = 0; cell && i < spec_.cells.size(); ++i)
        if (spec_.cells[i].get() == cell) index = i;
    const TQGridRect cellRect = cell ? cell->gridRect() : TQGridRect{};
    if (constrain) return {kTQTablePartCell, cellRect, index, true};
    if (!cell) return miss;

    const Rect r = grid.rectFromGridRect(cellRect);
    const double d = p.x - r.origin.x;
    // Within 3 units of either side is a column edge: in a cell 100 wide, from -3 to 3 and from 97
    // to 103. The last value is true at the leading side, the left one or, right to left, the
    // right one.
    if ((d >= -3 && d < 3) || (d >= r.size.width - 3 && d < r.size.width + 3))
        return {kTQTablePartColumnEdge, cellRect, index, (d >= -3 && d <= 3) != grid.isRTL()};
    const double above = p.y - r.origin.y;
    // Tested after the columns, so a corner counts as a column edge.
    if (above >= 0 && above <= 5) return {kTQTablePartRowEdge, cellRect, index, false};
    return {kTQTablePartCell, cellRect, index, true};
}

const TQStrikeBox* TQRenderedTable::cellAtIndex(std::uint64_t cellIndex) const {
    return cellIndex < spec_.cells.size() ? spec_.cells[cellIndex].get() : nullptr;
}

// A null caret only asks whether the cell has the location. On failure the caret is left as it
// was.
bool TQRenderedTable::pointForTextLocationInCell(TQCaretPoint* caret, TQTextLocation location,
                                                 std::uint64_t cellIndex) const {
    if (cellIndex >= spec_.cells.size()) return false;
    const TQRenderedTableCell& cell = *spec_.cells[cellIndex];
    TQCaretPoint inner;
    if (!cell.pointForTextLocation(&inner, location)) return false;
    if (caret) {
        // From the cell's coordinates to the grid's, then to the table's.
        inner.point = plus(plus(inner.point, cell.box().origin), spec_.gridOrigin);
        *caret = inner;
    }
    return true;
}

// Any of the three recordings may be null. offset places the table in the surrounding text, while
// offsets inside each cell start again at 0, so the recordings need the enter calls to tell the
// cells apart.
void TQRenderedTable::performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                               TQStoryPointMapRecording* storyPointMap, std::uint64_t offset) const {
    if (xrefMap) xrefMap->enterTableAtOffset(offset);
    if (citationMap) citationMap->enterTableAtOffset(offset);
    if (storyPointMap) storyPointMap->enterTableAtOffset(offset);
    for (std::size_t i = 0; i < spec_.cells.size(); ++i) {
        if (xrefMap) xrefMap->enterCellAtIndex(i);
        if (citationMap) citationMap->enterCellAtIndex(i);
        if (storyPointMap) storyPointMap->enterCellAtIndex(i);
        spec_.cells[i]->performPostRenderingPass(xrefMap, citationMap, storyPointMap);
    }
    // Balances the enter calls above; a return added inside the loop would leave the recordings
    // within this table.
    if (xrefMap) xrefMap->exitTable();
    if (citationMap) citationMap->exitTable();
    if (storyPointMap) storyPointMap->exitTable();
}

}  // namespace kavrit
