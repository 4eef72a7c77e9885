#include "layout/TQLayoutRenderingFactory.h"

namespace kavrit {

Ref<const TQGlypher> TQLayoutRenderingFactory::makeTableRendering(const TQTable&,
                                                                  const TQTableRenderingRequest&) const {
    return {};
}

Ref<TQWrappableInlineElementRendering>
TQLayoutRenderingFactory::makeWrappableInlineRendering(const TQGraphicObject&, Size, Rect, std::uint64_t) const {
    return {};
}

ObjectRef TQLayoutRenderingFactory::makeFloatingElementRendering(const TQFloatingElement&) const { return {}; }

Hook<const TQLayoutRenderingFactory*>& TQLayoutRenderingFactory::factoryHook() {
    static Hook<const TQLayoutRenderingFactory*> hook("TQLayoutRenderingFactory::factory");
    return hook;
}

const TQLayoutRenderingFactory& TQLayoutRenderingFactory::factory() {
    static const TQLayoutRenderingFactory none;
    const TQLayoutRenderingFactory* installed = factoryHook().get();
    return installed ? *installed : none;
}

void TQLayoutRenderingFactory::install(const TQLayoutRenderingFactory* factory) { factoryHook().bind(factory); }

}  // namespace kavrit
