#pragma once
// What applies to one paragraph, resolved once from the attributes at its start: each value is the
// paragraph's override when present, else its paragraph style's, else 0 (or nothing); list margins
// from the list style and the level overrides, continuation margins from the autotitle setup's
// flow, the hyphenator and the packed keep options. Lengths in points from the column's start edge
// in the paragraph's direction.
//
// Packed keep options, from the low byte up: 255 keeps every line together, else the number of
// first lines kept together (1-50, 0 no rule); the number of last lines (1-50); the lines of the
// next paragraph kept with this one (0-10). The hyphenator and the keep options depend on the style
// alone when the paragraph overrides none of their keys; they are then cached in the style.
//
// A missing paragraph style or direction is logged (level 1) and lays out with zero values; a list
// level outside 1-9 is clamped into that range; no dictionary of the requested name means no
// hyphenator. Immutable once made except for setTabs; any thread.

#include "layout/hyphenation/TQHyphenator.h"

#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQTabGroup.h"

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <cstdint>

namespace kavrit {

class TQAutotitleSetup;
class TQParagraphStyle;

class TQEffectiveParagraphAttributes final : public Object {
public:
    static constexpr std::uint32_t kKeepAllLines = 255;

    // initWithTextAttributes:autotitleSetup: (the setup may be null).
    TQEffectiveParagraphAttributes(const Dictionary& textAttributes, const TQAutotitleSetup* autotitleSetup);

    std::int32_t direction() const { return direction_; }
    std::int32_t alignment() const { return alignment_; }
    double sstartMargin() const { return sstartMargin_; }
    double eendMargin() const { return eendMargin_; }
    double iindent() const { return iindent_; }
    double realStartMargin() const { return realStartMargin_; }
    double realIndent() const { return realIndent_; }
    double symbolPosition() const { return symbolPosition_; }
    const Ref<const TQListLevelAttributes>& currListLevelAttributes() const { return currListLevelAttributes_; }
    std::int32_t currListLevel() const { return currListLevel_; }
    double listMarginLimit() const { return listMarginLimit_; }
    std::int64_t currListStartAt() const { return currListStartAt_; }
    const Ref<const TQTabGroup>& tabs() const { return tabs_; }
    void setTabs(Ref<const TQTabGroup> tabs) { tabs_ = std::move(tabs); }
    std::int32_t lineSpacingMethod() const { return lineSpacingMethod_; }
    double lineSpacingNumber() const { return lineSpacingNumber_; }
    double spaceAbove() const { return spaceAbove_; }
    double spaceBelow() const { return spaceBelow_; }
    bool spaceAboveAtTop() const { return spaceAboveAtTop_; }
    double whitespaceCompressionLimit() const { return whitespaceCompressionLimit_; }
    std::uint32_t keepOptions() const { return keepOptions_; }
    const Ref<const TQHyphenator>& hyphenator() const { return hyphenator_; }
    std::uint64_t continuationLevelPlusOne() const { return continuationLevelPlusOne_; }

private:
    void resolveListMargins(const TQParagraphStyle* style, const Dictionary& attributes);
    void resolveContinuationLevelMarginsForLevel(std::int64_t level, const Dictionary& attributes,
                                                 const TQAutotitleSetup* autotitleSetup);
    void resolveHyphenatorWithAttributes(const Dictionary& attributes, const TQParagraphStyle* style);
    void resolveKeepOptionsWithAttributes(const Dictionary& attributes, const TQParagraphStyle* style);

    std::int32_t direction_ = 0;
    std::int32_t alignment_ = 0;
    double sstartMargin_ = 0, eendMargin_ = 0, iindent_ = 0;
    double realStartMargin_ = 0;
    double realIndent_ = 0;
    double symbolPosition_ = 0;
    Ref<const TQListLevelAttributes> currListLevelAttributes_;
    std::int32_t currListLevel_ = 0;
    double listMarginLimit_ = 0;
    std::int64_t currListStartAt_ = 1;
    Ref<const TQTabGroup> tabs_;
    std::int32_t lineSpacingMethod_ = 0;
    double lineSpacingNumber_ = 0;
    double spaceAbove_ = 0, spaceBelow_ = 0;
    bool spaceAboveAtTop_ = false;
    double whitespaceCompressionLimit_ = 0;
    std::uint32_t keepOptions_ = 0;
    Ref<const TQHyphenator> hyphenator_;
    std::uint64_t continuationLevelPlusOne_ = 0;
};

}  // namespace kavrit
