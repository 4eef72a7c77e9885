#pragma once
// The highlight of a selection of whole cells: black at 25 % over each selected cell, drawn into
// each rendered container that shows the cells' table characters. Its owner (the table editor)
// hands it the cells and is asked to redraw when the highlight changes. Rendering can be switched
// off for a while (nested), so that the highlight is not drawn while the owner's triggers are
// disabled.
//
// Main thread only.

#include "model/content/TQTable.h"

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class TQGraphicsContext;
class TQStrikeContainer;

class TQTableSelectionOwner {
public:
    virtual ~TQTableSelectionOwner() = default;
    // Redraw whatever shows the selection.
    virtual void selectionOwnerRefreshRendering() = 0;
};

class TQTableSelection {
public:
    // The owner is not retained.
    explicit TQTableSelection(TQTableSelectionOwner* owner) : owner_(owner) {}

    // Absolute cell specs; empty selects nothing. The old cells and the new ones are redrawn.
    void setSelection(std::vector<Ref<const TQCellSpec>> cellSpecs);
    const std::vector<Ref<const TQCellSpec>>& cellSpecs() const { return cellSpecs_; }
    // The owner redraws unless rendering is off.
    void invalidate();
    void disableRendering();
    // An extra enable is logged (an invariant violation in debug builds) and leaves rendering on.
    void enableRendering();
    bool renderingEnabled() const { return disablingLevel_ == 0; }
    // The union of the selected table characters; only for a selection that is not empty.
    Range rangeInContainer() const;
    // The context is in the container's coordinates.
    void drawForegroundForContainer(const TQStrikeContainer& container, TQGraphicsContext* context) const;

private:
    TQTableSelectionOwner* owner_;
    std::vector<Ref<const TQCellSpec>> cellSpecs_;
    std::int64_t disablingLevel_ = 0;
    mutable std::optional<Range> rangeInContainer_;
};

}  // namespace kavrit
