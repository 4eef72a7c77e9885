/*
 * Decides which pages of a previous plan a relayout can reuse at its front and at its end.
 * resumePage looks backwards from the damage for a page to start at; during the run matches
 * compares a new page's start state with the old one of the same index; after a match appendRest
 * shifts and hands over the remaining pages. Offsets are compared through oldOffset, since the two
 * plans count in different texts.
 */
#include "layout/TQPlanSplice.h"

#include "layout/TQPlannedColumn.h"
#include "layout/TQPlannedPage.h"

#include "shaping/TQGlyphGenerationServices.h"

#include <algorithm>
#include <limits>

namespace kavrit {

bool TQNoteStatesEqual(const TQNoteState& a, const TQNoteState& b) {
    const auto& x = a.records();
    const auto& y = b.records();
    // The four-iterator form makes lists of different length unequal; the order of the records
    // counts too.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const TQNoteStateRecord& r, const TQNoteStateRecord& s) {
                          return r.stream == s.stream && r.currentNumber == s.currentNumber &&
                                 r.storedNumber == s.storedNumber && r.indexingType == s.indexingType;
                      });
}

const TQPageStartState* TQPageStartStateInPlace(const TQPlannedPage& page) {
    const std::optional<TQPageStartState>& state = page.startState();
    if (!state || page.flachtas().empty() || page.flachtas().front()->columns().empty()) return nullptr;
    return page.flachtas().front()->columns().front()->firstMainFrameLine() == state->firstLine ? &*state : nullptr;
}

TQPlanSplice::TQPlanSplice(TQPlanSpliceSpec spec) : spec_(std::move(spec)) {
    earliest_ = spec_.demageEnd;
    if (spec_.refreshRanges) {
        const std::uint64_t n = spec_.refreshRanges->pointCount();
        // A refresh array without points counts as the whole text: earliest_ becomes the largest
        // offset, which blocks splicing, and the limit in resumePage falls to 0.
        earliest_ = n == 0 ? std::numeric_limits<std::uint64_t>::max()
                           : std::max(earliest_, spec_.refreshRanges->pointAtIndex(n - 1));
    }
}

std::uint64_t TQPlanSplice::resumePage() const {
    if (!spec_.previousPages || spec_.previousPages->empty()) return 0;
    std::uint64_t limit = spec_.demageStart;
    if (spec_.refreshRanges) limit = spec_.refreshRanges->pointCount() == 0 ? 0 : spec_.refreshRanges->pointAtIndex(0);
    const TQPlannedPages& pages = *spec_.previousPages;
    std::uint64_t index = planned_page_index_for_offset_with_array(limit, pages);
    // Pages without a usable state, or with one beyond the limit, are skipped towards the front;
    // page 0 needs no state.
    for (index = std::min<std::uint64_t>(index, pages.size() - 1); index > 0; --index) {
        const TQPageStartState* state = TQPageStartStateInPlace(*pages[index]);
        if (state && state->offset <= limit) return index;
    }
    return 0;
}

bool TQPlanSplice::oldOffset(std::uint64_t offset, std::uint64_t* old) const {
    if (offset < spec_.demageStart) {
        *old = offset;
        return true;
    }
    // With damage 100 to 120 and delta 5, new offset 130 was 125, 99 is still 99, and 110 has no
    // old counterpart.
    if (offset < spec_.demageEnd) return false;
    *old = std::uint64_t(std::int64_t(offset) - spec_.delta);
    return true;
}

bool TQPlanSplice::matches(std::uint64_t pageIndex, const TQPageStartState& now) {
    if (!spec_.previousPages || pageIndex >= spec_.previousPages->size() || now.offset < earliest_) return false;
    const TQPageStartState* was = TQPageStartStateInPlace(*(*spec_.previousPages)[pageIndex]);
    if (!was) return false;
    // 0 matches 0 unmapped, because offset 0 has no old counterpart when the damage starts at the
    // beginning.
    const auto sameOffset = [&](std::uint64_t n, std::uint64_t o) {
        std::uint64_t mapped = 0;
        return (n == 0 && o == 0) || (oldOffset(n, &mapped) && mapped == o);
    };
    if (!sameOffset(now.offset, was->offset) || now.firstLine != was->firstLine ||
        now.lineBeforeFlachta != was->lineBeforeFlachta || now.pageModel != was->pageModel ||
        now.nextPageNumber != was->nextPageNumber || now.listCounters != was->listCounters ||
        now.listDirty != was->listDirty || now.flachtaListCounters != was->flachtaListCounters ||
        now.flachtaListDirty != was->flachtaListDirty || now.keepFirstCount != was->keepFirstCount ||
        now.keepLastCount != was->keepLastCount || now.keepWithNumber != was->keepWithNumber ||
        now.lastKeepWithNumber != was->lastKeepWithNumber || now.reloadKeepOptions != was->reloadKeepOptions ||
        now.endnoteCount != was->endnoteCount || now.endnoteHash != was->endnoteHash ||
        !sameOffset(now.lastWrappableInlineOffsetPlusOne, was->lastWrappableInlineOffsetPlusOne) ||
        !sameOffset(now.sectionStart, was->sectionStart) || !TQNoteStatesEqual(now.noteState, was->noteState) ||
        !TQNoteStatesEqual(now.flachtaNoteState, was->flachtaNoteState))
        return false;
    // Uses the renumbered autotitle found earlier: if it was at 900, states up to 900 fail without
    // asking the resolver again.
    if (staleAutotitle_ && now.offset <= staleAutotitleAt_) return false;
    if (spec_.autotitleResolver) {
        const std::uint64_t at = spec_.autotitleResolver->firstRenumberedOffsetFrom(now.offset);
        if (at != kNotFound) {
            staleAutotitle_ = true;
            staleAutotitleAt_ = at;
            return false;
        }
    }
    return true;
}

void TQPlanSplice::appendRest(TQPlannedPages& pages, std::uint64_t fromIndex) const {
    // The previous pages still count in old offsets, so the damage end is mapped back: 120 with
    // delta 5 gives 115.
    const std::uint64_t oldDemageEnd = std::uint64_t(std::int64_t(spec_.demageEnd) - spec_.delta);
    for (std::size_t i = fromIndex; i < spec_.previousPages->size(); ++i) {
        const Ref<TQPlannedPage>& page = (*spec_.previousPages)[i];
        // Changes the shared page itself, not a copy, so appending the same page twice would move
        // it twice.
        if (spec_.delta != 0) page->moveOffsets(spec_.delta, oldDemageEnd);
        pages.push_back(page);
    }
}

}  // namespace kavrit
