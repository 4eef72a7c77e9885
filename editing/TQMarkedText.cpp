/*
 * Keeps the marked range and asks the owner to redraw it whenever its look may change. All redraw
 * requests pass through invalidate, which stays silent while rendering is disabled, the range is
 * empty or there is no owner. Drawing happens per container and only while working.
 */
#include "editing/TQMarkedText.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"

#include "platform/foundation/Invariant.h"
#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

void TQMarkedText::setRangeIsReplace(Range range, bool isReplace) {
    range_ = range;
    isReplace_ = isReplace;
    invalidate();
}

void TQMarkedText::reset() {
    // Must come before the range is cleared, because invalidate redraws the range still stored.
    invalidate();
    range_ = {kNotFound, 0};
}

void TQMarkedText::setIsWorking(bool working) {
    if (working == isWorking_) return;
    if (working) {
        isWorking_ = true;
        invalidate();
    } else {
        invalidate();  // the old highlight is drawn away
        isWorking_ = false;
        range_ = {kNotFound, 0};
    }
}

void TQMarkedText::enableRendering() {
    if (disableingNestingLevel_ <= 0) {
        TQLog_imp(1, QStringLiteral("TQMarkedText: illegal nesting level"));
        if constexpr (kTQCheckInvariants) TQInvariantViolated("TQMarkedText: illegal nesting level");
        disableingNestingLevel_ = 0;
        return;
    }
    // Only the outermost call redraws: after two disables the first enable goes from 2 to 1
    // silently, the second reaches 0 and refreshes.
    if (--disableingNestingLevel_ == 0) invalidate();
}

void TQMarkedText::invalidate() {
    if (disableingNestingLevel_ == 0 && hasRange() && owner_) owner_->markedTextOwnerRefreshRenderingInRange(range_);
}

bool TQMarkedText::isRelevantToContainerRange(Range range) const {
    // Ranges are half open: marked text from 5 to 8 does not touch a container starting at 8,
    // since 8 > 8 fails.
    return hasRange() && MaxRange(range_) > range.location && range_.location < MaxRange(range);
}

void TQMarkedText::drawBackgroundForContainer(const TQStrikeContainer& container, TQGraphicsContext* context) const {
    if (!context || !isWorking_ || !isRelevantToContainerRange(container.logicalRange())) return;
    const std::vector<Rect> rects =
        container.getSelectionRectsForRange(range_, {.leadingEdge = false, .unifyHeight = true});
    if (rects.empty()) return;
    // Restores the context when the method returns, so the antialiasing and fill color set below
    // do not leak into later drawing.
    const TQGraphicsStateScope state(*context);
    context->setShouldAntialias(false);
    TQRGBColorSetFillColor(context, kTQMarkedTextColor, 1.0);
    context->fillRects(rects.data(), rects.size());
}

}  // namespace kavrit
