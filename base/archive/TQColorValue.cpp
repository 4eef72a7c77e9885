/*
 * Keeps a colour as a space and four numbers, and converts only when asked for components of
 * another space. Writing picks the attribute names by the stored space; reading picks the factory
 * by the "type" attribute and falls back to the shared opaque black. Values never change once
 * made, which lets one instance be shared freely. Equality and hash work on the stored numbers,
 * not on the look of the colour.
 */
#include "base/archive/TQColorValue.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include <functional>

namespace kavrit {

namespace {

const QString kCalibratedRGB = QStringLiteral("calibrated-rgb");
const QString kCalibratedWhite = QStringLiteral("calibrated-white");
const QString kCalibratedBlack = QStringLiteral("calibrated-black");
const QString kRed = QStringLiteral("red");
const QString kGreen = QStringLiteral("green");
const QString kBlue = QStringLiteral("blue");
const QString kAlpha = QStringLiteral("alpha");
const QString kWhite = QStringLiteral("white");
const QString kBlack = QStringLiteral("black");

// A component in single precision; 0 when absent.
double component(const Dictionary* attributes, const QString& name) {
    const auto* value = attributes ? attributes->valueForKey<String>(name) : nullptr;
    return value ? static_cast<double>(TQStringFloatValue(value->string())) : 0.0;
}

}  // namespace

// The white and black factories pass 0 for c1 and c2, so comparing and hashing all four slots is
// right for them too.
TQColorValue::TQColorValue(Space space, double c0, double c1, double c2, double alpha)
    : space_(space), c_{c0, c1, c2, alpha} {}

// Components are neither clamped nor rounded, here or in the other factories.
Ref<const TQColorValue> TQColorValue::withRGBA(double red, double green, double blue, double alpha) {
    return adoptNew(new TQColorValue(Space::RGB, red, green, blue, alpha));
}

Ref<const TQColorValue> TQColorValue::withWhiteAlpha(double white, double alpha) {
    return adoptNew(new TQColorValue(Space::White, white, 0, 0, alpha));
}

Ref<const TQColorValue> TQColorValue::withBlackAlpha(double black, double alpha) {
    return adoptNew(new TQColorValue(Space::Black, black, 0, 0, alpha));
}

Ref<const TQColorValue> TQColorValue::blackColor() {
    static const Ref<const TQColorValue> black = withWhiteAlpha(0, 1);
    return black;
}

TQRGBAColor TQColorValue::rgba() const {
    switch (space_) {
    case Space::RGB: return {c_[0], c_[1], c_[2], c_[3]};
    case Space::White: return {c_[0], c_[0], c_[0], c_[3]};
    // Black 0.25 gives three components of 0.75; alpha is not inverted.
    case Space::Black: return {1 - c_[0], 1 - c_[0], 1 - c_[0], c_[3]};
    }
    return {};
}

double TQColorValue::whiteComponent() const {
    switch (space_) {
    case Space::White: return c_[0];
    case Space::Black: return 1 - c_[0];
    // The weights add up to 1, so an RGB grey keeps its level: 0.5 in all three gives 0.5, while
    // pure red gives 0.299.
    case Space::RGB: return 0.299 * c_[0] + 0.587 * c_[1] + 0.114 * c_[2];
    }
    return 0;
}

// A black colour answers its stored level directly, which spares it the rounding of two
// subtractions; an RGB one goes through its weighted grey, so pure red gives 0.701.
double TQColorValue::blackComponent() const { return space_ == Space::Black ? c_[0] : 1 - whiteComponent(); }

void TQColorValue::writeComponentsOfCalibratedRGBToTQXMLEncoder(TQXMLEncoder& coder) const {
    const TQRGBAColor c = rgba();
    coder.addAttributeFloatValue(kRed, c.Red);
    coder.addAttributeFloatValue(kGreen, c.Green);
    coder.addAttributeFloatValue(kBlue, c.Blue);
    coder.addAttributeFloatValue(kAlpha, c.Alpha);
}

// For an RGB colour this drops the hue: only the weighted grey and the alpha are written.
void TQColorValue::writeComponentsOfCalibratedWhiteToTQXMLEncoder(TQXMLEncoder& coder) const {
    coder.addAttributeFloatValue(kWhite, whiteComponent());
    coder.addAttributeFloatValue(kAlpha, c_[3]);
}

void TQColorValue::writeComponentsOfCalibratedBlackToTQXMLEncoder(TQXMLEncoder& coder) const {
    coder.addAttributeFloatValue(kBlack, blackComponent());
    coder.addAttributeFloatValue(kAlpha, c_[3]);
}

// Writes attributes only, so the caller must have opened the element and must close it. The stored
// space decides the form, hence no component is converted on this path.
void TQColorValue::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    switch (space_) {
    case Space::RGB:
        coder.addAttributeStringValue(TQXMLType, kCalibratedRGB);
        writeComponentsOfCalibratedRGBToTQXMLEncoder(coder);
        break;
    case Space::White:
        coder.addAttributeStringValue(TQXMLType, kCalibratedWhite);
        writeComponentsOfCalibratedWhiteToTQXMLEncoder(coder);
        break;
    case Space::Black:
        coder.addAttributeStringValue(TQXMLType, kCalibratedBlack);
        writeComponentsOfCalibratedBlackToTQXMLEncoder(coder);
        break;
    }
}

// The kind is decided by "type" alone; the decoder itself is not used, as all data is in the
// attributes. Null attributes count as a missing type.
Ref<const TQColorValue> TQColorValue::withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>& attributes) {
    const auto* type = attributes ? attributes->valueForKey<String>(TQXMLType) : nullptr;
    if (!type) return blackColor();
    const Dictionary* a = attributes.get();
    if (type->string() == kCalibratedRGB)
        return withRGBA(component(a, kRed), component(a, kGreen), component(a, kBlue), component(a, kAlpha));
    if (type->string() == kCalibratedWhite) return withWhiteAlpha(component(a, kWhite), component(a, kAlpha));
    // black="0.25" becomes white 0.75, and a missing "black" becomes white 1. A colour written
    // from the Black space therefore comes back in the White space and is not equal to the one
    // written.
    if (type->string() == kCalibratedBlack) return withWhiteAlpha(1 - component(a, kBlack), component(a, kAlpha));
    return blackColor();
}

Ref<TQXMLObjectBuilding> TQColorValue::xmlBuilder() { return TQXMLObjectBuilder::forClass<TQColorValue>(); }

bool TQColorValue::isEqual(const Object& other) const {
    if (this == &other) return true;
    // The class must be checked before the cast below. The comparison is exact: RGB 0, 0, 0, 1 and
    // blackColor() look alike but differ in space, so they are not equal.
    if (!isMemberOfClassOf(other)) return false;
    const auto& o = static_cast<const TQColorValue&>(other);
    return space_ == o.space_ && c_[0] == o.c_[0] && c_[1] == o.c_[1] && c_[2] == o.c_[2] && c_[3] == o.c_[3];
}

std::size_t TQColorValue::hash() const {
    std::size_t h = std::hash<int>()(static_cast<int>(space_));
    // The multiplication comes before the exclusive or, which makes the position of a component
    // count: swapping red and green normally changes the hash.
    for (double c : c_) h = h * 1000003u ^ std::hash<double>()(c);
    return h;
}

QString TQColorValue::description() const {
    switch (space_) {
    case Space::RGB:
        return QStringLiteral("TQColorValue rgb(%1, %2, %3, %4)").arg(c_[0]).arg(c_[1]).arg(c_[2]).arg(c_[3]);
    case Space::White: return QStringLiteral("TQColorValue white(%1, %2)").arg(c_[0]).arg(c_[3]);
    case Space::Black: return QStringLiteral("TQColorValue black(%1, %2)").arg(c_[0]).arg(c_[3]);
    }
    return {};
}

}  // namespace kavrit
