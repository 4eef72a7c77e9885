#pragma once
// The layout's start-up binding: the layout services of the model (TQLayoutServices: effective
// section and page attributes, header and footer texts of page ranges) and the concrete
// hyphenation dictionary kind, and the glypher factory of glyph generation (string glyphs and
// hidden text), the layout's note class (TQNoteLayoutImp) and the document format's old layout of
// page-model documents (TQOldLayoutRunnerHook: TQRunPageModelConversionLayout). startUp() calls it
// after the spelling binder.

namespace kavrit {

void bindLayoutHooks();

}  // namespace kavrit
