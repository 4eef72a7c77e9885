/*
 * Renders an autotitle without any numbering behind it: the flow is looked up in the map's scheme
 * by the autotitle's spec, then a grid of ones and a compiled placeholder title go through
 * TQAutotitleFormatAttributedString as if they were real. The place and the text variable provider
 * are ignored. Both output pointers are optional.
 */
#include "maps/TQDummyAutotitleMap.h"

#include "maps/TQAutotitleFormatRendering.h"
#include "maps/TQAutotitleRenderingInfo.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/vocabulary/TQEnum.h"

namespace kavrit {

Ref<const AttributedString> TQDummyAutotitleMap::getStringForAutotitle(const TQAutotitle& autotitle,
                                                                       const Dictionary& attributes, TQAutotitlePlace,
                                                                       const TQTextVariableProvider*, Range* titleRange,
                                                                       ObjectRef* renderingInfo,
                                                                       char16_t terminateWith) {
    // Cleared before the lookup, so the early return below leaves the caller with null and not
    // with an older object.
    if (renderingInfo) *renderingInfo = nullptr;
    const TQAutotitleFlowSpec spec = autotitle.streamSpec();
    const TQAutotitleFlow* flow = scheme() ? scheme()->autotitleFlowForSpec(spec).get() : nullptr;
    if (!flow) {
        if (titleRange) *titleRange = kTQAutotitleNoTitleRange;
        return makeRef<AttributedString>(QStringLiteral("<#???#>"),
                                         dictionaryByExtractingCharacterAttributes(attributes));
    }
    TQAutotitleNumberGrid positions;
    // Filling the whole grid means no cell has to be picked from the spec.
    for (auto& row : positions) row.fill(1);
    const Ref<const AttributedString> title = TQAutotitle::compileAttributedTitleWithOptionalInitialString(
        TQEnumLocalizedString("<title>"), flow->regularFormat().get(), attributes);
    // No increments: the previous levels show the placeholder itself.
    const Ref<const TQAutotitleRenderingInfo> info =
        TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(spec, &positions, nullptr, title, QString());
    // The local Ref keeps the info alive for the rendering below even when the caller passes no
    // renderingInfo.
    if (renderingInfo) *renderingInfo = info;
    return TQAutotitleFormatAttributedString(
        *flow->mentionFormat(), *info, scheme().get(), &attributes,
        {.variationsOnly = true, .allowInlineStrings = true, .allowLineBreaks = true, .terminateWith = terminateWith},
        titleRange);
}

}  // namespace kavrit
