/*
 * Draws a strike box clipped to its own rectangle when its strikes are taller, and gives a box
 * held directly by a view its transform.
 */
#include "strikes/TQHooterColumn.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <optional>

namespace kavrit {

void TQHooterColumn::renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                                  TQRenderingDelegate* delegate) const {
    if (!context) return;
    const bool overflows = strikes() && strikes()->bounds().size.height > box().size.height;
    // Declared outside the test so that the clip lasts through the base drawing and is undone on
    // return.
    std::optional<TQGraphicsStateScope> clip;
    if (overflows) {
        clip.emplace(*context);
        context->clipToRect(box());
    }
    TQStrikeBox::renderInRect(rect, context, renderOptions, delegate);
}

AffineTransform TQViewContainedStrikeBox::fetchTransformAndView(TQRenderingView** view) const {
    if (view) *view = view_;
    const Point o = getOrigin();
    return TQTransformTranslate(AffineTransform{}, o.x, o.y);
}

}  // namespace kavrit
