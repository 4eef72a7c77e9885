/*
 * Follows one press to its release in a nested event loop that is in one of two states, selecting
 * text in the pressed cell or selecting cells in the table. The flag selectingText holds the
 * state. On each change the owner switches editors first, and then a click gives the new editor
 * its starting point. Later moves go to that editor alone.
 */
#include "editing/tables/TQTableTracker.h"

#include "editing/tables/TQTableUIClient.h"

namespace kavrit {

void TQTableTracker::trackMouseInTable(const TQMouseEvent& mouseDown, bool mouseWentUp) {
    TQTableTrackerOwner& owner = *setup_.owner;
    const TQCellSpec& initial = *setup_.initialCellSpec;
    TQTextEditor* cell = setup_.cellEditor;
    // Found once, at the press, and used again when the mouse comes back, because autoscroll may
    // have moved other text under that point.
    const std::optional<TQCharacterEdge> firstEdge =
        owner.characterEdgeInCellAtWindowPoint(mouseDown.locationInWindow, initial);
    const auto clickFirstEdge = [&] {
        if (cell && firstEdge) cell->userClickedEdge(*firstEdge, mouseDown.clickCount, false, mouseDown.modifierFlags);
    };
    clickFirstEdge();
    if (mouseWentUp || !setup_.view) {
        if (cell) cell->userReleasedMouseButton();
        return;
    }
    TQMouseEventSource& source = setup_.view->mouseEventSource();
    source.startPeriodicEvents(kTQTrackingPeriodicDelay, kTQTrackingPeriodicPeriod);
    // Periodic events carry no new position here: autoscroll gets the last real event, so
    // scrolling continues while the mouse rests.
    TQMouseEvent last = mouseDown;
    bool selectingText = true;
    for (;;) {
        const TQMouseEvent event = source.nextMouseEvent();
        if (event.type == TQMouseEventType::leftMouseUp) break;
        if (event.type == TQMouseEventType::periodic) {
            setup_.view->autoscroll(last);
            continue;
        }
        last = event;
        const Ref<const TQCellSpec> under = owner.findTableCellAtWindowPoint(event.locationInWindow);
        if (under && under->isEqualToCellSpec(&initial)) {
            if (!selectingText) {
                owner.tableTrackerSwitchToCellEditor(*this, true, initial.tableOffset(), setup_.cellIndex);
                clickFirstEdge();
                selectingText = true;
            }
            if (const auto edge = owner.characterEdgeInCellAtWindowPoint(event.locationInWindow, initial); edge && cell)
                cell->userDraggedToEdge(*edge);
            continue;
        }
        // Done once per departure. The release closes the cell's click, so the release after the
        // loop is skipped when the drag ends outside.
        if (selectingText) {
            if (cell) cell->userReleasedMouseButton();
            owner.tableTrackerSwitchToCellEditor(*this, false, initial.tableOffset(), 0);
            if (setup_.tableEditor) setup_.tableEditor->userClickedCell(initial);
            selectingText = false;
        }
        if (setup_.tableEditor) setup_.tableEditor->userDraggedToCell(under.get());
    }
    source.stopPeriodicEvents();
    if (selectingText && cell) cell->userReleasedMouseButton();
}

}  // namespace kavrit
