/*
 * Draws a framed object in layers, from the fill through the clipped content to the frame line,
 * and presents the same object to text layout as a single glyph. One path builder serves fill,
 * clip and stroke, so the three follow the same outline. Line width feeds both the drawing offset
 * and the bounds, and those bounds give the glyph its width and metrics, so a change to the bleed
 * moves layout and drawing together.
 */
#include "strikes/TQGraphicObjectRendering.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQStrokeDrawing.h"

#include "shaping/TQGlyphArray.h"

#include "base/archive/TQColorValue.h"

#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/ScopeGuard.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>

namespace kavrit {

// The null case matters for the frame line, which comes out opaque black without a colour; a fill
// without one is skipped before it gets here.
TQContextColor TQContextColorOf(const TQColorValue* color) {
    if (!color) return {0, 0, 0, 1};
    const TQRGBAColor c = color->rgba();
    return {c.Red, c.Green, c.Blue, c.Alpha};
}

// The stroke and fill types are kept as plain pointers, so the objects they point to must outlive
// the rendering.
TQGraphicObjectRendering::TQGraphicObjectRendering(const TQGraphicFrameValues& values, std::uint64_t runtimeID)
    : frameSize_(values.frameSize), frameStrokeType_(values.frameStrokeType), frameLineWidth_(values.frameLineWidth),
      frameCornerRadius_(values.frameCornerRadius), frameLineColor_(values.frameLineColor), fillType_(values.fillType),
      fillColor_(values.fillColor), adjustLineToFit_(values.adjustLineToFit),
      verticalPosition_(values.verticalPosition), alpha_(values.alpha), runtimeID_(runtimeID) {}

TQGraphicObjectRendering::TQGraphicObjectRendering(const TQGraphicObject& object)
    : TQGraphicObjectRendering(object.frameValues(), object.runtimeID()) {}

TQGraphicObjectRendering::TQGraphicObjectRendering(const TQGraphicObject& object, Size frameSize)
    : TQGraphicObjectRendering(object) {
    // Only the size changes; the line width still adds to it. For planned bounds of 104 x 54 with
    // a line of 4, the size to pass is 100 x 50.
    overrideFrameSize(frameSize);
}

std::int32_t TQGraphicObjectRendering::frameStrokeTypeValue() const {
    return frameStrokeType_ ? frameStrokeType_->value() : 0;
}

std::int32_t TQGraphicObjectRendering::fillTypeValue() const { return fillType_ ? fillType_->value() : 0; }

Size TQGraphicObjectRendering::boundsWithBleed() const {
    if (frameStrokeTypeValue() == 0) return frameSize_;
    // Half the line lies outside the path on each side: a 100 x 50 frame with a line of 4 takes
    // 104 x 54.
    return {frameSize_.width + frameLineWidth_, frameSize_.height + frameLineWidth_};
}

double TQGraphicObjectRendering::halfBleed() const { return frameStrokeTypeValue() == 0 ? 0 : frameLineWidth_ / 2; }

void TQGraphicObjectRendering::addFramePath(TQGraphicsContext* context, const Rect& frame) const {
    context->beginPath();
    if (frameCornerRadius_ > 0) {
        // The clamp keeps opposite corners from overlapping: a 100 x 30 frame with radius 20 gets
        // min(50, 15, 20) = 15.
        const double r = std::min({frame.width() / 2, frame.height() / 2, frameCornerRadius_});
        const double minX = frame.minX(), maxX = frame.maxX(), minY = frame.minY(), maxY = frame.maxY();
        // Starting in the middle of an edge gives each arc a straight run into its corner, and
        // closing the path completes that first edge.
        context->moveTo({(minX + maxX) / 2, minY});
        context->addArcToPoint({maxX, minY}, {maxX, maxY}, r);
        context->addArcToPoint({maxX, maxY}, {minX, maxY}, r);
        context->addArcToPoint({minX, maxY}, {minX, minY}, r);
        context->addArcToPoint({minX, minY}, {maxX, minY}, r);
        context->closePath();
    } else {
        context->addRect(frame);
    }
}

void TQGraphicObjectRendering::drawInContext(TQGraphicsContext* context, Point origin, std::uint32_t renderOptions,
                                             TQRenderingDelegate* delegate) const {
    if (!context) return;
    const TQGraphicsStateScope state(*context);
    const bool layer = alpha_ < 1.0;
    if (layer) {
        // Set before the layer opens, so the opacity applies once to the finished group; otherwise
        // content would let the fill beneath it show through.
        context->setAlpha(alpha_);
        context->beginTransparencyLayer();
    }
    // Declared after the state scope and therefore run before it, so the layer ends while the
    // state it was opened in is still current.
    ScopeExit endLayer([&] {
        if (layer) context->endTransparencyLayer();
    });
    const double half = halfBleed();
    const Rect frame{{origin.x + half, origin.y + half}, frameSize_};

    // A solid fill without a colour (a file that names none) fills nothing, rather than black over
    // the content.
    const bool filled = fillTypeValue() == 1 && fillColor_;
    if ((renderOptions & kTQRenderBackgrounds) && filled) {
        context->setFillColor(TQContextColorOf(fillColor_.get()));
        addFramePath(context, frame);
        context->fillPath();
    }
    {
        // The clip has its own scope because the frame line is centred on the path and would lose
        // its outer half under it.
        const TQGraphicsStateScope clipState(*context);
        addFramePath(context, frame);
        context->clipToPath();
        // The flag follows the object's fill, not the background option: a filled object drawn
        // without backgrounds does not get it.
        const std::uint32_t contentOptions = renderOptions | (filled ? 0u : kTQRenderObjectWithoutFill);
        drawGraphicObjectContentInContext(context, frame, contentOptions, delegate);
    }
    if (const std::int32_t stroke = frameStrokeTypeValue(); stroke != 0) {
        context->setStrokeColor(TQContextColorOf(frameLineColor_.get()));
        TQCGContextSetStrokeType(context, stroke, frameLineWidth_);
        addFramePath(context, frame);
        context->strokePath();
    }
}

void TQGraphicObjectRendering::drawGraphicObjectContentInContext(TQGraphicsContext*, const Rect&, std::uint32_t,
                                                                 TQRenderingDelegate*) const {}

TQFontMetrics TQGraphicObjectRendering::metrics() const {
    const double h = boundsWithBleed().height, v = verticalPosition_;
    // With a height of 54, a position of -10 gives ascent 44 and descent 10, while 10 gives ascent
    // 64 and descent 0.
    return {.ascent = h + v,
            .descent = v < 0 ? -v : 0,
            .leading = 0,
            .underlinePosition = 0,
            .underlineThickness = 1.0,
            .xHeight = h + v};
}

double TQGraphicObjectRendering::getGlyphWidth(std::uint16_t) const { return boundsWithBleed().width; }

void TQGraphicObjectRendering::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    const double w = boundsWithBleed().width;
    // Each record gets its own width, not a running position: a width of 104 at scale 0.5 writes
    // 52. Tracking is ignored.
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = w * records[i].fGlyphScale;
}

std::uint16_t TQGraphicObjectRendering::getGlyphID(std::uint32_t) const { return kTQInlineGlyph; }

std::uint32_t TQGraphicObjectRendering::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return kTQGlypherGraphicObjectRendering;
}

void TQGraphicObjectRendering::drawGlyphs(const TQStrikeGlyph*, std::uint64_t, const TQGlyphRunDrawing& drawing) const {
    if (!(drawing.renderOptions & kTQRenderContent)) return;
    // The object is drawn once whatever the glyph count. Adding the vertical position matches the
    // metrics: at baseline 200 and -10 its bottom is at 190, the descent of 10.
    drawInContext(drawing.context, {drawing.at.x, drawing.at.y + verticalPosition_}, drawing.renderOptions,
                  drawing.renderingDelegate);
}

}  // namespace kavrit
