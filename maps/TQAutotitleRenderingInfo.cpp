/*
 * Copies numbers out of the caller's grids once, at construction, so the object no longer depends
 * on them when numbering moves on. Equality compares the copied numbers, the flow and the title,
 * while the hash uses a subset of these so that equal objects hash alike.
 */
#include "maps/TQAutotitleRenderingInfo.h"

#include "model/content/TQAutotitleSetup.h"

#include "platform/foundation/StringFormat.h"

namespace kavrit {

TQAutotitleRenderingInfo::TQAutotitleRenderingInfo(TQAutotitleFlowSpec streamSpec,
                                                   const TQAutotitleNumberGrid* streamPositions,
                                                   const TQAutotitleNumberGrid* increments,
                                                   Ref<const AttributedString> title, QString uniqueIdentification)
    : streamSpec_(streamSpec), title_(std::move(title)), uniqueIdentification_(std::move(uniqueIdentification)) {
    if (!streamPositions) return;
    if (TQIsLeagalAutotitleStreamSpec(streamSpec.level, streamSpec.index))
        currentPosition_ = (*streamPositions)[streamSpec.level][streamSpec.index];
    // Takes one step off the next number to get the heading in force: next 4 with increment 1
    // gives 3. Without increments the next number is kept as it stands.
    for (std::size_t i = 0; i < kTQAutotitleGridSize; ++i)
        structureLevelPositions_[i] = (*streamPositions)[i][0] - (increments ? (*increments)[i][0] : 0);
}

std::int64_t TQAutotitleRenderingInfo::streamPositionOfPrevLevel(std::int64_t level) const {
    if (level < 0 || level >= static_cast<std::int64_t>(kTQAutotitleGridSize)) return 0;
    return structureLevelPositions_[level];
}

bool TQAutotitleRenderingInfo::isEqualToAutotitleRenderingInfo(const TQAutotitleRenderingInfo& other) const {
    if (&other == this) return true;
    // Numbers are compared before text, which is the costlier test. Two null titles match by the
    // pointer test.
    return currentPosition_ == other.currentPosition_ && TQAutotitleFlowSpecsEqual(streamSpec_, other.streamSpec_) &&
           structureLevelPositions_ == other.structureLevelPositions_ &&
           (title_.get() == other.title_.get() || TQObjectsOrNilsEqual(title_, other.title_));
}

bool TQAutotitleRenderingInfo::isEqual(const Object& other) const {
    const auto* info = dynamic_cast<const TQAutotitleRenderingInfo*>(&other);
    return info && isEqualToAutotitleRenderingInfo(*info);
}

// Infos that differ just in title or structure numbers share a hash, so isEqual has to tell them
// apart.
std::size_t TQAutotitleRenderingInfo::hash() const {
    return std::hash<std::int64_t>()(currentPosition_) ^ (std::hash<std::int64_t>()(streamSpec_.level) << 1) ^
           (std::hash<std::int64_t>()(streamSpec_.index) << 2);
}

QString TQAutotitleRenderingInfo::description() const {
    return TQFormat(QStringLiteral("%1 Spec: %2, %3, Position: %4"), QStringLiteral("TQAutotitleRenderingInfo"),
                    streamSpec_.level, streamSpec_.index, currentPosition_);
}

}  // namespace kavrit
