#pragma once
// How a platform font makes its font of glyph runs (TQPlatformFont::makeGraphicsFont): the drawing
// back end's font over a FreeType face of its own, bound at start-up by the programs that draw
// (bindGraphicsFontMaking). Unbound, platform fonts make none, so that a program that only shapes
// loads no drawing back end.

#include "platform/graphics/TQGraphicsFont.h"

#include "platform/foundation/Hook.h"

#include <QString>

typedef struct FT_FaceRec_* FT_Face;

namespace kavrit {

// Null when it cannot make one: the face and its owner stay the caller's. Else it has taken them
// over and frees the owner (which frees the face) by release(owner) when the font goes.
using TQGraphicsFontMaker = Ref<const TQGraphicsFont> (*)(FT_Face face, void* owner, void (*release)(void*),
                                                          const QString& name);

Hook<TQGraphicsFontMaker>& TQGraphicsFontMakerHook();

// Binds the Cairo back end's maker: Cairo faces over FreeType faces, hinting off.
void bindGraphicsFontMaking();

}  // namespace kavrit
