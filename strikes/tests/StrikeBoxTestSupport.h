/*
 * Builds the strike trees that strike box tests measure against. A run holds glyphs, a Line lays
 * runs end to end and routes hits to them, and frameOf stacks lines into the root strike a
 * TQStrikeBox takes. The glyphers sit inside runs and give fixed or simply computed answers, so an
 * expected location or caret can be worked out by hand from a point. Offsets nest: a run counts
 * from its line's start, a line from the frame's, and a segment from the start of its own inline's
 * text. The view, delegate and wrappable doubles store what they are told, for tests to read back.
 */
#pragma once
// Hand-built frames for strike box tests: lines of glyph runs 10 points a character (container
// strikes standing in for layout's line strike), stacked in a vertical cluster; glypher doubles of
// every kind a deep hit test tells apart; a recording view, delegate and wrappable inline.

#include "strikes/TQCGStrike.h"
#include "strikes/TQContainerStrike.h"
#include "strikes/TQStrikeBox.h"
#include "strikes/TQViewFeatureZone.h"

#include "model/strings/TQDocumentTextRange.h"

#include <cmath>
#include <string>
#include <vector>

namespace kavrit::strikeboxtest {

// Ascent 8 and descent 2 differ from the 15 above and 5 below the baseline of a 20-point Line, so
// the heights of a caret show who answered: 2 and 8 come from a SegmentGlypher, 5 and 15 from a
// Line.
inline constexpr TQFontMetrics kMetrics{.ascent = 8, .descent = 2, .underlinePosition = 2, .underlineThickness = 1};

// A glypher of plain text, or of the kind it is told.
class KindGlypher : public TQGlypher, public TQRenderGlypherKindSource {
public:
    // Kind and flags are independent: a custom inline or a graphic object in the tests has kind
    // other and is told apart by its flag alone.
    explicit KindGlypher(TQRenderGlypherKind kind = TQRenderGlypherKind::other, std::uint32_t flags = 0)
        : kind_(kind), flags_(flags) {}
    TQFontMetrics metrics() const override { return kMetrics; }
    // Not tied to the strike's own width: run() stores its advances in the glyphs, so a table run
    // 60 points wide still has a glypher that reports 10 here.
    double getGlyphWidth(std::uint16_t) const override { return 10; }
    void positionGlyphs(TQGlyphRecord*, std::uint64_t, std::int64_t) const override {}
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineGlyph; }
    std::uint32_t glypherFlags(std::uint32_t* script) const override {
        // The script pointer is optional; a caller that wants just the flags may pass null.
        if (script) *script = 0;
        return flags_;
    }
    bool isScaleable() const override { return false; }
    TQRenderGlypherKind renderGlypherKind() const override { return kind_; }

private:
    TQRenderGlypherKind kind_;
    std::uint32_t flags_;
};

// One chunk of an inline's text: hits answer offsetInModel + the character under the point (10
// points each) with the leading edge; carets stand 10 points a character from the chunk's start.
class SegmentGlypher final : public KindGlypher, public TQInlineTextSegment {
public:
    // Chunks of one wrapped inline share the identity pointer, which serves as an address and is
    // not dereferenced here. offsetInModel counts from the inline's start, so the second chunk of
    // a four-character hyperlink has offset 2 and length 2. Identity and container are plain
    // pointers and must outlive the glypher.
    SegmentGlypher(Kind kind, std::uint64_t offsetInModel, std::uint64_t length, const void* identity,
                   const TQStrikeContainer* container = nullptr)
        : KindGlypher(TQRenderGlypherKind::inlineTextSegment), kind_(kind), offsetInModel_(offsetInModel),
          length_(length), identity_(identity), container_(container) {}
    Kind segmentKind() const override { return kind_; }
    std::uint64_t offsetInModel() const override { return offsetInModel_; }
    Range logicalRange() const override { return MakeRange(offsetInModel_, length_); }
    const void* inlineIdentity() const override { return identity_; }
    const TQStrikeContainer* segmentStrikeContainer() const override { return container_; }
    TQCharacterEdge hitTestContainer(Point point, bool) const override {
        // A point left of the chunk is clamped to its first character, while one past its end is
        // not limited. For a chunk at offset 2, x = -5 gives 2 and x = 15 gives 3. The cast to
        // unsigned needs the clamp first.
        const double c = std::floor(point.x / 10);
        return {offsetInModel_ + std::uint64_t(c < 0 ? 0 : c), true};
    }
    bool pointForTextLocation(TQCaretPoint* caret, TQTextLocation location) const override {
        // The location's rootOffset is read here as an offset in the inline's own text. The
        // subtraction is unsigned, so the caller must first pick the chunk that holds the
        // location: in a chunk at offset 2, location 3 stands at x = 10. No range check is made,
        // and the answer is true even with a null caret.
        if (caret) *caret = {{10.0 * double(location.rootOffset - offsetInModel_), 0}, 2, 8};
        return true;
    }

private:
    Kind kind_;
    std::uint64_t offsetInModel_;
    std::uint64_t length_;
    const void* identity_;
    const TQStrikeContainer* container_;
};

// A strike container that answers through a strike box (an inline text box's own text).
class ForwardingContainer : public TQStrikeContainer {
public:
    // The box must not be null, since the methods dereference it unchecked. They pass their
    // arguments on unchanged, so coordinates and offsets are those of the box. A hit test reports
    // this container rather than the box inside it, which lets a test see which wrapper was
    // entered.
    explicit ForwardingContainer(Ref<TQStrikeBox> box) : box_(std::move(box)) {}
    const TQStrikeBox& box() const { return *box_; }
    void refreshRenderingOfRange(Range r) const override { box_->refreshRenderingOfRange(r); }
    AffineTransform fetchTransformAndView(TQRenderingView** v) const override { return box_->fetchTransformAndView(v); }
    Point transPointFromView(Point p, const TQRenderingView* v) const override {
        return box_->transPointFromView(p, v);
    }
    Point transPointToView(Point p, const TQRenderingView* v) const override { return box_->transPointToView(p, v); }
    Rect transRectFromView(const Rect& r, const TQRenderingView* v) const override {
        return box_->transRectFromView(r, v);
    }
    Rect transRectToView(const Rect& r, const TQRenderingView* v) const override { return box_->transRectToView(r, v); }
    TQCharacterEdge hitTestContainerPoint(Point p) const override { return box_->hitTestContainerPoint(p); }
    std::vector<Rect> getSelectionRectsForRange(Range r, TQSelectionRegionOptions o) const override {
        return box_->getSelectionRectsForRange(r, o);
    }
    Point getGlyphOriginAtOffset(std::uint64_t o) const override { return box_->getGlyphOriginAtOffset(o); }
    TQCharacterEdge hitTestContainer(Point p, bool a) const override { return box_->hitTestContainer(p, a); }
    TQRenderingView* getView() const override { return box_->getView(); }
    std::uint64_t pageIndex() const override { return box_->pageIndex(); }
    std::uint64_t logicalOffset() const override { return box_->logicalOffset(); }
    std::uint64_t logicalLength() const override { return box_->logicalLength(); }
    Range logicalRange() const override { return box_->logicalRange(); }
    Point getOrigin() const override { return box_->getOrigin(); }
    Size getBounds() const override { return box_->getBounds(); }
    const TQStrike* strikeAtOffset(std::uint64_t o) const override { return box_->strikeAtOffset(o); }
    const TQStrike* lineStrikeAtOffset(std::uint64_t o, std::int64_t& c, std::int64_t& l) const override {
        return box_->lineStrikeAtOffset(o, c, l);
    }
    const TQWrappableInlineElementRendering* wrappableInlineForOffset(std::uint64_t o) const override {
        return box_->wrappableInlineForOffset(o);
    }
    void renderInRect(const Rect& r, TQGraphicsContext* c, std::uint32_t o, TQRenderingDelegate* d) const override {
        box_->renderInRect(r, c, o, d);
    }
    bool pointForTextLocation(TQCaretPoint* caret, TQTextLocation l) const override {
        return box_->pointForTextLocation(caret, l);
    }
    void setDrawingAttachment(TQStrikeContainerDrawingAttachment* a) override { box_->setDrawingAttachment(a); }

private:
    Ref<TQStrikeBox> box_;
};

// An inline text box: a graphic object rendering with text of its own.
class TextBoxGlypher final : public KindGlypher, public ForwardingContainer {
public:
    // Has the graphic object flag as well as the textBox kind. A plain graphic object has the same
    // flag with kind other, so code that tests the flag before the kind would answer an inline
    // element location instead of one inside the text.
    explicit TextBoxGlypher(Ref<TQStrikeBox> box)
        : KindGlypher(TQRenderGlypherKind::textBox, kTQGlypherGraphicObjectRendering),
          ForwardingContainer(std::move(box)) {}
};

// A table band: hits land in cell 1 when constrained, else on its column edge; its cells are boxes
// in the grid's coordinates.
class TableGlypher final : public KindGlypher, public TQRenderedTableGlypher {
public:
    explicit TableGlypher(std::vector<Ref<TQStrikeBox>> cells)
        : KindGlypher(TQRenderGlypherKind::renderedTable), cells_(std::move(cells)) {}
    // Points as hitTestTable received them, in call order; mutable because the hit test is const.
    // They show how the caller converted the point before asking.
    mutable std::vector<Point> hits;
    TQTableHitTestResult hitTestTable(Point point, bool constrain) const override {
        hits.push_back(point);
        TQTableHitTestResult r;
        // The point has no influence on the answer, just constrain does: true gives the inside of
        // cell 1 with a leading edge, false gives a column edge with a trailing one. A test can
        // thus tell from the result which way the table was asked.
        r.tablePart = constrain ? kTQTablePartCell : kTQTablePartColumnEdge;
        r.cellGridRect = {{1, 0}, {1, 1}};
        r.cellIndex = 1;
        r.leadingEdge = constrain;
        return r;
    }
    const TQStrikeBox* cellAtIndex(std::uint64_t i) const override {
        return i < cells_.size() ? cells_[i].get() : nullptr;
    }
    // Not zero, so that a caller that forgets to subtract it is noticed: 10 points into the table
    // is 8 points into the grid, which falls on the trailing half of the first character instead
    // of the start of the second.
    Point gridOrigin() const override { return {2, 0}; }
    bool pointForTextLocationInCell(TQCaretPoint* caret, TQTextLocation location, std::uint64_t cell) const override {
        if (cell >= cells_.size()) return false;
        // The caret comes back in the cell box's coordinates, without gridOrigin. An index past
        // the last cell has already returned false with the caret untouched.
        return cells_[cell]->pointForTextLocation(caret, location);
    }

private:
    std::vector<Ref<TQStrikeBox>> cells_;
};

// A run of n characters of 10 points (a width when given) with the glypher.
inline Ref<TQCGStrike> run(std::uint64_t offset, std::uint64_t n, Ref<const TQGlypher> glypher = {},
                           double width = -1) {
    if (!glypher) glypher = makeRef<KindGlypher>();
    std::vector<TQStrikeGlyph> glyphs;
    // A negative width means 10 points a character. Zero counts as a given width, which is how the
    // wrappable placeholder takes up no room. A given width is shared evenly, so 60 over one
    // character is one advance of 60. With n = 0 the quotient goes unused because the loop does
    // not run.
    const double each = width < 0 ? 10 : width / double(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        TQStrikeGlyph g;
        g.glyph = 3;
        // One character to a glyph keeps glyph indexes and character offsets equal within the run.
        g.characterCount = 1;
        g.advance = each;
        glyphs.push_back(g);
    }
    return TQCGStrike::make(TQCGStrikeSpec{.glyphs = std::move(glyphs),
                                           .glypher = std::move(glypher),
                                           .fontMetrics = kMetrics,
                                           .fontSize = 10,
                                           .logicalRange = MakeRange(offset, n)});
}

// A line 20 points high with its baseline 5 points up: runs laid end to end; with unified height
// its rectangles take the line's height, and a caret is a zero-width rectangle at its edge.
class Line final : public TQContainerStrike {
public:
    // The runs must carry offsets relative to this line, while range places the line in the frame.
    // The second line of plainFrame({4, 4}) has a run at 0 and a range starting at 4.
    Line(std::vector<Ref<TQStrike>> runs, Range range, double height = 20)
        : TQContainerStrike(std::move(runs), range), height_(height) {
        double x = 0;
        // Moves each run to the current x with its baseline 5 above the line's origin, then adds
        // its width to find the next x. Runs of 20, 60 and 40 points start at 0, 20 and 80.
        for (const Ref<TQStrike>& s : strikes()) x += s->translateTo(x, 5).width;
        // A virtual call from a constructor reaches this class's own override, and height_ is
        // already set by the initializer list, which the measures depend on.
        calculateMeasures();
    }
    void calculateMeasures() override {
        double w = 0;
        for (const Ref<TQStrike>& s : strikes()) w += s->advance().width;
        setAdvance({w, height_});
    }
    TQCharacterEdge hitTestStrike(Point point, bool adjustForClick) const override {
        const Point local = pointToLocalPoint(point);
        const auto& runs = strikes();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const TQStrike& s = *runs[i];
            // Takes the first run whose right edge lies beyond the point, so a point left of the
            // line goes to the first run and one past the end to the last. A zero-width run
            // between two others is not picked: its right edge is the one its predecessor has
            // already failed on.
            if (local.x < s.origin().x + s.advance().width || i + 1 == runs.size()) {
                TQCharacterEdge e = s.hitTestStrike(local, adjustForClick);
                // The run answers relative to the line; adding the line's offset makes it relative
                // to the frame. Offset 3 in a line starting at 8 becomes 11.
                e.fOffset += logicalOffset();
                return e;
            }
        }
        // Reached just when the line has no runs: the hit falls on the line's own start.
        return {logicalOffset(), true};
    }
    std::vector<Rect> getSelectionRegion(Range range, TQSelectionRegionOptions options) const override {
        std::vector<Rect> rects = TQContainerStrike::getSelectionRegion(range, options);
        if (options.unifyHeight)
            for (Rect& r : rects) {
                // The base class supplies x and width; y and height are replaced so the rectangle
                // spans from the line's bottom to its top, whatever the glyph metrics. Without
                // unifyHeight the base rectangles pass through unchanged.
                r.origin.y = origin().y;
                r.size.height = height_;
                if (range.length == 0) r.size.width = 0;
            }
        return rects;
    }
    // A line has no lines below it, so it answers itself for whatever offset it is given; finding
    // the right line is up to the cluster above.
    const TQStrike* lineStrikeAtOffset(std::uint64_t) const override { return this; }

private:
    double height_;
};

inline Ref<TQVerticalStrikeCluster> frameOf(std::vector<Ref<TQStrike>> lines) {
    std::uint64_t end = 0;
    // The frame's range starts at 0 and ends at the furthest line end, so lines need not arrive in
    // order of offset. An empty list gives an empty range.
    for (const Ref<TQStrike>& l : lines) end = std::max(end, l->logicalOffset() + l->logicalLength());
    auto cluster = makeRef<TQVerticalStrikeCluster>(std::move(lines), MakeRange(0, end));
    // Positions the lines, the first on top: three lines of 20 points end up at y = 40, 20 and 0.
    // Their origins are not meaningful to a test before this call.
    cluster->layout();
    return cluster;
}

// A frame of lines of plain text of the given lengths.
inline Ref<TQVerticalStrikeCluster> plainFrame(std::vector<std::uint64_t> lengths) {
    std::vector<Ref<TQStrike>> lines;
    std::uint64_t offset = 0;
    for (std::uint64_t n : lengths) {
        // Lengths {4, 4, 4} give line ranges 0-4, 4-8 and 8-12, each holding a single run that
        // starts again at 0.
        lines.push_back(makeRef<Line>(std::vector<Ref<TQStrike>>{run(0, n)}, MakeRange(offset, n)));
        offset += n;
    }
    return frameOf(std::move(lines));
}

class RecordingView final : public TQRenderingView {
public:
    std::vector<Rect> repaints;
    std::vector<std::pair<Rect, TQCursor>> cursorRects;
    Point shift{};  // this view's origin in the window
    Point convertPointFromView(Point p, const TQRenderingView* view) const override {
        // Conversions go through window coordinates: add one view's shift, subtract the other's. A
        // null view stands for the window itself. The cast is unchecked, so views passed here must
        // be RecordingViews.
        const Point other = view ? static_cast<const RecordingView*>(view)->shift : Point{};
        return {p.x + other.x - shift.x, p.y + other.y - shift.y};
    }
    Point convertPointToView(Point p, const TQRenderingView* view) const override {
        const Point other = view ? static_cast<const RecordingView*>(view)->shift : Point{};
        return {p.x + shift.x - other.x, p.y + shift.y - other.y};
    }
    Rect convertRectFromView(const Rect& r, const TQRenderingView* view) const override {
        // Views differ by a shift and not by scale, so the size carries over and just the origin
        // is converted.
        return {convertPointFromView(r.origin, view), r.size};
    }
    Rect convertRectToView(const Rect& r, const TQRenderingView* view) const override {
        return {convertPointToView(r.origin, view), r.size};
    }
    void setNeedsDisplayInRect(const Rect& rect) override { repaints.push_back(rect); }
    void addCursorRect(const Rect& rect, const TQCursor& cursor) override { cursorRects.emplace_back(rect, cursor); }
};

// A column: the transform scales by 2 and moves by (10, 20), through the view.
class Column final : public TQSuperContainer {
public:
    // Not owned, and null until a test sets it; fetchTransformAndView then hands it out as the
    // box's view.
    RecordingView* view = nullptr;
    // Any value other than 0 would do, since a box without a column reports page 0.
    std::uint64_t pageIndex() const override { return 4; }
    AffineTransform fetchTransformAndView(TQRenderingView** v) const override {
        if (v) *v = view;
        // A box at (30, 40) in this column therefore starts at (2 * 30 + 10, 2 * 40 + 20) = (70,
        // 100) in the view.
        return {2, 0, 0, 2, 10, 20};
    }
    void positionSubContainers() override {}
    Ref<TQDocumentTextRange> documentLocationAtPoint(Point) const override { return {}; }
    std::vector<TQStrikeContainer*> mainFlowContainers() const override { return {}; }
    void clearSpellingMarksRendering() override {}
    void addViewFeatureZones(TQViewFeatureZoneList&, Point, TQRenderingDelegate*) const override {}
    std::uint64_t logicalOffset() const override { return 0; }
    std::uint64_t logicalLength() const override { return 0; }
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext*, Point) const override {}
};

class RecordingDelegate final : public TQRenderingDelegate {
public:
    std::vector<std::string> events;
    std::vector<Range> annotations;
    // Counts calls to a const method, hence mutable. The answer is whatever the test has put in
    // annotations.
    mutable int annotationQuestions = 0;
    std::vector<Range> annotationLevelsForObject(const Object*) const override {
        ++annotationQuestions;
        return annotations;
    }
    void willRenderContainerWithRange(Range r, std::int64_t c) override {
        // Range and count are written into the event, as in "will 0,12 3", so that one comparison
        // of the list checks both arguments and order.
        events.push_back("will " + std::to_string(r.location) + "," + std::to_string(r.length) + " " +
                         std::to_string(c));
    }
    void didRenderContainer() override { events.push_back("did"); }
    void drawBackgroundForObject(const Object*, TQGraphicsContext*, std::uint32_t) override {
        events.push_back("background");
    }
    void drawForegroundForObject(const Object*, TQGraphicsContext*, std::uint32_t) override {
        events.push_back("foreground");
    }
};

class Wrappable final : public TQWrappableInlineElementRendering {
public:
    // textBox is a plain pointer that must outlive this object; null means an inline without text
    // of its own, such as an image.
    Wrappable(Rect frame, std::uint64_t offset, const TQStrikeContainer* textBox = nullptr)
        : frame_(frame), offset_(offset), textBox_(textBox) {}
    mutable std::vector<Rect> renders;
    // The box this inline was handed to, stored without ownership so a test can check that the box
    // introduced itself.
    TQStrikeBox* container = nullptr;
    Rect frame() const override { return frame_; }
    void setFrameOrigin(Point o) override { frame_.origin = o; }
    std::uint64_t offset() const override { return offset_; }
    void setStrikeAndRenderingContainer(TQStrikeBox* box) override { container = box; }
    const TQStrikeContainer* textBoxRendering() const override { return textBox_; }
    void renderInRect(const Rect& rect, TQGraphicsContext*, std::uint32_t, TQRenderingDelegate*) const override {
        renders.push_back(rect);
    }
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point t, TQRenderingDelegate*) const override {
        // The zone is the frame moved by the translation it is given. The frame is relative to the
        // box, so the caller has to include the box's origin in that translation.
        zones.push_back(TQCursorRect::cursorRectWithCursorType(
            kTQCursorArrow, {{frame_.origin.x + t.x, frame_.origin.y + t.y}, frame_.size}));
    }
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext*, Point) const override {}
    void clearSpellingMarksRendering() const override {}

private:
    Rect frame_;
    std::uint64_t offset_;
    const TQStrikeContainer* textBox_;
};

}  // namespace kavrit::strikeboxtest
