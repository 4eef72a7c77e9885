#pragma once
// The mouse loop that follows a press in a table cell. While the mouse stays in the pressed cell it
// selects text there through the cell's text editor; once it leaves the cell the owner switches
// to the table editor and the rectangle from the pressed cell to the cell under the mouse is
// selected; back in the pressed cell the owner switches to the cell again and text selection
// starts over from the first click. The tracker reaches the cell only through its text editor and
// the table only through TQTableUIClient; the owner (a view) finds cells and character edges
// under window points and makes the editors current.
//
// Main thread only; the loop pulls the view's mouse events until the button goes up.

#include "editing/TQTextEditor.h"
#include "editing/TQTracker.h"

#include "model/content/TQTable.h"

#include <optional>

namespace kavrit {

class TQTableUIClient;
class TQTableTracker;

class TQTableTrackerOwner {
public:
    virtual ~TQTableTrackerOwner() = default;
    // The absolute spec of the cell under the window point; null for none.
    virtual Ref<const TQCellSpec> findTableCellAtWindowPoint(Point windowPoint) = 0;
    // The character edge in the cell under the window point (the point taken into that cell).
    virtual std::optional<TQCharacterEdge> characterEdgeInCellAtWindowPoint(Point windowPoint,
                                                                            const TQCellSpec& cell) = 0;
    // true: the cell (its table character's offset and index) becomes the editing place; false:
    // the table's cell-range editor becomes current.
    virtual void tableTrackerSwitchToCellEditor(TQTableTracker& tracker, bool toCell, std::uint64_t tableOffset,
                                                std::uint64_t cellIndex) = 0;
};

struct TQTableTrackerSetup {
    TQTrackingView* view = nullptr;
    TQTableUIClient* tableEditor = nullptr;
    TQTextEditor* cellEditor = nullptr;
    // The pressed cell, absolute, and its index among its table character's cells.
    Ref<const TQCellSpec> initialCellSpec;
    std::uint64_t cellIndex = 0;
    TQTableTrackerOwner* owner = nullptr;
};

class TQTableTracker {
public:
    explicit TQTableTracker(TQTableTrackerSetup setup) : setup_(std::move(setup)) {}

    // Runs from the press until the button goes up; with mouseWentUp only the click is handled.
    void trackMouseInTable(const TQMouseEvent& mouseDown, bool mouseWentUp);

private:
    TQTableTrackerSetup setup_;
};

}  // namespace kavrit
