/*
 * Turns graphics calls into a list of TQGraphicsCall values and renders the list as text, one call
 * after another, without drawing. An override fills in one value and hands it to note; those that
 * change state then call the base class so that its state follows, while path, clip and painting
 * calls end with the note. One struct serves all kinds, so TQDescribeGraphicsCall must read an
 * argument from the very field in which the override put it. The end of a transparency layer sets
 * inEnd_, which keeps the restore made inside it out of the list.
 */
#include "platform/graphics/TQRecordingGraphicsContext.h"

#include "platform/foundation/ScopeGuard.h"

#include <cmath>
#include <ostream>

namespace kavrit {

namespace {

using Kind = TQGraphicsCallKind;

// The switch has no default, so a compiler can warn when a new kind lacks a name. The question
// mark is reached only by a value outside the listed kinds.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::saveState: return "saveState";
    case Kind::restoreState: return "restoreState";
    case Kind::setFillColor: return "setFillColor";
    case Kind::setStrokeColor: return "setStrokeColor";
    case Kind::setFillPattern: return "setFillPattern";
    case Kind::setLineWidth: return "setLineWidth";
    case Kind::setLineCap: return "setLineCap";
    case Kind::setLineJoin: return "setLineJoin";
    case Kind::setLineDash: return "setLineDash";
    case Kind::setAlpha: return "setAlpha";
    case Kind::setBlendMode: return "setBlendMode";
    case Kind::setShouldAntialias: return "setShouldAntialias";
    case Kind::setTextDrawingMode: return "setTextDrawingMode";
    case Kind::setTextMatrix: return "setTextMatrix";
    case Kind::translateCTM: return "translateCTM";
    case Kind::scaleCTM: return "scaleCTM";
    case Kind::rotateCTM: return "rotateCTM";
    case Kind::concatCTM: return "concatCTM";
    case Kind::beginPath: return "beginPath";
    case Kind::moveTo: return "moveTo";
    case Kind::lineTo: return "lineTo";
    case Kind::curveTo: return "curveTo";
    case Kind::addArc: return "addArc";
    case Kind::addArcToPoint: return "addArcToPoint";
    case Kind::addRect: return "addRect";
    case Kind::addEllipseInRect: return "addEllipseInRect";
    case Kind::closePath: return "closePath";
    case Kind::drawPath: return "drawPath";
    case Kind::clipToPath: return "clipToPath";
    case Kind::clipToRect: return "clipToRect";
    case Kind::clipToRects: return "clipToRects";
    case Kind::fillRect: return "fillRect";
    case Kind::fillRects: return "fillRects";
    case Kind::strokeRect: return "strokeRect";
    case Kind::drawLinearGradient: return "drawLinearGradient";
    case Kind::drawImage: return "drawImage";
    case Kind::beginTransparencyLayer: return "beginTransparencyLayer";
    case Kind::endTransparencyLayer: return "endTransparencyLayer";
    case Kind::setFont: return "setFont";
    case Kind::setFontSize: return "setFontSize";
    case Kind::showGlyphs: return "showGlyphs";
    case Kind::beginPage: return "beginPage";
    case Kind::endPage: return "endPage";
    case Kind::addDestination: return "addDestination";
    case Kind::addLink: return "addLink";
    case Kind::addOutlineItem: return "addOutlineItem";
    case Kind::finish: return "finish";
    }
    return "?";
}

// Seventeen significant digits tell any two different doubles apart, so descriptions that match
// mean equal numbers. The price is text such as 0.10000000000000001 for 0.1, while 0.5 stays 0.5.
// QString::number ignores the locale, so the decimal sign is always a point.
std::string number(double v) { return QString::number(v, 'g', 17).toStdString(); }

std::string color(const TQContextColor& c) {
    return number(c.red) + " " + number(c.green) + " " + number(c.blue) + " " + number(c.alpha);
}

std::string rect(const Rect& r) {
    return "(" + number(r.origin.x) + " " + number(r.origin.y) + " " + number(r.size.width) + " " +
           number(r.size.height) + ")";
}

std::string transform(const AffineTransform& t) {
    return "[" + number(t.a) + " " + number(t.b) + " " + number(t.c) + " " + number(t.d) + " " + number(t.tx) + " " +
           number(t.ty) + "]";
}

// Only one form is printed, by precedence: a named destination, then a URI, then the page. A
// target with both a name and a URI shows just the name; one with neither, on page 2 at 10, 20,
// gives page=2@10,20.
std::string target(const TQPDFLinkTarget& t) {
    if (!t.destination.isEmpty()) return "dest=" + t.destination.toStdString();
    if (!t.uri.isEmpty()) return "uri=" + t.uri.toStdString();
    return "page=" + std::to_string(t.page) + "@" + number(t.point.x) + "," + number(t.point.y);
}

}  // namespace

// The name of the kind comes first and each argument adds its own leading space, so a call without
// arguments is the bare name with no trailing space.
std::string TQDescribeGraphicsCall(const TQGraphicsCall& call) {
    std::string text = kindName(call.kind);
    switch (call.kind) {
    case Kind::setFillColor:
    case Kind::setStrokeColor: text += " " + color(call.color); break;
    case Kind::setLineWidth:
    case Kind::setAlpha:
    case Kind::setFontSize: text += " " + number(call.value); break;
    // The text mode has a typed field of its own; the enumerations and the flag in the next group
    // share option.
    case Kind::setTextDrawingMode: text += " " + std::to_string(int(call.mode)); break;
    case Kind::setLineCap:
    case Kind::setLineJoin:
    case Kind::setBlendMode:
    case Kind::setShouldAntialias:
    case Kind::drawPath:
    // Options are printed as plain integers, so the text depends on the numeric values of the
    // enumerators and changes if they are reordered.
    case Kind::clipToPath: text += " " + std::to_string(call.option); break;
    case Kind::setLineDash:
        // The phase is in value and the lengths are in values. Phase 1 with lengths 4 and 2 reads
        // "setLineDash phase 1 4 2"; a solid line ends after the phase.
        text += " phase " + number(call.value);
        for (double v : call.values) text += " " + number(v);
        break;
    case Kind::setTextMatrix:
    case Kind::concatCTM: text += " " + transform(call.transform); break;
    case Kind::setFillPattern:
        // Only the size of the pattern's image is shown, so two images of equal size read the
        // same. The cell rectangle follows, and a missing image reads as none.
        text += " " + (call.image ? std::to_string(call.image->width()) + "x" + std::to_string(call.image->height())
                                  : std::string("none"));
        for (const Rect& r : call.rects) text += " " + rect(r);
        break;
    // The direction is printed first, then the shared branch adds centre, radius and angles.
    // Centre 10, 20, radius 5 and angles 0 to 1.5 with direction value 1 give "addArc 1 10,20 5 0
    // 1.5".
    case Kind::addArc: text += " " + std::to_string(call.option); [[fallthrough]];
    case Kind::translateCTM:
    case Kind::scaleCTM:
    case Kind::rotateCTM:
    case Kind::moveTo:
    case Kind::lineTo:
    case Kind::curveTo:
    case Kind::addArcToPoint:
    case Kind::beginPage:
        // Points always precede plain values here, whatever the argument order of the call. The
        // kinds in this group fill one list or both; an empty list adds nothing.
        for (const Point& p : call.points) text += " " + number(p.x) + "," + number(p.y);
        for (double v : call.values) text += " " + number(v);
        break;
    case Kind::addRect:
    case Kind::addEllipseInRect:
    case Kind::clipToRect:
    case Kind::clipToRects:
    case Kind::fillRect:
    case Kind::fillRects:
    case Kind::strokeRect:
        for (const Rect& r : call.rects) text += " " + rect(r);
        break;
    case Kind::drawLinearGradient:
        for (const Point& p : call.points) text += " " + number(p.x) + "," + number(p.y);
        // Each stop reads as location:(red green blue alpha), for example 0.5:(1 0 0 1) for opaque
        // red halfway.
        for (const TQGradientStop& s : call.stops) text += " " + number(s.location) + ":(" + color(s.color) + ")";
        break;
    case Kind::drawImage:
        // The two values are the picture's width and height. The size checks cover a call value
        // built elsewhere without them, which then reads 0x0.
        text += " " + number(call.values.size() > 0 ? call.values[0] : 0) + "x" +
                number(call.values.size() > 1 ? call.values[1] : 0);
        // The destination rectangle is printed before the source, in the order in which drawImage
        // stored them.
        for (const Rect& r : call.rects) text += " " + rect(r);
        text += " alpha " + number(call.value);
        break;
    case Kind::setFont: text += " " + (call.font ? call.font->name().toStdString() : "none"); break;
    case Kind::showGlyphs:
        // Each glyph reads as id@x,y, so glyph 36 at 10, 0 gives 36@10,0. An empty list leaves
        // only the name of the kind.
        for (const TQGraphicsGlyph& g : call.glyphs)
            text += " " + std::to_string(g.glyph) + "@" + number(g.x) + "," + number(g.y);
        break;
    case Kind::addDestination:
        text += " " + call.text.toStdString();
        for (const Point& p : call.points) text += " " + number(p.x) + "," + number(p.y);
        break;
    case Kind::addLink:
        for (const Rect& r : call.rects) text += " " + rect(r);
        text += " " + target(call.target);
        break;
    case Kind::addOutlineItem:
        // The parent index comes before the quoted title, then the target; the word open appears
        // only for an item that is open.
        text += " " + std::to_string(call.item.parent) + " \"" + call.item.title.toStdString() + "\" " +
                target(call.item.target) + (call.item.open ? " open" : "");
        break;
    // These kinds carry no arguments. They are listed rather than left to a default so that a new
    // kind without a branch can be noticed by the compiler.
    case Kind::saveState:
    case Kind::restoreState:
    case Kind::beginPath:
    case Kind::closePath:
    case Kind::beginTransparencyLayer:
    case Kind::endTransparencyLayer:
    case Kind::endPage:
    case Kind::finish: break;
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const TQGraphicsCall& call) { return out << TQDescribeGraphicsCall(call); }

// Returns copies in the order of the calls, so the result stays valid when more calls are noted
// later. The list is empty if the kind never occurred.
std::vector<TQGraphicsCall> TQRecordingGraphicsContext::callsOfKind(TQGraphicsCallKind kind) const {
    std::vector<TQGraphicsCall> out;
    for (const TQGraphicsCall& call : calls_)
        if (call.kind == kind) out.push_back(call);
    return out;
}

std::string TQRecordingGraphicsContext::describe() const {
    std::string out;
    // Each call ends with a newline, the last one too; with no calls the result is an empty
    // string.
    for (const TQGraphicsCall& call : calls_) out += TQDescribeGraphicsCall(call) + "\n";
    return out;
}

void TQRecordingGraphicsContext::saveState() {
    note({.kind = Kind::saveState});
    TQGraphicsContext::saveState();
}

void TQRecordingGraphicsContext::restoreState() {
    // During the end of a layer only the note is left out. The base restore below must run in both
    // cases, or the state would stay as it was inside the layer.
    if (!inEnd_) note({.kind = Kind::restoreState});
    TQGraphicsContext::restoreState();
}

void TQRecordingGraphicsContext::setFillColor(const TQContextColor& color) {
    note({.kind = Kind::setFillColor, .color = color});
    TQGraphicsContext::setFillColor(color);
}

void TQRecordingGraphicsContext::setStrokeColor(const TQContextColor& color) {
    note({.kind = Kind::setStrokeColor, .color = color});
    TQGraphicsContext::setStrokeColor(color);
}

void TQRecordingGraphicsContext::setFillPattern(const TQFillPattern& pattern) {
    // The cell goes into rects as its single element and the image into image, which is where the
    // description looks for them.
    note({.kind = Kind::setFillPattern, .rects = {pattern.cell}, .image = pattern.image});
    TQGraphicsContext::setFillPattern(pattern);
}

void TQRecordingGraphicsContext::setLineWidth(double width) {
    note({.kind = Kind::setLineWidth, .value = width});
    TQGraphicsContext::setLineWidth(width);
}

void TQRecordingGraphicsContext::setLineCap(TQLineCap cap) {
    note({.kind = Kind::setLineCap, .option = int(cap)});
    TQGraphicsContext::setLineCap(cap);
}

void TQRecordingGraphicsContext::setLineJoin(TQLineJoin join) {
    note({.kind = Kind::setLineJoin, .option = int(join)});
    TQGraphicsContext::setLineJoin(join);
}

void TQRecordingGraphicsContext::setLineDash(const TQLineDash& dash) {
    note({.kind = Kind::setLineDash, .value = dash.phase, .values = dash.lengths});
    TQGraphicsContext::setLineDash(dash);
}

void TQRecordingGraphicsContext::setBlendMode(TQBlendMode mode) {
    note({.kind = Kind::setBlendMode, .option = int(mode)});
    TQGraphicsContext::setBlendMode(mode);
}

void TQRecordingGraphicsContext::setShouldAntialias(bool on) {
    // The flag is stored as 1 or 0 in option, so it is described like the enumerations.
    note({.kind = Kind::setShouldAntialias, .option = on ? 1 : 0});
    TQGraphicsContext::setShouldAntialias(on);
}

void TQRecordingGraphicsContext::setAlpha(double alpha) {
    note({.kind = Kind::setAlpha, .value = alpha});
    TQGraphicsContext::setAlpha(alpha);
}

void TQRecordingGraphicsContext::setTextDrawingMode(TQTextDrawingMode mode) {
    note({.kind = Kind::setTextDrawingMode, .mode = mode});
    TQGraphicsContext::setTextDrawingMode(mode);
}

void TQRecordingGraphicsContext::setTextMatrix(const AffineTransform& matrix) {
    note({.kind = Kind::setTextMatrix, .transform = matrix});
    TQGraphicsContext::setTextMatrix(matrix);
}

// The interface's translate, scale and rotate go through concatCTM, which is noted only when
// called itself.
void TQRecordingGraphicsContext::translateCTM(double tx, double ty) {
    // The arguments are noted as given, and the base concatCTM is then called by its qualified
    // name. That bypasses the override in this class, so translateCTM(5, 7) leaves one entry and
    // not a second one for the matrix.
    note({.kind = Kind::translateCTM, .values = {tx, ty}});
    TQGraphicsContext::concatCTM({1, 0, 0, 1, tx, ty});
}

void TQRecordingGraphicsContext::scaleCTM(double sx, double sy) {
    note({.kind = Kind::scaleCTM, .values = {sx, sy}});
    TQGraphicsContext::concatCTM({sx, 0, 0, sy, 0, 0});
}

void TQRecordingGraphicsContext::rotateCTM(double radians) {
    note({.kind = Kind::rotateCTM, .values = {radians}});
    // The matrix is filled in the order a, b, c, d, tx, ty. A quarter turn gives b = 1 and c = -1,
    // with a and d close to 0 but not exactly 0 because of rounding in the cosine. The note holds
    // the angle, so that rounding does not show in the description.
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    TQGraphicsContext::concatCTM({c, s, -s, c, 0, 0});
}

void TQRecordingGraphicsContext::concatCTM(const AffineTransform& transform) {
    note({.kind = Kind::concatCTM, .transform = transform});
    TQGraphicsContext::concatCTM(transform);
}

void TQRecordingGraphicsContext::beginPath() { note({.kind = Kind::beginPath}); }

void TQRecordingGraphicsContext::moveTo(Point p) { note({.kind = Kind::moveTo, .points = {p}}); }

void TQRecordingGraphicsContext::lineTo(Point p) { note({.kind = Kind::lineTo, .points = {p}}); }

void TQRecordingGraphicsContext::curveTo(Point control1, Point control2, Point end) {
    // Control points first and the end point last, as in the call; the description prints them in
    // this order.
    note({.kind = Kind::curveTo, .points = {control1, control2, end}});
}

void TQRecordingGraphicsContext::addArc(Point centre, double radius, double startAngle, double endAngle,
                                        TQArcDirection direction) {
    // Designated initializers have to follow the order in which the struct declares its members,
    // which is why values stands before points although the centre is printed first.
    note(
        {.kind = Kind::addArc, .option = int(direction), .values = {radius, startAngle, endAngle}, .points = {centre}});
}

void TQRecordingGraphicsContext::addArcToPoint(Point through, Point towards, double radius) {
    note({.kind = Kind::addArcToPoint, .values = {radius}, .points = {through, towards}});
}

void TQRecordingGraphicsContext::addRect(const Rect& rect) { note({.kind = Kind::addRect, .rects = {rect}}); }

void TQRecordingGraphicsContext::addEllipseInRect(const Rect& rect) {
    note({.kind = Kind::addEllipseInRect, .rects = {rect}});
}

void TQRecordingGraphicsContext::closePath() { note({.kind = Kind::closePath}); }

void TQRecordingGraphicsContext::drawPath(TQPathDrawingMode mode) {
    note({.kind = Kind::drawPath, .option = int(mode)});
}

void TQRecordingGraphicsContext::clipToPath(TQFillRule rule) { note({.kind = Kind::clipToPath, .option = int(rule)}); }

void TQRecordingGraphicsContext::clipToRect(const Rect& rect) { note({.kind = Kind::clipToRect, .rects = {rect}}); }

void TQRecordingGraphicsContext::clipToRects(const Rect* rects, std::size_t count) {
    TQGraphicsCall call{.kind = Kind::clipToRects};
    // Null leaves the list empty, and the count is not kept apart from it. A null pointer with
    // count 3 and a valid pointer with count 0 therefore give the same entry.
    if (rects) call.rects.assign(rects, rects + count);
    note(std::move(call));
}

void TQRecordingGraphicsContext::fillRect(const Rect& rect) { note({.kind = Kind::fillRect, .rects = {rect}}); }

void TQRecordingGraphicsContext::fillRects(const Rect* rects, std::size_t count) {
    TQGraphicsCall call{.kind = Kind::fillRects};
    if (rects) call.rects.assign(rects, rects + count);
    note(std::move(call));
}

void TQRecordingGraphicsContext::strokeRect(const Rect& rect) { note({.kind = Kind::strokeRect, .rects = {rect}}); }

void TQRecordingGraphicsContext::drawLinearGradient(Point start, Point end, const std::vector<TQGradientStop>& stops) {
    note({.kind = Kind::drawLinearGradient, .points = {start, end}, .stops = stops});
}

void TQRecordingGraphicsContext::drawImage(const TQGraphicsPixels& pixels, const Rect& destination, const Rect& source,
                                           double alpha) {
    // Only the size of the pixels is noted, not their content, so nothing here depends on the
    // caller's buffer after the call. Pictures that differ only in content give equal entries.
    note({.kind = Kind::drawImage,
          .value = alpha,
          .values = {double(pixels.width), double(pixels.height)},
          .rects = {destination, source}});
}

void TQRecordingGraphicsContext::beginTransparencyLayer() {
    note({.kind = Kind::beginTransparencyLayer});
    TQGraphicsContext::beginTransparencyLayer();
}

void TQRecordingGraphicsContext::endTransparencyLayer() {
    note({.kind = Kind::endTransparencyLayer});
    // The layer's end is noted before this flag is set, and the flag covers the base call, whose
    // restore would otherwise appear as an extra restoreState entry that the caller never asked
    // for.
    ScopedValue quiet(inEnd_, true);
    TQGraphicsContext::endTransparencyLayer();
}

void TQRecordingGraphicsContext::setFont(Ref<const TQGraphicsFont> font) {
    // The note takes its own copy before the parameter is moved on to the base class; after the
    // move the parameter must not be read again.
    note({.kind = Kind::setFont, .font = font});
    TQGraphicsContext::setFont(std::move(font));
}

void TQRecordingGraphicsContext::setFontSize(double size) {
    note({.kind = Kind::setFontSize, .value = size});
    TQGraphicsContext::setFontSize(size);
}

void TQRecordingGraphicsContext::showGlyphs(const TQGraphicsGlyph* glyphs, std::size_t count) {
    TQGraphicsCall call{.kind = Kind::showGlyphs};
    // The glyphs are copied, so the caller may reuse its array as soon as the call returns. As
    // with rectangles, null gives an empty list.
    if (glyphs) call.glyphs.assign(glyphs, glyphs + count);
    note(std::move(call));
}

bool TQRecordingGraphicsContext::beginPage(Size size) {
    // The page size goes into values as width and height, so 200 by 100 reads "beginPage 200 100".
    // The false result does not depend on the size, and callers must not take it to mean that the
    // call went unnoted.
    note({.kind = Kind::beginPage, .values = {size.width, size.height}});
    return false;
}

bool TQRecordingGraphicsContext::endPage() {
    note({.kind = Kind::endPage});
    return false;
}

void TQRecordingGraphicsContext::addDestination(const QString& name, Point at) {
    note({.kind = Kind::addDestination, .points = {at}, .text = name});
}

void TQRecordingGraphicsContext::addLink(const Rect& rect, const TQPDFLinkTarget& target) {
    note({.kind = Kind::addLink, .rects = {rect}, .target = target});
}

// The result is 0 for each item, so it cannot tell items apart; the parent shown in the
// description is whatever number the caller put in the item.
int TQRecordingGraphicsContext::addOutlineItem(const TQPDFOutlineItem& item) {
    note({.kind = Kind::addOutlineItem, .item = item});
    return 0;
}

// Succeeds each time without touching the error argument, which may therefore be null. Calls made
// afterwards are still noted.
bool TQRecordingGraphicsContext::finish(Error*) {
    note({.kind = Kind::finish});
    return true;
}

}  // namespace kavrit
