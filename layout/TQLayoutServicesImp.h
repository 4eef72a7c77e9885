#pragma once
// What the model asks of the layout (model/strings/TQLayoutServices.h), answered from the effective
// section and page attributes: the header or footer text of a page range is the one its page
// attributes give for the page kind (the style's, with the range's text overrides). Stateless; any
// thread.

#include "model/strings/TQLayoutServices.h"

namespace kavrit {

class TQLayoutServicesImp final : public TQLayoutServices {
public:
    // The one instance start-up installs.
    static const TQLayoutServicesImp& shared();

    Ref<const TQEffectiveSectionAttributes>
    makeEffectiveSectionAttributes(const Dictionary& textAttributes) const override;
    Ref<const TQEffectivePageAttributes> makeEffectivePageAttributes(const Dictionary& pageAttributes) const override;
    // Hooter type index 0-5: 2 x page kind (0 first, 1 odd, 2 even), plus 1 for a footer; null for
    // an offset past the text or another index.
    Ref<const AttributedString> hooterString(const Ref<const AttributedString>& mainText, std::uint64_t pageRangeStart,
                                             int hooterTypeIndex) const override;
};

}  // namespace kavrit
