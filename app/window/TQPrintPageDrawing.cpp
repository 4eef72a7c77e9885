/*
 * Prints a page and its annotations pane side by side on one sheet. Both are shrunk by one common
 * factor, so that the pane, the page and a margin together take up the page's width. Each part is
 * drawn in its own graphics state, and the connections between them come last, in the sheet's own
 * coordinates.
 */
#include "app/window/TQPrintPageDrawing.h"
#include "app/window/TQDocumentPrinting.h"

#include "maps/TQAnnotationsPane.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedPage.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

TQPrintPanePlacement TQPrintPanePlacementFor(Size page, Size pane, double margin) {
    // A page of 600 by 800, a pane of 250 by 700 and a margin of 150 give 600 / 1000 = 0.6. The
    // pane becomes 150 by 420 at (0, 190) and the page 360 by 480 at (150, 160), which leaves 90
    // free on the right. The three widths must not add up to zero.
    const double s = page.width / (pane.width + margin + page.width);
    const Size paneScaled{pane.width * s, pane.height * s};
    const Size pageScaled{page.width * s, page.height * s};
    return {.scale = s,
            .paneRect = Rect{{0, page.height / 2 - paneScaled.height / 2}, paneScaled},
            .pageRect = Rect{{paneScaled.width, page.height / 2 - pageScaled.height / 2}, pageScaled}};
}

void TQPrintRenderingWithPane(TQGraphicsContext& context, const TQRenderedPage& rendering, TQAnnotationsPane& pane,
                              double largestMargin, TQRenderingDelegate* delegate) {
    const Size pageSize = rendering.pageBounds().size;
    const Size paneSize = pane.size();
    const TQPrintPanePlacement place = TQPrintPanePlacementFor(pageSize, paneSize, largestMargin);
    {
        const TQGraphicsStateScope state(context);
        // Moved before scaling, because the placement is already in sheet units and would
        // otherwise be shrunk again.
        context.translateCTM(place.pageRect.minX(), place.pageRect.minY());
        context.scaleCTM(place.scale, place.scale);
        rendering.renderInRect(Rect{{0, 0}, pageSize}, &context, kTQRenderPrintWithAnnotationsPane, delegate);
    }
    {
        const TQGraphicsStateScope state(context);
        context.translateCTM(place.paneRect.minX(), place.paneRect.minY());
        context.scaleCTM(place.scale, place.scale);
        pane.drawInContext(&context, Rect{{0, 0}, paneSize}, 5, delegate);
    }
    // Outside both scopes, since the lines run from one part to the other; the rectangles and
    // scales are passed instead of being set on the context.
    pane.drawConnectionsInContext(&context, {.pageRectInView = place.pageRect,
                                             .pageScaling = place.scale,
                                             .bubblePageFrameInView = place.paneRect,
                                             .bubblePageScaling = place.scale,
                                             .pageLeftMargin = rendering.contentBounds().minX(),
                                             .compactViewMode = false});
}

}  // namespace kavrit
