#include "layout/TQLayoutStringAdditions.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <vector>

namespace kavrit {

namespace {

constexpr char16_t kLineSeparator = 0x2028;

std::int32_t variationOf(const Dictionary& attributes) {
    const auto* variation = attributes.valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
    return variation ? variation->value() : 0;
}

}  // namespace

Ref<const AttributedString> attributedStringByStrippingLineBreaks(const Ref<const AttributedString>& s) {
    if (!s || !s->string().contains(QChar(kLineSeparator))) return s;
    auto copy = makeRef<AttributedString>(*s);
    for (qsizetype i = copy->string().size() - 1; i >= 0; --i)
        if (copy->string().at(i) == QChar(kLineSeparator))
            copy->deleteCharactersInRange(Range{static_cast<std::uint64_t>(i), 1});
    return copy;
}

void applyCharacterAttributesAndMapVariations(AttributedString& s, const Dictionary& attributes) {
    const std::int32_t fallback = variationOf(attributes);
    struct Run {
        Range range;
        std::int32_t variation;
    };
    std::vector<Run> runs;
    s.enumerateAttributesInRange(Range{0, s.length()}, [&](const AttributedString::Attributes& a, Range range, bool&) {
        runs.push_back({range, a ? variationOf(*a) : 0});
    });
    auto others = makeRef<Dictionary>(attributes);
    others->removeObjectForKey(kCharacterStyleVariationKey);
    for (const Run& run : runs) {
        auto replaced = makeRef<Dictionary>(*others);
        const std::int32_t variation = run.variation != 0 ? run.variation : fallback;
        if (variation != 0)
            if (const auto* value = TQCharacterStyleVariation::characterStyleVariationWithValue(variation))
                replaced->setObjectForKey(ObjectRef(value), kCharacterStyleVariationKey);
        s.setAttributesRange(replaced, run.range);
    }
}

Ref<AttributedString> attributedStringByApplyingCharacterAttributesAndMappingVariations(const AttributedString& s,
                                                                                        const Dictionary& attributes) {
    auto copy = makeRef<AttributedString>(s);
    applyCharacterAttributesAndMapVariations(*copy, attributes);
    return copy;
}

}  // namespace kavrit
