/*
 * Draws a picture into its frame and records it as a cross-reference target. The constructor
 * settles which decoded image to use, and drawing then takes one of three paths: the placeholder,
 * a crop, or a stretch over the whole rectangle. The drawsAsMissingImage() test must come before
 * the other two, as both divide by sizes or scalings that it has checked. The PDF destination and
 * the cross-reference report both depend on a non-empty target ID.
 */
#include "render/TQInlineImageRendering.h"

#include "strikes/TQBaseImageAdditions.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

constexpr TQContextColor kMissingGround{0.933, 0.933, 0.933, 1};
constexpr TQContextColor kMissingOutline{0.254, 0.254, 0.254, 1};

// Refuses NaN and infinity as well as zero and negative values, so whatever passes can be used as
// a divisor.
bool positiveFinite(double v) { return std::isfinite(v) && v > 0; }

// The picture decoded for the size it is drawn at in the frame: a crop draws it at its scaling,
// otherwise it fills the frame.
Ref<const TQImage> imageDrawnIn(const TQInlineImage& image, Size frame) {
    const TQImageData* data = image.imageData().get();
    if (!data) return TQMissingImage::sharedImage();
    const TQImageFittingType* fitting = image.fittingType();
    // Of two different scalings the larger is used, so that neither axis is decoded too small: 0.5
    // by 0.25 asks for 0.5.
    if (fitting && fitting->value() != 0)
        return data->imageForDrawingAtScale(std::max(image.scaling().width, image.scaling().height));
    const Size own = data->declaredImageSize();
    if (!positiveFinite(own.width) || !positiveFinite(own.height)) return data->image();
    // A picture declared as 400 by 200 in a frame of 100 by 100 gives 0.25 and 0.5, and is decoded
    // at 0.5.
    return data->imageForDrawingAtScale(std::max(frame.width / own.width, frame.height / own.height));
}

}  // namespace

TQInlineImageRendering::TQInlineImageRendering(const TQInlineImage& image, Ref<const TQXRefKimboaInfo> kimboaInfo)
    : TQInlineImageRendering(image, std::move(kimboaInfo), image.frameSize()) {}

TQInlineImageRendering::TQInlineImageRendering(const TQInlineImage& image, Ref<const TQXRefKimboaInfo> kimboaInfo,
                                               Size frameSize)
    : TQGraphicObjectRendering(image), image_(imageDrawnIn(image, frameSize)), fittingType_(image.fittingType()),
      scaling_(image.scaling()), offsetFromOrigin_(image.offsetFromOrigin()), xRefTargetID_(image.xRefTargetID()),
      imageTitle_(image.imageTitle()) {
    setKimboaInfo(std::move(kimboaInfo));
    // Makes frameSize() return the size the image was decoded for; the crop and the PDF
    // destination both read it.
    overrideFrameSize(frameSize);
}

bool TQInlineImageRendering::drawsAsMissingImage() const {
    if (!image_ || dynamic_cast<const TQMissingImage*>(image_.get())) return true;
    const Size size = image_->size();
    if (image_->pixels().isNull() || !positiveFinite(size.width) || !positiveFinite(size.height)) return true;
    // Scaling matters only to a crop, so a bad scaling does not turn an uncropped picture into the
    // placeholder.
    return isCropped() && !(positiveFinite(scaling_.width) && positiveFinite(scaling_.height));
}

// Maps the frame back into the image's units by undoing offset and scaling. With scaling 0.5,
// offset (-20, -10) and a frame of 100 by 50, the source starts at (40, 20) and measures 200 by
// 100. Both scalings must be positive.
Rect TQInlineImageRendering::cropSourceRect() const {
    const Size frame = frameSize();
    return MakeRect(-offsetFromOrigin_.x / scaling_.width, -offsetFromOrigin_.y / scaling_.height,
                    frame.width / scaling_.width, frame.height / scaling_.height);
}

void TQInlineImageRendering::drawGraphicObjectContentInContext(TQGraphicsContext* context, const Rect& rect,
                                                               std::uint32_t, TQRenderingDelegate*) const {
    if (!context) return;
    const double x = rect.minX(), y = rect.minY(), w = rect.width(), h = rect.height();
    const TQGraphicsStateScope state(*context);
    if (drawsAsMissingImage()) {
        const Ref<const TQMissingImage> placeholder = TQMissingImage::sharedImage();
        const Size p = placeholder->size();
        context->clipToRect(rect);
        context->setFillColor(kMissingGround);
        context->fillRect(rect);
        // The placeholder keeps its natural size, against the minX and maxY edges; the clip cuts
        // off what does not fit.
        drawInRectFromRectAlpha(*placeholder, context, MakeRect(x, rect.maxY() - p.height, p.width, p.height),
                                MakeRect(0, 0, p.width, p.height), 1);
        if (frameStrokeTypeValue() == 0) {
            context->setStrokeColor(kMissingOutline);
            // The half-unit inset keeps a line one unit wide wholly inside the clip.
            context->strokeRect(RectInset(rect, 0.5, 0.5));
        }
        return;
    }
    const AffineTransform textMatrix = context->textMatrix();
    context->translateCTM(x, y);
    if (isCropped()) {
        context->clipToRect(MakeRect(0, 0, w, h));
        drawInRectFromRectAlpha(*image_, context, MakeRect(0, 0, w, h), cropSourceRect(), 1);
    } else {
        const Size p = image_->size();
        // Each axis is scaled on its own, so a 200 by 100 image in a 100 by 100 rectangle gets 0.5
        // and 1. The clip that follows is therefore in image units.
        context->scaleCTM(w / p.width, h / p.height);
        context->clipToRect(MakeRect(0, 0, p.width, p.height));
        drawInRectAlpha(*image_, context, MakeRect(0, 0, p.width, p.height), 1);
    }
    context->setTextMatrix(textMatrix);
}

void TQInlineImageRendering::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double,
                                                                Point translation) const {
    if (!context || xRefTargetID_.isEmpty()) return;
    // The destination lies one frame height beyond the translation in y: (72, 100) with height 50
    // gives (72, 150).
    context->addDestination(xRefTargetID_, {translation.x, translation.y + frameSize().height});
}

void TQInlineImageRendering::reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording*,
                                                       TQStoryPointMapRecording*, std::uint64_t offset) const {
    if (xrefMap && !xRefTargetID_.isEmpty()) xrefMap->kambeaInline(*this, offset);
}

}  // namespace kavrit
