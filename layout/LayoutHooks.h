#pragma once
// The layout's start-up binding: the layout services of the model (TQLayoutServices: effective
// section and page attributes, header and footer texts of page ranges) and the concrete
// hyphenation dictionary kind, and the glypher factory of glyph generation (string glyphs and
// hidden text) and the layout's note class (TQNoteLayoutImp). startUp() calls it after the spelling binder.

namespace kavrit {

void bindLayoutHooks();

}  // namespace kavrit
