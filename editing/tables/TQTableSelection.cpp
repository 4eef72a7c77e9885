/*
 * Keeps the selected cells and paints a translucent rectangle over those whose table characters a
 * container shows. Replacing the cells asks the owner for a redraw, and the owner's drawing is
 * expected to come back through the draw method. A nesting level mutes both the requests and the
 * drawing. The range spanned by the cells is computed on demand and cached until the selection is
 * replaced.
 */
#include "editing/tables/TQTableSelection.h"

#include "render/TQRenderedTable.h"

#include "strikes/TQStrikeContainer.h"

#include "base/Log.h"
#include "platform/foundation/Invariant.h"
#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

void TQTableSelection::setSelection(std::vector<Ref<const TQCellSpec>> cellSpecs) {
    rangeInContainer_.reset();
    if (!cellSpecs_.empty()) invalidate();
    cellSpecs_ = std::move(cellSpecs);
    // Reset again because a redraw during the first invalidate may have cached the range of the
    // old cells.
    rangeInContainer_.reset();
    if (!cellSpecs_.empty()) invalidate();
}

void TQTableSelection::invalidate() {
    if (disablingLevel_ == 0 && owner_) owner_->selectionOwnerRefreshRendering();
}

void TQTableSelection::disableRendering() {
    // Must precede the increment: invalidate does nothing once the level is above zero.
    if (disablingLevel_ == 0) invalidate();
    ++disablingLevel_;
}

void TQTableSelection::enableRendering() {
    if (disablingLevel_ <= 0) {
        TQLog_imp(1, QStringLiteral("TQTableSelection: illegal nesting level"));
        if constexpr (kTQCheckInvariants) TQInvariantViolated("TQTableSelection: illegal nesting level");
        disablingLevel_ = 0;
        return;
    }
    if (--disablingLevel_ == 0) invalidate();
}

// Cells at offsets 5 and 9 give {5, 5}, which also covers characters with no selected cell;
// drawing therefore tests each offset again.
Range TQTableSelection::rangeInContainer() const {
    if (!rangeInContainer_) {
        Range range{cellSpecs_.front()->tableOffset(), 1};
        for (const Ref<const TQCellSpec>& spec : cellSpecs_) range = UnionRange(range, {spec->tableOffset(), 1});
        rangeInContainer_ = range;
    }
    return *rangeInContainer_;
}

void TQTableSelection::drawForegroundForContainer(const TQStrikeContainer& container,
                                                  TQGraphicsContext* context) const {
    if (!context || disablingLevel_ > 0 || cellSpecs_.empty()) return;
    const Range logical = container.logicalRange();
    if (IntersectionRange(logical, rangeInContainer()).length == 0) return;
    TQGraphicsStateScope scope(*context);
    context->setFillColor({0, 0, 0, 0.25});
    for (const Ref<const TQCellSpec>& spec : cellSpecs_) {
        const std::uint64_t offset = spec->tableOffset();
        if (!LocationInRange(offset, logical)) continue;
        const auto* table = dynamic_cast<const TQRenderedTable*>(TQStrikeGlypher(container.strikeAtOffset(offset)));
        if (!table) continue;
        Rect rect = table->getCellRect(spec->gridRect());
        const std::vector<Rect> rects =
            container.getSelectionRectsForRange({offset, 1}, {.leadingEdge = false, .unifyHeight = false});
        // getCellRect is relative to the table, so it is shifted by the position of the table's
        // character.
        if (!rects.empty()) {
            rect.origin.x += rects.front().origin.x;
            rect.origin.y += rects.front().origin.y;
        }
        context->fillRect(rect);
    }
}

}  // namespace kavrit
