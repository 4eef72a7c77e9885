/*
 * Holds a colour and a flag for whether it is drawn, as a value that isn't changed after
 * construction. The constructor also derives an RGB copy from the colour, which serves the text
 * description; equality and hash use only the colour and the flag. Writing, reading and the
 * builder at the end share two tags, so a change to one of them has to be made in all three.
 */
#include "model/vocabulary/TQBackgroundColor.h"

#include "base/TQFoundationAdditions.h"
#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include <QCoreApplication>

namespace kavrit {

namespace {

TQRGBColor rgbOf(const TQColorValue* color) {
    // No colour gives black, and the alpha of a colour is dropped.
    if (!color) return TQRGBColorMake(0, 0, 0);
    const TQRGBAColor c = color->rgba();
    return TQRGBColorMake(c.Red, c.Green, c.Blue);
}

}  // namespace

// rgb_ is computed from color_, not from the parameter, which is empty once moved from. Members
// are initialised in the order the class declares them, so color_ has to stand before rgb_ there.
TQBackgroundColor::TQBackgroundColor(Ref<const TQColorValue> color, bool isDrawn)
    : color_(std::move(color)), isDrawn_(isDrawn), rgb_(rgbOf(color_.get())) {}

// The colour is white at full alpha; what makes the background clear is the flag, not the colour.
Ref<const TQBackgroundColor> TQBackgroundColor::clearColor() {
    // Immutable, so every cell and paragraph without a background shares one.
    static const Ref<const TQBackgroundColor> clear =
        makeRef<TQBackgroundColor>(TQColorValue::withWhiteAlpha(1, 1), false);
    return clear;
}

Ref<const TQBackgroundColor> TQBackgroundColor::backgroundColorWithColor(Ref<const TQColorValue> color) {
    return makeRef<TQBackgroundColor>(std::move(color), true);
}

Ref<const TQBackgroundColor> TQBackgroundColor::backgroundColorWithIsDrawn(bool isDrawn) const {
    // With the flag unchanged the object returns itself, so no copy is made.
    if (isDrawn == isDrawn_) return Ref<const TQBackgroundColor>(this);
    return makeRef<TQBackgroundColor>(color_, isDrawn);
}

bool TQBackgroundColor::isEqualToBackgroundColor(const TQBackgroundColor& other) const {
    return other.isDrawn_ == isDrawn_ && TQObjectsOrNilsEqual(color_, other.color_);
}

bool TQBackgroundColor::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) && isEqualToBackgroundColor(static_cast<const TQBackgroundColor&>(other));
}

// A missing colour counts as 0.
std::size_t TQBackgroundColor::hash() const { return (color_ ? color_->hash() : 0) ^ std::size_t(isDrawn_); }

bool TQBackgroundColor::isDeeplyEqual(const Object& other, bool) const {
    // Unlike isEqual, which wants the same class, the cast also accepts a derived class; it gives
    // null for an unrelated object, and the result is then false.
    const auto* background = dynamic_cast<const TQBackgroundColor*>(&other);
    return background && isEqualToBackgroundColor(*background);
}

QString TQBackgroundColor::stringDescription() const {
    // The flag is tested first, so an undrawn background reads as none whatever its colour. A
    // drawn one without a colour gives an empty text instead of describing the black that rgb_
    // then holds.
    if (!isDrawn_) return QCoreApplication::translate("Localizable", "none");
    return color_ ? kavrit::stringDescription(rgb_) : QString();
}

void TQBackgroundColor::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeObjectWithTag(color_.get(), TQXMLValue);
    coder.encodeBoolWithTag(isDrawn_, xml_opaque);
}

Ref<const TQBackgroundColor> TQBackgroundColor::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    return makeRef<TQBackgroundColor>(refCast<const TQColorValue>(coder.decodeObjectForKey(TQXMLValue)),
                                      coder.decodeBoolForKey(xml_opaque));
}

Ref<TQXMLObjectBuilding> TQBackgroundColor::xmlBuilder() {
    return TQXMLObjectBuilder::forClass<TQBackgroundColor>({
        {TQXMLValue, TQColorValue::xmlBuilder()},
        {xml_opaque, TQXMLNSNumberBuilder::builder()},
    });
}

}  // namespace kavrit
