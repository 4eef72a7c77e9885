#pragma once
// A picture placed in the document: a graphic object showing an image data in its frame, scaled
// to the frame or cropped by it. With "crop" the frame shows the picture's rectangle (in its own
// points) of origin -offset / scaling and size frame size / scaling. A picture can be the target
// of cross references, its title being the text they show.

#include "model/content/TQGraphicObject.h"
#include "model/content/TQImageData.h"

#include <QString>

namespace kavrit {

class TQTypedStreamUnarchiver;

struct TQInlineImageValues {
    Ref<const TQImageData> imageData;
    const TQImageFittingType* fittingType = nullptr;
    // Magnification on each axis, for "crop".
    Size scaling{1, 1};
    // Where the scaled picture's origin lies from the frame's origin, for "crop".
    Point offsetFromOrigin{0, 0};
    // The editors keep the frame's proportions while it is resized.
    bool constrainProportions = false;
    // Null when the picture is no target.
    QString xRefTargetID;
    // Null or empty when none.
    QString imageTitle;
};

class TQInlineImage : public TQGraphicObject {
public:
    TQInlineImage(TQInlineImageValues picture, TQGraphicFrameValues frame, std::uint64_t runtimeID);
    // Scaled, proportions constrained, the file name as title, no frame line (width 1, black),
    // no fill (white), adjusting its line, inline, extra space 1, opaque, a new runtime identifier.
    static Ref<TQInlineImage> scalingInlineImage(Ref<const TQImageData> imageData, Size frameSize,
                                                 double verticalPosition);

    Ref<TQGraphicObject> copy() const override { return makeRef<TQInlineImage>(*this); }
    // A copy with the new image data and a new runtime identifier; frame, scaling and offset stay.
    Ref<const TQInlineImage> inlineImageByReplacingImageDataAndAdjusting(Ref<const TQImageData> imageData) const;
    // A copy with the new identifier (the same runtime identifier).
    Ref<const TQInlineImage> indlineImageWithNewXRefTargetID(const QString& xRefTargetID) const;
    // Frame size the image's size, scaling 1 by 1, offset 0 (fresh copies).
    void resetPositioning();

    const TQInlineImageValues& pictureValues() const { return picture_; }
    const Ref<const TQImageData>& imageData() const { return picture_.imageData; }
    const TQImageFittingType* fittingType() const { return picture_.fittingType; }
    Size scaling() const { return picture_.scaling; }
    Point offsetFromOrigin() const { return picture_.offsetFromOrigin; }
    bool constrainProportions() const { return picture_.constrainProportions; }
    const QString& xRefTargetID() const { return picture_.xRefTargetID; }
    const QString& imageTitle() const { return picture_.imageTitle; }
    // The size in points of the image data's image (0 by 0 without image data).
    Size imageSize() const;
    bool isCropped() const { return picture_.fittingType && picture_.fittingType->value() == 1; }

    void setImageData(Ref<const TQImageData> imageData) { picture_.imageData = std::move(imageData); }
    void setFittingType(const TQImageFittingType* type) { picture_.fittingType = type; }
    void setScaling(Size scaling) { picture_.scaling = scaling; }
    void setOffsetFromOrigin(Point offset) { picture_.offsetFromOrigin = offset; }
    void setConstrainProportions(bool constrain) { picture_.constrainProportions = constrain; }
    void setXRefTargetID(QString identifier) { picture_.xRefTargetID = std::move(identifier); }
    void setImageTitle(QString title) { picture_.imageTitle = std::move(title); }

    const Object* xrefTarget() const override { return this; }
    const QString& xrefTitle() const { return picture_.imageTitle; }

    // The title and the identifier as texts; no tags and no marker (the one passed is not used).
    bool evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                            const TQMarkerType* marker) const override;

    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    QString className() const override { return QStringLiteral("TQInlineImage"); }

    // Attribute "target-id" when there is one; the frame children; "image-data", "fitting-type",
    // "scale-x", "scale-y", "offset-x", "offset-y", "constrain-proportions", and "image-title"
    // when the title is not empty.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static TQXMLBuilderMap builderDictionary();
    static Ref<const TQInlineImage> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // Legacy archives, by the class version (0 to 4): versions 0 and 1 hold a platform image and
    // its scale factors, the later ones the picture's values.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

    TQInlineImage(const TQInlineImage&) = default;

private:
    TQInlineImageValues picture_;
};

}  // namespace kavrit
