#pragma once
// The drawable form of a graphic object (a picture or a text box of the content model): its
// frame, drawn as an optional solid fill, the content a subclass supplies (clipped to the frame
// path) and a frame line of a stroke type with a corner radius, all under an optional group
// opacity. The rendering is also the glypher of the object's one placeholder glyph (U+FFFC) in a
// line: as wide as its bounds with bleed, its bottom the vertical position above the baseline,
// not scaleable, drawn only with render option 0x4.
//
// The frame line is centred on the frame path, so a framed object's bounds with bleed are the
// frame size plus the line width in both dimensions and its content starts at origin + (w/2,
// w/2). A corner radius is clamped to half the smaller side.
//
// Immutable after construction (the rendering container back link aside, which subclasses that
// need it keep); drawn by one thread at a time into its own context.

#include "strikes/TQStrikeContainer.h"

#include "model/content/TQGraphicObject.h"

#include "shaping/TQGlypher.h"

#include "platform/foundation/Geometry.h"

#include <cstdint>

namespace kavrit {

class TQGraphicObjectRendering : public TQGlypher, public TQRenderGlypherKindSource {
public:
    // The frame values as given; the runtime identifier is the model object's.
    TQGraphicObjectRendering(const TQGraphicFrameValues& values, std::uint64_t runtimeID);
    explicit TQGraphicObjectRendering(const TQGraphicObject& object);
    // The object with another frame size (a wrappable element's planned size less the bleed).
    TQGraphicObjectRendering(const TQGraphicObject& object, Size frameSize);

    Size frameSize() const { return frameSize_; }
    const TQStrokeType* frameStrokeType() const { return frameStrokeType_; }
    // 0 for no frame line.
    std::int32_t frameStrokeTypeValue() const;
    double frameLineWidth() const { return frameLineWidth_; }
    double frameCornerRadius() const { return frameCornerRadius_; }
    const Ref<const TQColorValue>& frameLineColor() const { return frameLineColor_; }
    const TQFillType* fillType() const { return fillType_; }
    // 0 none, 1 solid.
    std::int32_t fillTypeValue() const;
    const Ref<const TQColorValue>& fillColor() const { return fillColor_; }
    bool adjustLineToFit() const { return adjustLineToFit_; }
    double verticalPosition() const { return verticalPosition_; }
    double alpha() const { return alpha_; }
    std::uint64_t runtimeID() const { return runtimeID_; }

    // The frame size, grown by the line width in both dimensions when framed.
    Size boundsWithBleed() const;
    // Half the line width when framed, else 0.
    double halfBleed() const;

    // The whole object with the bottom-left corner of its bounds with bleed at the origin.
    void drawInContext(TQGraphicsContext* context, Point origin, std::uint32_t renderOptions,
                       TQRenderingDelegate* delegate) const;
    // The content hook: rect is the frame rectangle, already clipped to the frame path; the
    // options hold 0x200 when the object has no fill. The base draws nothing.
    virtual void drawGraphicObjectContentInContext(TQGraphicsContext* context, const Rect& rect,
                                                   std::uint32_t renderOptions, TQRenderingDelegate* delegate) const;

    // ---- the glypher of the placeholder glyph
    // Ascent H + v, descent -v when v is negative, underline thickness 1, x-height H + v.
    TQFontMetrics metrics() const override;
    double getGlyphWidth(std::uint16_t glyph) const override;
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t character) const override;
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return false; }
    // With option 0x4: the object at (at.x, at.y + vertical position).
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    TQRenderGlypherKind renderGlypherKind() const override { return TQRenderGlypherKind::other; }

    QString className() const override { return QStringLiteral("TQGraphicObjectRendering"); }

protected:
    // The image and text box renderings of a planned size.
    void overrideFrameSize(Size frameSize) { frameSize_ = frameSize; }

private:
    void addFramePath(TQGraphicsContext* context, const Rect& frame) const;

    Size frameSize_;
    const TQStrokeType* frameStrokeType_;
    double frameLineWidth_;
    double frameCornerRadius_;
    Ref<const TQColorValue> frameLineColor_;
    const TQFillType* fillType_;
    Ref<const TQColorValue> fillColor_;
    bool adjustLineToFit_;
    double verticalPosition_;
    double alpha_;
    std::uint64_t runtimeID_;
};

// A model colour for the context (black for none).
TQContextColor TQContextColorOf(const TQColorValue* color);

}  // namespace kavrit
