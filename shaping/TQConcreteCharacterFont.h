#pragma once
// The concrete character font: every font value the model makes once
// TQCharacterFontConcrete::registerAsConcreteSubclass() has run. A complete font (family and
// face) holds the font glypher the font manager has for that family and face, or, when
// substitutes are allowed (fonts decoded from documents), the manager's new substitute (then
// isSubstituted); a generic font holds none. Conversions go through the font manager and the
// platform font manager.

#include "shaping/TQFont.h"

#include "model/styles/TQCharacterFont.h"

namespace kavrit {

class TQCharacterFontConcrete final : public TQCharacterFont {
public:
    TQCharacterFontConcrete(const TQFontName& family, const TQFontName& face, bool createFMSubstitute);

    // Registers this kind with TQCharacterFont::setConcreteSubclass.
    static void registerAsConcreteSubclass();

    bool isSubstituted() const override { return isSubstituted_; }
    // Complete fonts: the platform's traits of the effective font (0 without one); generic fonts:
    // from the face name ("Bold" 2, "Italic" 1, "Bold Italic" 3, else 0).
    std::uint32_t fontTraits() const override;
    Ref<const TQCharacterFont> convertMakeBold(bool bold) const override;
    Ref<const TQCharacterFont> convertMakeItalic(bool italic) const override;
    Ref<const TQCharacterFont> convertByApplyingCharacterFont(const Ref<const TQCharacterFont>& font) const override;
    // The TQFont, or null.
    ObjectRef effectiveFont() const override { return effectiveFont_; }
    const Ref<TQFont>& font() const { return effectiveFont_; }

    // The class side (also reached through TQCharacterFont's forwarding operations).
    static Ref<const TQCharacterFont> convertCharacterFontToFamily(const Ref<const TQCharacterFont>& font,
                                                                   const TQFontName& family);
    static Ref<const TQCharacterFont> convertCharacterFontToFace(const Ref<const TQCharacterFont>& font,
                                                                 const TQFontName& face);
    static Ref<const TQCharacterFont> characterFontWithDefaultFaceOfFamily(const QString& family);
    // "Helvetica Neue" "Regular".
    static Ref<const TQCharacterFont> systemFont();

    // The TQFont of any character font (null for a font of another kind or without one).
    static Ref<TQFont> effectiveFontOf(const TQCharacterFont* font);

private:
    // Adds (set) or removes the italic or the bold trait.
    Ref<const TQCharacterFont> convertToHaveTrait(bool set, bool italic) const;

    Ref<TQFont> effectiveFont_;
    bool isSubstituted_ = false;
};

}  // namespace kavrit
