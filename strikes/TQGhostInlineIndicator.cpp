/*
 * Paints a translucent disc and, when highlighted, an outline on the same ellipse; the colours and
 * line width it sets stay on the context, as no state is saved here.
 */
#include "strikes/TQGhostInlineIndicator.h"

#include "base/TQFoundationAdditions.h"

#include "platform/foundation/StringFormat.h"
#include "platform/graphics/TQGraphicsContext.h"

namespace kavrit {

void TQGhostInlineIndicator::renderInRect(const Rect&, TQGraphicsContext* context, std::uint32_t,
                                          TQRenderingDelegate*) const {
    if (!context) return;
    context->setFillColor({0, 0, 0, 0.5});
    context->beginPath();
    context->addEllipseInRect(frame_);
    context->fillPath();
    if (!hilight_) return;
    context->setStrokeColor({0, 0, 0, 1});
    context->setLineWidth(1);
    // The stroke is centred on the ellipse, so it reaches half a point outside the frame.
    context->beginPath();
    context->addEllipseInRect(frame_);
    context->strokePath();
}

QString TQGhostInlineIndicator::description() const {
    return TQFormat(QStringLiteral("frame: %1, location: %2"), NSStringFromCGRect(frame_), documentTextRange_);
}

}  // namespace kavrit
