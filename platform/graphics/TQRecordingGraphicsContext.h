#pragma once
// A drawing context that draws nothing and notes every call, state calls included, as a plain
// record with its arguments, in call order, so tests can compare what was drawn. It keeps the
// state as every context does (the getters answer it) and notes calls after finish as well.
// Fonts and pattern pictures are noted by identity (the record holds the handle); a drawn
// picture by its size in pixels. It acts as no PDF: beginPage and endPage answer false, outline
// items get no identifier.
//
// A context is used by one thread at a time.

#include "platform/graphics/TQGraphicsContext.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace kavrit {

enum class TQGraphicsCallKind {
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
    beginPage,
    endPage,
    addDestination,
    addLink,
    addOutlineItem,
    finish,
};

// One call; the fields its kind does not use keep their defaults.
struct TQGraphicsCall {
    TQGraphicsCallKind kind = TQGraphicsCallKind::saveState;
    TQContextColor color{};                            // setFillColor, setStrokeColor
    double value = 0;                                  // setLineWidth, setAlpha, setFontSize, drawImage's alpha
    TQTextDrawingMode mode = TQTextDrawingMode::fill;  // setTextDrawingMode
    // setLineCap, setLineJoin, setBlendMode, addArc (direction), drawPath (mode), clipToPath (rule)
    // as their enumerations' numbers; setShouldAntialias 1 or 0
    int option = 0;
    // tx ty (translateCTM), sx sy (scaleCTM), angle (rotateCTM), dash lengths (setLineDash,
    // phase in value), radius start end (addArc), radius (addArcToPoint), width height
    // (drawImage's pixels, beginPage)
    std::vector<double> values{};
    std::vector<Point> points{};  // moveTo, lineTo, curveTo, addArc (centre), addArcToPoint, gradient axis, destination
    std::vector<Rect> rects{};    // rectangles, clips, the pattern's cell, drawImage (destination, source), link
    AffineTransform transform{};  // setTextMatrix, concatCTM
    std::vector<TQGradientStop> stops{};    // drawLinearGradient
    Ref<const TQGraphicsFont> font{};       // setFont
    Ref<const TQGraphicsImage> image{};     // setFillPattern
    std::vector<TQGraphicsGlyph> glyphs{};  // showGlyphs
    QString text{};                         // addDestination (name)
    TQPDFLinkTarget target{};               // addLink
    TQPDFOutlineItem item{};                // addOutlineItem
    friend bool operator==(const TQGraphicsCall&, const TQGraphicsCall&) = default;
};

// One line of text, e.g. "fillRects (0 0 2 3) (4 5 1 1)"; for test failures.
std::string TQDescribeGraphicsCall(const TQGraphicsCall& call);
std::ostream& operator<<(std::ostream& out, const TQGraphicsCall& call);

class TQRecordingGraphicsContext final : public TQGraphicsContext {
public:
    TQRecordingGraphicsContext() = default;

    const std::vector<TQGraphicsCall>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<TQGraphicsCall> callsOfKind(TQGraphicsCallKind kind) const;
    // The calls, one description a line.
    std::string describe() const;
    void clear() { calls_.clear(); }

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

    bool beginPage(Size size) override;
    bool endPage() override;
    void addDestination(const QString& name, Point at) override;
    void addLink(const Rect& rect, const TQPDFLinkTarget& target) override;
    int addOutlineItem(const TQPDFOutlineItem& item) override;
    [[nodiscard]] bool finish(Error* error = nullptr) override;

private:
    void note(TQGraphicsCall call) { calls_.push_back(std::move(call)); }

    std::vector<TQGraphicsCall> calls_;
    bool inEnd_ = false;  // endTransparencyLayer's own restores are not noted
};

}  // namespace kavrit
