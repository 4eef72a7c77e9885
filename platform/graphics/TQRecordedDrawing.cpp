/*
 * Writes graphics calls into a flat log and plays that log back on another context. A noted call
 * adds one entry to calls_ and puts its arguments at the ends of typed vectors, with no offsets
 * kept, so drawInto finds an argument only by having consumed exactly what the earlier calls
 * wrote. A recording method and its case in drawInto therefore form a pair that must agree on the
 * kind, number and order of arguments. State setters go through stateCall, which also updates the
 * base class; path, clip and painting methods note the call and leave the base state alone.
 */
#include "platform/graphics/TQRecordedDrawing.h"

namespace kavrit {

// The empty lambda means there are no arguments, so the case in drawInto must not move any cursor.
// The base call still runs, which keeps the getters right after a later restore.
void TQRecordedDrawing::saveState() {
    stateCall(
        Call::saveState, [] {}, [&] { TQGraphicsContext::saveState(); });
}

// When the base class restores from within another noted call, quiet_ is set: the state is still
// popped here, but no entry is added.
void TQRecordedDrawing::restoreState() {
    stateCall(
        Call::restoreState, [] {}, [&] { TQGraphicsContext::restoreState(); });
}

void TQRecordedDrawing::setFillColor(const TQContextColor& color) {
    stateCall(
        Call::setFillColor,
        [&] {
            // Four numbers in the order red, green, blue, alpha; the color lambda of drawInto
            // reads them back in that order.
            numbers({color.red, color.green, color.blue, color.alpha});
        },
        [&] { TQGraphicsContext::setFillColor(color); });
}

void TQRecordedDrawing::setStrokeColor(const TQContextColor& color) {
    stateCall(
        Call::setStrokeColor,
        [&] {
            numbers({color.red, color.green, color.blue, color.alpha});
        },
        [&] { TQGraphicsContext::setStrokeColor(color); });
}

// The pattern goes whole into patterns_ and adds nothing to numbers_, so its case steps the
// pattern index and leaves n where it is.
void TQRecordedDrawing::setFillPattern(const TQFillPattern& pattern) {
    stateCall(
        Call::setFillPattern, [&] { patterns_.push_back(pattern); },
        [&] { TQGraphicsContext::setFillPattern(pattern); });
}

void TQRecordedDrawing::setLineWidth(double width) {
    stateCall(
        Call::setLineWidth, [&] { numbers({width}); }, [&] { TQGraphicsContext::setLineWidth(width); });
}

// Enumerations travel through numbers_ as doubles. Values of int size are exact in a double, so
// the cast back through int in drawInto gives the same enumerator.
void TQRecordedDrawing::setLineCap(TQLineCap cap) {
    stateCall(
        Call::setLineCap, [&] { numbers({double(cap)}); }, [&] { TQGraphicsContext::setLineCap(cap); });
}

void TQRecordedDrawing::setLineJoin(TQLineJoin join) {
    stateCall(
        Call::setLineJoin, [&] { numbers({double(join)}); }, [&] { TQGraphicsContext::setLineJoin(join); });
}

// A dash has a list of lengths of its own, so it is stored as one element of dashes_ rather than
// as a run of numbers that would need a count.
void TQRecordedDrawing::setLineDash(const TQLineDash& dash) {
    stateCall(
        Call::setLineDash, [&] { dashes_.push_back(dash); }, [&] { TQGraphicsContext::setLineDash(dash); });
}

void TQRecordedDrawing::setAlpha(double alpha) {
    stateCall(
        Call::setAlpha, [&] { numbers({alpha}); }, [&] { TQGraphicsContext::setAlpha(alpha); });
}

void TQRecordedDrawing::setBlendMode(TQBlendMode mode) {
    stateCall(
        Call::setBlendMode, [&] { numbers({double(mode)}); }, [&] { TQGraphicsContext::setBlendMode(mode); });
}

void TQRecordedDrawing::setShouldAntialias(bool on) {
    stateCall(
        Call::setShouldAntialias, [&] { numbers({on ? 1.0 : 0.0}); },
        [&] { TQGraphicsContext::setShouldAntialias(on); });
}

void TQRecordedDrawing::setTextDrawingMode(TQTextDrawingMode mode) {
    stateCall(
        Call::setTextDrawingMode, [&] { numbers({double(mode)}); },
        [&] { TQGraphicsContext::setTextDrawingMode(mode); });
}

void TQRecordedDrawing::setTextMatrix(const AffineTransform& m) {
    stateCall(
        Call::setTextMatrix,
        [&] {
            numbers({m.a, m.b, m.c, m.d, m.tx, m.ty});
        },
        [&] { TQGraphicsContext::setTextMatrix(m); });
}

// Only the outer call may be noted. For translateCTM(5, 7) the log gets one entry and the numbers
// 5, 7; if the concatenation made by the base class were noted as well, playing back would move
// the drawing by 10, 14.
void TQRecordedDrawing::translateCTM(double tx, double ty) {
    stateCall(
        Call::translateCTM,
        [&] {
            numbers({tx, ty});
        },
        [&] { TQGraphicsContext::translateCTM(tx, ty); });
}

void TQRecordedDrawing::scaleCTM(double sx, double sy) {
    stateCall(
        Call::scaleCTM,
        [&] {
            numbers({sx, sy});
        },
        [&] { TQGraphicsContext::scaleCTM(sx, sy); });
}

// The angle is noted, not a matrix, so the context drawn into works out its own rotation.
void TQRecordedDrawing::rotateCTM(double radians) {
    stateCall(
        Call::rotateCTM, [&] { numbers({radians}); }, [&] { TQGraphicsContext::rotateCTM(radians); });
}

void TQRecordedDrawing::concatCTM(const AffineTransform& m) {
    stateCall(
        Call::concatCTM,
        [&] {
            numbers({m.a, m.b, m.c, m.d, m.tx, m.ty});
        },
        [&] { TQGraphicsContext::concatCTM(m); });
}

// Path calls have no base call to make, as the path is not part of the state kept here. While
// quiet_ is set they do nothing at all.
void TQRecordedDrawing::beginPath() {
    if (!quiet_) note(Call::beginPath);
}

void TQRecordedDrawing::moveTo(Point p) {
    if (quiet_) return;
    note(Call::moveTo);
    numbers({p.x, p.y});
}

void TQRecordedDrawing::lineTo(Point p) {
    if (quiet_) return;
    note(Call::lineTo);
    numbers({p.x, p.y});
}

void TQRecordedDrawing::curveTo(Point control1, Point control2, Point end) {
    if (quiet_) return;
    note(Call::curveTo);
    numbers({control1.x, control1.y, control2.x, control2.y, end.x, end.y});
}

void TQRecordedDrawing::addArc(Point centre, double radius, double startAngle, double endAngle,
                               TQArcDirection direction) {
    if (quiet_) return;
    note(Call::addArc);
    // Six numbers: two for the centre, then radius, both angles and the direction. The case in
    // drawInto takes the centre with point() and the other four by index.
    numbers({centre.x, centre.y, radius, startAngle, endAngle, double(direction)});
}

void TQRecordedDrawing::addArcToPoint(Point through, Point towards, double radius) {
    if (quiet_) return;
    note(Call::addArcToPoint);
    numbers({through.x, through.y, towards.x, towards.y, radius});
}

void TQRecordedDrawing::addRect(const Rect& r) {
    if (quiet_) return;
    note(Call::addRect);
    rect(r);
}

void TQRecordedDrawing::addEllipseInRect(const Rect& r) {
    if (quiet_) return;
    note(Call::addEllipseInRect);
    rect(r);
}

void TQRecordedDrawing::closePath() {
    if (!quiet_) note(Call::closePath);
}

void TQRecordedDrawing::drawPath(TQPathDrawingMode mode) {
    if (quiet_) return;
    note(Call::drawPath);
    numbers({double(mode)});
}

void TQRecordedDrawing::clipToPath(TQFillRule rule) {
    if (quiet_) return;
    note(Call::clipToPath);
    numbers({double(rule)});
}

void TQRecordedDrawing::clipToRect(const Rect& r) {
    if (quiet_) return;
    note(Call::clipToRect);
    rect(r);
}

void TQRecordedDrawing::clipToRects(const Rect* rects, std::size_t count) {
    if (quiet_) return;
    note(Call::clipToRects);
    // The count and a flag for a non-null pointer come first, then four numbers for each
    // rectangle. Two rectangles give 2, 1 and eight more numbers; a null pointer with count 3
    // gives just 3, 0, so the reader must test the flag before it reads any rectangle.
    numbers({double(count), rects ? 1.0 : 0.0});
    for (std::size_t i = 0; rects && i < count; ++i) rect(rects[i]);
}

void TQRecordedDrawing::fillRect(const Rect& r) {
    if (quiet_) return;
    note(Call::fillRect);
    rect(r);
}

void TQRecordedDrawing::fillRects(const Rect* rects, std::size_t count) {
    if (quiet_) return;
    note(Call::fillRects);
    // Same layout as in clipToRects, because both are read back by the one rectangles lambda. A
    // change here has to be made in both methods and in the lambda.
    numbers({double(count), rects ? 1.0 : 0.0});
    for (std::size_t i = 0; rects && i < count; ++i) rect(rects[i]);
}

void TQRecordedDrawing::strokeRect(const Rect& r) {
    if (quiet_) return;
    note(Call::strokeRect);
    rect(r);
}

void TQRecordedDrawing::drawLinearGradient(Point start, Point end, const std::vector<TQGradientStop>& stops) {
    if (quiet_) return;
    note(Call::drawLinearGradient);
    numbers({start.x, start.y, end.x, end.y});
    // All stops of one gradient form a single element, even when the list is empty, so the
    // gradient index moves by one for each call.
    gradients_.push_back(stops);
}

void TQRecordedDrawing::drawImage(const TQGraphicsPixels& pixels, const Rect& destination, const Rect& source,
                                  double alpha) {
    if (quiet_) return;
    note(Call::drawImage);
    // Destination goes before source. Both are four plain numbers, so a different order in
    // drawInto would swap them without any error.
    rect(destination);
    rect(source);
    numbers({alpha});
    // The caller's pixels may be gone by the time of playback, so a copy is kept. An element is
    // pushed even if the copy is null, which keeps the image index in step with the calls.
    images_.push_back(TQGraphicsImage::copyOf(pixels));
}

void TQRecordedDrawing::beginTransparencyLayer() {
    stateCall(
        Call::beginTransparencyLayer, [] {}, [&] { TQGraphicsContext::beginTransparencyLayer(); });
}

void TQRecordedDrawing::endTransparencyLayer() {
    stateCall(
        Call::endTransparencyLayer, [] {}, [&] { TQGraphicsContext::endTransparencyLayer(); });
}

void TQRecordedDrawing::setFont(Ref<const TQGraphicsFont> font) {
    // The font is copied into fonts_ before the parameter is moved to the base class. stateCall
    // guarantees this order; the other way round the log could take a moved-from reference.
    stateCall(
        Call::setFont, [&] { fonts_.push_back(font); }, [&] { TQGraphicsContext::setFont(std::move(font)); });
}

void TQRecordedDrawing::setFontSize(double size) {
    stateCall(
        Call::setFontSize, [&] { numbers({size}); }, [&] { TQGraphicsContext::setFontSize(size); });
}

void TQRecordedDrawing::showGlyphs(const TQGraphicsGlyph* glyphs, std::size_t count) {
    if (quiet_) return;
    note(Call::showGlyphs);
    // The count is noted even for null glyphs, with the flag 0 to say that nothing was appended to
    // glyphs_.
    numbers({double(count), glyphs ? 1.0 : 0.0});
    if (glyphs && count > 0) glyphs_.insert(glyphs_.end(), glyphs, glyphs + count);
}

void TQRecordedDrawing::showGlyphsWithText(const TQGraphicsGlyph* glyphs, std::size_t count,
                                           const TQGraphicsGlyphText& text) {
    if (quiet_) return;
    note(Call::showGlyphsWithText);
    // Missing glyphs, text or clusters are given again as missing, with the counts as they came.
    numbers({double(count), double(text.bytes), double(text.clusterCount), text.backward ? 1.0 : 0.0,
             text.utf8 ? 1.0 : 0.0, text.clusters ? 1.0 : 0.0, glyphs ? 1.0 : 0.0});
    // The three appends below have the same conditions as the cursor steps in drawInto: a missing
    // array adds nothing and must not be stepped over. With a count of 0 a step moves nothing, so
    // that case agrees too.
    if (glyphs && count > 0) glyphs_.insert(glyphs_.end(), glyphs, glyphs + count);
    // The length is given explicitly, so zero bytes within the text are kept and no terminator is
    // needed.
    if (text.utf8 && text.bytes > 0) utf8_.append(text.utf8, text.bytes);
    if (text.clusters && text.clusterCount > 0)
        clusters_.insert(clusters_.end(), text.clusters, text.clusters + text.clusterCount);
}

void TQRecordedDrawing::addDestination(const QString& name, Point at) {
    if (quiet_) return;
    note(Call::addDestination);
    numbers({at.x, at.y});
    names_.push_back(name);
}

void TQRecordedDrawing::addLink(const Rect& r, const TQPDFLinkTarget& target) {
    if (quiet_) return;
    note(Call::addLink);
    rect(r);
    links_.push_back(target);
}

// The cursors are local, so the same record can be drawn more than once. The context must not be
// this record itself: its methods would append to the vectors that are being read, and growth
// could move the storage under the pointers.
void TQRecordedDrawing::drawInto(TQGraphicsContext& context) const {
    const double* n = numbers_.data();
    const TQGraphicsGlyph* glyphs = glyphs_.data();
    const char* utf8 = utf8_.data();
    const TQGraphicsTextCluster* clusters = clusters_.data();
    // One index for each kind of argument that is stored as whole objects; each moves only in the
    // cases that use that kind.
    std::size_t dash = 0, pattern = 0, gradient = 0, image = 0, font = 0, name = 0, link = 0;
    // Scratch storage for rectangles(). The pointer it returns holds only until the next use,
    // which is enough as each case passes it on at once.
    std::vector<Rect> rects;
    const auto point = [&] {
        const Point p{n[0], n[1]};
        n += 2;
        return p;
    };
    const auto rectangle = [&] {
        const Rect r{{n[0], n[1]}, {n[2], n[3]}};
        n += 4;
        return r;
    };
    const auto color = [&] {
        const TQContextColor c{n[0], n[1], n[2], n[3]};
        n += 4;
        return c;
    };
    const auto transform = [&] {
        const AffineTransform m{n[0], n[1], n[2], n[3], n[4], n[5]};
        n += 6;
        return m;
    };
    // The rectangles of a call, or null where it gave none.
    const auto rectangles = [&](std::size_t& count) -> const Rect* {
        // The count comes back through the reference even when the result is null, so the context
        // receives the same null pointer and count as were recorded.
        count = std::size_t(n[0]);
        const bool given = n[1] != 0;
        n += 2;
        if (!given) return nullptr;
        rects.resize(count);
        for (Rect& r : rects) r = rectangle();
        return rects.data();
    };
    // No call may be skipped: a case that fails to consume its arguments shifts every later read
    // of the same kind.
    for (const Call call : calls_) {
        switch (call) {
        case Call::saveState: context.saveState(); break;
        case Call::restoreState: context.restoreState(); break;
        case Call::setFillColor: context.setFillColor(color()); break;
        case Call::setStrokeColor: context.setStrokeColor(color()); break;
        case Call::setFillPattern: context.setFillPattern(patterns_[pattern++]); break;
        case Call::setLineWidth: context.setLineWidth(*n++); break;
        case Call::setLineCap: context.setLineCap(TQLineCap(int(*n++))); break;
        case Call::setLineJoin: context.setLineJoin(TQLineJoin(int(*n++))); break;
        case Call::setLineDash: context.setLineDash(dashes_[dash++]); break;
        case Call::setAlpha: context.setAlpha(*n++); break;
        case Call::setBlendMode: context.setBlendMode(TQBlendMode(int(*n++))); break;
        case Call::setShouldAntialias: context.setShouldAntialias(*n++ != 0); break;
        case Call::setTextDrawingMode: context.setTextDrawingMode(TQTextDrawingMode(int(*n++))); break;
        case Call::setTextMatrix: context.setTextMatrix(transform()); break;
        case Call::translateCTM: {
            // A pair of factors or offsets has the same layout as a point, so point() reads it; x
            // and y stand for the first and second argument.
            const Point t = point();
            context.translateCTM(t.x, t.y);
            break;
        }
        case Call::scaleCTM: {
            const Point s = point();
            context.scaleCTM(s.x, s.y);
            break;
        }
        case Call::rotateCTM: context.rotateCTM(*n++); break;
        case Call::concatCTM: context.concatCTM(transform()); break;
        case Call::beginPath: context.beginPath(); break;
        case Call::moveTo: context.moveTo(point()); break;
        case Call::lineTo: context.lineTo(point()); break;
        case Call::curveTo: {
            // The control points are read into variables first because C++ does not fix the order
            // in which function arguments are evaluated. Three point() calls in one argument list
            // could be read in any order.
            const Point control1 = point();
            const Point control2 = point();
            context.curveTo(control1, control2, point());
            break;
        }
        case Call::addArc: {
            const Point centre = point();
            // Here n stays still while the arguments are formed and moves by 4 afterwards, so the
            // evaluation order does not matter.
            context.addArc(centre, n[0], n[1], n[2], TQArcDirection(int(n[3])));
            n += 4;
            break;
        }
        case Call::addArcToPoint: {
            const Point through = point();
            const Point towards = point();
            context.addArcToPoint(through, towards, *n++);
            break;
        }
        case Call::addRect: context.addRect(rectangle()); break;
        case Call::addEllipseInRect: context.addEllipseInRect(rectangle()); break;
        case Call::closePath: context.closePath(); break;
        case Call::drawPath: context.drawPath(TQPathDrawingMode(int(*n++))); break;
        case Call::clipToPath: context.clipToPath(TQFillRule(int(*n++))); break;
        case Call::clipToRect: context.clipToRect(rectangle()); break;
        case Call::clipToRects: {
            std::size_t count = 0;
            const Rect* given = rectangles(count);
            context.clipToRects(given, count);
            break;
        }
        case Call::fillRect: context.fillRect(rectangle()); break;
        case Call::fillRects: {
            std::size_t count = 0;
            const Rect* given = rectangles(count);
            context.fillRects(given, count);
            break;
        }
        case Call::strokeRect: context.strokeRect(rectangle()); break;
        case Call::drawLinearGradient: {
            const Point start = point();
            context.drawLinearGradient(start, point(), gradients_[gradient++]);
            break;
        }
        case Call::drawImage: {
            const Rect destination = rectangle();
            const Rect source = rectangle();
            const double alpha = *n++;
            // A null copy is drawn as default pixels, so the call itself still reaches the
            // context.
            const Ref<const TQGraphicsImage>& picture = images_[image++];
            context.drawImage(picture ? picture->pixels() : TQGraphicsPixels{}, destination, source, alpha);
            break;
        }
        case Call::beginTransparencyLayer: context.beginTransparencyLayer(); break;
        case Call::endTransparencyLayer: context.endTransparencyLayer(); break;
        case Call::setFont: context.setFont(fonts_[font++]); break;
        case Call::setFontSize: context.setFontSize(*n++); break;
        case Call::showGlyphs: {
            const auto count = std::size_t(n[0]);
            const bool hasGlyphs = n[1] != 0;
            n += 2;
            // Null is passed on with its original count. The glyph cursor then stays put, as
            // nothing was stored for this call.
            context.showGlyphs(hasGlyphs ? glyphs : nullptr, count);
            if (hasGlyphs) glyphs += count;
            break;
        }
        case Call::showGlyphsWithText: {
            const auto count = std::size_t(n[0]);
            // The seven numbers are glyph count, bytes, cluster count, backward, then the flags
            // for text, clusters and glyphs. Three glyphs with 5 bytes, 2 clusters and nothing
            // missing read as 3, 5, 2, 0, 1, 1, 1 when the text runs forward.
            const bool hasUTF8 = n[4] != 0, hasClusters = n[5] != 0, hasGlyphs = n[6] != 0;
            const TQGraphicsGlyphText text{.utf8 = hasUTF8 ? utf8 : nullptr,
                                           .bytes = std::size_t(n[1]),
                                           .clusters = hasClusters ? clusters : nullptr,
                                           .clusterCount = std::size_t(n[2]),
                                           .backward = n[3] != 0};
            n += 7;
            context.showGlyphsWithText(hasGlyphs ? glyphs : nullptr, count, text);
            if (hasGlyphs) glyphs += count;
            // Texts lie end to end in utf8_, so the pointer passed above is not terminated after
            // its own bytes; the receiver has to go by the byte count.
            if (hasUTF8) utf8 += text.bytes;
            if (hasClusters) clusters += text.clusterCount;
            break;
        }
        case Call::addDestination: {
            const Point at = point();
            context.addDestination(names_[name++], at);
            break;
        }
        case Call::addLink: {
            const Rect r = rectangle();
            context.addLink(r, links_[link++]);
            break;
        }
        }
    }
}

}  // namespace kavrit
