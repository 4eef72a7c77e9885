#pragma once
// The concrete character font over fontconfig: every font value the model makes once
// TQCharacterFontConcrete::registerAsConcreteSubclass() has run. A complete font (family and
// face) holds the installed face of that name, or, when asked for at decoding, a substitute
// fontconfig picks (then isSubstituted); a generic font holds none. Conversions find faces through
// TQFontconfigFontManager.

#include "shaping/TQFontconfigFontManager.h"

#include "model/styles/TQCharacterFont.h"

namespace kavrit {

class TQCharacterFontConcrete final : public TQCharacterFont {
public:
    TQCharacterFontConcrete(const TQFontName& family, const TQFontName& face, bool createFMSubstitute);

    // Registers this kind with TQCharacterFont::setConcreteSubclass.
    static void registerAsConcreteSubclass();

    bool isSubstituted() const override { return isSubstituted_; }
    // Complete fonts: the traits of the installed face (0 when there is none); generic fonts:
    // from the face name ("Bold" 2, "Italic" 1, "Bold Italic" 3, else 0).
    std::uint32_t fontTraits() const override;
    Ref<const TQCharacterFont> convertMakeBold(bool bold) const override;
    Ref<const TQCharacterFont> convertMakeItalic(bool italic) const override;
    Ref<const TQCharacterFont> convertByApplyingCharacterFont(const Ref<const TQCharacterFont>& font) const override;
    // A TQFontconfigFont, or null.
    ObjectRef effectiveFont() const override { return effectiveFont_; }
    const Ref<const TQFontconfigFont>& fontconfigFont() const { return effectiveFont_; }

    // The class side (also reached through TQCharacterFont's forwarding operations).
    static Ref<const TQCharacterFont> convertCharacterFontToFamily(const Ref<const TQCharacterFont>& font,
                                                                   const TQFontName& family);
    static Ref<const TQCharacterFont> convertCharacterFontToFace(const Ref<const TQCharacterFont>& font,
                                                                 const TQFontName& face);
    static Ref<const TQCharacterFont> characterFontWithDefaultFaceOfFamily(const QString& family);
    // "Helvetica Neue" "Regular".
    static Ref<const TQCharacterFont> systemFont();

private:
    Ref<const TQCharacterFont> convertTrait(std::uint32_t trait, bool set) const;

    Ref<const TQFontconfigFont> effectiveFont_;
    bool isSubstituted_ = false;
};

}  // namespace kavrit
