#pragma once
// The layout's start-up binding: the layout services of the model (TQLayoutServices: effective
// section and page attributes, header and footer texts of page ranges) and the concrete
// hyphenation dictionary kind, the default note class (TQNoteLayoutImp, which the editing binder
// replaces) and the document format's old layout of page-model documents (TQOldLayoutRunnerHook:
// TQRunPageModelConversionLayout).
// Glyph generation's glypher factory is the render tree's, which extends layout's
// (TQLayoutInlineGlypherFactory) and is bound by bindRenderHooks. startUp() calls it after the
// spelling binder.

namespace kavrit {

void bindLayoutHooks();

}  // namespace kavrit
