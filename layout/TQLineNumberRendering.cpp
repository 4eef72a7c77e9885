/*
 * Builds a strike for a line number once, at construction, and later draws it at a stored
 * position. The constructor taking a number makes its strike through generateStrikeWithNumber; the
 * other takes a finished one. Size and drawing both rely on that strike and tolerate a null one.
 */
#include "layout/TQLineNumberRendering.h"

#include "layout/TQLineStrike.h"
#include "layout/TQSingleLineStrike.h"

#include "strikes/TQRenderOptions.h"

#include "shaping/TQGlyphGeneration.h"

#include "model/styles/TQLineNumberingAttributes.h"
#include "model/vocabulary/TQNumeralNotation.h"

#include "base/TQSpecialStrings.h"

namespace kavrit {

TQLineNumberRendering::TQLineNumberRendering(std::uint64_t lineNumber, const TQLineNumberingAttributes& attributes,
                                             double verticalPosition)
    : strike_(generateStrikeWithNumber(lineNumber, attributes)), position_{0, verticalPosition} {}

TQLineNumberRendering::TQLineNumberRendering(Ref<TQLineStrike> strike, Point position)
    : strike_(std::move(strike)), position_(position) {}

TQLineNumberRendering::~TQLineNumberRendering() = default;

Ref<TQLineStrike> TQLineNumberRendering::generateStrikeWithNumber(std::uint64_t number,
                                                                  const TQLineNumberingAttributes& attributes) {
    const TQNumericNotationType* notation = attributes.numberingType();
    // Without a numbering type the number is written in plain decimal digits.
    const QString digits = notation ? notation->stringWithInt(std::int64_t(number)) : QString::number(number);
    const AttributedString text(digits + eotString(), attributes.resolvedCharacterAttributes());
    TQGlyphArrayRef glyphs(GG_Alloc());
    NEW_GetParagraphGlyphsAtOffset(text, 0, 0, glyphs.get(), nullptr, nullptr, nullptr, nullptr, 0, false);
    return GG_BuildSingleLineStrike(glyphs.get(), text.string());
}

Size TQLineNumberRendering::size() const { return strike_ ? strike_->advance() : Size{}; }

void TQLineNumberRendering::drawInContext(TQGraphicsContext* context) const {
    if (!strike_ || !context) return;
    // position_.y is where the baseline goes: y 100 with a baseline of 12 puts the strike's origin
    // at 88. The strike must be moved before its bounds are read for drawing.
    strike_->translateTo(position_.x, position_.y - strike_->baseline());
    strike_->drawStrikeInContext(context, strike_->bounds(), kTQRenderContent, nullptr);
}

}  // namespace kavrit
