#pragma once
// The document as the zoom manager's client: the nominal zoom (1 fit width, 2 fit page, else a
// percentage) and the spread mode are the model's, which reports their changes to the document;
// the actual zoom is the nominal one, or in the fit modes the scale the view's pages take.
//
// The same file holds the document window's full-screen handling (TQKavritDocumentWindow):
// full screen is the platform's (showFullScreen). Switching records in the model whether the
// window wants full screen, so a document saved in full screen enters it when its window first
// becomes the active one; the full-screen view options apply on the way in, the normal ones on
// the way out, and the toolbar follows the options of the mode on the next turn of the event
// loop. The window's content is never less than 300 points high.
//
// Main thread only.

#include "app/controls/TQZoomManager.h"

namespace kavrit {

class TQKavritDocument;

class TQDocumentZoomClient final : public TQZoomManagerClient {
public:
    explicit TQDocumentZoomClient(TQKavritDocument& document) : document_(document) {}

    double getNominalZoomValueForZoomManager(TQZoomManager* manager) override;
    double getActualZoomValueForZoomManager(TQZoomManager* manager) override;
    const TQSpreadMode* getSpreadModeForZoomManager(TQZoomManager* manager) override;
    void setNominalZoomValueForZoomManager(double value, TQZoomManager* manager) override;
    void setSpreadModeForZoomManager(const TQSpreadMode* mode, TQZoomManager* manager) override;

private:
    TQKavritDocument& document_;
};

// The least height of the window's content, in points.
inline constexpr int kTQMinimumDocumentContentHeight = 300;

}  // namespace kavrit
