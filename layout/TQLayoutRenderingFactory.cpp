/*
 * Answers null for each rendering by default and looks up the factory in use at each call, so a
 * later install takes effect on the next lookup; a free function then turns a table's shaped glyph
 * into one drawn by its band's rendering.
 */
#include "layout/TQLayoutRenderingFactory.h"

namespace kavrit {

Ref<const TQGlypher> TQLayoutRenderingFactory::makeTableRendering(const TQTable&,
                                                                  const TQTableRenderingRequest&) const {
    return {};
}

Ref<TQWrappableInlineElementRendering>
TQLayoutRenderingFactory::makeWrappableInlineRendering(const TQGraphicObject&, Size, Rect, std::uint64_t,
                                                       const TQInnerTextRequest*) const {
    return {};
}

ObjectRef TQLayoutRenderingFactory::makeFloatingElementRendering(const TQFloatingElement&,
                                                                 const TQInnerTextRequest*) const {
    return {};
}

Hook<const TQLayoutRenderingFactory*>& TQLayoutRenderingFactory::factoryHook() {
    // Constructed on the first call, so an install during another file's static initialization
    // still finds a ready hook.
    static Hook<const TQLayoutRenderingFactory*> hook("TQLayoutRenderingFactory::factory");
    return hook;
}

const TQLayoutRenderingFactory& TQLayoutRenderingFactory::factory() {
    static const TQLayoutRenderingFactory none;
    const TQLayoutRenderingFactory* installed = factoryHook().get();
    // A null in the hook selects the base object, so callers need no null check.
    return installed ? *installed : none;
}

void TQLayoutRenderingFactory::install(const TQLayoutRenderingFactory* factory) { factoryHook().bind(factory); }

TQGlyphRecord TQTableBandGlyph(TQGlyphArray* glyphs, const TQGlyphRecord& glyph, const TQGlypher& rendering,
                               bool retain) {
    if (retain) GG_RetainGlypher(glyphs, &rendering);
    TQGlyphRecord r = glyph;
    // The new run starts from the shaped glyph's run index; only the copy changes.
    r.fGlyphRunIndex = GRA_AddTableRenderingRunAtIndex(glyphs->fRunAttributes, glyph.fGlyphRunIndex, &rendering);
    r.fGlyphGID = 1;
    r.fGlyphGlypher = &rendering;
    r.fGlyphX.fFloat = rendering.getGlyphWidth(1);
    // Replaces the shaped glyph's scale: one at 0.5 with a 400-wide band leaves with width 400 and
    // scale 1.0.
    r.fGlyphScale = 1.0;
    return r;
}

}  // namespace kavrit
