#pragma once
// The rendering of a picture (TQInlineImage) inside the frame its graphic object rendering draws:
// the decoded picture stretched to the frame ("scale") or cut out of it at a magnification and
// offset ("crop": the frame shows the picture's rectangle of origin -offset / scaling and size
// frame size / scaling, in the picture's points, y up). The missing-image picture (and any
// picture that cannot be placed: a crop scaling of 0 or not finite, a picture of no size) draws
// as a grey ground with the placeholder at its own size in the top-left corner, and a dark
// outline 0.5 inside the frame when the object has no frame line.
//
// The rendering is a cross-reference target (item type 5) when its picture has a target
// identifier: it keeps where the pass after layout says the target landed, and puts a named PDF
// destination one frame height above the point it is given. Made by glyph generation (with the
// landing record of its target), by a wrappable element and a floating element (without one).
//
// Immutable but for the landing record, which the pass after layout replaces on the thread that
// runs it while nothing draws the rendering.

#include "strikes/TQGraphicObjectRendering.h"

#include "layout/TQPostRenderingMaps.h"
#include "layout/TQWrappableInlines.h"

#include "model/content/TQInlineImage.h"
#include "model/strings/TQXRefMap.h"

#include <QString>

namespace kavrit {

class TQInlineImageRendering final : public TQGraphicObjectRendering, public TQXRefTargetRendering {
public:
    TQInlineImageRendering(const TQInlineImage& image, Ref<const TQXRefKimboaInfo> kimboaInfo);
    // With another frame size (a wrappable image's planned size less its bleed).
    TQInlineImageRendering(const TQInlineImage& image, Ref<const TQXRefKimboaInfo> kimboaInfo, Size frameSize);

    // The decoded picture; the missing-image picture when the data cannot be read.
    const Ref<const TQImage>& image() const { return image_; }
    const TQImageFittingType* fittingType() const { return fittingType_; }
    bool isCropped() const { return fittingType_ && fittingType_->value() != 0; }
    Size scaling() const { return scaling_; }
    Point offsetFromOrigin() const { return offsetFromOrigin_; }
    QString imageTitle() const override { return imageTitle_; }
    // Whether the picture draws as the missing-image picture.
    bool drawsAsMissingImage() const;
    // The part of the picture a crop shows, in its points.
    Rect cropSourceRect() const;

    void drawGraphicObjectContentInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                                           TQRenderingDelegate* delegate) const override;
    // A destination named by the target identifier at (translation.x, translation.y + frame
    // height); nothing without an identifier.
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double scale, Point translation) const override;

    std::int32_t xRefItemType() const override { return kTQXRefItemInlineImage; }
    QString xRefTargetID() const override { return xRefTargetID_; }
    // An image with a target ID reports itself to the cross-reference map.
    void reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                   TQStoryPointMapRecording* storyPointMap, std::uint64_t offset) const override;

    TQRenderGlypherKind renderGlypherKind() const override { return TQRenderGlypherKind::other; }
    QString className() const override { return QStringLiteral("TQInlineImageRendering"); }

private:
    Ref<const TQImage> image_;
    const TQImageFittingType* fittingType_;
    Size scaling_;
    Point offsetFromOrigin_;
    QString xRefTargetID_;
    QString imageTitle_;
};

}  // namespace kavrit
