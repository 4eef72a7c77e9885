/*
 * Wraps a FreeType face in a Cairo font and installs that function in the font-making hook.
 */
#include "platform/fonts/TQGraphicsFontMaking.h"

#include "platform/graphics/TQCairoGraphicsFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cairo-ft.h>

namespace kavrit {

namespace {

// Cairo tells keys apart by address, so the content doesn't matter.
const cairo_user_data_key_t kOwnerKey{};

Ref<const TQGraphicsFont> makeCairoFont(FT_Face ft, void* owner, void (*release)(void*), const QString& name) {
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    // The Cairo face frees the FreeType face's owner with itself.
    if (cairo_font_face_set_user_data(face, &kOwnerKey, owner, release) != CAIRO_STATUS_SUCCESS) {
        // The owner isn't attached on this path or the one above, so release isn't called and the
        // owner stays with the caller.
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return TQCairoGraphicsFont::adoptFace(face, name);
}

}  // namespace

void bindGraphicsFontMaking() { TQGraphicsFontMakerHook().bind(&makeCairoFont); }

}  // namespace kavrit
