/*
 * Builds effective attribute objects from dictionaries and finds a page range's header or footer
 * through them. The range's first character supplies the page attributes, and these supply the
 * part for the page kind. No result is kept, so each call resolves the attributes anew.
 */
#include "layout/TQLayoutServicesImp.h"

#include "layout/TQEffectiveSectionAttributesConcrete.h"

namespace kavrit {

const TQLayoutServicesImp& TQLayoutServicesImp::shared() {
    static const TQLayoutServicesImp services;
    return services;
}

Ref<const TQEffectiveSectionAttributes>
TQLayoutServicesImp::makeEffectiveSectionAttributes(const Dictionary& textAttributes) const {
    return makeRef<TQEffectiveSectionAttributesConcrete>(textAttributes);
}

Ref<const TQEffectivePageAttributes>
TQLayoutServicesImp::makeEffectivePageAttributes(const Dictionary& pageAttributes) const {
    return makeRef<TQEffectivePageAttributesConcrete>(pageAttributes);
}

Ref<const AttributedString> TQLayoutServicesImp::hooterString(const Ref<const AttributedString>& mainText,
                                                              std::uint64_t pageRangeStart, int hooterTypeIndex) const {
    // An empty or null text ends here, before attributesAtIndex is asked for a character that does
    // not exist.
    if (!mainText || pageRangeStart >= mainText->length() || hooterTypeIndex < 0 || hooterTypeIndex > 5) return {};
    const Ref<const Dictionary> attributes = mainText->attributesAtIndex(pageRangeStart);
    if (!attributes) return {};
    const auto page = makeRef<TQEffectivePageAttributesConcrete>(*attributes);
    // Index 5, for example, gives page kind 5 / 2 = 2 and remainder 1, the footer of even pages.
    const TQSpreadPartAttributes* part = page->spreadPartAttributes(hooterTypeIndex / 2);
    if (!part) return {};
    return hooterTypeIndex % 2 == 0 ? part->headerText() : part->footerText();
}

}  // namespace kavrit
