/*
 * Flattens a paragraph's tab group into a table of stops and finds the stop a tab character moves
 * to. The constructor puts the hanging-indent stop first and then follows the group's order,
 * joining combo margins and indents as it goes. The search walks the table in that order without
 * sorting, and the first stop beyond the pen decides the result, even when that result is no stop.
 */
#include "layout/TQEffectiveTabs.h"

#include "layout/TQEffectiveParagraphAttributes.h"

#include "model/styles/TQTab.h"

#include <algorithm>

namespace kavrit {

TQEffectiveTabs::TQEffectiveTabs(const TQEffectiveParagraphAttributes& attributes) {
    const TQTabGroup* group = attributes.tabs().get();
    // Each tab adds at most one entry, and the extra one is for the hanging-indent stop.
    data_.reserve((group ? group->count() : 0) + 1);
    if (attributes.sstartMargin() > attributes.iindent()) {
        const double margin = attributes.sstartMargin();
        data_.push_back({.position = margin, .nextLineStart = margin, .alignmentCharacter = 0, .type = 0, .leader = 0});
    }
    if (!group) return;
    bool comboPending = false;
    double pendingMargin = 0;
    for (const Ref<const TQTab>& tab : group->array()) {
        std::int32_t type = 2, leader = 0;
        double position = 0;
        char16_t alignment = 0;
        tab->typeValuePositionAlignmentCharacterLeaderTypeValue(&type, &position, &alignment, &leader);
        switch (type) {
        case 0:  // combo margin
            // The pair may come in either order. With indent 36 first, margin 72 then sets that
            // stop's nextLineStart to 72 and adds its own stop. With margin 72 first, nothing is
            // added until indent 36 arrives and becomes a stop with nextLineStart 72.
            if (comboPending) {
                if (!data_.empty()) data_.back().nextLineStart = position;
                data_.push_back({position, position, 0, 0, leader});
                comboPending = false;
            } else {
                pendingMargin = position;
                comboPending = true;
            }
            break;
        case 1:  // combo indent
            data_.push_back({position, comboPending ? pendingMargin : position, 0, 1, leader});
            comboPending = !comboPending;
            break;
        case 6: data_.push_back({position, position, static_cast<std::uint16_t>(alignment), 6, leader}); break;
        default: data_.push_back({position, position, 0, type, leader}); break;
        }
    }
}

TQTabSearch TQEffectiveTabs::getTabWidthForPosition(double position, double frameWidth) const {
    TQTabSearch result;
    const double frameEnd = frameWidth - kFrameEndTolerance;
    for (const TQEffectiveTab& tab : data_) {
        if (!(tab.position > position + kPositionTolerance)) continue;
        double stop = tab.position;
        // A reverse stop just past the edge is pulled back: in a frame of 200, one at 205 moves to
        // 199.99. kFrameEndTolerance is larger than kPositionTolerance so that the moved stop
        // passes the next test.
        if (tab.type == 4 && stop >= frameEnd && stop < frameEnd + kReverseTabReach) stop = frameEnd;
        if (!(stop < frameWidth - kPositionTolerance)) return result;
        // A pen already past the frame end meets a reverse stop moved back to it: no stop.
        if (!(stop > position + kPositionTolerance)) return result;
        if (tab.type > 6 || tab.type < 0) return result;
        result.width = stop - position;
        result.nextLineStart = tab.type == 0 || tab.type == 1 || tab.type == 3 ? tab.nextLineStart : -1;
        result.tabType = tab.type;
        result.alignmentCharacter = tab.alignmentCharacter;
        // Clamping keeps the glyph within 0xFFEE to 0xFFF4; leader 2 gives 0xFFF2.
        result.glyphID = static_cast<std::uint16_t>(0xFFF4 - std::clamp(tab.leader, 0, 6));
        return result;
    }
    return result;
}

}  // namespace kavrit
