#pragma once
// The lines of every stroke type (TQStrokeType values): the dash pattern of a type, setting a type
// on a drawing context or a path, drawing one straight line of a type (glyph-run lines, gutter
// lines, line-number separators, cell borders, graphic frames, note dividers) and the menu image
// of a type.
//
// Values 0 "none" and 1 "solid" have no dash; 2 to 9 ("dash-1" to "dash-8") dash in multiples
// of the line width: 0.5 0.5, 1 1, 2 1, 1 2, 4 1, 4 1 1 1, 4 1 1 1 1 1, 8 1, phase 0. Any other
// value, negative too, draws nothing and sets nothing. Every pattern is made for its call (no
// buffer is shared), so the functions may run on several threads at once, each with its own
// context.

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsPath.h"
#include "platform/graphics/TQPixelImage.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"

#include <array>
#include <cstdint>

namespace kavrit {

// The document view option that shows table borders without a line as guides on screen
// ("invisible-table-lines").
inline constexpr std::uint32_t kTQDocumentViewInvisibleTableLines = 0x40000000;

// A dash pattern scaled by a line width: count entries of lengths (2, 4 or 6; 0 for none).
struct TQDashPattern {
    std::array<double, 6> lengths{};
    int count = 0;
    TQLineDash lineDash() const { return {0, std::vector<double>(lengths.begin(), lengths.begin() + count)}; }
    friend bool operator==(const TQDashPattern&, const TQDashPattern&) = default;
};

// The pattern of values 2 to 9 times the line width. Values 0 and 1 have none: logged "DashBufferForType:
// bad type" (level 1), they give value 2's. Other values give no pattern (count 0).
TQDashPattern DashBufferForType(std::int32_t strokeType, double lineWidth);

// Values 2 to 9: butt caps, the width, the dash (phase 0); 1: butt caps, the width, no dash;
// anything else changes nothing. Nothing for a null context.
void TQCGContextSetStrokeType(TQGraphicsContext* context, std::int32_t strokeType, double lineWidth);

struct TQStrokeDrawingOptions {
    bool onScreen = false;  // drawing for the screen (render option 0x40)
    std::uint32_t documentViewOptions = 0;
    bool border = false;  // a table cell border
};

// One straight line from start to end. Values 2 to 9: the colour (alpha 1), butt caps, the width,
// the dash; 1: the colour, square caps for a border, else butt caps, the width, no dash; 0 for a
// border on screen with kTQDocumentViewInvisibleTableLines: a guide in pure blue 0.2 points wide,
// the context's cap and dash as they were; anything else draws nothing. The colour, width, cap
// and dash set stay set in the context.
void TQDrawStroke(TQGraphicsContext* context, std::int32_t strokeType, const TQRGBColor& color,
                  const TQStrokeDrawingOptions& options, double lineWidth, Point start, Point end);

// A picture of 90 x 12 points, transparent, with the stroke drawn in black, 2 points wide, from
// (2, 6) to (88, 6), at scale pixels a point (the device pixel ratio it is shown at); a null image
// for value 0.
TQPixelImage TQMenuImageForStrokeType(std::int32_t strokeType, double scale = 1);

// The path form of TQCGContextSetStrokeType: values 2 to 9 butt caps, the width, the dash;
// 1 butt caps, the width, no dash; other values change nothing.
void setStrokeTypeWidth(TQGraphicsPath& path, std::int32_t strokeType, double width);

}  // namespace kavrit
