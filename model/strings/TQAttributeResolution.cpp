#include "model/strings/TQAttributeResolution.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

Ref<const TQTextLanguage> resolveTextLanguage(const Dictionary& attributes) {
    if (const auto* language = attributes.valueForKey<TQTextLanguage>(kTextLanguageKey))
        return Ref<const TQTextLanguage>(language);
    if (const auto* style = attributes.valueForKey<TQCharacterStyle>(kCharacterStyleKey)) {
        int variation = 0;
        if (const auto* v = attributes.valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey))
            variation = v->value();
        if (Ref<const TQTextLanguage> language = style->textLanguageInVariation(variation)) return language;
    }
    return TQTextLanguage::noneLanguage();
}

}  // namespace kavrit
