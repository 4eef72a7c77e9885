#pragma once
// A drawing context that draws nothing and notes every call, state calls included, as a plain
// record with its arguments, in call order, so tests can compare what was drawn. It keeps the
// state as every context does (the getters answer it) and notes calls after finish as well.
// Fonts are noted by identity (the record holds the handle).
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
    setLineWidth,
    setTextDrawingMode,
    fillRect,
    fillRects,
    strokeRect,
    setFont,
    setFontSize,
    showGlyphs,
    finish,
};

// One call; the fields its kind does not use keep their defaults.
struct TQGraphicsCall {
    TQGraphicsCallKind kind = TQGraphicsCallKind::saveState;
    TQContextColor color{};                            // setFillColor, setStrokeColor
    double value = 0;                                  // setLineWidth, setFontSize
    TQTextDrawingMode mode = TQTextDrawingMode::fill;  // setTextDrawingMode
    std::vector<Rect> rects{};                         // fillRect, fillRects, strokeRect
    Ref<const TQGraphicsFont> font{};                  // setFont
    std::vector<TQGraphicsGlyph> glyphs{};             // showGlyphs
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
    void clear() { calls_.clear(); }

    void saveState() override;
    void restoreState() override;
    void setFillColor(const TQContextColor& color) override;
    void setStrokeColor(const TQContextColor& color) override;
    void setLineWidth(double width) override;
    void setTextDrawingMode(TQTextDrawingMode mode) override;
    void fillRect(const Rect& rect) override;
    void fillRects(const Rect* rects, std::size_t count) override;
    void strokeRect(const Rect& rect) override;
    void setFont(Ref<const TQGraphicsFont> font) override;
    void setFontSize(double size) override;
    void showGlyphs(const TQGraphicsGlyph* glyphs, std::size_t count) override;
    void finish() override;

private:
    std::vector<TQGraphicsCall> calls_;
};

}  // namespace kavrit
