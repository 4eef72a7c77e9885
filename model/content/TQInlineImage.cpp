/*
 * Holds a placed picture's values on top of the graphic object's frame, and copies, compares,
 * filters and archives them. Operations that yield a changed picture work on a copy, and the
 * caller chooses whether the runtime identifier is kept or renewed. Archiving runs through three
 * methods that must agree: the encoder writes the children, builderDictionary names a builder for
 * each child tag, and withTQXMLCoder reads the built objects back by the same tags.
 */
#include "model/content/TQInlineImage.h"

#include "model/content/TQElementFilter.h"

#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLObjectBuilder.h"

namespace kavrit {

namespace {

// These names are the archive format, shared by encoder, builder map and decoder. Changing one
// would leave that value unread in existing documents.
const QString kTargetIDAttribute = QStringLiteral("target-id");
const QString kImageDataTag = QStringLiteral("image-data");
const QString kFittingTypeTag = QStringLiteral("fitting-type");
const QString kScaleXTag = QStringLiteral("scale-x");
const QString kScaleYTag = QStringLiteral("scale-y");
const QString kOffsetXTag = QStringLiteral("offset-x");
const QString kOffsetYTag = QStringLiteral("offset-y");
const QString kConstrainProportionsTag = QStringLiteral("constrain-proportions");
const QString kImageTitleTag = QStringLiteral("image-title");

// QString's own comparison treats null and empty as equal. Here they differ, because a null target
// identifier means the picture is no target.
bool sameText(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }

}  // namespace

TQInlineImage::TQInlineImage(TQInlineImageValues picture, TQGraphicFrameValues frame, std::uint64_t runtimeID)
    : TQGraphicObject(std::move(frame), runtimeID), picture_(std::move(picture)) {}

Ref<TQInlineImage> TQInlineImage::scalingInlineImage(Ref<const TQImageData> imageData, Size frameSize,
                                                     double verticalPosition) {
    TQInlineImageValues picture;
    picture.fittingType = TQImageFittingType::scale();
    picture.constrainProportions = true;
    // The title has to be taken before the next line moves the reference away. Without image data
    // the title stays null.
    if (imageData) picture.imageTitle = imageData->originalFileName();
    picture.imageData = std::move(imageData);
    TQGraphicFrameValues frame;
    frame.frameSize = frameSize;
    // Value 0 switches the line off here and the fill below, yet width and colours are still set,
    // so the frame has complete values.
    frame.frameStrokeType = TQStrokeType::strokeTypeWithValue(0);
    frame.frameLineWidth = 1.0;
    frame.frameLineColor = TQColorValue::blackColor();
    frame.fillType = TQFillType::fillTypeWithValue(0);
    frame.fillColor = TQColorValue::withWhiteAlpha(1.0);
    frame.adjustLineToFit = true;
    frame.verticalPosition = verticalPosition;
    frame.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(0);
    frame.wrapAroundExtraSpace = 1.0;
    frame.alpha = 1.0;
    return makeRef<TQInlineImage>(std::move(picture), std::move(frame), 0);
}

Ref<const TQInlineImage>
TQInlineImage::inlineImageByReplacingImageDataAndAdjusting(Ref<const TQImageData> imageData) const {
    // The whole set of values is copied, so title, target identifier and fitting type also carry
    // over to the new image data.
    TQInlineImageValues picture = picture_;
    picture.imageData = std::move(imageData);
    // A new identifier makes this a different element at run time, unlike the copy made in
    // indlineImageWithNewXRefTargetID.
    return makeRef<TQInlineImage>(std::move(picture), frameValues(), generateRuntimeID());
}

Ref<const TQInlineImage> TQInlineImage::indlineImageWithNewXRefTargetID(const QString& xRefTargetID) const {
    // The copy constructor brings the runtime identifier along. The setter touches only this fresh
    // copy, so holders of the original see no change.
    auto image = makeRef<TQInlineImage>(*this);
    image->setXRefTargetID(xRefTargetID);
    return image;
}

// Changes the object in place, so call it on a copy nobody else holds yet. For an image of 400 by
// 300 points the frame becomes 400 by 300, and a cropped picture then shows the rectangle from 0,
// 0 of that same size, the whole image. Fitting type and title stay; without image data the frame
// shrinks to 0 by 0.
void TQInlineImage::resetPositioning() {
    setFrameSize(imageSize());
    picture_.scaling = MakeSize(1, 1);
    picture_.offsetFromOrigin = MakePoint(0, 0);
}

Size TQInlineImage::imageSize() const { return picture_.imageData ? picture_.imageData->imageSize() : MakeSize(0, 0); }

bool TQInlineImage::evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                                       const TQMarkerType*) const {
    return TQEvaluateFilter(filterText, tagFilter, markerFilter, picture_.imageTitle, picture_.xRefTargetID, QString(),
                            nullptr, nullptr);
}

bool TQInlineImage::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    // The casts below need other to be a TQInlineImage, so the base comparison has to come first.
    if (!TQGraphicObject::isDeeplyEqual(other, ignoreStyleIDs)) return false;
    const TQInlineImageValues& a = picture_;
    const TQInlineImageValues& b = static_cast<const TQInlineImage&>(other).picture_;
    // Equal pointers settle it at once, including two missing images. With only one missing, the
    // second part is false; two separate objects are compared by content.
    const bool sameData = a.imageData.get() == b.imageData.get() ||
                          (a.imageData && b.imageData && a.imageData->isDeeplyEqual(*b.imageData, ignoreStyleIDs));
    return sameData && imageSize() == static_cast<const TQInlineImage&>(other).imageSize() &&
           a.fittingType == b.fittingType && a.scaling == b.scaling && a.offsetFromOrigin == b.offsetFromOrigin &&
           a.constrainProportions == b.constrainProportions && sameText(a.xRefTargetID, b.xRefTargetID) &&
           sameText(a.imageTitle, b.imageTitle);
}

void TQInlineImage::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    // Tested for null, not for emptiness: an empty identifier is still written and so remains a
    // target when read back. As an attribute it belongs to the start tag and goes ahead of the
    // children.
    if (!picture_.xRefTargetID.isNull()) coder.addAttributeStringValue(kTargetIDAttribute, picture_.xRefTargetID);
    TQGraphicObject::encodeWithTQXMLCoder(coder);
    coder.encodeObjectWithTag(picture_.imageData.get(), kImageDataTag);
    coder.encodeObjectWithTag(picture_.fittingType, kFittingTypeTag);
    coder.encodeFloatWithTag(picture_.scaling.width, kScaleXTag);
    coder.encodeFloatWithTag(picture_.scaling.height, kScaleYTag);
    coder.encodeFloatWithTag(picture_.offsetFromOrigin.x, kOffsetXTag);
    coder.encodeFloatWithTag(picture_.offsetFromOrigin.y, kOffsetYTag);
    coder.encodeBoolWithTag(picture_.constrainProportions, kConstrainProportionsTag);
    if (!picture_.imageTitle.isEmpty()) coder.encodeStringWithTag(picture_.imageTitle, kImageTitleTag);
}

TQXMLBuilderMap TQInlineImage::builderDictionary() {
    // Starts from the frame's builders, because the frame's children sit beside the picture's in
    // the same element. A new child tag in the encoder needs its entry here as well.
    TQXMLBuilderMap builders = TQGraphicObject::builderDictionary();
    const Ref<TQXMLObjectBuilding> number = numberXMLBuilder();
    builders.insert(kImageDataTag, TQImageData::xmlBuilder());
    builders.insert(kFittingTypeTag, TQImageFittingType::xmlBuilder());
    // The proportions flag is built as a number too, and withTQXMLCoder then asks for it as a
    // bool.
    for (const QString* tag : {&kScaleXTag, &kScaleYTag, &kOffsetXTag, &kOffsetYTag, &kConstrainProportionsTag})
        builders.insert(*tag, number);
    builders.insert(kImageTitleTag, stringXMLBuilder());
    return builders;
}

Ref<const TQInlineImage> TQInlineImage::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
    // Frame values and picture values come from the same decoder under different tags, and are
    // joined only in the final constructor call.
    TQGraphicFrameValues frame = frameValuesWithTQXMLCoder(coder);
    TQInlineImageValues picture;
    picture.imageData = refCast<const TQImageData>(coder.decodeObjectForKey(kImageDataTag));
    picture.fittingType = objectCast<const TQImageFittingType>(coder.decodeObjectForKey(kFittingTypeTag).get());
    picture.scaling = MakeSize(coder.decodeFloatForKey(kScaleXTag), coder.decodeFloatForKey(kScaleYTag));
    picture.offsetFromOrigin = MakePoint(coder.decodeFloatForKey(kOffsetXTag), coder.decodeFloatForKey(kOffsetYTag));
    picture.constrainProportions = coder.decodeBoolForKey(kConstrainProportionsTag);
    // Without the attribute the identifier keeps its null default, which marks the picture as no
    // target.
    if (attributes && attributes->containsKey(kTargetIDAttribute))
        picture.xRefTargetID = attributes->stringForKey(kTargetIDAttribute);
    // The encoder leaves out an empty title, so a missing child is normal and the title stays
    // null.
    if (const auto* title = objectCast<const String>(coder.decodeObjectForKey(kImageTitleTag).get()))
        picture.imageTitle = title->string();
    // The encoder writes no runtime identifier, so 0 is passed, as in scalingInlineImage.
    return makeRef<TQInlineImage>(std::move(picture), std::move(frame), 0);
}

Ref<TQXMLObjectBuilding> TQInlineImage::xmlBuilder() {
    // The map is passed because a picture has child elements; a date, with attributes alone,
    // registers without one.
    return TQXMLObjectBuilder::forClass<TQInlineImage>(builderDictionary());
}

}  // namespace kavrit
