#pragma once
// The drawing interface: a user space in points with the origin at the bottom left (y up), a
// graphics state, paths, clips, transparency layers, shadings, pictures and glyph runs, and, on
// PDF contexts, pages with named destinations, links and an outline.
//
// The state is the fill colour or picture pattern, the stroke colour, the line width (1.0 at the
// start), cap, join and dash, the global alpha, the blend mode and antialiasing, the transform (user space to the page, identity
// at the start), the text drawing mode, the text matrix (text space to user space, applied to
// glyph runs only), the font and size of glyph runs, and the clip; the interface keeps all of it
// but the clip itself. saveState pushes the state and restoreState pops it (with nothing saved,
// or with a transparency layer begun since the last save, it changes nothing); a subclass that
// overrides a state call calls the interface's too. Code outside platform/graphics never calls the
// two itself: it saves for a scope with TQGraphicsStateScope, which restores however the scope
// ends. The current path is not part of the state: a drawing or clipping call consumes it. A
// transform that cannot be inverted (a scale by 0) or is not finite is kept, and nothing draws
// until it is undone by a restore or another transform.
// Subclasses draw: over Cairo (TQCairoGraphicsContext, which makeImage and the PDF makers make)
// or into a list of calls (TQRecordingGraphicsContext). Image queries answer nothing for contexts
// without pixels; destinations, links and the outline are noted only by PDF contexts.
//
// A context is used by one thread at a time.

#include "platform/graphics/TQGraphicsFont.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kavrit {

enum class TQTextDrawingMode { fill = 0, stroke = 1, fillStroke = 2, invisible = 3 };
enum class TQLineCap { butt = 0, round = 1, square = 2 };
enum class TQLineJoin { miter = 0, round = 1, bevel = 2 };
// Directions as seen in the y-up user space: counter-clockwise is from the positive x axis
// towards the positive y axis (growing angles).
enum class TQArcDirection { counterClockwise = 0, clockwise = 1 };
enum class TQFillRule { winding = 0, evenOdd = 1 };
enum class TQPathDrawingMode { fill = 0, evenOddFill = 1, stroke = 2, fillStroke = 3, evenOddFillStroke = 4 };
// How drawn colour meets what lies under it: painted over it; the difference of the two with
// less contrast (exclusion: white over a colour inverts it, the caret that shows on any ground);
// put in its place inside the drawn shape (copy); kept only where something lies under it, at
// that alpha, and nothing kept elsewhere within the clip (source-in: a tint through a mask); or
// the two summed, each component capped at 1 (add: highlights that brighten what they cover).
enum class TQBlendMode { normal = 0, exclusion = 1, copy = 2, sourceIn = 3, add = 4 };

struct TQContextColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    friend constexpr bool operator==(const TQContextColor&, const TQContextColor&) = default;
};

// A glyph of a run: the glyph of the state's font and its baseline origin in text space.
struct TQGraphicsGlyph {
    std::uint16_t glyph = 0;
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const TQGraphicsGlyph&, const TQGraphicsGlyph&) = default;
};

// The text a glyph run shows, for PDF text that extracts and searches as typed: the run's
// characters in logical order as UTF-8 and its clusters, each the bytes of some characters and the
// glyphs that show them, covering text and glyphs in order. A cluster may have no glyphs (text
// nothing shows) or no bytes (glyphs that stand for no text, such as a kashida fill), not both.
// Forward clusters start at the first glyph; backward ones (right-to-left runs, glyphs in visual
// order) at the last.
struct TQGraphicsTextCluster {
    int bytes = 0;
    int glyphs = 0;
    friend constexpr bool operator==(const TQGraphicsTextCluster&, const TQGraphicsTextCluster&) = default;
};

struct TQGraphicsGlyphText {
    const char* utf8 = nullptr;
    std::size_t bytes = 0;
    const TQGraphicsTextCluster* clusters = nullptr;
    std::size_t clusterCount = 0;
    bool backward = false;
};

// Dash lengths (on, off, ...) in user-space units and the phase into them; no lengths is a solid
// line.
struct TQLineDash {
    double phase = 0;
    std::vector<double> lengths{};
    friend bool operator==(const TQLineDash&, const TQLineDash&) = default;
};

// A colour of a shading at a location from 0 (the start point) to 1 (the end point).
struct TQGradientStop {
    double location = 0;
    TQContextColor color{};
    friend constexpr bool operator==(const TQGradientStop&, const TQGradientStop&) = default;
};

// Pixels a picture is drawn from, borrowed for one call: premultiplied ARGB in native-endian
// 32-bit words (the layout of Cairo's ARGB32 and QImage's ARGB32_Premultiplied), rows from the
// top, bytesPerRow apart.
struct TQGraphicsPixels {
    const std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t bytesPerRow = 0;
    bool isValid() const { return data && width > 0 && height > 0 && bytesPerRow >= std::ptrdiff_t(width) * 4; }
};

// Pixels a caller owns and a context draws into in place (the same layout).
struct TQGraphicsPixelTarget {
    std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t bytesPerRow = 0;
};

// An immutable copy of a picture's pixels, for a state that outlives the call (fill patterns).
class TQGraphicsImage final : public Object {
public:
    // Null for pixels that are not valid.
    static Ref<const TQGraphicsImage> copyOf(const TQGraphicsPixels& pixels);
    TQGraphicsPixels pixels() const { return {pixels_.data(), width_, height_, std::ptrdiff_t(width_) * 4}; }
    int width() const { return width_; }
    int height() const { return height_; }
    QString className() const override { return QStringLiteral("TQGraphicsImage"); }

private:
    TQGraphicsImage(std::vector<std::uint32_t> pixels, int width, int height)
        : pixels_(std::move(pixels)), width_(width), height_(height) {}
    std::vector<std::uint32_t> pixels_;
    int width_;
    int height_;
};

// A picture repeated over the plane as a fill: one copy fills the cell (in the user space of the
// fill), the next ones follow at the cell's width and height.
struct TQFillPattern {
    Ref<const TQGraphicsImage> image{};
    Rect cell{};
    friend bool operator==(const TQFillPattern&, const TQFillPattern&) = default;
};

// Where a link or an outline item leads: a named destination, a URI, or a point (y up) on a page
// already begun (pages count from 1). A target with a destination name leads there, else one
// with a URI there, else to the page.
struct TQPDFLinkTarget {
    QString destination{};
    QString uri{};
    int page = 0;
    Point point{};
    friend bool operator==(const TQPDFLinkTarget&, const TQPDFLinkTarget&) = default;
};

struct TQPDFOutlineItem {
    int parent = 0;  // 0: the outline's root; else an item's identifier
    QString title{};
    TQPDFLinkTarget target{};
    bool open = false;  // its children shown
    friend bool operator==(const TQPDFOutlineItem&, const TQPDFOutlineItem&) = default;
};

// The document information of a PDF: empty fields are left out.
struct TQPDFDocumentInformation {
    QString title{};
    QString author{};
};

class TQGraphicsContext {
public:
    // Cairo contexts (TQCairoGraphicsContext): a transparent ARGB image of width x height pixels,
    // scale pixels a point; the same over pixels the caller owns (they must outlive the
    // context); a PDF written into out as the context finishes (or is destroyed), out outliving
    // the context, its first page of the size in points begun; a PDF written to a file as it is
    // drawn, page by page (beginPage), put in place only when it finishes whole. Null for a size
    // that is not positive, a null out or pixels, or a surface Cairo cannot make (for the file:
    // the error, when the file cannot be made).
    static std::unique_ptr<TQGraphicsContext> makeImage(int width, int height, double scale = 1);
    static std::unique_ptr<TQGraphicsContext> makeImageOnPixels(const TQGraphicsPixelTarget& target, double scale = 1);
    static std::unique_ptr<TQGraphicsContext> makePDF(std::vector<std::uint8_t>* out, double width, double height);
    static std::unique_ptr<TQGraphicsContext> makePDFFile(const QString& path, Error* error = nullptr);

    // The form of a destination name in a PDF, used alike for destinations, links and the
    // outline: ASCII letters, digits, "-", "_" and "." are kept, every other byte of the name's
    // UTF-8 becomes %XX (upper-case hexadecimal).
    static QString encodedDestinationName(const QString& name);

    virtual ~TQGraphicsContext();
    TQGraphicsContext(const TQGraphicsContext&) = delete;
    TQGraphicsContext& operator=(const TQGraphicsContext&) = delete;

    // ---- state
    virtual void saveState() { pushState(false); }
    virtual void restoreState() { popState(false); }

    // Setting a colour ends a fill pattern.
    virtual void setFillColor(const TQContextColor& color);
    virtual void setStrokeColor(const TQContextColor& color) { state_.stroke = color; }
    const TQContextColor& fillColor() const { return state_.fill; }
    const TQContextColor& strokeColor() const { return state_.stroke; }
    // Fills (paths, rectangles and glyphs) with the pattern until a fill colour is set; a pattern
    // without an image or with an empty cell fills nothing.
    virtual void setFillPattern(const TQFillPattern& pattern);
    // Null image for none.
    const TQFillPattern& fillPattern() const { return state_.pattern; }
    virtual void setLineWidth(double width) { state_.lineWidth = width; }
    double lineWidth() const { return state_.lineWidth; }
    virtual void setLineCap(TQLineCap cap) { state_.cap = cap; }
    TQLineCap lineCap() const { return state_.cap; }
    virtual void setLineJoin(TQLineJoin join) { state_.join = join; }
    TQLineJoin lineJoin() const { return state_.join; }
    // Copies the lengths; lengths that are negative, not finite or all zero give a solid line.
    virtual void setLineDash(const TQLineDash& dash) { state_.dash = dash; }
    const TQLineDash& lineDash() const { return state_.dash; }
    // Multiplies every fill, stroke, glyph run, shading and picture; kept within 0 to 1.
    virtual void setAlpha(double alpha);
    double alpha() const { return state_.alpha; }
    virtual void setBlendMode(TQBlendMode mode) { state_.blendMode = mode; }
    TQBlendMode blendMode() const { return state_.blendMode; }
    // Off: edges of fills fall on whole device pixels (highlights that must not blur).
    virtual void setShouldAntialias(bool on) { state_.antialias = on; }
    bool shouldAntialias() const { return state_.antialias; }
    virtual void setTextDrawingMode(TQTextDrawingMode mode) { state_.textMode = mode; }
    TQTextDrawingMode textDrawingMode() const { return state_.textMode; }
    virtual void setTextMatrix(const AffineTransform& matrix) { state_.textMatrix = matrix; }
    const AffineTransform& textMatrix() const { return state_.textMatrix; }

    // ---- transform: each call is applied to user space before the current transform
    virtual void translateCTM(double tx, double ty);
    virtual void scaleCTM(double sx, double sy);
    virtual void rotateCTM(double radians);
    virtual void concatCTM(const AffineTransform& transform);
    // User space to the page (or image) in points, y up.
    const AffineTransform& currentTransform() const { return state_.ctm; }

    // ---- paths, in user space at the time of each call
    virtual void beginPath() = 0;
    virtual void moveTo(Point p) = 0;
    virtual void lineTo(Point p) = 0;
    virtual void curveTo(Point control1, Point control2, Point end) = 0;
    // A circular arc about the centre from one angle to another (radians from the positive x
    // axis); with a current point, a line joins it to the arc's start.
    virtual void addArc(Point centre, double radius, double startAngle, double endAngle, TQArcDirection direction) = 0;
    // The arc of the radius tangent to the line from the current point to through and to the
    // line from through to towards, preceded by a line to its first tangent point; a straight
    // line to through when the three points are in line or the radius is 0; starts at through
    // without a current point.
    virtual void addArcToPoint(Point through, Point towards, double radius) = 0;
    virtual void addRect(const Rect& rect) = 0;
    virtual void addEllipseInRect(const Rect& rect) = 0;
    virtual void closePath() = 0;
    // Fills (in the fill colour or pattern) or strokes (in the stroke colour, line width, cap,
    // join and dash) the current path, and ends it.
    virtual void drawPath(TQPathDrawingMode mode) = 0;
    void fillPath() { drawPath(TQPathDrawingMode::fill); }
    void evenOddFillPath() { drawPath(TQPathDrawingMode::evenOddFill); }
    void strokePath() { drawPath(TQPathDrawingMode::stroke); }

    // ---- clips: narrow the clip (part of the state) to the current path, which they end, to a
    // rectangle, or to the union of rectangles (none: nothing is left).
    virtual void clipToPath(TQFillRule rule = TQFillRule::winding) = 0;
    virtual void clipToRect(const Rect& rect) = 0;
    virtual void clipToRects(const Rect* rects, std::size_t count) = 0;
    // The bounding box of the clip in user space; contexts that do not clip answer a very large
    // rectangle.
    virtual Rect clipBoundingBox() const;

    // ---- drawing
    // Rectangles in the fill colour or pattern (one fill for all of fillRects), or outlined as
    // a stroked path. The current path is ended.
    virtual void fillRect(const Rect& rect) { fillRects(&rect, 1); }
    virtual void fillRects(const Rect* rects, std::size_t count) = 0;
    // The rectangle filled with the colour and blurred by a box filter of the width (a shadow): it
    // reaches half the width beyond every edge, its alpha falling linearly across each edge from
    // the colour's to 0 over the width (the product of the two falls at the corners). The state
    // is as before.
    void fillRectWithBoxBlur(const Rect& rect, const TQContextColor& color, double width);
    virtual void strokeRect(const Rect& rect) = 0;
    // An axial shading over the clip along the axis from start to end, colours interpolated
    // between the stops (at least one, locations rising); nothing beyond the axis's ends.
    virtual void drawLinearGradient(Point start, Point end, const std::vector<TQGradientStop>& stops) = 0;
    // The part source of the pixels (in pixels, y up from the bottom row) scaled into the
    // destination rectangle of user space, upright, composited over at alpha (times the global
    // alpha). Nothing for invalid pixels, an empty rectangle or values that are not finite.
    virtual void drawImage(const TQGraphicsPixels& pixels, const Rect& destination, const Rect& source,
                           double alpha) = 0;
    // Drawing between the two goes into a transparent layer, composited when it ends at the
    // global alpha of its beginning. The state is saved with the layer (the alpha inside it
    // starts at 1) and restored as it ends; saves left open inside are restored first.
    virtual void beginTransparencyLayer() { pushState(true); }
    virtual void endTransparencyLayer();

    // The font of glyph runs (null for none) and its size in points.
    virtual void setFont(Ref<const TQGraphicsFont> font) { state_.font = std::move(font); }
    virtual void setFontSize(double size) { state_.fontSize = size; }
    const Ref<const TQGraphicsFont>& font() const { return state_.font; }
    double fontSize() const { return state_.fontSize; }
    // Draws the glyphs of the font, at origins in text space (the text matrix maps it to user
    // space), in the text mode: filled in the fill colour, outlined in the stroke colour and line
    // width, both, or not at all. Without a font of the context's back end nothing is drawn.
    virtual void showGlyphs(const TQGraphicsGlyph* glyphs, std::size_t count) = 0;
    // The same with the text the glyphs show, which a PDF context writes with them (its
    // extraction then gives the text, not what the font's character map says of each glyph).
    // Clusters that do not cover the text and the glyphs exactly are dropped, and so is the text
    // of contexts that keep none: the glyphs draw as showGlyphs draws them.
    // Whether showGlyphsWithText keeps the text (PDF contexts): callers may spare making it.
    virtual bool keepsGlyphText() const { return false; }
    virtual void showGlyphsWithText(const TQGraphicsGlyph* glyphs, std::size_t count, const TQGraphicsGlyphText& text) {
        (void)text;
        showGlyphs(glyphs, count);
    }

    // ---- PDF pages and their navigation (other contexts ignore these and answer false)
    // Ends the page open and begins one of the size in points; the state starts afresh on every
    // page. False when the size is not positive or the context cannot draw.
    virtual bool beginPage(Size size);
    // Ends the page open (saves and layers left open are closed); false when the document has
    // failed (drawing then does nothing and finish reports the error). A context may write the
    // page out while the caller goes on: a failure there is answered by the next beginPage or
    // finish.
    virtual bool endPage();
    // Whether endPage may write the page out while the caller goes on (the default); off, each
    // page is written out before endPage answers, for a caller that draws on a thread of its own.
    virtual void setPagesWrittenMeanwhile(bool meanwhile);
    // A named destination at a point of user space on the page open. A name already given keeps
    // its first place.
    virtual void addDestination(const QString& name, Point at);
    // A link over a rectangle of user space on the page open.
    virtual void addLink(const Rect& rect, const TQPDFLinkTarget& target);
    // An outline item after the parent's other children; its identifier (above 0), or 0 for an
    // item that cannot be made (unknown parent, a page not begun yet, no PDF).
    virtual int addOutlineItem(const TQPDFOutlineItem& item);
    // The title and author of the PDF's document information; nothing for other contexts.
    virtual void setDocumentInformation(const TQPDFDocumentInformation& information);

    // Ends the drawing: the page open ends and a PDF is written out. False with the error when
    // the PDF could not be made whole (nothing is left behind: the file is not made, the bytes
    // are cleared). Drawing afterwards does nothing; a second call answers the first's result.
    [[nodiscard]] virtual bool finish(Error* error = nullptr) = 0;

    // Image contexts: the pixel (premultiplied ARGB) at a device column and row, rows counted from
    // the top (0 outside the image), and the size in pixels; 0 for other contexts.
    virtual std::uint32_t pixelAt(int x, int rowFromTop) const;
    virtual int pixelWidth() const { return 0; }
    // Device pixels a point of the page (an image context's scale; 1 for other contexts).
    virtual double pixelsPerPoint() const { return 1; }
    virtual int pixelHeight() const { return 0; }
    // Writes an image context as a PNG; false when it cannot or the context has no pixels.
    [[nodiscard]] virtual bool writePNG(const QString& path) const;

protected:
    TQGraphicsContext() = default;

    // The interface's own stack: pushes the state (a layer's with the alpha set to 1); pops the
    // top entry when it is of that kind (a save or a layer) and answers whether it did.
    void pushState(bool layer);
    bool popState(bool layer);
    bool topIsLayer() const { return !saved_.empty() && saved_.back().layer; }
    bool topIsSave() const { return !saved_.empty() && !saved_.back().layer; }
    // Drops every saved state and starts afresh (a new PDF page).
    void resetState();
    // False while the transform cannot be inverted or is not finite.
    bool transformIsUsable() const;
    // Called by the interface after every change of the transform.
    virtual void transformChanged() {}

private:
    struct State {
        TQContextColor fill{0, 0, 0, 1};
        TQContextColor stroke{0, 0, 0, 1};
        TQFillPattern pattern{};
        double lineWidth = 1.0;
        TQLineCap cap = TQLineCap::butt;
        TQLineJoin join = TQLineJoin::miter;
        TQLineDash dash{};
        double alpha = 1;
        TQBlendMode blendMode = TQBlendMode::normal;
        bool antialias = true;
        AffineTransform ctm{};
        TQTextDrawingMode textMode = TQTextDrawingMode::fill;
        AffineTransform textMatrix{};
        Ref<const TQGraphicsFont> font;
        double fontSize = 12;
    };
    struct Saved {
        State state;
        bool layer = false;
    };

    State state_;
    std::vector<Saved> saved_;
};

// t1 then t2: the transform that applies t1 first, then t2.
AffineTransform TQConcatTransforms(const AffineTransform& t1, const AffineTransform& t2);

}  // namespace kavrit
