#pragma once
// Author colours: the six colour families of change authors. Each value names the colour that
// stands for the author in menus and lists and the colours the annotation pane draws the author's
// connection lines, bubbles and bubble buttons with. Colours are calibrated RGB with alpha 1.

#include "model/vocabulary/TQEnum.h"

#include "base/TQValueTypes.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAuthorColor final : public TQEnumKind<TQAuthorColor> {
    TQENUM_CLASS(TQAuthorColor)
public:
    // 0 "blue" (the first entry), 1 "yellow", 2 "green", 3 "purple", 4 "gray", 5 "orange";
    // nothing (logged) for any other value.
    static const TQAuthorColor* authorColorWithValue(std::int32_t value) { return lookup(value); }

    TQRGBAColor cannonicColor() const;
    TQRGBAColor lineColor() const;
    TQRGBAColor bubbleGradientStart() const;
    TQRGBAColor bubbleGradientEnd() const;
    TQRGBAColor bubbleButtonColor() const;
    // The button colour with red, green and blue times 0.75.
    TQRGBAColor bubbleButtonColorHilight() const;
    TQRGBAColor frameColor() const;
    // The localized name of the colour ("Sky", "Cantaloupe", ...).
    QString colorName() const;
    QString stringDescription() const override { return colorName(); }
};

}  // namespace kavrit
