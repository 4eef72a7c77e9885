#pragma once
// The Cairo back end's font of glyph runs: a graphics font over a Cairo font face. Only the
// sources of platform/graphics and platform/fonts (which makes faces over FreeType) use it; Cairo's
// face type is declared here as cairo.h declares it, so the header needs no Cairo header.

#include "platform/graphics/TQGraphicsFont.h"

typedef struct _cairo_font_face cairo_font_face_t;

namespace kavrit {

class TQCairoGraphicsFont final : public TQGraphicsFont {
public:
    // Takes over the caller's reference to face; null (face destroyed) for a null face or one in
    // an error state.
    static Ref<const TQCairoGraphicsFont> adoptFace(cairo_font_face_t* face, QString name);

    ~TQCairoGraphicsFont() override;

    cairo_font_face_t* face() const { return face_; }
    QString className() const override { return QStringLiteral("TQCairoGraphicsFont"); }

private:
    TQCairoGraphicsFont(cairo_font_face_t* face, QString name);

    cairo_font_face_t* face_;
};

}  // namespace kavrit
