/*
 * Gives each author colour value its drawing colours from a table of six families and its name
 * from a matching table of rows. The accessors find the family by the instance's value and turn
 * the chosen entry from 0 to 255 integers into 0 to 1 components. The canonic, line and button
 * colours share one entry, so changing it changes all of them.
 */
#include "model/content/TQAuthorColor.h"

#include <array>

namespace kavrit {

namespace {

struct RGB {
    int red, green, blue;
};

// By value: canonic (also the line and the button), gradient start and end, frame.
struct Family {
    RGB canonic, gradientStart, gradientEnd, frame;
};

// Indexed directly by value with no range check, so entry n must belong to the row with value n in
// kAuthorColors, and a new row there needs a family here.
constexpr std::array<Family, 6> kFamilies = {{
    {{72, 123, 225}, {193, 204, 226}, {173, 190, 225}, {126, 159, 226}},
    {{203, 180, 90}, {240, 230, 196}, {224, 208, 154}, {203, 180, 90}},
    {{79, 166, 51}, {198, 228, 189}, {159, 203, 145}, {79, 166, 51}},
    {{151, 97, 181}, {228, 198, 245}, {187, 145, 210}, {151, 97, 181}},
    {{89, 90, 101}, {210, 211, 223}, {158, 160, 179}, {89, 90, 101}},
    {{214, 96, 45}, {228, 200, 188}, {218, 136, 101}, {214, 96, 45}},
}};

constexpr TQEnumRow kAuthorColors[] = {
    {0, "blue", "Sky"},        {1, "yellow", "Cantaloupe"}, {2, "green", "Honeydew"},
    {3, "purple", "Lavender"}, {4, "gray", "Aluminum"},     {5, "orange", "Tangerine"},
};

// The scale darkens red, green and blue but not alpha: 72 at 0.75 gives 54 / 255, about 0.21,
// against 0.28 unscaled.
constexpr TQRGBAColor color(RGB c, double scale = 1.0) {
    return {c.red * scale / 255.0, c.green * scale / 255.0, c.blue * scale / 255.0, 1.0};
}

// Instances exist only for the values of the table.
const Family& familyOf(std::int32_t value) { return kFamilies[static_cast<std::size_t>(value)]; }

}  // namespace

TQENUM_DEFINE_INSTANCES(TQAuthorColor, kAuthorColors)

TQRGBAColor TQAuthorColor::cannonicColor() const { return color(familyOf(value()).canonic); }
TQRGBAColor TQAuthorColor::lineColor() const { return color(familyOf(value()).canonic); }
TQRGBAColor TQAuthorColor::bubbleGradientStart() const { return color(familyOf(value()).gradientStart); }
TQRGBAColor TQAuthorColor::bubbleGradientEnd() const { return color(familyOf(value()).gradientEnd); }
TQRGBAColor TQAuthorColor::bubbleButtonColor() const { return color(familyOf(value()).canonic); }
TQRGBAColor TQAuthorColor::bubbleButtonColorHilight() const { return color(familyOf(value()).canonic, 0.75); }
TQRGBAColor TQAuthorColor::frameColor() const { return color(familyOf(value()).frame); }

QString TQAuthorColor::colorName() const { return localizedTextIn(kAuthorColors); }

}  // namespace kavrit
