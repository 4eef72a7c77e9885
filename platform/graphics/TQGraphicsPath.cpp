/*
 * Replays a recorded list of path elements into a drawing context, in order. Filling and stroking
 * each begin a new context path, replay the elements and draw, which uses up the context's path
 * but leaves the recorded one ready to be drawn again.
 */
#include "platform/graphics/TQGraphicsPath.h"

#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

// Runs counter-clockwise in y-up space for a rectangle of positive size.
void TQGraphicsPath::appendRect(const Rect& rect) {
    moveTo({rect.minX(), rect.minY()});
    lineTo({rect.maxX(), rect.minY()});
    lineTo({rect.maxX(), rect.maxY()});
    lineTo({rect.minX(), rect.maxY()});
    closePath();
}

// Does not begin a path, so the elements extend whatever the context already holds.
void TQGraphicsPath::addToContext(TQGraphicsContext* context) const {
    if (!context) return;
    for (const Element& e : elements_) {
        switch (e.kind) {
        case Element::move: context->moveTo(e.points[0]); break;
        case Element::line: context->lineTo(e.points[0]); break;
        case Element::curve: context->curveTo(e.points[0], e.points[1], e.points[2]); break;
        case Element::close: context->closePath(); break;
        }
    }
}

void TQGraphicsPath::stroke(TQGraphicsContext* context) const {
    if (!context || elements_.empty()) return;
    // Confines the width, cap and dash to this stroke; the join and colour are the context's own.
    const TQGraphicsStateScope state(*context);
    context->setLineWidth(lineWidth_);
    context->setLineCap(lineCap_);
    context->setLineDash(lineDash_);
    context->beginPath();
    addToContext(context);
    context->strokePath();
}

void TQGraphicsPath::fill(TQGraphicsContext* context) const {
    if (!context || elements_.empty()) return;
    context->beginPath();
    addToContext(context);
    context->fillPath();
}

}  // namespace kavrit
