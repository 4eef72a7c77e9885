/*
 * Sets the columns of a section side by side and hands drawing and questions on to them. The
 * constructor takes over the columns and works out the width left free; positionSubContainers then
 * gives each column its x and lets it stack its frames. Gutter lines, drawing and hit testing read
 * those origins, so positioning has to come first. On the way down, points, rectangles and
 * translations are shifted by the band's origin; on the way up, a caret gains the origin of the
 * column that found it.
 */
#include "strikes/TQRenderedFlachta.h"

#include "strikes/TQStrokeDrawing.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavrit {

TQRenderedFlachta::TQRenderedFlachta(TQRenderedFlachtaSpec spec)
    : bounds_(spec.bounds), columnOrder_(spec.columnOrder), gutterWidth_(spec.gutterWidth),
      gutterLineType_(spec.gutterLineType), gutterLineColor_(std::move(spec.gutterLineColor)),
      gutterLineWidth_(spec.gutterLineWidth), gutterLineTopDistance_(spec.gutterLineTopDistance),
      gutterLineBottomDistance_(spec.gutterLineBottomDistance),
      lineNumberAttributes_(std::move(spec.lineNumberAttributes)),
      containsNumberingChanges_(spec.containsNumberingChanges) {
    // Goes first because setColumns drops null entries: only afterwards are the count and the
    // front column reliable.
    setColumns(std::move(spec.columns));
    const std::size_t n = columns_.size();
    if (n >= 2) {
        const double w0 = columns_.front()->bounds().size.width;
        // Example: a band 500 wide with three columns of 153 and gutters of 20 leaves 500 - (40 +
        // 459) = 1, so only the first gutter is widened. The test for not above 0 also catches a
        // NaN. The limit of the integer type becomes 2^63 as a double, so the comparison keeps out
        // every value too large for the cast.
        const double free = std::round(bounds_.size.width - (double(n - 1) * gutterWidth_ + double(n) * w0));
        // Below 0 (columns wider than the band) no gutter is widened; beyond the range of the
        // count every gutter is.
        if (!(free > 0))
            leftoverWidth_ = 0;
        else if (free >= double(std::numeric_limits<std::int64_t>::max()))
            leftoverWidth_ = std::numeric_limits<std::int64_t>::max();
        else
            leftoverWidth_ = std::int64_t(free);
    }
}

TQRenderedFlachta::~TQRenderedFlachta() = default;

// Example with width 500, three columns of 153 and gutter 20, so a leftover of 1: left to right
// the columns start at 0, 174 and 347; right to left at 347, 173 and 0. Either way the outer
// columns touch the edges of the band.
double TQRenderedFlachta::columnPositionForColumnIndex(std::uint64_t index, std::uint64_t count, double width,
                                                       std::int32_t order, double columnWidth, double gutter) {
    const double i = double(index);
    // A lone column has no gutter to widen; with 0 here it starts at its edge of the band even
    // when it is wider than the band.
    const double leftover = count < 2 ? 0 : width - (double(count - 1) * gutter + double(count) * columnWidth);
    // Column i has i gutters before it, each widened by one point until the leftover is used up.
    const double d = std::min(i, leftover);
    if (order == kTQColumnOrderRightToLeft) return width - (gutter * i + (i + 1) * columnWidth + d);
    return (columnWidth + gutter) * i + d;
}

void TQRenderedFlachta::setColumns(TQRenderedColumns columns) {
    columns_ = std::move(columns);
    // With the nulls gone, the loops over columns_ can use each entry without a test.
    std::erase(columns_, nullptr);
    for (const Ref<TQRenderedColumn>& c : columns_) c->setSuperContainer(this);
}

// ---- TQSuperContainer

std::uint64_t TQRenderedFlachta::pageIndex() const { return superContainer_ ? superContainer_->pageIndex() : 0; }

AffineTransform TQRenderedFlachta::fetchTransformAndView(TQRenderingView** view) const {
    AffineTransform t{};
    if (superContainer_)
        t = superContainer_->fetchTransformAndView(view);
    else if (view)
        *view = nullptr;
    return TQTransformTranslate(t, bounds_.origin.x, bounds_.origin.y);
}

void TQRenderedFlachta::positionSubContainers() {
    if (columns_.empty()) return;
    const std::uint64_t n = columns_.size();
    // The first column's width stands for all of them, so columns of unequal width would not meet
    // the gutters evenly.
    const double w = columns_.front()->bounds().size.width;
    for (std::uint64_t i = 0; i < n; ++i) {
        TQRenderedColumn& c = *columns_[i];
        c.setBoundsOrigin({columnPositionForColumnIndex(i, n, bounds_.size.width, columnOrder_, w, gutterWidth_), 0});
        c.positionSubContainers();
    }
}

Ref<TQDocumentTextRange> TQRenderedFlachta::documentLocationAtPoint(Point point) const {
    // pixelToColumn shifts the point itself and so gets it in page coordinates, while the column
    // below expects band coordinates.
    const TQRenderedColumn* column = pixelToColumn(point);
    if (!column) return {};
    return column->documentLocationAtPoint({point.x - bounds_.origin.x, point.y - bounds_.origin.y});
}

std::vector<TQStrikeContainer*> TQRenderedFlachta::mainFlowContainers() const {
    std::vector<TQStrikeContainer*> all;
    // The order is that of columns_, not that on the page, so a right-to-left band lists its
    // rightmost column first.
    for (const Ref<TQRenderedColumn>& c : columns_) {
        const std::vector<TQStrikeContainer*> some = c->mainFlowContainers();
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

void TQRenderedFlachta::clearSpellingMarksRendering() {
    for (const Ref<TQRenderedColumn>& c : columns_) c->clearSpellingMarksRendering();
}

void TQRenderedFlachta::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                            TQRenderingDelegate* delegate) const {
    // Each level adds its origin: with a viewTranslation of x 0, a band at x 50 and a column at
    // 174, the column receives 50 and passes 224 to its frames.
    const Point t{viewTranslation.x + bounds_.origin.x, viewTranslation.y + bounds_.origin.y};
    for (const Ref<TQRenderedColumn>& c : columns_) c->addViewFeatureZones(zones, t, delegate);
}

std::uint64_t TQRenderedFlachta::logicalOffset() const {
    // The front column is the first in planned order, whichever side of the band it stands on.
    return columns_.empty() ? 0 : columns_.front()->logicalOffset();
}

std::uint64_t TQRenderedFlachta::logicalLength() const {
    std::uint64_t length = 0;
    for (const Ref<TQRenderedColumn>& c : columns_) length += c->logicalLength();
    return length;
}

void TQRenderedFlachta::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const {
    const Point t{translation.x + bounds_.origin.x, translation.y + bounds_.origin.y};
    for (const Ref<TQRenderedColumn>& c : columns_) c->setupPDFAnchorsAndLinksWithContext(context, t);
}

// ---- drawing

void TQRenderedFlachta::renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                                     TQRenderingDelegate* delegate) const {
    if (!context) return;
    context->translateCTM(bounds_.origin.x, bounds_.origin.y);
    const Rect local{{rect.origin.x - bounds_.origin.x, rect.origin.y - bounds_.origin.y}, rect.size};
    // Line numbers and gutter lines are drawn before the columns, so column content lies over them
    // where they meet.
    if ((renderOptions & kTQRenderContent) && lineNumberAttributes_) drawLineNumbersInRect(local, context);
    if ((renderOptions & kTQRenderBackgrounds) && gutterLineType_ != 0 && columns_.size() > 1) {
        const TQGraphicsStateScope state(*context);
        drawGutterLinesInContext(context, (renderOptions & kTQRenderOnScreen) != 0,
                                 TQRenderingDelegate::orNone(delegate).documentViewOptions());
    }
    for (const Ref<TQRenderedColumn>& c : columns_) {
        // Each column leaves the context translated to its own origin. Without the scope these
        // shifts would add up: after a column at 174, one at 347 would land at 521.
        const TQGraphicsStateScope state(*context);
        c->renderInRect(local, context, renderOptions, delegate);
    }
}

void TQRenderedFlachta::drawGutterLinesInContext(TQGraphicsContext* context, bool onScreen,
                                                 std::uint32_t viewOptions) const {
    if (!context) return;
    TQRGBColor colour{};
    if (gutterLineColor_) {
        // Only the three colour components are taken over; alpha is not passed to the stroke.
        const TQRGBAColor c = gutterLineColor_->rgba();
        colour = {c.Red, c.Green, c.Blue};
    }
    const double whole = std::trunc(gutterWidth_);
    // Starts at 1 because each pass draws the line in the gutter between column i and the one
    // before it.
    for (std::size_t i = 1; i < columns_.size(); ++i) {
        const Rect b = columns_[i]->bounds();
        // The first leftoverWidth_ gutters are one point wider, matching the column positions:
        // with gutter 20 and leftover 1 the gaps are 21 and 20.
        const double gap = whole + (std::int64_t(i) <= leftoverWidth_ ? 1 : 0);
        // Left to right the gutter lies before column i, otherwise just past its right edge. With
        // column 1 at 174 and a gap of 21, the gutter starts at 153 and the line stands in its
        // middle, at 163.5.
        const double start = columnOrder_ != kTQColumnOrderLeftToRight ? b.origin.x + b.size.width : b.origin.x - gap;
        const double x = start + gap * 0.5;
        // y grows upward, so the bottom distance is added at the lower end and the top distance
        // taken off at the upper end.
        TQDrawStroke(context, gutterLineType_, colour, {.onScreen = onScreen, .documentViewOptions = viewOptions},
                     gutterLineWidth_, {x, b.origin.y + gutterLineBottomDistance_},
                     {x, b.origin.y + b.size.height - gutterLineTopDistance_});
    }
}

void TQRenderedFlachta::drawLineNumbersInRect(const Rect& rect, TQGraphicsContext* context) const {
    if (!context || !lineNumberAttributes_) return;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const TQGraphicsStateScope state(*context);
        // Last and even go by planned index: in right-to-left order the last column is the
        // leftmost, and column 0 counts as even.
        columns_[i]->drawLineNumbersInRect(rect, context, *lineNumberAttributes_, i + 1 == columns_.size(), i % 2 == 0);
    }
}

// ---- questions

const TQRenderedColumn* TQRenderedFlachta::pixelToColumn(Point point) const {
    if (columns_.empty()) return nullptr;
    const Point p{point.x - bounds_.origin.x, point.y - bounds_.origin.y};
    const double w = bounds_.size.width;
    const bool rtl = columnOrder_ == kTQColumnOrderRightToLeft;
    // A point beside the band goes to the column at that edge; in right-to-left order the left
    // edge belongs to the last column.
    if (p.x < 0) return (rtl ? columns_.back() : columns_.front()).get();
    if (p.x >= w) return (rtl ? columns_.front() : columns_.back()).get();
    for (const Ref<TQRenderedColumn>& c : columns_) {
        const Rect b = c->bounds();
        // The right edge is excluded, so a point there counts as gutter. The height is ignored: a
        // point above or below a column still belongs to it.
        if (p.x >= b.origin.x && p.x < b.origin.x + b.size.width) return c.get();
    }
    const TQRenderedColumn* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const Ref<TQRenderedColumn>& c : columns_) {
        const Rect b = c->bounds();
        // Reached only for a point in a gutter. With columns at 0 and 174, both 153 wide and
        // equally high, the centres are at 76.5 and 250.5, so a point at x 163 goes to the first.
        const double distance = std::hypot(b.midX() - p.x, b.midY() - p.y);
        // The strict comparison gives a tie to the earlier column.
        if (distance < best) {
            best = distance;
            nearest = c.get();
        }
    }
    // nearest stays null when no distance compares as smaller, as with a NaN coordinate; the first
    // column then answers.
    return nearest ? nearest : columns_.front().get();
}

bool TQRenderedFlachta::pointForDocumentLocation(TQCaretPoint* caret, const TQDocumentTextRange& location) const {
    // The first column that knows the location wins. A column that does not show it answers false,
    // and the search moves on, as for a note continued in a later column.
    for (const Ref<TQRenderedColumn>& c : columns_) {
        TQCaretPoint inner;
        if (!c->pointForDocumentLocation(caret ? &inner : nullptr, location)) continue;
        if (caret) {
            const Point o = c->bounds().origin;
            *caret = {{inner.point.x + o.x, inner.point.y + o.y}, inner.descent, inner.ascent};
        }
        return true;
    }
    return false;
}

void TQRenderedFlachta::collectDocumentTextRanges(TQDocumentTextRanges& ranges) const {
    for (const Ref<TQRenderedColumn>& c : columns_) c->collectDocumentTextRanges(ranges);
}

// Each column asks the provider about its own frames, so a text that runs over several columns is
// asked for piece by piece.
void TQRenderedFlachta::renderRevisionMarks(const TQRevisionMarksInfoProvider& provider) {
    for (const Ref<TQRenderedColumn>& c : columns_) c->renderRevisionMarks(provider);
}

void TQRenderedFlachta::clearRevisionMarks() {
    for (const Ref<TQRenderedColumn>& c : columns_) c->clearRevisionMarks();
}

void TQRenderedFlachta::renderGhostInlineIndicators(Point translation, TQGhostInlineIndicators& indicators) const {
    // The columns add their own origin to this in turn, so only the band's share is added here.
    const Point t{translation.x + bounds_.origin.x, translation.y + bounds_.origin.y};
    for (const Ref<TQRenderedColumn>& c : columns_) c->renderGhostInlineIndicators(t, indicators);
}

}  // namespace kavrit
