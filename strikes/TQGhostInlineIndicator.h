#pragma once
// The small round marker shown on screen where a line holds hidden inline elements: its frame in
// page coordinates, the place in the document it stands for, and whether it is drawn highlighted
// (the one under the pointer). Lines make them, pages collect and draw them.

#include "model/strings/TQDocumentTextRange.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

namespace kavrit {

class TQGraphicsContext;
class TQRenderingDelegate;

class TQGhostInlineIndicator final : public Object {
public:
    TQGhostInlineIndicator(const Rect& frame, Ref<const TQDocumentTextRange> documentTextRange)
        : frame_(frame), documentTextRange_(std::move(documentTextRange)) {}

    const Rect& frame() const { return frame_; }
    const Ref<const TQDocumentTextRange>& documentTextRange() const { return documentTextRange_; }
    bool hilight() const { return hilight_; }
    void setHilight(bool on) { hilight_ = on; }

    // The disc inscribed in the frame, black at alpha 0.5; highlighted, also its outline in
    // opaque black, 1 point wide.
    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const;

    // "frame: <frame>, location: <range>".
    QString description() const override;
    QString className() const override { return QStringLiteral("TQGhostInlineIndicator"); }

private:
    Rect frame_;
    Ref<const TQDocumentTextRange> documentTextRange_;
    bool hilight_ = false;
};

}  // namespace kavrit
