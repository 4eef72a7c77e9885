#pragma once
// A paragraph's tab stops as the flat table the line setter searches for every tab character: for
// a pen position the width the tab takes, the glyph that draws its leader, the kind of stop and,
// for stops that set an indent, where the following lines start. A hanging indent (start margin
// beyond the first-line indent) adds a stop at the start margin; a pair of combo stops becomes a
// stop that moves the following lines to the margin. Made per paragraph; immutable; any thread.

#include <cstdint>
#include <vector>

namespace kavrit {

class TQEffectiveParagraphAttributes;

struct TQEffectiveTab {
    double position = 0;       // points from the frame's start edge
    double nextLineStart = 0;  // where the following lines start when this stop is taken
    std::uint16_t alignmentCharacter = 0;
    std::int32_t type = 2;    // TQTabType value
    std::int32_t leader = 0;  // TQTabLeaderType value
};

struct TQTabSearch {
    double width = -1;               // -1: no stop applies
    double nextLineStart = -1;       // -1 unless a margin, indent or combo stop was taken
    std::uint16_t glyphID = 0xFFF4;  // 0xFFF4 - leader
    std::int32_t tabType = 2;
    std::uint16_t alignmentCharacter = 0;
};

class TQEffectiveTabs {
public:
    static constexpr double kPositionTolerance = 0.001;
    static constexpr double kFrameEndTolerance = 0.01;
    // How far past the frame end a reverse stop still counts as standing at it.
    static constexpr double kReverseTabReach = 10;

    // initWithEffectivaeParagraphAttributes:
    explicit TQEffectiveTabs(const TQEffectiveParagraphAttributes& attributes);

    const std::vector<TQEffectiveTab>& data() const { return data_; }
    std::uint64_t size() const { return data_.size(); }

    // getTabWidthForPosition:nextLineStart:glyphID:frameWidth:tabType:alignmentCharacter:
    TQTabSearch getTabWidthForPosition(double position, double frameWidth) const;

private:
    std::vector<TQEffectiveTab> data_;
};

}  // namespace kavrit
