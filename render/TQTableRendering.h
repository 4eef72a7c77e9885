#pragma once
// Table rendering generation: a band of a table (TQTable) laid out for a frame width as a
// TQRenderedTable, and each cell (TQTableCell) laid out for its column width as a
// TQRenderedTableCell. The band fits a copy of its grid to the room between the bleeds (the
// leading space gives up the excess first, then the columns are scaled down; a room of 0 or less
// scales nothing), lays every cell's text out in one frame inside its paddings (cell padding plus
// half of each present border; none when they exceed the width), grows the rows until every
// cell fits, and places the cells.
//
// Caches: the band and every cell keep their last rendering in the model's rendering cache and
// answer it again while the width, the variable provider's change count and both page number
// strings are the same; a missing page string (null) equals nothing, so a rendering made without
// page strings is never reused, and a band or cell whose text references notes is never cached.
// The cached rendering is the render tree's; it is never archived.
//
// The factory that layout asks for table bands (TQLayoutRenderingFactory) is bound at start-up
// by bindTableRenderingHooks. Threads: one layout of a table at a time; the caches are guarded,
// but a cached rendering is changed in place when it is placed again.

#include "render/TQRenderedTable.h"

#include "layout/TQLayoutRenderingFactory.h"

#include "model/content/TQTable.h"

#include <cstdint>

namespace kavrit {

// The band's rendering (generateRenderingForFrameWidth:...).
Ref<TQRenderedTable> TQTableGenerateRendering(const TQTable& table, const TQTableRenderingRequest& request);

// What one cell is laid out with: the band's request, the cell's width, index and the grid's
// direction.
struct TQTableCellRenderingRequest {
    double width = 0;
    std::uint64_t cellIndex = 0;
    bool isRTL = false;
};
// The cell's rendering; hasNotes (when given) tells whether the cell's text references notes.
Ref<TQRenderedTableCell> TQTableCellGenerateRendering(const TQTableCell& cell,
                                                      const TQTableCellRenderingRequest& cellRequest,
                                                      const TQTableRenderingRequest& request, bool* hasNotes);

// The padding of a side: the cell padding plus half the border's width when it has a line.
double TQTableCellPadding(const TQTableCell& cell, const TQCellBorder* border);

// The layout factory of table bands, wrappable elements and floating elements.
class TQTableRenderingFactory final : public TQLayoutRenderingFactory {
public:
    Ref<const TQGlypher> makeTableRendering(const TQTable& table,
                                            const TQTableRenderingRequest& request) const override;
    // Pictures and text boxes (TQGraphicRenderingFactories.cpp).
    Ref<TQWrappableInlineElementRendering>
    makeWrappableInlineRendering(const TQGraphicObject& object, Size frameSize, Rect frame, std::uint64_t offset,
                                 const TQInnerTextRequest* request) const override;
    ObjectRef makeFloatingElementRendering(const TQFloatingElement& element,
                                           const TQInnerTextRequest* request) const override;
};

// Installs the shared TQTableRenderingFactory as layout's rendering factory.
void bindTableRenderingHooks();

}  // namespace kavrit
