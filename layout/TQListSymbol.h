#pragma once
// The number or bullet before the first line of a list paragraph, and the running counters that
// number the symbols in document order. TQListStatus holds one counter per list level (index 0
// belongs to no level); stepping a symbol snapshots the counters into it, gives it the level's
// counter (answering whether it already had that index), advances the counter and restarts the
// deeper levels; rewinding to a symbol restores its snapshot, so lines the layout takes back can
// be numbered again. A level outside 1 to 9 (from a file) uses counter 0 below and counter 9
// above, never an index past the table.
//
// A symbol shows its text (the level attributes' symbol string) as a single-line strike made on
// demand and dropped when its index changes; it draws at its position from the line's start
// edge. Statuses live with one layout run, symbols with their lines; one thread at a time.

#include "model/styles/TQListLevelAttributes.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <array>
#include <cstdint>

namespace kavrit {

class TQGraphicsContext;
class TQLineStrike;
class TQListSymbol;

inline constexpr std::size_t kTQListStatusCounters = 10;
using TQListCounters = std::array<std::int64_t, kTQListStatusCounters>;

class TQListStatus final {
public:
    TQListStatus() = default;
    // A status as it stood (a relayout resuming where an earlier run was).
    TQListStatus(const TQListCounters& counters, bool dirty) : listStatus_(counters), isDirty_(dirty) {}
    void resetStatus();
    // Answers true when the symbol already had the index it gets.
    bool stepListSymbol(TQListSymbol& symbol);
    void resetFromSymbol(const TQListSymbol& symbol);

    const TQListCounters& listStatus() const { return listStatus_; }
    bool isDirty() const { return isDirty_; }

private:
    TQListCounters listStatus_{};
    bool isDirty_ = false;
};

class TQListSymbol final : public Object {
public:
    TQListSymbol(double position, bool isRTL, Ref<const TQListLevelAttributes> levelAttributes, std::int32_t level,
                 std::int64_t startAtIndex);
    ~TQListSymbol() override;

    double position() const { return position_; }
    bool isRTL() const { return isRTL_; }
    std::int32_t level() const { return level_; }
    // The level as an index of the counters, clamped to 0 to 9.
    std::size_t counterIndex() const;
    std::int64_t index() const { return index_; }
    std::int64_t startAtIndex() const { return startAtIndex_; }
    const TQListLevelAttributes* levelAttributes() const { return levelAttributes_.get(); }
    const TQListCounters& cachedListStatus() const { return cacheListStatus_; }
    // A changed index drops the strike.
    void setIndex(std::int64_t index);
    QString resolvedString() const;
    // The strike, made first when missing.
    TQLineStrike& strike() const;
    bool needsRefresh() const { return !strike_; }
    // x = position (left to right) or line width - strike width - position; baseline on baseline.
    void drawInContext(TQGraphicsContext* context, std::uint32_t renderOptions, const Rect& lineBounds,
                       double baseline) const;

    QString className() const override { return QStringLiteral("TQListSymbol"); }

private:
    friend class TQListStatus;

    double position_;
    bool isRTL_;
    Ref<const TQListLevelAttributes> levelAttributes_;
    mutable Ref<TQLineStrike> strike_;
    std::int32_t level_;
    std::int64_t index_ = 0;
    std::int64_t startAtIndex_;
    TQListCounters cacheListStatus_{};
};

}  // namespace kavrit
