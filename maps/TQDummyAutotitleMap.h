#pragma once
// The autotitle map of previews (the rich-text field's header and footer text, the page picture's
// header and footer areas): every autotitle shows its flow's mention format with placeholder
// numbers (1 at every level and flow) and the title "<title>", and numbers no real document. An
// autotitle whose flow is not in the setup shows "<#???#>". Everything else is the map's own.

#include "maps/TQAutotitleMap.h"

namespace kavrit {

class TQDummyAutotitleMap final : public TQAutotitleMap {
public:
    TQDummyAutotitleMap() = default;

    Ref<const AttributedString> getStringForAutotitle(const TQAutotitle& autotitle,
                                                      const Dictionary& souroundingAttributes, TQAutotitlePlace place,
                                                      const TQTextVariableProvider* variableProvider, Range* titleRange,
                                                      ObjectRef* renderingInfo, char16_t terminateWith) override;
};

}  // namespace kavrit
