#pragma once
// One drag of a palette tab, from the press to the release, in the mouse loop of the strip that
// was pressed. At each move it reorders the palette among a heap's tabs, drops it into another
// heap, or tears it out into a new group that follows the mouse and may snap under another group.
// Main thread only.
#include "app/palettes/TQTPalette.h"
#include "editing/TQTracker.h"
#include "platform/foundation/Geometry.h"

#include <QPointer>

#include <cstdint>

namespace kavrit {

class TQTPaletteHeap;
class TQTPaletteHeapGroup;
class TQView;

class TQTPaletteTabDragSession {
public:
    // Runs the whole drag; returns after the release.
    void startDragWithPaletteIndex(std::int64_t index, TQTPaletteHeap* heap, Point tabDelta, bool canDragOut);

    bool isRearranging() const { return isRearranging_; }
    TQTPaletteHeapGroup* containerGroup() const { return containerGroup_; }
    TQTPaletteHeap* containerHeap() const { return containerHeap_; }

private:
    void drag();
    // False at the mouse-up; the location in the y-up screen space.
    bool getNextMouseLocation(Point* location);
    TQTPaletteHeapDropSpot heapDropSpotForLocation(Point location);
    void switchToDropSpot(const TQTPaletteHeapDropSpot& spot);
    void switchToGroupDrag(Point location);
    void updateTabLocation(Point location, std::int64_t index);
    Point scaledTabDelta() const;
    void finalizeHeapRearrangment();
    void carryGroup(TQTPaletteHeapGroup* group, Point delta);

    QPointer<TQView> source_;  // the pressed strip, whose mouse loop the drag runs in
    bool isRearranging_ = true;
    bool canDragPalettesOut_ = true;
    Point originalTabDelta_;
    double originalTabHeight_ = 0;
    QPointer<TQTPaletteHeapGroup> containerGroup_;
    Point containerGroupDelta_;
    QPointer<TQTPaletteHeapGroup> snappedGroup_;
    QPointer<TQTPaletteHeap> containerHeap_;
    std::int64_t paletteIndex_ = 0;
    std::int64_t paletteDropIndex_ = 0;
    bool pendingUp_ = false;
};

}  // namespace kavrit
