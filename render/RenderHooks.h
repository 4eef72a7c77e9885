#pragma once
// The render library's start-up binding: layout's rendering factory of table bands, wrappable and
// floating elements (TQLayoutRenderingFactory::install with TQTableRenderingFactory), and glyph
// generation's glypher factory (TQRenderInlineGlypherFactory, which hands what it does not make
// to layout's, in place of layout's). startUp() calls it after the layout binder.

namespace kavrit {

void bindRenderHooks();

}  // namespace kavrit
