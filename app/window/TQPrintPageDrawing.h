#pragma once
// A printed page with its annotations pane beside it (TQDocumentPrinting.h), apart from the
// document's headers: the pane's and the editors' containers share a name. Main thread only.

namespace kavrit {

class TQAnnotationsPane;
class TQGraphicsContext;
class TQRenderedPage;
class TQRenderingDelegate;

// The rendering (its page-bounds origin at zero) and the pane placed and scaled as
// TQPrintPanePlacementFor says, with the connections between them.
void TQPrintRenderingWithPane(TQGraphicsContext& context, const TQRenderedPage& rendering, TQAnnotationsPane& pane,
                              double largestMargin, TQRenderingDelegate* delegate);

}  // namespace kavrit
