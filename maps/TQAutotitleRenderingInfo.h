#pragma once
// What one autotitle shows: its flow, its own number, the number of the structure heading in
// force at every level, its title and its unique identifier. The autotitle map makes one for each
// string it renders (formats render from it) and cross-reference records keep it. Immutable once
// made, so it may be shared between threads; making one never fails.

#include "shaping/TQGlyphGenerationServices.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Object.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kavrit {

inline constexpr std::size_t kTQAutotitleGridSize = 10;

// Row = level, column = flow index.
using TQAutotitleNumberGrid = std::array<std::array<std::int64_t, kTQAutotitleGridSize>, kTQAutotitleGridSize>;
using TQAutotitleLevelNumbers = std::array<std::int64_t, kTQAutotitleGridSize>;

class TQAutotitleRenderingInfo final : public Object, public TQAutotitleRenderingIdentity {
public:
    // With positions P (the "next" numbers of every flow) and increments N: the current position
    // P[level][index] and, per level i, P[i][0] - N[i][0]; without P both stay 0. A spec outside
    // the grid takes no current position.
    TQAutotitleRenderingInfo(TQAutotitleFlowSpec streamSpec, const TQAutotitleNumberGrid* streamPositions,
                             const TQAutotitleNumberGrid* increments, Ref<const AttributedString> title,
                             QString uniqueIdentification);
    static Ref<const TQAutotitleRenderingInfo> renderingInfoWithStreamSpec(TQAutotitleFlowSpec streamSpec,
                                                                           const TQAutotitleNumberGrid* streamPositions,
                                                                           const TQAutotitleNumberGrid* increments,
                                                                           Ref<const AttributedString> title,
                                                                           QString uniqueIdentification) {
        return makeRef<TQAutotitleRenderingInfo>(streamSpec, streamPositions, increments, std::move(title),
                                                 std::move(uniqueIdentification));
    }

    TQAutotitleFlowSpec streamSpec() const { return streamSpec_; }
    std::int64_t currentPosition() const { return currentPosition_; }
    const TQAutotitleLevelNumbers& structureLevelPositions() const { return structureLevelPositions_; }
    // May be null.
    const Ref<const AttributedString>& title() const { return title_; }
    const QString& uniqueIdentification() const override { return uniqueIdentification_; }
    // The structure number at the level; 0 for a level outside 0-9.
    std::int64_t streamPositionOfPrevLevel(std::int64_t level) const;

    // Same position, spec and structure positions, titles identical or equal; the identifier is
    // not compared.
    bool isEqualToAutotitleRenderingInfo(const TQAutotitleRenderingInfo& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<class> Spec: level, index, Position: n".
    QString description() const override;

private:
    TQAutotitleFlowSpec streamSpec_;
    std::int64_t currentPosition_ = 0;
    TQAutotitleLevelNumbers structureLevelPositions_{};
    Ref<const AttributedString> title_;
    QString uniqueIdentification_;
};

}  // namespace kavrit
