#include "model/content/TQLiveLocator.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"

#include <QHash>

namespace kavrit {

namespace {
const QString kTargetIDAttribute = QStringLiteral("target-id");
}  // namespace

Ref<AttributedString> TQLiveLocator::modelString(const Dictionary& surroundingAttributes) const {
    const Ref<Dictionary> attributes =
        TQInlineRunAttributesFromSurroundings(surroundingAttributes, TQInlineSurroundings::Tracked);
    return TQInlineRun(TQLiveLocatorCharacter, static_cast<std::uint64_t>(displayText_.size()), *attributes,
                       xml_live_locator, *this);
}

bool TQLiveLocator::isDeeplyEqual(const Object& other, bool) const {
    if (&other == this) return true;
    const auto* l = objectCast<const TQLiveLocator>(&other);
    return l && l->displayText_ == displayText_ && l->targetIdentifier_ == targetIdentifier_;
}

std::size_t TQLiveLocator::deepHash() const { return TQHashCombine(qHash(displayText_), qHash(targetIdentifier_)); }

void TQLiveLocator::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(kTargetIDAttribute, targetIdentifier_);
    coder.pushString(displayText_);
}

Ref<const TQLiveLocator> TQLiveLocator::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
    return makeRef<TQLiveLocator>(coder.contentsString().value_or(QString()),
                                  attributes ? attributes->stringForKey(kTargetIDAttribute) : QString());
}

Ref<TQXMLObjectBuilding> TQLiveLocator::xmlBuilder() { return TQXMLObjectBuilder::forClass<TQLiveLocator>(); }

}  // namespace kavrit
