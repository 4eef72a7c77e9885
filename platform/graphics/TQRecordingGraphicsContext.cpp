#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <ostream>

namespace kavrit {

namespace {

const char* kindName(TQGraphicsCallKind kind) {
    switch (kind) {
    case TQGraphicsCallKind::saveState: return "saveState";
    case TQGraphicsCallKind::restoreState: return "restoreState";
    case TQGraphicsCallKind::setFillColor: return "setFillColor";
    case TQGraphicsCallKind::setStrokeColor: return "setStrokeColor";
    case TQGraphicsCallKind::setLineWidth: return "setLineWidth";
    case TQGraphicsCallKind::setTextDrawingMode: return "setTextDrawingMode";
    case TQGraphicsCallKind::fillRect: return "fillRect";
    case TQGraphicsCallKind::fillRects: return "fillRects";
    case TQGraphicsCallKind::strokeRect: return "strokeRect";
    case TQGraphicsCallKind::setFont: return "setFont";
    case TQGraphicsCallKind::setFontSize: return "setFontSize";
    case TQGraphicsCallKind::showGlyphs: return "showGlyphs";
    case TQGraphicsCallKind::finish: return "finish";
    }
    return "?";
}

std::string number(double v) { return QString::number(v, 'g', 17).toStdString(); }

}  // namespace

std::string TQDescribeGraphicsCall(const TQGraphicsCall& call) {
    std::string text = kindName(call.kind);
    switch (call.kind) {
    case TQGraphicsCallKind::setFillColor:
    case TQGraphicsCallKind::setStrokeColor:
        for (double c : {call.color.red, call.color.green, call.color.blue, call.color.alpha}) text += " " + number(c);
        break;
    case TQGraphicsCallKind::setLineWidth:
    case TQGraphicsCallKind::setFontSize: text += " " + number(call.value); break;
    case TQGraphicsCallKind::setTextDrawingMode: text += " " + std::to_string(int(call.mode)); break;
    case TQGraphicsCallKind::fillRect:
    case TQGraphicsCallKind::fillRects:
    case TQGraphicsCallKind::strokeRect:
        for (const Rect& r : call.rects)
            text += " (" + number(r.origin.x) + " " + number(r.origin.y) + " " + number(r.size.width) + " " +
                    number(r.size.height) + ")";
        break;
    case TQGraphicsCallKind::setFont: text += " " + (call.font ? call.font->name().toStdString() : "none"); break;
    case TQGraphicsCallKind::showGlyphs:
        for (const TQGraphicsGlyph& g : call.glyphs)
            text += " " + std::to_string(g.glyph) + "@" + number(g.x) + "," + number(g.y);
        break;
    case TQGraphicsCallKind::saveState:
    case TQGraphicsCallKind::restoreState:
    case TQGraphicsCallKind::finish: break;
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const TQGraphicsCall& call) { return out << TQDescribeGraphicsCall(call); }

std::vector<TQGraphicsCall> TQRecordingGraphicsContext::callsOfKind(TQGraphicsCallKind kind) const {
    std::vector<TQGraphicsCall> out;
    for (const TQGraphicsCall& call : calls_)
        if (call.kind == kind) out.push_back(call);
    return out;
}

void TQRecordingGraphicsContext::saveState() {
    calls_.push_back({.kind = TQGraphicsCallKind::saveState});
    TQGraphicsContext::saveState();
}

void TQRecordingGraphicsContext::restoreState() {
    calls_.push_back({.kind = TQGraphicsCallKind::restoreState});
    TQGraphicsContext::restoreState();
}

void TQRecordingGraphicsContext::setFillColor(const TQContextColor& color) {
    calls_.push_back({.kind = TQGraphicsCallKind::setFillColor, .color = color});
    TQGraphicsContext::setFillColor(color);
}

void TQRecordingGraphicsContext::setStrokeColor(const TQContextColor& color) {
    calls_.push_back({.kind = TQGraphicsCallKind::setStrokeColor, .color = color});
    TQGraphicsContext::setStrokeColor(color);
}

void TQRecordingGraphicsContext::setLineWidth(double width) {
    calls_.push_back({.kind = TQGraphicsCallKind::setLineWidth, .value = width});
    TQGraphicsContext::setLineWidth(width);
}

void TQRecordingGraphicsContext::setTextDrawingMode(TQTextDrawingMode mode) {
    calls_.push_back({.kind = TQGraphicsCallKind::setTextDrawingMode, .mode = mode});
    TQGraphicsContext::setTextDrawingMode(mode);
}

void TQRecordingGraphicsContext::fillRect(const Rect& rect) {
    calls_.push_back({.kind = TQGraphicsCallKind::fillRect, .rects = {rect}});
}

void TQRecordingGraphicsContext::fillRects(const Rect* rects, std::size_t count) {
    TQGraphicsCall call{.kind = TQGraphicsCallKind::fillRects};
    if (rects) call.rects.assign(rects, rects + count);
    calls_.push_back(std::move(call));
}

void TQRecordingGraphicsContext::strokeRect(const Rect& rect) {
    calls_.push_back({.kind = TQGraphicsCallKind::strokeRect, .rects = {rect}});
}

void TQRecordingGraphicsContext::setFont(Ref<const TQGraphicsFont> font) {
    calls_.push_back({.kind = TQGraphicsCallKind::setFont, .font = font});
    TQGraphicsContext::setFont(std::move(font));
}

void TQRecordingGraphicsContext::setFontSize(double size) {
    calls_.push_back({.kind = TQGraphicsCallKind::setFontSize, .value = size});
    TQGraphicsContext::setFontSize(size);
}

void TQRecordingGraphicsContext::showGlyphs(const TQGraphicsGlyph* glyphs, std::size_t count) {
    TQGraphicsCall call{.kind = TQGraphicsCallKind::showGlyphs};
    if (glyphs) call.glyphs.assign(glyphs, glyphs + count);
    calls_.push_back(std::move(call));
}

void TQRecordingGraphicsContext::finish() { calls_.push_back({.kind = TQGraphicsCallKind::finish}); }

}  // namespace kavrit
