#include "app/palettes/TQTPaletteTabDragSession.h"

#include "app/palettes/TQTPaletteHeap.h"
#include "app/palettes/TQTPaletteHeapGroup.h"
#include "app/palettes/TQTPaletteManager.h"
#include "app/services/TQScreenAdditions.h"

namespace kavrit {
namespace {

// The glide of a released tab into its place, in seconds.
constexpr double kTabGlideDelay = 0.3;

Point heapPointFromScreen(const TQTPaletteHeap& heap, Point screen) {
    const QPointF global = TQQtRectFromScreenRect(Rect{screen, {0, 0}}).topLeft();
    return heap.convertPointFromWidget(heap.mapFromGlobal(global));
}

}  // namespace

void TQTPaletteTabDragSession::startDragWithPaletteIndex(std::int64_t index, TQTPaletteHeap* heap, Point tabDelta,
                                                         bool canDragOut) {
    if (!heap || index < 0 || index >= std::int64_t(heap->palettes().size())) return;
    source_ = heap->tabView();
    canDragPalettesOut_ = canDragOut;
    originalTabDelta_ = tabDelta;
    originalTabHeight_ = heap->tabRectForPaletteIndex(0).size.height;
    if (heap->palettes().size() == 1) {
        if (!canDragOut) return;
        // The whole heap travels, in a group of its own.
        TQTPaletteHeapGroup* group = heap->delegate() ? heap->delegate()->heapGroup() : nullptr;
        if (!group) return;
        if (group->heaps().size() >= 2) group = group->detachHeap(heap);
        if (!group) return;
        const Rect tab = heap->tabRectForPaletteIndex(0);
        carryGroup(group, {tab.origin.x + tabDelta.x, tab.origin.y + tabDelta.y});
    } else {
        containerHeap_ = heap;
        paletteIndex_ = paletteDropIndex_ = index;
        heap->setDraggedPaletteIndex(index, 0);
    }
    drag();
    if (isRearranging_)
        finalizeHeapRearrangment();
    else if (snappedGroup_ && containerGroup_)
        snappedGroup_->appendGroup(containerGroup_);
}

void TQTPaletteTabDragSession::carryGroup(TQTPaletteHeapGroup* group, Point delta) {
    isRearranging_ = false;
    containerGroup_ = group;
    containerGroupDelta_ = delta;
    containerHeap_ = nullptr;
}

void TQTPaletteTabDragSession::drag() {
    TQTPaletteManager& manager = TQTPaletteManager::sharedManager();
    Point location;
    while (getNextMouseLocation(&location)) {
        if (!isRearranging_ && containerGroup_)
            snappedGroup_ = containerGroup_->mouseDraggedWithDelta(location, containerGroupDelta_);
        TQTPaletteHeapDropSpot spot =
            manager.heapDropSpotForMouseLocation(location, isRearranging_ ? nullptr : containerGroup_.data());
        if (!spot.heap && !canDragPalettesOut_) spot = {containerHeap_, paletteDropIndex_};
        if (!spot.heap) {
            if (isRearranging_) switchToGroupDrag(location);
            continue;
        }
        switchToDropSpot(spot);
        if (containerHeap_) updateTabLocation(location, spot.tabIndex);
    }
}

bool TQTPaletteTabDragSession::getNextMouseLocation(Point* location) {
    for (;;) {
        if (!source_) return false;
        TQTPaletteDragStep();
        TQMouseLoop& loop = source_->mouseLoop();
        const TQMouseEvent event = TQTPaletteNextCoalescedEvent(loop, &pendingUp_);
        if (event.type == TQMouseEventType::leftMouseUp) return false;
        if (event.type != TQMouseEventType::leftMouseDragged || !source_) continue;
        *location = TQTPaletteScreenPointFromWindow(source_->window(), event.locationInWindow);
        return true;
    }
}

TQTPaletteHeapDropSpot TQTPaletteTabDragSession::heapDropSpotForLocation(Point location) {
    return TQTPaletteManager::sharedManager().heapDropSpotForMouseLocation(location, containerGroup_);
}

void TQTPaletteTabDragSession::switchToDropSpot(const TQTPaletteHeapDropSpot& spot) {
    TQTPaletteHeap* target = spot.heap;
    if (isRearranging_) {
        if (target == containerHeap_ || !containerHeap_) return;
        finalizeHeapRearrangment();
        TQTPalette* palette = containerHeap_->palettes()[std::size_t(paletteIndex_)];
        containerHeap_->removePalette(palette, true);
        target->insertPalette(palette, spot.tabIndex, true);
        containerHeap_ = target;
    } else {
        TQTPaletteHeapGroup* group = containerGroup_;
        if (!group || group->heaps().empty() || !group->heaps().back()) return;
        TQTPaletteHeap* carried = group->heaps().back();
        if (carried->palettes().empty()) return;
        TQTPalette* palette = carried->palettes().back();
        group->fadeOut();
        carried->removePalette(palette, false);
        target->insertPalette(palette, spot.tabIndex, true);
        TQTPaletteManager::sharedManager().unregisterHeapGroup(group);
        containerGroup_ = nullptr;
        snappedGroup_ = nullptr;
        isRearranging_ = true;
        containerHeap_ = target;
    }
    paletteIndex_ = paletteDropIndex_ = spot.tabIndex;
    containerHeap_->setDraggedPaletteIndex(spot.tabIndex, 0);
}

void TQTPaletteTabDragSession::switchToGroupDrag(Point location) {
    if (!containerHeap_) return;
    TQTPalette* palette = containerHeap_->palettes()[std::size_t(paletteIndex_)];
    finalizeHeapRearrangment();
    std::unique_ptr<TQTPaletteHeap> heap = containerHeap_->newDetachPalette(palette);
    if (!heap) return;
    const Rect t = heap->tabRectForPaletteIndex(0);
    const double scale = originalTabHeight_ > 0 ? t.size.height / originalTabHeight_ : 1;
    const Point grab{t.origin.x + originalTabDelta_.x, t.origin.y + originalTabDelta_.y * scale};
    TQTPaletteHeapGroup* group = TQTPaletteHeapGroup::packHeap(
        std::move(heap), {location.x - grab.x, location.y - grab.y}, &TQTPaletteManager::sharedManager());
    carryGroup(group, grab);
    group->fadeIn();
}

void TQTPaletteTabDragSession::updateTabLocation(Point location, std::int64_t index) {
    paletteDropIndex_ = index;
    containerHeap_->setDropCursorIndex(index);
    const Point p = heapPointFromScreen(*containerHeap_, location);
    const Point delta = scaledTabDelta();
    containerHeap_->setDraggedTabLocation({p.x - delta.x, p.y - delta.y});
}

Point TQTPaletteTabDragSession::scaledTabDelta() const {
    const double h = containerHeap_ ? containerHeap_->tabRectForPaletteIndex(0).size.height : originalTabHeight_;
    if (h == originalTabHeight_ || originalTabHeight_ <= 0) return originalTabDelta_;
    return {originalTabDelta_.x, originalTabDelta_.y * h / originalTabHeight_};
}

void TQTPaletteTabDragSession::finalizeHeapRearrangment() {
    if (!containerHeap_) return;
    containerHeap_->setDraggedPaletteIndex(-1, kTabGlideDelay);
    containerHeap_->setDropCursorIndex(-1);
    if (paletteDropIndex_ == paletteIndex_) {
        containerHeap_->tabView()->layoutTabItems(true);
        return;
    }
    if (paletteDropIndex_ < paletteIndex_)
        containerHeap_->movePaletteFromIndex(paletteIndex_, paletteDropIndex_);
    else
        containerHeap_->movePaletteFromIndex(paletteIndex_, paletteDropIndex_ + 1);
    paletteIndex_ = paletteDropIndex_;
}

}  // namespace kavrit
