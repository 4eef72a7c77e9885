/*
 * Holds the frame of an object embedded in text as one plain value struct, and measures, compares,
 * writes and reads it. Size limits are worked out on the outer bounds, frame line included, then
 * converted back to the bare frame size. Writing, reading and the builder map share the tag
 * constants below, and the map has a builder for each tag the reading side asks for. The runtime
 * identifier stands apart from the struct, so it takes no part in comparison, hashing or storage.
 */
#include "model/content/TQGraphicObject.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQXMLCodingAdditions.h"

#include "platform/foundation/Hash.h"

#include <QHash>

namespace kavrit {

namespace {

// Shared by all graphic objects of the process; asking it with 0 draws the next number.
TQRuntimeIdentificationCounter gRuntimeIDs;

const QString kFrameWidthTag = QStringLiteral("frame-width");
const QString kFrameHeightTag = QStringLiteral("frame-height");
const QString kFrameTypeTag = QStringLiteral("frame-type");
const QString kFrameLineWidthTag = QStringLiteral("frame-line-width");
const QString kFrameCornerRadiusTag = QStringLiteral("frame-corner-radius");
const QString kFrameLineColorTag = QStringLiteral("frame-line-color");
const QString kFillTypeTag = QStringLiteral("fill-type");
const QString kCharColorTag = QStringLiteral("char-color");
const QString kBackgroundColorTag = QStringLiteral("background-color");
const QString kAdjustLineSpacingTag = QStringLiteral("adjust-line-spacing");
const QString kVerticalPositionTag = QStringLiteral("vertical-position");
const QString kWrapAroundTypeTag = QStringLiteral("wrap-around-type");
const QString kWrapAroundExtraSpaceTag = QStringLiteral("wrap-around-extra-space");
const QString kAlphaTag = QStringLiteral("alpha");

// Two null colors are the same through the pointer test, a null and a set color are not, and two
// set colors compare by value.
bool sameColor(const Ref<const TQColorValue>& a, const Ref<const TQColorValue>& b) {
    return a.get() == b.get() || (a && b && a->isEqual(*b));
}

}  // namespace

// A nonzero identifier is taken as it stands and draws nothing from the counter, which is how a
// copy can keep the one of its source.
TQGraphicObject::TQGraphicObject(TQGraphicFrameValues values, std::uint64_t runtimeID)
    : values_(std::move(values)), runtimeID_(runtimeID ? runtimeID : generateRuntimeID()) {}

std::uint64_t TQGraphicObject::generateRuntimeID() { return gRuntimeIDs.identificationFor(0); }

// The new identifier must be set after copy(), since the copy arrives with that of this object.
Ref<TQGraphicObject> TQGraphicObject::duplicate() const {
    Ref<TQGraphicObject> twin = copy();
    twin->setRuntimeID(generateRuntimeID());
    return twin;
}

// A null stroke type counts as "none". The line width may stay set while no line is drawn, so use
// this for measuring rather than the width itself.
double TQGraphicObject::bleed() const {
    return values_.frameStrokeType && values_.frameStrokeType->value() != 0 ? values_.frameLineWidth : 0.0;
}

// A frame of 196 x 96 with a drawn line of width 4 has bounds of 200 x 100.
Size TQGraphicObject::boundsWithBleed() const {
    const double b = bleed();
    return MakeSize(values_.frameSize.width + b, values_.frameSize.height + b);
}

// The inverse of boundsWithBleed(): 200 x 100 with a line of 4 stores 196 x 96. The line width
// itself is left alone.
void TQGraphicObject::setBoundsWithBleed(Size bounds) {
    const double b = bleed();
    values_.frameSize = MakeSize(bounds.width - b, bounds.height - b);
}

// Never enlarges. The width sets a first factor, and the height reduces it further only if it is
// still too large after that. Bounds of 200 x 100 in a container of 100 x 40 give 0.5, then 50 >
// 40 makes it 0.4, so the bounds become 80 x 40. With a line of 4 the frame is then 76 x 36: the
// line keeps its width, so the bounds keep their proportions but the frame does so only roughly.
void TQGraphicObject::limitSizeToContainerSize(Size container) {
    const Size bounds = boundsWithBleed();
    if (bounds.width <= container.width && bounds.height <= container.height) return;
    double factor = bounds.width > container.width ? container.width / bounds.width : 1.0;
    if (bounds.height * factor > container.height) factor *= container.height / (bounds.height * factor);
    if (factor != 1.0) setBoundsWithBleed(MakeSize(bounds.width * factor, bounds.height * factor));
}

Ref<AttributedString> TQGraphicObject::modelString(const Dictionary& surroundingAttributes) const {
    Ref<Dictionary> attributes =
        TQInlineRunAttributesFromSurroundings(surroundingAttributes, TQInlineSurroundings::Untracked);
    return TQInlineRun(TQGraphicObjectCharacter, 1, *attributes, kInlineElementObjectKey, *this);
}

// The flag for style identifiers is unused because the frame values hold no styles.
bool TQGraphicObject::isDeeplyEqual(const Object& other, bool) const {
    if (&other == this) return true;
    // The exact class is checked before the static_cast below, so a picture never equals a text
    // box with the same frame.
    if (!isMemberOfClassOf(other)) return false;
    const TQGraphicFrameValues& a = values_;
    const TQGraphicFrameValues& b = static_cast<const TQGraphicObject&>(other).values_;
    // Numbers compare exactly, without tolerance. Stroke, fill and wrap types compare by address,
    // so equal types must be the same instance; colors go through sameColor().
    return a.frameSize == b.frameSize && a.frameLineWidth == b.frameLineWidth &&
           a.frameCornerRadius == b.frameCornerRadius && a.verticalPosition == b.verticalPosition &&
           a.wrapAroundExtraSpace == b.wrapAroundExtraSpace && a.alpha == b.alpha &&
           sameColor(a.frameLineColor, b.frameLineColor) && sameColor(a.fillColor, b.fillColor) &&
           a.frameStrokeType == b.frameStrokeType && a.fillType == b.fillType && a.wrapAroundType == b.wrapAroundType &&
           a.adjustLineToFit == b.adjustLineToFit;
}

// The size alone is enough: deeply equal objects have equal sizes and so equal hashes. Objects
// that differ only in color or line share a hash and are told apart by isDeeplyEqual().
std::size_t TQGraphicObject::deepHash() const {
    return TQHashCombine(qHash(values_.frameSize.width), qHash(values_.frameSize.height));
}

void TQGraphicObject::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    const TQGraphicFrameValues& v = values_;
    coder.encodeFloatWithTag(v.frameSize.width, kFrameWidthTag);
    coder.encodeFloatWithTag(v.frameSize.height, kFrameHeightTag);
    coder.encodeObjectWithTag(v.frameStrokeType, kFrameTypeTag);
    coder.encodeFloatWithTag(v.frameLineWidth, kFrameLineWidthTag);
    coder.encodeFloatWithTag(v.frameCornerRadius, kFrameCornerRadiusTag);
    coder.encodeObjectWithTag(v.frameLineColor.get(), kFrameLineColorTag);
    coder.encodeObjectWithTag(v.fillType, kFillTypeTag);
    coder.encodeObjectWithTag(v.fillColor.get(), kCharColorTag);
    coder.encodeBoolWithTag(v.adjustLineToFit, kAdjustLineSpacingTag);
    coder.encodeFloatWithTag(v.verticalPosition, kVerticalPositionTag);
    coder.encodeObjectWithTag(v.wrapAroundType, kWrapAroundTypeTag);
    coder.encodeFloatWithTag(v.wrapAroundExtraSpace, kWrapAroundExtraSpaceTag);
    coder.encodeFloatWithTag(v.alpha, kAlphaTag);
}

// Built anew on each call. "adjust-line-spacing" uses the number builder although it is written
// and read as a bool.
TQXMLBuilderMap TQGraphicObject::builderDictionary() {
    const Ref<TQXMLObjectBuilding> number = numberXMLBuilder();
    const Ref<TQXMLObjectBuilding> color = TQColorValue::xmlBuilder();
    TQXMLBuilderMap builders;
    for (const QString* tag : {&kFrameWidthTag, &kFrameHeightTag, &kFrameLineWidthTag, &kFrameCornerRadiusTag,
                               &kAdjustLineSpacingTag, &kVerticalPositionTag, &kWrapAroundExtraSpaceTag, &kAlphaTag})
        builders.insert(*tag, number);
    // "background-color" is never written by encodeWithTQXMLCoder(), but
    // frameValuesWithTQXMLCoder() falls back on it, so it needs a builder too.
    for (const QString* tag : {&kFrameLineColorTag, &kCharColorTag, &kBackgroundColorTag}) builders.insert(*tag, color);
    builders.insert(kFrameTypeTag, TQStrokeType::xmlBuilder());
    builders.insert(kFillTypeTag, TQFillType::xmlBuilder());
    builders.insert(kWrapAroundTypeTag, TQWrapAroundType::xmlBuilder());
    return builders;
}

TQGraphicFrameValues TQGraphicObject::frameValuesWithTQXMLCoder(TQXMLDecoder& coder) {
    TQGraphicFrameValues v;
    // Zero and negative sizes become 1. The casts give both arguments of std::max the same type,
    // which the template requires.
    v.frameSize = MakeSize(std::max(1.0, static_cast<double>(coder.decodeFloatForKey(kFrameWidthTag))),
                           std::max(1.0, static_cast<double>(coder.decodeFloatForKey(kFrameHeightTag))));
    // The types are held as bare pointers that own nothing, whereas the colors are kept alive by
    // their Ref.
    v.frameStrokeType = objectCast<const TQStrokeType>(coder.decodeObjectForKey(kFrameTypeTag).get());
    v.frameLineWidth = coder.decodeFloatForKey(kFrameLineWidthTag);
    v.frameCornerRadius = coder.decodeFloatForKey(kFrameCornerRadiusTag);
    v.frameLineColor = refCast<const TQColorValue>(coder.decodeObjectForKey(kFrameLineColorTag));
    // The presence of "fill-type" decides which color tag counts: with it "char-color" is read and
    // any "background-color" ignored, without it the reverse.
    if (coder.containsValueForKey(kFillTypeTag)) {
        v.fillType = objectCast<const TQFillType>(coder.decodeObjectForKey(kFillTypeTag).get());
        v.fillColor = refCast<const TQColorValue>(coder.decodeObjectForKey(kCharColorTag));
    } else {
        v.fillType = TQFillType::fillTypeWithValue(1);
        v.fillColor = refCast<const TQColorValue>(coder.decodeObjectForKey(kBackgroundColorTag));
    }
    v.adjustLineToFit = coder.decodeBoolForKey(kAdjustLineSpacingTag);
    v.verticalPosition = coder.decodeFloatForKey(kVerticalPositionTag);
    // A missing tag yields the "none" object, not the null pointer a fresh TQGraphicFrameValues
    // starts with.
    v.wrapAroundType = coder.containsValueForKey(kWrapAroundTypeTag)
                           ? objectCast<const TQWrapAroundType>(coder.decodeObjectForKey(kWrapAroundTypeTag).get())
                           : TQWrapAroundType::wrapAroundTypeWithValue(0);
    v.wrapAroundExtraSpace = coder.decodeFloatForKey(kWrapAroundExtraSpaceTag);
    // Testing for presence keeps a stored 0 (fully transparent) distinct from a missing value,
    // which means opaque.
    v.alpha = coder.containsValueForKey(kAlphaTag) ? coder.decodeFloatForKey(kAlphaTag) : 1.0;
    return v;
}

}  // namespace kavrit
