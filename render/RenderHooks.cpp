#include "render/RenderHooks.h"

#include "render/TQTableRendering.h"

namespace kavrit {

void bindRenderHooks() { bindTableRenderingHooks(); }

}  // namespace kavrit
