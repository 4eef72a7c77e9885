/*
 * Builds, compares and stores immutable page background images. The two setters return a changed
 * copy that takes over the other fields, so an image already handed out stays as it was. Writing
 * and reading meet in the name: the encoder stops without one, and the decoder answers the shared
 * null image when no name can be read. The positioning is a plain pointer compared by identity, so
 * it must outlive the images that hold it.
 */
#include "model/styles/TQPageBackgroundImage.h"

#include "model/styles/TQStyleModelServices.h"

#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

namespace kavrit {

namespace {
const QString kImageName = QStringLiteral("image-name");
const QString kImageData = QStringLiteral("image-data");
const QString kPositioning = QStringLiteral("positioning");
const QString kAlpha = QStringLiteral("alpha");
}  // namespace

TQPageBackgroundImage::TQPageBackgroundImage(std::optional<QString> imageName, ObjectRef imageData,
                                             const TQBackgroundImagePositioning* positioning, double alpha)
    : imageName_(std::move(imageName)), imageData_(std::move(imageData)), positioning_(positioning), alpha_(alpha) {}

Ref<const TQPageBackgroundImage> TQPageBackgroundImage::nullImage() {
    // Built on the first call, which keeps it out of the initialization order of other static
    // objects.
    static const Ref<const TQPageBackgroundImage> shared =
        makeRef<TQPageBackgroundImage>(std::nullopt, nullptr, nullptr, 0.0);
    return shared;
}

Ref<const TQPageBackgroundImage>
TQPageBackgroundImage::imageBySettingPositioning(const TQBackgroundImagePositioning* positioning) const {
    return makeRef<TQPageBackgroundImage>(imageName_, imageData_, positioning, alpha_);
}

Ref<const TQPageBackgroundImage> TQPageBackgroundImage::imageBySettingAlpha(double alpha) const {
    return makeRef<TQPageBackgroundImage>(imageName_, imageData_, positioning_, alpha);
}

bool TQPageBackgroundImage::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (this == &other) return true;
    const auto* o = dynamic_cast<const TQPageBackgroundImage*>(&other);
    // Alphas are compared exactly, without a tolerance, so 0.5 and 0.5000001 differ.
    if (!o || o->positioning_ != positioning_ || !(o->alpha_ == alpha_)) return false;
    // Names compare like objects: an absent name equals nothing.
    if (!imageName_ || !o->imageName_ || *imageName_ != *o->imageName_) return false;
    return TQObjectsOrNilsDeeplyEqual(imageData_, o->imageData_, ignoreStyleIDs);
}

// Two separate unnamed images are unequal here too, while the shared null image equals itself
// through the identity test.
bool TQPageBackgroundImage::isEqual(const Object& other) const {
    if (this == &other) return true;
    return isMemberOfClassOf(other) && isDeeplyEqual(other, false);
}

// Equal images have equal names, so hashing the name alone agrees with isEqual(); images that
// differ in alpha or data alone get the same hash.
std::size_t TQPageBackgroundImage::hash() const { return imageName_ ? qHash(*imageName_) : 0; }

void TQPageBackgroundImage::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (!imageName_) return;
    coder.encodeStringWithTag(*imageName_, kImageName);
    if (imageData_) coder.encodeObjectWithTag(imageData_.get(), kImageData);
    if (positioning_) coder.encodeObjectWithTag(positioning_, kPositioning);
    coder.encodeFloatWithTag(alpha_, kAlpha);
}

Ref<const TQPageBackgroundImage> TQPageBackgroundImage::withTQXMLCoder(TQXMLDecoder& coder,
                                                                       const Ref<const Dictionary>&) {
    const auto* name = objectCast<const String>(coder.decodeObjectForKey(kImageName).get());
    if (!name) return nullImage();
    // A named image without a readable alpha gets 1, not the 0 of the null image.
    double alpha = 1.0;
    if (const auto* n = objectCast<const Number>(coder.decodeObjectForKey(kAlpha).get())) alpha = n->doubleValue();
    return makeRef<TQPageBackgroundImage>(
        name->string(), coder.decodeObjectForKey(kImageData),
        dynamic_cast<const TQBackgroundImagePositioning*>(coder.decodeObjectForKey(kPositioning).get()), alpha);
}

Ref<TQXMLObjectBuilding> TQPageBackgroundImage::xmlBuilder() {
    TQXMLBuilderMap builders = {
        {kImageName, TQXMLNSStringBuilder::builder()},
        {kPositioning, TQBackgroundImagePositioning::xmlBuilder()},
        {kAlpha, TQXMLNSNumberBuilder::builder()},
    };
    // Image data gets a builder only when the services supply one; otherwise the map has no entry
    // for that tag.
    if (Ref<TQXMLObjectBuilding> data = TQStyleModelServices::imageDataBuilder()) builders.insert(kImageData, data);
    return TQXMLObjectBuilder::forClass<TQPageBackgroundImage>(std::move(builders));
}

}  // namespace kavrit
