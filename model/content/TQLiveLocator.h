#pragma once
// Live locators: generated text (a page number in a generated index or a table of contents) that
// stays linked to the place it names, so that an export can make it a link. A run of
// TQLiveLocatorCharacter (U+F705), one per character of the display text, carries the locator
// under "live-locator" and keeps the attributes of the text around it (never another inline's
// object).

#include "model/content/TQInlineElement.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include <QString>

namespace kavrit {

class TQLiveLocator final : public TQInlineElement, public TQXMLCoding {
public:
    TQLiveLocator(QString displayText, QString targetIdentifier)
        : displayText_(std::move(displayText)), targetIdentifier_(std::move(targetIdentifier)) {}

    const QString& displayText() const { return displayText_; }
    const QString& targetIdentifier() const { return targetIdentifier_; }

    // One U+F705 per display character with the surrounding attributes less other inlines' keys;
    // the empty string for an empty display text.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;

    // Attribute "target-id", then the display text as the element's text.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQLiveLocator> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    QString displayText_;
    QString targetIdentifier_;
};

}  // namespace kavrit
