#pragma once
// Drawing noted on one thread and drawn into another context later, on another thread: every
// drawing and state call with its arguments (glyphs, their text, rectangles, pictures copied),
// made again on the context, in order, by drawInto. The context then draws what it would have
// drawn had it been given the calls itself. The state is kept as every context keeps it, so the
// getters answer during the drawing as the context's would; keepsGlyphText answers as the
// context drawn into will. Pages, the outline, the document information and finish are the
// context's own and are not noted (beginPage and endPage answer false; addOutlineItem 0).
//
// A record is made on one thread; once made it is only read (drawInto), on any one thread.

#include "platform/graphics/TQGraphicsContext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kavrit {

class TQRecordedDrawing final : public TQGraphicsContext {
public:
    explicit TQRecordedDrawing(bool keepsGlyphText) : keepsGlyphText_(keepsGlyphText) {}

    // Makes every noted call on the context, in order.
    void drawInto(TQGraphicsContext& context) const;
    bool empty() const { return calls_.empty(); }

    void saveState() override;
    void restoreState() override;
    void setFillColor(const TQContextColor& color) override;
    void setStrokeColor(const TQContextColor& color) override;
    void setFillPattern(const TQFillPattern& pattern) override;
    void setLineWidth(double width) override;
    void setLineCap(TQLineCap cap) override;
    void setLineJoin(TQLineJoin join) override;
    void setLineDash(const TQLineDash& dash) override;
    void setAlpha(double alpha) override;
    void setBlendMode(TQBlendMode mode) override;
    void setShouldAntialias(bool on) override;
    void setTextDrawingMode(TQTextDrawingMode mode) override;
    void setTextMatrix(const AffineTransform& matrix) override;
    void translateCTM(double tx, double ty) override;
    void scaleCTM(double sx, double sy) override;
    void rotateCTM(double radians) override;
    void concatCTM(const AffineTransform& transform) override;

    void beginPath() override;
    void moveTo(Point p) override;
    void lineTo(Point p) override;
    void curveTo(Point control1, Point control2, Point end) override;
    void addArc(Point centre, double radius, double startAngle, double endAngle, TQArcDirection direction) override;
    void addArcToPoint(Point through, Point towards, double radius) override;
    void addRect(const Rect& rect) override;
    void addEllipseInRect(const Rect& rect) override;
    void closePath() override;
    void drawPath(TQPathDrawingMode mode) override;

    void clipToPath(TQFillRule rule) override;
    void clipToRect(const Rect& rect) override;
    void clipToRects(const Rect* rects, std::size_t count) override;

    void fillRect(const Rect& rect) override;
    void fillRects(const Rect* rects, std::size_t count) override;
    void strokeRect(const Rect& rect) override;
    void drawLinearGradient(Point start, Point end, const std::vector<TQGradientStop>& stops) override;
    void drawImage(const TQGraphicsPixels& pixels, const Rect& destination, const Rect& source, double alpha) override;
    void beginTransparencyLayer() override;
    void endTransparencyLayer() override;

    void setFont(Ref<const TQGraphicsFont> font) override;
    void setFontSize(double size) override;
    void showGlyphs(const TQGraphicsGlyph* glyphs, std::size_t count) override;
    bool keepsGlyphText() const override { return keepsGlyphText_; }
    void showGlyphsWithText(const TQGraphicsGlyph* glyphs, std::size_t count, const TQGraphicsGlyphText& text) override;

    bool beginPage(Size) override { return false; }
    bool endPage() override { return false; }
    void addDestination(const QString& name, Point at) override;
    void addLink(const Rect& rect, const TQPDFLinkTarget& target) override;
    int addOutlineItem(const TQPDFOutlineItem&) override { return 0; }
    [[nodiscard]] bool finish(Error*) override { return true; }

private:
    enum class Call : std::uint8_t {
        saveState,
        restoreState,
        setFillColor,
        setStrokeColor,
        setFillPattern,
        setLineWidth,
        setLineCap,
        setLineJoin,
        setLineDash,
        setAlpha,
        setBlendMode,
        setShouldAntialias,
        setTextDrawingMode,
        setTextMatrix,
        translateCTM,
        scaleCTM,
        rotateCTM,
        concatCTM,
        beginPath,
        moveTo,
        lineTo,
        curveTo,
        addArc,
        addArcToPoint,
        addRect,
        addEllipseInRect,
        closePath,
        drawPath,
        clipToPath,
        clipToRect,
        clipToRects,
        fillRect,
        fillRects,
        strokeRect,
        drawLinearGradient,
        drawImage,
        beginTransparencyLayer,
        endTransparencyLayer,
        setFont,
        setFontSize,
        showGlyphs,
        showGlyphsWithText,
        addDestination,
        addLink,
    };
    // The calls the base class makes of a call (translateCTM concatenates, a layer's end
    // restores) are the drawn context's own: quiet while it runs, they are not noted.
    struct Quiet {
        explicit Quiet(bool& quiet) : quiet_(quiet), was_(quiet) { quiet = true; }
        ~Quiet() { quiet_ = was_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
        bool& quiet_;
        bool was_;
    };
    void note(Call call) { calls_.push_back(call); }
    void numbers(std::initializer_list<double> values) { numbers_.insert(numbers_.end(), values); }
    // A call that changes the state: noted with its arguments (noteArguments) unless the recorder
    // is quiet, then made on the interface's own state (make) with the recorder quiet.
    template <typename NoteArguments, typename Make>
    void stateCall(Call call, NoteArguments&& noteArguments, Make&& make) {
        if (!quiet_) {
            note(call);
            noteArguments();
        }
        const Quiet quiet(quiet_);
        make();
    }
    void rect(const Rect& r) { numbers({r.origin.x, r.origin.y, r.size.width, r.size.height}); }

    bool keepsGlyphText_;
    bool quiet_ = false;
    std::vector<Call> calls_;
    // The calls' arguments, each kind in the order of its calls: numbers (enumerations and
    // counts as numbers too), glyphs with their text, and the rest.
    std::vector<double> numbers_;
    std::vector<TQGraphicsGlyph> glyphs_;
    std::string utf8_;
    std::vector<TQGraphicsTextCluster> clusters_;
    std::vector<TQLineDash> dashes_;
    std::vector<TQFillPattern> patterns_;
    std::vector<std::vector<TQGradientStop>> gradients_;
    std::vector<Ref<const TQGraphicsImage>> images_;
    std::vector<Ref<const TQGraphicsFont>> fonts_;
    std::vector<QString> names_;
    std::vector<TQPDFLinkTarget> links_;
};

}  // namespace kavrit
