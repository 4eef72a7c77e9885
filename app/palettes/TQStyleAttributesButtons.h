#pragma once
// The attributes buttons of paragraph and section attributes, made as the character one: the
// popovers come from the style interface through their maker hooks. Main thread only.
#include "app/palettes/TQAttributesButton.h"

namespace kavrit {

// Paragraph attributes under the model's keys, the style under "paragraph-style".
class TQParagraphAttributesButton final : public TQAttributesButton {
    Q_OBJECT
public:
    using TQAttributesButton::TQAttributesButton;

    // The style's name, with "+" when overridden.
    QString styleName() const override;
    // "Align Left", then ", above 6 pt" and ", below 6 pt" for spaces above 0, in the user's unit.
    QString attributesDescription() const override;
    QString buttonCaption() const override;

protected:
    std::unique_ptr<TQAttributesPopover> makePopover() override;
};

// Section attributes, the style under "sectionStyleKey".
class TQSectionAttributesButton final : public TQAttributesButton {
    Q_OBJECT
public:
    using TQAttributesButton::TQAttributesButton;

    QString styleName() const override;
    // "One Column" or "3 Columns" from the resolved column count; empty when none resolves.
    QString attributesDescription() const override;
    QString buttonCaption() const override;

protected:
    std::unique_ptr<TQAttributesPopover> makePopover() override;
};

}  // namespace kavrit
