/*
 * Runs the render library's two binders in turn, tables before graphics.
 */
#include "render/RenderHooks.h"

#include "render/TQGraphicRenderingFactories.h"
#include "render/TQTableRendering.h"

namespace kavrit {

void bindRenderHooks() {
    bindTableRenderingHooks();
    bindGraphicRenderingHooks();
}

}  // namespace kavrit
