#pragma once
// The band above a note area of a column: a fixed height (the room above and below the rule) that
// may hold a horizontal rule of a stroke type, width and colour, from strokeStart to strokeEnd
// points from the band's left edge, linePosition points above its bottom (y up). The note stream
// makes one per frame width; section attributes and note frames share it; the line above a note
// frame draws it. Immutable but for the colour cache, filled on the first drawing (black without a
// colour); a divider is drawn by one thread at a time.

#include "base/TQValueTypes.h"
#include "base/archive/TQColorValue.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <cstdint>

namespace kavrit {

class TQGraphicsContext;

struct TQDividerSpec {
    double height = 0;
    bool drawesLine = false;
    double linePosition = 0;
    std::int32_t strokeType = 0;  // TQStrokeType value
    double strokeWidth = 0;
    Ref<const TQColorValue> strokeColor;  // null: black
    double strokeStart = 0;
    double strokeEnd = 0;
};

class TQDivider final : public Object {
public:
    explicit TQDivider(TQDividerSpec spec) : spec_(std::move(spec)) {}

    double height() const { return spec_.height; }
    bool drawesLine() const { return spec_.drawesLine; }
    const TQDividerSpec& spec() const { return spec_; }

    // origin: the band's lower-left corner.
    void drawInContext(TQGraphicsContext* context, Point origin, bool onScreen, std::uint32_t viewOptions) const;

    QString className() const override { return QStringLiteral("TQDivider"); }

private:
    TQDividerSpec spec_;
    mutable TQRGBColor strokeColorCache_{2, 0, 0};  // red above 1: not filled yet
};

}  // namespace kavrit
