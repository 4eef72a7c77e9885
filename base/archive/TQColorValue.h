#pragma once
// An immutable colour: RGB (device and calibrated RGB alike, taken as sRGB), white (a grey level)
// or black (the complement of a grey level), each with an alpha. Components are kept as given;
// equality is by space and components.
//
// XML form (inside the caller's element): "type" first, then the components, each "%0.17g":
//   calibrated-rgb    red, green, blue, alpha
//   calibrated-white  white, alpha
//   calibrated-black  black, alpha
// Reading takes each component in single precision (a missing one reads 0, so a missing alpha is
// transparent); "calibrated-black" reads as white with white = 1 - black; a missing or unknown
// type reads as opaque black.

#include "base/TQValueTypes.h"
#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Object.h"

namespace kavrit {

class TQColorValue final : public Object, public TQXMLCoding {
public:
    enum class Space { RGB, White, Black };

    static Ref<const TQColorValue> withRGBA(double red, double green, double blue, double alpha = 1);
    static Ref<const TQColorValue> withWhiteAlpha(double white, double alpha = 1);
    static Ref<const TQColorValue> withBlackAlpha(double black, double alpha = 1);
    // Opaque black (white 0).
    static Ref<const TQColorValue> blackColor();

    Space space() const { return space_; }
    // RGB components (red, green, blue, alpha); a grey has three equal components.
    TQRGBAColor rgba() const;
    // The grey level of a white colour, 1 - black for a black one, 0 for RGB.
    double whiteComponent() const;
    // The black level of a black colour, 1 - white for a white one, 0 for RGB.
    double blackComponent() const;
    double alphaComponent() const { return c_[3]; }

    // The components of one space; the colour converted to that space first.
    void writeComponentsOfCalibratedRGBToTQXMLEncoder(TQXMLEncoder& coder) const;
    void writeComponentsOfCalibratedWhiteToTQXMLEncoder(TQXMLEncoder& coder) const;
    void writeComponentsOfCalibratedBlackToTQXMLEncoder(TQXMLEncoder& coder) const;

    // TQXMLCoding
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQColorValue> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // A TQXMLObjectBuilder of this class with no child builders.
    static Ref<TQXMLObjectBuilding> xmlBuilder();

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQColorValue"); }
    QString description() const override;

private:
    TQColorValue(Space space, double c0, double c1, double c2, double alpha);
    Space space_;
    double c_[4];  // RGB: red, green, blue; white or black: the level in c_[0]; alpha in c_[3]
};

}  // namespace kavrit
